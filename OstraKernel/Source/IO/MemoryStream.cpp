#include "IO/MemoryStream.h"
#include "IO/SeekTarget.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace OX_KERNEL_NS
{
namespace Internal
{
// Invariant: m_position <= m_size; when growable, m_data is the storage's first
// byte (null when empty) and m_size <= m_capacity, the storage's length.
//
// The owned storage lives in malloc'd memory grown with realloc: for the large
// buffers of a save, realloc remaps the pages instead of copying them, so a
// stream growing to many megabytes touches each page once rather than once
// per doubling (a vector's growth copies everything into fresh pages each time).
class MemoryStreamImpl final : public MemoryStream
{
public:
    MemoryStreamImpl() = default;
    MemoryStreamImpl(const MemoryStreamImpl&) = delete;
    MemoryStreamImpl& operator=(const MemoryStreamImpl&) = delete;
    ~MemoryStreamImpl() override { std::free(m_storage); }

    // A growable stream of size zero bytes; false when they cannot be allocated.
    bool InitOwned(uint32_t size, bool writable, const char* name)
    {
        m_name = name ? name : "";
        m_writable = writable;
        m_growable = true;
        return Resize(size, true);
    }

    // A growable stream holding a copy of size bytes.
    bool InitCopy(const void* data, uint32_t size, bool writable, const char* name)
    {
        if (!InitOwned(size, writable, name))
            return false;
        if (size != 0)
            std::memcpy(m_data, data, size);
        return true;
    }

    // A stream over the caller's buffer; it never grows, frees or reallocates it.
    void InitBorrowed(const void* data, uint32_t size, bool writable, const char* name)
    {
        m_name = name ? name : "";
        m_writable = writable;
        m_growable = false;
        // The pointer is only ever written through when the caller made the
        // stream writable, so a const buffer given read-only stays untouched.
        m_data = static_cast<uint8_t*>(const_cast<void*>(data));
        m_size = size;
    }

    uint8_t* GetData() override { return m_data; }

    void Close() override {}

    uint32_t Read(void* destination, uint32_t count) override
    {
        if (destination == nullptr)
            return 0;
        const uint32_t n = std::min(count, m_size - m_position);
        if (n == 0)
            return 0;
        std::memcpy(destination, m_data + m_position, n);
        m_position += n;
        return n;
    }

    uint32_t Write(const void* source, uint32_t count) override
    {
        // A read-only stream may lie over a caller's constant buffer.
        if (!m_writable || source == nullptr || count == 0)
            return 0;
        const uint64_t end = uint64_t(m_position) + count;
        if (end > m_size && m_growable)
        {
            // Growing may move the storage, and the source may lie inside it.
            const bool inside = m_data != nullptr && static_cast<const uint8_t*>(source) >= m_data &&
                                static_cast<const uint8_t*>(source) < m_data + m_size;
            const size_t sourceOffset = inside ? static_cast<const uint8_t*>(source) - m_data : 0;
            // When the memory cannot be had, what does not fit is cut off below.
            // The new bytes are all written at once, so they need no zeroing.
            Resize(static_cast<uint32_t>(std::min<uint64_t>(end, std::numeric_limits<uint32_t>::max())),
                   false);
            if (inside)
                source = m_data + sourceOffset;
        }
        count = std::min(count, m_size - m_position);
        if (count == 0)
            return 0;
        // memmove: the source may lie inside this stream's own bytes.
        std::memmove(m_data + m_position, source, count);
        m_position += count;
        return count;
    }

    bool Seek(int32_t offset, int origin) override
    {
        return Internal::ResolveSeekTarget(offset, origin, m_position, m_size, m_position);
    }

    uint32_t Tell() override { return m_position; }
    bool CanRead() override { return m_position < m_size; }
    bool CanWrite() override { return m_writable; }
    bool IsSeekable() override { return true; }

    bool SetSize(uint32_t size) override
    {
        if (!m_growable || !Resize(size, true))
            return false;
        m_position = std::min(m_position, m_size);
        return true;
    }

    uint32_t GetSize() override { return m_size; }
    bool IsDirect() override { return true; }
    const std::string& GetName() override { return m_name; }
    bool Stat(SStreamStat&) override { return false; }

private:
    // Resizes the owned storage, zeroing the new bytes when asked; false, with
    // nothing changed, when the memory cannot be had. The capacity grows by half
    // again at least, so a stream written in small pieces reallocates rarely.
    bool Resize(uint32_t size, bool zeroNew)
    {
        if (size > m_capacity)
        {
            const uint64_t grown = uint64_t(m_capacity) + m_capacity / 2;
            const uint32_t capacity = static_cast<uint32_t>(
                std::min<uint64_t>(std::max<uint64_t>(size, grown), std::numeric_limits<uint32_t>::max()));
            void* storage = std::realloc(m_storage, capacity);
            if (storage == nullptr)
                return false;
            m_storage = static_cast<uint8_t*>(storage);
            m_capacity = capacity;
        }
        if (zeroNew && size > m_size)
            std::memset(m_storage + m_size, 0, size - m_size);
        m_size = size;
        m_data = size != 0 ? m_storage : nullptr;
        return true;
    }

    uint8_t* m_storage = nullptr;
    uint32_t m_capacity = 0;
    uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_position = 0;
    std::string m_name;
    bool m_writable = false;
    bool m_growable = false;
};
} // namespace Internal

namespace Util
{
namespace
{
std::shared_ptr<MemoryStream> CreateOwned(uint32_t size, bool writable, const char* name)
{
    auto stream = std::make_shared<Internal::MemoryStreamImpl>();
    if (!stream->InitOwned(size, writable, name))
        return nullptr;
    return stream;
}
} // namespace

std::shared_ptr<MemoryStream> CreateMemoryStream(const char* name)
{
    return CreateOwned(0, true, name);
}

#if !OX_KERNEL_PRIVATE
std::shared_ptr<MemoryStream> CreateMemoryStream(uint32_t size, bool writable, const char* name)
{
    return CreateOwned(size, writable, name);
}
#endif

std::shared_ptr<MemoryStream> CreateMemoryStream(const void* data, uint32_t size, bool writable, bool copy,
                                                 const char* name)
{
    if (data == nullptr)
        return CreateOwned(size, writable, name);
    auto stream = std::make_shared<Internal::MemoryStreamImpl>();
    if (copy)
    {
        if (!stream->InitCopy(data, size, writable, name))
            return nullptr;
    }
    else
    {
        stream->InitBorrowed(data, size, writable, name);
    }
    return stream;
}
} // namespace Util
} // namespace OX_KERNEL_NS
