#include "Utilities/Log.h"

#include "Utilities/LogEnabled.h"
#include "Utilities/Logger.h"

#include <cstdarg>

namespace OX_KERNEL_NS
{
// The logger is gone during the last moments of process exit; calls then do nothing.

void LogError(const char* file, int line, const char* function, int verbosity, const char* format, ...)
{
    Internal::LoggerImpl* logger = Internal::LoggerImpl::Instance();
    if (!logger)
        return;
    va_list args;
    va_start(args, format);
    logger->LogError(file, line, function, verbosity, format, args);
    va_end(args);
}

void LogWarning(const char* file, int line, const char* function, int verbosity, const char* format, ...)
{
    Internal::LoggerImpl* logger = Internal::LoggerImpl::Instance();
    if (!logger)
        return;
    va_list args;
    va_start(args, format);
    logger->LogWarning(file, line, function, verbosity, format, args);
    va_end(args);
}

void LogInfo(const char* file, int line, const char* function, int verbosity, const char* format, ...)
{
    Internal::LoggerImpl* logger = Internal::LoggerImpl::Instance();
    if (!logger)
        return;
    va_list args;
    va_start(args, format);
    logger->LogInfo(file, line, function, verbosity, format, args);
    va_end(args);
}

void LogDebug(const char* file, int line, const char* function, int verbosity, const char* format, ...)
{
    Internal::LoggerImpl* logger = Internal::LoggerImpl::Instance();
    if (!logger)
        return;
    va_list args;
    va_start(args, format);
    logger->LogDebug(file, line, function, verbosity, format, args);
    va_end(args);
}

bool IsLogEnabled()
{
    const Internal::LoggerImpl* logger = Internal::LoggerImpl::Instance();
    return logger && logger->IsEnabled();
}

#if !OX_KERNEL_PRIVATE
void LogCheck(bool condition, const char* file, int line, const char* function, int verbosity,
              const char* format, ...)
{
    Internal::LoggerImpl* logger = Internal::LoggerImpl::Instance();
    if (!logger)
        return;
    va_list args;
    va_start(args, format);
    logger->LogCheck(condition, file, line, function, verbosity, format, args);
    va_end(args);
}
#endif

#if OX_KERNEL_PRIVATE
void SetLogName(const char* name)
{
    if (Internal::LoggerImpl* logger = Internal::LoggerImpl::Instance())
        logger->SetBaseName(name);
}
#endif
} // namespace OX_KERNEL_NS

void OX_ASSERT_HANDLER(const char* file, int line, const char* function, const char* message)
{
    OX_KERNEL_NS::LogError(file, line, function, 0, "ASSERTION FAILED: %s", message ? message : "");
}
