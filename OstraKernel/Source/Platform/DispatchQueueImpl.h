#pragma once

// The queue behind the DispatchQueue operations. Internal to the kernel; the
// process-wide instance is reached through Platform/DispatchQueue.h. Tests make
// instances of their own.

#include "KernelNamespace.h"
#include "Threading/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>

namespace OX_KERNEL_NS::Internal
{
class DispatchQueueImpl
{
public:
    DispatchQueueImpl();
    ~DispatchQueueImpl();
    DispatchQueueImpl(const DispatchQueueImpl&) = delete;
    DispatchQueueImpl& operator=(const DispatchQueueImpl&) = delete;

    uint32_t Post(std::function<void()> closure, uint32_t delayMilliseconds);
    void Dispatch();
    void Pause();
    void Resume();
    void CleanUp();

    size_t GetWaitingCount() const { return m_count.load(std::memory_order_acquire); }

private:
    struct Record
    {
        std::function<void()> closure;
        uint64_t dueTime;
        uint64_t postTime;
        bool postedWhilePaused;
    };

    // The kernel clock widened to 64 bits: it keeps counting where the 32-bit
    // clock wraps, so due times stay comparable after about 49.7 days.
    uint64_t Now();
    // Drops every waiting record; called with the lock held.
    void DropWaiting();

    std::list<Record> m_waiting;
    uint32_t m_nextNumber = 1;
    std::atomic<bool> m_paused{false};
    uint64_t m_pauseStart = 0;
    Mutex m_lock;
    // Read without the lock by Dispatch, so an empty pass takes no lock.
    std::atomic<size_t> m_count{0};
    std::atomic<uint64_t> m_clock;
};
} // namespace OX_KERNEL_NS::Internal
