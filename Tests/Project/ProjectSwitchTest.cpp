// Map switching through the frame: requests and switchers become a switch,
// the content is loaded or saved, the new map entered; the save preparation
// follows the switches a save must not stop in.

#include "ProjectSwitchFixture.h"

#include "Objects/Scenario.h"
#include "ProjectObjects/AchievementContainer.h"
#include "ProjectObjects/FastForwardController.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/ValueText.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CSwitchProbe, "CSwitchProbe", 0)

bool CSwitchProbe::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
using ProjectSwitchTest = test::ProjectSwitchFixture;

TEST_F(ProjectSwitchTest, AnActiveSwitcherWithoutFadeSwitchesWithinOneUpdate)
{
    StartIn(m_A);
    auto door = Switcher(m_A, m_B);
    door->SetNoFade(true);
    Activate(door);
    m_Project->SetGameSpeed(2.0f);

    test::ScopedLogCapture log;
    m_Project->UpdateProject(0.25);

    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_B);
    EXPECT_EQ(m_Project->GetCurrentMap(), MapOf(m_B));
    EXPECT_EQ(m_Project->GetCurrentHierarchyBinder()->GetBoundHierarchy(),
              std::static_pointer_cast<IHierarchy>(MapOf(m_B)));
    EXPECT_EQ(log.Count("Starting switch map"), 1u);
    EXPECT_EQ(log.Count("Switch done!"), 1u);
    EXPECT_FLOAT_EQ(m_Project->GetPostSwitchCountdown(), 2.0f);
    EXPECT_FALSE(m_Project->IsSwitchInProgress());
    EXPECT_FALSE(door->IsActive()) << "taken switchers are deactivated";
    EXPECT_TRUE(CProject::IsInputResetRequested());
    EXPECT_EQ(m_Project->GetBackEntry(), m_A) << "a location of the same content is remembered for back";
    EXPECT_TRUE(MapOf(m_B)->IsInLocation());
    EXPECT_FALSE(MapOf(m_A)->IsInLocation());

    // The next frame honours the input reset and counts down (twice as fast).
    int resets = 0;
    ProjectServices().m_ResetInput = [&resets] { ++resets; };
    m_Project->UpdateProject(0.25);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(CProject::IsInputResetRequested());
    EXPECT_FLOAT_EQ(m_Project->GetPostSwitchCountdown(), 1.5f);
}

// Data reaches a switcher through its script function "SwitchToTarget" (a
// button's click or a dialog's answer connected to it): a switcher of the
// structure map takes the game to its target at the next update, and fires
// "OnMove"; one whose target is its own map stays where it is.
TEST_F(ProjectSwitchTest, TheScriptFunctionSwitchToTargetSwitchesAtTheNextUpdate)
{
    StartIn(m_A);
    auto toB = std::dynamic_pointer_cast<CHierarchySwitcher>(
        m_Structure->CreateObject("toB", CHierarchySwitcher::GetStaticTypeInfoRaw(), m_Structure->GetRoot()));
    ASSERT_TRUE(toB);
    toB->SetTarget(m_B);
    toB->SetNoFade(true);
    MapOf(m_A)->SetProjectEntry(m_A);
    auto stay = Switcher(m_A, m_A, "stay");
    auto button = Switcher(m_A, nullptr, "button");
    m_Project->SetCurrentMapEntry(m_A);
    // The click (here another trigger without arguments) and "OnMove", as data connects them.
    ASSERT_TRUE(button->ConnectTriggerTo("AfterEnterTarget", toB, "SwitchToTarget"));
    ASSERT_TRUE(toB->ConnectTriggerTo("OnMove", button, "SetSwitchOnSaveFlag"));

    stay->SwitchToTarget();
    EXPECT_FALSE(stay->IsActive()) << "the target is the switcher's own map";
    button->FireTrigger("AfterEnterTarget");
    EXPECT_TRUE(toB->IsActive());
    EXPECT_TRUE(button->IsSwitchOnSaveAllowed()) << "\"OnMove\" fired";

    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_B);
    EXPECT_FALSE(toB->IsActive()) << "taken switchers are deactivated";
}

