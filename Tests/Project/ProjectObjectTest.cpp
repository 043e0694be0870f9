#include "GameObjects/InGameMenuDialog.h"
#include "GameObjects/QuestionDialogs.h"
#include "GameObjects/TutorialObject.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "LogCapture.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "ProjectFixture.h"
#include "ProjectObjects/DifficultySettings.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "ProjectObjects/ProjectSettings.h"
#include "RTTI/ValueTraits.h"
#include "RttiTestSupport.h"
#include "Widgets/SaveIndicator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace ox
{
namespace
{
class ProjectObjectTest : public test::ProjectFixture
{
protected:
    std::shared_ptr<CProject_GameContent> Content(const char* name, bool main)
    {
        auto content = Make<CProject_GameContent>(name, m_Project);
        EXPECT_TRUE(content->SetPropertyText("", "Main Content", main ? "1" : "0"));
        return content;
    }
};

TEST_F(ProjectObjectTest, DefaultsAndAccessors)
{
    EXPECT_EQ(CProject::GetCurrent(), m_Project) << "initialising makes it current";
    EXPECT_EQ(m_Project->GetVersion(), "0.1");
    EXPECT_EQ(m_Project->GetInGameMenuClassName(), "CInGameMenuDialog");
    EXPECT_FLOAT_EQ(m_Project->GetMinClipAspect(), 1.25f);
    EXPECT_FLOAT_EQ(m_Project->GetMaxStretchAspect(), 1000.0f);
    EXPECT_FLOAT_EQ(m_Project->GetScreenScrollSpeed(), 300.0f);
    EXPECT_FLOAT_EQ(m_Project->GetDefaultSoundVolume(), 0.7f);
    EXPECT_FLOAT_EQ(m_Project->GetDefaultGamma(), 1.0f);
    EXPECT_EQ(m_Project->GetMaxBlueprintInstructionsPerFrame(), 1000u);
    EXPECT_EQ(m_Project->GetGameContentMode(), 4) << "no content played";
    bool found = true;
    EXPECT_EQ(m_Project->FindObjectRaw(vec2{0, 0}, true, found), nullptr);
    EXPECT_FALSE(found) << "the project is searched as nothing";

    int width = 0, height = 0;
    CProject::GetNativeResolution(width, height);
    EXPECT_EQ(width, 1280) << "index 1 by default";
    EXPECT_EQ(height, 768);
    ASSERT_TRUE(m_Project->SetPropertyText("", "Native Resolution", "3"));
    CProject::GetNativeResolution(width, height);
    EXPECT_EQ(width, 1920);

    // Fader kinds 0-1, indices 0-3.
    EXPECT_FALSE(m_Project->GetFader(2, 0));
    EXPECT_FALSE(m_Project->GetFader(0, 4));
    EXPECT_FALSE(m_Project->GetFader(0, 0));
    EXPECT_FLOAT_EQ(m_Project->GetFaderDuration(2, 0), 0.5f) << "no fader: half a second";
    EXPECT_FLOAT_EQ(m_Project->GetFaderDuration(0, 4), 0.5f);

    // The reporting period is the two halves' 64-bit value.
    ASSERT_TRUE(m_Project->SetPropertyText("Event Reporting", "Reporting Period Low", "1"));
    ASSERT_TRUE(m_Project->SetPropertyText("Event Reporting", "Reporting Period High", "2"));
    EXPECT_EQ(m_Project->GetReportingPeriod(), (2ull << 32) + 1);
}

TEST_F(ProjectObjectTest, ProfileNamesAndCheats)
{
    EXPECT_TRUE(m_Project->IsCheatProfileName("")) << "an empty cheat name matches only the empty name";
    EXPECT_FALSE(m_Project->IsCheatProfileName("x"));
    ASSERT_TRUE(m_Project->SetPropertyText("", "Cheat Profile Name", "Tester"));
    EXPECT_TRUE(m_Project->IsCheatProfileName("tESTER"));
    EXPECT_FALSE(m_Project->IsCheatProfileName("Tester "));

    ASSERT_TRUE(m_Project->SetPropertyText("", "Create Profile Automatically", "1"));
    EXPECT_FALSE(m_Project->ShouldCreateDefaultProfile()) << "no default name";
    ASSERT_TRUE(m_Project->SetPropertyText("", "Default Profile Name", "PLAYER"));
    EXPECT_TRUE(m_Project->ShouldCreateDefaultProfile());

    // The name is a locale key; without a translation it stands as it is.
    EXPECT_EQ(m_Project->GetDefaultProfileName(), "PLAYER");
    ProjectServices().m_LocalizedText = [](const std::string& key)
    { return key == "PLAYER" ? std::string("Spieler") : std::string(); };
    EXPECT_EQ(m_Project->GetDefaultProfileName(), "Spieler");
    ASSERT_TRUE(m_Project->SetPropertyText("", "Default Profile Name", "OTHER"));
    EXPECT_EQ(m_Project->GetDefaultProfileName(), "OTHER");
    ProjectServices().m_LocalizedText = nullptr;
}

// An object registered with a hierarchy the project owns is registered with
// the project as well; other hierarchies keep theirs to themselves.
TEST_F(ProjectObjectTest, ObjectsRegisteredWithItsHierarchiesReachTheProject)
{
    std::shared_ptr<CHierarchy> owned = CHierarchy::Create("owned");
    owned->SetOwner(m_Project);
    std::shared_ptr<CHierarchy> other = CHierarchy::Create("other");
    auto object = owned->CreateObject("o", CHierarchyObject::GetStaticTypeInfoRaw(), nullptr);
    auto stranger = other->CreateObject("s", CHierarchyObject::GetStaticTypeInfoRaw(), nullptr);
    const size_t before = m_Project->GetRegisteredObjectCount();
    owned->RegisterObject(object);
    other->RegisterObject(stranger);
    EXPECT_EQ(m_Project->GetRegisteredObjectCount(), before + 1);
}

// The play-through controller is made on first use, only in a project that
// is played; it decides whether the project fast-forwards and hears of
// every game content change.
TEST_F(ProjectObjectTest, ThePlayThroughControllerIsMadeOnFirstUse)
{
    EXPECT_FALSE(m_Project->IsFastForwarding()) << "no controller yet";
    std::shared_ptr<CFastForwardController> controller = m_Project->GetFastForwardController();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->GetProject(), m_Project);
    EXPECT_EQ(m_Project->GetFastForwardController(), controller) << "made once";
    EXPECT_FALSE(m_Project->IsFastForwarding());
    controller->m_Running = true;
    EXPECT_TRUE(m_Project->IsFastForwarding());
    EXPECT_FALSE(m_Project->FastForward(3)) << "the controller's answer";
    EXPECT_EQ(controller->m_LastRequest, 3);

    auto content = Make<CProject_GameContent>("Main");
    m_Project->OnGameContentChanging(nullptr, content);
    EXPECT_EQ(controller->GetGameContent(), content);

    // A project opened for editing never gets one.
    std::shared_ptr<CHierarchy> edited = CHierarchy::Create("edited", true);
    auto project = std::dynamic_pointer_cast<CProject>(
        edited->CreateObject("project", CProject::GetStaticTypeInfoRaw(), nullptr));
    ASSERT_TRUE(project);
    EXPECT_FALSE(project->GetFastForwardController());
    EXPECT_FALSE(project->FastForward(3));
}

// Deinitialize withdraws the Insert-key listener that loading added and
// lets go of the fast-forward controller and the game logic manager.
TEST_F(ProjectObjectTest, DeinitializeWithdrawsTheKeyListenerAndReleasesTheManagers)
{
    std::vector<int> removed;
    ProjectServices().m_RemoveKeyboardListener =
        [&removed, this](const std::shared_ptr<CHierarchyObject>& listener, int key)
    {
        EXPECT_EQ(listener, m_Project);
        removed.push_back(key);
    };
    std::weak_ptr<CFastForwardController> controller = m_Project->GetFastForwardController();
    ASSERT_FALSE(controller.expired()) << "made on first use";
    std::weak_ptr<CGameLogicManager> logic = m_Project->GetGameLogicManager();
    ASSERT_FALSE(logic.expired()) << "initialising made one";

    m_Project->Deinitialize(0);
    EXPECT_EQ(removed, std::vector<int>{22});
    EXPECT_TRUE(controller.expired());
    EXPECT_TRUE(logic.expired());
    ProjectServices().m_RemoveKeyboardListener = nullptr;
}

// The dashboard's main-menu request reaches the owner project; the service
// gets the callback on creation and load and loses it on Deinitialize.
TEST_F(ProjectObjectTest, DashboardHandsTheServiceAMainMenuCallback)
{
    std::vector<std::function<void()>> handed;
    ProjectServices().m_SetDashboardShowMainMenu = [&handed](std::function<void()> callback)
    {
        handed.push_back(std::move(callback));
        return true;
    };
    auto dashboard = Make<CProject_Dashboard>("dashboard");
    ASSERT_TRUE(dashboard);
    handed.clear(); // whatever creation by the hierarchy handed
    dashboard->OnCreate(true);
    EXPECT_TRUE(handed.empty()) << "a loaded entry binds on OnLoad";
    dashboard->OnCreate(false);
    dashboard->OnLoad();
    ASSERT_EQ(handed.size(), 2u);
    ASSERT_TRUE(handed.back());

    auto content = Make<CProject_GameContent>("Main");
    m_Project->SetCurrentGameContent(content);
    handed.back()();
    EXPECT_TRUE(m_Project->IsGoToMainMenuRequested());

    dashboard->Deinitialize(0);
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_FALSE(handed.back()) << "the service keeps no callback of the entry";
    EXPECT_TRUE(dashboard->GetShowMainMenuCallback()) << "the entry keeps its own";
    ProjectServices().m_SetDashboardShowMainMenu = nullptr;

    // Without a service the entry still binds, and a callback that outlives
    // its entry does nothing.
    auto orphan = Make<CProject_Dashboard>("orphan");
    orphan->OnLoad();
    std::function<void()> kept = orphan->GetShowMainMenuCallback();
    ASSERT_TRUE(kept);
    orphan->GetCHierarchy()->RemoveObject(orphan);
    orphan.reset();
    kept();
}

TEST_F(ProjectObjectTest, GameContentsAndOwners)
{
    auto group = Make<CProject_Group>("group", m_Project);
    auto main = Make<CProject_GameContent>("Main", group);
    auto inner = Make<CProject_GameContent>("Inner", main);
    auto entry = Make<CProject_Location>("room", inner);
    ASSERT_TRUE(main && inner && entry);

    EXPECT_EQ(CProject::GetOwnerGameContent(entry), inner);
    EXPECT_EQ(CProject::GetOwnerGameContent(inner), main) << "the content itself is not examined";
    EXPECT_FALSE(CProject::GetOwnerGameContent(main));
    EXPECT_FALSE(CProject::GetOwnerGameContent(nullptr));

    // The entry reaches the project through its hierarchy's root.
    EXPECT_EQ(entry->GetOwnerProject(), m_Project);
    auto other = CHierarchy::Create("other");
    auto loose = std::dynamic_pointer_cast<CProject_Hierarchy>(
        other->CreateObject("loose", CProject_Hierarchy::GetStaticTypeInfoRaw(), nullptr));
    ASSERT_TRUE(loose);
    EXPECT_FALSE(loose->GetOwnerProject());

    // Lookups through the content's cached maps.
    auto map = CHierarchy::Create("room map");
    SMapRecord record;
    record.m_Hierarchy = map;
    record.m_FileName = "maps\\room.vellmap";
    inner->GetHierarchies().emplace_back(entry, record);
    EXPECT_EQ(m_Project->FindHierarchyEntry(entry), map);
    EXPECT_EQ(inner->GetHierarchyFileName(map), "maps\\room.vellmap");
    EXPECT_FALSE(m_Project->FindHierarchyEntry(nullptr));

    test::ScopedLogCapture log;
    EXPECT_EQ(m_Project->GetHierarchyFileName(map), "Unknown HO")
        << "the content is not in the project's list";
    EXPECT_EQ(m_Project->GetHierarchyFileName(nullptr), "Unknown HO");
    EXPECT_EQ(log.Count("Instance not found!"), 2u);

    EXPECT_FALSE(m_Project->FindGameContent("Main")) << "only loading collects the contents";
    m_Project->SetCurrentGameContent(main);
    main->SetGameContentType(CProject_GameContent::CollectorsEdition);
    EXPECT_EQ(m_Project->GetGameContentMode(), 1);
}

TEST_F(ProjectObjectTest, TemplatesFollowTheContentTypeDownToTheBareName)
{
    {
        test::ScopedLogCapture log;
        EXPECT_FALSE(m_Project->FindTemplate("Box", 0));
        EXPECT_EQ(log.Count("No templates hierarchy registered!"), 1u);
    }
    struct SCase
    {
        std::vector<const char*> present;
        int type;
        const char* expected; // empty: none
    };
    const SCase kCases[] = {
        {{"Box", "Box_SE", "Box_CE", "Box_Extras"}, 2, "Box_Extras"},
        {{"Box", "Box_SE"}, 2, "Box_SE"},
        {{"Box", "Box_SE", "Box_Extras"}, 1, "Box_SE"},
        {{"Box_CE"}, 0, ""},
        {{"Box", "Box_SE"}, 0, "Box_SE"},
        {{"Box_SE"}, 4, ""},
        {{"Box", "Box_SE"}, 4, "Box"},
    };
    for (const SCase& c : kCases)
    {
        auto templates = CHierarchy::Create("templates");
        for (const char* name : c.present)
            templates->CreateObject(name, "CHierarchyObject", nullptr);
        m_Project->SetTemplateHierarchy(templates);
        std::shared_ptr<CHierarchyObject> found = m_Project->FindTemplate("Box", c.type);
        EXPECT_EQ(found ? found->GetName() : std::string(), c.expected) << c.type;
    }
    auto content = Make<CProject_GameContent>("extras", m_Project);
    content->SetGameContentType(CProject_GameContent::Extras);
    m_Project->SetCurrentGameContent(content);
    EXPECT_EQ(m_Project->FindTemplateForCurrentContent("Box")->GetName(), "Box_SE");
    EXPECT_EQ(m_Project->FindTemplate("Box", 5)->GetName(), "Box_SE") << "kind 5 is the current content";
}

TEST(ProjectFileNames, BinaryFormReplacesTheLastThreeCharacters)
{
    struct SCase
    {
        const char* name;
        const char* binary;
    };
    for (const SCase& c :
         {SCase{"room.vellmap", "room.vellbin"}, SCase{"maps\\a\\room.vellmap", "maps\\a\\room.vellbin"},
          SCase{"room.png", "room.png"}, SCase{"", ""}, SCase{"x.vellmap.old", "x.vellmap.bin"}})
        EXPECT_EQ(CProject::ToBinaryFileName(c.name), c.binary) << c.name;
}

TEST_F(ProjectObjectTest, EntryQueries)
{
    struct SCase
    {
        const CClassTypeInfo* type;
        bool canEnterFromGame;
        bool inGameMenu;
    };
    for (const SCase& c : {SCase{CProject_Hierarchy::GetStaticTypeInfoRaw(), false, true},
                           SCase{CProject_Dialogs::GetStaticTypeInfoRaw(), false, true},
                           SCase{CProject_Extras::GetStaticTypeInfoRaw(), false, false},
                           SCase{CProject_StrategyGuide::GetStaticTypeInfoRaw(), true, true},
                           SCase{CProject_Location::GetStaticTypeInfoRaw(), false, true},
                           SCase{CProject_Templates::GetStaticTypeInfoRaw(), false, true}})
    {
        auto entry =
            std::dynamic_pointer_cast<CProject_Hierarchy>(m_Hierarchy->CreateObject("e", c.type, m_Project));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->CanEnterFromGame(), c.canEnterFromGame) << entry->GetClassName();
        EXPECT_EQ(entry->IsInGameMenuAllowed(), c.inGameMenu) << entry->GetClassName();
        EXPECT_TRUE(entry->GetFileName().empty());
        EXPECT_FALSE(entry->IsMainMenu() || entry->IsNoResGroup() || entry->UsesOwnResGroup());
    }
    auto extras = Make<CProject_Extras>("extras", m_Project);
    ASSERT_TRUE(extras->SetPropertyText("", "Can enter from game", "1"));
    EXPECT_TRUE(extras->CanEnterFromGame());

    auto location = Make<CProject_Location>("loc", m_Project);
    ASSERT_TRUE(location->SetPropertyText("Customize", "Disable InGameMenu", "1"));
    EXPECT_FALSE(location->IsInGameMenuAllowed());
    EXPECT_EQ(location->GetBoolFields() & 0x10000u, 0x10000u);
    ASSERT_TRUE(location->SetPropertyText("Customize", "Disable InGameMenu", "0"));
    EXPECT_TRUE(location->IsInGameMenuAllowed());

    auto hud = Make<CProject_TypedHUD>("hud", m_Project);
    ASSERT_TRUE(hud->SetPropertyText("Binding", "Location Types", "CProject_Location"));
    EXPECT_TRUE(hud->ServesLocation(location));
    EXPECT_FALSE(hud->ServesLocation(extras));
    EXPECT_FALSE(hud->ServesLocation(nullptr));
}

