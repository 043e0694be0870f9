#include "Utilities/Console.h"

#include "Platform/Platform.h"
#include "Utilities/ConsoleOutput.h"
#include "Utilities/Utilities.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

// The console thread never logs: a poster waits for it while holding the
// logger's lock, so a log call from here would wait for itself.

namespace OX_KERNEL_NS
{
namespace
{
struct LevelStyle
{
    const char* letter;
    uint32_t kindColour;
    uint32_t messageColour;
};

constexpr LevelStyle kLevelStyles[] = {
    {"E", 0xFF4719, 0xFF704D}, // error
    {"W", 0xFFFF2D, 0xFFFF80}, // warning
    {"I", 0x3399FF, 0x8AC5FF}, // info
    {"D", 0x36FF36, 0x80FF80}, // debug
    {"#", 0xFF1921, 0xFF3D44}, // check
};
constexpr LevelStyle kOtherLevelStyle = {" ", 0xE1E1E1, 0xC0C0C0};

constexpr uint32_t kPunctuationColour = 0xC0C0C0;
constexpr uint32_t kTimeColour = 0x80FF00;
constexpr uint32_t kVerbosityColour = 0xFFC58A;
constexpr std::string_view kBackground = "\x1b[48;2;16;16;16m"; // 101010
constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

template <size_t N> void CopyCut(char (&destination)[N], const char* text)
{
    const size_t length = text ? ::strnlen(text, N - 1) : 0;
    if (length > 0)
        std::memcpy(destination, text, length);
    destination[length] = '\0';
}

void AppendColour(std::string& out, uint32_t rgb)
{
    char sequence[24];
    const int length = std::snprintf(sequence, sizeof(sequence), "\x1b[38;2;%u;%u;%um", (rgb >> 16) & 0xFFu,
                                     (rgb >> 8) & 0xFFu, rgb & 0xFFu);
    out.append(sequence, static_cast<size_t>(length));
}

void AppendPiece(std::string& out, bool coloured, uint32_t rgb, std::string_view text)
{
    if (coloured)
        AppendColour(out, rgb);
    out.append(text);
}

void AppendNumber(std::string& out, bool coloured, uint32_t rgb, const char* format, unsigned value)
{
    char digits[16];
    const int length = std::snprintf(digits, sizeof(digits), format, value);
    AppendPiece(out, coloured, rgb, std::string_view(digits, static_cast<size_t>(length)));
}

// The message as text a terminal shows and cannot be steered by: a character
// cut in half by the record's size is dropped, text that is not UTF-8 is taken
// as code page 1250 (as the log's text line takes it), and control characters
// other than tab and line feed (escape sequences among them) are replaced.
void AppendMessage(std::string& out, bool coloured, uint32_t rgb, const char* message)
{
    std::string_view text(message);
    std::string converted;
    if (!Util::IsValidUtf8(text))
    {
        size_t lead = text.size();
        for (size_t back = 1; back <= 3 && back <= text.size(); ++back)
        {
            if ((static_cast<unsigned char>(text[text.size() - back]) & 0xC0) != 0x80)
            {
                lead = text.size() - back;
                break;
            }
        }
        if (lead < text.size() && static_cast<unsigned char>(text[lead]) >= 0xC0 &&
            Util::IsValidUtf8(text.substr(0, lead)))
        {
            text = text.substr(0, lead);
        }
        else
        {
            converted = Util::Cp1250ToUtf8(text);
            text = converted;
        }
    }

    if (coloured)
        AppendColour(out, rgb);
    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n')
        {
            // The background ends with each terminal line and starts again on the next.
            if (coloured)
            {
                out.append(kReset);
                out.push_back('\n');
                out.append(kBackground);
                AppendColour(out, rgb);
            }
            else
            {
                out.push_back('\n');
            }
        }
        else if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
        {
            out.append(kReplacement);
        }
        else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(text[i + 1]) <= 0x9F)
        {
            // U+0080..U+009F: the C1 controls, which some terminals obey too.
            out.append(kReplacement);
            ++i;
        }
        else
        {
            out.push_back(static_cast<char>(byte));
        }
    }
}
} // namespace

ConsoleImpl::ConsoleImpl(std::shared_ptr<IConsoleOutput> output)
    : m_output(std::move(output)), m_ownerProcess(static_cast<int>(::getpid())),
      m_sync(std::make_unique<PoolSync>())
{
    std::memset(m_records, 0, sizeof(m_records));
}

ConsoleImpl::~ConsoleImpl()
{
    if (IsForkedChild())
    {
        // Left on purpose: see PoolSync.
        static_cast<void>(m_sync.release());
        return;
    }
    Close();
}

bool ConsoleImpl::IsForkedChild() const
{
    return static_cast<int>(::getpid()) != m_ownerProcess;
}

bool ConsoleImpl::Start()
{
    {
        std::lock_guard lock(m_sync->mutex);
        if (m_thread.IsStarted() || m_closing || !m_output)
            return false;
        m_startTick = Util::GetTimeMilliseconds();
        m_finished = false;
    }
    if (!m_thread.Start(&ConsoleImpl::ThreadMain, 0, this))
    {
        std::lock_guard lock(m_sync->mutex);
        m_finished = true;
        return false;
    }
    m_thread.SetName("Console");
    return true;
}

