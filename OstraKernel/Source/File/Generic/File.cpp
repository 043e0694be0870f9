#include "File/Generic/File.h"

#include "File/Generic/FileBufferedStdC.h"
#include "File/Generic/FileUnbufferedStdC.h"
#include "File/Generic/FileVirtual.h"
#include "File/Generic/FileWinRes.h"
#include "File/Steam/SteamFile.h"
#include "File/Steam/SteamImpl.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"

namespace OX_KERNEL_NS
{
namespace
{
std::shared_ptr<FileInterface> OpenOnDisk(const std::string& path, uint32_t mode, uint32_t kind, bool isCloud)
{
    if (kind != FILE_KIND_BUFFERED && kind != FILE_KIND_UNBUFFERED)
        return nullptr;
    // The remote storage needs no folders; its local stand-in creates them
    // for a file written into it.
    if (isCloud && (mode == FILE_OPEN_WRITE || mode == FILE_OPEN_READ_WRITE || mode == FILE_OPEN_APPEND))
    {
        const size_t separator = path.find_last_of("\\/");
        if (separator != std::string::npos)
            CreateDirFullPath(path.substr(0, separator));
    }
    if (kind == FILE_KIND_BUFFERED)
    {
        auto file = std::make_shared<FileBufferedStdC>();
        return file->Initialize(path, mode) ? file : nullptr;
    }
    auto file = std::make_shared<FileUnbufferedStdC>();
    return file->Initialize(path, mode) ? file : nullptr;
}
} // namespace

bool File::Open(const std::string& path, uint32_t mode, uint32_t defaultLocation, uint32_t kind)
{
    uint32_t location = FILE_LOCATION_EXECUTABLE;
    std::string backEndPath;
    if (!Util::ResolveFileLocation(path, defaultLocation, location, backEndPath))
        return false;
    if (kind == FILE_KIND_AUTO)
        kind = mode == FILE_OPEN_READ_WRITE ? FILE_KIND_UNBUFFERED : FILE_KIND_BUFFERED;

    if (location == FILE_LOCATION_CLOUD && backEndPath.empty())
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("File::Open"), 0,
                     "Refused \"%s\": a cloud file name must be relative and must not contain \"..\".",
                     path.c_str());
        return false;
    }

    std::shared_ptr<FileInterface> backEnd;
    switch (location)
    {
    case FILE_LOCATION_WINRES:
    {
        auto resource = std::make_shared<FileWinRes>();
        if (resource->Initialize(backEndPath, mode))
            backEnd = resource;
        break;
    }
    case FILE_LOCATION_LOCAL:
    case FILE_LOCATION_HTTP:
        // Served by the registered HTTP storage; without one nothing opens.
        if (VirtualFileSystem::IStorage* storage = Util::GetHttpStorage(); storage && !backEndPath.empty())
        {
            if (std::unique_ptr<VirtualFileSystem::IFile> file = storage->Open(backEndPath, mode))
                backEnd = std::make_shared<FileVirtual>(std::move(file));
        }
        break;
    case FILE_LOCATION_CLOUD:
        // With a Steam client the file lives in its remote storage; without
        // one, in the local folder that stands in for it.
        if (SteamImpl::Instance() != nullptr)
        {
            std::string_view prefix;
            std::string_view name = path;
            Util::SplitLocationPrefix(path, prefix, name);
            auto cloudFile = std::make_shared<SteamFile>();
            if (cloudFile->Initialize(std::string(name), mode))
                backEnd = cloudFile;
            break;
        }
        backEnd = OpenOnDisk(backEndPath, mode, kind, true);
        break;
    default:
        backEnd = OpenOnDisk(backEndPath, mode, kind, false);
        break;
    }
    if (backEnd == nullptr)
        return false;

    m_backEnd = std::move(backEnd);
    m_mode = mode;
    m_kind = kind;
    m_location = location;
    return true;
}

bool File::Close()
{
    return m_backEnd == nullptr || m_backEnd->Close();
}

void File::Discard()
{
    if (m_backEnd != nullptr)
        m_backEnd->Discard();
}

uint32_t File::Read(void* destination, uint32_t count)
{
    return m_backEnd != nullptr ? m_backEnd->Read(destination, count) : 0;
}

uint32_t File::Write(const void* source, uint32_t count)
{
    // Without a file nothing is written: a count of 0, never one that would
    // look like success.
    return m_backEnd != nullptr ? m_backEnd->Write(source, count) : 0;
}

int32_t File::ReadByte()
{
    return m_backEnd != nullptr ? m_backEnd->ReadByte() : -1;
}

int32_t File::WriteByte(uint8_t byte)
{
    return m_backEnd != nullptr ? m_backEnd->WriteByte(byte) : -1;
}

bool File::Seek(int32_t offset, int origin)
{
    return m_backEnd != nullptr && m_backEnd->Seek(offset, origin);
}

uint32_t File::Tell()
{
    return m_backEnd != nullptr ? m_backEnd->Tell() : 0;
}

uint32_t File::GetSize()
{
    return m_backEnd != nullptr ? m_backEnd->GetSize() : 0;
}

bool File::SetSize(uint32_t size)
{
    return m_backEnd != nullptr && m_backEnd->SetSize(size);
}

bool File::Stat(SStreamStat& stat)
{
    return m_backEnd != nullptr && m_backEnd->Stat(stat);
}
} // namespace OX_KERNEL_NS
