#pragma once

// Waiting on the main thread for work that may post steps back to it. A plain
// wait there would never end when the work waits for one of its posted steps,
// so the wait runs the dispatch queue between its slices.

#include "KernelNamespace.h"

#include <cstdint>
#include <functional>

namespace OX_KERNEL_NS
{
// Calls waitSlice(sliceMilliseconds) until it answers true (done), running
// the dispatch queue after every slice that answered false. waitSlice blocks
// for at most the slice (an event's timed wait, or a sleep). Meant for the
// main thread; elsewhere it only waits (other threads never run the queue).
void WaitDispatching(const std::function<bool(uint32_t sliceMilliseconds)>& waitSlice,
                     uint32_t sliceMilliseconds = 1);
} // namespace OX_KERNEL_NS
