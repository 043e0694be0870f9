#pragma once

// Receives every log message, whatever target bits the logger has.

#include "KernelNamespace.h"

namespace OX_KERNEL_NS
{
class ILogListener
{
public:
    virtual ~ILogListener() = default;

    // letter: 'e', 'w', 'm', 't' or 'a' for the levels error to check. file is
    // the source file exactly as the caller passed it; message is the formatted
    // text without prefix or line end. Called under the logger's lock: an
    // implementation must neither log nor add or remove listeners.
    virtual void OnLog(char letter, const char* file, int line, const char* function, int verbosity,
                       const char* message) = 0;
};
} // namespace OX_KERNEL_NS
