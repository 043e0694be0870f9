// Engine paths and the executable's and user's folders.
//
// Engine paths keep '\' inside the engine and may carry a POSIX root '/' in
// front; ToOsPath is the one place where they become OS paths. Folders the
// engine builds paths on are returned in engine notation with a trailing '\'.

#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace OX_KERNEL_NS::Util
{
namespace
{
// Names used for the folders while no host (or a host without names) is
// registered: never the bare XDG folder, so that deleting the data folder can
// never reach the user's whole data home.
constexpr const char* kFallbackCompanyName = "";
constexpr const char* kFallbackGameName = "ostra";

// Guards the data-folder computation against re-entry through the host, whose
// first GetDataFolder call asks the kernel for the default.
thread_local bool t_insideHostDataFolder = false;

struct HostDataFolderScope
{
    HostDataFolderScope() { t_insideHostDataFolder = true; }
    ~HostDataFolderScope() { t_insideHostDataFolder = false; }
    HostDataFolderScope(const HostDataFolderScope&) = delete;
    HostDataFolderScope& operator=(const HostDataFolderScope&) = delete;
};

bool IsPathSeparator(char c)
{
    return c == '\\' || c == '/';
}

void AppendSeparator(std::string& folder)
{
    if (folder.empty() || !IsPathSeparator(folder.back()))
        folder += '\\';
}

// The position where the path's extension begins, or npos. Only the last path
// component can hold an extension: folders such as "~/.local" must never be
// taken for one.
size_t FindExtension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return dot;
    const size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos && dot < separator)
        return std::string_view::npos;
    return dot;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    if (const passwd* entry = getpwuid(getuid());
        entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return {};
}

// An XDG base folder in engine notation with '\' appended: the variable when it
// holds an absolute path (relative values are invalid and ignored), else the
// fallback below the home folder, else the executable's folder.
std::string XdgFolder(const char* variable, const char* homeRelative)
{
    std::string folder;
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/')
        folder = value;
    else if (std::string home = HomeFolder(); !home.empty())
        folder = home + '/' + homeRelative;
    else
        return GetExecutableFolder();
    AppendSeparator(folder);
    return folder;
}

struct FolderNames
{
    std::string company;
    std::string game;
    std::string application;
};

FolderNames GetFolderNames(IHost* host)
{
    if (host != nullptr && !(host->GetCompanyName().empty() && host->GetGameName().empty()))
        return {host->GetCompanyName(), host->GetGameName(), host->GetApplicationName()};
    return {kFallbackCompanyName, kFallbackGameName, kFallbackGameName};
}

// "data" or "cache" beside the executable.
std::string FolderBesideExecutable(const char* name)
{
    std::string folder = PathToNative(name);
    folder += '\\';
    return folder;
}
} // namespace

// --- Paths ---------------------------------------------------------------------------

std::string ToOsPath(std::string_view enginePath)
{
    std::string path(enginePath);
    for (char& c : path)
    {
        if (c == '\\')
            c = '/';
    }
    return path;
}

void ToBackslashes(std::string& path)
{
    for (char& c : path)
    {
        if (c == '/')
            c = '\\';
    }
}

const char* StripHttpPrefix(const char* path)
{
    if (path == nullptr || std::string_view(path).substr(0, 5) != "http:")
        return nullptr;
    return path + 5;
}

bool IsAbsolutePath(std::string_view path)
{
    if (path.empty() || path.find_first_of("\"<>|") != std::string_view::npos)
        return false;
    if (path.size() > 1)
    {
        const size_t colon = path.find(':');
        if (colon != std::string_view::npos)
        {
            bool onlyLettersAndDigits = true;
            for (size_t i = 0; i < colon; ++i)
            {
                const char c = path[i];
                if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                {
                    onlyLettersAndDigits = false;
                    break;
                }
            }
            if (onlyLettersAndDigits)
                return true;
        }
    }
    return IsPathSeparator(path[0]);
}

