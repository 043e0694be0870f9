#include "Platform/DispatchQueue.h"

#include "KernelGlobals.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueueImpl.h"
#include "Utilities/Log.h"

#include <memory>

namespace OX_KERNEL_NS
{
namespace Internal
{
namespace
{
constexpr const char* kResumeName = "`anonymous-namespace'::DispatchQueue::Resume";
constexpr const char* kCleanUpName = "`anonymous-namespace'::DispatchQueue::CleanUp";
} // namespace

DispatchQueueImpl::DispatchQueueImpl() : m_clock(Util::GetTimeMillisecondsImpl()) {}

DispatchQueueImpl::~DispatchQueueImpl()
{
    ScopedLock lock(m_lock);
    DropWaiting();
}

uint64_t DispatchQueueImpl::Now()
{
    const uint32_t reading = Util::GetTimeMillisecondsImpl();
    uint64_t last = m_clock.load(std::memory_order_acquire);
    for (;;)
    {
        // The signed distance from the last reading: positive when time went on
        // (across a wrap too), negative for a reading taken before another
        // thread stored a newer one, which must not move the clock back.
        const int32_t step = static_cast<int32_t>(reading - static_cast<uint32_t>(last));
        if (step <= 0)
            return last;
        const uint64_t next = last + static_cast<uint64_t>(step);
        if (m_clock.compare_exchange_weak(last, next, std::memory_order_acq_rel))
            return next;
    }
}

uint32_t DispatchQueueImpl::Post(std::function<void()> closure, uint32_t delayMilliseconds)
{
    if (!closure)
        return 0;
    ScopedLock lock(m_lock);
    const uint32_t number = m_nextNumber++;
    const uint64_t now = Now();
    m_waiting.push_back(Record{std::move(closure), now + delayMilliseconds, now, m_paused.load()});
    m_count.store(m_waiting.size(), std::memory_order_release);
    return number;
}

void DispatchQueueImpl::Dispatch()
{
    const uint64_t now = Now();
    if (m_count.load(std::memory_order_acquire) == 0)
        return;

    std::list<Record> due;
    {
        ScopedLock lock(m_lock);
        for (auto it = m_waiting.begin(); it != m_waiting.end();)
        {
            auto next = std::next(it);
            if (it->dueTime <= now)
                due.splice(due.end(), m_waiting, it);
            it = next;
        }
        m_count.store(m_waiting.size(), std::memory_order_release);
    }
    // Outside the lock: a closure may post, pause or resume freely, and what
    // it posts waits for the next pass.
    for (Record& record : due)
        record.closure();
}

void DispatchQueueImpl::Pause()
{
    if (m_paused.load())
        return;
    ScopedLock lock(m_lock);
    if (m_paused.load())
        return;
    m_pauseStart = Now();
    m_paused.store(true);
}

void DispatchQueueImpl::Resume()
{
    if (!m_paused.load())
        return;
    ScopedLock lock(m_lock);
    if (!m_paused.load())
        return;
    const uint64_t pauseLength = Now() - m_pauseStart;
    for (Record& record : m_waiting)
    {
        uint64_t delay = pauseLength;
        if (record.postedWhilePaused)
        {
            // Posted during the pause: it waits its full delay from resumption,
            // so it moves only by the part of the pause after its posting.
            const uint64_t sincePause = record.postTime - m_pauseStart;
            delay = sincePause < pauseLength ? pauseLength - sincePause : pauseLength;
            LogDebug(__FILE__, __LINE__, kResumeName, 0, "Dispatcher: Event delayed %d ms, reduced by %d ms",
                     static_cast<int32_t>(delay), static_cast<int32_t>(sincePause));
            record.postedWhilePaused = false;
        }
        else
        {
            LogDebug(__FILE__, __LINE__, kResumeName, 0, "Dispatcher: Event delayed %d ms",
                     static_cast<int32_t>(delay));
        }
        record.dueTime += delay;
    }
    m_paused.store(false);
}

void DispatchQueueImpl::CleanUp()
{
    ScopedLock lock(m_lock);
    DropWaiting();
}

void DispatchQueueImpl::DropWaiting()
{
    if (m_waiting.empty())
        return;
    LogError(__FILE__, __LINE__, kCleanUpName, 0, "Dispatcher: There are non-dispatched events left!");
    m_waiting.clear();
    m_count.store(0, std::memory_order_release);
}

namespace
{
// The process-wide queue: created at most once, gone after process exit.
DispatchQueueImpl* Queue()
{
    KernelGlobals& globals = Globals();
    if (DispatchQueueImpl* queue = globals.dispatchRaw.load(std::memory_order_acquire))
        return queue;
    std::lock_guard lock(globals.dispatchCreationMutex);
    if (globals.dispatchQueue || globals.dispatchQueueDestroyed)
        return globals.dispatchRaw.load(std::memory_order_acquire);
    globals.dispatchQueue = std::make_shared<DispatchQueueImpl>();
    globals.dispatchRaw.store(globals.dispatchQueue.get(), std::memory_order_release);
    return globals.dispatchQueue.get();
}
} // namespace
} // namespace Internal

namespace DispatchQueue
{
uint32_t Post(std::function<void()> closure, uint32_t delayMilliseconds)
{
    if (!closure)
        return 0;
    Internal::DispatchQueueImpl* queue = Internal::Queue();
    return queue ? queue->Post(std::move(closure), delayMilliseconds) : 0;
}

void Dispatch()
{
    if (Internal::DispatchQueueImpl* queue = Internal::Queue())
        queue->Dispatch();
}

void Pause()
{
    if (Internal::DispatchQueueImpl* queue = Internal::Queue())
        queue->Pause();
}

void Resume()
{
    if (Internal::DispatchQueueImpl* queue = Internal::Queue())
        queue->Resume();
}

void CleanUp()
{
    if (Internal::DispatchQueueImpl* queue = Internal::Queue())
        queue->CleanUp();
}
} // namespace DispatchQueue
} // namespace OX_KERNEL_NS
