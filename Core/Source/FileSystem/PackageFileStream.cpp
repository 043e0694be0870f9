#include "FileSystem/PackageFileStream.h"

#include "FileSystem/FileDescMap.h"
#include "FileSystem/PackageLoader.h"
#include "IO/MemoryStream.h"
#include "IO/SeekTarget.h"
#include "Utilities/Log.h"

#include <algorithm>

namespace ox
{
namespace
{
std::string_view PackageStreamNameOf(std::string_view path)
{
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}
} // namespace

std::shared_ptr<CPackageFileStream> CPackageFileStream::Open(const std::shared_ptr<CPackageLoader>& package,
                                                             std::string_view path, uint32_t offset,
                                                             uint32_t size)
{
    if (!package)
        return nullptr;
    const uint64_t dataEnd = package->GetFileSize() - Vlq::kTrailerSize;
    if (uint64_t(offset) + size > dataEnd)
    {
        OX_LOG_ERROR("ox::CPackageFileStream::Open", 1,
                     "File \"%.*s\" of %u bytes at %u lies outside the data of package %s.", int(path.size()),
                     path.data(), size, offset, package->GetPath().c_str());
        return nullptr;
    }
    return std::shared_ptr<CPackageFileStream>(new CPackageFileStream(package, path, offset, size));
}

std::shared_ptr<CPackageFileStream> CPackageFileStream::Open(const SFileDesc& desc)
{
    return Open(desc.m_Package, desc.m_Path, desc.m_Offset, desc.m_Size);
}

CPackageFileStream::CPackageFileStream(const std::shared_ptr<CPackageLoader>& package, std::string_view path,
                                       uint32_t offset, uint32_t size)
    : m_Package(package), m_Name(PackageStreamNameOf(path)), m_DetachedName(m_Name + " (detached)"),
      m_Offset(offset), m_Size(size)
{
    ++m_Package->m_OpenStreams;
}

CPackageFileStream::~CPackageFileStream()
{
    ReleasePackage();
}

void CPackageFileStream::ReleasePackage()
{
    if (m_Package)
    {
        --m_Package->m_OpenStreams;
        m_Package.reset();
    }
}

bool CPackageFileStream::Detach()
{
    std::lock_guard lock(m_Lock);
    if (!m_Package)
        return false;
    std::shared_ptr<MemoryStream> copy = Util::CreateMemoryStream(m_Size, false, m_DetachedName.c_str());
    if (!copy || (m_Size != 0 && copy->GetData() == nullptr))
    {
        OX_LOG_ERROR("ox::CPackageFileStream::Detach", 1, "Failed to detach %s stream: out of memory.",
                     m_Name.c_str());
        return false;
    }
    uint8_t* data = copy->GetData();
    uint32_t copied = 0;
    while (copied < m_Size)
    {
        const uint32_t got = m_Package->ReadAt(m_Offset + copied, data + copied, m_Size - copied);
        if (got == 0)
        {
            OX_LOG_ERROR("ox::CPackageFileStream::Detach", 1, "Failed to read from %s stream.",
                         m_Name.c_str());
            return false;
        }
        copied += got;
    }
    if (!copy->Seek(int32_t(m_Position), STREAM_SEEK_BEGIN))
        return false;
    ReleasePackage();
    m_Detached = std::move(copy);
    return true;
}

bool CPackageFileStream::IsAttached()
{
    std::lock_guard lock(m_Lock);
    return m_Package != nullptr;
}

bool CPackageFileStream::IsDetached()
{
    std::lock_guard lock(m_Lock);
    return m_Detached != nullptr;
}

void CPackageFileStream::Close()
{
    std::lock_guard lock(m_Lock);
    if (m_Package)
    {
        ReleasePackage();
        m_Position = 0;
    }
    else if (m_Detached)
    {
        m_Detached->Close();
        m_Detached.reset();
    }
}

uint32_t CPackageFileStream::Read(void* destination, uint32_t count)
{
    std::lock_guard lock(m_Lock);
    if (!m_Package)
        return m_Detached ? m_Detached->Read(destination, count) : 0;
    const uint32_t wanted = std::min(count, m_Size - m_Position);
    if (wanted == 0 || destination == nullptr)
        return 0;
    const uint32_t got = m_Package->ReadAt(m_Offset + m_Position, destination, wanted);
    if (got == 0)
        OX_LOG_ERROR("ox::CPackageFileStream::Read", 1, "Failed to read from %s stream.", m_Name.c_str());
    m_Position += got;
    return got;
}

bool CPackageFileStream::Seek(int32_t offset, int origin)
{
    std::lock_guard lock(m_Lock);
    if (!m_Package)
        return m_Detached && m_Detached->Seek(offset, origin);
    return Internal::ResolveSeekTarget(offset, origin, m_Position, m_Size, m_Position);
}

uint32_t CPackageFileStream::Tell()
{
    std::lock_guard lock(m_Lock);
    if (!m_Package)
        return m_Detached ? m_Detached->Tell() : 0;
    return m_Position;
}

bool CPackageFileStream::CanRead()
{
    std::lock_guard lock(m_Lock);
    return m_Package || m_Detached;
}

uint32_t CPackageFileStream::GetSize()
{
    std::lock_guard lock(m_Lock);
    if (!m_Package)
        return m_Detached ? m_Detached->GetSize() : 0;
    return m_Size;
}

const std::string& CPackageFileStream::GetName()
{
    std::lock_guard lock(m_Lock);
    if (m_Package)
        return m_Name;
    return m_Detached ? m_DetachedName : m_NoName;
}

bool CPackageFileStream::Stat(SStreamStat& stat)
{
    std::lock_guard lock(m_Lock);
    if (!m_Package)
        return m_Detached && m_Detached->Stat(stat);
    if (!m_Package->StatFile(stat))
        return false;
    stat.offset += m_Offset;
    stat.size = m_Size;
    return true;
}
} // namespace ox
