#include "Utilities/Logger.h"

#include "IO/IStreamWriter.h"
#include "KernelGlobals.h"
#include "Platform/Platform.h"
#include "Utilities/Console.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string_view>
#include <vector>

namespace OX_KERNEL_NS::Internal
{
namespace
{
struct TargetWord
{
    std::string_view word;
    uint32_t bits;
};

constexpr TargetWord kTargetWords[] = {
    {"file", LOG_TARGET_FILE},
    {"html", LOG_TARGET_HTML},
    {"debug", LOG_TARGET_DEBUG},
    {"stream", LOG_TARGET_STREAM},
    {"console", LOG_TARGET_CONSOLE},
#if !OX_KERNEL_PRIVATE
    {"console-without-debugger", LOG_TARGET_CONSOLE_WITHOUT_DEBUGGER},
#endif
    {"stdout", LOG_TARGET_STDOUT},
    {"all", LOG_TARGET_ALL},
};

// The targets that need the text line.
constexpr uint32_t kLineTargets = LOG_TARGET_FILE | LOG_TARGET_DEBUG | LOG_TARGET_STREAM | LOG_TARGET_STDOUT;

constexpr int kLevelCount = 5;
constexpr char kLineLetters[kLevelCount + 1] = "EWID#";
constexpr char kListenerLetters[kLevelCount + 1] = "ewmta";

constexpr const char* kHtmlKindCells[kLevelCount] = {
    "<td class=\"kind-error\">E</td><td class=\"symbol\">:</td>",
    "<td class=\"kind-warning\">W</td><td class=\"symbol\">:</td>",
    "<td class=\"kind-info\">I</td><td class=\"symbol\">:</td>",
    "<td class=\"kind-debug\">#</td><td class=\"symbol\">:</td>",
    "<td class=\"kind-assert\">I</td><td class=\"symbol\">:</td>",
};

constexpr const char* kHtmlMessageCells[kLevelCount] = {
    "<td class=\"message-error\">", "<td class=\"message-warning\">", "<td class=\"message-info\">",
    "<td class=\"message-debug\">", "<td class=\"message-assert\">",
};

// Every row overwrites the footer of the previous one, so the file is a
// complete document after each message.
constexpr std::string_view kHtmlFooter = "</table></body></html>";

constexpr std::string_view kHtmlHeader =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
    "\"http://www.w3.org/TR/html4/loose.dtd\">\n"
    "<html>\n"
    "<head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
    "<title>Log</title>\n"
    "<style type=\"text/css\">\n"
    "body { background-color: #161616; color: #FF8080; font-family: Consolas, \"Courier New\", monospace; }\n"
    ".button { background-color: #323232; color: #C0C0C0; cursor: pointer; font-size: 10pt; line-height: "
    "10pt;"
    " border-bottom: 1px solid #C0C0C0; padding: 3px 3px 5px 3px; margin-bottom: 3px; }\n"
    "table, tr, td { border: none; outline: none; padding: 0; }\n"
    "td { font-size: 10pt; line-height: 10pt; border-collapse: separate; border-spacing: 0; white-space: "
    "pre; }\n"
    ".kind-debug { color: #36FF36; }\n"
    ".kind-warning { color: #FFFF2D; }\n"
    ".kind-error { color: #FF4719; }\n"
    ".kind-info { color: #3399FF; }\n"
    ".kind-assert { color: #FF1921; }\n"
    ".message-debug { color: #80FF80; }\n"
    ".message-warning { color: #FFFF80; }\n"
    ".message-error { color: #FF704D; }\n"
    ".message-info { color: #8AC5FF; }\n"
    ".message-assert { color: #FF3D44; }\n"
    ".time { color: #80FF00; text-align: right; }\n"
    ".symbol { color: #C0C0C0; }\n"
    ".file { color: #80C0A0; }\n"
    ".function { color: #D0D030; }\n"
    ".line { color: #FFC070; text-align: right; }\n"
    ".level { color: #FFC070; text-align: right; }\n"
    "</style>\n"
    "<script type=\"text/javascript\">\n"
    "function toggle(self, selectorName)\n"
    "{\n"
    "    var elements = document.getElementsByClassName(selectorName);\n"
    "    for (var i = 0; i < elements.length; ++i)\n"
    "    {\n"
    "        var element = elements[i];\n"
    "        var display = (element.style.display == \"none\") ? \"table-cell\" : \"none\";\n"
    "        element.style.display = display;\n"
    "        if (element.previousElementSibling)\n"
    "            element.previousElementSibling.style.display = display;\n"
    "        if (element.nextElementSibling)\n"
    "            element.nextElementSibling.style.display = display;\n"
    "    }\n"
    "}\n"
    "</script>\n"
    "</head>\n"
    "<body onload=\"toggle(this, 'file'); toggle(this, 'line'); toggle(this, 'function');\">\n"
    "<div class=\"button\" onclick=\"toggle(this, 'file'); toggle(this, 'line'); toggle(this, "
    "'function');\">Toggle Details</div>\n"
    "<table>";

// The part of a source file name after its last folder separator.
const char* ShownFileName(const char* file)
{
    const char* shown = file;
    for (const char* c = file; *c != '\0'; ++c)
    {
        if (*c == '/' || *c == '\\')
            shown = c + 1;
    }
    return shown;
}

void AppendFormat(std::string& out, const char* format, ...) OX_PRINTF_FORMAT(2, 3);

void AppendFormat(std::string& out, const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    va_list retry;
    va_copy(retry, args);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (length > 0 && static_cast<size_t>(length) < sizeof(buffer))
    {
        out.append(buffer, static_cast<size_t>(length));
    }
    else if (length > 0)
    {
        const size_t start = out.size();
        out.resize(start + static_cast<size_t>(length));
        // The terminator lands on the string's own terminator.
        std::vsnprintf(out.data() + start, static_cast<size_t>(length) + 1, format, retry);
    }
    va_end(retry);
}

// Copies as much of the text as fits with its terminator: the paths are fixed
// buffers, and a path too long for them is refused by the file system anyway.
template <size_t N> void CopyCut(char (&destination)[N], std::string_view text)
{
    const size_t length = std::min(text.size(), N - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

void WriteAll(FILE* file, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), file);
}
} // namespace

LoggerImpl::LoggerImpl() : LoggerImpl(Util::GetEnvironmentVariable("OX_LOG_CONFIG"), Util::GetLogFolder()) {}

LoggerImpl::LoggerImpl(const char* config, const std::string& logFolder)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(m_startStamp, sizeof(m_startStamp), "%Y%m%d_%H%M", &local);

