#include "LogCapture.h"

#include "Profiler/Profiler.h"
#include "Profiler/ProfilerImpl.h"
#include "Threading/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace
{
using ox::Internal::ProfilerDetails::ProfilerImpl;

// The report lines of one ReportImpl call, in order.
std::vector<std::string> Report(ProfilerImpl& profiler, ox::test::ScopedLogCapture& log)
{
    profiler.ReportImpl();
    std::vector<std::string> lines;
    for (const ox::test::LogEntry& entry : log.Entries())
        if (entry.function.find("ProfilerDetails") != std::string::npos)
            lines.push_back(entry.message);
    return lines;
}

// The report lines between one header and the next (or the end).
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& header)
{
    std::vector<std::string> section;
    bool inside = false;
    for (const std::string& line : lines)
    {
        if (line.rfind("Profiler results", 0) == 0)
        {
            inside = line == header;
            continue;
        }
        if (inside)
            section.push_back(line);
    }
    return section;
}

const char* const kTree = "Profiler results:";
const char* const kFlat = "Profiler results (per function):";

// The label of a tree or flat row: what precedes the first ':' with trailing padding removed.
std::string RowName(const std::string& line)
{
    std::string name = line.substr(0, line.find(':'));
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

bool EndsWithHits(const std::string& line, int hits)
{
    char suffix[32];
    std::snprintf(suffix, sizeof(suffix), "%8d hits", hits);
    return line.find(suffix) != std::string::npos;
}

// Rows only: drops the thread, column and mismatch lines.
std::vector<std::string> Rows(const std::vector<std::string>& section)
{
    std::vector<std::string> rows;
    for (const std::string& line : section)
        if (line.rfind("Thread: ", 0) != 0 && line.rfind("Columns: ", 0) != 0 &&
            line.rfind("PushQuery invoke count", 0) != 0)
            rows.push_back(line);
    return rows;
}

TEST(Profiler, ReportWithNoSamplesHasOnlyTheHeaders)
{
    ProfilerImpl profiler;
    ox::test::ScopedLogCapture log;
    EXPECT_EQ(Report(profiler, log), (std::vector<std::string>{kTree, kFlat}));
}

TEST(Profiler, RepeatedNestedPathsShareNodesAndNestInTheTree)
{
    ProfilerImpl profiler;
    for (int i = 0; i < 2; ++i)
    {
        profiler.PushQuery("A");
        profiler.PushQuery("B");
        profiler.PopQuery();
        profiler.PopQuery();
    }
    ox::test::ScopedLogCapture log;
    const std::vector<std::string> lines = Report(profiler, log);

    const std::vector<std::string> tree = Section(lines, kTree);
    ASSERT_EQ(tree.size(), 4u);
    EXPECT_EQ(tree[0], "Thread: " + std::to_string(ox::GetCurrentThreadId()) + " (main)");
    EXPECT_EQ(tree[1],
              "Columns: Node name # % parent time # ms total execution time # ms average one execution "
              "time # hit count # % app time");
    EXPECT_EQ(tree[2].substr(0, 46), "A" + std::string(44, ' ') + ":");
    EXPECT_EQ(tree[3].substr(0, 46), "  B" + std::string(42, ' ') + ":");
    EXPECT_TRUE(EndsWithHits(tree[2], 2)) << tree[2];
    EXPECT_TRUE(EndsWithHits(tree[3], 2)) << tree[3];

    const std::vector<std::string> flat = Rows(Section(lines, kFlat));
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_EQ(RowName(flat[0]), "A"); // A includes B, so its total is the larger
    EXPECT_EQ(RowName(flat[1]), "B");
    EXPECT_TRUE(EndsWithHits(flat[0], 2));
    EXPECT_TRUE(EndsWithHits(flat[1], 2));
    EXPECT_EQ(log.Count("ASSERTION FAILED: false && \"Profiler: PushQuery and PopQuery counters mismatch!\""),
              0u);
}

// A label is matched by its text, whatever its address: one buffer reused
// for two labels gives two nodes, one text at two addresses one node.
TEST(Profiler, LabelsAreMatchedByTextNotByAddress)
{
    ProfilerImpl profiler;
    char buffer[16];
    for (const char* text : {"First", "Second", "First"})
    {
        std::snprintf(buffer, sizeof(buffer), "%s", text);
        profiler.PushQuery(buffer);
        profiler.PopQuery();
    }
    const std::string copy = "Second";
    profiler.PushQuery(copy.c_str());
    profiler.PopQuery();

    ox::test::ScopedLogCapture log;
    const std::vector<std::string> rows = Rows(Section(Report(profiler, log), kTree));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(RowName(rows[0]), "First");
    EXPECT_TRUE(EndsWithHits(rows[0], 2)) << rows[0];
    EXPECT_EQ(RowName(rows[1]), "Second");
    EXPECT_TRUE(EndsWithHits(rows[1], 2)) << rows[1];
}

// Whatever clock the profiler reads, its report is in milliseconds.
TEST(Profiler, ReportedTimesAreMilliseconds)
{
    ProfilerImpl profiler;
    profiler.PushQuery("Sleep");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    profiler.PopQuery();

    ox::test::ScopedLogCapture log;
    const std::vector<std::string> rows = Rows(Section(Report(profiler, log), kTree));
    ASSERT_EQ(rows.size(), 1u);
    // "<name>: <share>% # <total>ms # ..."
    const size_t hash = rows[0].find('#');
    ASSERT_NE(hash, std::string::npos) << rows[0];
    const double ms = std::stod(rows[0].substr(hash + 1));
    EXPECT_GE(ms, 29.0) << rows[0];
    EXPECT_LT(ms, 30000.0) << rows[0];
}

TEST(Profiler, SameLabelUnderTwoParentsIsTwoTreeNodesAndOneFlatRow)
{
    ProfilerImpl profiler;
    for (const char* parent : {"P", "Q"})
    {
        profiler.PushQuery(parent);
        profiler.PushQuery("Shared");
        profiler.PopQuery();
        profiler.PopQuery();
    }
    profiler.PushQuery("Q");
    profiler.PushQuery("Shared");
    profiler.PopQuery();
    profiler.PopQuery();

    ox::test::ScopedLogCapture log;
    const std::vector<std::string> lines = Report(profiler, log);
    std::vector<std::string> treeNames;
    for (const std::string& row : Rows(Section(lines, kTree)))
        treeNames.push_back(RowName(row));
    EXPECT_EQ(treeNames, (std::vector<std::string>{"P", "  Shared", "Q", "  Shared"}));

    int sharedRows = 0;
    for (const std::string& row : Rows(Section(lines, kFlat)))
        if (RowName(row) == "Shared")
        {
            ++sharedRows;
            EXPECT_TRUE(EndsWithHits(row, 3)) << row;
        }
    EXPECT_EQ(sharedRows, 1);
}

TEST(Profiler, LongLabelsAreCutTo127Characters)
{
    ProfilerImpl profiler;
    const std::string longLabel(200, 'x');
    profiler.PushQuery(longLabel.c_str());
    profiler.PopQuery();
    // The cut label is the key: the same 127 characters find the same node.
    profiler.PushQuery(longLabel.substr(0, 127).c_str());
    profiler.PopQuery();

    ox::test::ScopedLogCapture log;
    const std::vector<std::string> lines = Report(profiler, log);
    for (const char* header : {kTree, kFlat})
    {
        const std::vector<std::string> rows = Rows(Section(lines, header));
        ASSERT_EQ(rows.size(), 1u) << header;
        EXPECT_EQ(RowName(rows[0]), std::string(127, 'x'));
        EXPECT_TRUE(EndsWithHits(rows[0], 2));
    }
}

TEST(Profiler, UnbalancedCountsAreReportedAndTheReportGoesOn)
{
    ProfilerImpl profiler;
    profiler.PushQuery("Outer");
    profiler.PushQuery("Middle");
    profiler.PushQuery("Inner");
    profiler.PopQuery();
    profiler.PopQuery();

    ox::test::ScopedLogCapture log;
    const std::vector<std::string> lines = Report(profiler, log);
    EXPECT_EQ(log.Count("PushQuery invoke count: 3, PopQuery: 2 - stack error"), 1u);
    EXPECT_EQ(log.Count("ASSERTION FAILED: false && \"Profiler: PushQuery and PopQuery counters mismatch!\""),
              1u);
    EXPECT_EQ(Rows(Section(lines, kTree)).size(), 3u);
}

// A pop with nothing open must leave the tree alone: later samples still land
// at the top level and are timed as usual.
TEST(Profiler, PopWithNothingOpenIsCountedAndOtherwiseIgnored)
{
    ProfilerImpl profiler;
    profiler.PopQuery(); // first use of the thread is a pop
    profiler.PushQuery("A");
    profiler.PopQuery();
    profiler.PopQuery(); // one too many after a balanced pair
    profiler.PushQuery("B");
    profiler.PopQuery();

    ox::test::ScopedLogCapture log;
    const std::vector<std::string> lines = Report(profiler, log);
    EXPECT_EQ(log.Count("PushQuery invoke count: 2, PopQuery: 4 - stack error"), 1u);
    std::vector<std::string> treeNames;
    for (const std::string& row : Rows(Section(lines, kTree)))
    {
        treeNames.push_back(RowName(row));
        EXPECT_TRUE(EndsWithHits(row, 1)) << row;
    }
    EXPECT_EQ(treeNames, (std::vector<std::string>{"A", "B"}));
}

TEST(Profiler, FlatRowsWithEqualTotalsKeepLabelOrder)
{
    ProfilerImpl profiler;
    // Never popped, so both totals are zero; "beta" was used first.
    profiler.PushQuery("beta");
    profiler.PushQuery("alpha");

    ox::test::ScopedLogCapture log;
    const std::vector<std::string> flat = Rows(Section(Report(profiler, log), kFlat));
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_EQ(RowName(flat[0]), "alpha");
    EXPECT_EQ(RowName(flat[1]), "beta");
}

TEST(Profiler, VeryDeepTreesKeepTheIndentationAtTheColumnLimit)
{
    ProfilerImpl profiler;
    for (int depth = 0; depth < 66; ++depth)
        profiler.PushQuery("d");
    for (int depth = 0; depth < 66; ++depth)
        profiler.PopQuery();

    ox::test::ScopedLogCapture log;
    const std::vector<std::string> rows = Rows(Section(Report(profiler, log), kTree));
    ASSERT_EQ(rows.size(), 66u);
    EXPECT_EQ(rows[64].substr(0, 129), std::string(128, ' ') + ":");
    EXPECT_EQ(rows[65].substr(0, 129), std::string(128, ' ') + ":");
    // Depths 65 and up are past the indentation buffer.
    EXPECT_EQ(log.Count("ASSERTION FAILED: (int)ox_lengthof(identedName) > identChars"), 1u);
}

TEST(Profiler, EachThreadHasItsOwnTreeInThreadIdOrder)
{
    ProfilerImpl profiler;
    profiler.PushQuery("Main");
    profiler.PopQuery();

    constexpr int kThreads = 4;
    constexpr int kRounds = 300; // enough distinct labels to need several pool blocks
    std::vector<std::thread> threads;
    std::vector<uint32_t> ids(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                ids[t] = ox::GetCurrentThreadId();
                for (int i = 0; i < kRounds; ++i)
                {
                    profiler.PushQuery("Worker");
                    profiler.PushQuery(std::to_string(i).c_str());
                    profiler.PopQuery();
                    profiler.PopQuery();
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    std::sort(ids.begin(), ids.end());

    ox::test::ScopedLogCapture log;
    const std::vector<std::string> lines = Report(profiler, log);
    for (const char* header : {kTree, kFlat})
    {
        std::vector<std::string> threadLines;
        for (const std::string& line : Section(lines, header))
            if (line.rfind("Thread: ", 0) == 0)
                threadLines.push_back(line);
        std::vector<std::string> expected{"Thread: " + std::to_string(ox::GetCurrentThreadId()) + " (main)"};
        for (uint32_t id : ids)
            expected.push_back("Thread: " + std::to_string(id));
        EXPECT_EQ(threadLines, expected) << header;
    }
    int workerRows = 0;
    for (const std::string& row : Rows(Section(lines, kTree)))
        if (RowName(row) == "Worker")
        {
            ++workerRows;
            EXPECT_TRUE(EndsWithHits(row, kRounds)) << row;
        }
    EXPECT_EQ(workerRows, kThreads);
    EXPECT_EQ(log.Count("ASSERTION FAILED: false && \"Profiler: PushQuery and PopQuery counters mismatch!\""),
              0u);
}

TEST(Profiler, ProfileScopeSamplesIntoTheProcessWideProfiler)
{
    {
        ox::ProfileScope scope("ProfilerTest scoped sample");
    }
    ProfilerImpl* profiler = ProfilerImpl::Instance();
    ASSERT_NE(profiler, nullptr);
    EXPECT_EQ(profiler, ProfilerImpl::Instance());

    ox::test::ScopedLogCapture log;
    int rows = 0;
    for (const std::string& row : Rows(Section(Report(*profiler, log), kTree)))
        if (RowName(row) == "ProfilerTest scoped sample")
        {
            ++rows;
            EXPECT_TRUE(EndsWithHits(row, 1)) << row;
        }
    EXPECT_EQ(rows, 1);
}
} // namespace
