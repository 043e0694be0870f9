// The general console commands: game speed, saving hooks, frame limit,
// screen information, developer flags, identifiers, leaving and crashing.

#include "ConsoleFixture.h"
#include "Core/CoreServices.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/ValueText.h"
#include "RttiTestSupport.h"

#include <cmath>
#include <string>

namespace ox
{
// Records the cheat words that reach the project.
class CConsoleTestProject : public CProject
{
    OX_RTTI_CLASS(CConsoleTestProject, CProject)
public:
    bool SwitchToMapByCheat(const std::string& cheat) override
    {
        m_Cheats.push_back(cheat);
        return true;
    }
    std::vector<std::string> m_Cheats;
};

OX_RTTI_IMPLEMENT(CConsoleTestProject, "CConsoleTestProject", 0)

bool CConsoleTestProject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox

namespace ox::test
{
namespace
{
struct SProjectCalls
{
    float m_GameSpeed = 1.0f;
    std::vector<std::string> m_Calls;
};
SProjectCalls g_Project;

class GeneralCommandsTest : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        g_Project = SProjectCalls();
        SConsoleServices& services = ConsoleServices();
        services.m_SetGameSpeed = [](CProject&, float factor) { g_Project.m_GameSpeed = factor; };
        services.m_GetGameSpeed = [](CProject&) { return g_Project.m_GameSpeed; };
        services.m_CreateHierarchyDump = [](CProject&, const char* file)
        { g_Project.m_Calls.push_back(std::string("dump ") + (file ? file : "<both>")); };
        services.m_EnterBackground = [](CProject&, bool a, bool b, bool c) {
            g_Project.m_Calls.push_back("background " + std::to_string(a) + std::to_string(b) +
                                        std::to_string(c));
        };
        services.m_EnterForeground = [](CProject&, bool a)
        { g_Project.m_Calls.push_back("foreground " + std::to_string(a)); };
    }
};
} // namespace

TEST_F(GeneralCommandsTest, GameSpeedIsClampedToZeroToTen)
{
    struct SCase
    {
        const char* m_Line;
        float m_Stored;
        const char* m_Message;
    };
    const SCase cases[] = {
        {"setgamespeed 25", 10.0f, "setgamespeed : game speed set to 10.000000"},
        {"setgamespeed -2", 0.0f, "setgamespeed : game speed set to 0.000000"},
        {"setgamespeed nan", 0.0f, "setgamespeed : game speed set to 0.000000"},
        {"setgamespeed 2.5", 2.5f, "setgamespeed : game speed set to 2.500000"},
    };
    EXPECT_EQ(Lines("getgamespeed"),
              std::vector<std::string>{"setgamespeed : current game speed is 1.000000"});
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Line);
        g_Project.m_GameSpeed = 7.0f;
        EXPECT_EQ(Lines(c.m_Line), std::vector<std::string>{c.m_Message});
        EXPECT_EQ(g_Project.m_GameSpeed, c.m_Stored);
    }
    // Without a project nothing happens.
    g_Project.m_GameSpeed = 7.0f;
    EXPECT_TRUE(ExecuteConsoleLine("setgamespeed 3", nullptr));
    EXPECT_EQ(g_Project.m_GameSpeed, 7.0f);
}

TEST_F(GeneralCommandsTest, ProjectCommandsReachTheProject)
{
    EXPECT_EQ(Lines("sleepandresume"),
              std::vector<std::string>{"sleepandresume: Simulate enter background and resume."});
    Run("savehierarchy");
    Run("saveh \"dump.txt\"");
    Run("saveh dump.txt"); // the point is a mark: only "dump" arrives
    EXPECT_EQ(g_Project.m_Calls, (std::vector<std::string>{"background 110", "foreground 1", "dump <both>",
                                                           "dump dump.txt", "dump dump"}));
    g_Project.m_Calls.clear();
    ExecuteConsoleLine("sleepandresume", nullptr);
    ExecuteConsoleLine("saveh", nullptr);
    EXPECT_TRUE(g_Project.m_Calls.empty());
}

TEST_F(GeneralCommandsTest, MapSendsTheWholeQuotedCheatWordAndSavegameAsksForASave)
{
    auto project = std::dynamic_pointer_cast<CConsoleTestProject>(
        m_ProjectHierarchy->CreateObject("test", CConsoleTestProject::GetStaticTypeInfoRaw(), nullptr));
    ASSERT_TRUE(project);
    ExecuteConsoleLine("map \"Main Menu!\"", project);
    ExecuteConsoleLine("map \"\"", project);
    ExecuteConsoleLine("map Door-2", project); // unquoted: only "Door" arrives
    EXPECT_EQ(project->m_Cheats, (std::vector<std::string>{"Main Menu!", "Door"}));

    EXPECT_FALSE(project->IsAutoSaveDue());
    ExecuteConsoleLine("savegame", project);
    EXPECT_TRUE(project->IsAutoSaveDue());
}

