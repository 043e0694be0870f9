// Going to the background and back (permanent dialogs, mute), the cursor
// outside the game area, and dialogs found by class.

#include "EventTrackingFake.h"
#include "ProjectSwitchFixture.h"

#include "EventReporter/EventTrackingSession.h"
#include "GameObjects/Dialog.h"
#include "GameObjects/HUD.h"
#include "GameObjects/InGameMenuDialog.h"
#include "GameObjects/QuestionDialogs.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "Objects/Scene2D.h"

#include <optional>

namespace ox
{
namespace
{
class ProjectBackgroundTest : public test::ProjectSwitchFixture
{
protected:
    void SetUp() override
    {
        test::ProjectSwitchFixture::SetUp();
        m_Dialogs = CHierarchy::Create("dialogs");
        m_Project->SetDialogHierarchy(m_Dialogs);
        StartIn(m_A);
    }

    std::shared_ptr<CDialog> Dialog(const char* name, bool permanent,
                                    const std::shared_ptr<CHierarchy>& in = nullptr)
    {
        const std::shared_ptr<CHierarchy>& hierarchy = in ? in : m_Dialogs;
        auto dialog = std::dynamic_pointer_cast<CDialog>(
            hierarchy->CreateObject(name, CDialog::GetStaticTypeInfoRaw(), hierarchy->GetRoot()));
        dialog->SetPermanentDialog(permanent);
        return dialog;
    }

    std::vector<std::string> OpenDialogs()
    {
        std::vector<std::shared_ptr<CHierarchyObject>> open;
        m_Dialogs->GetOpenDialogsFrom("CDialog", false, open);
        std::vector<std::string> names;
        for (const auto& dialog : open)
            names.push_back(dialog->GetName());
        return names;
    }

    // The stack lives on the dialog host (the project hierarchy).
    void HideAll() { m_Dialogs->GetDialogHost()->DoHideDialog(nullptr, true, 0.0f, true); }

    std::shared_ptr<CHierarchy> m_Dialogs;
};

TEST_F(ProjectBackgroundTest, ThePermanentDialogsComeBackFromTheBackground)
{
    struct SCase
    {
        bool permanent[3];
        std::vector<std::string> restored;
    };
    const SCase kCases[] = {
        {{true, false, false}, {"A"}},
        {{false, true, false}, {"A", "B"}}, // a dialog below a permanent one stays
        {{false, false, false}, {}},
    };
    for (const SCase& c : kCases)
    {
        SetUp();
        for (const auto& [name, permanent] :
             {std::pair{"A", c.permanent[0]}, std::pair{"B", c.permanent[1]}, std::pair{"C", c.permanent[2]}})
            Dialog(name, permanent)->ShowDialog(nullptr, 0.0f);
        test::ScopedLogCapture log;
        m_Project->EnterBackground(false, false, false);
        EXPECT_EQ(log.Count("Found 3 active dialogs, " + std::to_string(c.restored.size()) + " permanent"),
                  1u);
        HideAll();
        ASSERT_TRUE(OpenDialogs().empty());

        m_Project->EnterForeground(false);
        EXPECT_EQ(OpenDialogs(), c.restored);
        EXPECT_FALSE(m_Project->IsInBackground());
        TearDown();
    }
}

TEST_F(ProjectBackgroundTest, ADestroyedPermanentDialogStopsTheRestoring)
{
    auto a = Dialog("A", true);
    auto b = Dialog("B", true);
    a->ShowDialog(nullptr, 0.0f);
    b->ShowDialog(nullptr, 0.0f);
    m_Project->EnterBackground(false, false, false);
    HideAll();
    m_Dialogs->RemoveObject(a);
    a.reset();

    test::ScopedLogCapture log;
    m_Project->EnterForeground(false);
    EXPECT_EQ(log.Count("Restoring 2 permanent dialogs"), 1u);
    EXPECT_EQ(log.Count("Failed to restore 0! Aborting"), 1u);
    EXPECT_TRUE(OpenDialogs().empty()) << "B comes after the failure";
}

TEST_F(ProjectBackgroundTest, TheBackgroundMutesAndTheForegroundUnmutesWithTheirFades)
{
    std::vector<std::string> calls;
    SProjectServices& services = ProjectServices();
    services.m_AddMuteSource = [&calls](float fade) { calls.push_back("mute " + std::to_string(fade)); };
    services.m_RemoveMuteSource = [&calls](float fade) { calls.push_back("unmute " + std::to_string(fade)); };
    services.m_ReportEnteredBackground = [&calls] { calls.push_back("background"); };
    services.m_ReportEnteredForeground = [&calls] { calls.push_back("foreground"); };
    m_Project->EnterBackground(false, false, false);
    m_Project->EnterForeground(false);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"mute 0.000000", "background", "unmute 0.500000", "foreground"}));
}