TEST_F(ProjectSwitchTest, SwitchRequestsAreTakenInTheirOrder)
{
    StartIn(m_A);
    m_Project->RequestSwitch(m_C, false);
    m_Project->RequestEntry(m_B); // a content is played: ignored
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_C);

    // A faded request without a fader switches in the same frame, once.
    test::ScopedLogCapture log;
    m_Project->RequestSwitch(m_B, true);
    m_Project->UpdateProject(0.0);
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_B);
    EXPECT_EQ(log.Count("Call NotifyOnFadeOutEnd"), 1u);
    EXPECT_EQ(log.Count("Switch done!"), 1u);
    EXPECT_EQ(log.Count("Something is connected to SwitchMap"), 0u);

    // Without a content the entry request switches.
    m_Project->SetCurrentGameContent(nullptr);
    m_Project->RequestEntry(m_Menu);
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_Menu);
}

TEST_F(ProjectSwitchTest, ASwitcherFromAnotherHierarchyIsIgnoredWithBothWarnings)
{
    StartIn(m_A);
    auto other = CHierarchy::Create("elsewhere");
    auto stray = std::dynamic_pointer_cast<CHierarchySwitcher>(
        other->CreateObject("stray", CHierarchySwitcher::GetStaticTypeInfoRaw(), other->GetRoot()));
    m_Project->PendingSwitch().m_Switcher = stray;
    m_Project->PendingSwitch().m_Target = m_B;

    test::ScopedLogCapture log;
    m_Project->DoSwitchMap();

    EXPECT_EQ(log.Count("Trying to switch map using switcher from different hierarchy (Switch ignored) . "
                        "Current location: a"),
              1u);
    EXPECT_EQ(log.Count("Switcher data. Name: " + stray->GetNameAbsolute() + " ; Hierarchy: elsewhere"), 1u);
    EXPECT_EQ(log.Count("Starting switch map"), 0u);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_A);
    EXPECT_FALSE(m_Project->GetPendingSwitch().m_Target);
    EXPECT_FALSE(m_Project->IsSwitchInProgress());
}

TEST_F(ProjectSwitchTest, AnExitSwitcherQuitsWithoutLeavingTheMap)
{
    StartIn(m_A);
    m_Structure->EnterLocation();
    Activate(Switcher<CExitGameSwitcher>(m_A, nullptr));

    test::ScopedLogCapture log;
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Quits, 1);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_A);
    EXPECT_TRUE(MapOf(m_A)->IsInLocation()) << "nothing of the map is left";
    EXPECT_EQ(log.Count("Starting switch map"), 0u);
}

TEST_F(ProjectSwitchTest, EnteringAContentLoadsItWithOrWithoutSaves)
{
    struct SCase
    {
        const char* name;
        bool forceNew;
        bool saveOff;
        bool cheat;
        bool withSaves;
    };
    for (const SCase& c :
         {SCase{"plain switcher", false, false, false, true},
          SCase{"force-new switcher", true, false, false, false},
          SCase{"saving off", false, true, false, false}, SCase{"map cheat", false, false, true, false}})
    {
        SetUp();
        StartIn(m_Menu);
        m_Project->SetSaveDisabled(c.saveOff);
        m_Main->SetSavedEntry(m_C);
        test::ScopedLogCapture log;
        if (c.cheat)
        {
            // The map cheat's request as the frame hands it over.
            m_Project->PendingSwitch().m_Target = m_A;
            m_Project->PendingSwitch().m_FromCheat = true;
            m_Project->DoSwitchMap();
        }
        else
        {
            std::shared_ptr<CHierarchySwitcher> door =
                c.forceNew ? Switcher<CForceNewGameSwitcher>(m_Menu, m_A) : Switcher(m_Menu, m_A);
            door->SetNoFade(true);
            Activate(door);
            m_Project->UpdateProject(0.0);
        }
        EXPECT_EQ(log.Count("Game content changing from <NULL> to Main"), 1u) << c.name;

        EXPECT_EQ(m_Main->GetLoadCount(true), c.withSaves ? 1u : 0u) << c.name;
        EXPECT_EQ(m_Main->GetLoadCount(false), c.withSaves ? 0u : 1u) << c.name;
        EXPECT_EQ(m_Project->GetCurrentGameContent(), m_Main) << c.name;
        EXPECT_TRUE(m_Project->IsGameLoaded()) << c.name;
        // A saved game sends the player to its entry; without saves the target stays.
        EXPECT_EQ(m_Project->GetCurrentMapEntry(), c.withSaves ? std::shared_ptr<CProject_Hierarchy>(m_C)
                                                               : std::shared_ptr<CProject_Hierarchy>(m_A))
            << c.name;
        // The chapter is the switcher's target's, even when the save sends elsewhere.
        EXPECT_EQ(m_Project->GetCurrentChapter(), m_Chapter1) << c.name;
        TearDown();
    }
}

