#include "KernelGlobals.h"

#include "Platform/Clock.h"

#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace OX_KERNEL_NS::Internal
{

KernelGlobals::KernelGlobals()
    : startTickMs(MonotonicNanoseconds() / 1000000u),
      mainThreadId(static_cast<uint32_t>(::syscall(SYS_gettid))),
      performanceFrequency(1000000000) // the performance counter counts nanoseconds
{
}

KernelGlobals::~KernelGlobals()
{
    // The queue first: dropping closures that never ran is logged.
    std::shared_ptr<DispatchQueueImpl> queue;
    {
        std::lock_guard lock(dispatchCreationMutex);
        dispatchQueueDestroyed = true;
        dispatchRaw.store(nullptr);
        queue = std::move(dispatchQueue);
    }
    queue.reset();

    std::shared_ptr<ProfilerDetails::ProfilerImpl> lastProfiler;
    {
        std::lock_guard lock(profilerCreationMutex);
        profilerReleased = true;
        profilerRaw.store(nullptr);
        lastProfiler = std::move(profiler);
    }
    lastProfiler.reset();

    std::shared_ptr<LoggerImpl> lastLogger;
    {
        std::lock_guard lock(loggerCreationMutex);
        loggerReleased = true;
        loggerRaw.store(nullptr);
        lastLogger = std::move(logger);
    }
}

// Constructed before every object of default priority, so code that logs or
// reads the clock from another static initialiser finds the kernel ready.
__attribute__((init_priority(200))) KernelGlobals g_kernelGlobals;

KernelGlobals& Globals()
{
    return g_kernelGlobals;
}
} // namespace OX_KERNEL_NS::Internal
