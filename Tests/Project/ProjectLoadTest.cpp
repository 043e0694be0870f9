// The project load: a project whose entries name XML map files on disk.

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/IIOManager.h"
#include "LogCapture.h"
#include "Objects/Scenario.h"
#include "ProjectFixture.h"
#include "ProjectObjects/DifficultySettings.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "ProjectObjects/ProjectSettings.h"
#include "RTTI/ValueText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace ox
{
namespace
{
namespace fs = std::filesystem;

class ProjectLoadTest : public test::ProjectFixture
{
protected:
    void SetUp() override
    {
        test::ProjectFixture::SetUp();
        if (m_Files)
            return; // a table case starting again keeps the folder
        char pattern[] = "/tmp/ox-project-load-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        auto config = std::make_shared<CConfig>("ox-project-load-test-without-config-file");
        config->SetString("FileSystem.RootPaths", m_Root.string());
        SFileSystemServices services;
        services.m_Config = config;
        m_Files = std::make_unique<CFileSystem>(services);
        ASSERT_TRUE(m_Files->Initialize(false, false));
        HierarchyServices().m_FileSystem = m_Files.get();
    }

    void TearDown() override
    {
        HierarchyServices().m_FileSystem = nullptr;
        ProjectServices() = SProjectServices();
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    // A map file holding one object of each listed name (class, name).
    void WriteMap(const std::string& fileName,
                  const std::vector<std::pair<const CClassTypeInfo*, const char*>>& objects = {})
    {
        auto map = CHierarchy::Create(fileName.substr(0, fileName.find('.')));
        for (const auto& [type, name] : objects)
            map->CreateObject(name, type, map->GetRoot());
        ASSERT_TRUE(map->Save(fileName, m_Root.string())) << fileName;
    }

    // An entry of class T with its own map file.
    template <class T>
    std::shared_ptr<T> Entry(const char* name, const std::string& fileName,
                             const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto entry = Make<T>(name, parent);
        EXPECT_TRUE(entry->SetPropertyText("", "Filename", fileName));
        WriteMap(fileName);
        return entry;
    }

    std::shared_ptr<CProject_GameContent> Content(const char* name, bool main)
    {
        auto content = Make<CProject_GameContent>(name);
        EXPECT_TRUE(content->SetPropertyText("", "Main Content", main ? "1" : "0"));
        return content;
    }

    std::shared_ptr<CProject_Dialogs> Dialogs(const char* name, int type)
    {
        auto entry = Entry<CProject_Dialogs>(name, std::string(name) + ".vellmap");
        EXPECT_TRUE(entry->SetPropertyText("", "Content Type", std::to_string(type)));
        return entry;
    }

    void SetReference(const char* property, const std::shared_ptr<CHierarchyObject>& target)
    {
        ASSERT_TRUE(m_Project->SetPropertyText("", property, GuidToString(target->GetGUID())));
    }

    std::shared_ptr<CHierarchy> MapOf(const std::shared_ptr<CProject_Hierarchy>& entry) const
    {
        return m_Project->FindHierarchyEntry(entry);
    }

    fs::path m_Root;
    std::unique_ptr<CFileSystem> m_Files;
};

TEST_F(ProjectLoadTest, AFixtureProjectLoadsOnTheTaskAndStartsPlayOnTheMainThread)
{
    auto structure = Make<CProject_StructureHierarchy>("Structure");
    ASSERT_TRUE(structure->SetPropertyText("", "Filename", "structure.vellmap"));
    WriteMap("structure.vellmap", {{CHierarchyBinder::GetStaticTypeInfoRaw(), "currHier"}});
    auto mainMenu = Entry<CProject_Hierarchy>("MainMenu", "mainmenu.vellmap");
    ASSERT_TRUE(mainMenu->SetPropertyText("", "Is Main Menu", "1"));
    auto templates = Entry<CProject_Templates>("Templates", "templates.vellmap");
    auto dialogs = Dialogs("dialogs", 0);
    auto extrasDialogs = Dialogs("dialogs_extras", 2);
    auto achievements = Entry<CProject_Achievements>("Achievements", "achievements.vellmap");
    auto main = Content("Main", true);
    auto room = Entry<CProject_Location>("room", "room.vellmap", main);
    Entry<CProject_HUD>("HUD", "hud.vellmap", main);
    auto bonus = Content("Bonus", false);
    Entry<CProject_Location>("bonus_room", "bonus_room.vellmap", bonus);
    Entry<CProject_HUD>("HUD", "bonus_hud.vellmap", bonus);
    SetReference("Structure Hierarchy", structure);
    SetReference("StartUp Hierarchy", mainMenu);
    ASSERT_TRUE(m_Project->SetPropertyText("", "Native Resolution", "7"));
    std::vector<std::string> profiles;
    ProjectServices().m_LoadProfiles = [&profiles](const std::string& game, const std::string& company,
                                                   const std::string& edition) {
        profiles = {game, company, edition};
    };

    test::ScopedLogCapture log;
    m_Project->LoadProject();
    m_Project->WaitForLoading();

    EXPECT_EQ(log.Count("Native Resolution 7 is out of range; 1 is used"), 1u) << "the table has four rows";
    EXPECT_EQ(profiles, (std::vector<std::string>{"UNKNOWN_GAME_NAME", "Wendelby", "CE"}));
    // The main menu is the start-up entry (one load) and both is named
    // "MainMenu" and says it is a main menu (one rule, one more load).
    EXPECT_EQ(log.Count("Project: loading sync: mainmenu.vellmap"), 2u);
    EXPECT_EQ(log.Count("Project: loading sync: structure.vellmap"), 1u);
    EXPECT_EQ(log.Count("Project: loading sync: templates.vellmap"), 1u);
    EXPECT_EQ(log.Count("Project: loading sync: dialogs.vellmap"), 0u) << "left to the task";
    EXPECT_EQ(log.Count("Project: Async loading executed"), 1u);
    EXPECT_EQ(log.Count("Cached maps 6"), 1u) << "the contents' maps are theirs";
    EXPECT_EQ(log.Count("Project: Async loading done"), 1u);
    EXPECT_FALSE(m_Project->IsLoading()) << "the BeginPlay step ran";

    EXPECT_EQ(m_Project->GetMainMenuEntry(), mainMenu);
    ASSERT_TRUE(m_Project->GetStructureHierarchy());
    EXPECT_EQ(m_Project->GetStructureHierarchy(), MapOf(structure));
    ASSERT_TRUE(m_Project->GetCurrentHierarchyBinder());
    EXPECT_EQ(m_Project->GetCurrentHierarchyBinder()->GetName(), "currHier");
    EXPECT_FALSE(MapOf(room)) << "a content's map is not the project's";
    for (const auto& entry : std::vector<std::shared_ptr<CProject_Hierarchy>>{
             structure, mainMenu, templates, dialogs, extrasDialogs, achievements})
    {
        ASSERT_TRUE(MapOf(entry)) << entry->GetName();
        EXPECT_TRUE(MapOf(entry)->IsBeginPlayCalled()) << entry->GetName();
    }
    EXPECT_EQ(m_Project->GetDialogHierarchyOfType(0), MapOf(dialogs));
    EXPECT_EQ(m_Project->GetDialogHierarchyOfType(2), MapOf(extrasDialogs));
    EXPECT_EQ(m_Project->GetAchievementsEntry(), achievements);
    EXPECT_EQ(achievements->GetAchievementsHierarchy(), MapOf(achievements));
    ASSERT_TRUE(m_Project->GetMainGameContent());
    EXPECT_EQ(m_Project->GetMainGameContent(), main);
    EXPECT_EQ(main->GetHierarchies().size(), 1u);
    EXPECT_EQ(main->GetHUDEntryFileName(), "hud.vellmap");
    EXPECT_EQ(bonus->GetHUDEntryFileName(), "bonus_hud.vellmap");
    EXPECT_EQ(m_Project->GetSavePeriod(), 600.0f);
}

TEST_F(ProjectLoadTest, AStartUpEntryInAContentWaitsForLoadingAndLoadsTheGame)
{
    auto structure = Make<CProject_StructureHierarchy>("Structure");
    ASSERT_TRUE(structure->SetPropertyText("", "Filename", "structure.vellmap"));
    WriteMap("structure.vellmap", {{CHierarchyBinder::GetStaticTypeInfoRaw(), "currHier"}});
    auto mainMenu = Entry<CProject_Hierarchy>("MainMenu", "mainmenu.vellmap");
    auto content = Content("Content_SE", true);
    auto room = Entry<CProject_Location>("Room", "room.vellmap", content);
    Entry<CProject_HUD>("HUD", "hud.vellmap", content);
    SetReference("Structure Hierarchy", structure);
    SetReference("StartUp Hierarchy", room);

    m_Project->LoadProject();
    // No wait here: the start-up waits for the loading task by itself.
    const std::shared_ptr<CHierarchy> shown = m_Project->LoadStartUpHierarchy();
    EXPECT_FALSE(m_Project->IsLoading());
    EXPECT_TRUE(m_Project->IsGameLoaded());
    EXPECT_EQ(m_Project->GetCurrentGameContent(), content);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), room);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, content->FindHierarchyEntry(room));
    EXPECT_EQ(m_Project->GetCurrentMap(), shown);
    ASSERT_TRUE(m_Project->GetCurrentHierarchyBinder());
    EXPECT_EQ(m_Project->GetCurrentHierarchyBinder()->GetBoundHierarchy(),
              std::static_pointer_cast<IHierarchy>(shown));
    EXPECT_EQ(m_Project->GetPostSwitchCountdown(), 2.0f);

    // The game then runs frame by frame on the shown map.
    for (int frame = 0; frame < 3; ++frame)
        m_Project->UpdateProject(0.05);
    EXPECT_EQ(m_Project->GetCurrentMap(), shown);
    EXPECT_FALSE(m_Project->IsPaused());
    EXPECT_FLOAT_EQ(m_Project->GetPostSwitchCountdown(), 1.85f);
}

