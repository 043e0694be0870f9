#pragma once

// Background tasks of the promotion library: work that runs on a kernel
// asynchronous task once started, bound to a cancellation token. A task that
// was never started has no asynchronous task; cancelling or waiting for it
// returns at once. The work reads the cancelled flag and ends early on its own.

#include "Tasks/CancellationToken.h"
#include "Threading/Mutex.h"

#include <atomic>
#include <functional>
#include <memory>

namespace oxprv
{
class IAsyncTask;
}

namespace oxx::Details
{
class TaskBase : public std::enable_shared_from_this<TaskBase>
{
public:
    virtual ~TaskBase();
    TaskBase(const TaskBase&) = delete;
    TaskBase& operator=(const TaskBase&) = delete;

    // Sets the cancelled flag and cancels the asynchronous task, if any.
    void Cancel();
    // Blocks until the running work has ended. Not from the work itself.
    void Wait();
    bool IsCancelled() const { return m_cancelled.load(); }
    bool IsRunning();

protected:
    explicit TaskBase(CancellationToken token) : m_token(std::move(token)) {}

    // Runs the function on the asynchronous task (made on first use). False
    // when the task is cancelled or its previous run is still going.
    bool Run(std::function<void()> run);

private:
    oxprv::Mutex m_lock;
    std::atomic<bool> m_cancelled{false};
    std::shared_ptr<oxprv::IAsyncTask> m_asyncTask;
    CancellationToken m_token;
};

template <typename T> class Task final : public TaskBase
{
public:
    using Work = std::function<T(const Task&)>;

    // A new task, registered with the token (and so already cancelled when
    // the token is).
    static std::shared_ptr<Task> Create(const CancellationToken& token)
    {
        std::shared_ptr<Task> task(new Task(token));
        token.Register(task);
        return task;
    }

    // Starts the work; its result is kept for GetResult.
    bool Start(Work work)
    {
        if (!work)
            return false;
        // Weak: the asynchronous task keeps the work until its run starts, and
        // the work must not keep its own task alive.
        std::weak_ptr<Task> weak = std::static_pointer_cast<Task>(shared_from_this());
        return Run(
            [weak, work = std::move(work)]()
            {
                if (const std::shared_ptr<Task> self = weak.lock())
                {
                    T result = work(*self);
                    oxprv::ScopedLock lock(self->m_resultLock);
                    self->m_result = std::move(result);
                }
            });
    }

    // The result of the last run that ended; a value-initialised T before.
    T GetResult()
    {
        oxprv::ScopedLock lock(m_resultLock);
        return m_result;
    }

private:
    explicit Task(const CancellationToken& token) : TaskBase(token) {}

    oxprv::Mutex m_resultLock;
    T m_result{};
};
} // namespace oxx::Details