TEST_F(ProjectObjectTest, SettingsRegisterOnceWithTheProject)
{
    test::ScopedLogCapture log;
    auto first = Make<CProject_TapSettings>("tap", m_Project);
    auto second = Make<CProject_TapSettings>("tap2", m_Project);
    first->OnLoad();
    second->OnLoad();
    EXPECT_EQ(m_Project->GetTapSettings(), first);
    EXPECT_EQ(log.Count("TapSettings already registered! Skipping!"), 1u);

    auto difficulty = Make<CProject_DifficultySettings>("difficulty", m_Project);
    difficulty->OnLoad();
    EXPECT_EQ(m_Project->GetDifficultySettings(), difficulty);
    auto again = Make<CProject_DifficultySettings>("again", m_Project);
    again->OnLoad();
    EXPECT_EQ(m_Project->GetDifficultySettings(), difficulty);
    EXPECT_EQ(log.Count("DifficultySettings already registered! Skipping!"), 1u);
    EXPECT_EQ(
        log.Count(
            "again: There should be only one \"CProject_DifficultySettings\" object in Project hierarchy!"),
        1u);
}
} // namespace
} // namespace ox

namespace ox
{
namespace
{
TEST(ActiveTutorial, LookupFollowsActivationAndLifetime)
{
    ASSERT_TRUE(test::EnsureRegistered());
    EXPECT_FALSE(CTutorialObject::GetActiveTutorial()) << "none activated yet";
    auto hierarchy = CHierarchy::Create("scene");
    auto first = std::dynamic_pointer_cast<CTutorialObject>(
        hierarchy->CreateObject("first", CTutorialObject::GetStaticTypeInfoRaw(), nullptr));
    auto second = std::dynamic_pointer_cast<CTutorialObject>(
        hierarchy->CreateObject("second", CTutorialObject::GetStaticTypeInfoRaw(), nullptr));
    ASSERT_TRUE(first && second);
    first->ActivateTutorial();
    EXPECT_EQ(CTutorialObject::GetActiveTutorial(), first);
    second->DeactivateTutorial();
    EXPECT_FALSE(CTutorialObject::GetActiveTutorial()) << "any deactivation ends the active one";
    second->ActivateTutorial();
    hierarchy->RemoveObject(second);
    second.reset();
    EXPECT_FALSE(CTutorialObject::GetActiveTutorial()) << "destroyed without deactivation";
}
} // namespace
} // namespace ox

