#include "FileSystem/FileSystem.h"

#include "Config/IConfig.h"
#include "FileSystem/HttpFileServer.h"
#include "FileSystem/PackageCreator.h"
#include "FileSystem/PackageFileStream.h"
#include "FileSystem/PackageLoader.h"
#include "FileSystemPaths.h"
#include "IO/FileStream.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <regex>

namespace ox
{
namespace
{
// Below this many tracked streams nothing is pruned on the way in.
constexpr size_t kMinTrackedPrune = 64;
} // namespace

CFileSystem::CFileSystem(SFileSystemServices services)
    : m_Services(std::move(services)), m_MainThread(std::this_thread::get_id())
{
}

CFileSystem::~CFileSystem()
{
    OX_LOG_INFO("ox::CFileSystem::~CFileSystem", 0, "Destroying file system");
    // The server's connections read through this object: it goes first.
    std::unique_ptr<CHttpFileServer> server;
    {
        std::lock_guard lock(m_HttpLock);
        server = std::move(m_HttpServer);
    }
    server.reset();
}

bool CFileSystem::IsMainThread() const
{
    return std::this_thread::get_id() == m_MainThread;
}

uint32_t CFileSystem::Now() const
{
    return m_Services.m_Clock ? m_Services.m_Clock() : Util::GetTimeMilliseconds();
}

bool CFileSystem::ReadConfigBool(std::string_view key, bool fallback) const
{
    bool value = fallback;
    if (m_Services.m_Config)
        m_Services.m_Config->GetBool(key, value);
    return value;
}

void CFileSystem::SetLastError(std::string_view word)
{
    if (m_Services.m_SetLastError)
        m_Services.m_SetLastError(word);
}

// --- Look-ups and reading ------------------------------------------------------------

bool CFileSystem::FindWithRefresh(std::string_view name, SFileDesc& out)
{
    if (name.empty())
        return false;
    if (m_Map.Find(name, out))
        return true;
    // Only the main thread rebuilds the map; a loader thread's miss is a miss.
    if (!m_AutoRefresh.load() || !IsMainThread())
        return false;
    RefreshMap(nullptr);
    return m_Map.Find(name, out);
}

bool CFileSystem::FileExists(std::string_view name)
{
    SFileDesc desc;
    return FindWithRefresh(name, desc);
}

std::string CFileSystem::GetFilePath(std::string_view name)
{
    SFileDesc desc;
    return FindWithRefresh(name, desc) ? std::string(desc.m_Path) : std::string();
}

uint32_t CFileSystem::GetFileSize(std::string_view name)
{
    SFileDesc desc;
    return FindWithRefresh(name, desc) ? desc.m_Size : 0;
}

void CFileSystem::Track(const std::shared_ptr<CPackageFileStream>& stream)
{
    std::lock_guard lock(m_TrackedLock);
    // Without Update being called the list would only grow: streams that are
    // gone are dropped whenever it has doubled.
    if (m_TrackedStreams.size() >= m_TrackedPruneAt)
    {
        std::erase_if(m_TrackedStreams,
                      [](const std::weak_ptr<CPackageFileStream>& s) { return s.expired(); });
        m_TrackedPruneAt = std::max(kMinTrackedPrune, m_TrackedStreams.size() * 2);
    }
    m_TrackedStreams.push_back(stream);
}

std::shared_ptr<IStream> CFileSystem::OpenMapped(const SFileDesc& desc)
{
    if (desc.m_Package)
    {
        std::shared_ptr<CPackageFileStream> stream = CPackageFileStream::Open(desc);
        if (stream)
            Track(stream);
        return stream;
    }
    return Util::OpenReadStream(desc.m_Path);
}

std::shared_ptr<IStreamReader> CFileSystem::ReadStream(std::string_view name, bool inMemory)
{
    return OpenReader(name, m_SearchOutside.load(), inMemory);
}

std::shared_ptr<IStreamReader> CFileSystem::ReadStream(std::string_view name)
{
    return OpenReader(name, false, false);
}

std::shared_ptr<IStreamReader> CFileSystem::OpenReader(std::string_view name, bool searchOutside,
                                                       bool inMemory)
{
    if (name.empty())
        return nullptr;
    SFileDesc desc;
    const bool found = FindWithRefresh(name, desc);
    if (m_Map.GetCount() == 0)
    {
        if (searchOutside)
            OX_LOG_ERROR("ox::CFileSystem::ReadStream", 3, "File system does not contain any file.");
        return nullptr;
    }

    std::shared_ptr<IStream> stream;
    if (found && desc.m_Package)
    {
        std::shared_ptr<CPackageFileStream> packageStream = CPackageFileStream::Open(desc);
        // A memory copy needs no tracking: it never reads the package again.
        if (packageStream && !inMemory)
            Track(packageStream);
        stream = packageStream;
    }
    else if (found)
    {
        stream = Util::OpenReadStream(desc.m_Path);
    }
    else
    {
        const std::string path(name);
        stream = Util::OpenReadStream(path);
        if (searchOutside && stream)
            OX_LOG_WARNING("ox::CFileSystem::ReadStream", 1,
                           "File \"%s\" does not exists. Searching outside of file system...",
                           Util::ToOsPath(path).c_str());
        else if (searchOutside)
            OX_LOG_ERROR("ox::CFileSystem::ReadStream", 2, "File \"%s\" does not exists.", path.c_str());
    }
    if (!stream)
        return nullptr;

    if (inMemory)
    {
        std::shared_ptr<IStream> memory = Util::CreateMemoryStream(stream->GetName().c_str());
        if (!memory || !stream->CopyTo(*memory) || !memory->Seek(0, STREAM_SEEK_BEGIN))
            return nullptr;
        stream = memory;
    }
    return Util::CreateStreamReader(stream, true);
}

std::shared_ptr<IStream> CFileSystem::OpenForHttp(std::string_view name)
{
    SFileDesc desc;
    if (!m_Map.Find(name, desc))
        return nullptr;
    return OpenMapped(desc);
}

bool CFileSystem::GetFileLocation(std::string_view name, SStreamStat& out)
{
    if (name.empty() || m_Map.GetCount() == 0)
        return false;
    SFileDesc desc;
    std::shared_ptr<IStream> stream;
    if (!m_Map.Find(name, desc))
        stream = Util::OpenReadStream(std::string(name));
    else if (desc.m_Package)
        stream = CPackageFileStream::Open(desc); // answers the entry's place inside the package file
    else
        stream = Util::OpenReadStream(desc.m_Path);
    SStreamStat stat;
    if (!stream || !stream->Stat(stat))
        return false;
    out = std::move(stat);
    return true;
}

void CFileSystem::DetachOpenPackageFiles()
{
    std::vector<std::weak_ptr<CPackageFileStream>> tracked;
    {
        std::lock_guard lock(m_TrackedLock);
        tracked.swap(m_TrackedStreams);
        m_TrackedPruneAt = 0;
    }
    for (const std::weak_ptr<CPackageFileStream>& weak : tracked)
    {
        std::shared_ptr<CPackageFileStream> stream = weak.lock();
        if (!stream || !stream->IsAttached())
            continue;
        OX_LOG_DEBUG("ox::CFileSystem::DetachOpenPackageFiles", 0,
                     "FileSystem: Detaching \"%s\" from package.", stream->GetName().c_str());
        stream->Detach();
    }
}

void CFileSystem::Update()
{
    const uint32_t now = Now();
    if (now - m_LastPruneTime.load() <= kPruneInterval)
        return;
    std::lock_guard lock(m_TrackedLock);
    std::erase_if(m_TrackedStreams, [](const std::weak_ptr<CPackageFileStream>& s) { return s.expired(); });
    m_LastPruneTime = now;
}

// --- Queries -------------------------------------------------------------------------

bool CFileSystem::GetRootPaths(std::vector<std::string>& out)
{
    std::shared_lock lock(m_StateLock);
    out = m_RootPaths;
    return true;
}

bool CFileSystem::GetSearchDirectories(std::vector<std::string>& out)
{
    std::shared_lock lock(m_StateLock);
    out = m_SearchDirectories;
    return true;
}

std::string CFileSystem::GetRootOfFile(std::string_view name)
{
    SFileDesc desc;
    if (!m_Map.Find(name, desc))
        return {};
    const std::string_view path = desc.m_Path;
    std::shared_lock lock(m_StateLock);
    for (const std::string& directory : m_SearchDirectories)
    {
        if (directory.size() < path.size() && FsPath::IsSeparator(path[directory.size()]) &&
            path.substr(0, directory.size()) == directory)
            return directory;
    }
    return {};
}

bool CFileSystem::IsLocalizedFile(std::string_view name)
{
    const std::string language = GetLanguage();
    if (language.empty())
        return false;
    SFileDesc desc;
    if (!m_Map.Find(name, desc))
        return false;
    // A package file lies in its package, not under a search directory.
    const std::string directory = desc.m_Package ? desc.m_Package->GetPath() : GetRootOfFile(name);
    return directory.find("Game_" + language) != std::string::npos;
}

std::string CFileSystem::GetProjectFileName()
{
    std::shared_lock lock(m_StateLock);
    return m_ProjectFileName;
}

bool CFileSystem::IsInRootPaths(std::string_view path)
{
    if (path.empty())
        return false;
    const std::string enginePath = FsPath::ToEnginePath(path);
    std::shared_lock lock(m_StateLock);
    for (const std::string& directory : m_SearchDirectories)
    {
        if (directory.empty() || !FsPath::StartsWithNoCase(enginePath, directory))
            continue;
        if (enginePath.size() == directory.size() || FsPath::IsSeparator(enginePath[directory.size()]) ||
            FsPath::IsSeparator(directory.back()))
            return true;
    }
    return false;
}

void CFileSystem::GetAllFileNames(std::vector<std::string>& out)
{
    m_Map.ForEach(
        [&out](const SFileDesc& desc)
        {
            out.emplace_back(desc.GetName());
            return true;
        });
}

uint32_t CFileSystem::GetFileCount()
{
    return m_Map.GetCount();
}

void CFileSystem::FindFiles(std::string_view expression, std::vector<SFoundFile>& out, bool clear)
{
    if (clear)
        out.clear();
    try
    {
        const std::regex pattern(expression.begin(), expression.end(), std::regex::ECMAScript);
        m_Map.ForEach(
            [&](const SFileDesc& desc)
            {
                if (std::regex_match(desc.m_Path, pattern))
                    out.push_back({desc.m_Path, desc.m_Size});
                return true;
            });
    }
    catch (const std::regex_error& error)
    {
        OX_LOG_ERROR("ox::CFileSystem::FindFiles", 1, "Invalid regular expression \"%.*s\": %s",
                     int(expression.size()), expression.data(), error.what());
    }
}

void CFileSystem::FindFilesByExtension(const std::vector<std::string>& extensions,
                                       std::vector<SFoundFile>& out, bool clear)
{
    if (clear)
        out.clear();
    m_Map.ForEach(
        [&](const SFileDesc& desc)
        {
            const std::string_view path = desc.m_Path;
            const size_t dot = path.rfind('.');
            if (dot == std::string_view::npos)
                return true;
            const std::string_view extension = path.substr(dot + 1);
            for (const std::string& wanted : extensions)
            {
                if (FsPath::EqualsNoCase(extension, wanted))
                {
                    // The path as stored: lower-cased it would name no file
                    // on a file system that tells case apart.
                    out.push_back({std::string(path), desc.m_Size});
                    break;
                }
            }
            return true;
        });
}

// --- Settings ----------------------------------------------------------------------------

void CFileSystem::SetAutoRefreshMap(bool autoRefresh)
{
    m_AutoRefresh = autoRefresh;
}

bool CFileSystem::GetAutoRefreshMap()
{
    return m_AutoRefresh.load();
}

uint32_t CFileSystem::PostponeRefresh(uint32_t milliseconds)
{
    const uint32_t next = Now() + milliseconds;
    m_NextRefreshTime = next;
    return next;
}

uint32_t CFileSystem::GetNextRefreshTime()
{
    return m_NextRefreshTime.load();
}

bool CFileSystem::IsLowResolution()
{
    return m_LowResolution.load();
}

void CFileSystem::SetSearchOutside(bool searchOutside)
{
    m_SearchOutside = searchOutside;
}

// --- Packages ----------------------------------------------------------------------------

std::shared_ptr<IPackageFactory> CFileSystem::CreatePackage(std::string_view name, std::string_view folder,
                                                            bool scramble, bool checksum)
{
    std::string path(folder);
    path += name;
    path += Vlq::kExtension;
    return CPackageCreator::Create(path, scramble, checksum);
}

std::shared_ptr<CPackageLoader> CFileSystem::TryToAddPackage(const std::string& path, bool verify,
                                                             CFileDescMap& map)
{
    std::shared_ptr<CPackageLoader> package = CPackageLoader::Open(path, verify);
    if (package)
        package->AddToFileMap(map);
    return package;
}

bool CFileSystem::AddPackage(std::string_view path, bool verify)
{
    const std::string key = FsPath::ToEnginePath(path);
    std::shared_ptr<CPackageLoader> package = TryToAddPackage(key, verify, m_Map);
    if (!package)
        return false;
    std::unique_lock lock(m_StateLock);
    m_Packages[key] = package;
    return true;
}

bool CFileSystem::RemovePackage(std::string_view path)
{
    // The package's files stay mapped until the next refresh; each of their
    // descriptions holds the package, so it stays open and readable as long
    // as one of them (or a stream over one) is alive.
    const std::string key = FsPath::ToEnginePath(path);
    std::unique_lock lock(m_StateLock);
    return m_Packages.erase(key) != 0;
}

bool CFileSystem::DeletePackage(std::string_view path)
{
    const bool removed = RemovePackage(path);
    DeleteFile(FsPath::ToEnginePath(path) + Vlq::kExtension);
    return removed;
}

bool CFileSystem::VerifyPackage(std::string_view path, bool& opened)
{
    std::shared_ptr<IStream> file = Util::OpenReadStream(FsPath::ToEnginePath(path) + Vlq::kExtension);
    opened = file != nullptr;
    return opened && CPackageLoader::Verify(*file);
}

// --- HTTP server -------------------------------------------------------------------------

bool CFileSystem::EnableHttpServer(bool enable)
{
    std::lock_guard lock(m_HttpLock);
    if (enable == (m_HttpServer != nullptr))
        return true;
    m_HttpServer.reset(); // stops it
    m_HttpBaseUrl.clear();
    if (!enable)
        return true;

    auto server =
        std::make_unique<CHttpFileServer>([this](std::string_view name) { return OpenForHttp(name); });
    const int32_t port = server->StartOnFreePort(kHttpFirstPort, kHttpLastPort);
    if (port < 0)
    {
        OX_LOG_ERROR("ox::CFileSystem::EnableHttpServer", 0, "[HTTP/FS] Server: No free port in %d..%d.",
                     kHttpFirstPort, kHttpLastPort);
        return true;
    }
    m_HttpServer = std::move(server);
    m_HttpBaseUrl = Util::Format("http://127.0.0.1:%d/", port);
    return true;
}

bool CFileSystem::IsHttpServerRunning()
{
    std::lock_guard lock(m_HttpLock);
    return m_HttpServer != nullptr;
}

std::string CFileSystem::GetHttpUrl(std::string_view name)
{
    std::lock_guard lock(m_HttpLock);
    if (!m_HttpServer)
        return {};
    return m_HttpBaseUrl + std::string(name);
}
} // namespace ox
