#include "IO/RangeStream.h"
#include "IO/SeekTarget.h"

#include "Utilities/Log.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace OX_KERNEL_NS
{
namespace
{
using Internal::SeekAbsolute;

class RangeStreamImpl final : public RangeStream
{
public:
    RangeStreamImpl(uint32_t offset, uint32_t length, const std::shared_ptr<Mutex>& lock, bool leaveOpen)
        : m_offset(offset), m_length(length), m_leaveOpen(leaveOpen), m_lock(lock)
    {
    }

    ~RangeStreamImpl() override
    {
        if (!m_closed && !m_leaveOpen && GetWrappedStream())
            GetWrappedStream()->Close();
    }

    // The window's bytes when the source lies in memory.
    uint8_t* GetData() override
    {
        IStream& source = *GetWrappedStream();
        uint8_t* data = source.GetData();
        if (data == nullptr || uint64_t(m_offset) + m_length > source.GetSize())
            return nullptr;
        return data + m_offset;
    }

    void Close() override
    {
        if (m_closed)
            return;
        m_closed = true;
        if (!m_leaveOpen)
            GetWrappedStream()->Close();
    }

    uint32_t Read(void* destination, uint32_t count) override
    {
        if (m_closed || destination == nullptr)
            return 0;
        count = std::min(count, m_length - m_position);
        if (count == 0)
            return 0;
        auto guard = Lock();
        IStream& source = *GetWrappedStream();
        if (!PlaceSource(source))
            return 0;
        const uint32_t got = source.Read(destination, count);
        m_position += got;
        return got;
    }

    int32_t ReadByte() override
    {
        if (m_closed || m_position >= m_length)
            return -1;
        auto guard = Lock();
        IStream& source = *GetWrappedStream();
        if (!PlaceSource(source))
            return -1;
        const int32_t byte = source.ReadByte();
        if (byte >= 0)
            ++m_position;
        return byte;
    }

    // Only the window's own position moves; the source follows on the next read.
    bool Seek(int32_t offset, int origin) override
    {
        return !m_closed && Internal::ResolveSeekTarget(offset, origin, m_position, m_length, m_position);
    }

    uint32_t Tell() override { return m_position; }
    // Whether this window has bytes left, whatever the shared source's own
    // position says.
    bool CanRead() override { return !m_closed && m_position < m_length; }
    bool SetSize(uint32_t) override { return false; }
    uint32_t GetSize() override { return m_length; }
    bool IsDirect() override { return true; }
    bool IsEof() override { return m_position >= m_length; }

    bool Stat(SStreamStat& stat) override
    {
        if (!GetWrappedStream()->Stat(stat))
            return false;
        stat.offset += m_offset;
        stat.size = m_length;
        return true;
    }

private:
    std::unique_lock<Mutex> Lock()
    {
        return m_lock ? std::unique_lock<Mutex>(*m_lock) : std::unique_lock<Mutex>();
    }

    // Moves the source to where this window's next byte lies, when it is not
    // there already. The caller holds the lock.
    bool PlaceSource(IStream& source)
    {
        const uint32_t target = m_offset + m_position;
        return source.Tell() == target || SeekAbsolute(source, target);
    }

    uint32_t m_position = 0;
    const uint32_t m_offset;
    const uint32_t m_length;
    bool m_closed = false;
    const bool m_leaveOpen;
    const std::shared_ptr<Mutex> m_lock;
};
} // namespace

namespace Util
{
std::shared_ptr<RangeStream> CreateRangeStream(const std::shared_ptr<IStream>& source, uint32_t offset,
                                               uint32_t length, const std::shared_ptr<Mutex>& lock,
                                               bool leaveOpen)
{
    if (!source)
        return nullptr;
    const char* reason = nullptr;
    {
        std::unique_lock<Mutex> guard = lock ? std::unique_lock<Mutex>(*lock) : std::unique_lock<Mutex>();
        // A memory stream answers CanRead false at its end, though a window
        // can still seek back into it: a cache just written is such a source.
        const bool readable = source->CanRead() || source->Tell() >= source->GetSize();
        if (!readable)
            reason = "it cannot be read";
        else if (!source->IsSeekable())
            reason = "it cannot seek";
        else if (uint64_t(offset) + length > source->GetSize())
            reason = "the window lies beyond its end";
    }
    if (reason != nullptr)
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Util::CreateRangeStream"), 0,
                     "Failed to open a window of %u bytes at %u of %s stream: %s.", length, offset,
                     source->GetName().c_str(), reason);
        return nullptr;
    }
    auto stream = std::make_shared<RangeStreamImpl>(offset, length, lock, leaveOpen);
    if (!stream->Initialize(stream, source, true, false, true))
        return nullptr;
    return stream;
}
} // namespace Util
} // namespace OX_KERNEL_NS