namespace ox
{
namespace
{
using ProjectLoadingTest = ProjectObjectTest;

TEST_F(ProjectLoadingTest, MainContentChoice)
{
    struct SCase
    {
        std::vector<std::pair<const char*, bool>> contents; // name, "Main Content"
        const char* main;                                   // empty: none
        const char* message;
    };
    const SCase kCases[] = {
        {{{"A", true}, {"B", true}},
         "B",
         "Two game contents specified as main game content! Old one A replaced with new B"},
        {{{"A", false}, {"B", false}},
         "A",
         "No one game content specified as main! Main content is first one A."},
        {{}, "", "Project doesn't contains any game content! This is probably huge bug!"},
    };
    for (const SCase& c : kCases)
    {
        SetUp();
        for (const auto& [name, main] : c.contents)
            Content(name, main);
        test::ScopedLogCapture log;
        const std::shared_ptr<CFastForwardController> playThrough = RunPlayThrough(); // inline
        m_Project->StartLoadingTask();
        EXPECT_FALSE(m_Project->IsLoading());
        EXPECT_EQ(playThrough->m_FirstContentStarts, 1) << "after a synchronous load";
        std::shared_ptr<CProject_GameContent> main = m_Project->GetMainGameContent();
        EXPECT_EQ(main ? main->GetName() : std::string(), c.main);
        EXPECT_EQ(log.Count(c.message), 1u) << c.message;
        std::vector<std::shared_ptr<CProject_GameContent>> contents;
        m_Project->GetGameContents(contents);
        EXPECT_EQ(contents.size(), c.contents.size());
        EXPECT_EQ(log.Count("Game content not found!"), c.contents.empty() ? 1u : 0u);
        const std::vector<std::string> messages = log.Messages();
        const auto failed =
            std::find(messages.begin(), messages.end(), "Project: Failed to create async loading task!");
        ASSERT_NE(failed, messages.end());
        ASSERT_NE(failed + 1, messages.end());
        EXPECT_EQ(*(failed + 1), "Project: Sync loading executed");
    }
}

TEST_F(ProjectLoadingTest, RegistriesKeepTheFirstHierarchy)
{
    test::ScopedLogCapture log;
    auto first = CHierarchy::Create("dialogs");
    auto second = CHierarchy::Create("dialogs2");
    m_Project->AddDialogHierarchy(2, nullptr);
    EXPECT_TRUE(m_Project->GetDialogHierarchies().empty()) << "an empty hierarchy changes nothing";
    m_Project->AddDialogHierarchy(2, first);
    m_Project->AddDialogHierarchy(2, second);
    EXPECT_EQ(m_Project->GetDialogHierarchyOfType(2), first);
    EXPECT_EQ(log.Count("Dialogs hierarchy for this game content(2) already exists!"), 1u);

    m_Project->AddTemplatesHierarchy(first);
    m_Project->AddTemplatesHierarchy(second);
    EXPECT_EQ(log.Count("Trying to add another instance of templates hierarchy! Skipping!"), 1u);
}

TEST_F(ProjectLoadingTest, TheTaskHandsBeginPlayToTheMainThread)
{
    Content("Main", true);
    auto entry = Make<CProject_Location>("room", m_Project);
    auto dialogsEntry = Make<CProject_Dialogs>("dialogs", m_Project);
    ASSERT_TRUE(dialogsEntry->SetPropertyText("", "Content Type", "2"));
    SMapRecord room;
    room.m_Hierarchy = CHierarchy::Create("room");
    room.m_NeedsLoading = true;
    SMapRecord dialogs;
    dialogs.m_Hierarchy = CHierarchy::Create("dialogs");
    dialogs.m_NeedsLoading = true;
    m_Project->AddMapRecord(entry, room);
    m_Project->AddMapRecord(dialogsEntry, dialogs);
    // Loaded earlier: skipped by the task.
    SMapRecord loaded;
    loaded.m_Hierarchy = CHierarchy::Create("loaded");
    m_Project->AddMapRecord(Make<CProject_Location>("early", m_Project), loaded);

    // The host hears of the load as a background activity, ended by the
    // main-thread step.
    struct SActivityHost : BaseHost<IHost>
    {
        std::shared_ptr<void> BeginBackgroundActivity(const std::string& name) override
        {
            m_Names.push_back(name);
            m_Token = std::make_shared<int>(7);
            return m_Token;
        }
        void EndBackgroundActivity(std::shared_ptr<void> token) override { m_Ended = token == m_Token; }
        std::vector<std::string> m_Names;
        std::shared_ptr<void> m_Token;
        bool m_Ended = false;
    } host;
    IHost* previousHost = GetHost();
    SetHost(&host);

    test::ScopedLogCapture log;
    m_Project->StartLoadingTask();
    m_Project->WaitForLoading();
    SetHost(previousHost);
    EXPECT_EQ(host.m_Names, std::vector<std::string>{"Project Loading"});
    EXPECT_TRUE(host.m_Ended);
    EXPECT_EQ(host.m_Token.use_count(), 1) << "the project keeps no token";
    EXPECT_FALSE(m_Project->IsLoading());
    EXPECT_EQ(log.Count("Project: Async loading executed"), 1u);
    EXPECT_EQ(log.Count("Project: Async loading done"), 1u);
    EXPECT_EQ(log.Count("Cached maps 3"), 1u);
    EXPECT_TRUE(room.m_Hierarchy->IsBeginPlayCalled()) << "deferred to the main thread";
    EXPECT_FALSE(loaded.m_Hierarchy->IsBeginPlayCalled());
    EXPECT_EQ(m_Project->GetDialogHierarchyOfType(2), dialogs.m_Hierarchy);
    ASSERT_TRUE(m_Project->GetMainGameContent());
    EXPECT_EQ(m_Project->GetMainGameContent()->GetName(), "Main");
}
} // namespace
} // namespace ox