    CopyCut(m_logFolder, logFolder);
    const size_t folderLength = std::strlen(m_logFolder);
    if (folderLength > 0 && m_logFolder[folderLength - 1] != '\\' && folderLength + 1 < sizeof(m_logFolder))
    {
        m_logFolder[folderLength] = '\\';
        m_logFolder[folderLength + 1] = '\0';
    }

    SetBaseName("log");
    m_startTime = Util::GetTimeMilliseconds();

#if !OX_KERNEL_PRIVATE
    m_debuggerAttached = Util::IsDebuggerAttached();
    if (m_debuggerAttached)
        m_targets |= LOG_TARGET_DEBUG;
#endif
    ReadConfig(config);

#if !OX_KERNEL_PRIVATE
    m_console = GetConsole();
    const bool consoleWanted =
        (m_targets & LOG_TARGET_CONSOLE) != 0 ||
        ((m_targets & LOG_TARGET_CONSOLE_WITHOUT_DEBUGGER) != 0 && !m_debuggerAttached);
    if (m_console && !consoleWanted)
        m_console->ShowWindow(false);
#endif
    UpdateEnabled();
}

LoggerImpl::~LoggerImpl()
{
    if (m_textFile)
        std::fclose(m_textFile);
    if (m_htmlFile)
        std::fclose(m_htmlFile);
}

LoggerImpl* LoggerImpl::Instance()
{
    KernelGlobals& globals = Globals();
    if (LoggerImpl* logger = globals.loggerRaw.load(std::memory_order_acquire))
        return logger;

    std::lock_guard lock(globals.loggerCreationMutex);
    if (globals.loggerReleased)
        return nullptr;
    if (!globals.logger)
    {
        globals.logger = std::make_shared<LoggerImpl>();
        globals.loggerRaw.store(globals.logger.get(), std::memory_order_release);
    }
    return globals.logger.get();
}

void LoggerImpl::LogError(const char* file, int line, const char* function, int verbosity, const char* format,
                          va_list args)
{
    Write(file, line, function, LOG_LEVEL_ERROR, verbosity, format, args);
}

void LoggerImpl::LogWarning(const char* file, int line, const char* function, int verbosity,
                            const char* format, va_list args)
{
    Write(file, line, function, LOG_LEVEL_WARNING, verbosity, format, args);
}

void LoggerImpl::LogInfo(const char* file, int line, const char* function, int verbosity, const char* format,
                         va_list args)
{
    Write(file, line, function, LOG_LEVEL_INFO, verbosity, format, args);
}

void LoggerImpl::LogDebug(const char* file, int line, const char* function, int verbosity, const char* format,
                          va_list args)
{
    Write(file, line, function, LOG_LEVEL_DEBUG, verbosity, format, args);
}

#if !OX_KERNEL_PRIVATE
void LoggerImpl::LogCheck(bool condition, const char* file, int line, const char* function, int verbosity,
                          const char* format, va_list args)
{
    if (!condition)
        Write(file, line, function, LOG_LEVEL_CHECK, verbosity, format, args);
}
#endif