// A whole project as the game meets it: an XML project file naming a
// structure map with its "currHier" binder, a main menu, a cut scene and the
// content "Content_SE" with a location and its HUD, faders of every kind in
// those maps, and the tap and difficulty settings. It loads, shows its
// start-up map and then runs frame by frame through a faded switch.
TEST_F(ProjectLoadTest, AnXmlFixtureProjectRunsFrameByFrame)
{
    using SFaders = std::vector<std::pair<int, int>>; // direction, kind
    const auto writeMap = [this](const std::string& fileName, const SFaders& faders)
    {
        auto map = CHierarchy::Create(fileName.substr(0, fileName.find('.')));
        if (fileName == "structure.vellmap")
            map->CreateObject("currHier", CHierarchyBinder::GetStaticTypeInfoRaw(), map->GetRoot());
        for (const auto& [direction, kind] : faders)
        {
            auto fader = map->CreateObject("fader" + std::to_string(direction) + std::to_string(kind),
                                           CFaderScenario::GetStaticTypeInfoRaw(), map->GetRoot());
            ASSERT_TRUE(fader->SetPropertyText("", "Direction", std::to_string(direction)));
            ASSERT_TRUE(fader->SetPropertyText("", "Type", std::to_string(kind)));
        }
        ASSERT_TRUE(map->Save(fileName, m_Root.string())) << fileName;
    };
    // Each entry writes an empty map, which the maps with faders replace.
    auto structure = Make<CProject_StructureHierarchy>("Structure");
    ASSERT_TRUE(structure->SetPropertyText("", "Filename", "structure.vellmap"));
    auto mainMenu = Entry<CProject_Hierarchy>("MainMenu", "mainmenu.vellmap");
    ASSERT_TRUE(mainMenu->SetPropertyText("", "Is Main Menu", "1"));
    Entry<CProject_CutScene>("Intro", "intro.vellmap");
    auto content = Content("Content_SE", true);
    Entry<CProject_Location>("Room", "room.vellmap", content);
    Entry<CProject_HUD>("HUD", "hud.vellmap", content);
    writeMap("structure.vellmap", {{0, 3}, {1, 3}});
    writeMap("mainmenu.vellmap", {{0, 2}, {1, 2}});
    writeMap("intro.vellmap", {{0, 1}, {1, 1}});
    writeMap("room.vellmap", {{0, 0}, {1, 0}});
    auto tap = Make<CProject_TapSettings>("TapSettings");
    ASSERT_TRUE(tap->SetPropertyText("", "Highlight Switchers On Miss Tap Count", "3"));
    Make<CProject_DifficultySettings>("DifficultySettings");
    SetReference("Structure Hierarchy", structure);
    SetReference("StartUp Hierarchy", mainMenu);
    ASSERT_TRUE(m_Project->SetPropertyText("", "Native Resolution", "2"));
    ASSERT_TRUE(m_Hierarchy->Save("fixture.vellproject", m_Root.string()));
    // Only the file lives on: the objects it was written from are gone.
    structure.reset();
    mainMenu.reset();
    content.reset();
    tap.reset();
    m_Project.reset();
    m_Hierarchy->Finalize(1);
    m_Hierarchy.reset();

    // Loaded from the file as the engine core loads a project.
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create("fixture");
    ASSERT_TRUE(hierarchy->Load("fixture.vellproject", true));
    auto project = std::dynamic_pointer_cast<CProject>(hierarchy->GetRoot());
    ASSERT_TRUE(project);
    hierarchy->BeginPlay();
    EXPECT_EQ(CProject::GetCurrent(), project);
    EXPECT_EQ(project->GetScreenSize(), (vec2i{1366, 768}));
    ASSERT_TRUE(project->GetTapSettings());
    EXPECT_EQ(project->GetTapSettings()->GetHighlightSwitchersOnMissTapCount(), 3);
    ASSERT_TRUE(project->GetDifficultySettings());
    EXPECT_TRUE(project->GetDifficultySettings()->GetDefaultTutorialGroup());

    project->LoadProject();
    project->WaitForLoading();
    const std::shared_ptr<CHierarchy> shown = project->LoadStartUpHierarchy();
    const std::shared_ptr<CProject_Hierarchy> loadedMenu = project->GetMainMenuEntry();
    ASSERT_TRUE(loadedMenu);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, project->FindHierarchyEntry(loadedMenu));
    EXPECT_EQ(project->GetCurrentHierarchyBinder()->GetBoundHierarchy(),
              std::static_pointer_cast<IHierarchy>(shown));
    for (const auto& [direction, kind] : SFaders{{0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}})
        EXPECT_TRUE(project->GetFader(direction, kind)) << direction << " " << kind;
    EXPECT_FALSE(project->GetFader(0, 0)) << "the room's map is not loaded yet";

    for (int frame = 0; frame < 3; ++frame)
    {
        project->UpdateProject(0.05);
        project->RenderProject();
    }
    EXPECT_EQ(project->GetCurrentMap(), shown);
    EXPECT_FALSE(project->IsPaused());

    // A faded switch into the content: the main menu fades out over frames,
    // the end of the fade switches within that frame, the room fades in.
    auto loadedContent = project->FindGameContent("Content_SE");
    ASSERT_TRUE(loadedContent);
    auto room = std::dynamic_pointer_cast<CProject_Hierarchy>(loadedContent->FindChild("Room"));
    ASSERT_TRUE(room);
    project->RequestSwitch(room, true);
    project->UpdateProject(0.05);
    const std::shared_ptr<CFaderScenario> fadeOut = project->GetFader(1, 2);
    ASSERT_TRUE(fadeOut);
    EXPECT_TRUE(fadeOut->IsPlaying());
    EXPECT_TRUE(project->IsWaitingForFadeOut());
    EXPECT_TRUE(project->IsSwitchingOrFading());
    project->UpdateProject(0.05);
    EXPECT_EQ(project->GetCurrentMapEntry(), loadedMenu) << "the fade-out still plays";

    fadeOut->FastForward(); // its end arms the switch
    project->UpdateProject(0.05);
    project->RenderProject();
    EXPECT_EQ(project->GetCurrentMapEntry(), room);
    EXPECT_EQ(project->GetCurrentGameContent(), loadedContent);
    ASSERT_TRUE(project->GetCurrentMap());
    const std::shared_ptr<CFaderScenario> fadeIn = project->GetFader(0, 0);
    ASSERT_TRUE(fadeIn) << "the room's faders registered when its map loaded";
    EXPECT_EQ(fadeIn->GetCHierarchy(), project->GetCurrentMap().get());
    EXPECT_TRUE(fadeIn->IsPlaying());
    EXPECT_TRUE(project->IsSwitchingOrFading()) << "the fade-in plays";
    fadeIn->FastForward();
    EXPECT_FALSE(project->IsSwitchingOrFading());
    EXPECT_FALSE(project->IsMapSwitchPending());
    hierarchy->Finalize(1);
}

