#pragma once

// The kernel clock: unsigned 32-bit milliseconds since the kernel's start tick
// (taken at static start-up), and the high-resolution performance counter.

#include "KernelNamespace.h"

#include <cstdint>

namespace OX_KERNEL_NS::Util
{
uint32_t GetTimeMillisecondsImpl();
int64_t GetPerformanceCounterImpl();
int64_t GetPerformanceFrequencyImpl();

// Replaces the millisecond clock (tests drive time by hand); null restores the
// real clock. The source must be callable from any thread.
using TimeSource = uint32_t (*)();
void SetTimeSource(TimeSource source);
} // namespace OX_KERNEL_NS::Util

namespace OX_KERNEL_NS::Internal
{
// The raw monotonic clock under the kernel clock, in nanoseconds.
uint64_t MonotonicNanoseconds();
} // namespace OX_KERNEL_NS::Internal