void LoggerImpl::Write(const char* file, int line, const char* function, int level, int verbosity,
                       const char* format, va_list args)
{
    // Disabled logging must cost this one test and nothing else.
    if (!m_enabled.load(std::memory_order_relaxed))
        return;

    char buffer[kMessageBufferSize];
    va_list attempt;
    va_copy(attempt, args);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, attempt);
    va_end(attempt);
    if (length < 0)
        return;
    if (static_cast<size_t>(length) < sizeof(buffer))
    {
        Dispatch(file, line, function, level, verbosity, buffer);
        return;
    }

    // vsnprintf reported the whole length, so one retry at that size fits.
    std::vector<char> large(static_cast<size_t>(length) + 1);
    va_copy(attempt, args);
    std::vsnprintf(large.data(), large.size(), format, attempt);
    va_end(attempt);
    Dispatch(file, line, function, level, verbosity, large.data());
}

void LoggerImpl::Dispatch(const char* file, int line, const char* function, int level, int verbosity,
                          const char* message)
{
    if (!m_enabled.load(std::memory_order_relaxed))
        return;
    file = file ? file : "";
    function = function ? function : "";
    message = message ? message : "";

    ScopedLock lock(m_lock);
    m_line.clear();

    const uint32_t elapsed = Util::GetTimeMilliseconds() - m_startTime;
    m_minutes = elapsed / 60000u;
    m_seconds = (elapsed / 1000u) % 60u;
    m_hundredths = (elapsed / 10u) % 100u;

    const uint32_t targets = m_targets;
    // Messages that are not UTF-8 are taken as code page 1250 text.
    const char* shownMessage = message;
    if ((targets & (kLineTargets | LOG_TARGET_HTML)) != 0 && !Util::IsValidUtf8(message))
    {
        m_convertedMessage = Util::Cp1250ToUtf8(message);
        shownMessage = m_convertedMessage.c_str();
    }

    size_t prefixLength = 0;
    if ((targets & kLineTargets) != 0)
        prefixLength = FormatLine(file, line, function, level, verbosity, shownMessage);
    const char* messagePart = m_line.c_str() + prefixLength;

    if ((targets & LOG_TARGET_FILE) != 0)
        WriteTextFile();
    if ((targets & LOG_TARGET_HTML) != 0)
        WriteHtmlRow(file, line, function, level, verbosity, shownMessage);
    if ((targets & LOG_TARGET_STREAM) != 0)
    {
        for (const std::shared_ptr<IStreamWriter>& writer : m_streamWriters)
        {
            writer->WriteText(messagePart);
            writer->Write(static_cast<uint8_t>(0x0A));
        }
    }

    const char letter = (level >= 0 && level < kLevelCount) ? kListenerLetters[level] : ' ';
    for (const std::shared_ptr<ILogListener>& listener : m_listeners)
        listener->OnLog(letter, file, line, function, verbosity, message);

    // Linux has no debug-string channel; a debugger shows stderr.
    if ((targets & LOG_TARGET_DEBUG) != 0)
    {
        std::fputs(messagePart, stderr);
        std::fputc('\n', stderr);
    }
    if ((targets & LOG_TARGET_STDOUT) != 0)
        std::puts(messagePart);

#if !OX_KERNEL_PRIVATE
    const bool toConsole = (targets & LOG_TARGET_CONSOLE) != 0 ||
                           ((targets & LOG_TARGET_CONSOLE_WITHOUT_DEBUGGER) != 0 && !m_debuggerAttached);
    if (m_console && toConsole)
        m_console->Post(file, line, function, level, verbosity, message);
#endif
}

bool LoggerImpl::SetBaseName(const char* name)
{
    ScopedLock lock(m_lock);
    if (m_textFile || m_htmlFile)
        return false;
    m_baseName = name ? name : "";
    const std::string stem = std::string(m_logFolder) + m_baseName + "_" + m_startStamp;
    CopyCut(m_textLogPath, stem + ".txt");
    CopyCut(m_htmlLogPath, stem + ".html");
    return true;
}

void LoggerImpl::AddListener(std::shared_ptr<ILogListener> listener)
{
    if (!listener)
        return;
    ScopedLock lock(m_lock);
    m_listeners.push_back(std::move(listener));
    UpdateEnabled();
}

void LoggerImpl::RemoveListener(const std::shared_ptr<ILogListener>& listener)
{
    ScopedLock lock(m_lock);
    std::erase(m_listeners, listener);
    UpdateEnabled();
}

void LoggerImpl::AddStreamWriter(std::shared_ptr<IStreamWriter> writer)
{
    if (!writer)
        return;
    ScopedLock lock(m_lock);
    m_streamWriters.push_back(std::move(writer));
}

