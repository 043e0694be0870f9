#pragma once

// The engine's file system (see IFileSystem): loose folders under the root
// paths, ".vlq" data packages beside them under the same base names, and
// loose packages (folders that stand where a package could stand), joined
// into one file map.
//
// The services it needs of the engine core come in with SFileSystemServices,
// so that the file system can be made (and tested) without the core.
//
// Threads: the file map has its own reader-writer lock; the rest of the
// state (search directories, packages, language, project file) sits under
// another one, changed only on the thread that made the file system (the
// main thread) and copied out by the readers. A refresh builds the new map
// and package list on the side and swaps them in whole, so a loader thread
// sees either the old map or the new one, never a half-built one.

#include "FileSystem/FileDescMap.h"
#include "FileSystem/IFileSystem.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ox
{
class CHttpFileServer;
class CPackageFileStream;
class CPackageLoader;
class IConfig;
class IFileSystemLoadInfo;
class IJSONManager;
class IStream;

struct SFileSystemServices
{
    // "FileSystem.RootPaths", "FileSystem.NoPacks", "FileSystem.OnlyPacks",
    // "FileSystem.AutoRefreshMap" and "CURRENT_LANGUAGE"; none: all absent.
    std::shared_ptr<IConfig> m_Config;
    // The game description; its "languages" text lists the languages.
    std::shared_ptr<IJSONManager> m_Json;
    // The build's load information; none: the folders are searched.
    std::shared_ptr<IFileSystemLoadInfo> m_LoadInfo;
    // The start-up flag that "FileSystem.NoPacks" overrides.
    bool m_NoPacks = false;
    // Stores the engine's last-error word ("no_packs").
    std::function<void(std::string_view)> m_SetLastError;
    // Milliseconds on a wrapping clock; default: the kernel's clock.
    std::function<uint32_t()> m_Clock;
    // The user's preferred language codes, best first; default: the kernel's.
    std::function<void(std::vector<std::string>&)> m_PreferredLanguages;
    // Where CopyFileToDesktop and CopyFileToDocuments copy to; default: the
    // XDG desktop and documents folders.
    std::string m_DesktopFolder;
    std::string m_DocumentsFolder;
};

class CFileSystem final : public IFileSystem
{
public:
    // The HTTP server's ports, tried in order.
    static constexpr int32_t kHttpFirstPort = 8080;
    static constexpr int32_t kHttpLastPort = 8094;
    // Refreshes closer together than this are skipped.
    static constexpr uint32_t kRefreshInterval = 10;
    // Update lets go of closed package streams at most this often.
    static constexpr uint32_t kPruneInterval = 5000;

    explicit CFileSystem(SFileSystemServices services = {});
    ~CFileSystem() override;
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    bool Initialize(bool requirePackages, bool lowResolution) override;
    std::shared_ptr<IStreamWriter> WriteStream(std::string_view name, std::string_view folder,
                                               uint32_t flags) override;
    std::shared_ptr<IStreamReader> ReadStream(std::string_view name, bool inMemory) override;
    std::shared_ptr<IStreamReader> ReadStream(std::string_view name) override;
    std::shared_ptr<IPackageFactory> CreatePackage(std::string_view name, std::string_view folder,
                                                   bool scramble, bool checksum) override;
    bool FileExists(std::string_view name) override;
    std::string GetFilePath(std::string_view name) override;
    uint32_t GetFileSize(std::string_view name) override;
    bool RefreshMap(IFileSystemReport* report = nullptr) override;
    void CreateDirectoryInRoots(std::string_view path) override;
    void CreateDirectory(std::string_view path) override;
    void FindFiles(std::string_view expression, std::vector<SFoundFile>& out, bool clear) override;
    void FindFilesByExtension(const std::vector<std::string>& extensions, std::vector<SFoundFile>& out,
                              bool clear) override;
    void DeleteFile(std::string_view path) override;
    void DeleteFile(std::string_view folder, std::string_view name) override;
    void DeleteDirectory(std::string_view path) override;
    void ClearDirectory(std::string_view path) override;
    bool AddPackage(std::string_view path, bool verify) override;
    bool RemovePackage(std::string_view path) override;
    bool DeletePackage(std::string_view path) override;
    bool VerifyPackage(std::string_view path, bool& opened) override;
    std::string GetLanguage() override;
    uint32_t GetLanguageCount() override;
    std::string GetAvailableLanguage(uint32_t index) override;
    bool SetLanguage(std::string_view language) override;
    bool GetRootPaths(std::vector<std::string>& out) override;
    bool GetSearchDirectories(std::vector<std::string>& out) override;
    std::string GetRootOfFile(std::string_view name) override;
    bool IsLocalizedFile(std::string_view name) override;
    std::string GetProjectFileName() override;
    bool CopyFile(std::string_view name, std::string_view destination) override;
    bool CopyFileToDesktop(std::string_view name, std::string_view targetName) override;
    bool CopyFileToDocuments(std::string_view name, std::string_view targetName) override;
    bool CopyPackage(std::string_view source, std::string_view destination) override;
    bool MoveFile(std::string_view source, std::string_view destination) override;
    bool MovePackage(std::string_view source, std::string_view destination) override;
    void SetAutoRefreshMap(bool autoRefresh) override;
    bool GetAutoRefreshMap() override;
    uint32_t PostponeRefresh(uint32_t milliseconds) override;
    uint32_t GetNextRefreshTime() override;
    bool IsLowResolution() override;
    bool IsInRootPaths(std::string_view path) override;
    void GetAllFileNames(std::vector<std::string>& out) override;
    uint32_t GetFileCount() override;
    void SetSearchOutside(bool searchOutside) override;
    void AddSearchDirectory(std::string_view path, bool refresh) override;
    void RemoveSearchDirectory(std::string_view path, bool refresh) override;
    bool AddRootDirInGame(std::string_view name, bool localized, bool absolute, bool optional) override;
    bool EnableHttpServer(bool enable) override;
    bool IsHttpServerRunning() override;
    std::string GetHttpUrl(std::string_view name) override;
    bool GetFileLocation(std::string_view name, SStreamStat& out) override;
    void Update() override;

private:
    using PackageMap = std::map<std::string, std::shared_ptr<CPackageLoader>>;
    struct SSearch;

    // --- Searching (FileSystemSearch.cpp) ---
    void LoadRootPaths();
    bool SearchRootDirs(SSearch& search);
    // Maps the folder tree breadth-first into the search's map.
    void AddFilesFromDir(const std::string& folder, SSearch& search);
    // Opens path + ".vlq" and maps its files; the package, or empty.
    std::shared_ptr<CPackageLoader> TryToAddPackage(const std::string& path, bool verify, CFileDescMap& map);
    // Builds a new map and package list and swaps them in.
    bool Rebuild(IFileSystemReport* report);
    std::string GetBase();
    std::string GetSuffix() const;
    bool ReadConfigBool(std::string_view key, bool fallback) const;
    void SetLastError(std::string_view word);

    // --- Languages (FileSystemLanguages.cpp) ---
    void FillLanguageList(const std::string& base);
    void PickLanguage();

    // --- Reading ---
    // Looks the name up; a miss refreshes the map once when auto refresh is
    // on and the caller is the main thread.
    bool FindWithRefresh(std::string_view name, SFileDesc& out);
    std::shared_ptr<IStreamReader> OpenReader(std::string_view name, bool searchOutside, bool inMemory);
    // A stream over a mapped file: a package stream (tracked) or the loose file.
    std::shared_ptr<IStream> OpenMapped(const SFileDesc& desc);
    // The HTTP server's source: mapped names only, never a refresh.
    std::shared_ptr<IStream> OpenForHttp(std::string_view name);
    void Track(const std::shared_ptr<CPackageFileStream>& stream);
    void DetachOpenPackageFiles();
    bool IsMainThread() const;
    uint32_t Now() const;

    // --- Writing (FileSystemWrite.cpp) ---
    std::shared_ptr<IStreamWriter> WriteStreamInsideRootDirs(std::string_view name, const std::string& folder,
                                                             uint32_t flags, const SFileDesc* mapped);
    std::shared_ptr<IStreamWriter> WriteStreamOutsideRootDirs(std::string_view name,
                                                              const std::string& folder, uint32_t flags,
                                                              const SFileDesc* mapped);
    bool DoCopyFile(std::string_view name, const std::string& destination);

    const SFileSystemServices m_Services;
    const std::thread::id m_MainThread;

    CFileDescMap m_Map;

    // Guards the state below; written only on the main thread.
    mutable std::shared_mutex m_StateLock;
    PackageMap m_Packages;
    std::vector<std::string> m_ExcludedFolderNames;
    std::vector<std::string> m_ExcludedFileNames;
    std::vector<std::string> m_SearchDirectories;
    std::vector<std::string> m_RootPaths;
    std::vector<std::string> m_ExtraSearchDirectories;
    std::vector<std::string> m_ExtraLocalizedDirectories;
    std::string m_Language;
    std::vector<std::string> m_AvailableLanguages;
    std::string m_ProjectFileName;

    std::atomic<bool> m_AutoRefresh{false};
    std::atomic<bool> m_RequirePackages{false};
    std::atomic<bool> m_LowResolution{false};
    std::atomic<bool> m_SearchOutside{true};
    std::atomic<uint32_t> m_NextRefreshTime{0};
    std::atomic<uint32_t> m_LastPruneTime{0};

    // Package streams handed out, detached by the next refresh.
    std::mutex m_TrackedLock;
    std::vector<std::weak_ptr<CPackageFileStream>> m_TrackedStreams;
    size_t m_TrackedPruneAt = 0;

    std::mutex m_HttpLock;
    std::unique_ptr<CHttpFileServer> m_HttpServer;
    std::string m_HttpBaseUrl;
};
} // namespace ox
