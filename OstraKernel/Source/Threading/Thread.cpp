#include "Threading/Thread.h"
#include "Threading/ThreadFailure.h"

#include "KernelGlobals.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace OX_KERNEL_NS
{
namespace
{
// Set on every thread started by Thread::Start: a memory fault there is
// reported with its stack before the process ends.
thread_local bool t_isKernelThread = false;

constexpr size_t kSignalStackSize = 64 * 1024;

struct sigaction s_previousSegv;
struct sigaction s_previousBus;

void FaultHandler(int signalNumber, siginfo_t*, void*)
{
    if (t_isKernelThread)
    {
        // No recovery: the thread's state is unknown, so nothing may run after
        // this (least of all a save). Report the stack and end the process.
        const std::string stack = Util::GetCallStack(15);
        LogError(__FILE__, __LINE__, "ThreadExpFilter", 0, "Stack:\n%s", stack.c_str());
        std::signal(SIGABRT, SIG_DFL);
        std::abort();
    }
    // Not a kernel thread: hand the fault to whoever handled it before us; the
    // faulting instruction runs again under that handler.
    sigaction(signalNumber, signalNumber == SIGSEGV ? &s_previousSegv : &s_previousBus, nullptr);
}

void InstallFaultHandler()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       struct sigaction action = {};
                       action.sa_sigaction = &FaultHandler;
                       action.sa_flags = SA_SIGINFO | SA_ONSTACK;
                       sigemptyset(&action.sa_mask);
                       sigaction(SIGSEGV, &action, &s_previousSegv);
                       sigaction(SIGBUS, &action, &s_previousBus);
                   });
}

int SafeThreadProc(ThreadFunction function, void* userData, Thread* thread)
{
    try
    {
        return function(userData, thread);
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
}
} // namespace

void Internal::ReportThreadFailure(const std::exception_ptr& failure)
{
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const std::exception& error)
    {
        LogError(__FILE__, __LINE__, "SafeThreadProc", 0, "Thread failed with error: %s", error.what());
    }
    catch (...)
    {
    }
}

// The start record lives on the starting thread's stack until the new thread
// has copied it.
struct ThreadStart
{
    ThreadFunction function;
    void* userData;
    Thread* thread;
    std::atomic<int> started{0};

    static void* Routine(void* parameter)
    {
        auto* record = static_cast<ThreadStart*>(parameter);
        const ThreadFunction function = record->function;
        void* const userData = record->userData;
        Thread* const thread = record->thread;
        thread->m_id = GetCurrentThreadId();

        t_isKernelThread = true;
        // An own signal stack, so that a stack overflow can still be reported.
        // Mapped rather than taken from the heap: a thread's first heap block
        // comes from an allocator arena that an earlier thread may have left
        // full of freed pieces, and tidying those took a millisecond before the
        // thread could start its work. (It also keeps the signal stack apart
        // from a heap that a fault may have damaged.)
        void* signalStack =
            mmap(nullptr, kSignalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (signalStack == MAP_FAILED)
            signalStack = nullptr;
        if (signalStack)
        {
            stack_t stack = {};
            stack.ss_sp = signalStack;
            stack.ss_size = kSignalStackSize;
            sigaltstack(&stack, nullptr);
        }

        record->started.store(1, std::memory_order_release);
        record->started.notify_all();
        // From here on the record may be gone.

        const int result = SafeThreadProc(function, userData, thread);

        if (signalStack)
        {
            stack_t disable = {};
            disable.ss_flags = SS_DISABLE;
            sigaltstack(&disable, nullptr);
            munmap(signalStack, kSignalStackSize);
        }
        return reinterpret_cast<void*>(static_cast<intptr_t>(result));
    }
};

Thread::~Thread()
{
    Close();
}

bool Thread::Start(ThreadFunction function, uint32_t stackSize, void* userData)
{
    if (m_started || !function)
        return false;
    InstallFaultHandler();

    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, std::max<size_t>(stackSize, kMinimumThreadStackSize));

    ThreadStart record;
    record.function = function;
    record.userData = userData;
    record.thread = this;

    pthread_t handle;
    const int created = pthread_create(&handle, &attributes, &ThreadStart::Routine, &record);
    pthread_attr_destroy(&attributes);
    if (created != 0)
        return false;

    m_handle = handle;
    m_started = true;
    m_joined = false;
    record.started.wait(0, std::memory_order_acquire);
    return true;
}

int Thread::Join()
{
    if (!m_started || m_joined)
        return ESRCH;
    void* result = nullptr;
    const int joined = pthread_join(static_cast<pthread_t>(m_handle), &result);
    if (joined == 0)
    {
        m_joined = true;
        m_exitCode = static_cast<int>(reinterpret_cast<intptr_t>(result));
    }
    return joined;
}

void Thread::Close()
{
    if (m_started && !m_joined)
        pthread_detach(static_cast<pthread_t>(m_handle));
    m_handle = 0;
    m_started = false;
    m_joined = false;
    m_id = 0;
}

void Thread::SetName(const std::string& name)
{
    if (!m_started || m_joined)
        return;
    // The system keeps at most 15 characters.
    pthread_setname_np(static_cast<pthread_t>(m_handle), name.substr(0, 15).c_str());
}

uint32_t GetCurrentThreadId()
{
    thread_local const uint32_t id = static_cast<uint32_t>(::syscall(SYS_gettid));
    return id;
}

void SetMainThread()
{
    Internal::Globals().mainThreadId.store(GetCurrentThreadId());
}

uint32_t GetMainThreadId()
{
    return Internal::Globals().mainThreadId.load();
}

bool IsMainThread()
{
    return GetCurrentThreadId() == GetMainThreadId();
}

void Sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
} // namespace OX_KERNEL_NS
