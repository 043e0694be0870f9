// The project's frame: the game speed, the paused state that the in-game menu
// sets, the one-shot "SwitchMap" trigger, and switches that fade through the
// registered faders.

#include "FunctionInfo/Trigger.h"
#include "GameObjects/Dialog.h"
#include "GameObjects/InGameMenuDialog.h"
#include "GameObjects/QuestionDialogs.h"
#include "Objects/Scenario.h"
#include "ProjectObjects/FastForwardController.h"
#include "ProjectSwitchFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox
{
namespace
{
class ProjectFrameTest : public test::ProjectSwitchFixture
{
protected:
    void SetUp() override
    {
        ProjectSwitchFixture::SetUp();
        // The structure hierarchy hosts the game's dialogs.
        m_Project->SetDialogHierarchy(m_Structure);
        SProjectServices& services = ProjectServices();
        services.m_UpdateSound = [this](float delta) { m_Sound.push_back(delta); };
        services.m_UpdateMusic = [this](float delta) { m_Music.push_back(delta); };
        services.m_UpdateCursor = [this](float delta) { m_Cursor.push_back(delta); };
        services.m_RendererOneShot = [this] { ++m_BitmapQueries; };
    }

    std::shared_ptr<CFaderScenario> FadeOutIn(const std::shared_ptr<CProject_Hierarchy>& entry)
    {
        std::shared_ptr<CHierarchy> map = MapOf(entry);
        auto fader = std::dynamic_pointer_cast<CFaderScenario>(
            map->CreateObject("fadeOut", CFaderScenario::GetStaticTypeInfoRaw(), map->GetRoot()));
        EXPECT_TRUE(fader->SetPropertyText("", "Direction", "1"));
        m_Project->RegisterFader(fader);
        return fader;
    }

    std::vector<float> m_Sound;
    std::vector<float> m_Music;
    std::vector<float> m_Cursor;
    int m_BitmapQueries = 0;
};

TEST_F(ProjectFrameTest, GameSpeedScalesEveryDeltaAndTheMenuPausesAllButMusic)
{
    StartIn(m_A);
    m_Project->SetGameSpeed(2.0f);
    m_Project->UpdateProject(0.05);
    EXPECT_EQ(m_Sound, std::vector<float>{0.1f});
    EXPECT_EQ(m_Music, std::vector<float>{0.1f});
    EXPECT_EQ(m_Cursor, std::vector<float>{0.1f});
    EXPECT_FALSE(m_Project->IsPaused());

    // Opening the in-game menu pauses the game in the same frame.
    auto menu = std::dynamic_pointer_cast<CInGameMenuDialog>(
        m_Structure->CreateObject("menu", CInGameMenuDialog::GetStaticTypeInfoRaw(), m_Structure->GetRoot()));
    ASSERT_TRUE(m_Project->ShowInGameMenuDialog(true));
    m_Project->UpdateProject(0.05);
    EXPECT_TRUE(m_Project->IsPaused());
    EXPECT_TRUE(m_Project->GetCurrentHierarchyBinder()->IsPaused());
    EXPECT_EQ(m_Sound.back(), 0.0f);
    EXPECT_EQ(m_Cursor.back(), 0.0f);
    EXPECT_EQ(m_Music.back(), 0.1f) << "music plays on";

    menu->HideDialog(false, 0.0f);
    m_Project->UpdateProject(0.05);
    EXPECT_FALSE(m_Project->IsPaused());
    EXPECT_FALSE(m_Project->GetCurrentHierarchyBinder()->IsPaused());
    EXPECT_EQ(m_Sound.back(), 0.1f);
}

// Input, the structure hierarchy and the cursor wait for the first shown map;
// the blueprints run from the first frame.
// A play-through controller that only records its updates.
class CRecordingPlayThrough final : public CFastForwardController
{
public:
    explicit CRecordingPlayThrough(std::vector<std::string>& steps) : m_Steps(steps) {}
    void Update(const std::shared_ptr<CHierarchyObject>&, float) override
    {
        m_Steps.push_back("play-through");
    }
    std::vector<std::string>& m_Steps;
};

// One frame with a switch requested, each step seen through the engine
// service it reaches: the frame's fixed order.
TEST_F(ProjectFrameTest, TheStepsRunInOrder)
{
    StartIn(m_A);
    std::vector<std::string> steps;
    const auto step = [&steps](const char* name) { steps.emplace_back(name); };
    SProjectServices& services = ProjectServices();
    services.m_ConsoleUpdate = [&](float) { step("console"); };
    services.m_ResetInput = [&] { step("input reset"); };
    services.m_UpdateInput = [&](const std::shared_ptr<CHierarchy>&, float) { step("input"); };
    services.m_PointerInGameArea = [&]
    {
        step("game-area cursor");
        return true;
    };
    services.m_CheatsEnabled = [&]
    {
        step("cheats");
        return false;
    };
    services.m_RendererOneShot = [&] { step("bitmap"); };
    services.m_UpdateSound = [&](float) { step("sound"); };
    services.m_UpdateMusic = [&](float) { step("music"); };
    services.m_ConsoleSetCurrentMap = [&](const std::shared_ptr<CHierarchy>&) { step("switch"); };
    services.m_UpdateBlueprints = [&](float) { step("blueprints"); };
    services.m_UpdateCursor = [&](float) { step("cursor"); };
    services.m_FileSystemHousekeeping = [&] { step("files"); };
    services.m_RunPlatformCallbacks = [&] { step("platform"); };
    m_Project->SetFastForwardController(std::make_shared<CRecordingPlayThrough>(steps));
    CProject::SetInputResetRequest(true);
    m_Project->RequestSwitch(m_B, false);

    m_Project->UpdateProject(2.5); // past the two seconds after the last switch
    EXPECT_EQ(steps, (std::vector<std::string>{"console", "input reset", "input", "game-area cursor",
                                               "cheats", "bitmap", "sound", "music", "switch", "blueprints",
                                               "cursor", "play-through", "files", "platform"}));
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_B);
}

TEST_F(ProjectFrameTest, BeforeAMapIsShownOnlyTheBlueprintsAdvance)
{
    std::vector<float> blueprints;
    int inputUpdates = 0;
    ProjectServices().m_UpdateBlueprints = [&blueprints](float delta) { blueprints.push_back(delta); };
    ProjectServices().m_UpdateInput = [&inputUpdates](const std::shared_ptr<CHierarchy>&, float)
    { ++inputUpdates; };
    m_Project->UpdateProject(0.05);
    EXPECT_EQ(blueprints, std::vector<float>{0.05f});
    EXPECT_TRUE(m_Cursor.empty());
    EXPECT_EQ(inputUpdates, 0);

    StartIn(m_A);
    m_Project->UpdateProject(0.05);
    EXPECT_EQ(m_Cursor, std::vector<float>{0.05f});
    EXPECT_EQ(inputUpdates, 1);
}

TEST_F(ProjectFrameTest, AProjectOpenedForEditingPlaysNoSound)
{
    auto editing = CHierarchy::Create("editing", true);
    auto project = std::dynamic_pointer_cast<CProject>(
        editing->CreateObject("project", CProject::GetStaticTypeInfoRaw(), nullptr));
    ASSERT_TRUE(project);
    project->UpdateProject(0.05);
    EXPECT_TRUE(m_Sound.empty());
    EXPECT_TRUE(m_Music.empty());
    m_Project->UpdateProject(0.05);
    EXPECT_EQ(m_Sound, std::vector<float>{0.05f});
}

TEST_F(ProjectFrameTest, WhileADialogIsOpenTheInputGoesToItsHierarchy)
{
    StartIn(m_A);
    std::vector<std::shared_ptr<CHierarchy>> targets;
    ProjectServices().m_UpdateInput = [&targets](const std::shared_ptr<CHierarchy>& hierarchy, float)
    { targets.push_back(hierarchy); };
    auto note = std::dynamic_pointer_cast<CDialog>(
        m_Structure->CreateObject("note", CDialog::GetStaticTypeInfoRaw(), m_Structure->GetRoot()));
    m_Project->UpdateProject(0.05);
    note->ShowDialog(nullptr, 0.0f);
    m_Project->UpdateProject(0.05);
    note->HideDialog(false, 0.0f);
    m_Project->UpdateProject(0.05);
    EXPECT_EQ(targets, (std::vector<std::shared_ptr<CHierarchy>>{m_Structure, m_Hierarchy, m_Structure}));
}

TEST_F(ProjectFrameTest, APausingDialogPausesTheGame)
{
    StartIn(m_A);
    auto note = std::dynamic_pointer_cast<CDialog>(
        m_Structure->CreateObject("note", CDialog::GetStaticTypeInfoRaw(), m_Structure->GetRoot()));
    note->ShowDialog(nullptr, 0.0f);
    m_Project->UpdateProject(0.05);
    EXPECT_FALSE(m_Project->IsPaused()) << "\"Pausing Game\" is off";
    ASSERT_TRUE(note->SetPropertyText("", "Pausing Game", "1"));
    m_Project->UpdateProject(0.05);
    EXPECT_TRUE(m_Project->IsPaused());
}

TEST_F(ProjectFrameTest, ASwitchMapConnectionRunsOnceInTheNextFrame)
{
    StartIn(m_A);
    ASSERT_TRUE(m_Project->ConnectTriggerTo("SwitchMap", m_Project, "QueryRenderToBitmap"));
    EXPECT_EQ(m_BitmapQueries, 0);
    m_Project->UpdateProject(0.01);
    EXPECT_EQ(m_BitmapQueries, 1);
    m_Project->UpdateProject(0.01);
    EXPECT_EQ(m_BitmapQueries, 1) << "dropped after its frame";
}

TEST_F(ProjectFrameTest, TheRendererIsAskedForABitmapOnceAfterTwoSeconds)
{
    StartIn(m_A);
    for (int frame = 0; frame < 25; ++frame)
        m_Project->UpdateProject(0.1);
    EXPECT_EQ(m_BitmapQueries, 1);
}

TEST_F(ProjectFrameTest, AFadedSwitchWaitsForTheFadeOutsEnd)
{
    StartIn(m_A);
    auto fader = FadeOutIn(m_A);
    m_Project->RequestSwitch(m_B, true);
    m_Project->UpdateProject(0.01);
    EXPECT_TRUE(fader->IsPlaying());
    EXPECT_TRUE(m_Project->IsWaitingForFadeOut());
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_A);
    m_Project->UpdateProject(0.01);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_A) << "still fading";

    fader->FastForward(); // the fade-out ends
    m_Project->UpdateProject(0.01);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_B);
}