TEST_F(ProjectSwitchTest, LeavingTheContentForTheMainMenuSavesAndUnloadsIt)
{
    StartIn(m_Menu);
    m_Project->RequestSwitch(m_A, false);
    m_Project->UpdateProject(0.0);
    ASSERT_TRUE(m_Project->IsGameLoaded());

    test::ScopedLogCapture log;
    m_Project->RequestMainMenu();
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_Menu);
    EXPECT_EQ(log.Count("Save saves"), 1u);
    EXPECT_EQ(m_Main->GetSaveCount(), 1u);
    EXPECT_EQ(m_Main->GetUnloadCount(), 1u);
    EXPECT_FALSE(m_Project->GetCurrentGameContent());
    EXPECT_FALSE(m_Project->IsGameLoaded());
    EXPECT_FALSE(m_Project->GetBackEntry());
}

TEST_F(ProjectSwitchTest, TheAutoSaveSkipsCutScenesAndAFailedSaveStaysDue)
{
    test::ScopedSaveFolder saves;
    auto cut = Map<CProject_CutScene>("cut", m_Chapter1);
    StartIn(m_A);
    m_Project->RequestSaveGame();

    m_Project->RequestSwitch(cut, false);
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Main->GetSaveCount(), 0u) << "no auto save into a cut-scene";
    EXPECT_TRUE(m_Project->IsAutoSaveDue());

    m_Main->SetSaveFails(true);
    m_Project->RequestSwitch(m_B, false);
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Main->GetSaveCount(), 1u);
    EXPECT_TRUE(m_Project->IsAutoSaveDue()) << "a failed save is made again at the next switch";

    m_Main->SetSaveFails(false);
    m_Project->RequestSwitch(m_A, false);
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Main->GetSaveCount(), 2u);
    EXPECT_FALSE(m_Project->IsAutoSaveDue());

    // With saving off no path saves.
    m_Project->SetSaveDisabled(true);
    m_Project->RequestSaveGame();
    m_Project->RequestSwitch(m_B, false);
    m_Project->UpdateProject(0.0);
    m_Project->DoSaveGameProgress(false, false);
    EXPECT_EQ(m_Main->GetSaveCount(), 2u);
}

TEST_F(ProjectSwitchTest, SaveGameProgressSavesTheContentsGameOnlyFromItsMaps)
{
    test::ScopedSaveFolder saves;
    int profileSaves = 0;
    ProjectServices().m_SaveProfiles = [&profileSaves] { ++profileSaves; };

    StartIn(m_Menu);
    m_Project->SetCurrentGameContent(m_Main);
    m_Project->SaveGameProgress(0);
    EXPECT_EQ(m_Main->GetSaveCount(), 0u) << "the main menu lies in no content";
    EXPECT_EQ(profileSaves, 1) << "the profiles are saved all the same";

    StartIn(m_A);
    m_Project->RequestSaveGame();
    m_Project->SaveGameProgress(CProject::kNoSaveCompletionPost);
    EXPECT_EQ(m_Main->GetSaveCount(), 1u);
    EXPECT_FALSE(m_Project->IsAutoSaveDue()) << "a made save answers the request";
    EXPECT_EQ(profileSaves, 3) << "with the game's save and after it";
}

