#include "Utilities/Logger.h"

#include "IO/IStreamWriter.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using ox::Internal::LoggerImpl;

constexpr uint32_t kStartMs = 1000;
// 61 minutes, 5 seconds and 379 ms after the start: shown as 61:05.37.
constexpr uint32_t kLateMs = kStartMs + 61 * 60000 + 5379;
constexpr const char* kFooter = "</table></body></html>";

std::atomic<uint32_t> g_nowMs{kStartMs};

uint32_t FakeClock()
{
    return g_nowMs.load();
}

void Log(LoggerImpl& logger, const char* file, int line, const char* function, int level, int verbosity,
         const char* format, ...) OX_PRINTF_FORMAT(7, 8);

void Log(LoggerImpl& logger, const char* file, int line, const char* function, int level, int verbosity,
         const char* format, ...)
{
    va_list args;
    va_start(args, format);
    logger.Write(file, line, function, level, verbosity, format, args);
    va_end(args);
}

std::string ReadFile(const std::string& enginePath)
{
    std::ifstream in(ox::Util::ToOsPath(enginePath), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

std::string Spaces(size_t count)
{
    return std::string(count, ' ');
}

struct Record
{
    char letter;
    std::string file;
    int line;
    std::string function;
    int verbosity;
    std::string message;
};

class RecordingListener : public ox::ILogListener
{
public:
    void OnLog(char letter, const char* file, int line, const char* function, int verbosity,
               const char* message) override
    {
        records.push_back({letter, file, line, function, verbosity, message});
    }

    // Only the records of one source file: other code may log through the
    // process-wide logger at the same time.
    std::vector<Record> From(const std::string& file) const
    {
        std::vector<Record> result;
        for (const Record& record : records)
        {
            if (record.file == file)
                result.push_back(record);
        }
        return result;
    }

    std::vector<Record> records;
};

class RecordingWriter : public ox::IStreamWriter
{
public:
    uint32_t Write(uint8_t value) override
    {
        calls.push_back("byte " + std::to_string(value));
        data += static_cast<char>(value);
        return 1;
    }
    uint32_t WriteText(const char* text) override
    {
        calls.push_back(std::string("text ") + text);
        data += text;
        return static_cast<uint32_t>(std::strlen(text));
    }

    // The logger writes through the two operations above only.
    std::shared_ptr<ox::IStreamWriter> GetSelf() override { return {}; }
    std::shared_ptr<ox::IStream> GetStream() override { return {}; }
    void Close() override {}
    uint32_t Write(const std::string&) override { return Unexpected(); }
    uint32_t Write(const ox::VELL_GUID&) override { return Unexpected(); }
    uint32_t Write(int8_t) override { return Unexpected(); }
    uint32_t Write(int64_t) override { return Unexpected(); }
    uint32_t Write(float) override { return Unexpected(); }
    uint32_t Write(uint16_t) override { return Unexpected(); }
    uint32_t Write(uint32_t) override { return Unexpected(); }
    uint32_t Write(int32_t) override { return Unexpected(); }
    uint32_t Write(bool) override { return Unexpected(); }
    uint32_t Write(const void*, uint32_t) override { return Unexpected(); }
    uint32_t WriteCompactString(const std::string&) override { return Unexpected(); }
    uint32_t WriteRaw(const std::string&) override { return Unexpected(); }
    uint32_t WriteAtPos(const void*, uint32_t, uint32_t) override { return Unexpected(); }

    std::vector<std::string> calls;
    std::string data;

private:
    uint32_t Unexpected()
    {
        calls.push_back("unexpected");
        return 0;
    }
};

// A logger of its own in a fresh temporary folder, with the clock held at kStartMs.
class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_nowMs = kStartMs;
        ox::Util::SetTimeSource(&FakeClock);
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_folder = fs::temp_directory_path() / ("ox_logger_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }

    void TearDown() override
    {
        ox::Util::SetTimeSource(nullptr);
        fs::remove_all(m_folder);
    }

    std::unique_ptr<LoggerImpl> MakeLogger(const char* config)
    {
        return std::make_unique<LoggerImpl>(config, m_folder.string());
    }

    fs::path m_folder;
};

TEST(LoggerConfig, WordsSwitchTargetsInOrder)
{
    struct Case
    {
        const char* config;
        uint32_t targets;
    };
    const Case cases[] = {
        {nullptr, 0},
        {"", 0},
        {"file", 0}, // no sign: ignored
        {"+file +FILE", ox::LOG_TARGET_FILE},
        {"+all -html", ox::LOG_TARGET_ALL & ~ox::LOG_TARGET_HTML},
        {"-all +stdout", ox::LOG_TARGET_STDOUT},
        {"+all", 0x7F},
        {"+html -html +html", ox::LOG_TARGET_HTML},
        {"+bogus +html", ox::LOG_TARGET_HTML},
        {" \t+file +debug\r\n", ox::LOG_TARGET_FILE | ox::LOG_TARGET_DEBUG},
        {"+stream   +console", ox::LOG_TARGET_STREAM | ox::LOG_TARGET_CONSOLE},
        {"+file\t+html", 0}, // only the space separates words
        {"+console-without-debugger", ox::LOG_TARGET_CONSOLE_WITHOUT_DEBUGGER},
    };
    for (const Case& c : cases)
    {
        LoggerImpl logger(c.config, "");
        EXPECT_EQ(logger.GetTargets(), c.targets) << (c.config ? c.config : "(unset)");
    }
}

TEST_F(LoggerTest, TextFileHoldsExactLinesWithBomAndCrLf)
{
    auto logger = MakeLogger("+file");
    const std::string longFile(40, 'f');
    const std::string longFunction(50, 'g');
    struct Case
    {
        uint32_t nowMs;
        std::string file;
        int line;
        std::string function;
        int level;
        int verbosity;
        std::string expected;
    };
    const Case cases[] = {
        {kLateMs, "C:/src/a\\b/unit", 42, "ox::Foo::Bar", ox::LOG_LEVEL_ERROR, 0,
         "[unit" + Spaces(31) + "][  42][ox::Foo::Bar" + Spaces(33) + "][ 61:05.37]:E:0: message"},
        {kStartMs + 999, "plain.cpp", 12345, "f", ox::LOG_LEVEL_WARNING, -3,
         "[plain.cpp" + Spaces(26) + "][12345][f" + Spaces(44) + "][  0:00.99]:W:-3: message"},
        {kStartMs, "src/" + longFile, 7, longFunction, ox::LOG_LEVEL_INFO, 10,
         "[" + longFile + "][   7][" + longFunction + "][  0:00.00]:I:10: message"},
        {kStartMs, "d.cpp", 1, "f", ox::LOG_LEVEL_DEBUG, 1,
         "[d.cpp" + Spaces(30) + "][   1][f" + Spaces(44) + "][  0:00.00]:D:1: message"},
        {kStartMs, "c.cpp", 1, "f", ox::LOG_LEVEL_CHECK, 0,
         "[c.cpp" + Spaces(30) + "][   1][f" + Spaces(44) + "][  0:00.00]:#:0: message"},
        {kStartMs, "x.cpp", 1, "f", 9, 0,
         "[x.cpp" + Spaces(30) + "][   1][f" + Spaces(44) + "][  0:00.00]: :0: message"},
    };

    std::string expected = "\xEF\xBB\xBF";
    for (const Case& c : cases)
    {
        g_nowMs = c.nowMs;
        Log(*logger, c.file.c_str(), c.line, c.function.c_str(), c.level, c.verbosity, "%s", "message");
        expected += c.expected + "\r\n";
    }
    EXPECT_EQ(ReadFile(logger->GetTextLogPath()), expected);
}

TEST_F(LoggerTest, LongMessagesAreWrittenWhole)
{
    auto logger = MakeLogger("+stream");
    auto writer = std::make_shared<RecordingWriter>();
    logger->AddStreamWriter(writer);
    for (size_t length : {1023u, 1024u, 1025u, 5000u})
    {
        std::string message;
        for (size_t i = 0; i < length; ++i)
            message += static_cast<char>('a' + i % 26);
        writer->data.clear();
        Log(*logger, "f.cpp", 1, "f", ox::LOG_LEVEL_INFO, 0, "%s", message.c_str());
        EXPECT_EQ(writer->data, "[  0:00.00]:I:0: " + message + "\n") << length;
    }
}

TEST_F(LoggerTest, MessageThatIsNotUtf8IsReadAsCp1250)
{
    auto logger = MakeLogger("+file +html");
    auto listener = std::make_shared<RecordingListener>();
    logger->AddListener(listener);

    Log(*logger, "f.cpp", 1, "f", ox::LOG_LEVEL_INFO, 0, "%s", "\x8Akoda");
    Log(*logger, "f.cpp", 2, "f", ox::LOG_LEVEL_INFO, 0, "%s", "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD");

    const std::string text = ReadFile(logger->GetTextLogPath());
    EXPECT_NE(text.find("]:I:0: \xC5\xA0koda\r\n"), std::string::npos);
    EXPECT_NE(text.find("]:I:0: \xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD\r\n"), std::string::npos);
    const std::string html = ReadFile(logger->GetHtmlLogPath());
    // The HTML escaping writes every non-ASCII character as a numeric reference.
    EXPECT_NE(html.find("<td class=\"message-info\">&#352;koda</td>"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"message-info\">&#381;lu&#357;ou&#269;k&#253;</td>"), std::string::npos);
    // Listeners get the message as formatted.
    ASSERT_EQ(listener->records.size(), 2u);
    EXPECT_EQ(listener->records[0].message, "\x8Akoda");
}

TEST_F(LoggerTest, HtmlFileIsCompleteAfterEveryRow)
{
    auto logger = MakeLogger("+html");
    g_nowMs = kLateMs;
    Log(*logger, "C:\\src\\unit", 42, "Foo<int>", ox::LOG_LEVEL_ERROR, 3, "a < b & %s", "c");

    std::string html = ReadFile(logger->GetHtmlLogPath());
    const size_t firstRow = html.find("<tr>");
    ASSERT_NE(firstRow, std::string::npos);
    const std::string header = html.substr(0, firstRow);
    EXPECT_EQ(header.rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"", 0), 0u);
    EXPECT_NE(header.find("content=\"text/html; charset=utf-8\""), std::string::npos);
    EXPECT_NE(header.find("<title>Log</title>"), std::string::npos);
    EXPECT_NE(header.find("function toggle(self, selectorName)"), std::string::npos);
    EXPECT_NE(header.find("Toggle Details"), std::string::npos);
    EXPECT_TRUE(header.ends_with("<table>"));
    // Only the HTML target is on, and the row still shows the message's time.
    EXPECT_EQ(html.substr(firstRow),
              "<tr><td class=\"symbol\">[</td><td class=\"file\">unit</td>"
              "<td class=\"symbol\">][</td><td class=\"line\">42</td>"
              "<td class=\"symbol\">][</td><td class=\"function\">Foo&lt;int&gt;</td>"
              "<td class=\"symbol\">]</td><td class=\"symbol\">[</td>"
              "<td class=\"time\">61<span class=\"symbol\">:</span>05<span class=\"symbol\">.</span>37</td>"
              "<td class=\"symbol\">]:</td><td class=\"kind-error\">E</td><td class=\"symbol\">:</td>"
              "<td class=\"level\">3</td><td class=\"symbol\">:</td>"
              "<td class=\"message-error\">a &lt; b &amp; c</td></tr>" +
                  std::string(kFooter));

    struct Case
    {
        int level;
        const char* cells;
    };
    const Case cases[] = {
        {ox::LOG_LEVEL_WARNING, "<td class=\"kind-warning\">W</td><td class=\"symbol\">:</td>"
                                "<td class=\"level\">0</td><td class=\"symbol\">:</td>"
                                "<td class=\"message-warning\">row</td></tr>"},
        {ox::LOG_LEVEL_INFO, "<td class=\"kind-info\">I</td><td class=\"symbol\">:</td>"
                             "<td class=\"level\">0</td><td class=\"symbol\">:</td>"
                             "<td class=\"message-info\">row</td></tr>"},
        {ox::LOG_LEVEL_DEBUG, "<td class=\"kind-debug\">#</td><td class=\"symbol\">:</td>"
                              "<td class=\"level\">0</td><td class=\"symbol\">:</td>"
                              "<td class=\"message-debug\">row</td></tr>"},
        {ox::LOG_LEVEL_CHECK, "<td class=\"kind-assert\">I</td><td class=\"symbol\">:</td>"
                              "<td class=\"level\">0</td><td class=\"symbol\">:</td>"
                              "<td class=\"message-assert\">row</td></tr>"},
        {9, "<td class=\"symbol\">]:</td><td class=\"level\">0</td><td "
            "class=\"symbol\">:</td><td>row</td></tr>"},
    };
    size_t rows = 1;
    for (const Case& c : cases)
    {
        Log(*logger, "f.cpp", 1, "f", c.level, 0, "row");
        ++rows;
        html = ReadFile(logger->GetHtmlLogPath());
        EXPECT_TRUE(html.ends_with(std::string(c.cells) + kFooter)) << c.level;
        EXPECT_EQ(CountOf(html, kFooter), 1u);
        EXPECT_EQ(CountOf(html, "<tr>"), rows);
        EXPECT_EQ(CountOf(html, "</tr>"), rows);
        EXPECT_EQ(CountOf(html, "<td"), CountOf(html, "</td>"));
    }
}

TEST_F(LoggerTest, SetBaseNameRenamesFilesUntilOneIsOpen)
{
    auto logger = MakeLogger("+html");
    const std::string folder = m_folder.string() + "\\";
    const std::string textPath = logger->GetTextLogPath();
    ASSERT_EQ(textPath.rfind(folder + "log_", 0), 0u);
    const std::string stamp = textPath.substr(folder.size() + 4, 13);
    EXPECT_TRUE(std::regex_match(stamp, std::regex("[0-9]{8}_[0-9]{4}"))) << stamp;
    EXPECT_EQ(textPath, folder + "log_" + stamp + ".txt");
    EXPECT_EQ(logger->GetHtmlLogPath(), folder + "log_" + stamp + ".html");

    EXPECT_TRUE(logger->SetBaseName(nullptr));
    EXPECT_EQ(logger->GetTextLogPath(), folder + "_" + stamp + ".txt");
    EXPECT_TRUE(logger->SetBaseName("game"));
    EXPECT_EQ(logger->GetTextLogPath(), folder + "game_" + stamp + ".txt");
    EXPECT_EQ(logger->GetHtmlLogPath(), folder + "game_" + stamp + ".html");

    Log(*logger, "f.cpp", 1, "f", ox::LOG_LEVEL_INFO, 0, "opens the HTML file");
    EXPECT_TRUE(fs::exists(m_folder / ("game_" + stamp + ".html")));
    EXPECT_FALSE(logger->SetBaseName("other"));
    EXPECT_EQ(logger->GetTextLogPath(), folder + "game_" + stamp + ".txt");
    EXPECT_EQ(logger->GetHtmlLogPath(), folder + "game_" + stamp + ".html");
}

TEST_F(LoggerTest, MissingFolderLeavesFileTargetsSilentlyOff)
{
    LoggerImpl logger("+file +html", (m_folder / "missing").string());
    auto listener = std::make_shared<RecordingListener>();
    logger.AddListener(listener);
    Log(logger, "f.cpp", 1, "f", ox::LOG_LEVEL_ERROR, 0, "first");
    Log(logger, "f.cpp", 2, "f", ox::LOG_LEVEL_ERROR, 0, "second");

    EXPECT_FALSE(fs::exists(m_folder / "missing"));
    EXPECT_EQ(listener->records.size(), 2u);
    EXPECT_TRUE(logger.SetBaseName("still-possible"));
}

TEST_F(LoggerTest, StreamWritersGetMessagePartAndLineFeedInOrder)
{
    auto logger = MakeLogger("+stream");
    auto first = std::make_shared<RecordingWriter>();
    auto second = std::make_shared<RecordingWriter>();
    logger->AddStreamWriter(first);
    logger->AddStreamWriter(second);
    g_nowMs = kLateMs;
    Log(*logger, "C:/src/unit.cpp", 5, "f", ox::LOG_LEVEL_WARNING, 2, "value %d", 17);
    const std::vector<std::string> expected = {"text [ 61:05.37]:W:2: value 17", "byte 10"};
    EXPECT_EQ(first->calls, expected);
    EXPECT_EQ(second->calls, expected);

    logger->RemoveStreamWriter(first);
    Log(*logger, "f.cpp", 1, "f", ox::LOG_LEVEL_INFO, 0, "again");
    EXPECT_EQ(first->calls.size(), 2u);
    EXPECT_EQ(second->calls.size(), 4u);

    // Without the stream bit a registered writer gets nothing, even while a
    // listener keeps the logger busy.
    auto quiet = MakeLogger(nullptr);
    auto writer = std::make_shared<RecordingWriter>();
    auto listener = std::make_shared<RecordingListener>();
    quiet->AddStreamWriter(writer);
    quiet->AddListener(listener);
    Log(*quiet, "f.cpp", 1, "f", ox::LOG_LEVEL_INFO, 0, "only for listeners");
    EXPECT_TRUE(writer->calls.empty());
    EXPECT_EQ(listener->records.size(), 1u);
}

TEST_F(LoggerTest, StdoutAndDebugTargetsGetMessagePart)
{
    struct Case
    {
        const char* config;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {"-all +stdout", "[  0:00.00]:I:1: hi\n", ""},
        {"+debug", "", "[  0:00.00]:I:1: hi\n"},
    };
    for (const Case& c : cases)
    {
        auto logger = MakeLogger(c.config);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        Log(*logger, "C:/src/unit.cpp", 5, "f", ox::LOG_LEVEL_INFO, 1, "hi");
        std::fflush(stdout);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, c.out) << c.config;
        EXPECT_EQ(err, c.err) << c.config;
    }
}