// A switch asked for while the loading task lives waits, however many frames
// run, and happens in the first frame after the task is gone.
TEST_F(ProjectLoadTest, NoSwitchWhileTheLoadingTaskLives)
{
    auto structure = Make<CProject_StructureHierarchy>("Structure");
    ASSERT_TRUE(structure->SetPropertyText("", "Filename", "structure.vellmap"));
    WriteMap("structure.vellmap", {{CHierarchyBinder::GetStaticTypeInfoRaw(), "currHier"}});
    auto mainMenu = Entry<CProject_Hierarchy>("MainMenu", "mainmenu.vellmap");
    Content("Content_SE", true);
    SetReference("Structure Hierarchy", structure);
    SetReference("StartUp Hierarchy", mainMenu);

    test::ScopedLogCapture log;
    m_Project->LoadProject();
    // The task's own work ends; its last step waits for this thread.
    for (int wait = 0; wait < 10000 && log.Count("Project: Async loading done") == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(m_Project->IsLoading());
    m_Project->RequestSwitch(mainMenu, false);
    for (int frame = 0; frame < 3; ++frame)
        m_Project->UpdateProject(0.05);
    EXPECT_FALSE(m_Project->GetCurrentMapEntry());

    m_Project->WaitForLoading();
    m_Project->UpdateProject(0.05);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), mainMenu);
}