TEST_F(ProjectSwitchTest, SwitchQueriesSeeAWaitingSwitcherWithoutTakingIt)
{
    StartIn(m_A);
    EXPECT_FALSE(m_Project->IsMapSwitchPending());
    EXPECT_FALSE(m_Project->IsSwitchingOrFading());
    auto door = Switcher(m_A, m_B);
    Activate(door);
    EXPECT_TRUE(m_Project->IsMapSwitchPending());
    EXPECT_TRUE(door->IsActive()) << "asking does not take the request";
    EXPECT_FALSE(m_Project->IsSwitchingOrFading()) << "nothing is chosen before the frame";

    // Chosen with a fade and no fader: the switch is made in that frame, and
    // nothing is left chosen afterwards.
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_B);
    EXPECT_FALSE(m_Project->IsMapSwitchPending());
    EXPECT_FALSE(m_Project->IsSwitchingOrFading());

    m_Project->RequestSwitch(m_A, true);
    auto fader = std::dynamic_pointer_cast<CFaderScenario>(
        MapOf(m_B)->CreateObject("fadeOut", CFaderScenario::GetStaticTypeInfoRaw(), MapOf(m_B)->GetRoot()));
    ASSERT_TRUE(fader->SetPropertyText("", "Direction", "1"));
    m_Project->RegisterFader(fader);
    m_Project->UpdateProject(0.0);
    EXPECT_TRUE(fader->IsPlaying());
    EXPECT_TRUE(m_Project->IsSwitchingOrFading()) << "the fade-out plays";
    EXPECT_TRUE(m_Project->IsMapSwitchPending());
    fader->FastForward();
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_A);
    EXPECT_FALSE(m_Project->IsSwitchingOrFading()) << "a taken faded request leaves no fade choice behind";
}

TEST_F(ProjectSwitchTest, AMissingNextMapKeepsThePlayerOnTheOldMap)
{
    auto lost = Make<CProject_Location>("lost", m_Chapter1);
    StartIn(m_A);
    m_Structure->EnterLocation();
    m_Project->RequestSwitch(lost, false);

    test::ScopedLogCapture log;
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(log.Count("Next map not found"), 1u);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_A);
    EXPECT_EQ(m_Project->GetCurrentMap(), MapOf(m_A));
    EXPECT_TRUE(MapOf(m_A)->IsInLocation()) << "the old map is entered again";
    EXPECT_FALSE(m_Project->IsSwitchInProgress());

    // The next switch works from there.
    m_Project->RequestSwitch(m_B, false);
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_B);
}

TEST_F(ProjectSwitchTest, TheFirstBackSwitcherWithATargetDecidesTheBackEntry)
{
    StartIn(m_A);
    Switcher<CBackSwitcher>(m_B, nullptr, "back1");
    auto second = Switcher<CBackSwitcher>(m_B, m_C, "back2");
    m_Project->RequestSwitch(m_B, false);
    m_Project->UpdateProject(0.0);
    // The back entry is the map left; every back switcher now leads there.
    EXPECT_EQ(m_Project->GetBackEntry(), m_A);
    EXPECT_EQ(second->GetTarget(), m_A);
}

// Records the events it is given, as "event category name".
class CRecordingContainer : public CAchievementContainer
{
public:
    uint32_t NotifyAchievements(const SAchievementEvent& event) override
    {
        m_Events.push_back(std::to_string(event.m_Event) + " " + std::to_string(event.m_Category) + " " +
                           (event.m_Related ? event.m_Related->GetName() : std::string()));
        return kHandled;
    }
    std::vector<std::string> m_Events;
};

