// The console as the started engine core wires it: console lines reach the
// project's real operations, and the project's frame reaches the in-game
// console.

#include "ConsoleFixture.h"

#include "Core/InGameConsole.h"
#include "FeaturePack/IAchievement.h"
#include "FeaturePack/IAchievementService.h"
#include "FeaturePack/ICredentialsService.h"
#include "FeaturePack/IFeaturePack.h"
#include "Profile/ProfileManager.h"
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

class CCountingAchievement final : public IAchievement
{
public:
    void Unlock() override { ++m_Unlocks; }
    int m_Unlocks = 0;
};

class CCountingAchievementService final : public IAchievementService
{
public:
    std::vector<std::shared_ptr<IAchievement>> GetAchievements() override { return {m_First, m_Second}; }
    void ResetAll() override { ++m_Resets; }
    void SetNotificationPosition(int32_t) override {}
    std::shared_ptr<CCountingAchievement> m_First = std::make_shared<CCountingAchievement>();
    std::shared_ptr<CCountingAchievement> m_Second = std::make_shared<CCountingAchievement>();
    int m_Resets = 0;
};

class CProviderCredentials final : public ICredentialsService
{
public:
    explicit CProviderCredentials(int32_t provider) : m_Provider(provider) {}
    int32_t GetType() const override { return m_Provider; }

private:
    int32_t m_Provider;
};

// Steam (4) and GameCenter (1) have achievement services; Facebook (2) has
// credentials only; the other providers have nothing.
class CProvidersFeaturePack final : public IFeaturePack
{
public:
    std::shared_ptr<IReportingService> GetReportingService() override { return nullptr; }
    std::shared_ptr<ICredentialsService> GetCredentialsService(int32_t provider) override
    {
        if (provider != 4 && provider != 1 && provider != 2)
            return nullptr;
        return std::make_shared<CProviderCredentials>(provider);
    }
    std::shared_ptr<IAchievementService>
    GetAchievementService(const std::shared_ptr<ICredentialsService>& credentials) override
    {
        const int32_t provider = credentials ? credentials->GetType() : 0;
        return provider == 4 ? m_Steam : provider == 1 ? m_GameCenter : nullptr;
    }
    std::shared_ptr<CCountingAchievementService> m_Steam = std::make_shared<CCountingAchievementService>();
    std::shared_ptr<CCountingAchievementService> m_GameCenter =
        std::make_shared<CCountingAchievementService>();
};

TEST_F(WiredConsoleTest, AchievementProviderLinesReachThePlatformServicesAndTheGlobalRecord)
{
    auto achievements = std::dynamic_pointer_cast<CProject_Achievements>(m_ProjectHierarchy->CreateObject(
        "Achievements", CProject_Achievements::GetStaticTypeInfoRaw(), m_Project));
    ASSERT_TRUE(achievements);
    achievements->SetActive(true);
    m_Project->SetAchievementsEntry(achievements);
    CProfileManager::CreateInstance();
    const std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);

    struct SCase
    {
        const char* line;
        int steamUnlocks;      // per achievement of the Steam service
        int gameCenterUnlocks; // per achievement of the GameCenter service
        int steamResets;
        int gameCenterResets;
        bool globalCleared;
        std::vector<std::string> messages;
    };
    const std::string kClearing = "Clearing all achievements...";
    const SCase kCases[] = {
        {"achiev.gain steam", 1, 0, 0, 0, false, {"gain: All achievements for 'Steam' collected"}},
        {"achiev.gain GameCenter", 0, 1, 0, 0, false, {"gain: All achievements for 'GameCenter' collected"}},
        {"achiev.gain facebook", 0, 0, 0, 0, false, {}}, // credentials without achievements: silent
        {"achiev.clear steam", 0, 0, 1, 0, false, {}},
        {"achiev.clr gamecenter", 0, 0, 0, 1, false, {}},
        {"achiev.clear local", 0, 0, 0, 0, false, {kClearing}},
        {"achiev.clear global", 0, 0, 0, 0, true, {kClearing}},
        {"achiev.clear", 0, 0, 1, 1, true, {kClearing, kClearing}},
    };
    for (const SCase& c : kCases)
    {
        auto pack = std::make_shared<CProvidersFeaturePack>();
        m_Core->SetFeaturePack(pack);
        profiles->SetAchievementCompletion("First Steps", true);
        EXPECT_EQ(Lines(c.line), c.messages) << c.line;
        EXPECT_EQ(pack->m_Steam->m_First->m_Unlocks, c.steamUnlocks) << c.line;
        EXPECT_EQ(pack->m_Steam->m_Second->m_Unlocks, c.steamUnlocks) << c.line;
        EXPECT_EQ(pack->m_GameCenter->m_First->m_Unlocks, c.gameCenterUnlocks) << c.line;
        EXPECT_EQ(pack->m_Steam->m_Resets, c.steamResets) << c.line;
        EXPECT_EQ(pack->m_GameCenter->m_Resets, c.gameCenterResets) << c.line;
        EXPECT_EQ(profiles->GetAchievementCompletion("First Steps"), !c.globalCleared) << c.line;
    }

    // A pack that offers no platform services (the desktop build's) answers
    // every provider as absent.
    class CBarePack final : public IFeaturePack
    {
    public:
        std::shared_ptr<IReportingService> GetReportingService() override { return nullptr; }
    };
    m_Core->SetFeaturePack(std::make_shared<CBarePack>());
    EXPECT_TRUE(Lines("achiev.gain steam").empty());
    EXPECT_TRUE(Lines("achiev.clear steam").empty());
    m_Core->SetFeaturePack(nullptr);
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
