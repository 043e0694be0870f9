// The in-game menu, dialogs, taps, the back cascade and the window keys: a
// project with a dialog hierarchy and a current map in a game content.

#include "GameObjects/CutsceneInvoker.h"
#include "GameObjects/Dialog.h"
#include "GameObjects/InGameMenuDialog.h"
#include "GameObjects/QuestionDialogs.h"
#include "GameObjects/TutorialObject.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "Input/GestureTypes.h"
#include "LogCapture.h"
#include "Objects/Scene2D.h"
#include "Objects/TapIndicator.h"
#include "ProjectFixture.h"
#include "ProjectObjects/FastForwardStopReason.h"
#include "ProjectObjects/MapRecord.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "ProjectObjects/ProjectSettings.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/ValueText.h"
#include "Widgets/SwitcherKinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ox
{
// Notes what the project's window and fast-forward notices hand it.
class CProjectNoticeProbe : public CHierarchyObject
{
    OX_RTTI_CLASS(CProjectNoticeProbe, CHierarchyObject)
public:
    void OnWindowChanged(const SEventCallInfo& info, const vec2i& size)
    {
        auto project = std::dynamic_pointer_cast<CProject>(info.GetSender());
        s_Heard.push_back(GetName() + " " + std::to_string(size.x) + " " +
                          std::to_string(project ? project->GetScreenSize().x : -1));
    }
    void OnFastForwardStopped(EFastForwardStopReason::TYPE reason)
    {
        s_Heard.push_back(GetName() + " stopped " + std::to_string(int(reason)));
    }
    static inline std::vector<std::string> s_Heard;
};
OX_RTTI_IMPLEMENT(CProjectNoticeProbe, "CProjectNoticeProbe", 0)
bool CProjectNoticeProbe::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(MakeFunctionDef("OnWindowChanged", &CProjectNoticeProbe::OnWindowChanged));
    type->AddFunction(MakeFunctionDef("OnFastForwardStopped", &CProjectNoticeProbe::OnFastForwardStopped));
    return true;
}

namespace
{
constexpr int kEnter = 19;
constexpr int kEscape = 23;
constexpr int kBack = 133;

class ProjectMenusTest : public test::ProjectFixture
{
public:
    // The table cases set the fixture up through these.
    using test::ProjectFixture::m_Project;

    void SetUp() override
    {
        test::ProjectFixture::SetUp();
        m_Dialogs = CHierarchy::Create("dialogs");
        m_Dialogs->SetOwner(m_Project);
        m_Project->SetDialogHierarchy(m_Dialogs);
        m_Menu = DialogOf<CInGameMenuDialog>("menu");
        m_Content = Make<CProject_GameContent>("Content_SE");
    }

    void TearDown() override { ProjectServices() = SProjectServices(); }

    template <class T> std::shared_ptr<T> DialogOf(const char* name)
    {
        return std::dynamic_pointer_cast<T>(
            m_Dialogs->CreateObject(name, T::GetStaticTypeInfoRaw(), m_Dialogs->GetRoot()));
    }

    // Makes an entry of class T current, with its own map; inside the game
    // content (which becomes current) or outside any.
    template <class T> std::shared_ptr<T> Enter(const char* name, bool inContent)
    {
        auto entry =
            Make<T>(name, inContent ? std::static_pointer_cast<CHierarchyObject>(m_Content) : nullptr);
        m_Map = CHierarchy::Create(name);
        m_Map->SetOwner(m_Project);
        SMapRecord record;
        record.m_Hierarchy = m_Map;
        m_Project->AddMapRecord(entry, record);
        m_Project->SetCurrentGameContent(inContent ? m_Content : nullptr);
        m_Project->SetCurrentMapEntry(entry);
        return entry;
    }

    template <class T> std::shared_ptr<T> InMap(const char* name)
    {
        return std::dynamic_pointer_cast<T>(
            m_Map->CreateObject(name, T::GetStaticTypeInfoRaw(), m_Map->GetRoot()));
    }