TEST_F(LoggerTest, ListenersAndRemoval)
{
    auto logger = MakeLogger(nullptr);
    auto listener = std::make_shared<RecordingListener>();
    logger->AddListener(listener);
    for (int level = 0; level < 5; ++level)
        Log(*logger, "C:\\src\\unit.cpp", 10 + level, "ox::F", level, level, "n=%d", level);

    ASSERT_EQ(listener->records.size(), 5u);
    for (int level = 0; level < 5; ++level)
    {
        const Record& record = listener->records[level];
        EXPECT_EQ(record.letter, "ewmta"[level]);
        EXPECT_EQ(record.file, "C:\\src\\unit.cpp"); // as passed, with its folders
        EXPECT_EQ(record.line, 10 + level);
        EXPECT_EQ(record.function, "ox::F");
        EXPECT_EQ(record.verbosity, level);
        EXPECT_EQ(record.message, "n=" + std::to_string(level));
    }

    logger->RemoveListener(listener);
    Log(*logger, "f.cpp", 1, "f", ox::LOG_LEVEL_ERROR, 0, "nobody listens");
    EXPECT_EQ(listener->records.size(), 5u);
}

TEST_F(LoggerTest, ThreadsNeverInterleaveInsideALine)
{
    auto logger = MakeLogger("+file +stream");
    auto writer = std::make_shared<RecordingWriter>();
    auto listener = std::make_shared<RecordingListener>();
    logger->AddStreamWriter(writer);
    logger->AddListener(listener);

    constexpr int kThreads = 4;
    constexpr int kMessages = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&logger, t]
            {
                for (int i = 0; i < kMessages; ++i)
                    Log(*logger, "t.cpp", t, "worker", ox::LOG_LEVEL_INFO, 0, "thread %d message %d", t, i);
            });
    }
    for (std::thread& thread : threads)
        thread.join();

    const std::string text = ReadFile(logger->GetTextLogPath());
    ASSERT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u);
    std::istringstream lines(text.substr(3));
    const std::regex pattern("\\[t\\.cpp +\\]\\[   (\\d)\\]\\[worker +\\]\\[  0:00\\.00\\]:I:0: "
                             "thread (\\d) message (\\d+)\r");
    int next[kThreads] = {};
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
    {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, pattern)) << line;
        const int thread = std::stoi(match[2]);
        EXPECT_EQ(std::stoi(match[1]), thread);
        EXPECT_EQ(std::stoi(match[3]), next[thread]++);
        ++count;
    }
    EXPECT_EQ(count, kThreads * kMessages);
    EXPECT_EQ(CountOf(writer->data, "\n"), static_cast<size_t>(kThreads * kMessages));
    EXPECT_EQ(listener->records.size(), static_cast<size_t>(kThreads * kMessages));
}

