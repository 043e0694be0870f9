#pragma once

// The kernel's process-wide state, created at static start-up before any other
// engine code runs and released at process exit. One instance per kernel build
// (ox and oxprv each have their own). Internal to the kernel.

#include "KernelNamespace.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace OX_KERNEL_NS::Internal
{
class LoggerImpl;
class DispatchQueueImpl;
namespace ProfilerDetails
{
class ProfilerImpl;
}

struct KernelGlobals
{
    KernelGlobals();
    ~KernelGlobals();

    // Monotonic milliseconds at static start-up: the base of the kernel clock.
    const uint64_t startTickMs;
    // Set at static start-up to the thread running it, later by SetMainThread.
    std::atomic<uint32_t> mainThreadId;
    const int64_t performanceFrequency;

    // The logger: created on first use, released at process exit.
    std::mutex loggerCreationMutex;
    std::atomic<LoggerImpl*> loggerRaw{nullptr};
    std::shared_ptr<LoggerImpl> logger;
    // Set at process exit: from then on log calls do nothing and no logger is made.
    bool loggerReleased = false;

    // The dispatch queue: created at most once, released at process exit.
    std::mutex dispatchCreationMutex;
    std::atomic<DispatchQueueImpl*> dispatchRaw{nullptr}; // read without a lock every frame
    std::shared_ptr<DispatchQueueImpl> dispatchQueue;
    bool dispatchQueueDestroyed = false;

    // The profiler: created on first use, released at process exit.
    std::mutex profilerCreationMutex;
    std::atomic<ProfilerDetails::ProfilerImpl*> profilerRaw{nullptr};
    std::shared_ptr<ProfilerDetails::ProfilerImpl> profiler;
    bool profilerReleased = false;
};

KernelGlobals& Globals();
} // namespace OX_KERNEL_NS::Internal
