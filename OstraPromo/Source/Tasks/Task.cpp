#include "Tasks/Task.h"

#include "Threading/IAsyncTask.h"

namespace oxx::Details
{
TaskBase::~TaskBase() = default;

void TaskBase::Cancel()
{
    oxprv::ScopedLock lock(m_lock);
    m_cancelled = true;
    if (m_asyncTask)
        m_asyncTask->Cancel();
}

void TaskBase::Wait()
{
    std::shared_ptr<oxprv::IAsyncTask> asyncTask;
    {
        oxprv::ScopedLock lock(m_lock);
        asyncTask = m_asyncTask;
    }
    // Outside the lock: the work may cancel or ask about its own task.
    if (asyncTask)
        asyncTask->Wait();
}

bool TaskBase::IsRunning()
{
    std::shared_ptr<oxprv::IAsyncTask> asyncTask;
    {
        oxprv::ScopedLock lock(m_lock);
        asyncTask = m_asyncTask;
    }
    return asyncTask && asyncTask->IsRunning();
}

bool TaskBase::Run(std::function<void()> run)
{
    oxprv::ScopedLock lock(m_lock);
    if (m_cancelled)
        return false;
    if (!m_asyncTask)
    {
        m_asyncTask = oxprv::CreateAsyncTask();
        m_asyncTask->SetCancelable(true);
    }
    else if (m_asyncTask->IsRunning())
        return false;
    m_asyncTask->SetWork([run = std::move(run)](const std::shared_ptr<oxprv::IAsyncTask>&) { run(); });
    return m_asyncTask->RunAsync(0);
}
} // namespace oxx::Details