TEST_F(ProjectLoadTest, WithoutAStartUpEntryNothingIsShown)
{
    Entry<CProject_Hierarchy>("MainMenu", "mainmenu.vellmap");
    RunPlayThrough(); // inline
    m_Project->LoadProject();
    EXPECT_FALSE(m_Project->LoadStartUpHierarchy());
    EXPECT_FALSE(m_Project->GetCurrentMap());
    EXPECT_FALSE(m_Project->GetCurrentMapEntry());
}

TEST_F(ProjectLoadTest, StartUpChoiceGoesEntryByEntryAndSticks)
{
    auto first = Entry<CProject_Hierarchy>("First", "first.vellmap");
    auto second = Entry<CProject_Hierarchy>("Second", "second.vellmap");
    auto third = Entry<CProject_Hierarchy>("Third", "third.vellmap");
    // The later entry's "Cheat" equals the earlier one's absolute name: the
    // earlier entry wins.
    ASSERT_TRUE(second->SetPropertyText("", "Cheat", first->GetNameAbsolute()));
    ASSERT_TRUE(third->SetPropertyText("", "Cheat", "Second"));
    test::ScopedLogCapture log;
    EXPECT_FALSE(m_Project->SetStartUpHierarchy("Nowhere"));
    EXPECT_FALSE(m_Project->GetStartUpHierarchyEntry());
    EXPECT_TRUE(m_Project->SetStartUpHierarchy(first->GetNameAbsolute()));
    EXPECT_EQ(m_Project->GetStartUpHierarchyEntry(), first);
    EXPECT_TRUE(m_Project->SetStartUpHierarchy("Second")) << "by name, before the third's cheat";
    EXPECT_EQ(m_Project->GetStartUpHierarchyEntry(), second);
    EXPECT_EQ(log.Count("Startup hierarchy changed to " + second->GetNameAbsolute()), 1u);

    // The load information's choice no longer applies.
    ProjectServices().m_LoadInfoStartUpEntry = [third] { return third; };
    ProjectServices().m_JsonString = [](std::string_view key) { return key == "showPAC" ? "1" : ""; };
    RunPlayThrough();
    m_Project->LoadProject();
    EXPECT_EQ(m_Project->GetStartUpHierarchyEntry(), second);
    EXPECT_EQ(log.Count("Overwrite starting hierarchy"), 0u);
}

