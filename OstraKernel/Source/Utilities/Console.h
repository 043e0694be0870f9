#pragma once

// The developer console window that mirrors log lines. The window itself is a
// later addition; until then GetConsole answers with an empty pointer, which
// the logger treats as "console disabled".

#include "KernelNamespace.h"

#include <memory>

namespace OX_KERNEL_NS
{
class ConsoleImpl
{
public:
    virtual ~ConsoleImpl() = default;
    virtual void Show(bool visible) = 0;
    virtual void Post(const char* file, int line, const char* function, int level, int verbosity,
                      const char* message) = 0;
};

std::shared_ptr<ConsoleImpl> GetConsole();
} // namespace OX_KERNEL_NS
