#include "LowLevel/BufferReader.h"

#include <cstring>

namespace ox::CommonHelpers
{
template <class T> bool CBufferReader::ReadLittleEndian(T& out)
{
    uint8_t bytes[sizeof(T)];
    if (!ReadBytes(bytes, sizeof(T)))
        return false;
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= uint64_t(bytes[i]) << (8 * i);
    if constexpr (sizeof(T) == 4)
    {
        const auto word = uint32_t(value);
        std::memcpy(&out, &word, sizeof(T));
    }
    else if constexpr (sizeof(T) == 2)
    {
        const auto half = uint16_t(value);
        std::memcpy(&out, &half, sizeof(T));
    }
    else
        std::memcpy(&out, bytes, sizeof(T));
    return true;
}

bool CBufferReader::ReadBytes(void* destination, uint32_t count)
{
    if (GetRemaining() < count)
        return false;
    if (count)
        std::memcpy(destination, m_Cursor, count);
    m_Cursor += count;
    return true;
}

bool CBufferReader::ReadString(std::string& out)
{
    const uint8_t* start = m_Cursor;
    uint32_t length = 0;
    if (!Read(length))
        return false;
    if (GetRemaining() < length)
    {
        m_Cursor = start;
        return false;
    }
    out.assign(reinterpret_cast<const char*>(m_Cursor), length);
    m_Cursor += length;
    return true;
}

bool CBufferReader::Read(uint32_t& out)
{
    return ReadLittleEndian(out);
}

bool CBufferReader::Read(int32_t& out)
{
    return ReadLittleEndian(out);
}

bool CBufferReader::Read(float& out)
{
    return ReadLittleEndian(out);
}

bool CBufferReader::Read(uint16_t& out)
{
    return ReadLittleEndian(out);
}

bool CBufferReader::Read(int16_t& out)
{
    return ReadLittleEndian(out);
}

bool CBufferReader::Read(uint8_t& out)
{
    return ReadLittleEndian(out);
}

bool CBufferReader::Read(int8_t& out)
{
    return ReadLittleEndian(out);
}

bool CBufferReader::Read(bool& out)
{
    uint8_t byte = 0;
    if (!ReadBytes(&byte, 1))
        return false;
    out = byte != 0;
    return true;
}

bool CBufferReader::Skip(uint32_t count)
{
    if (GetRemaining() < count)
        return false;
    m_Cursor += count;
    return true;
}
} // namespace ox::CommonHelpers
