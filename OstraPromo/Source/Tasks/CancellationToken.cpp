#include "Tasks/CancellationToken.h"

#include "Tasks/Task.h"
#include "Threading/Mutex.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace oxx
{
struct CancellationToken::State
{
    oxprv::Mutex lock;
    // Weak: the token must not keep finished tasks alive, nor a task its own
    // token's state through a cycle.
    std::vector<std::weak_ptr<Details::TaskBase>> tasks;
    std::atomic<bool> cancelled{false};
};

CancellationToken::CancellationToken() : m_state(std::make_shared<State>()) {}

void CancellationToken::Cancel()
{
    std::vector<std::weak_ptr<Details::TaskBase>> tasks;
    {
        oxprv::ScopedLock lock(m_state->lock);
        m_state->cancelled = true;
        tasks.swap(m_state->tasks);
    }
    // Outside the token's lock: a task takes its own lock to cancel.
    for (const std::weak_ptr<Details::TaskBase>& weak : tasks)
        if (const std::shared_ptr<Details::TaskBase> task = weak.lock())
            task->Cancel();
}

bool CancellationToken::IsCancelled() const
{
    return m_state->cancelled.load();
}

void CancellationToken::Register(const std::shared_ptr<Details::TaskBase>& task) const
{
    if (!task)
        return;
    {
        oxprv::ScopedLock lock(m_state->lock);
        if (!m_state->cancelled)
        {
            // A long-lived token sees many short tasks: forget the ended ones.
            std::erase_if(m_state->tasks, [](const auto& weak) { return weak.expired(); });
            m_state->tasks.push_back(task);
            return;
        }
    }
    task->Cancel();
}
} // namespace oxx
