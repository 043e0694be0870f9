#include "Threading/MainThreadWait.h"

#include "Platform/DispatchQueue.h"
#include "Threading/Thread.h"

namespace OX_KERNEL_NS
{
void WaitDispatching(const std::function<bool(uint32_t sliceMilliseconds)>& waitSlice,
                     uint32_t sliceMilliseconds)
{
    const bool pump = IsMainThread();
    while (!waitSlice(sliceMilliseconds))
    {
        if (pump)
            DispatchQueue::Dispatch();
    }
}
} // namespace OX_KERNEL_NS
