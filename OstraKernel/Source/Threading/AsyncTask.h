#pragma once

// The one implementation of IAsyncTask: each run starts a new kernel thread.

#include "Threading/IAsyncTask.h"
#include "Threading/Mutex.h"
#include "Threading/Thread.h"

#include <atomic>

namespace OX_KERNEL_NS
{
class Event;

class AsyncTask final : public IAsyncTask
{
public:
    AsyncTask();
    ~AsyncTask() override;

    void SetWork(AsyncTaskFunction work) override;
    void SetCompletion(AsyncTaskFunction completion) override;
    void SetCancelable(bool cancelable) override;
    void SetUserValue(int32_t value) override;
    bool RunAsync(int32_t userValue) override;
    void Cancel() override;
    bool IsRunning() override;
    void Wait() override;
    bool IsCancelable() override;
    bool IsCancelled() override;
    int32_t GetUserValue() override;

private:
    friend std::shared_ptr<IAsyncTask> CreateAsyncTask();
    struct Run;
    static int WorkerMain(void* userData, Thread* thread);

    std::weak_ptr<AsyncTask> m_self;
    // Each run has events of its own, so a run started from a completion
    // function never shares them with the run that is finishing.
    std::shared_ptr<Event> m_startEvent;
    std::shared_ptr<Event> m_finishEvent;
    AsyncTaskFunction m_work;
    AsyncTaskFunction m_completion;
    Mutex m_lock;
    bool m_cancelable = false;
    std::atomic<bool> m_cancelled{false};
    bool m_running = false;
    int32_t m_userValue = 0;
    std::atomic<uint32_t> m_workerThreadId{0};
};
} // namespace OX_KERNEL_NS
