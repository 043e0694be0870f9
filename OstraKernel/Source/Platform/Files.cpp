// Folder and file operations. Paths beginning with "http:" are served by the
// registered HTTP storage; every other path is converted with ToOsPath at the
// POSIX call. Nothing here reports failures beyond its result.

#include "File/Generic/FileLocations.h"
#include "File/Generic/IStorage.h"
#include "File/Steam/SteamImpl.h"
#include "Network/HttpStorage.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OX_KERNEL_NS
{
namespace Util
{
namespace
{
std::atomic<VirtualFileSystem::IStorage*> g_httpStorage{nullptr};

bool IsFileSeparator(char c)
{
    return c == '\\' || c == '/';
}

// True when the storage reports the path with the given type (1 file, 2 folder).
bool HttpStatIs(const char* rest, int wantedType)
{
    VirtualFileSystem::IStorage* storage = GetHttpStorage();
    int type = 0;
    return storage != nullptr && storage->Stat(rest, type) && type == wantedType;
}

int CreateHttpDirectory(const char* rest)
{
    VirtualFileSystem::IStorage* storage = GetHttpStorage();
    if (storage == nullptr)
        return CREATE_DIR_ACCESS_DENIED;
    std::string path = rest;
    if (storage->CreateDirectory(path))
        return CREATE_DIR_OK;
    // A missing parent is only possible when the path has one.
    if (!path.empty() && IsFileSeparator(path.back()))
        path.pop_back();
    return path.find_first_of("\\/") != std::string::npos ? CREATE_DIR_PATH_NOT_FOUND : CREATE_DIR_FAILED;
}
} // namespace

std::shared_ptr<HttpStorage> CreateHttpStorage(const std::string& address, const char* roots)
{
    auto storage = std::make_shared<HttpStorage>();
    if (!storage->Connect(address, roots != nullptr ? roots : ""))
        return nullptr;
    return storage;
}

void SetHttpStorage(VirtualFileSystem::IStorage* storage)
{
    g_httpStorage.store(storage, std::memory_order_release);
}

VirtualFileSystem::IStorage* GetHttpStorage()
{
    return g_httpStorage.load(std::memory_order_acquire);
}

int CreateDirectory(const std::string& path)
{
    if (const char* rest = StripHttpPrefix(path.c_str()))
        return CreateHttpDirectory(rest);

    const std::string osPath = ToOsPath(path);
    if (mkdir(osPath.c_str(), 0755) == 0)
        return CREATE_DIR_OK;
    switch (errno)
    {
    case EEXIST:
        return IsDirectory(path) ? CREATE_DIR_OK : CREATE_DIR_FAILED;
    case ENOENT:
    case ENOTDIR:
        return CREATE_DIR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
        return CREATE_DIR_ACCESS_DENIED;
    default:
        return CREATE_DIR_FAILED;
    }
}

bool IsDirectory(const std::string& path)
{
    if (const char* rest = StripHttpPrefix(path.c_str()))
        return HttpStatIs(rest, 2);

    std::string osPath = ToOsPath(path);
    if (osPath.size() > 1 && osPath.back() == '/')
        osPath.pop_back();
    struct stat info
    {
    };
    return stat(osPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileExists(const std::string& path)
{
    if (const char* rest = StripHttpPrefix(path.c_str()))
        return HttpStatIs(rest, 1);

    const std::string osPath = ToOsPath(path);
    struct stat info
    {
    };
    return stat(osPath.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void DeleteFile(const std::string& path)
{
    if (const char* rest = StripHttpPrefix(path.c_str()))
    {
        if (VirtualFileSystem::IStorage* storage = GetHttpStorage())
            storage->Remove(rest);
        return;
    }
    std::string_view prefix;
    std::string_view rest;
    if (SplitLocationPrefix(path, prefix, rest) && prefix == "cloud:")
    {
        if (std::shared_ptr<SteamImpl> steam = SteamImpl::Instance())
            steam->DeleteCloudFile(path);
        // The local copy lives in the folder that stands in for the remote
        // storage; a name that would leave it is never deleted.
        if (IsContainedRelativePath(rest))
            unlink(ToOsPath(CombinePath(GetCloudFolder(), std::string(rest))).c_str());
        return;
    }
    // Resolved like every engine path: relative to the executable, prefixes expanded.
    const std::string osPath = PathToNative(path);
    unlink(osPath.c_str());
}

void DeleteDirectory(const std::string& path, bool removeItself)
{
    const std::string osPath = ToOsPath(path);
    if (DIR* folder = opendir(osPath.c_str()))
    {
        while (const dirent* entry = readdir(folder))
        {
            const std::string name = entry->d_name;
            const std::string entryPath = osPath + '/' + name;
            // lstat: a link to a folder is removed as a link, never followed.
            struct stat info
            {
            };
            const bool isFolder = lstat(entryPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            if (isFolder)
            {
                // Hidden folders (and "." and "..") stay.
                if (name[0] != '.')
                    DeleteDirectory(entryPath, true);
            }
            else
            {
                unlink(entryPath.c_str());
            }
        }
        closedir(folder);
    }
    if (removeItself)
        rmdir(osPath.c_str());
}

bool RenameFile(const std::string& oldPath, const std::string& newPath)
{
    const std::string from = ToOsPath(oldPath);
    const std::string to = ToOsPath(newPath);
    return std::rename(from.c_str(), to.c_str()) == 0;
}
} // namespace Util

void CreateDirFullPath(const std::string& path)
{
    if (path.empty())
        return;
    if (Util::CreateDirectory(path) != Util::CREATE_DIR_PATH_NOT_FOUND)
        return;
    // The parent: the last separator before the final character, so that a
    // trailing separator is skipped; none (or only a root) ends the climb.
    if (path.size() < 2)
        return;
    const size_t separator = path.find_last_of("\\/", path.size() - 2);
    if (separator == std::string::npos || separator == 0)
        return;
    CreateDirFullPath(path.substr(0, separator));
    [[maybe_unused]] const int result = Util::CreateDirectory(path);
#if OX_KERNEL_PRIVATE
    constexpr int OK = Util::CREATE_DIR_OK;
    OX_ASSERT(result == OK);
#endif
}
} // namespace OX_KERNEL_NS
