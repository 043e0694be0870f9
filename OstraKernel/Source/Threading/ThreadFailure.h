#pragma once

// How a kernel thread reports an exception that ended its body. Shared by the
// thread wrapper and by workers that must settle their state after logging.

#include "KernelNamespace.h"

#include <exception>

namespace OX_KERNEL_NS::Internal
{
// Logs "Thread failed with error: <what>" for a standard exception; any other
// exception ends the body silently.
void ReportThreadFailure(const std::exception_ptr& failure);
} // namespace OX_KERNEL_NS::Internal
