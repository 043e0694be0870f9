// Writing files and the file operations: where a write may go (inside the
// search directories, where the new file is mapped at once, or outside them),
// folders, deleting, copying and moving. Only WriteStream changes the map.

#include "FileSystem/FileSystem.h"
#include "FileSystem/PackageFormat.h"
#include "FileSystemPaths.h"
#include "IO/FileFactories.h"
#include "IO/FileStream.h"
#include "IO/IStreamReader.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"

#include <filesystem>

namespace ox
{
namespace
{
constexpr const char* kWriteName = "ox::CFileSystem::WriteStream";

std::string DefaultUserFolder(const char* name)
{
    const char* home = Util::GetEnvironmentVariable("HOME");
    if (home == nullptr || home[0] != '/')
        return {};
    return FsPath::Join(home, name);
}

// True when both paths name one existing file: a copy onto the file that
// holds the source (the file itself, or its package) would empty it before
// reading it.
bool IsSameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(FsPath::ToNativePath(a), FsPath::ToNativePath(b), error) && !error;
}
} // namespace

std::shared_ptr<IStreamWriter> CFileSystem::WriteStream(std::string_view name, std::string_view folder,
                                                        uint32_t flags)
{
    const std::string nameText(name);
    if (name.empty())
    {
        OX_LOG_ERROR(kWriteName, 1, "WriteStream failed: the file name is empty.");
        return nullptr;
    }
    const std::string folderPath = FsPath::ToEnginePath(folder);
    SFileDesc desc;
    bool mapped = m_Map.Find(name, desc);
    // A package file has no path of its own to rewrite, and a loose file may
    // have vanished: either way the name is no longer where the map says.
    if (mapped && (desc.m_Package || !Util::CanOpenFile(desc.m_Path)))
    {
        m_Map.Erase(name);
        mapped = false;
    }
    if ((flags & WRITE_STREAM_OUTSIDE_ROOTDIRS) != 0)
        return WriteStreamOutsideRootDirs(nameText, folderPath, flags, mapped ? &desc : nullptr);
    return WriteStreamInsideRootDirs(nameText, folderPath, flags, mapped ? &desc : nullptr);
}

std::shared_ptr<IStreamWriter> CFileSystem::WriteStreamInsideRootDirs(std::string_view name,
                                                                      const std::string& folder,
                                                                      uint32_t flags, const SFileDesc* mapped)
{
    const std::string nameText(name);
    if ((flags & WRITE_STREAM_ALLOW_DUPLICATE_IN_ROOTS) != 0)
    {
        OX_LOG_ERROR(
            kWriteName, 1,
            "WriteStream failed (file: %s). Can't set AllowDuplicateInRoots without OutsideRootdirs flag.",
            nameText.c_str());
        return nullptr;
    }
    const bool forceNewPath = (flags & WRITE_STREAM_FORCE_NEW_PATH) != 0;
    if (forceNewPath && folder.empty())
    {
        OX_LOG_ERROR(kWriteName, 0,
                     "WriteStream failed (file: %s). ForceNewPath flag set, but path is empty.",
                     nameText.c_str());
        return nullptr;
    }
    if (!folder.empty() && !IsInRootPaths(folder))
    {
        OX_LOG_ERROR(kWriteName, 1,
                     "WriteStream failed (file: %s). OutsideRootdirs flag not set, but path \"%s\" isn't in "
                     "root path.",
                     nameText.c_str(), Util::ToOsPath(folder).c_str());
        return nullptr;
    }

    std::string target = FsPath::Join(folder, name);
    // The mapped copy elsewhere that ForceNewPath replaces.
    std::string replaced;
    if (mapped)
    {
        if ((flags & WRITE_STREAM_FAIL_IF_EXISTS) != 0)
            return nullptr;
        if (!forceNewPath)
            target = mapped->m_Path; // rewritten where it lies
        else if (target != mapped->m_Path)
            replaced = mapped->m_Path;
    }
    else if (folder.empty())
    {
        OX_LOG_ERROR(
            kWriteName, 0,
            "Path is empty. Writable stream for \"%s\" cannot be created. Don't know where to save file.",
            nameText.c_str());
        return nullptr;
    }
    else if ((flags & WRITE_STREAM_FAIL_IF_EXISTS) != 0 && Util::CanOpenFile(target))
    {
        // Present on disk though not mapped (yet): not overwritten either.
        return nullptr;
    }
    if (!mapped || !replaced.empty())
        CreateDirectory(folder);

    std::shared_ptr<IStreamWriter> writer = Util::CreateFileWriter(
        target, (flags & WRITE_STREAM_APPEND) != 0 ? FILE_OPEN_APPEND : FILE_OPEN_WRITE);
    if (!writer)
        return nullptr;
    // The old copy goes only once the new file is open: a failed open loses nothing.
    if (!replaced.empty())
    {
        DeleteFile(replaced);
        m_Map.Erase(name);
    }
    if (!m_Map.Contains(name))
        m_Map.Add(target, 0, nullptr, 0);
    return writer;
}

