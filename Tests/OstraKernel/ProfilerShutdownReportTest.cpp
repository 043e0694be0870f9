#include "LogCapture.h"

#include "Profiler/Profiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The shutdown entry reports the process-wide profiler: both reports, with the
// samples taken through the ordinary scopes, as information at verbosity 5.
TEST(ProfilerShutdownReport, ReportsTheProcessWideSamplesNestedAndFlat)
{
    {
        ox::ProfileScope outer("ShutdownReportOuter");
        ox::ProfileScope inner("ShutdownReportInner");
    }

    ox::test::ScopedLogCapture log;
    ox::Profiler::Report();

    std::vector<std::string> lines;
    for (const ox::test::LogEntry& entry : log.Entries())
    {
        if (entry.function.rfind("ox::Internal::ProfilerDetails::", 0) != 0)
            continue;
        EXPECT_EQ(entry.letter, 'm');
        EXPECT_EQ(entry.verbosity, 5);
        lines.push_back(entry.message);
    }

    const auto indexOf = [&](const std::string& prefix, size_t from)
    {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0)
                return i;
        return lines.size();
    };
    const size_t tree = indexOf("Profiler results:", 0);
    const size_t flat = indexOf("Profiler results (per function):", 0);
    ASSERT_LT(tree, flat);
    ASSERT_LT(flat, lines.size());
    // Nested: the inner label indented under the outer one.
    const size_t outerRow = indexOf("ShutdownReportOuter", tree);
    EXPECT_LT(outerRow, flat);
    EXPECT_LT(indexOf("  ShutdownReportInner", outerRow), flat);
    // Flat: one row per label, no indentation.
    EXPECT_LT(indexOf("ShutdownReportOuter", flat), lines.size());
    EXPECT_LT(indexOf("ShutdownReportInner", flat), lines.size());
}
} // namespace
