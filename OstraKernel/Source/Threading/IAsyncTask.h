#pragma once

// One piece of work on a thread of its own, then an optional completion
// function on that same thread. Create tasks with CreateAsyncTask.

#include "KernelNamespace.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace OX_KERNEL_NS
{
class IAsyncTask;
using AsyncTaskFunction = std::function<void(const std::shared_ptr<IAsyncTask>&)>;

class IAsyncTask
{
public:
    virtual ~IAsyncTask() = default;
    // The setters are ignored while the task runs.
    virtual void SetWork(AsyncTaskFunction work) = 0;
    virtual void SetCompletion(AsyncTaskFunction completion) = 0;
    virtual void SetCancelable(bool cancelable) = 0;
    virtual void SetUserValue(int32_t value) = 0;
    virtual bool RunAsync(int32_t userValue) = 0;
    virtual void Cancel() = 0;
    virtual bool IsRunning() = 0;
    virtual void Wait() = 0;
    virtual bool IsCancelable() = 0;
    virtual bool IsCancelled() = 0;
    virtual int32_t GetUserValue() = 0;
};

std::shared_ptr<IAsyncTask> CreateAsyncTask();
} // namespace OX_KERNEL_NS
