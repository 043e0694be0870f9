#pragma once

// Kernel threads. Start blocks until the new thread runs (so a start record on
// the caller's stack is never read after Start returns). Every body runs in a
// wrapper: a standard exception is logged ("Thread failed with error: %s") and
// ends the thread with -1; an access violation logs the stack and aborts the
// process.

#include "KernelNamespace.h"

#include <cstdint>
#include <string>

namespace OX_KERNEL_NS
{
class Thread;
using ThreadFunction = int (*)(void* userData, Thread* thread);

// Stacks are never smaller than this, whatever a caller asks for.
inline constexpr uint32_t kMinimumThreadStackSize = 1024 * 1024;

class Thread
{
public:
    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // stackSize 0 takes the platform's default.
    bool Start(ThreadFunction function, uint32_t stackSize, void* userData);
    // Waits until the thread ends; returns 0 on success, the system error otherwise.
    int Join();
    // Lets the thread run on by itself; the object becomes not started.
    void Close();
    uint32_t GetId() const { return m_id; }
    bool IsStarted() const { return m_started; }
    // The body's result, known after Join.
    int GetExitCode() const { return m_exitCode; }
    void SetName(const std::string& name);

private:
    friend struct ThreadStart;
    unsigned long m_handle = 0; // pthread_t
    bool m_started = false;
    bool m_joined = false;
    uint32_t m_id = 0;
    int m_exitCode = 0;
};

uint32_t GetCurrentThreadId();
void SetMainThread();
uint32_t GetMainThreadId();
bool IsMainThread();
void Sleep(uint32_t milliseconds);
} // namespace OX_KERNEL_NS
