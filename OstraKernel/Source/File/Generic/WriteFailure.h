#pragma once

// What the disk back ends remember of a failed write: once a write, flush,
// sync, close or replacement of a file fails, the file has failed for good
// (its Close answers false and a whole-file write is not put in place), and
// only the first failure is logged, so one broken file gives one message.

#include "KernelNamespace.h"

#include <string>

namespace OX_KERNEL_NS
{
class WriteFailure
{
public:
    // Logs "Failed to write "<path>": <reason>." (the path in its native form)
    // under function unless a failure was reported already.
    void Report(const char* function, const std::string& path, int error);
    bool HasFailed() const { return m_failed; }
    void Reset() { m_failed = false; }

private:
    bool m_failed = false;
};
} // namespace OX_KERNEL_NS