    // A location of the content with registered tap settings whose missed
    // taps highlight after count misses, and a location switcher in it.
    std::shared_ptr<CLocationSwitcher> LocationWithMissTapCount(const char* count)
    {
        Enter<CProject_Location>("room", true);
        auto tap = Make<CProject_TapSettings>("tap");
        EXPECT_TRUE(tap->SetPropertyText("", "Highlight Switchers On Miss Tap Count", count));
        m_Project->RegisterTapSettings(tap);
        return InMap<CLocationSwitcher>("toGarden");
    }

    std::shared_ptr<CHierarchy> m_Dialogs;
    std::shared_ptr<CInGameMenuDialog> m_Menu;
    std::shared_ptr<CProject_GameContent> m_Content;
    std::shared_ptr<CHierarchy> m_Map;
};

TEST_F(ProjectMenusTest, InGameMenuOpensOnlyWhenTheGameAllowsIt)
{
    struct SCase
    {
        const char* what;
        std::function<void(ProjectMenusTest&)> setUp;
    };
    const SCase kCases[] = {
        {"without game content", [](ProjectMenusTest& t) { t.Enter<CProject_Location>("menu", false); }},
        {"over an open dialog",
         [](ProjectMenusTest& t)
         {
             t.Enter<CProject_Location>("room", true);
             t.DialogOf<CDialog>("note")->ShowDialog(nullptr, 0.0f);
         }},
        {"in a location with \"Disable InGameMenu\"",
         [](ProjectMenusTest& t)
         {
             auto room = t.Enter<CProject_Location>("room", true);
             ASSERT_TRUE(room->SetPropertyText("Customize", "Disable InGameMenu", "1"));
         }},
    };
    for (const SCase& c : kCases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.setUp(*this);
        test::ScopedLogCapture log;
        EXPECT_FALSE(m_Project->ShowInGameMenuDialog(false));
        EXPECT_TRUE(log.Messages().empty());
        EXPECT_FALSE(m_Project->IsInGameMenuShown());
    }
}

TEST_F(ProjectMenusTest, InGameMenuIsRefusedWhileAFadeOutRuns)
{
    Enter<CProject_Location>("room", true);
    auto fader = std::dynamic_pointer_cast<CFaderScenario>(
        m_Map->CreateObject("out", CFaderScenario::GetStaticTypeInfoRaw(), m_Map->GetRoot()));
    ASSERT_TRUE(fader->SetPropertyText("", "Direction", "1"));
    m_Project->RegisterFader(fader);
    m_Project->PlayFader(1, m_Project->GetCurrentMapEntry());
    ASSERT_TRUE(m_Project->IsWaitingForFadeOut());
    test::ScopedLogCapture log;
    EXPECT_FALSE(m_Project->ShowInGameMenuDialog(false));
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(ProjectMenusTest, InGameMenuShowsUntilItHides)
{
    Enter<CProject_Location>("room", true);
    test::ScopedLogCapture log;
    ASSERT_TRUE(m_Project->ShowInGameMenuDialog(true));
    EXPECT_EQ(log.Count("ShowInGameMenu"), 1u);
    EXPECT_EQ(log.Count("noFade 1"), 1u);
    EXPECT_TRUE(m_Project->IsInGameMenuShown());
    EXPECT_EQ(m_Dialogs->GetTopDialog(), m_Menu);
    EXPECT_TRUE(m_Project->UpdateInGameMenu(0.1f)) << "the menu pauses the game";

    m_Menu->HideDialog(false, 0.0f);
    m_Menu->Update(0.0f);
    EXPECT_FALSE(m_Project->IsInGameMenuShown()) << "its \"OnHide\" cleared the flag";
    EXPECT_FALSE(m_Project->UpdateInGameMenu(0.1f));
}

TEST_F(ProjectMenusTest, InGameMenuOfAnUnknownClassIsReported)
{
    Enter<CProject_Location>("room", true);
    ASSERT_TRUE(m_Project->SetPropertyText("", "In Game Menu Class Name", "CQuestionQuitDialog"));
    test::ScopedLogCapture log;
    EXPECT_FALSE(m_Project->ShowInGameMenuDialog(false));
    EXPECT_EQ(log.Count("InGameMenuDialog not found!"), 1u);
    EXPECT_FALSE(m_Project->IsInGameMenuShown());
}

TEST_F(ProjectMenusTest, MissedTapsHighlightLocationSwitchersOncePerRun)
{
    auto location = LocationWithMissTapCount("3");
    auto other = InMap<CHierarchySwitcher>("toZoom");
    m_Project->FindSwitchers();

    const vec2 nowhere{10.0f, 10.0f};
    m_Project->HandleTap(0, nullptr, nowhere);
    m_Project->HandleTap(0, nullptr, nowhere);
    EXPECT_FALSE(location->IsHighlighting());
    m_Project->HandleTap(0, location, nowhere); // a hit starts the count again
    EXPECT_EQ(m_Project->GetMissTapCount(), 0);
    for (int miss = 1; miss <= 2; ++miss)
        m_Project->HandleTap(0, nullptr, nowhere);
    EXPECT_FALSE(location->IsHighlighting());
    m_Project->HandleTap(0, nullptr, nowhere);
    EXPECT_TRUE(location->IsHighlighting()) << "the third miss";
    EXPECT_FALSE(other->IsHighlighting()) << "only location switchers";
    m_Project->HandleTap(0, nullptr, nowhere);
    EXPECT_EQ(m_Project->GetMissTapCount(), 4);
    EXPECT_FALSE(location->IsHighlighting()) << "the fourth miss does not highlight";

    // A tap on what the player holds changes nothing.
    ProjectServices().m_HeldObjects = [location]
    { return std::vector<std::shared_ptr<CHierarchyObject>>{location}; };
    m_Project->HandleTap(0, location, nowhere);
    EXPECT_EQ(m_Project->GetMissTapCount(), 4);
}

TEST_F(ProjectMenusTest, ClicksTapsAndGesturesOfTheInputReachTheTapHandling)
{
    auto location = LocationWithMissTapCount("2");
    m_Project->FindSwitchers();

    const vec2 nowhere{10.0f, 10.0f};
    m_Project->OnListenerClick(nullptr, nowhere, 0, 0); // a mouse click
    m_Project->OnListenerTap(nullptr, nowhere);         // a touch tap
    EXPECT_EQ(m_Project->GetMissTapCount(), 2);
    EXPECT_TRUE(location->IsHighlighting());

    // Gestures never count; a flick over nothing leaves the highlight, a
    // drag, a pinch or a scene drag over nothing stops it.
    SGestureEventInfo gesture;
    gesture.position = nowhere;
    gesture.type = EGestureType::Flick;
    m_Project->OnListenerGestureRecognized(nullptr, &gesture);
    EXPECT_TRUE(location->IsHighlighting());
    gesture.type = EGestureType::Drag;
    m_Project->OnListenerGestureBegan(nullptr, &gesture);
    EXPECT_FALSE(location->IsHighlighting());
    m_Project->HighlightSwitchers(true);
    gesture.type = EGestureType::SceneDrag;
    m_Project->OnListenerGestureRecognized(nullptr, &gesture);
    EXPECT_FALSE(location->IsHighlighting());
    EXPECT_EQ(m_Project->GetMissTapCount(), 2);
}

TEST_F(ProjectMenusTest, HiddenObjectGamesKeepTheirOwnTaps)
{
    Enter<CProject_HOGame>("ho", true);
    auto tap = Make<CProject_TapSettings>("tap");
    m_Project->RegisterTapSettings(tap);
    m_Project->HandleTap(0, nullptr, vec2{});
    EXPECT_EQ(m_Project->GetMissTapCount(), 0);
}

TEST_F(ProjectMenusTest, EntryKinds)
{
    struct SCase
    {
        std::function<void(ProjectMenusTest&)> enter;
        int kind;
    };
    const SCase kCases[] = {
        {[](ProjectMenusTest& t) { t.Enter<CProject_Location>("a", true); }, 0},
        {[](ProjectMenusTest& t) { t.Enter<CProject_HOGame>("a", true); }, 1},
        {[](ProjectMenusTest& t) { t.Enter<CProject_CutScene>("a", true); }, 2},
        {[](ProjectMenusTest& t) { t.Enter<CProject_CutSceneWorkingThread>("a", true); }, 2},
        {[](ProjectMenusTest& t) { t.Enter<CProject_MiniGame>("a", true); }, 3},
        {[](ProjectMenusTest& t) { t.Enter<CProject_Diary>("a", true); }, 4},
        {[](ProjectMenusTest& t) { t.Enter<CProject_Zoom>("a", true); }, 5},
        {[](ProjectMenusTest& t) { t.Enter<CProject_Hierarchy>("a", false)->SetMainMenu(true); }, 6},
        {[](ProjectMenusTest& t) { t.Enter<CProject_Dialogs>("a", false); }, 7},
        {[](ProjectMenusTest& t) { t.Enter<CProject_Extras>("a", false); }, 8},
        {[](ProjectMenusTest& t) { t.m_Project->SetCurrentMapEntry(nullptr); }, 8},
    };
    for (size_t i = 0; i < std::size(kCases); ++i)
    {
        kCases[i].enter(*this);
        EXPECT_EQ(m_Project->GetCurrentEntryKind(), kCases[i].kind) << "case " << i;
    }
}

// The back cascade: one row per situation, the key, and what must follow.
TEST_F(ProjectMenusTest, BackCascade)
{
    enum EOutcome
    {
        kNothing,
        kDialogHidden,
        kMenuShown,
        kMainMenuRequested,
        kQuitAsked,
        kSkipped,
    };
    struct SCase
    {
        const char* what;
        std::function<void(ProjectMenusTest&)> setUp;
        int key;
        bool handledByScene;
        EOutcome outcome;
    };
    const auto location = [](ProjectMenusTest& t) { t.Enter<CProject_Location>("room", true); };
    const auto mainMenu = [](ProjectMenusTest& t)
    { t.Enter<CProject_Hierarchy>("MainMenu", false)->SetMainMenu(true); };
    const auto cutScene = [](ProjectMenusTest& t)
    {
        auto entry = t.Enter<CProject_CutScene>("intro", false);
        ASSERT_TRUE(entry->SetPropertyText("Hardware Buttons", "Back: Switch To Main Menu", "1"));
    };
    const auto playingInvoker = [](ProjectMenusTest& t, bool skipOnBack)
    {
        auto invoker = t.InMap<CCutsceneInvoker>("invoker");
        invoker->SetCutscenePlaying(true);
        ASSERT_TRUE(invoker->SetPropertyText("", "Skip on back button", skipOnBack ? "1" : "0"));
    };
    const SCase kCases[] = {
        {"an open dialog is only hidden",
         [&](ProjectMenusTest& t)
         {
             location(t);
             t.DialogOf<CDialog>("note")->ShowDialog(nullptr, 0.0f);
         },
         kEscape, false, kDialogHidden},
        {"Escape in a location opens the menu", location, kEscape, false, kMenuShown},
        {"back in a location opens the menu", location, kBack, false, kMenuShown},
        {"Escape in a cut scene opens the menu",
         [&](ProjectMenusTest& t) { t.Enter<CProject_CutScene>("intro", true); }, kEscape, false, kMenuShown},
        {"back in a cut scene without a playing invoker goes to the main menu", cutScene, kBack, false,
         kMainMenuRequested},
        {"back in a cut scene skips when the invoker asks for it",
         [&](ProjectMenusTest& t)
         {
             cutScene(t);
             playingInvoker(t, true);
         },
         kBack, false, kSkipped},
        {"back in a cut scene with an invoker that does not skip does nothing",
         [&](ProjectMenusTest& t)
         {
             cutScene(t);
             playingInvoker(t, false);
         },
         kBack, false, kNothing},
        {"the main menu asks whether to quit", mainMenu, kEscape, false, kQuitAsked},
        {"the back button in the main menu too", mainMenu, kBack, false, kQuitAsked},
        {"not when the scene handled the key", mainMenu, kEscape, true, kNothing},
        {"a location that forbids the menu",
         [&](ProjectMenusTest& t)
         {
             auto room = t.Enter<CProject_Location>("room", true);
             ASSERT_TRUE(room->SetPropertyText("Customize", "Disable InGameMenu", "1"));
         },
         kEscape, false, kNothing},
        {"back during a tutorial stops before the quit question",
         [&](ProjectMenusTest& t)
         {
             mainMenu(t);
             t.InMap<CTutorialObject>("tutorial")->ActivateTutorial();
         },
         kBack, false, kNothing},
    };
    for (const SCase& c : kCases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto quit = DialogOf<CQuestionQuitDialog>("quit");
        c.setUp(*this);
        const std::shared_ptr<CHierarchyObject> topBefore = m_Dialogs->GetTopDialog();
        auto invoker = std::dynamic_pointer_cast<CCutsceneInvoker>(m_Map->FindObject("invoker"));

        m_Project->HandleKeyInput(c.key, 0, c.handledByScene);

        const std::shared_ptr<CHierarchyObject> top = m_Dialogs->GetTopDialog();
        if (topBefore)
        {
            auto dialog = std::dynamic_pointer_cast<CDialog>(topBefore);
            dialog->Update(0.2f); // past the closing fade
            EXPECT_EQ(m_Dialogs->GetTopDialog() == nullptr, c.outcome == kDialogHidden);
        }
        else
        {
            EXPECT_EQ(top == m_Menu, c.outcome == kMenuShown);
            EXPECT_EQ(top == quit, c.outcome == kQuitAsked);
        }
        EXPECT_EQ(m_Project->IsGoToMainMenuRequested(), c.outcome == kMainMenuRequested);
        if (invoker)
        {
            EXPECT_EQ(invoker->GetSkipCount(), c.outcome == kSkipped ? 1 : 0);
        }
    }
}

TEST_F(ProjectMenusTest, EnterAnswersTheQuestionUnlessTheSceneTookIt)
{
    Enter<CProject_Hierarchy>("MainMenu", false)->SetMainMenu(true);
    auto question = DialogOf<CQuestionDialog>("question");
    question->ShowDialog(nullptr, 0.0f);
    m_Project->HandleKeyInput(kEnter, 0, true);
    question->Update(0.0f);
    EXPECT_EQ(m_Dialogs->GetTopDialog(), question);
    m_Project->HandleKeyInput(kEnter, 0, false);
    question->Update(0.2f);
    EXPECT_FALSE(m_Dialogs->GetTopDialog()) << "answered and hidden after the fade";
}

TEST_F(ProjectMenusTest, AltEnterNeedsTheOtherModeFromTheHost)
{
    struct SCase
    {
        int current;
        std::vector<int> offered;
        uint32_t modifiers;
        int expected; // -1: no switch
    };
    const SCase kCases[] = {
        {0, {0, 1}, 1, 1}, {0, {0}, 1, -1}, {1, {0, 1}, 1, 0}, {2, {0, 1, 2}, 1, -1}, {0, {0, 1}, 5, -1},
    };
    for (const SCase& c : kCases)
    {
        int switched = -1;
        ProjectServices().m_WindowMode = [&c] { return c.current; };
        ProjectServices().m_WindowModes = [&c] { return c.offered; };
        ProjectServices().m_SetWindowMode = [&switched](int mode) { switched = mode; };
        m_Project->OnListenerKeyDown(kEnter, c.modifiers, false);
        EXPECT_EQ(switched, c.expected) << c.current << " modifiers " << c.modifiers;
    }
}

TEST_F(ProjectMenusTest, WindowSizeIsStoredBeforeTheNotice)
{
    m_Project->SetGameAreaSize(vec2i{800, 600});
    EXPECT_EQ(m_Project->GetScreenSize(), (vec2i{800, 600}));
    EXPECT_EQ(CProject::GetCurrentScreenSize(), (vec2i{800, 600}));
}

// The structure hierarchy, the current map and the maps of the typed HUDs in
// use hear the notices in this order; the size is stored first; a HUD not in
// use and objects without the function are passed over.
TEST_F(ProjectMenusTest, WindowAndFastForwardNoticesReachTheShownObjects)
{
    const auto probe = [](const std::shared_ptr<CHierarchy>& hierarchy, const char* name)
    { hierarchy->CreateObject(name, CProjectNoticeProbe::GetStaticTypeInfoRaw(), hierarchy->GetRoot()); };
    auto structure = CHierarchy::Create("structure");
    auto binder = std::dynamic_pointer_cast<CHierarchyBinder>(
        structure->CreateObject("hudBinder", CHierarchyBinder::GetStaticTypeInfoRaw(), structure->GetRoot()));
    probe(structure, "structure");
    m_Project->SetStructureHierarchy(structure, nullptr);
    Enter<CProject_Location>("room", true);
    probe(m_Map, "map");
    const auto hudWithMap = [&](const char* name)
    {
        auto hud = Make<CProject_TypedHUD>(name);
        EXPECT_TRUE(hud->SetPropertyText("Binding", "Hierarchy Binder", GuidToString(binder->GetGUID())));
        EXPECT_TRUE(hud->SetPropertyText("Binding", "Location Types", "CProject_Location"));
        SMapRecord record;
        record.m_Hierarchy = CHierarchy::Create(name);
        probe(record.m_Hierarchy, name);
        m_Project->AddMapRecord(hud, record);
        m_Project->RegisterTypedHUD(hud);
        return hud;
    };
    hudWithMap("hud")->OnMapEntered(Make<CProject_Location>("other"));
    hudWithMap("idleHud");

    CProjectNoticeProbe::s_Heard.clear();
    m_Project->SetGameAreaSize(vec2i{800, 600});
    EXPECT_EQ(CProjectNoticeProbe::s_Heard,
              (std::vector<std::string>{"structure 800 800", "map 800 800", "hud 800 800"}));

    CProjectNoticeProbe::s_Heard.clear();
    m_Project->NotifyFastForwardStopped(EFastForwardStopReason::FFSR_NO_ACTION, false);
    EXPECT_EQ(CProjectNoticeProbe::s_Heard,
              (std::vector<std::string>{"structure stopped 3", "map stopped 3", "hud stopped 3"}));
}

TEST_F(ProjectMenusTest, CheatNamesFindTheContentsEntryFirst)
{
    auto own = Make<CProject_Location>("own");
    ASSERT_TRUE(own->SetPropertyText("", "Cheat", "garden"));
    m_Project->AddMapRecord(own, SMapRecord());
    auto inContent = Make<CProject_Location>("inContent", m_Content);
    ASSERT_TRUE(inContent->SetPropertyText("", "Cheat", "garden"));
    ASSERT_TRUE(inContent->SetPropertyText("", "Filename", "garden.vellmap"));
    m_Content->CacheMaps();
    m_Project->SetCurrentGameContent(m_Content);
    m_Project->SetCurrentMapEntry(inContent);

    EXPECT_FALSE(m_Project->SwitchToMapByCheat("nowhere"));
    EXPECT_FALSE(m_Project->GetCheatMapTarget()) << "unchanged";
    EXPECT_FALSE(m_Project->SwitchToMapByCheat("Garden")) << "exact names";
    EXPECT_TRUE(m_Project->SwitchToMapByCheat("garden"));
    EXPECT_EQ(m_Project->GetCheatMapTarget(), inContent);
}
TEST_F(ProjectMenusTest, ATapInTheGameShowsTheIndicatorFromItsTemplate)
{
    auto templates = CHierarchy::Create("templates");
    templates->CreateObject("OnTap", CTapIndicator::GetStaticTypeInfoRaw(), templates->GetRoot());
    m_Project->AddTemplatesHierarchy(templates);
    Enter<CProject_Location>("room", true);
    auto scene = InMap<CBaseScene2D>("scene");
    auto door = InMap<CHierarchySwitcher>("door");
    auto tap = Make<CProject_TapSettings>("tap");
    m_Project->RegisterTapSettings(tap);

    m_Project->HandleTap(0, door, vec2{40.0f, 30.0f});
    auto indicator = std::dynamic_pointer_cast<CTapIndicator>(scene->FindChild("TapIndicator"));
    ASSERT_TRUE(indicator);
    EXPECT_TRUE(indicator->WasPlayed());
    EXPECT_EQ(indicator->GetPositionAbsolute().x, 40.0f);
    EXPECT_EQ(indicator->GetPositionAbsolute().y, 30.0f);

    // "Miss Tap In Game" names the template "OnMissTap", which this game lacks.
    test::ScopedLogCapture log;
    m_Project->HandleTap(0, nullptr, vec2{});
    EXPECT_EQ(log.Count("Unable to find template OnMissTap!"), 1u);
}

TEST_F(ProjectMenusTest, DialogsOpeningAndClosingTellTheGame)
{
    Enter<CProject_Location>("room", true);
    std::vector<std::string> calls;
    ProjectServices().m_PauseGameSounds = [&calls](bool pause)
    { calls.push_back(pause ? "pause" : "resume"); };
    ProjectServices().m_DialogInputFilter = [&calls](bool open)
    { calls.push_back(open ? "filter" : "unfilter"); };
    ProjectServices().m_SetNamedCursor = [&calls](int layer, const std::string& name)
    { calls.push_back(std::to_string(layer) + ":" + name); };
    auto first = DialogOf<CDialog>("first");
    auto second = DialogOf<CDialog>("second");
    first->ShowDialog(nullptr, 0.0f);
    second->ShowDialog(nullptr, 0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"17:Default", "pause", "filter"})) << "only the first dialog";
    calls.clear();
    second->HideDialog(false, 0.0f);
    EXPECT_TRUE(calls.empty()) << "a dialog is still open";
    first->HideDialog(false, 0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"resume", "unfilter", "17:"}));
}

TEST_F(ProjectMenusTest, TheExtrasBackKeyUsesTheSwitcherOfTheSituation)
{
    auto extras = Enter<CProject_Extras>("extras", false);
    EXPECT_FALSE(extras->HandleBackButton(true)) << "no switcher";
    auto toMenu = InMap<CHierarchySwitcher>("toMenu");
    auto toGame = InMap<CHierarchySwitcher>("toGame");
    ASSERT_TRUE(extras->SetPropertyText("Hardware Buttons", "Back: Main Menu Switcher",
                                        GuidToString(toMenu->GetGUID())));
    ASSERT_TRUE(extras->SetPropertyText("Hardware Buttons", "Back: In Game Switcher",
                                        GuidToString(toGame->GetGUID())));
    EXPECT_TRUE(extras->HandleBackButton(true));
    EXPECT_FALSE(toMenu->IsActive()) << "asked only";
    m_Project->HandleKeyInput(kBack, 0, false);
    EXPECT_TRUE(toMenu->IsActive());
    EXPECT_FALSE(toGame->IsActive());
}
} // namespace
} // namespace ox