TEST_F(ProjectSwitchTest, SwitchesReportLeavingAndEnteringLevelsAndChapters)
{
    auto entry = Make<CProject_Achievements>("Achievements");
    auto container = std::make_shared<CRecordingContainer>();
    entry->SetContainer(container);
    m_Project->SetAchievementsEntry(entry);
    ProjectServices().m_ActiveProfileKey = [] { return std::string("player"); };
    StartIn(m_A);

    m_Project->RequestSwitch(m_B, false);
    m_Project->UpdateProject(0.0);
    // Leave 2, Enter 1; Level 8, Chapter 12.
    EXPECT_EQ(container->m_Events, (std::vector<std::string>{"2 8 a", "1 12 Chapter1", "1 8 b"}));

    container->m_Events.clear();
    m_Project->RequestSwitch(m_C, false);
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(container->m_Events,
              (std::vector<std::string>{"2 8 b", "2 12 Chapter1", "1 12 Chapter2", "1 8 c"}));
    EXPECT_EQ(m_Project->GetCurrentChapter(), m_Chapter2);
}

TEST_F(ProjectSwitchTest, TypedHUDsFollowSwitchesAndAreToldBeforeEverySave)
{
    auto binder = std::dynamic_pointer_cast<CHierarchyBinder>(m_Structure->CreateObject(
        "hudBinder", CHierarchyBinder::GetStaticTypeInfoRaw(), m_Structure->GetRoot()));
    auto hud = Map<CProject_TypedHUD>("hud", m_Project);
    ASSERT_TRUE(hud->SetPropertyText("Binding", "Location Types", "CProject_Location"));
    ASSERT_TRUE(hud->SetPropertyText("Binding", "Hierarchy Binder", GuidToString(binder->GetGUID())));
    hud->OnLoad();
    auto hudDoor = Switcher(hud, m_C, "hudDoor");
    auto cut = Map<CProject_CutScene>("cut", m_Chapter1);
    StartIn(m_Menu);

    m_Project->RequestSwitch(m_A, false);
    m_Project->UpdateProject(0.0);
    EXPECT_TRUE(hud->IsActive());
    bool collected = false;
    for (const auto& weak : m_Project->GetSwitchers())
        collected = collected || weak.lock() == hudDoor;
    EXPECT_TRUE(collected) << "a bound HUD's switchers are collected with the map's";

    m_Project->RequestSwitch(cut, false);
    m_Project->UpdateProject(0.0);
    EXPECT_FALSE(hud->IsActive()) << "the HUD does not serve cut-scenes";

    // A finished game prepares nothing for its save, yet the HUDs hear of it.
    hud->OnMapEntered(m_A);
    ASSERT_TRUE(hud->IsActive());
    m_Main->GameFinished();
    m_Project->FastForwardBeforeSaveGame(0);
    EXPECT_FALSE(hud->IsActive());
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), cut);
}

// ---- Save preparation ---------------------------------------------------------------------

TEST_F(ProjectSwitchTest, SavePreparationFollowsAHiddenObjectGameBackToItsLocation)
{
    auto ho = Map<CProject_HOGame>("ho", m_Chapter1);
    StartIn(ho);
    Activate(Switcher(ho, m_A));

    test::ScopedLogCapture log;
    m_Project->FastForwardBeforeSaveGame(0);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_A);
    EXPECT_EQ(m_Project->GetCurrentMap(), MapOf(m_A));
    EXPECT_EQ(log.Count("Save: next time game will start from a.vellmap"), 1u);
    EXPECT_FALSE(MapOf(m_A)->IsInLocation()) << "the last map stays left for the save";
}

TEST_F(ProjectSwitchTest, SavePreparationHopsThroughACutSceneWithoutNamingIt)
{
    auto cut = Map<CProject_CutScene>("cut", m_Chapter1);
    StartIn(m_A);
    Switcher<CSwitchProbe>(cut, m_B)->m_Reactivate = true;
    Activate(Switcher(m_A, cut));

    test::ScopedLogCapture log;
    m_Project->FastForwardBeforeSaveGame(0);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_B);
    EXPECT_EQ(log.Count("Save: next time game will start from cut.vellmap"), 0u);
    EXPECT_EQ(log.Count("Save: next time game will start from b.vellmap"), 1u);
}