TEST_F(ProjectLoadTest, TheLoadInformationChoosesTheStartUpUnderShowPac)
{
    auto menu = Entry<CProject_Hierarchy>("MainMenu", "mainmenu.vellmap");
    auto pac = Entry<CProject_Hierarchy>("Pac", "pac.vellmap");
    SetReference("StartUp Hierarchy", menu);
    ProjectServices().m_LoadInfoStartUpEntry = [pac] { return pac; };
    std::string showPac = "0";
    ProjectServices().m_JsonString = [&showPac](std::string_view key)
    { return key == "showPAC" ? showPac : std::string(); };
    RunPlayThrough();
    test::ScopedLogCapture log;
    m_Project->LoadProject();
    EXPECT_EQ(m_Project->GetStartUpHierarchyEntry(), menu) << "\"showPAC\" off";
    showPac = "true";
    m_Project->LoadProject();
    EXPECT_EQ(m_Project->GetStartUpHierarchyEntry(), pac);
    EXPECT_TRUE(m_Project->IsStartUpOverridden());
    EXPECT_EQ(log.Count("Overwrite starting hierarchy"), 1u);
}

TEST_F(ProjectLoadTest, LoadingHandsOnSalesModelSavePeriodAndInsertKey)
{
    struct SCase
    {
        const char* salesModel;
        const char* forceSave;
        const char* passed;
        float period;
    };
    for (const SCase& c : {SCase{"", "", "Full", 600.0f}, SCase{"Lite", "30", "Lite", 30.0f}})
    {
        std::vector<std::pair<std::string, std::string>> passed;
        std::vector<int> keys;
        ProjectServices().m_JsonString = [&c](std::string_view key)
        { return key == "json:SALES_MODEL" ? std::string(c.salesModel) : std::string(); };
        ProjectServices().m_ConfigText = [&c](std::string_view key)
        { return key == "FORCE_SAVE" ? std::string(c.forceSave) : std::string(); };
        ProjectServices().m_SetFeaturePackValue = [&passed](const char* name, const char* value)
        { passed.emplace_back(name, value); };
        ProjectServices().m_AddKeyboardListener = [&keys](const std::shared_ptr<CHierarchyObject>&, int key)
        { keys.push_back(key); };
        RunPlayThrough();
        test::ScopedLogCapture log;
        m_Project->LoadProject();
        EXPECT_EQ(passed, (std::vector<std::pair<std::string, std::string>>{{"SalesModel", c.passed}}));
        EXPECT_EQ(log.Count("The JSON settings hold no \"json:SALES_MODEL\"; \"Full\" is used"),
                  *c.salesModel ? 0u : 1u);
        EXPECT_EQ(m_Project->GetSavePeriod(), c.period);
        EXPECT_EQ(keys, std::vector<int>{22}) << "the Insert key";
    }
}

