#include "IO/SeekTarget.h"

#include "IO/IStream.h"

namespace OX_KERNEL_NS::Internal
{
bool ResolveSeekTarget(int32_t offset, int origin, uint32_t position, uint32_t size, uint32_t& target)
{
    int64_t base = 0;
    switch (origin)
    {
    case STREAM_SEEK_BEGIN:
        break;
    case STREAM_SEEK_CURRENT:
        base = position;
        break;
    case STREAM_SEEK_END:
        base = size;
        break;
    default:
        return false;
    }
    const int64_t result = base + offset;
    if (result < 0 || result > int64_t(size))
        return false;
    target = static_cast<uint32_t>(result);
    return true;
}
} // namespace OX_KERNEL_NS::Internal