TEST_F(ProjectBackgroundTest, APointerOutsideTheGameAreaShowsTheDefaultCursorOnlyInFullScreen)
{
    struct SCase
    {
        int windowMode;
        std::vector<std::string> requests;
    };
    // Inside, inside again, out, back in.
    const SCase kCases[] = {
        {1, {"18:", "18:Default", "18:"}},
        {0, {"18:", "18:"}},
    };
    for (const SCase& c : kCases)
    {
        SetUp();
        std::vector<std::string> requests;
        bool inside = false;
        SProjectServices& services = ProjectServices();
        services.m_PointerInGameArea = [&inside] { return inside; };
        services.m_WindowMode = [&c] { return c.windowMode; };
        services.m_SetNamedCursor = [&requests](int priority, const std::string& name)
        { requests.push_back(std::to_string(priority) + ":" + name); };
        for (bool state : {true, true, false, true})
        {
            inside = state;
            m_Project->UpdateProject(0.0);
        }
        EXPECT_EQ(requests, c.requests) << "window mode " << c.windowMode;
        TearDown();
    }
}

TEST_F(ProjectBackgroundTest, DialogsAreFoundFromTheContentsTypeDownToTheStructure)
{
    auto type1 = CHierarchy::Create("type1");
    auto type2 = CHierarchy::Create("type2");
    m_Project->AddDialogHierarchy(1, type1);
    m_Project->AddDialogHierarchy(2, type2);
    auto inStructure = Dialog("S", false, m_Structure);
    auto inType0 = Dialog("D0", false);
    auto inType1 = Dialog("D1", false, type1);
    auto inType2 = Dialog("D2", false, type2);
    const size_t slots = m_Project->GetDialogHierarchies().size();

    ASSERT_TRUE(m_Main->SetPropertyText("", "Game Content Type", "2"));
    EXPECT_EQ(m_Project->FindDialog("CDialog"), inType2);
    ASSERT_TRUE(m_Main->SetPropertyText("", "Game Content Type", "1"));
    EXPECT_EQ(m_Project->FindDialog("CDialog"), inType1);
    m_Project->SetCurrentGameContent(nullptr);
    EXPECT_EQ(m_Project->FindDialog("CDialog"), inType0) << "without a content only type 0 and the structure";
    m_Dialogs->RemoveObject(inType0);
    EXPECT_EQ(m_Project->FindDialog("CDialog"), inStructure);
    EXPECT_FALSE(m_Project->FindDialog("CNoSuchDialogClass"));
    EXPECT_EQ(m_Project->GetDialogHierarchies().size(), slots) << "the look-up adds no slot";
}

TEST_F(ProjectBackgroundTest, WithoutAPermanentDialogTheBackgroundShowsTheInGameMenu)
{
    m_Dialogs->CreateObject("menu", CInGameMenuDialog::GetStaticTypeInfoRaw(), m_Dialogs->GetRoot());
    m_Project->EnterBackground(true, false, false);
    EXPECT_TRUE(m_Project->IsInGameMenuShown());
    EXPECT_EQ(OpenDialogs(), std::vector<std::string>{"menu"});
}

