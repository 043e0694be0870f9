// The console as the started engine core wires it: console lines reach the
// project's real operations, and the project's frame reaches the in-game
// console.

#include "ConsoleFixture.h"

#include "Core/InGameConsole.h"
#include "ProjectObjects/AchievementContainer.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"

#include "Core/CoreServices.h"
#include <cstdio>
#include <iterator>
#include <utility>

namespace ox::test
{
namespace
{
class WiredConsoleTest : public ConsoleFixture
{
public:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        ConsoleServices() = m_WiredServices;
    }

    // A line as the project's command entry hands it over.
    bool RunThroughProject(const std::string& line)
    {
        return ProjectServices().m_ExecuteCommand && ProjectServices().m_ExecuteCommand(line, m_Project);
    }
};

TEST_F(WiredConsoleTest, GameSpeedLinesReachTheProject)
{
    ScopedLogCapture log;
    EXPECT_TRUE(RunThroughProject("setgamespeed 25"));
    EXPECT_FLOAT_EQ(m_Project->GetGameSpeed(), 10.0f);
    EXPECT_TRUE(Contains(log.Messages(), "setgamespeed : game speed set to 10.000000"));
    m_Project->SetGameSpeed(0.5f);
    EXPECT_TRUE(Contains(Lines("getgamespeed"), "setgamespeed : current game speed is 0.500000"));
}

TEST_F(WiredConsoleTest, DumpWritesTheCurrentMapThroughTheProject)
{
    m_Project->SetCurrentMap(m_Map);
    Make("Door");
    EXPECT_TRUE(RunThroughProject("saveh \"console_dump.vellmap\""));
    const std::filesystem::path dump = m_Root / "Game" / "console_dump.vellmap";
    ASSERT_TRUE(std::filesystem::exists(dump));
    std::ifstream file(dump);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Door"), std::string::npos);
}

TEST_F(WiredConsoleTest, ScreenInfoShowsTheCoreDpi)
{
    const float dpi = m_Core->GetDPI();
    ASSERT_NE(dpi, 0.0f);
    char expected[64];
    std::snprintf(expected, sizeof expected, "    reported DPI is: %f", static_cast<double>(dpi));
    EXPECT_TRUE(Contains(Lines("getscreeninfo"), expected));
}

class CCountingContainer final : public CAchievementContainer
{
public:
    void CompleteAllAchievements() override { ++m_Completed; }
    void GetAchievements(std::vector<SAchievementInfo>& out) const override
    {
        out = {{true, false, 0.5f, "First Steps"}, {false, true, 1.0f, "Collector"}};
    }
    int m_Completed = 0;
};

TEST_F(WiredConsoleTest, AchievementLinesReachTheProjectsSettings)
{
    EXPECT_TRUE(Contains(Lines("achiev.list"), "GetProjectAchievements returned null !"));
    auto achievements = std::dynamic_pointer_cast<CProject_Achievements>(m_ProjectHierarchy->CreateObject(
        "Achievements", CProject_Achievements::GetStaticTypeInfoRaw(), m_Project));
    ASSERT_TRUE(achievements);
    achievements->SetActive(true);
    m_Project->SetAchievementsEntry(achievements);
    EXPECT_TRUE(Contains(Lines("achiev.list"), "GetContainer returned null !"));

    auto container = std::make_shared<CCountingContainer>();
    achievements->SetContainer(container);
    EXPECT_EQ(Lines("achiev.list"),
              (std::vector<std::string>{
                  "Listing achievements : ",
                  "  [01/02] = IsValid = 1 , IsCompleted = 0 , Progress = 0.500000 , Name = First Steps",
                  "  [02/02] = IsValid = 0 , IsCompleted = 1 , Progress = 1.000000 , Name = Collector"}));
    Run("achiev.gain steam"); // a provider word never touches the game's own
    EXPECT_EQ(container->m_Completed, 0);
    Run("achiev.gain");
    EXPECT_EQ(container->m_Completed, 1);
}

class CScriptedConsole final : public IInGameConsole
{
public:
    void Shutdown() override {}
    void Update(float delta) override { m_Time += delta; }
    bool IsActive() const override { return true; }
    std::string TakeCommand() override { return std::exchange(m_Line, std::string()); }
    float m_Time = 0.0f;
    std::string m_Line;
};

TEST_F(WiredConsoleTest, ProjectFrameReachesTheInGameConsole)
{
    CScriptedConsole console;
    IInGameConsole::Set(&console);
    const SProjectServices& services = ProjectServices();
    ASSERT_TRUE(services.m_ConsoleUpdate && services.m_ConsoleIsActive && services.m_ConsoleTakeCommand);
    services.m_ConsoleUpdate(0.25f);
    EXPECT_FLOAT_EQ(console.m_Time, 0.25f);

    // A typed "helpers" line is the project's own cheat word.
    ClearDebugFlags(3);
    console.m_Line = "helpers";
    m_Project->SetConsoleCommandPending(true);
    m_Project->ExecuteCheats();
    EXPECT_TRUE(HasDebugFlags(3));
    EXPECT_TRUE(console.m_Line.empty());
    IInGameConsole::Set(nullptr);
}
} // namespace
} // namespace ox::test
