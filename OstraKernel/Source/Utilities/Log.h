#pragma once

// The log entry points: the only way into the logger. Each takes the caller's
// source file, line, qualified function name, a verbosity number (printed,
// never filtered on) and a printf format with its arguments.

#include "KernelNamespace.h"

namespace OX_KERNEL_NS
{
void LogError(const char* file, int line, const char* function, int verbosity, const char* format, ...)
    OX_PRINTF_FORMAT(5, 6);
void LogWarning(const char* file, int line, const char* function, int verbosity, const char* format, ...)
    OX_PRINTF_FORMAT(5, 6);
void LogInfo(const char* file, int line, const char* function, int verbosity, const char* format, ...)
    OX_PRINTF_FORMAT(5, 6);
void LogDebug(const char* file, int line, const char* function, int verbosity, const char* format, ...)
    OX_PRINTF_FORMAT(5, 6);
#if !OX_KERNEL_PRIVATE
// Logs at the check level only when the condition is false; the arguments are
// not formatted otherwise.
void LogCheck(bool condition, const char* file, int line, const char* function, int verbosity,
              const char* format, ...) OX_PRINTF_FORMAT(6, 7);
#endif
#if OX_KERNEL_PRIVATE
// Names the private instance's log files (the promotion library uses its own name).
void SetLogName(const char* name);
#endif
} // namespace OX_KERNEL_NS

// The assertion handler (ox_assert_internal, or oxprv_assert_internal in the
// private instance): logs "ASSERTION FAILED: <message>" at the error level with
// verbosity 0 under the caller's position and returns. It never stops the run.
#define OX_ASSERT_HANDLER OX_KERNEL_CAT(OX_KERNEL_NS, _assert_internal)
void OX_ASSERT_HANDLER(const char* file, int line, const char* function, const char* message);

// Call-site helpers. `function` is the qualified name of the reporting
// function as a literal, e.g. "ox::AsyncTask::RunAsync".
#define OX_LOG_ERROR(function, verbosity, ...)                                                               \
    ::OX_KERNEL_NS::LogError(__FILE__, __LINE__, function, verbosity, __VA_ARGS__)
#define OX_LOG_WARNING(function, verbosity, ...)                                                             \
    ::OX_KERNEL_NS::LogWarning(__FILE__, __LINE__, function, verbosity, __VA_ARGS__)
#define OX_LOG_INFO(function, verbosity, ...)                                                                \
    ::OX_KERNEL_NS::LogInfo(__FILE__, __LINE__, function, verbosity, __VA_ARGS__)
#define OX_LOG_DEBUG(function, verbosity, ...)                                                               \
    ::OX_KERNEL_NS::LogDebug(__FILE__, __LINE__, function, verbosity, __VA_ARGS__)

// Tests the condition inline and reports the bare function name and the
// condition's source text when it fails; execution goes on either way.
#define OX_ASSERT(condition)                                                                                 \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
            OX_ASSERT_HANDLER(__FILE__, __LINE__, __func__, #condition);                                     \
    } while (0)
