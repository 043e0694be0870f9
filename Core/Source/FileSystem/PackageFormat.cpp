#include "FileSystem/PackageFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ox::Vlq
{
void Scramble(uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        bytes[i] ^= kScrambleKey;
}

CPackageCheck::CPackageCheck(uint32_t start) : m_Start(std::min(start, kMaxCheckStart)), m_KeyIndex(m_Start)
{
}

void CPackageCheck::Update(const uint8_t* bytes, size_t count)
{
    uint32_t state = m_State;
    uint32_t keyIndex = m_KeyIndex;
    for (size_t i = 0; i < count; ++i)
    {
        state ^= uint8_t(bytes[i] + kCheckKey[keyIndex]);
        state = std::rotl(state, int(kCheckRotation)) * kCheckMultiplier;
        if (++keyIndex == kCheckKeyCount)
            keyIndex = 0;
    }
    m_State = state;
    m_KeyIndex = keyIndex;
}

uint32_t ReadU32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void WriteU32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
    bytes[2] = uint8_t(value >> 16);
    bytes[3] = uint8_t(value >> 24);
}

void EncodeHeader(uint8_t (&out)[kHeaderSize], uint32_t entryCount)
{
    std::memset(out, 0, kHeaderSize);
    std::memcpy(out, kMagic, sizeof(kMagic));
    std::memcpy(out + 4, kVersion, sizeof(kVersion));
    WriteU32(out + 8, entryCount);
    std::memcpy(out + 12, kDescription, std::strlen(kDescription));
}

bool DecodeHeader(const uint8_t (&bytes)[kHeaderSize], uint32_t& entryCount)
{
    if (std::memcmp(bytes, kMagic, sizeof(kMagic)) != 0 ||
        std::memcmp(bytes + 4, kVersion, sizeof(kVersion)) != 0)
        return false;
    entryCount = ReadU32(bytes + 8);
    return true;
}

void EncodeEntry(uint8_t (&out)[kEntrySize], std::string_view path, uint32_t offset, uint32_t size)
{
    std::memset(out, 0, kEntrySize);
    std::memcpy(out, path.data(), std::min<size_t>(path.size(), kMaxEntryPathLength));
    WriteU32(out + kEntryPathSize, offset);
    WriteU32(out + kEntryPathSize + 4, size);
}

bool DecodeEntry(const uint8_t (&bytes)[kEntrySize], SPackageEntry& entry)
{
    const void* end = std::memchr(bytes, 0, kEntryPathSize);
    if (end == nullptr)
        return false;
    entry.m_Path.assign(reinterpret_cast<const char*>(bytes), static_cast<const uint8_t*>(end) - bytes);
    entry.m_Offset = ReadU32(bytes + kEntryPathSize);
    entry.m_Size = ReadU32(bytes + kEntryPathSize + 4);
    return true;
}
} // namespace ox::Vlq
