#pragma once

// Reads little-endian values from a memory range (the shader cache records).
// A read that would pass the end leaves its output unchanged and does not
// move the cursor.

#include <cstdint>
#include <string>

namespace ox::CommonHelpers
{
class IBufferReader
{
public:
    virtual ~IBufferReader() = default;
    virtual bool ReadBytes(void* destination, uint32_t count) = 0;
    // A u32 length, then that many bytes.
    virtual bool ReadString(std::string& out) = 0;
    virtual bool Read(uint32_t& out) = 0;
    virtual bool Read(int32_t& out) = 0;
    virtual bool Read(float& out) = 0;
    virtual bool Read(uint16_t& out) = 0;
    virtual bool Read(int16_t& out) = 0;
    virtual bool Read(uint8_t& out) = 0;
    virtual bool Read(int8_t& out) = 0;
    virtual bool Read(bool& out) = 0;
    virtual bool Skip(uint32_t count) = 0;
    virtual uint32_t GetSize() const = 0;
    virtual uint32_t GetPosition() const = 0;
    virtual const uint8_t* GetCursor() const = 0;
    // 0 when the position is past the size.
    virtual uint32_t GetRemaining() const = 0;
};

class CBufferReader final : public IBufferReader
{
public:
    CBufferReader(const void* begin, uint32_t size)
        : m_Begin(static_cast<const uint8_t*>(begin)), m_Cursor(m_Begin), m_Size(begin ? size : 0)
    {
    }

    bool ReadBytes(void* destination, uint32_t count) override;
    bool ReadString(std::string& out) override;
    bool Read(uint32_t& out) override;
    bool Read(int32_t& out) override;
    bool Read(float& out) override;
    bool Read(uint16_t& out) override;
    bool Read(int16_t& out) override;
    bool Read(uint8_t& out) override;
    bool Read(int8_t& out) override;
    bool Read(bool& out) override;
    bool Skip(uint32_t count) override;
    uint32_t GetSize() const override { return m_Size; }
    uint32_t GetPosition() const override { return uint32_t(m_Cursor - m_Begin); }
    const uint8_t* GetCursor() const override { return m_Cursor; }
    uint32_t GetRemaining() const override { return GetPosition() < m_Size ? m_Size - GetPosition() : 0; }

private:
    template <class T> bool ReadLittleEndian(T& out);

    const uint8_t* m_Begin;
    const uint8_t* m_Cursor;
    uint32_t m_Size;
};
} // namespace ox::CommonHelpers
