#pragma once

// The main-thread dispatch queue: any thread posts a closure with a delay in
// milliseconds; the host calls Dispatch once per frame on the main thread and
// every due closure runs there, in posting order.

#include "KernelNamespace.h"

#include <cstdint>
#include <functional>

namespace OX_KERNEL_NS::DispatchQueue
{
// Returns the event number (1, 2, ...), or 0 when the closure is empty or the
// queue is gone (process exit).
uint32_t Post(std::function<void()> closure, uint32_t delayMilliseconds);
void Dispatch();
void Pause();
void Resume();
// Drops every waiting closure without running it (engine shutdown).
void CleanUp();
} // namespace OX_KERNEL_NS::DispatchQueue
