#include "File/Generic/FileWinRes.h"

#include "IO/SeekTarget.h"

#include "File/Generic/WinResources.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace OX_KERNEL_NS
{
bool FileWinRes::Initialize(const std::string& path, uint32_t mode)
{
    if (mode != FILE_OPEN_READ)
        return false;
    const std::string_view text = path;
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    const std::string_view name = text.substr(0, colon);
    const std::string_view type = text.substr(colon + 1);
    // Only our own binary's table is served: a module written into the path
    // (even an empty one) is refused rather than ignored.
    if (type.find(':') != std::string_view::npos)
        return false;

    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!Util::FindWinResource(name, type, data, size))
        return false;
    m_data = data;
    m_size = size;
    m_position = 0;
    return true;
}

bool FileWinRes::Close()
{
    m_data = nullptr;
    m_size = 0;
    m_position = 0;
    return true;
}

bool FileWinRes::SetSize(uint32_t)
{
    return false;
}

uint32_t FileWinRes::GetSize()
{
    return m_size;
}

bool FileWinRes::IsEof()
{
    return m_position == m_size;
}

bool FileWinRes::Seek(int32_t offset, int origin)
{
    // An unknown origin is refused, as every other stream does, rather than
    // taken for the start.
    return Internal::ResolveSeekTarget(offset, origin, m_position, m_size, m_position);
}

uint32_t FileWinRes::Tell()
{
    return m_position;
}

int32_t FileWinRes::ReadByte()
{
    uint8_t byte = 0;
    return Read(&byte, 1) == 1 ? byte : -1;
}

int32_t FileWinRes::WriteByte(uint8_t)
{
    return -1;
}

uint32_t FileWinRes::Read(void* destination, uint32_t count)
{
    const uint32_t available = std::min(count, m_size - m_position);
    if (available == 0)
        return 0;
    std::memcpy(destination, m_data + m_position, available);
    m_position += available;
    return available;
}

uint32_t FileWinRes::Write(const void*, uint32_t)
{
    return 0;
}

bool FileWinRes::Flush()
{
    return true;
}
} // namespace OX_KERNEL_NS