TEST_F(ProjectBackgroundTest, TheTopSceneIsTheLastSceneChildOfTheRoot)
{
    std::shared_ptr<CHierarchy> map = MapOf(m_B);
    EXPECT_FALSE(m_Project->FindTopScene2D(map)) << "a root without scenes";
    map->CreateObject("first", CBaseScene2D::GetStaticTypeInfoRaw(), map->GetRoot());
    auto last = map->CreateObject("last", CBaseScene2D::GetStaticTypeInfoRaw(), map->GetRoot());
    map->CreateObject("dialog", CDialog::GetStaticTypeInfoRaw(), map->GetRoot());
    EXPECT_EQ(m_Project->FindTopScene2D(map), last);
}
TEST_F(ProjectBackgroundTest, ABackgroundSaveWithinThirtySecondsOfPlayAfterTheLastIsSkipped)
{
    test::ScopedSaveFolder saves;
    m_Main->SetPlayedTime(40000);
    m_Project->DoSaveGameProgress(false, false);
    const uint32_t saved = m_Main->GetSaveCount();

    m_Main->SetPlayedTime(70000);
    test::ScopedLogCapture log;
    EXPECT_FALSE(m_Project->SaveGameProgressOnEnterBackground(0, false));
    const auto skipped =
        log.Find("Skipping save game progress while entering background because there exists recent save");
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->letter, 'w');
    EXPECT_EQ(m_Main->GetSaveCount(), saved);

    EXPECT_TRUE(m_Project->SaveGameProgressOnEnterBackground(0, true)) << "forced";
    m_Main->SetPlayedTime(100001);
    EXPECT_TRUE(m_Project->SaveGameProgressOnEnterBackground(0, false));
    EXPECT_EQ(m_Main->GetSaveCount(), saved + 2);
}
} // namespace
} // namespace ox

namespace ox
{
namespace
{
TEST_F(ProjectBackgroundTest, EventTrackingGoesUnderTheOneHUDOfTheHierarchy)
{
    struct SCase
    {
        const char* what;
        bool service;
        int huds;
        bool sessionAlready;
        // The parents of the sessions afterwards ("<root>": the hierarchy's root).
        std::vector<std::string> sessionParents;
    };
    const SCase kCases[] = {
        {"one HUD", true, 1, false, {"hud0"}},
        {"no service (the desktop feature pack)", false, 1, false, {}},
        {"no HUD", true, 0, false, {}},
        {"two HUDs", true, 2, false, {}},
        {"a session already there", true, 1, true, {"<root>"}},
    };
    for (const SCase& c : kCases)
    {
        std::optional<test::ScopedEventTracking> tracking;
        if (c.service)
            tracking.emplace();
        auto hud = CHierarchy::Create("hud");
        for (int i = 0; i < c.huds; ++i)
            hud->CreateObject("hud" + std::to_string(i), CHUD::GetStaticTypeInfoRaw(), hud->GetRoot());
        if (c.sessionAlready)
            hud->CreateObject("Earlier", CEventTrackingSession::GetStaticTypeInfoRaw(), hud->GetRoot());

        m_Project->SetUpEventTracking(hud);
        m_Project->SetUpEventTracking(hud); // a second set-up adds nothing

        std::vector<std::string> parents;
        const auto sessions = hud->FindObjects(CEventTrackingSession::GetStaticTypeInfoRaw());
        for (const auto& session : sessions->GetObjects())
        {
            const auto parent = session->GetParent();
            parents.push_back(parent == hud->GetRoot() ? "<root>" : parent->GetName());
            if (!c.sessionAlready)
            {
                EXPECT_EQ(session->GetName(), "EventTrackingSession") << c.what;
            }
        }
        EXPECT_EQ(parents, c.sessionParents) << c.what;
    }
    test::ScopedEventTracking tracking;
    m_Project->SetUpEventTracking(nullptr); // no hierarchy: nothing to do
}

TEST_F(ProjectBackgroundTest, TheBackgroundCommitsEventTrackingAndTheForegroundTellsTheHUD)
{
    auto hudMap = CHierarchy::Create("hud");
    auto hud = std::dynamic_pointer_cast<CHUD>(
        hudMap->CreateObject("HUD", CHUD::GetStaticTypeInfoRaw(), hudMap->GetRoot()));
    ASSERT_EQ(CHUD::GetInstance(), hud);
    {
        test::ScopedEventTracking tracking;
        test::ScopedLogCapture log;
        m_Project->EnterBackground(false, false, false);
        EXPECT_EQ(log.Count("Commit event tracking Service"), 1u);
        EXPECT_EQ(tracking.Commits(), 1);
    }
    m_Project->EnterForeground(false);
    EXPECT_EQ(hud->GetForegroundCount(), 1);

    // Without a service the line is still logged; a HUD that went is not told.
    hudMap->RemoveObject(hud);
    EXPECT_FALSE(CHUD::GetInstance());
    test::ScopedLogCapture log;
    m_Project->EnterBackground(false, false, false);
    m_Project->EnterForeground(false);
    EXPECT_EQ(log.Count("Commit event tracking Service"), 1u);
    EXPECT_EQ(hud->GetForegroundCount(), 1);
}
} // namespace
} // namespace ox
