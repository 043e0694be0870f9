#include "Utilities/Console.h"
#include "Platform/Clock.h"
#include "Utilities/ConsoleOutput.h"
#include "Utilities/Logger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using namespace std::chrono_literals;

constexpr auto kPatience = 10s;

// Captures the console's lines; a closed gate holds the console thread inside
// Write, as a slow terminal would.
class CapturedOutput final : public ox::IConsoleOutput
{
public:
    explicit CapturedOutput(bool coloured = false) : m_coloured(coloured) {}

    bool IsColoured() const override { return m_coloured; }

    void Write(std::string_view line) override
    {
        std::unique_lock lock(m_mutex);
        ++m_writersInside;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_gateOpen; });
        --m_writersInside;
        m_lines.emplace_back(line);
        m_changed.notify_all();
    }

    void SetGate(bool open)
    {
        std::lock_guard lock(m_mutex);
        m_gateOpen = open;
        m_changed.notify_all();
    }

    bool WaitForBlockedWriter()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [this] { return m_writersInside > 0; });
    }

    bool WaitForLines(size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [&] { return m_lines.size() >= count; });
    }

    std::vector<std::string> Lines()
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    const bool m_coloured;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_gateOpen = true;
    int m_writersInside = 0;
    std::vector<std::string> m_lines;
};

std::atomic<uint32_t> g_consoleNow{0};
uint32_t ConsoleManualClock()
{
    return g_consoleNow.load();
}

class ConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_consoleNow = 1000;
        ox::Util::SetTimeSource(&ConsoleManualClock);
    }
    void TearDown() override
    {
        if (m_output)
            m_output->SetGate(true);
        m_console.reset();
        ox::Util::SetTimeSource(nullptr);
    }

    // A started, shown console writing to m_output.
    ox::ConsoleImpl& MakeConsole(bool coloured = false)
    {
        m_output = std::make_shared<CapturedOutput>(coloured);
        m_console = std::make_unique<ox::ConsoleImpl>(m_output);
        EXPECT_TRUE(m_console->Start());
        m_console->ShowWindow(true);
        return *m_console;
    }

    bool Post(const std::string& message, int level = ox::LOG_LEVEL_INFO, int verbosity = 0)
    {
        return m_console->Post("unit.cpp", 12, "ox::Unit::Run", level, verbosity, message.c_str());
    }

    // Every line posted so far, once the console has shown them.
    std::vector<std::string> ShownLines(size_t count)
    {
        EXPECT_TRUE(m_output->WaitForLines(count));
        return m_output->Lines();
    }

    std::shared_ptr<CapturedOutput> m_output;
    std::unique_ptr<ox::ConsoleImpl> m_console;
};

std::string Numbered(int i)
{
    return "line " + std::to_string(i);
}

// The message part of a plain line.
std::string MessageOf(const std::string& line)
{
    const size_t start = line.find(": ");
    return start == std::string::npos ? line : line.substr(start + 2, line.size() - start - 3);
}

TEST(ConsoleConfig, WordsSetVisibilityOrDisable)
{
    struct Case
    {
        const char* config;
        bool enabled;
        bool visible;
    };
    const Case cases[] = {
        {nullptr, true, false},         {"", true, false},
        {"show", true, true},           {" \t show \r\n", true, true},
        {"show hide", true, false},     {"hide show", true, true},
        {"show   other", true, true},   {"show disable", false, false},
        {"disable show", false, false}, {"SHOW", true, false},
        {"show\thide", true, false}, // a tab does not separate words: one unknown word
    };
    for (const Case& c : cases)
    {
        bool visible = !c.visible;
        EXPECT_EQ(ox::Internal::ParseConsoleConfig(c.config, visible), c.enabled)
            << (c.config ? c.config : "null");
        if (c.enabled)
        {
            EXPECT_EQ(visible, c.visible) << (c.config ? c.config : "null");
        }
    }
}

TEST_F(ConsoleTest, PlainLineShowsTimeSinceStartLevelVerbosityAndMessage)
{
    MakeConsole();
    struct Case
    {
        int level;
        int verbosity;
        uint32_t elapsed;
        const char* expected;
    };
    const Case cases[] = {
        {ox::LOG_LEVEL_ERROR, 0, 0, "[  0:00.00]:E:0: text\n"},
        {ox::LOG_LEVEL_WARNING, 3, 5370, "[  0:05.37]:W:3: text\n"},
        {ox::LOG_LEVEL_INFO, 5, 61 * 60000 + 5370, "[ 61:05.37]:I:5: text\n"},
        {ox::LOG_LEVEL_DEBUG, -1, 999, "[  0:00.99]:D:-1: text\n"},
        {ox::LOG_LEVEL_CHECK, 12, 60000, "[  1:00.00]:#:12: text\n"},
        {7, 0, 0, "[  0:00.00]: :0: text\n"},
    };
    size_t shown = 0;
    for (const Case& c : cases)
    {
        // The time is that of the display, counted from the console's start.
        g_consoleNow = 1000 + c.elapsed;
        ASSERT_TRUE(Post("text", c.level, c.verbosity));
        EXPECT_EQ(ShownLines(++shown).back(), c.expected);
    }
}

