#pragma once

// Whether a log line would go anywhere, for callers whose log arguments cost
// work to build (a text made per call): they test it first and then log as
// usual through Log.h. It is a single relaxed load, and false once the
// logger is gone at process exit.

#include "KernelNamespace.h"

namespace OX_KERNEL_NS
{
bool IsLogEnabled();
} // namespace OX_KERNEL_NS