TEST_F(ProjectLoadTest, ScreenSizeStartsAsTheNativeSize)
{
    // An index past the four-row table reads as the default row 1, in the
    // screen size and the static native size alike.
    const std::pair<uint32_t, vec2i> kSizes[] = {{0, {1024, 768}},  {1, {1280, 768}}, {2, {1366, 768}},
                                                 {3, {1920, 1080}}, {4, {1280, 768}}, {1000, {1280, 768}}};
    for (const auto& [index, size] : kSizes)
    {
        ASSERT_TRUE(m_Project->SetPropertyText("", "Native Resolution", std::to_string(index)));
        m_Project->OnLoad();
        EXPECT_EQ(m_Project->GetScreenSize(), size) << index;
        EXPECT_EQ(CProject::GetCurrentScreenSize(), size) << index;
        int width = 0, height = 0;
        CProject::GetNativeResolution(width, height);
        EXPECT_EQ((vec2i{width, height}), size) << index;
    }
    CProject::SetCurrent(nullptr);
    EXPECT_EQ(CProject::GetCurrentScreenSize(), (vec2i{1024, 768})) << "without a project";
}

TEST_F(ProjectLoadTest, WithoutUseSaveNothingIsSaved)
{
    struct SCase
    {
        const char* useSave;
        bool disabled;
    };
    for (const SCase& c : {SCase{"", true}, SCase{"0", true}, SCase{"1", false}, SCase{"2", false}})
    {
        ProjectServices().m_ConfigText = [&c](std::string_view key)
        { return key == "USE_SAVE" ? std::string(c.useSave) : std::string(); };
        auto hierarchy = CHierarchy::Create("project2");
        auto project = std::dynamic_pointer_cast<CProject>(
            hierarchy->CreateObject("project", CProject::GetStaticTypeInfoRaw(), nullptr));
        ASSERT_TRUE(project);
        EXPECT_EQ(project->IsSaveDisabled(), c.disabled) << "\"" << c.useSave << "\"";
    }
}

TEST_F(ProjectLoadTest, WithoutAStructureEntryADynamicOneIsMade)
{
    Content("Main", true);
    RunPlayThrough(); // inline
    test::ScopedLogCapture log;
    m_Project->LoadProject();
    EXPECT_EQ(log.Count("Project: Sync loading done"), 1u);
    auto entry = m_Project->FindChild("Project_Structure_Dynamic");
    ASSERT_TRUE(ostra_dynamic_cast<CProject_StructureHierarchy>(std::static_pointer_cast<CRttiClass>(entry)));
    ASSERT_TRUE(m_Project->GetStructureHierarchy());
    EXPECT_TRUE(m_Project->GetStructureHierarchy()->IsBeginPlayCalled());
    EXPECT_FALSE(m_Project->GetCurrentHierarchyBinder()) << "an empty hierarchy has no \"currHier\"";
}

TEST_F(ProjectLoadTest, LoadingReportsWhatItChose)
{
    struct SCase
    {
        const char* what;
        std::function<void()> build;
        const char* message;
        const char* main; // the main content's name; empty: none
        std::function<void()> check = nullptr;
    };
    const SCase kCases[] = {
        {"two main contents",
         [this]
         {
             Content("A", true);
             Content("B", true);
         },
         "Two game contents specified as main game content! Old one A replaced with new B", "B"},
        {"none main",
         [this]
         {
             Content("A", false);
             Content("B", false);
         },
         "No one game content specified as main! Main content is first one A.", "A"},
        {"no content", [] {}, "Project doesn't contains any game content! This is probably huge bug!", ""},
        {"a duplicate dialog type",
         [this]
         {
             Content("A", true);
             Dialogs("first", 2);
             Dialogs("second", 2);
         },
         "Dialogs hierarchy for this game content(2) already exists!", "A",
         [this]
         {
             auto first = std::static_pointer_cast<CProject_Hierarchy>(m_Project->FindChild("first"));
             ASSERT_TRUE(first);
             EXPECT_EQ(m_Project->GetDialogHierarchyOfType(2), MapOf(first)) << "the first stays";
         }},
        {"a second templates hierarchy",
         [this]
         {
             Content("A", true);
             Entry<CProject_Templates>("T1", "t1.vellmap");
             WriteMap("t1.vellmap", {{CHierarchyObject::GetStaticTypeInfoRaw(), "first_template"}});
             Entry<CProject_Templates>("T2", "t2.vellmap");
             WriteMap("t2.vellmap", {{CHierarchyObject::GetStaticTypeInfoRaw(), "second_template"}});
         },
         "Trying to add another instance of templates hierarchy! Skipping!", "A",
         [this]
         {
             EXPECT_TRUE(m_Project->FindTemplate("first_template", 4)) << "the first stays";
             EXPECT_FALSE(m_Project->FindTemplate("second_template", 4));
         }},
    };
    for (const SCase& c : kCases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        c.build();
        test::ScopedLogCapture log;
        m_Project->LoadProject();
        m_Project->WaitForLoading();
        EXPECT_EQ(log.Count(c.message), 1u) << c.message;
        std::shared_ptr<CProject_GameContent> main = m_Project->GetMainGameContent();
        EXPECT_EQ(main ? main->GetName() : std::string(), c.main);
        EXPECT_EQ(log.Count("Game content not found!"), *c.main ? 0u : 1u);
        if (c.check)
            c.check();
    }
}

