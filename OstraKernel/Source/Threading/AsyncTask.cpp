#include "Threading/AsyncTask.h"

#include "Threading/Event.h"
#include "Threading/ThreadFailure.h"
#include "Utilities/Log.h"

#include <cxxabi.h>

namespace OX_KERNEL_NS
{
namespace
{
constexpr uint32_t kTaskStackSize = 64 * 1024;
constexpr const char* kRunAsyncName = OX_KERNEL_QUALIFIED("AsyncTask::RunAsync");
} // namespace

// What one run hands its worker thread.
struct AsyncTask::Run
{
    AsyncTask* task;
    std::shared_ptr<Event> startEvent;
    std::shared_ptr<Event> finishEvent;
};

std::shared_ptr<IAsyncTask> CreateAsyncTask()
{
    auto task = std::make_shared<AsyncTask>();
    task->m_self = task;
    return task;
}

AsyncTask::AsyncTask() = default;

// Never waits for a worker: a running worker holds its own strong pointer.
AsyncTask::~AsyncTask() = default;

void AsyncTask::SetWork(AsyncTaskFunction work)
{
    ScopedLock lock(m_lock);
    if (!m_running)
        m_work = std::move(work);
}

void AsyncTask::SetCompletion(AsyncTaskFunction completion)
{
    ScopedLock lock(m_lock);
    if (!m_running)
        m_completion = std::move(completion);
}

void AsyncTask::SetCancelable(bool cancelable)
{
    ScopedLock lock(m_lock);
    if (!m_running)
        m_cancelable = cancelable;
}

void AsyncTask::SetUserValue(int32_t value)
{
    ScopedLock lock(m_lock);
    if (!m_running)
        m_userValue = value;
}

bool AsyncTask::RunAsync(int32_t userValue)
{
    auto run = std::make_unique<Run>();
    run->task = this;
    {
        ScopedLock lock(m_lock);
        if (m_running)
        {
            LogError(__FILE__, __LINE__, kRunAsyncName, 0,
                     "Failed to run async task. Task is already running.");
            return false;
        }
        if (!m_work)
            return false;
        m_running = true;

        run->startEvent = std::make_shared<Event>();
        if (!run->startEvent->Create(true, false))
        {
            LogError(__FILE__, __LINE__, kRunAsyncName, 0,
                     "Failed to run async task. Start event creation failed.");
            m_running = false;
            return false;
        }
        run->finishEvent = std::make_shared<Event>();
        if (!run->finishEvent->Create(true, false))
        {
            LogError(__FILE__, __LINE__, kRunAsyncName, 0,
                     "Failed to run async task. Finish event creation failed.");
            m_running = false;
            return false;
        }
        m_startEvent = run->startEvent;
        m_finishEvent = run->finishEvent;
        m_userValue = userValue;
    }

    std::shared_ptr<Event> startEvent = run->startEvent;
    // The thread object is local: a run started from a completion function
    // must not touch the one that is still being closed here.
    Thread thread;
    if (!thread.Start(&AsyncTask::WorkerMain, kTaskStackSize, run.get()))
    {
        ScopedLock lock(m_lock);
        m_running = false;
        m_userValue = 0;
        m_startEvent.reset();
        m_finishEvent.reset();
        return false;
    }
    run.release(); // the worker owns it now

    startEvent->Wait();
    thread.Close(); // never joined: the worker runs on by itself
    return true;
}

int AsyncTask::WorkerMain(void* userData, Thread*)
{
    std::unique_ptr<Run> run(static_cast<Run*>(userData));
    AsyncTask* task = run->task;
    // Keeps the task alive until the worker ends, even if every owner lets go.
    std::shared_ptr<AsyncTask> self = task->m_self.lock();

    AsyncTaskFunction work;
    AsyncTaskFunction completion;
    {
        ScopedLock lock(task->m_lock);
        // Every run consumes its functions.
        work = std::move(task->m_work);
        completion = std::move(task->m_completion);
        task->m_work = nullptr;
        task->m_completion = nullptr;
    }
    task->m_workerThreadId.store(GetCurrentThreadId());

    // However the run ends (an exception included), it settles: the running
    // flag is cleared and the finish event signalled, so IsRunning, Wait and a
    // later RunAsync never wait for a run that is over. A failure is reported
    // first, so whoever waits for the run finds it logged.
    struct Settle
    {
        AsyncTask* task;
        Event* finishEvent;
        bool runningCleared = false;

        void ClearRunning()
        {
            ScopedLock lock(task->m_lock);
            task->m_running = false;
            runningCleared = true;
        }

        ~Settle()
        {
            if (!runningCleared)
                ClearRunning();
            finishEvent->Set();
        }
    } settle{task, run->finishEvent.get()};

    run->startEvent->Set();

    const std::shared_ptr<IAsyncTask> asTask = self;
    try
    {
        work(asTask);
        settle.ClearRunning();
        if (completion)
            completion(asTask);
    }
    catch (abi::__forced_unwind&)
    {
        throw; // thread cancellation must unwind through
    }
    catch (...)
    {
        Internal::ReportThreadFailure(std::current_exception());
        return -1;
    }
    return 0;
}

void AsyncTask::Cancel()
{
    ScopedLock lock(m_lock);
    if (m_running && m_cancelable)
        m_cancelled = true;
}

bool AsyncTask::IsRunning()
{
    std::shared_ptr<Event> startEvent;
    std::shared_ptr<Event> finishEvent;
    {
        ScopedLock lock(m_lock);
        startEvent = m_startEvent;
        finishEvent = m_finishEvent;
    }
    return startEvent && startEvent->Wait(0) == Event::WAIT_SIGNALLED &&
           finishEvent->Wait(0) != Event::WAIT_SIGNALLED;
}

void AsyncTask::Wait()
{
    std::shared_ptr<Event> startEvent;
    std::shared_ptr<Event> finishEvent;
    bool running = false;
    AsyncTaskFunction completion;
    {
        ScopedLock lock(m_lock);
        startEvent = m_startEvent;
        finishEvent = m_finishEvent;
        running = m_running;
        if (!running)
            completion = m_completion;
    }

    // A started run is waited for until its completion function has returned,
    // except from the worker itself, which would wait for its own end.
    const bool started = startEvent && startEvent->Wait(0) == Event::WAIT_SIGNALLED;
    if (started && finishEvent->Wait(0) != Event::WAIT_SIGNALLED)
    {
        if (GetCurrentThreadId() != m_workerThreadId.load())
            finishEvent->Wait();
        return;
    }
    // Never run, or its start failed: the stored completion runs here, on the
    // calling thread, and stays stored.
    if (!running && completion)
    {
        if (std::shared_ptr<AsyncTask> self = m_self.lock())
            completion(self);
    }
}

bool AsyncTask::IsCancelable()
{
    ScopedLock lock(m_lock);
    return m_cancelable;
}

bool AsyncTask::IsCancelled()
{
    return m_cancelled.load();
}

int32_t AsyncTask::GetUserValue()
{
    ScopedLock lock(m_lock);
    return m_userValue;
}
} // namespace OX_KERNEL_NS