bool ConsoleImpl::Post(const char* file, int line, const char* function, int level, int verbosity,
                       const char* message)
{
    // A forked child has the records but not the thread that would release them.
    if (IsForkedChild())
        return false;

    std::unique_lock lock(m_sync->mutex);
    m_sync->recordReleased.wait(lock, [this] { return m_freeCount > 0 || m_closing || m_finished; });
    if (m_closing || m_finished)
        return false;

    ConsoleMessage& record = m_records[m_nextIndex];
    CopyCut(record.file, file);
    record.line = line;
    CopyCut(record.function, function);
    record.level = level;
    CopyCut(record.message, message);
    record.verbosity = verbosity;
    record.postTime = Util::GetTimeMilliseconds();
    record.reserved = 0;
    m_nextIndex = (m_nextIndex + 1) % kRecordCount;
    --m_freeCount;
    lock.unlock();
    m_sync->recordPosted.notify_one();
    return true;
}

void ConsoleImpl::ShowWindow(bool visible)
{
    m_visible.store(visible, std::memory_order_relaxed);
}

void ConsoleImpl::Close()
{
    // In a forked child the thread does not exist, and the lock may have been
    // held by it at the fork.
    if (IsForkedChild())
        return;
    {
        std::lock_guard lock(m_sync->mutex);
        m_closing = true;
    }
    m_sync->recordPosted.notify_all();
    m_sync->recordReleased.notify_all();
    if (m_thread.IsStarted())
        m_thread.Join();
}

uint32_t ConsoleImpl::GetFreeRecordCount() const
{
    std::lock_guard lock(m_sync->mutex);
    return m_freeCount;
}

int ConsoleImpl::ThreadMain(void* userData, Thread*)
{
    static_cast<ConsoleImpl*>(userData)->Run();
    return 0;
}

void ConsoleImpl::Run()
{
    for (;;)
    {
        const ConsoleMessage* record = nullptr;
        {
            std::unique_lock lock(m_sync->mutex);
            m_sync->recordPosted.wait(lock, [this] { return m_freeCount < kRecordCount || m_closing; });
            if (m_freeCount == kRecordCount)
                break; // closing, and every line is shown
            record = &m_records[(m_nextIndex + m_freeCount) % kRecordCount]; // the oldest in flight
        }
        // The record is this thread's until it is released.
        if (m_visible.load(std::memory_order_relaxed))
            Append(*record);
        {
            std::lock_guard lock(m_sync->mutex);
            ++m_freeCount;
        }
        m_sync->recordReleased.notify_one();
    }

    {
        std::lock_guard lock(m_sync->mutex);
        m_finished = true;
    }
    m_sync->recordReleased.notify_all();
}

void ConsoleImpl::Append(const ConsoleMessage& record)
{
    const uint32_t elapsed = Util::GetTimeMilliseconds() - m_startTick;
    const unsigned minutes = elapsed / 60000u;
    const unsigned seconds = (elapsed / 1000u) % 60u;
    const unsigned hundredths = (elapsed / 10u) % 100u;
    const size_t levelCount = sizeof(kLevelStyles) / sizeof(kLevelStyles[0]);
    const LevelStyle& style = (record.level >= 0 && static_cast<size_t>(record.level) < levelCount)
                                  ? kLevelStyles[record.level]
                                  : kOtherLevelStyle;
    const bool coloured = m_output->IsColoured();

    m_line.clear();
    if (coloured)
        m_line.append(kBackground);
    AppendPiece(m_line, coloured, kPunctuationColour, "[");
    AppendNumber(m_line, coloured, kTimeColour, "%3u", minutes);
    AppendPiece(m_line, coloured, kPunctuationColour, ":");
    AppendNumber(m_line, coloured, kTimeColour, "%02u", seconds);
    AppendPiece(m_line, coloured, kPunctuationColour, ".");
    AppendNumber(m_line, coloured, kTimeColour, "%02u", hundredths);
    AppendPiece(m_line, coloured, kPunctuationColour, "]:");
    AppendPiece(m_line, coloured, style.kindColour, style.letter);
    AppendPiece(m_line, coloured, kPunctuationColour, ":");
    char verbosity[16];
    const int verbosityLength = std::snprintf(verbosity, sizeof(verbosity), "%d", record.verbosity);
    AppendPiece(m_line, coloured, kVerbosityColour,
                std::string_view(verbosity, static_cast<size_t>(verbosityLength)));
    AppendPiece(m_line, coloured, kPunctuationColour, ": ");
    AppendMessage(m_line, coloured, style.messageColour, record.message);
    if (coloured)
        m_line.append(kReset);
    m_line.push_back('\n');
    m_output->Write(m_line);
}

namespace Internal
{
bool ParseConsoleConfig(const char* config, bool& visible)
{
    visible = false;
    if (!config)
        return true;
    std::vector<std::string> words;
    Util::Split(Util::Trim(config, " \t\r\n"), words, " ", false, true);
    for (const std::string& word : words)
    {
        if (word == "disable")
            return false;
        if (word == "hide")
            visible = false;
        else if (word == "show")
            visible = true;
    }
    return true;
}
} // namespace Internal

std::shared_ptr<ConsoleImpl> GetConsole()
{
    static std::mutex s_mutex;
    static std::shared_ptr<ConsoleImpl> s_console;
    static bool s_attempted = false;

    std::lock_guard lock(s_mutex);
    if (s_attempted)
        return s_console;

    bool visible = false;
    if (!Internal::ParseConsoleConfig(Util::GetEnvironmentVariable("OX_CONSOLE_CONFIG"), visible))
        return {};

    auto console = std::make_shared<ConsoleImpl>(std::make_shared<CConsoleStreamOutput>(stderr));
    if (!console->Start())
        console.reset();
    s_attempted = true;
    if (console)
        console->ShowWindow(visible);
    s_console = console;
    return s_console;
}
} // namespace OX_KERNEL_NS
