#include "IO/BaseStream.h"

#include "Utilities/Log.h"

#include <algorithm>
#include <limits>

namespace OX_KERNEL_NS
{
namespace
{
constexpr uint32_t kCopyBufferSize = 4096;
}

int32_t BaseStream::ReadByte()
{
    uint8_t byte = 0;
    if (!CanRead() || Read(&byte, 1) != 1)
        return -1;
    return byte;
}

int32_t BaseStream::WriteByte(uint8_t byte)
{
    if (!CanWrite())
        return 0;
    return static_cast<int32_t>(Write(&byte, 1));
}

bool BaseStream::IsEof()
{
    return Tell() >= GetSize();
}

bool BaseStream::CopyTo(IStream& destination)
{
    uint8_t buffer[kCopyBufferSize];
    if (IsEof())
        return !HasFailed();
    for (;;)
    {
        const uint32_t got = Read(buffer, kCopyBufferSize);
        // A decoder that met damaged or cut-off data ends early: what was
        // copied is not the whole content, so the copy has failed (the
        // decoder has logged why).
        if (got == 0)
            return !HasFailed();
        if (destination.Write(buffer, got) < got)
        {
            OX_LOG_ERROR(OX_KERNEL_QUALIFIED("BaseStream::CopyTo"), 0, "Failed to write to %s stream.",
                         destination.GetName().c_str());
            return false;
        }
        if (IsEof())
            return !HasFailed();
    }
}

bool BaseStream::CopyFragmentTo(IStream& destination, uint32_t count)
{
    uint8_t buffer[kCopyBufferSize];
    while (count != 0)
    {
        const uint32_t got = Read(buffer, std::min(count, kCopyBufferSize));
        if (got == 0)
        {
            OX_LOG_ERROR(OX_KERNEL_QUALIFIED("BaseStream::CopyFragmentTo"), 0,
                         "Failed to read from %s stream.", GetName().c_str());
            return false;
        }
        const uint32_t written = destination.Write(buffer, got);
        count -= got;
        if (written < got)
        {
            OX_LOG_ERROR(OX_KERNEL_QUALIFIED("BaseStream::CopyFragmentTo"), 0,
                         "Failed to write to %s stream.", destination.GetName().c_str());
            return false;
        }
    }
    return true;
}

namespace Internal
{
bool SeekAbsolute(IStream& stream, uint32_t target)
{
    constexpr uint32_t kMaxStep = uint32_t(std::numeric_limits<int32_t>::max());
    if (target <= kMaxStep)
        return stream.Seek(static_cast<int32_t>(target), STREAM_SEEK_BEGIN);
    return stream.Seek(static_cast<int32_t>(kMaxStep), STREAM_SEEK_BEGIN) &&
           stream.Seek(static_cast<int32_t>(target - kMaxStep), STREAM_SEEK_CURRENT);
}

uint32_t ReadFully(IStream& stream, uint8_t* destination, uint32_t count)
{
    uint32_t total = 0;
    while (total < count)
    {
        const uint32_t got = stream.Read(destination + total, count - total);
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

bool SeekRelative(IStream& stream, int64_t delta)
{
    constexpr int64_t kMaxStep = std::numeric_limits<int32_t>::max();
    if (delta >= -kMaxStep && delta <= kMaxStep)
        return stream.Seek(static_cast<int32_t>(delta), STREAM_SEEK_CURRENT);
    const int64_t target = int64_t(stream.Tell()) + delta;
    if (target < 0 || target > int64_t(stream.GetSize()))
        return false;
    int64_t moved = 0;
    while (moved != delta)
    {
        const int64_t step = std::clamp(delta - moved, -kMaxStep, kMaxStep);
        if (!stream.Seek(static_cast<int32_t>(step), STREAM_SEEK_CURRENT))
        {
            // Undo the steps taken so far.
            while (moved != 0)
            {
                const int64_t back = std::clamp(-moved, -kMaxStep, kMaxStep);
                if (!stream.Seek(static_cast<int32_t>(back), STREAM_SEEK_CURRENT))
                    break;
                moved += back;
            }
            return false;
        }
        moved += step;
    }
    return true;
}
} // namespace Internal
} // namespace OX_KERNEL_NS
