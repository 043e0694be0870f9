#pragma once

// A fault on the main thread (SIGSEGV, SIGBUS, SIGFPE, SIGILL) logs its stack
// and ends the process at once: nothing runs after it, least of all a close
// or a save of the state the fault left. Faults on other threads go to the
// handler installed before (the kernel's, for its threads).

namespace ox
{
// Installs the handlers and the main thread's alternate signal stack; the
// calling thread is the main thread. Repeated calls do nothing.
void InstallFatalSignalHandlers();
} // namespace ox