TEST_F(ConsoleTest, ColouredLineUsesTheLevelColours)
{
    MakeConsole(true);
    const std::string punctuation = "\x1b[38;2;192;192;192m";
    const std::string time = "\x1b[38;2;128;255;0m";
    EXPECT_TRUE(Post("boom", ox::LOG_LEVEL_ERROR, 2));
    EXPECT_EQ(ShownLines(1).back(), "\x1b[48;2;16;16;16m" + punctuation + "[" + time + "  0" + punctuation +
                                        ":" + time + "00" + punctuation + "." + time + "00" + punctuation +
                                        "]:" + "\x1b[38;2;255;71;25mE" + punctuation + ":" +
                                        "\x1b[38;2;255;197;138m2" + punctuation + ": " +
                                        "\x1b[38;2;255;112;77mboom" + "\x1b[0m\n");

    struct Case
    {
        int level;
        std::string kind;    // kind colour and letter
        std::string message; // message colour
    };
    const Case cases[] = {
        {ox::LOG_LEVEL_WARNING, "\x1b[38;2;255;255;45mW", "\x1b[38;2;255;255;128m"},
        {ox::LOG_LEVEL_INFO, "\x1b[38;2;51;153;255mI", "\x1b[38;2;138;197;255m"},
        {ox::LOG_LEVEL_DEBUG, "\x1b[38;2;54;255;54mD", "\x1b[38;2;128;255;128m"},
        {ox::LOG_LEVEL_CHECK, "\x1b[38;2;255;25;33m#", "\x1b[38;2;255;61;68m"},
        {-3, "\x1b[38;2;225;225;225m ", "\x1b[38;2;192;192;192m"},
    };
    size_t shown = 1;
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Post("text", c.level));
        const std::string line = ShownLines(++shown).back();
        EXPECT_NE(line.find(c.kind + punctuation + ":"), std::string::npos) << c.level;
        EXPECT_NE(line.find(c.message + "text\x1b[0m\n"), std::string::npos) << c.level;
    }

    // Each terminal line of a message ends its colours and starts them again.
    ASSERT_TRUE(Post("a\nb", ox::LOG_LEVEL_INFO));
    EXPECT_NE(
        ShownLines(++shown).back().find("a\x1b[0m\n\x1b[48;2;16;16;16m\x1b[38;2;138;197;255mb\x1b[0m\n"),
        std::string::npos);
}

TEST_F(ConsoleTest, MessageIsCutToItsRecordAndMadeSafeForATerminal)
{
    MakeConsole();
    struct Case
    {
        std::string message;
        std::string shown;
    };
    const std::string replaced = "\xEF\xBF\xBD"; // U+FFFD
    const std::string twoThousand(2000, 'x');
    const std::string cutCharacter = std::string(1022, 'a') + "\xC3\xA9"; // é across the 1023-byte cut
    const Case cases[] = {
        {twoThousand, std::string(1023, 'x')},
        {cutCharacter, std::string(1022, 'a')},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"\x8A", "\xC5\xA0"}, // not UTF-8: code page 1250, as in the log's text line
        {"a\x1b[2Jb\rc\x7F", "a" + replaced + "[2Jb" + replaced + "c" + replaced},
        {std::string("x\xC2\x9B") + "1m", "x" + replaced + "1m"}, // U+009B, a C1 control
        {"tab\there", "tab\there"},
        {"", ""},
    };
    size_t shown = 0;
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Post(c.message));
        EXPECT_EQ(MessageOf(ShownLines(++shown).back()), c.shown) << c.message.substr(0, 40);
    }

    // A line feed in a message starts a new terminal line.
    ASSERT_TRUE(Post("Stack:\nframe"));
    EXPECT_EQ(ShownLines(++shown).back(), "[  0:00.00]:I:0: Stack:\nframe\n");
}

TEST_F(ConsoleTest, HiddenConsoleReleasesItsRecordsWithoutWriting)
{
    ox::ConsoleImpl& console = MakeConsole();
    console.ShowWindow(false);
    EXPECT_FALSE(console.IsVisible());
    // More lines than records: a hidden console must still make room.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(Post(Numbered(i)));
    // Visibility counts when a line is shown, so let the hidden ones pass first.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (console.GetFreeRecordCount() < ox::ConsoleImpl::kRecordCount &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);

    console.ShowWindow(true);
    ASSERT_TRUE(Post("visible"));
    const std::vector<std::string> lines = ShownLines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(MessageOf(lines[0]), "visible");
    console.Close();
    EXPECT_EQ(console.GetFreeRecordCount(), ox::ConsoleImpl::kRecordCount);
}

