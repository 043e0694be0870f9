#pragma once

// A growing byte buffer with typed appends in the layouts of IStreamWriter
// (fixed-width little-endian values, the 20-byte GUID, the compact-length
// string). Not virtual and inline: savers build their data in it and hand it
// to a stream in large writes, instead of one indirect call per value.

#include "KernelNamespace.h"
#include "Utilities/NonCopyable.h"
#include "Utilities/VarUInt.h"
#include "Utilities/VellGuid.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

namespace OX_KERNEL_NS
{
class ByteWriter : public NonCopyable
{
public:
    const uint8_t* GetData() const { return m_Data.get(); }
    uint8_t* GetData() { return m_Data.get(); }
    size_t GetSize() const { return m_Size; }
    bool IsEmpty() const { return m_Size == 0; }
    // Drops the bytes and keeps the memory.
    void Clear() { m_Size = 0; }
    // Inserts one zero byte at offset (at most GetSize()), moving what follows.
    void InsertZero(size_t offset)
    {
        Reserve(1);
        std::memmove(m_Data.get() + offset + 1, m_Data.get() + offset, m_Size - offset);
        m_Data[offset] = 0;
        ++m_Size;
    }

    uint32_t Write(const void* source, uint32_t count)
    {
        Reserve(count);
        if (count != 0)
            std::memcpy(m_Data.get() + m_Size, source, count);
        m_Size += count;
        return count;
    }
    // The first count bytes of an array (count <= N), copied as the whole
    // array in one fixed-size move: for short heads of varying length.
    template <size_t N> uint32_t WriteFirst(const uint8_t (&bytes)[N], uint32_t count)
    {
        Reserve(N);
        std::memcpy(m_Data.get() + m_Size, bytes, N);
        m_Size += count < N ? count : N;
        return count < N ? count : static_cast<uint32_t>(N);
    }
    // A literal would otherwise silently pick the bool overload.
    uint32_t Write(const char* text) = delete;
    uint32_t Write(int8_t value) { return WriteValue(value); }
    uint32_t Write(uint8_t value) { return WriteValue(value); }
    uint32_t Write(uint16_t value) { return WriteValue(value); }
    uint32_t Write(int32_t value) { return WriteValue(value); }
    uint32_t Write(uint32_t value) { return WriteValue(value); }
    uint32_t Write(int64_t value) { return WriteValue(value); }
    uint32_t Write(float value) { return WriteValue(value); }
    uint32_t Write(bool value) { return WriteValue(static_cast<uint8_t>(value ? 1 : 0)); }
    // All 20 bytes: the 16 identity bytes and the counter word.
    uint32_t Write(const VELL_GUID& guid)
    {
        uint8_t bytes[20];
        const GUID& id = guid.GetInternalGUID();
        Store(bytes, id.Data1);
        Store(bytes + 4, id.Data2);
        Store(bytes + 6, id.Data3);
        std::memcpy(bytes + 8, id.Data4, 8);
        Store(bytes + 16, guid.m_word);
        return Write(bytes, sizeof(bytes));
    }
    // A compact unsigned length in its shortest form, then the bytes; 0 for a
    // text longer than a length can say.
    uint32_t WriteCompactString(const std::string& text)
    {
        if (text.size() > UINT32_MAX)
            return 0;
        uint8_t prefix[5];
        const uint32_t length = Util::EncodeVarUInt(static_cast<uint32_t>(text.size()), prefix, 0);
        return Write(prefix, length) + Write(text.data(), static_cast<uint32_t>(text.size()));
    }

private:
    void Reserve(size_t count)
    {
        if (m_Capacity - m_Size >= count)
            return;
        size_t capacity = m_Capacity < 256 ? 256 : m_Capacity * 2;
        if (capacity - m_Size < count)
            capacity = m_Size + count;
        std::unique_ptr<uint8_t[]> data(new uint8_t[capacity]);
        if (m_Size != 0)
            std::memcpy(data.get(), m_Data.get(), m_Size);
        m_Data = std::move(data);
        m_Capacity = capacity;
    }
    template <class T> static void Store(uint8_t* bytes, T value)
    {
        if constexpr (std::endian::native == std::endian::little)
        {
            std::memcpy(bytes, &value, sizeof(T));
        }
        else
        {
            using U = std::make_unsigned_t<std::conditional_t<std::is_same_v<T, float>, uint32_t, T>>;
            U bits;
            std::memcpy(&bits, &value, sizeof(T));
            for (size_t i = 0; i < sizeof(T); ++i)
                bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
        }
    }
    template <class T> uint32_t WriteValue(T value)
    {
        uint8_t bytes[sizeof(T)];
        Store(bytes, value);
        return Write(bytes, sizeof(T));
    }

    std::unique_ptr<uint8_t[]> m_Data;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};
} // namespace OX_KERNEL_NS