std::shared_ptr<IStreamWriter> CFileSystem::WriteStreamOutsideRootDirs(std::string_view name,
                                                                       const std::string& folder,
                                                                       uint32_t flags,
                                                                       const SFileDesc* mapped)
{
    const std::string nameText(name);
    if (folder.empty())
    {
        OX_LOG_ERROR(kWriteName, 1,
                     "WriteStream failed (file: %s). OutsideRootdirs flag set, but path is empty.",
                     nameText.c_str());
        return nullptr;
    }
    if (IsInRootPaths(folder))
    {
        OX_LOG_ERROR(
            kWriteName, 0,
            "WriteStream failed (file: %s). OutsideRootdirs flag set, but path \"%s\" is in root path.",
            nameText.c_str(), Util::ToOsPath(folder).c_str());
        return nullptr;
    }
    if (mapped && (flags & WRITE_STREAM_ALLOW_DUPLICATE_IN_ROOTS) == 0)
    {
        OX_LOG_ERROR(
            kWriteName, 0,
            "WriteStream failed (file: %s). OutsideRootdirs flag set, but file exists in root path: %s",
            nameText.c_str(), Util::ToOsPath(mapped->m_Path).c_str());
        return nullptr;
    }
    const std::string target = FsPath::Join(folder, name);
    if ((flags & WRITE_STREAM_FAIL_IF_EXISTS) != 0 && Util::CanOpenFile(target))
        return nullptr;
    CreateDirectory(folder);
    return Util::CreateFileWriter(target,
                                  (flags & WRITE_STREAM_APPEND) != 0 ? FILE_OPEN_APPEND : FILE_OPEN_WRITE);
}

void CFileSystem::CreateDirectory(std::string_view path)
{
    if (path.empty())
        return;
    CreateDirFullPath(FsPath::ToNativePath(FsPath::ToEnginePath(path)));
}

void CFileSystem::CreateDirectoryInRoots(std::string_view path)
{
    if (IsInRootPaths(path))
        CreateDirectory(path);
}

void CFileSystem::DeleteFile(std::string_view path)
{
    if (!path.empty())
        Util::DeleteFile(std::string(path));
}

void CFileSystem::DeleteFile(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    path += name;
    DeleteFile(path);
}

void CFileSystem::DeleteDirectory(std::string_view path)
{
    // An empty path would resolve to the executable's own folder.
    if (!path.empty())
        Util::DeleteDirectory(FsPath::ToNativePath(std::string(path)), true);
}

void CFileSystem::ClearDirectory(std::string_view path)
{
    if (!path.empty())
        Util::DeleteDirectory(FsPath::ToNativePath(std::string(path)), false);
}

bool CFileSystem::DoCopyFile(std::string_view name, const std::string& destination)
{
    const std::string nameText(name);
    std::shared_ptr<IStreamReader> source = ReadStream(name, false);
    std::shared_ptr<IStream> sourceStream = source ? source->GetStream() : nullptr;
    if (!sourceStream)
    {
        OX_LOG_ERROR("ox::CFileSystem::DoCopyFile", 1, "Copied failed! Can't open source file: %s",
                     nameText.c_str());
        return false;
    }
    SStreamStat stat;
    if (destination.empty() || (sourceStream->Stat(stat) && IsSameFile(stat.name, destination)))
    {
        OX_LOG_ERROR("ox::CFileSystem::DoCopyFile", 1, "Copied failed! Can't create destination file: %s",
                     Util::ToOsPath(destination).c_str());
        return false;
    }
    std::shared_ptr<IStream> target = Util::CreateFileStream(destination, FILE_OPEN_WRITE);
    if (!target)
    {
        OX_LOG_ERROR("ox::CFileSystem::DoCopyFile", 1, "Copied failed! Can't create destination file: %s",
                     Util::ToOsPath(destination).c_str());
        return false;
    }
    // A source that breaks off (a damaged package entry) leaves no half copy.
    return Util::FinishWrite(*target, sourceStream->CopyTo(*target) && !sourceStream->HasFailed());
}

bool CFileSystem::CopyFile(std::string_view name, std::string_view destination)
{
    return DoCopyFile(name, FsPath::ToEnginePath(destination));
}

bool CFileSystem::CopyFileToDesktop(std::string_view name, std::string_view targetName)
{
    const std::string folder =
        m_Services.m_DesktopFolder.empty() ? DefaultUserFolder("Desktop") : m_Services.m_DesktopFolder;
    if (folder.empty())
        return DoCopyFile(name, {});
    return DoCopyFile(name,
                      FsPath::Join(FsPath::ToEnginePath(folder), targetName.empty() ? name : targetName));
}

bool CFileSystem::CopyFileToDocuments(std::string_view name, std::string_view targetName)
{
    const std::string folder =
        m_Services.m_DocumentsFolder.empty() ? DefaultUserFolder("Documents") : m_Services.m_DocumentsFolder;
    if (folder.empty())
        return DoCopyFile(name, {});
    return DoCopyFile(name,
                      FsPath::Join(FsPath::ToEnginePath(folder), targetName.empty() ? name : targetName));
}

bool CFileSystem::CopyPackage(std::string_view source, std::string_view destination)
{
    return CopyFile(std::string(source) + Vlq::kExtension, std::string(destination) + Vlq::kExtension);
}

bool CFileSystem::MoveFile(std::string_view source, std::string_view destination)
{
    return Util::RenameFile(FsPath::ToNativePath(std::string(source)),
                            FsPath::ToNativePath(std::string(destination)));
}

bool CFileSystem::MovePackage(std::string_view source, std::string_view destination)
{
    RemovePackage(source);
    return MoveFile(std::string(source) + Vlq::kExtension, std::string(destination) + Vlq::kExtension);
}
} // namespace ox
