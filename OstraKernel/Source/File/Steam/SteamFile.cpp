#include "File/Steam/SteamFile.h"

#include "File/Generic/FileLocations.h"
#include "File/Steam/SteamImpl.h"
#include "IO/SeekTarget.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace OX_KERNEL_NS
{
namespace
{
// The remote storage takes sizes as signed 32-bit numbers.
constexpr uint64_t kMaxCloudFileSize = INT32_MAX;
constexpr size_t kWriteReserve = 8192;
} // namespace

SteamFile::~SteamFile()
{
    Close();
}

bool SteamFile::Initialize(const std::string& name, uint32_t mode)
{
    constexpr const char* kFunction = OX_KERNEL_QUALIFIED("SteamFile::Initialize");
    std::shared_ptr<SteamImpl> steam = SteamImpl::Instance();
    if (steam == nullptr)
        return false;
    if (mode != FILE_OPEN_READ && mode != FILE_OPEN_WRITE)
    {
        OX_LOG_ERROR(kFunction, 0, "SteamFile: Unsupported open mode.");
        return false;
    }
    // Checked here as well: a file opened for writing meets Steam only when closed.
    if (!Util::IsContainedRelativePath(name))
    {
        OX_LOG_ERROR(kFunction, 0, "SteamFile: Refused cloud file name \"%s\".", name.c_str());
        return false;
    }

    std::vector<uint8_t> buffer;
    if (mode == FILE_OPEN_READ)
    {
        if (!steam->CloudFileExists(name))
            return false;
        const int32_t size = steam->GetCloudFileSize(name);
        if (size < 0)
            return false;
        buffer.resize(static_cast<size_t>(size));
        // A short read would pass a truncated file off as the whole one.
        if (size > 0 && steam->ReadCloudFile(name, buffer.data(), size) != size)
            return false;
    }
    else
    {
        buffer.reserve(kWriteReserve);
    }

    m_steam = std::move(steam);
    m_path = name;
    m_mode = mode;
    m_buffer = std::move(buffer);
    m_position = 0;
    return true;
}

bool SteamFile::Close()
{
    if (m_steam == nullptr)
        return true;
    bool written = true;
    if (m_mode == FILE_OPEN_WRITE && !m_buffer.empty() &&
        !m_steam->WriteCloudFile(m_path, m_buffer.data(), static_cast<int32_t>(m_buffer.size())))
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("SteamFile::Close"), 0,
                     "SteamFile: Failed to write \"%s\" to remote file system.", m_path.c_str());
        written = false;
    }
    // Closed once: a second Close (or the destructor after Close) writes nothing.
    m_steam.reset();
    m_buffer.clear();
    m_position = 0;
    return written;
}

void SteamFile::Discard()
{
    m_buffer.clear();
    Close();
}

bool SteamFile::SetSize(uint32_t)
{
    return false;
}

uint32_t SteamFile::GetSize()
{
    return static_cast<uint32_t>(m_buffer.size());
}

bool SteamFile::IsEof()
{
    return m_position == m_buffer.size();
}

bool SteamFile::Seek(int32_t offset, int origin)
{
    uint32_t target = 0;
    if (!Internal::ResolveSeekTarget(offset, origin, m_position, GetSize(), target))
        return false;
    m_position = target;
    return true;
}

uint32_t SteamFile::Tell()
{
    return m_position;
}

int32_t SteamFile::ReadByte()
{
    uint8_t byte = 0;
    return Read(&byte, 1) == 1 ? byte : -1;
}

int32_t SteamFile::WriteByte(uint8_t byte)
{
    return Write(&byte, 1) == 1 ? byte : -1;
}

uint32_t SteamFile::Read(void* destination, uint32_t count)
{
    if (m_steam == nullptr || m_mode != FILE_OPEN_READ || destination == nullptr)
        return 0;
    const uint32_t copied = std::min<uint32_t>(count, GetSize() - m_position);
    if (copied == 0)
        return 0;
    std::memcpy(destination, m_buffer.data() + m_position, copied);
    m_position += copied;
    return copied;
}

uint32_t SteamFile::Write(const void* source, uint32_t count)
{
    if (m_steam == nullptr || m_mode != FILE_OPEN_WRITE || source == nullptr || count == 0)
        return 0;
    const uint64_t end = uint64_t(m_position) + count;
    if (end > kMaxCloudFileSize)
        return 0;
    if (end > m_buffer.size())
        m_buffer.resize(static_cast<size_t>(end));
    std::memcpy(m_buffer.data() + m_position, source, count);
    m_position = static_cast<uint32_t>(end);
    return count;
}

bool SteamFile::Flush()
{
    return true;
}
} // namespace OX_KERNEL_NS