TEST_F(ProjectLoadTest, AContentLoadsItsMapsUnloadsAndRecordsSaves)
{
    auto content = Content("Main", true);
    auto room = Entry<CProject_Location>("room", "room.vellmap", content);
    WriteMap("room.vellmap", {{CHierarchyObject::GetStaticTypeInfoRaw(), "lamp"}});
    auto missing = Make<CProject_Location>("missing", content);
    ASSERT_TRUE(missing->SetPropertyText("", "Filename", "missing.vellmap"));
    RunPlayThrough();
    m_Project->LoadProject();
    EXPECT_FALSE(content->IsGameLoaded());

    EXPECT_FALSE(content->LoadGame(false)) << "no saved game to resume";
    std::shared_ptr<CHierarchy> map = content->FindHierarchyEntry(room);
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->FindObject("lamp")) << "loaded from its file";
    EXPECT_TRUE(map->IsBeginPlayCalled());
    EXPECT_TRUE(content->FindHierarchyEntry(missing)) << "a missing file is the hierarchy's to report";

    EXPECT_TRUE(content->SaveGame(true));
    EXPECT_EQ(content->GetSaveCount(), 1u);

    content->UnloadGame(2);
    EXPECT_FALSE(content->IsGameLoaded());
    EXPECT_FALSE(content->FindHierarchyEntry(room));
    EXPECT_EQ(content->GetHierarchies().size(), 2u) << "the records stay for the next load";
}

TEST_F(ProjectLoadTest, CloseDuringAContentLoadWaitsForItsMainThreadStep)
{
    auto content = Content("Main", true);
    auto room = Entry<CProject_Location>("room", "room.vellmap", content);
    m_Project->LoadProject();
    m_Project->WaitForLoading();

    test::ScopedLogCapture log;
    // The task loads the map, then posts its start of play to this thread
    // and waits for it: only the close's dispatching lets it end.
    test::RunUnderWatchdog(
        [&]
        {
            content->StartLoadTask(false);
            m_Project->Close(true);
        });
    EXPECT_EQ(log.Count("Waiting for loading"), 1u);
    std::shared_ptr<CHierarchy> map = content->FindHierarchyEntry(room);
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->IsBeginPlayCalled());
}

// ---- Custom maps ----------------------------------------------------------------------------

std::vector<std::string> ChildNames(const CHierarchyObject& parent)
{
    std::vector<std::string> names;
    for (const CHierarchyObject* child : parent.GetChildren())
        names.push_back(child->GetName());
    return names;
}