TEST_F(ProjectFrameTest, AFadedSwitchWithoutFaderHappensInTheSameFrame)
{
    StartIn(m_A);
    m_Project->RequestSwitch(m_B, true);
    test::ScopedLogCapture log;
    m_Project->UpdateProject(0.01);
    EXPECT_EQ(log.Count("Call NotifyOnFadeOutEnd"), 1u);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_B);
}

TEST_F(ProjectFrameTest, FixedStepModeSwitchesWithoutFade)
{
    StartIn(m_A);
    auto fader = FadeOutIn(m_A);
    m_Project->SetFixedStepMode(true);
    EXPECT_TRUE(m_Project->NeedsContinuousFrames());
    m_Project->RequestSwitch(m_B, true);
    m_Project->UpdateProject(0.01);
    EXPECT_FALSE(fader->IsPlaying());
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_B);
}
TEST_F(ProjectFrameTest, EngagementGoesToTheLoadInformationsScreen)
{
    StartIn(m_Menu);
    auto engage = Map<CProject_Hierarchy>("engage", m_Project);
    ProjectServices().m_LoadInfoEngagementEntry = [engage] { return engage; };
    test::ScopedLogCapture log;
    m_Project->StartEngagement(-1);
    EXPECT_EQ(log.Count("Start Engagement Gamepad ID: -1"), 1u);
    EXPECT_EQ(log.Count("GameContent is not set when switch to Engagement Screen."), 1u);
    m_Project->UpdateProject(0.01);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), engage) << "switched without a fade";
}
} // namespace
} // namespace ox