namespace ox
{
namespace
{
class ProjectCloseTest : public ProjectObjectTest
{
protected:
    void SetUp() override
    {
        ProjectObjectTest::SetUp();
        ProjectServices().m_JsonString = [this](std::string_view key)
        {
            auto found = m_Json.find(std::string(key));
            return found == m_Json.end() ? std::string() : found->second;
        };
        ProjectServices().m_OpenAddress = [this](const std::string& address) { m_Opened.push_back(address); };
    }
    void TearDown() override { ProjectServices() = SProjectServices(); }

    std::map<std::string, std::string> m_Json;
    std::vector<std::string> m_Opened;
};

TEST_F(ProjectCloseTest, SurveyAndRedirectAddresses)
{
    struct SCase
    {
        bool survey;
        bool quiet;
        bool profiles;
        const char* address;
        std::vector<std::string> opened;
    };
    const SCase kCases[] = {
        {true,
         false,
         true,
         "https://s.example/?u=[_ID_]&again=[_ID_]",
         {"https://s.example/?u=a%26b%3Dc&again=a%26b%3Dc", "https://r.example/"}},
        {true,
         false,
         false,
         "https://s.example/?u=[_ID_]",
         {"https://s.example/?u=[_ID_]", "https://r.example/"}},
        {true, false, true, "https://s.example/plain", {"https://s.example/plain", "https://r.example/"}},
        {true, true, true, "https://s.example/?u=[_ID_]", {"https://r.example/"}}, // quiet: no survey
        {false, false, true, "https://s.example/?u=[_ID_]", {"https://r.example/"}},
    };
    for (const SCase& c : kCases)
    {
        SetUp();
        m_Opened.clear();
        m_Json = {{"survey_key", c.address}, {"url_redirect", "https://r.example/"}};
        if (c.profiles)
        {
            ProjectServices().m_ProfileIdentity = [] { return std::string("a&b=c"); };
            ProjectServices().m_SaveProfiles = [] {};
        }
        ASSERT_TRUE(m_Project->SetPropertyText("", "Survey", c.survey ? "1" : "0"));
        ASSERT_TRUE(m_Project->SetPropertyText("", "Survey URL Key", "survey_key"));
        test::ScopedLogCapture log;
        m_Project->Close(c.quiet);
        EXPECT_EQ(m_Opened, c.opened) << c.address << " quiet " << c.quiet;
        EXPECT_EQ(log.Count("Failed to save profiles - lack of profile manager!"), c.profiles ? 0u : 1u);
        TearDown();
    }
}

TEST_F(ProjectCloseTest, ProfilesAreSavedOnlyWhenTheProjectMadeMaps)
{
    int saved = 0;
    ProjectServices().m_SaveProfiles = [&saved] { ++saved; };
    m_Project->Close(true);
    EXPECT_EQ(saved, 0) << "no maps";

    SetUp();
    ProjectServices().m_SaveProfiles = [&saved] { ++saved; };
    auto entry = Make<CProject_Location>("room", m_Project);
    SMapRecord record;
    record.m_Hierarchy = CHierarchy::Create("room");
    m_Project->AddMapRecord(entry, record);
    const std::string name = entry->GetNameAbsolute();
    test::ScopedLogCapture log;
    m_Project->Close(true);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(log.Count("Finalization of map " + name), 1u);
    EXPECT_TRUE(m_Project->GetMaps().empty());
}

TEST_F(ProjectCloseTest, TheBinderLetsTheCurrentMapGo)
{
    std::shared_ptr<CHierarchy> structure = CHierarchy::Create("structure");
    auto binder = std::dynamic_pointer_cast<CHierarchyBinder>(
        structure->CreateObject("currHier", CHierarchyBinder::GetStaticTypeInfoRaw(), nullptr));
    ASSERT_TRUE(binder);
    m_Project->SetStructureHierarchy(structure, binder);
    std::shared_ptr<CHierarchy> map = CHierarchy::Create("room");
    m_Project->SetCurrentMap(map);
    ASSERT_EQ(binder->GetBoundHierarchy(), map);
    m_Project->Close(true);
    EXPECT_FALSE(m_Project->GetCurrentMap());
    EXPECT_FALSE(binder->GetBoundHierarchy()) << "a closed project's map is not held by its binder";
}

TEST_F(ProjectCloseTest, ACurrentMapOfTheProjectsOwnIsFinalizedOnce)
{
    auto entry = Make<CProject_Hierarchy>("MainMenu", m_Project);
    SMapRecord record;
    record.m_Hierarchy = CHierarchy::Create("mainmenu");
    m_Project->AddMapRecord(entry, record);
    m_Project->SetCurrentMap(record.m_Hierarchy);
    test::ScopedLogCapture log;
    m_Project->Close(true);
    EXPECT_EQ(log.Count("Attempt to finalize already finalized hierarchy!"), 0u);
    EXPECT_FALSE(m_Project->GetCurrentMap());
}

TEST_F(ProjectCloseTest, ALoadedGameOutsideAContentWaitsForIdleIOBeforeItsSave)
{
    // The case is chosen before the save switch is looked at: the wait comes
    // first either way.
    for (const bool saveDisabled : {false, true})
    {
        SetUp();
        int idleWaits = 0;
        ProjectServices().m_WaitForIOIdle = [&idleWaits] { ++idleWaits; };
        m_Project->SetGameLoaded(true);
        m_Project->SetSaveDisabled(saveDisabled);
        m_Project->Close(true);
        EXPECT_EQ(idleWaits, 1) << "save disabled " << saveDisabled;
        TearDown();
    }
    int idleWaits = 0;
    SetUp();
    ProjectServices().m_WaitForIOIdle = [&idleWaits] { ++idleWaits; };
    m_Project->Close(true);
    EXPECT_EQ(idleWaits, 0) << "no game loaded";
}

TEST_F(ProjectCloseTest, CloseDuringALoadWaitsForItsMainThreadStep)
{
    Content("Main", true);
    test::ScopedLogCapture log;
    test::RunUnderWatchdog(
        [this]
        {
            m_Project->StartLoadingTask();
            m_Project->Close(true);
        });
    EXPECT_FALSE(m_Project->IsLoading()) << "the BeginPlay step ran before the close went on";
    EXPECT_EQ(log.Count("Project: Async loading done"), 1u);
}
} // namespace
} // namespace ox

