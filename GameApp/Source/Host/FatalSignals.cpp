#include "Host/FatalSignals.h"

#include "Platform/Platform.h"
#include "Utilities/Log.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace ox
{
namespace
{
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kAlternateStackSize = 256 * 1024;
struct sigaction s_previous[4];
pid_t s_mainThread = 0;

int IndexOf(int signalNumber)
{
    for (int i = 0; i < 4; ++i)
    {
        if (kSignals[i] == signalNumber)
            return i;
    }
    return 0;
}

void OnFatalSignal(int signalNumber, siginfo_t*, void*)
{
    if (static_cast<pid_t>(syscall(SYS_gettid)) != s_mainThread)
    {
        // Another thread: its own handler decides; the instruction runs again.
        sigaction(signalNumber, &s_previous[IndexOf(signalNumber)], nullptr);
        return;
    }
    const std::string stack = Util::GetCallStack(15);
    for (int i = 0; i < 3; ++i)
        OX_LOG_ERROR("Application::SehExceptionFilter", 1, "  ");
    std::printf("%s", stack.c_str());
    std::fflush(stdout);
    for (int i = 0; i < 3; ++i)
        OX_LOG_ERROR("Application::SehExceptionFilter", 1, "  ");
    OX_LOG_ERROR("Application::SehExceptionFilter", 0, "Stack:\n%s", stack.c_str());
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}
} // namespace

void InstallFatalSignalHandlers()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       s_mainThread = static_cast<pid_t>(syscall(SYS_gettid));
                       // A stack overflow leaves no stack for the handler.
                       stack_t alternate = {};
                       alternate.ss_sp = std::malloc(kAlternateStackSize);
                       alternate.ss_size = kAlternateStackSize;
                       if (alternate.ss_sp != nullptr)
                           sigaltstack(&alternate, nullptr);
                       struct sigaction action = {};
                       action.sa_sigaction = &OnFatalSignal;
                       action.sa_flags = SA_SIGINFO | SA_ONSTACK;
                       sigemptyset(&action.sa_mask);
                       for (int i = 0; i < 4; ++i)
                           sigaction(kSignals[i], &action, &s_previous[i]);
                   });
}
} // namespace ox