TEST_F(ProjectSwitchTest, SavePreparationStopsASelfReactivatingCycle)
{
    auto cut1 = Map<CProject_CutScene>("cut1", m_Chapter1);
    auto cut2 = Map<CProject_CutScene>("cut2", m_Chapter1);
    StartIn(cut1);
    auto first = Switcher<CSwitchProbe>(cut1, cut2);
    first->m_Reactivate = true;
    Switcher<CSwitchProbe>(cut2, cut1)->m_Reactivate = true;
    Activate(first);

    test::ScopedLogCapture log;
    test::RunUnderWatchdog([this] { m_Project->FastForwardBeforeSaveGame(0); });
    size_t stops = 0;
    for (const std::string& message : log.Messages())
        stops += message.find("Save: stopped after following") == 0;
    EXPECT_EQ(stops, 1u);
    EXPECT_TRUE(m_Project->GetCurrentMap());
}

TEST_F(ProjectSwitchTest, SavePreparationLeavesAnInGameExtrasPageForTheGame)
{
    auto extras = Map<CProject_Extras>("extras", m_Project);
    ASSERT_TRUE(extras->SetPropertyText("", "Can enter from game", "true"));
    auto cut = Map<CProject_CutScene>("cut", m_Chapter1);
    StartIn(m_A);
    // The location's pending switch into the cut-scene is remembered as the
    // return target when the extras page is opened.
    Activate(Switcher(m_A, cut));
    m_Project->RequestSaveGame();
    m_Project->RequestSwitch(extras, false);
    m_Project->UpdateProject(0.0);
    ASSERT_EQ(m_Project->GetCurrentMapEntry(), extras);
    EXPECT_EQ(m_Main->GetSaveCount(), 0u) << "no auto save into an in-game extras page";
    EXPECT_EQ(m_Project->GetCurrentGameContent(), m_Main) << "the game stays loaded";

    test::ScopedLogCapture log;
    m_Project->FastForwardBeforeSaveGame(0);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), cut) << "back to the location, then on to its cut-scene";
    EXPECT_EQ(m_Project->GetCurrentMap(), MapOf(cut));
    EXPECT_EQ(log.Count("Save: next time game will start from cut.vellmap"), 0u);

    // Without a return target the save starts in the location it was opened from.
    StartIn(m_B);
    m_Project->RequestSwitch(extras, false);
    m_Project->UpdateProject(0.0);
    ASSERT_EQ(m_Project->GetCurrentMapEntry(), extras);
    m_Project->FastForwardBeforeSaveGame(0);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_B);
    EXPECT_EQ(m_Project->GetCurrentMap(), MapOf(m_B));
}

TEST_F(ProjectSwitchTest, FromTheBackgroundEveryFastForwardCarriesBit16)
{
    StartIn(m_A);
    auto probe = Switcher<CSwitchProbe>(m_A, nullptr, "probe");
    m_Project->EnterBackground(false, false, false);
    EXPECT_EQ(probe->m_FastForwardModes, (std::vector<uint32_t>{19, 21}));
    EXPECT_TRUE(m_Project->IsInBackground());
}

TEST_F(ProjectSwitchTest, PlayThroughStartsThroughItsController)
{
    EXPECT_FALSE(m_Project->StartPlayThrough(1)) << "no controller";
    auto controller = std::make_shared<CFastForwardController>();
    m_Project->SetFastForwardController(controller);
    EXPECT_TRUE(m_Project->StartPlayThroughSaving(3));
    EXPECT_TRUE(controller->IsSavingMode());
    EXPECT_TRUE(m_Project->IsPlayThroughRunning());

    // While it runs the input reset waits.
    CProject::SetInputResetRequest(true);
    m_Project->UpdateProject(0.0);
    EXPECT_TRUE(CProject::IsInputResetRequested());
    EXPECT_EQ(controller->m_Updates, 1);
}
} // namespace
} // namespace ox