namespace ox
{
// A content whose saves fail.
class CFailingSaveContent : public CProject_GameContent
{
    OX_RTTI_CLASS(CFailingSaveContent, CProject_GameContent)
public:
    bool SaveGame(bool async) override
    {
        CProject_GameContent::SaveGame(async);
        return false;
    }
};
OX_RTTI_IMPLEMENT(CFailingSaveContent, "CFailingSaveContent", 0)
bool CFailingSaveContent::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
TEST_F(ProjectObjectTest, OnlyASuccessfulSaveCountsAsDone)
{
    test::ScopedSaveFolder saves;
    auto indicator = Make<CSaveIndicator>("saving");
    ASSERT_TRUE(m_Project->SetPropertyText("", "Save Indicator",
                                           [&]
                                           {
                                               std::string guid;
                                               rtti::ToText(indicator->GetGUID(), guid);
                                               return guid;
                                           }()));
    struct SCase
    {
        bool fails;
        bool async;
        bool due;           // afterwards
        bool indicatorRuns; // afterwards
    };
    for (const SCase& c : {SCase{false, false, false, false}, SCase{true, false, true, false},
                           SCase{false, true, false, true}, SCase{true, true, true, false}})
    {
        auto content = c.fails
                           ? std::static_pointer_cast<CProject_GameContent>(Make<CFailingSaveContent>("bad"))
                           : Make<CProject_GameContent>("good");
        ASSERT_TRUE(content);
        content->SetPlayedTime(5000 + (c.async ? 1000 : 0));
        const uint32_t lastSave = m_Project->GetLastSaveClock();
        m_Project->SetCurrentGameContent(content);
        m_Project->RequestSaveGame();
        test::ScopedLogCapture log;
        m_Project->DoSaveGameProgress(c.async, false);
        EXPECT_EQ(content->GetSaveCount(), 1u);
        EXPECT_EQ(m_Project->IsAutoSaveDue(), c.due) << c.fails << c.async;
        EXPECT_EQ(m_Project->GetLastSaveClock(), c.fails ? lastSave : content->GetPlayedTime());
        EXPECT_EQ(log.Count("Saving the game of bad failed!"), c.fails ? 1u : 0u);
        EXPECT_EQ(indicator->IsRunning(), c.indicatorRuns) << c.fails << c.async;
        if (c.indicatorRuns)
        {
            content->FireTrigger("JobCompleted"); // the asynchronous save ends
            EXPECT_FALSE(indicator->IsRunning());
        }
        m_Hierarchy->RemoveObject(content);
    }
}
} // namespace
} // namespace ox