// The entry points and the assertion handler go through the process-wide logger.

TEST(LogEntryPoints, EachLevelReachesTheListeners)
{
    LoggerImpl* logger = LoggerImpl::Instance();
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(LoggerImpl::Instance(), logger);
    auto listener = std::make_shared<RecordingListener>();
    logger->AddListener(listener);

    const char* file = "C:\\game\\EntryPoints.cpp";
    ox::LogError(file, 1, "ox::A", 0, "e%d", 1);
    ox::LogWarning(file, 2, "ox::A", 1, "w%d", 2);
    ox::LogInfo(file, 3, "ox::A", 2, "i%d", 3);
    ox::LogDebug(file, 4, "ox::A", 3, "d%d", 4);
    ox::LogCheck(true, file, 5, "ox::A", 4, "passed check");
    ox::LogCheck(false, file, 6, "ox::A", 5, "c%d", 6);
    logger->RemoveListener(listener);

    const std::vector<Record> records = listener->From(file);
    ASSERT_EQ(records.size(), 5u);
    const std::string letters = "ewmta";
    const char* messages[] = {"e1", "w2", "i3", "d4", "c6"};
    const int lines[] = {1, 2, 3, 4, 6};
    for (size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_EQ(records[i].letter, letters[i]);
        EXPECT_EQ(records[i].line, lines[i]);
        EXPECT_EQ(records[i].message, messages[i]);
    }
}