TEST_F(GeneralCommandsTest, TheHostWithoutFrameLimitingShowsTheDefaultAndRefusesEveryMode)
{
    EXPECT_EQ(Lines("framelimit"), std::vector<std::string>{"    [frame limit] current: default (default)"});
    for (const char* number : {"45", "30", "0", "-7"})
    {
        SCOPED_TRACE(number);
        EXPECT_EQ(Lines(std::string("framelimit ") + number),
                  std::vector<std::string>{std::string("    [frame limit] error: '") + number +
                                           "' is not recognized frame limit"});
    }
}

TEST_F(GeneralCommandsTest, DeveloperFlagsToggle)
{
    ClearDebugFlags(0xFF);
    const std::vector<std::pair<bool, bool>> expected{{true, true}, {true, false}, {true, true}};
    for (const auto& [one, two] : expected)
    {
        Run("helpers");
        EXPECT_EQ(HasDebugFlags(1), one);
        EXPECT_EQ(HasDebugFlags(2), two);
    }
    // "debug" sets all four unless all four are set; other bits stay.
    SetDebugFlags(0x10);
    ClearDebugFlags(4 | 8);
    Run("debug");
    EXPECT_TRUE(HasDebugFlags(0x1F));
    Run("debug");
    EXPECT_FALSE(HasDebugFlags(1) || HasDebugFlags(2) || HasDebugFlags(4) || HasDebugFlags(8));
    EXPECT_TRUE(HasDebugFlags(0x10));
    ClearDebugFlags(0xFF);
}

TEST_F(GeneralCommandsTest, InformationLines)
{
    const std::vector<std::string> screen = Lines("getscreeninfo");
    ASSERT_GE(screen.size(), 2u);
    EXPECT_EQ(screen[0], "getscreeninfo:");
    EXPECT_EQ(screen[1], "    host reporting screen resolution as: 800x600");

    ConsoleServices().m_GetDPI = [] { return 96.0f; };
    EXPECT_EQ(Lines("getscreeninfo").back(), "    reported DPI is: 96.000000");

    EXPECT_EQ(Lines("aid")[0].rfind("    [aid] unique application id: ", 0), 0u);
    EXPECT_EQ(Lines("uid")[0].rfind("    [uid] unique device id: ", 0), 0u);
    EXPECT_EQ(Lines("vid")[0].rfind("    [vid] unique vendor id: ", 0), 0u);
    EXPECT_TRUE(Lines("genscrns x").empty());
}

TEST_F(GeneralCommandsTest, ExitAsksTheHostToClose)
{
    EXPECT_TRUE(Run("exit"));
    EXPECT_EQ(m_Host.m_CloseRequests, 1);
}

TEST(GeneralCommandsWithoutCoreTest, ExitWithoutAHostDoesNothing)
{
    ASSERT_TRUE(EnsureRegistered());
    EXPECT_TRUE(ExecuteConsoleLine("exit", nullptr));
}

TEST(GeneralCommandsDeathTest, CrashgameLogsAndEndsTheProcess)
{
    ASSERT_TRUE(EnsureRegistered());
    EXPECT_DEATH(ExecuteConsoleLine("crashgame", nullptr), "");
}
} // namespace ox::test

namespace ox::test
{
namespace
{
TEST_F(GeneralCommandsTest, LanguageSelectsTheLanguageAndReloadsTheCurrentObjectsHierarchy)
{
    std::shared_ptr<CHierarchy> other = m_Core->CreateHierarchy("Other");
    other->LoadResources();
    m_Map->LoadResources();
    ASSERT_TRUE(m_Map->AreResourcesLoaded() && other->AreResourcesLoaded());

    // Without a current object only the language changes.
    EXPECT_TRUE(Contains(Lines("language fr"), "Selected language: fr"));
    EXPECT_EQ(m_Core->GetFileSystem()->GetLanguage(), "fr");

    exec::SetCurrentObject(Make("Door"));
    EXPECT_TRUE(Run("language de"));
    EXPECT_EQ(m_Core->GetFileSystem()->GetLanguage(), "de");
    EXPECT_TRUE(m_Map->AreResourcesLoaded());
    EXPECT_TRUE(other->AreResourcesLoaded());
}
} // namespace
} // namespace ox::test