namespace ox
{
namespace
{
std::string GuidText(const CRttiClass& object)
{
    std::string text;
    rtti::ToText(object.GetGUID(), text);
    return text;
}

TEST_F(ProjectObjectTest, TypedHUDsBindForTheMapsTheyServe)
{
    auto binder = Make<CHierarchyBinder>("binder");
    auto location = Make<CProject_Location>("room");
    auto zoom = Make<CProject_Zoom>("zoom");
    auto otherContent = Make<CProject_GameContent>("other");
    auto foreign = Make<CProject_Location>("foreign", otherContent);
    auto hudContent = Make<CProject_GameContent>("main");
    auto mainRoom = Make<CProject_Location>("mainRoom", hudContent);

    struct SCase
    {
        const char* types;
        bool bindBinder;
        bool inContent;
        std::shared_ptr<CProject_Hierarchy> left, next;
        bool activeAfterEnter, activeAfterLeave;
    };
    const SCase kCases[] = {
        {"CProject_Location|CProject_Zoom", true, false, location, zoom, true, true}, // serves both
        {"CProject_Location", true, false, location, zoom, true, false},              // only the left map
        {"CProject_Location", false, false, location, location, false, false},        // no binder
        {"CProject_Location", true, true, foreign, mainRoom, false, false},           // another content's map
        {"CProject_Location", true, true, mainRoom, foreign, true, false},            // leaving its content
    };
    for (const SCase& c : kCases)
    {
        auto hud = Make<CProject_TypedHUD>(
            "hud", c.inContent ? std::static_pointer_cast<CHierarchyObject>(hudContent) : nullptr);
        ASSERT_TRUE(hud->SetPropertyText("Binding", "Location Types", c.types));
        if (c.bindBinder)
        {
            ASSERT_TRUE(hud->SetPropertyText("Binding", "Hierarchy Binder", GuidText(*binder)));
        }
        SMapRecord record;
        record.m_Hierarchy = CHierarchy::Create("hud map");
        m_Project->AddMapRecord(hud, record);
        hud->OnLoad();
        ASSERT_EQ(m_Project->GetTypedHUDs().size(), 1u);

        hud->OnMapEntered(c.left);
        EXPECT_EQ(hud->IsActive(), c.activeAfterEnter) << c.types << " " << c.left->GetName();
        if (c.activeAfterEnter)
        {
            EXPECT_EQ(binder->GetBoundHierarchy(), std::static_pointer_cast<IHierarchy>(record.m_Hierarchy));
        }
        hud->OnMapLeaving(c.left, c.next);
        EXPECT_EQ(hud->IsActive(), c.activeAfterLeave) << c.types << " " << c.next->GetName();
        if (c.activeAfterEnter && !c.activeAfterLeave)
        {
            EXPECT_FALSE(binder->GetBoundHierarchy());
        }

        m_Hierarchy->RemoveObject(hud);
        EXPECT_TRUE(m_Project->GetTypedHUDs().empty()) << "de-initialising leaves the listeners";
        binder->BindHierarchy(nullptr);
    }
}
} // namespace
} // namespace ox

