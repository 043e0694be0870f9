#pragma once

// The logger: the single sink of every log message. It formats the message,
// builds one line and writes it to each target that "OX_LOG_CONFIG" switches
// on (text file, HTML file, debugger output, stream writers, stdout, console
// window) and to every registered listener. Internal to the kernel: code logs
// through the entry points of Log.h.

#include "KernelNamespace.h"
#include "Threading/Mutex.h"
#include "Utilities/ILogListener.h"

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace OX_KERNEL_NS
{
class ConsoleImpl;
class IStreamWriter;

enum LogLevel : int
{
    LOG_LEVEL_ERROR = 0,
    LOG_LEVEL_WARNING = 1,
    LOG_LEVEL_INFO = 2,
    LOG_LEVEL_DEBUG = 3,
    LOG_LEVEL_CHECK = 4,
};

// Target bits, switched on and off by the words of "OX_LOG_CONFIG".
enum LogTarget : uint32_t
{
    LOG_TARGET_FILE = 0x01,
    LOG_TARGET_HTML = 0x02,
    LOG_TARGET_DEBUG = 0x04,
    LOG_TARGET_STREAM = 0x08,
    LOG_TARGET_CONSOLE = 0x10,
#if OX_KERNEL_PRIVATE
    // The private instance has no console window; its "console" bit does nothing.
    LOG_TARGET_STDOUT = 0x20,
    LOG_TARGET_ALL = 0x3F,
#else
    LOG_TARGET_CONSOLE_WITHOUT_DEBUGGER = 0x20,
    LOG_TARGET_STDOUT = 0x40,
    LOG_TARGET_ALL = 0x7F,
#endif
};

namespace Internal
{
class LoggerImpl
{
public:
    // Reads "OX_LOG_CONFIG" and puts the files into Util::GetLogFolder().
    LoggerImpl();
    // config: the text of "OX_LOG_CONFIG" (null when unset); logFolder: the
    // engine path of the folder of the log files.
    LoggerImpl(const char* config, const std::string& logFolder);
    ~LoggerImpl();
    LoggerImpl(const LoggerImpl&) = delete;
    LoggerImpl& operator=(const LoggerImpl&) = delete;

    // The process-wide logger, created on first call; null once it has been
    // released at process exit.
    static LoggerImpl* Instance();

    void LogError(const char* file, int line, const char* function, int verbosity, const char* format,
                  va_list args);
    void LogWarning(const char* file, int line, const char* function, int verbosity, const char* format,
                    va_list args);
    void LogInfo(const char* file, int line, const char* function, int verbosity, const char* format,
                 va_list args);
    void LogDebug(const char* file, int line, const char* function, int verbosity, const char* format,
                  va_list args);
#if !OX_KERNEL_PRIVATE
    // Logs at the check level only when the condition is false.
    void LogCheck(bool condition, const char* file, int line, const char* function, int verbosity,
                  const char* format, va_list args);
#endif

    // Formats the message (never cut short) and dispatches it.
    void Write(const char* file, int line, const char* function, int level, int verbosity, const char* format,
               va_list args);
    // Writes an already formatted message to every target and listener.
    void Dispatch(const char* file, int line, const char* function, int level, int verbosity,
                  const char* message);

    // Renames both log files; refused once either file is open. Null counts as "".
    bool SetBaseName(const char* name);

    // Null is ignored. Removing drops every registration of the object.
    void AddListener(std::shared_ptr<ILogListener> listener);
    void RemoveListener(const std::shared_ptr<ILogListener>& listener);
    void AddStreamWriter(std::shared_ptr<IStreamWriter> writer);
    void RemoveStreamWriter(const std::shared_ptr<IStreamWriter>& writer);

    bool IsEnabled() const
    {
        return m_enabled.load(std::memory_order_relaxed);
    }
    uint32_t GetTargets() const
    {
        return m_targets;
    }
    // Engine paths (backslash before the file name) of the two log files.
    std::string GetTextLogPath();
    std::string GetHtmlLogPath();

private:
    static constexpr size_t kPathSize = 260;
    static constexpr size_t kMessageBufferSize = 1024;

    void ReadConfig(const char* config);
    void UpdateEnabled();
    // Builds the line into m_line and returns the length of its location prefix.
    size_t FormatLine(const char* file, int line, const char* function, int level, int verbosity,
                      const char* message);
    void WriteTextFile();
    void WriteHtmlRow(const char* file, int line, const char* function, int level, int verbosity,
                      const char* message);

    std::vector<std::shared_ptr<IStreamWriter>> m_streamWriters;
    std::vector<std::shared_ptr<ILogListener>> m_listeners;
    std::shared_ptr<ConsoleImpl> m_console;
    std::string m_baseName;
    char m_logFolder[kPathSize] = {};
    char m_startStamp[16] = {};
    char m_textLogPath[kPathSize] = {};
    char m_htmlLogPath[kPathSize] = {};
    Mutex m_lock;
    uint32_t m_targets = 0;
    // Targets or listeners present: the one test a disabled log call makes.
    std::atomic<bool> m_enabled{false};
    bool m_debuggerAttached = false;
    std::string m_line;
    std::string m_htmlRow;
    std::string m_convertedMessage;
    FILE* m_textFile = nullptr;
    FILE* m_htmlFile = nullptr;
    // Each file is opened at most once per run; a failed open leaves it off.
    bool m_textFileTried = false;
    bool m_htmlFileTried = false;
    bool m_htmlHasFooter = false;
    uint32_t m_startTime = 0;
    uint32_t m_minutes = 0;
    uint32_t m_seconds = 0;
    uint32_t m_hundredths = 0;
};
} // namespace Internal
} // namespace OX_KERNEL_NS
