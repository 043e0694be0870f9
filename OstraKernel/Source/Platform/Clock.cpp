#include "Platform/Clock.h"

#include "KernelGlobals.h"

#include <atomic>
#include <ctime>

namespace OX_KERNEL_NS::Internal
{
uint64_t MonotonicNanoseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}
} // namespace OX_KERNEL_NS::Internal

namespace OX_KERNEL_NS::Util
{
namespace
{
std::atomic<TimeSource> s_timeSource{nullptr};
} // namespace

uint32_t GetTimeMillisecondsImpl()
{
    if (TimeSource source = s_timeSource.load(std::memory_order_acquire))
        return source();
    const uint64_t nowMs = Internal::MonotonicNanoseconds() / 1000000u;
    // Truncation to 32 bits is the clock's defined wrap.
    return static_cast<uint32_t>(nowMs - Internal::Globals().startTickMs);
}

int64_t GetPerformanceCounterImpl()
{
    return static_cast<int64_t>(Internal::MonotonicNanoseconds());
}

int64_t GetPerformanceFrequencyImpl()
{
    return Internal::Globals().performanceFrequency;
}

void SetTimeSource(TimeSource source)
{
    s_timeSource.store(source, std::memory_order_release);
}
} // namespace OX_KERNEL_NS::Util