namespace ox
{
namespace
{
TEST_F(ProjectObjectTest, ContentsCacheTheirMapsButNotDiariesOrTheHUD)
{
    auto content = Make<CProject_GameContent>("Main");
    struct SEntry
    {
        const CClassTypeInfo* type;
        const char* name;
        const char* file;
    };
    for (const SEntry& e : {SEntry{CProject_Location::GetStaticTypeInfoRaw(), "room", "room.vellmap"},
                            SEntry{CProject_Location::GetStaticTypeInfoRaw(), "nofile", ""},
                            SEntry{CProject_Diary::GetStaticTypeInfoRaw(), "diary", "diary.vellmap"},
                            SEntry{CProject_HUD::GetStaticTypeInfoRaw(), "hud1", "hud1.vellmap"},
                            SEntry{CProject_HUD::GetStaticTypeInfoRaw(), "hud2", "hud2.vellmap"}})
    {
        auto entry = m_Hierarchy->CreateObject(e.name, e.type, content);
        ASSERT_TRUE(entry->SetPropertyText("", "Filename", e.file));
    }
    test::ScopedLogCapture log;
    content->CacheMaps();
    ASSERT_EQ(content->GetHierarchies().size(), 1u);
    EXPECT_EQ(content->GetHierarchies()[0].first->GetName(), "room");
    EXPECT_TRUE(content->GetHierarchies()[0].second.m_CachedByContent);
    ASSERT_TRUE(content->GetHUDEntry());
    EXPECT_EQ(content->GetHUDEntry()->GetName(), "hud2") << "the later HUD entry";
    EXPECT_EQ(content->GetHUDEntryFileName(), "") << "kept only when its file exists";
    EXPECT_EQ(log.Count("Cached maps: 1"), 1u);
}
} // namespace
} // namespace ox
