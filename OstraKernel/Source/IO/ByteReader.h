#pragma once

// Typed reading from bytes already in memory, in the layouts of IStreamReader
// (fixed-width little-endian values, the 20-byte GUID). Not virtual and never
// past its end: a read that finds fewer bytes than it needs takes what is
// left, returns that count and leaves its target as it was, like a stream that
// runs out. Loaders of in-memory data read field values through it instead of
// through a stream, one indirect call per value cheaper.

#include "KernelNamespace.h"
#include "Utilities/VellGuid.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace OX_KERNEL_NS
{
class ByteReader
{
public:
    ByteReader(const uint8_t* data, uint32_t size) : m_Data(data), m_Size(data ? size : 0) {}

    uint32_t GetPosition() const { return m_Position; }
    uint32_t GetRemaining() const { return m_Size - m_Position; }
    // The bytes from the position on (GetRemaining() of them).
    const uint8_t* GetCurrent() const { return m_Data + m_Position; }
    bool IsExhausted() const { return m_Position == m_Size; }

    uint32_t Read(void* destination, uint32_t count)
    {
        const uint32_t got = count < GetRemaining() ? count : GetRemaining();
        if (got != 0)
            std::memcpy(destination, m_Data + m_Position, got);
        m_Position += got;
        return got;
    }
    uint32_t Skip(uint32_t count)
    {
        const uint32_t got = count < GetRemaining() ? count : GetRemaining();
        m_Position += got;
        return got;
    }
    uint32_t Read(int8_t& value) { return ReadValue(value); }
    uint32_t Read(uint8_t& value) { return ReadValue(value); }
    uint32_t Read(uint16_t& value) { return ReadValue(value); }
    uint32_t Read(int32_t& value) { return ReadValue(value); }
    uint32_t Read(uint32_t& value) { return ReadValue(value); }
    uint32_t Read(int64_t& value) { return ReadValue(value); }
    uint32_t Read(float& value) { return ReadValue(value); }
    uint32_t Read(bool& value)
    {
        uint8_t byte = 0;
        const uint32_t got = ReadValue(byte);
        if (got == 1)
            value = byte != 0;
        return got;
    }
    // All 20 bytes: the 16 identity bytes and the counter word.
    uint32_t Read(VELL_GUID& guid)
    {
        if (GetRemaining() < 20)
            return Skip(20);
        const uint8_t* bytes = m_Data + m_Position;
        GUID& id = guid.GetInternalGUID();
        id.Data1 = Load<uint32_t>(bytes);
        id.Data2 = Load<uint16_t>(bytes + 4);
        id.Data3 = Load<uint16_t>(bytes + 6);
        std::memcpy(id.Data4, bytes + 8, 8);
        guid.m_word = Load<uint32_t>(bytes + 16);
        m_Position += 20;
        return 20;
    }

private:
    template <class T> static T Load(const uint8_t* bytes)
    {
        T value;
        if constexpr (std::endian::native == std::endian::little)
        {
            std::memcpy(&value, bytes, sizeof(T));
        }
        else
        {
            using U = std::make_unsigned_t<std::conditional_t<std::is_same_v<T, float>, uint32_t, T>>;
            U bits = 0;
            for (size_t i = 0; i < sizeof(T); ++i)
                bits = static_cast<U>(bits | static_cast<U>(static_cast<U>(bytes[i]) << (8 * i)));
            std::memcpy(&value, &bits, sizeof(T));
        }
        return value;
    }
    template <class T> uint32_t ReadValue(T& value)
    {
        if (GetRemaining() < sizeof(T))
            return Skip(sizeof(T));
        value = Load<T>(m_Data + m_Position);
        m_Position += sizeof(T);
        return sizeof(T);
    }

    const uint8_t* m_Data;
    uint32_t m_Size;
    uint32_t m_Position = 0;
};
} // namespace OX_KERNEL_NS