void LoggerImpl::RemoveStreamWriter(const std::shared_ptr<IStreamWriter>& writer)
{
    ScopedLock lock(m_lock);
    std::erase(m_streamWriters, writer);
}

std::string LoggerImpl::GetTextLogPath()
{
    ScopedLock lock(m_lock);
    return m_textLogPath;
}

std::string LoggerImpl::GetHtmlLogPath()
{
    ScopedLock lock(m_lock);
    return m_htmlLogPath;
}

void LoggerImpl::ReadConfig(const char* config)
{
    if (!config)
        return;
    std::vector<std::string> words;
    Util::Split(Util::Trim(config, " \t\r\n"), words, " ", false, true);
    for (const std::string& word : words)
    {
        const char sign = word[0];
        if (sign != '+' && sign != '-')
            continue;
        const std::string_view name = std::string_view(word).substr(1);
        for (const TargetWord& target : kTargetWords)
        {
            if (target.word != name)
                continue;
            if (sign == '+')
                m_targets |= target.bits;
            else
                m_targets &= ~target.bits;
            break;
        }
    }
}

void LoggerImpl::UpdateEnabled()
{
    m_enabled.store(m_targets != 0 || !m_listeners.empty(), std::memory_order_relaxed);
}

size_t LoggerImpl::FormatLine(const char* file, int line, const char* function, int level, int verbosity,
                              const char* message)
{
    AppendFormat(m_line, "[%-35s][%4d][%-45s]", ShownFileName(file), line, function);
    const size_t prefixLength = m_line.size();
    const char letter = (level >= 0 && level < kLevelCount) ? kLineLetters[level] : ' ';
    AppendFormat(m_line, "[%3d:%02d.%02d]:%c:%d: %s", static_cast<int>(m_minutes),
                 static_cast<int>(m_seconds), static_cast<int>(m_hundredths), letter, verbosity, message);
    return prefixLength;
}

void LoggerImpl::WriteTextFile()
{
    if (!m_textFileTried)
    {
        m_textFileTried = true;
        m_textFile = std::fopen(Util::ToOsPath(m_textLogPath).c_str(), "wb");
        if (m_textFile)
        {
            WriteAll(m_textFile, "\xEF\xBB\xBF");
            std::fflush(m_textFile);
        }
    }
    if (!m_textFile)
        return;
    WriteAll(m_textFile, m_line);
    // The files are read on Windows too: lines end with CR LF on every platform.
    WriteAll(m_textFile, "\r\n");
    std::fflush(m_textFile);
}

void LoggerImpl::WriteHtmlRow(const char* file, int line, const char* function, int level, int verbosity,
                              const char* message)
{
    if (!m_htmlFileTried)
    {
        m_htmlFileTried = true;
        m_htmlFile = std::fopen(Util::ToOsPath(m_htmlLogPath).c_str(), "wb");
        if (m_htmlFile)
        {
            WriteAll(m_htmlFile, kHtmlHeader);
            std::fflush(m_htmlFile);
        }
    }
    if (!m_htmlFile)
        return;

    const bool knownLevel = level >= 0 && level < kLevelCount;
    std::string& row = m_htmlRow;
    row.clear();
    row += "<tr><td class=\"symbol\">[</td><td class=\"file\">";
    row += Util::EscapeXml(ShownFileName(file));
    row += "</td><td class=\"symbol\">][</td>";
    AppendFormat(row, "<td class=\"line\">%d</td>", line);
    row += "<td class=\"symbol\">][</td><td class=\"function\">";
    row += Util::EscapeXml(function);
    row += "</td><td class=\"symbol\">]</td><td class=\"symbol\">[</td>";
    AppendFormat(row,
                 "<td class=\"time\">%d<span class=\"symbol\">:</span>%02d<span "
                 "class=\"symbol\">.</span>%02d</td>",
                 static_cast<int>(m_minutes), static_cast<int>(m_seconds), static_cast<int>(m_hundredths));
    row += "<td class=\"symbol\">]:</td>";
    row += knownLevel ? kHtmlKindCells[level] : "";
    AppendFormat(row, "<td class=\"level\">%d</td><td class=\"symbol\">:</td>", verbosity);
    // An unknown level gets no kind cells and a plain message cell, so the row stays well formed.
    row += knownLevel ? kHtmlMessageCells[level] : "<td>";
    row += Util::EscapeXml(message);
    row += "</td></tr>";
    row += kHtmlFooter;

    if (m_htmlHasFooter)
        std::fseek(m_htmlFile, -static_cast<long>(kHtmlFooter.size()), SEEK_END);
    WriteAll(m_htmlFile, row);
    std::fflush(m_htmlFile);
    m_htmlHasFooter = true;
}
} // namespace OX_KERNEL_NS::Internal