std::string CombinePath(const std::string& base, const std::string& relative)
{
    if (IsAbsolutePath(relative))
        return relative;

    std::string joined = base;
    if (base.empty() || base.back() != ':')
        joined += '/';
    joined += relative;

    std::vector<std::string> parts;
    Split(joined, parts, "\\/", false, true);
    for (;;)
    {
        auto up = std::find(parts.begin(), parts.end(), "..");
        if (up == parts.end())
            break;
        if (up == parts.begin())
            return joined; // cannot climb above the first part: left as joined
        parts.erase(up - 1, up + 1);
    }

    // Splitting drops the empty part in front of a POSIX root; keep the root
    // as a drive letter is kept, so absolute bases stay absolute.
    std::string result;
    if (!base.empty() && IsPathSeparator(base[0]))
        result += base[0];
    result += Join(parts, "\\", false);
    return result;
}

std::string ChangeExtension(const std::string& path, std::string_view extension)
{
    std::string newExtension(extension);
    if (!newExtension.empty() && newExtension[0] != '.')
        newExtension.insert(newExtension.begin(), '.');
    const size_t dot = FindExtension(path);
    return (dot == std::string::npos ? path : path.substr(0, dot)) + newExtension;
}

std::string PathToNative(const std::string& enginePath)
{
    if (enginePath.size() > 1 && enginePath[1] == ':')
        return ToOsPath(enginePath);

    constexpr std::string_view kProgramData = "program_data:";
    const std::string_view path = enginePath;
    std::string base;
    std::string rest;
    if (path.starts_with(kProgramData))
    {
        base = GetDataFolder();
        rest = path.substr(kProgramData.size());
    }
#if !OX_KERNEL_PRIVATE // the promotion library knows only its program data
    else if (constexpr std::string_view kUserData = "user_data:"; path.starts_with(kUserData))
    {
        base = GetUserDataFolder();
        rest = path.substr(kUserData.size());
    }
#endif
    else
    {
        base = GetExecutableFolder();
        rest = enginePath;
    }
    return ToOsPath(CombinePath(base, rest));
}

// --- Executable ------------------------------------------------------------------------

std::string GetExecutablePath(bool keepExtension)
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return {};
    std::string path(buffer, static_cast<size_t>(length));
    if (!keepExtension)
    {
        if (const size_t dot = FindExtension(path); dot != std::string::npos)
            path.resize(dot);
    }
    return path;
}

std::string GetExecutableName(bool keepExtension)
{
    std::string path = GetExecutablePath(keepExtension);
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string GetExecutableFolder()
{
    std::string path = GetExecutablePath(true);
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// --- Folders ---------------------------------------------------------------------------

std::string GetAppDataFolder()
{
    IHost* host = GetHost();
    if (host != nullptr && host->AreProfilesInGameFolder())
        return FolderBesideExecutable("data");
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string GetDataFolder()
{
    IHost* host = GetHost();
    if (host != nullptr && host->AreProfilesInGameFolder())
        return FolderBesideExecutable("data");

    if (host != nullptr && !t_insideHostDataFolder)
    {
        std::string folder;
        {
            HostDataFolderScope scope;
            folder = host->GetDataFolder();
        }
        if (!folder.empty())
        {
            AppendSeparator(folder);
            return folder;
        }
    }

    const FolderNames names = GetFolderNames(host);
    std::string folder = CombinePath(GetAppDataFolder(), names.company);
    folder = CombinePath(folder, names.game);
    if (names.application != names.game)
    {
        folder = CombinePath(folder, names.application);
        folder = CombinePath(folder, "data");
    }
    AppendSeparator(folder);
    return folder;
}

std::string GetUserDataFolder()
{
    return GetDataFolder();
}

std::string GetCacheFolder()
{
    IHost* host = GetHost();
    if (host != nullptr)
    {
        std::string folder = host->GetCacheFolder();
        if (!folder.empty())
        {
            AppendSeparator(folder);
            return folder;
        }
        if (host->AreProfilesInGameFolder())
            return FolderBesideExecutable("cache");
    }

    const FolderNames names = GetFolderNames(host);
    std::string folder = XdgFolder("XDG_CACHE_HOME", ".cache");
    for (const std::string* part : {&names.company, &names.game, &names.application})
        folder = CombinePath(folder, *part);
    folder = CombinePath(folder, "cache");
    AppendSeparator(folder);
    return folder;
}

std::string GetLogFolder()
{
    return "out";
}
} // namespace OX_KERNEL_NS::Util
