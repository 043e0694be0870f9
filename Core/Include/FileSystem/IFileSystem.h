#pragma once

// The engine's one file system: data folders (the search directories) and
// ".vlq" data packages joined into one flat name space in which every file is
// found by its file name alone, compared without ASCII case. Two sources that
// hold the same name are reported as duplicates and the later one wins.
//
// A "name" below is a bare file name looked up in the file map; a "path" is an
// engine path (UTF-8, '\' or '/' as separators, resolved like every kernel
// path: a relative path against the executable's folder).
//
// Threads: look-ups, reads and the queries may come from any thread (the
// loader and saver threads, the HTTP server's connections). Everything that
// rebuilds the map or changes the search directories, packages or language
// (Initialize, RefreshMap, SetLanguage, the package and search-directory
// operations) belongs to the main thread; a failed look-up refreshes the map
// automatically only on the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class IPackageFactory;
class IStreamReader;
class IStreamWriter;
struct SStreamStat;

// Flags of IFileSystem::WriteStream.
enum EWriteStreamFlags : uint32_t
{
    WRITE_STREAM_FAIL_IF_EXISTS = 1,   // do not open when the target already exists
    WRITE_STREAM_APPEND = 2,           // append instead of truncating
    WRITE_STREAM_FORCE_NEW_PATH = 4,   // write into the given folder; a mapped copy elsewhere is deleted
    WRITE_STREAM_OUTSIDE_ROOTDIRS = 8, // the target must lie outside the search directories
    WRITE_STREAM_ALLOW_DUPLICATE_IN_ROOTS = 16, // with OUTSIDE_ROOTDIRS: the name may be mapped already
};

// One file found by FindFiles or FindFilesByExtension.
struct SFoundFile
{
    std::string m_Path;
    uint32_t m_Size = 0;
};

// Receives the duplicates a refresh finds (a developer report).
class IFileSystemReport
{
public:
    virtual ~IFileSystemReport() = default;
    virtual void WriteHeading(std::string_view text) = 0;
    virtual void WriteLine(std::string_view text) = 0;
};

class IFileSystem
{
public:
    virtual ~IFileSystem() = default;

    // Reads the configuration, loads the packages and maps the folders. False
    // only when an obligatory package is missing ("no_packs").
    virtual bool Initialize(bool requirePackages, bool lowResolution) = 0;

    // A writer for the name in the folder, as the EWriteStreamFlags say; empty
    // (logged, except for FAIL_IF_EXISTS) when the write is refused.
    virtual std::shared_ptr<IStreamWriter> WriteStream(std::string_view name, std::string_view folder,
                                                       uint32_t flags) = 0;
    // A reader over the named file; an unknown name is tried as a path (logged
    // when searching outside is on). inMemory copies the file into memory.
    virtual std::shared_ptr<IStreamReader> ReadStream(std::string_view name, bool inMemory) = 0;
    // The same without searching outside and without the memory copy.
    virtual std::shared_ptr<IStreamReader> ReadStream(std::string_view name) = 0;
    // A package writer for folder + name + ".vlq"; empty when it cannot be created.
    virtual std::shared_ptr<IPackageFactory> CreatePackage(std::string_view name, std::string_view folder,
                                                           bool scramble, bool checksum) = 0;

    virtual bool FileExists(std::string_view name) = 0;
    // The mapped path (a package file's entry path), or the empty text.
    virtual std::string GetFilePath(std::string_view name) = 0;
    // 0 when unknown.
    virtual uint32_t GetFileSize(std::string_view name) = 0;
    // Rebuilds the map, at most once per 10 ms. False when an obligatory
    // package is missing; true when the refresh ran or was skipped.
    virtual bool RefreshMap(IFileSystemReport* report = nullptr) = 0;