bool GetPool(const void* m_CurrentPool)
{
    OX_ASSERT(NULL != m_CurrentPool);
    return true;
}

TEST(AssertionHandler, LogsTheFailedConditionAsAnError)
{
    LoggerImpl* logger = LoggerImpl::Instance();
    ASSERT_NE(logger, nullptr);
    auto listener = std::make_shared<RecordingListener>();
    logger->AddListener(listener);

    ox_assert_internal("D:\\work\\Pool.cpp", 327, "GetPool", "NULL != m_CurrentPool");
    // Execution goes on after a failed assertion.
    EXPECT_TRUE(GetPool(nullptr));
    logger->RemoveListener(listener);

    const std::vector<Record> direct = listener->From("D:\\work\\Pool.cpp");
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(direct[0].letter, 'e');
    EXPECT_EQ(direct[0].line, 327);
    EXPECT_EQ(direct[0].function, "GetPool");
    EXPECT_EQ(direct[0].verbosity, 0);
    EXPECT_EQ(direct[0].message, "ASSERTION FAILED: NULL != m_CurrentPool");

    const std::vector<Record> fromMacro = listener->From(__FILE__);
    ASSERT_EQ(fromMacro.size(), 1u);
    EXPECT_EQ(fromMacro[0].function, "GetPool");
    EXPECT_EQ(fromMacro[0].message, "ASSERTION FAILED: NULL != m_CurrentPool");
}
} // namespace