TEST_F(ProjectLoadTest, CustomMapLoadGraftsTheTopObjectsInOrderAtOnce)
{
    auto custom = Make<CProject_CustomMap>("custom");
    ASSERT_TRUE(custom->SetPropertyText("", "Filename", "mini.vellmap"));
    WriteMap("mini.vellmap", {{CHierarchyObject::GetStaticTypeInfoRaw(), "a"},
                              {CHierarchyObject::GetStaticTypeInfoRaw(), "b"}});
    auto scene = CHierarchy::Create("scene");
    auto target = scene->CreateObject("target", CHierarchyObject::GetStaticTypeInfoRaw(), scene->GetRoot());

    EXPECT_FALSE(custom->Load(nullptr, scene));
    // A parent that is not in the given hierarchy: nothing is loaded.
    EXPECT_FALSE(custom->Load(target, CHierarchy::Create("other")));
    EXPECT_EQ(custom->GetLoadState(), CProject_CustomMap::LS_IDLE);
    ASSERT_TRUE(custom->Load(target, scene));
    EXPECT_EQ(ChildNames(*target), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(custom->GetLoadState(), CProject_CustomMap::LS_IDLE);
    // Grafted before the scene starts play: nothing is started here.
    EXPECT_FALSE(target->GetChildren().front()->IsPlaying());
}

TEST_F(ProjectLoadTest, CustomMapRequestLoadGraftsOnLaterUpdatesAndStartsTheObjects)
{
    auto custom = Make<CProject_CustomMap>("custom");
    ASSERT_TRUE(custom->SetPropertyText("", "Filename", "mini.vellmap"));
    WriteMap("mini.vellmap", {{CHierarchyObject::GetStaticTypeInfoRaw(), "a"}});
    auto scene = CHierarchy::Create("scene");
    auto target = scene->CreateObject("target", CHierarchyObject::GetStaticTypeInfoRaw(), scene->GetRoot());

    EXPECT_FALSE(custom->RequestLoad(nullptr, nullptr));
    EXPECT_EQ(custom->GetLoadState(), CProject_CustomMap::LS_IDLE);
    ASSERT_TRUE(custom->RequestLoad(target, nullptr));
    EXPECT_EQ(custom->GetLoadState(), CProject_CustomMap::LS_REQUESTED);
    custom->Update(0.0f);
    EXPECT_EQ(custom->GetLoadState(), CProject_CustomMap::LS_LOADING);
    GetIOManagerInstance()->WaitForIdle();
    custom->Update(0.0f);
    EXPECT_EQ(custom->GetLoadState(), CProject_CustomMap::LS_IDLE);
    ASSERT_EQ(ChildNames(*target), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(target->GetChildren().front()->WasConstructed());
    EXPECT_TRUE(target->GetChildren().front()->IsPlaying());
}

TEST_F(ProjectLoadTest, CustomMapWhoseTargetIsGoneWarnsAndLoadsNothing)
{
    auto custom = Make<CProject_CustomMap>("custom");
    ASSERT_TRUE(custom->SetPropertyText("", "Filename", "mini.vellmap"));
    WriteMap("mini.vellmap", {{CHierarchyObject::GetStaticTypeInfoRaw(), "a"}});
    {
        auto scene = CHierarchy::Create("scene");
        auto target =
            scene->CreateObject("target", CHierarchyObject::GetStaticTypeInfoRaw(), scene->GetRoot());
        ASSERT_TRUE(custom->RequestLoad(target, scene));
        custom->Update(0.0f);
        GetIOManagerInstance()->WaitForIdle();
        scene->Finalize(1);
    }
    test::ScopedLogCapture log;
    custom->Update(0.0f);
    EXPECT_EQ(log.Count("Terget object was removed, map won't be loaded"), 1u);
    EXPECT_EQ(custom->GetLoadState(), CProject_CustomMap::LS_IDLE);
}
} // namespace
} // namespace ox

namespace ox
{
namespace
{
TEST_F(ProjectLoadTest, CustomMapTellsItsLoadEvenWhenOnlyTheTargetHierarchyLives)
{
    auto custom = Make<CProject_CustomMap>("custom");
    ASSERT_TRUE(custom->SetPropertyText("", "Filename", "mini.vellmap"));
    WriteMap("mini.vellmap", {{CHierarchyObject::GetStaticTypeInfoRaw(), "a"},
                              {CHierarchyObject::GetStaticTypeInfoRaw(), "b"}});
    auto listener = Make<CHierarchyObject>("listener");
    ASSERT_TRUE(custom->ConnectTriggerTo("OnLoad", listener, "log"));
    const std::string kLoaded = "Log for object 'listener':";

    auto scene = CHierarchy::Create("scene");
    auto target = scene->CreateObject("target", CHierarchyObject::GetStaticTypeInfoRaw(), scene->GetRoot());
    {
        test::ScopedLogCapture log;
        ASSERT_TRUE(custom->Load(target, scene));
        EXPECT_EQ(log.Count(kLoaded), 1u) << "a load at once tells it too";
    }

    ASSERT_TRUE(custom->RequestLoad(target, scene));
    custom->Update(0.0f);
    GetIOManagerInstance()->WaitForIdle();
    scene->RemoveObject(target);
    target.reset();
    test::ScopedLogCapture log;
    custom->Update(0.0f);
    EXPECT_EQ(log.Count("Failed to move hierarchy content."), 1u)
        << "the first failed move ends the grafting";
    EXPECT_EQ(log.Count(kLoaded), 1u);
    EXPECT_EQ(custom->GetLoadState(), CProject_CustomMap::LS_IDLE);
    EXPECT_EQ(log.Count("Terget object was removed, map won't be loaded"), 0u);
}
} // namespace
} // namespace ox