    virtual void CreateDirectoryInRoots(std::string_view path) = 0;
    virtual void CreateDirectory(std::string_view path) = 0;
    // Every mapped file whose path matches the (ECMAScript) regular expression
    // as a whole; an invalid expression is logged and finds nothing.
    virtual void FindFiles(std::string_view expression, std::vector<SFoundFile>& out, bool clear) = 0;
    // Every mapped file whose extension (without the dot) equals one of the
    // given ones, ignoring ASCII case.
    virtual void FindFilesByExtension(const std::vector<std::string>& extensions,
                                      std::vector<SFoundFile>& out, bool clear) = 0;
    virtual void DeleteFile(std::string_view path) = 0;
    // Deletes folder + name (joined without a separator).
    virtual void DeleteFile(std::string_view folder, std::string_view name) = 0;
    virtual void DeleteDirectory(std::string_view path) = 0;
    // Deletes the folder's contents and keeps the folder.
    virtual void ClearDirectory(std::string_view path) = 0;

    // Packages are named by their path without ".vlq".
    virtual bool AddPackage(std::string_view path, bool verify) = 0;
    // Drops the package from the package list; its files stay mapped (and
    // readable) until the next refresh.
    virtual bool RemovePackage(std::string_view path) = 0;
    virtual bool DeletePackage(std::string_view path) = 0;
    virtual bool VerifyPackage(std::string_view path, bool& opened) = 0;

    virtual std::string GetLanguage() = 0;
    virtual uint32_t GetLanguageCount() = 0;
    // An index past the end gives the last language; the empty text when there is none.
    virtual std::string GetAvailableLanguage(uint32_t index) = 0;
    virtual bool SetLanguage(std::string_view language) = 0;

    virtual bool GetRootPaths(std::vector<std::string>& out) = 0;
    virtual bool GetSearchDirectories(std::vector<std::string>& out) = 0;
    // The search directory that holds the file, or the empty text.
    virtual std::string GetRootOfFile(std::string_view name) = 0;
    virtual bool IsLocalizedFile(std::string_view name) = 0;
    virtual std::string GetProjectFileName() = 0;

    virtual bool CopyFile(std::string_view name, std::string_view destination) = 0;
    // Copies into the user's desktop or documents folder under the target
    // name (the name itself when the target name is empty).
    virtual bool CopyFileToDesktop(std::string_view name, std::string_view targetName) = 0;
    virtual bool CopyFileToDocuments(std::string_view name, std::string_view targetName) = 0;
    virtual bool CopyPackage(std::string_view source, std::string_view destination) = 0;
    virtual bool MoveFile(std::string_view source, std::string_view destination) = 0;
    virtual bool MovePackage(std::string_view source, std::string_view destination) = 0;

    virtual void SetAutoRefreshMap(bool autoRefresh) = 0;
    virtual bool GetAutoRefreshMap() = 0;
    // No refresh runs before now + milliseconds; answers that time.
    virtual uint32_t PostponeRefresh(uint32_t milliseconds) = 0;
    virtual uint32_t GetNextRefreshTime() = 0;
    virtual bool IsLowResolution() = 0;
    // True when the path lies in (or is) a search directory, ignoring ASCII case.
    virtual bool IsInRootPaths(std::string_view path) = 0;
    // Appends the name of every mapped file, in the order they were mapped.
    virtual void GetAllFileNames(std::vector<std::string>& out) = 0;
    virtual uint32_t GetFileCount() = 0;
    virtual void SetSearchOutside(bool searchOutside) = 0;
    virtual void AddSearchDirectory(std::string_view path, bool refresh) = 0;
    virtual void RemoveSearchDirectory(std::string_view path, bool refresh) = 0;
    // Adds a package or a loose package folder while the game runs.
    virtual bool AddRootDirInGame(std::string_view name, bool localized, bool absolute, bool optional) = 0;

    // The developer HTTP file server on 127.0.0.1 (off until enabled).
    virtual bool EnableHttpServer(bool enable) = 0;
    virtual bool IsHttpServerRunning() = 0;
    // The file's URL while the server runs, else the empty text.
    virtual std::string GetHttpUrl(std::string_view name) = 0;

    // Where the file's bytes lie: the file that holds them, their offset and
    // length.
    virtual bool GetFileLocation(std::string_view name, SStreamStat& out) = 0;
    // Called once a frame: lets go of package streams that were closed.
    virtual void Update() = 0;
};
} // namespace ox