TEST_F(ConsoleTest, FullPoolMakesThePosterWaitAndLosesNothing)
{
    ox::ConsoleImpl& console = MakeConsole();
    m_output->SetGate(false);

    constexpr int kLines = 200;
    std::atomic<int> posted{0};
    std::thread poster(
        [&]
        {
            for (int i = 0; i < kLines; ++i)
            {
                EXPECT_TRUE(Post(Numbered(i)));
                posted = i + 1;
            }
        });

    // The console thread holds the first record inside Write; the poster fills
    // the other 127 and the 129th post waits.
    EXPECT_TRUE(m_output->WaitForBlockedWriter());
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (posted < static_cast<int>(ox::ConsoleImpl::kRecordCount) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(posted.load(), static_cast<int>(ox::ConsoleImpl::kRecordCount));
    EXPECT_EQ(console.GetFreeRecordCount(), 0u);

    m_output->SetGate(true);
    poster.join();
    const std::vector<std::string> lines = ShownLines(kLines);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kLines));
    for (int i = 0; i < kLines; ++i)
        EXPECT_EQ(MessageOf(lines[i]), Numbered(i));
    console.Close();
    EXPECT_EQ(console.GetFreeRecordCount(), ox::ConsoleImpl::kRecordCount);
}

TEST_F(ConsoleTest, ClosingShowsEveryAcceptedLineOnceAndRefusesTheRest)
{
    ox::ConsoleImpl& console = MakeConsole();
    m_output->SetGate(false);

    const int full = static_cast<int>(ox::ConsoleImpl::kRecordCount);
    for (int i = 0; i < full; ++i)
        ASSERT_TRUE(Post(Numbered(i)));
    ASSERT_TRUE(m_output->WaitForBlockedWriter());

    // A poster waiting on the full pool when the console closes is let go
    // without a record; so is every post after it.
    std::atomic<bool> waitingResult{true};
    std::thread waiter([&] { waitingResult = Post("refused while waiting"); });
    std::thread closer([&] { console.Close(); });
    waiter.join();
    EXPECT_FALSE(waitingResult.load());
    for (int i = 0; i < 300; ++i)
        EXPECT_FALSE(Post("refused after closing"));
    EXPECT_EQ(console.GetFreeRecordCount(), 0u) << "the accepted lines are still in flight";

    m_output->SetGate(true);
    closer.join();
    const std::vector<std::string> lines = m_output->Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(full));
    for (int i = 0; i < full; ++i)
        EXPECT_EQ(MessageOf(lines[i]), Numbered(i));
    EXPECT_EQ(console.GetFreeRecordCount(), ox::ConsoleImpl::kRecordCount);
}

TEST_F(ConsoleTest, ConsoleThatDidNotStartRefusesWithoutWaiting)
{
    ox::ConsoleImpl console(nullptr);
    EXPECT_FALSE(console.Start());
    EXPECT_FALSE(console.Post("f", 1, "g", 0, 0, "lost"));
    EXPECT_EQ(console.GetFreeRecordCount(), ox::ConsoleImpl::kRecordCount);

    ox::ConsoleImpl& started = MakeConsole();
    EXPECT_FALSE(started.Start()) << "one thread per console";
}

TEST_F(ConsoleTest, ForkedChildNeitherPostsNorWaitsForTheParentsThread)
{
    ox::ConsoleImpl& console = MakeConsole();
    ASSERT_TRUE(Post("before"));
    ShownLines(1);

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        alarm(10); // a hang ends the child with SIGALRM instead of the test run
        const bool posted = console.Post("f", 1, "g", 0, 0, "from the child");
        m_console.reset(); // the destructor must not wait for a thread the child lacks
        _exit(posted ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "child ended by signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(m_output->Lines().size(), 1u);
}

TEST(ConsoleStreamOutput, ColouredOnlyOnATerminal)
{
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        ox::CConsoleStreamOutput output(file);
        EXPECT_FALSE(output.IsColoured());
        output.Write("[  0:00.00]:I:0: one\n");
    }
    std::rewind(file);
    char buffer[64] = {};
    ASSERT_NE(std::fgets(buffer, sizeof(buffer), file), nullptr);
    EXPECT_STREQ(buffer, "[  0:00.00]:I:0: one\n");
    std::fclose(file);

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        GTEST_SKIP() << "no pseudo terminal here";
    FILE* terminal = std::fopen(ptsname(master), "w");
    ASSERT_NE(terminal, nullptr);
    EXPECT_TRUE(ox::CConsoleStreamOutput(terminal).IsColoured());
    std::fclose(terminal);
    close(master);
}

TEST(ConsoleWithLogger, LoggerHidesTheConsoleUnlessItsConsoleTargetIsOn)
{
    const std::shared_ptr<ox::ConsoleImpl> console = ox::GetConsole();
    if (!console)
        GTEST_SKIP() << "OX_CONSOLE_CONFIG disables the console";
    EXPECT_EQ(ox::GetConsole(), console) << "the first attempt is kept";
    const bool wasVisible = console->IsVisible();

    console->ShowWindow(true);
    {
        ox::Internal::LoggerImpl logger("+console", "");
        EXPECT_TRUE(console->IsVisible());
    }
    {
        ox::Internal::LoggerImpl logger("+stdout", "");
        EXPECT_FALSE(console->IsVisible());
    }
    console->ShowWindow(wasVisible);
}
} // namespace
