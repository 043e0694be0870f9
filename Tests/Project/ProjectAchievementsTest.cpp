// The achievements entry's queue: order, delayed events, repeats, saves and
// the per-profile files.

#include "LogCapture.h"
#include "ProjectFixture.h"
#include "ProjectObjects/AchievementContainer.h"
#include "ProjectObjects/ProfileMonitor.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace ox
{
namespace
{
// Answers each event by its value (the event's name is its value as text)
// and records the order in which events arrive.
class CScriptedContainer : public CAchievementContainer
{
public:
    uint32_t NotifyAchievements(const SAchievementEvent& event) override
    {
        const int id = static_cast<int>(event.m_Value);
        m_Order.push_back(id);
        m_Last = event;
        const auto answer = m_Answers.find(id);
        return answer == m_Answers.end() ? kHandled : answer->second;
    }
    void OnUserStateLoaded() override { ++m_StatesLoaded; }
    void OnUserStartedContent(const std::string& content) override { m_Started.push_back(content); }

    std::map<int, uint32_t> m_Answers;
    std::vector<int> m_Order;
    SAchievementEvent m_Last;
    int m_StatesLoaded = 0;
    std::vector<std::string> m_Started;
};

constexpr uint32_t kUnhandled = 0;
constexpr uint32_t kRepeat = CAchievementContainer::kRepeatDelayed;

class ProjectAchievementsTest : public test::ProjectFixture
{
protected:
    void SetUp() override
    {
        test::ProjectFixture::SetUp();
        m_Entry = Make<CProject_Achievements>("Achievements");
        m_Container = std::make_shared<CScriptedContainer>();
        m_Entry->SetContainer(m_Container);
        ProjectServices().m_ActiveProfileKey = [this] { return m_Profile; };
    }
    void TearDown() override { ProjectServices() = SProjectServices(); }

    void Queue(std::initializer_list<int> ids)
    {
        for (int id : ids)
        {
            SAchievementEvent event;
            event.m_Event = AE_FINISH;
            event.m_Category = AC_LEVEL;
            // The id travels as the event's given time.
            event.m_Value = static_cast<float>(id);
            event.m_HasValue = true;
            m_Entry->Notify(event);
        }
    }

    std::shared_ptr<CProject_Achievements> m_Entry;
    std::shared_ptr<CScriptedContainer> m_Container;
    std::string m_Profile = "player";
};

TEST_F(ProjectAchievementsTest, ARepeatStopsThePassAndOffersTheDelayedEventFirst)
{
    // A is not handled; B is handled and asks for the delayed ones again.
    m_Container->m_Answers = {{1, kUnhandled}, {2, CAchievementContainer::kHandled | kRepeat}};
    Queue({1, 2, 3});
    test::ScopedLogCapture log;
    m_Entry->ProcessQueue();
    EXPECT_EQ(m_Container->m_Order, (std::vector<int>{1, 2, 1, 3})) << "C waits while A is offered again";
    EXPECT_EQ(m_Entry->GetQueueSize(), 1u) << "A stays delayed";

    Queue({4});
    m_Container->m_Order.clear();
    m_Container->m_Answers[1] = CAchievementContainer::kHandled;
    m_Entry->ProcessQueue();
    EXPECT_EQ(m_Container->m_Order, (std::vector<int>{1, 4})) << "the delayed event goes first next frame";
    size_t delaying = 0;
    size_t handledDelayed = 0;
    for (const std::string& message : log.Messages())
    {
        delaying += message.rfind("Delaying ", 0) == 0;
        handledDelayed += message.rfind("Handling delayed ", 0) == 0;
    }
    EXPECT_EQ(delaying, 1u) << "logged once however often it is retried";
    EXPECT_EQ(handledDelayed, 1u);
}

TEST_F(ProjectAchievementsTest, UnhandledEventsStayInOrderAndAnEndlessRepeatEnds)
{
    m_Container->m_Answers = {{1, kUnhandled}, {2, kUnhandled}};
    Queue({1, 2});
    m_Entry->ProcessQueue();
    m_Container->m_Order.clear();
    m_Entry->ProcessQueue();
    EXPECT_EQ(m_Container->m_Order, (std::vector<int>{1, 2}));

    // An unhandled event asking for repeats forever ends after a pass that
    // handled nothing; the events wait for the next frame.
    m_Container->m_Answers = {{1, kUnhandled | kRepeat}, {2, kUnhandled}};
    m_Container->m_Order.clear();
    test::RunUnderWatchdog([this] { m_Entry->ProcessQueue(); });
    EXPECT_EQ(m_Entry->GetQueueSize(), 2u);
}

TEST_F(ProjectAchievementsTest, EventsLetGoOfTheirObjectsOnceOfferedOrDropped)
{
    // Each event holds a source and a related object of its own; the queue
    // must not keep them alive after the event left it.
    std::map<int, std::weak_ptr<CHierarchyObject>> objects;
    const auto queue = [&](std::initializer_list<int> ids)
    {
        for (int id : ids)
        {
            SAchievementEvent event;
            event.m_Value = static_cast<float>(id);
            event.m_HasValue = true;
            event.m_Source = std::make_shared<CHierarchyObject>();
            event.m_Related = std::make_shared<CHierarchyObject>();
            objects[id] = event.m_Source;
            objects[-id] = event.m_Related;
            m_Entry->Notify(event);
        }
    };
    const auto alive = [&]
    {
        m_Container->m_Last = SAchievementEvent(); // the container's own copy
        std::vector<int> ids;
        for (const auto& [id, object] : objects)
        {
            if (id < 0)
                continue;
            EXPECT_EQ(object.expired(), objects.at(-id).expired()) << id;
            if (!object.expired())
                ids.push_back(id);
        }
        return ids;
    };

    // 1 handled; 2 not handled; 3 handled and asks for a repeat, so 4 and 5
    // wait while 2 is offered again (and handled).
    m_Container->m_Answers = {{2, kUnhandled}, {3, CAchievementContainer::kHandled | kRepeat}};
    queue({1, 2, 3, 4, 5});
    m_Entry->ProcessQueue();
    EXPECT_EQ(m_Container->m_Order, (std::vector<int>{1, 2, 3, 2, 4, 5}));
    m_Container->m_Order.clear();
    EXPECT_EQ(alive(), (std::vector<int>{2})) << "only the delayed event is kept";
    EXPECT_EQ(m_Entry->GetQueueSize(), 1u);

    queue({6, 7});
    m_Container->m_Answers = {{6, CAchievementContainer::kHandled | kRepeat}, {2, kUnhandled}};
    m_Entry->ProcessQueue();
    EXPECT_EQ(m_Container->m_Order, (std::vector<int>{2, 6, 2, 7}));
    EXPECT_EQ(alive(), (std::vector<int>{2}));

    // Events dropped without a profile let go of theirs too.
    queue({8});
    m_Profile.clear();
    m_Entry->ProcessQueue();
    EXPECT_EQ(m_Entry->GetQueueSize(), 0u);
    EXPECT_TRUE(alive().empty());
}

TEST_F(ProjectAchievementsTest, EventsWithoutAProfileAreDroppedAndSavesAreMadeOnce)
{
    m_Profile.clear();
    Queue({1});
    m_Entry->ProcessQueue();
    EXPECT_EQ(m_Entry->GetQueueSize(), 0u);
    EXPECT_TRUE(m_Container->m_Order.empty());

    m_Profile = "player";
    m_Container->m_Answers = {{1, CAchievementContainer::kHandled | CAchievementContainer::kSaveWanted},
                              {2, CAchievementContainer::kHandledToo | CAchievementContainer::kSaveWanted}};
    Queue({1, 2});
    m_Entry->ProcessQueue();
    EXPECT_EQ(m_Entry->GetSaveCount(), 1);

    // Without a container every event is missed.
    m_Entry->SetContainer(nullptr);
    Queue({3});
    test::ScopedLogCapture log;
    m_Entry->ProcessQueue();
    EXPECT_EQ(log.Count("Achievements: Context is set, but container is invalid. Event was missed."), 1u);
    EXPECT_EQ(m_Entry->GetQueueSize(), 0u);
}

TEST_F(ProjectAchievementsTest, ClearingDeletesTheProfilesHexNamedFiles)
{
    EXPECT_EQ(CProject_Achievements::GetAchievementFileName("abc"), "616263.ach");
    char pattern[] = "/tmp/ox-achievements-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    ProjectServices().m_ProfilesFolder = [&folder] { return folder.string(); };
    m_Profile = "abc";
    for (const char* name : {"616263.ach", "616263.ach.bak", "keep.ach"})
        std::ofstream(folder / name) << "x";
    // A key that reads as a path cannot reach outside the folder.
    std::ofstream(folder.parent_path() / "escape.ach") << "x";

    m_Entry->Clear();
    EXPECT_FALSE(std::filesystem::exists(folder / "616263.ach"));
    EXPECT_FALSE(std::filesystem::exists(folder / "616263.ach.bak"));
    EXPECT_TRUE(std::filesystem::exists(folder / "keep.ach"));
    m_Profile = "../escape";
    m_Entry->Clear();
    EXPECT_TRUE(std::filesystem::exists(folder.parent_path() / "escape.ach"));

    std::filesystem::remove(folder.parent_path() / "escape.ach");
    std::filesystem::remove_all(folder);
}

TEST_F(ProjectAchievementsTest, TheConfigurationSwitchesAchievementsAndTheMonitorFollowsTheEntry)
{
    std::vector<std::shared_ptr<IProfileMonitor>> listeners;
    ProjectServices().m_AddProfileMonitor = [&listeners](const std::shared_ptr<IProfileMonitor>& monitor)
    { listeners.push_back(monitor); };
    ProjectServices().m_RemoveProfileMonitor = [&listeners](const std::shared_ptr<IProfileMonitor>& monitor)
    { std::erase(listeners, monitor); };
    std::string configured;
    ProjectServices().m_ConfigText = [&configured](std::string_view key)
    { return key == "AchievementsEnabled" ? configured : std::string(); };

    m_Entry->OnCreate(true);
    EXPECT_TRUE(listeners.empty()) << "a loaded entry starts its monitor when the load ends";

    configured = "0";
    m_Entry->OnLoad();
    EXPECT_FALSE(m_Entry->IsActive());
    EXPECT_TRUE(listeners.empty()) << "inactive achievements follow no profile";

    configured = "1";
    m_Entry->OnLoad();
    m_Entry->OnLoad();
    EXPECT_TRUE(m_Entry->IsActive());
    ASSERT_EQ(listeners.size(), 1u) << "each new monitor replaces the previous one";
    EXPECT_EQ(listeners.front(), m_Entry->GetProfileMonitor());

    configured = "";
    m_Entry->OnLoad();
    EXPECT_TRUE(m_Entry->IsActive()) << "without the value the setting stays";
    configured = "true";
    m_Entry->OnLoad();
    EXPECT_FALSE(m_Entry->IsActive()) << "only \"1\" turns them on";
    configured = "1";
    m_Entry->OnLoad();

    std::weak_ptr<IProfileMonitor> monitor = m_Entry->GetProfileMonitor();
    m_Entry->Deinitialize(3);
    EXPECT_TRUE(listeners.empty());
    EXPECT_TRUE(monitor.expired());
}
TEST_F(ProjectAchievementsTest, EventsAreReportedAlwaysAndStampedWithThePlayTime)
{
    std::vector<SAchievementEvent> reported;
    ProjectServices().m_ReportAchievementEvent = [&reported](const SAchievementEvent& event)
    { reported.push_back(event); };
    auto content = Make<CProject_GameContent>("Content");
    content->SetPlayedTime(90500);
    m_Project->SetCurrentGameContent(content);
    const auto queued = [this]
    {
        m_Container->m_Order.clear();
        m_Container->m_Answers.clear();
        m_Entry->ProcessQueue();
        return m_Container->m_Order;
    };

    SAchievementEvent untimed;
    untimed.m_Event = AE_FINISH;
    untimed.m_Category = AC_LEVEL;
    m_Entry->Notify(untimed);
    EXPECT_EQ(queued(), std::vector<int>{90}) << "90,500 ms of play: 90.5 s (the container sees 90)";
    SAchievementEvent timed = untimed;
    timed.m_Value = 7.0f;
    timed.m_HasValue = true;
    m_Entry->Notify(timed);
    EXPECT_EQ(queued(), std::vector<int>{7}) << "a given time is kept";

    // Without a content the time is 0, with a warning.
    m_Project->SetCurrentGameContent(nullptr);
    test::ScopedLogCapture log;
    m_Entry->Notify(untimed);
    EXPECT_EQ(log.Count("Failed to get game content. Event time will be set to zero. This is acceptable only "
                        "for Enter Game event."),
              1u);
    EXPECT_EQ(queued(), std::vector<int>{0});

    // A content without achievements, and achievements off: reported only.
    ASSERT_TRUE(content->SetPropertyText("", "Allow Achievements", "0"));
    m_Project->SetCurrentGameContent(content);
    m_Entry->Notify(untimed);
    m_Project->SetCurrentGameContent(nullptr);
    m_Entry->SetActive(false);
    m_Entry->Notify(untimed);
    m_Entry->SetActive(true);
    EXPECT_EQ(m_Entry->GetQueueSize(), 0u);
    EXPECT_EQ(reported.size(), 5u) << "every event reaches the reporting service";
}

// The user state files of a fresh profiles folder.
class AchievementStateTest : public ProjectAchievementsTest
{
protected:
    void SetUp() override
    {
        ProjectAchievementsTest::SetUp();
        char pattern[] = "/tmp/ox-ach-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        ProjectServices().m_ProfilesFolder = [this] { return m_Folder.string() + "/"; };
        ProjectServices().m_ProfileBackupsEnabled = [this] { return m_Backups; };
        m_State = CHierarchy::Create("achievements");
        m_Entry->SetHierarchy(m_State);
        m_Profile = "abc";
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_Folder);
        ProjectAchievementsTest::TearDown();
    }

    // The state holds one object per completed achievement.
    void Complete(const char* name)
    {
        m_State->CreateObject(name, CHierarchyObject::GetStaticTypeInfoRaw(), m_State->GetRoot());
    }
    bool IsCompleted(const char* name) { return m_State->GetRoot()->FindChild(name) != nullptr; }
    std::filesystem::path File(const char* name) const { return m_Folder / name; }
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_Folder;
    std::shared_ptr<CHierarchy> m_State;
    bool m_Backups = true;
};

TEST_F(AchievementStateTest, SavesKeepTheLastGoodFileAsBackupAndLoadsFallBackToIt)
{
    m_Entry->SyncWithActiveProfile();
    EXPECT_EQ(m_Entry->GetProfileKey(), "abc");
    Complete("First");
    m_Entry->SaveUserState();
    const std::string first = Read(File("616263.ach"));
    ASSERT_FALSE(first.empty()) << "\"abc\" is kept as 616263.ach";
    EXPECT_EQ(first.find('\0'), std::string::npos) << "the document alone, no padding";
    EXPECT_EQ(first.rfind("</HIERARCHY>"), first.find_last_not_of("\r\n") + 1 - 12);
    EXPECT_FALSE(std::filesystem::exists(File("616263.ach.bak")));
    Complete("Second");
    m_Entry->SaveUserState();
    EXPECT_EQ(Read(File("616263.ach.bak")), first) << "the backup holds the previous good file";

    // A damaged file is set aside and the backup loads.
    std::ofstream(File("616263.ach"), std::ios::trunc) << "<Hierarchy><broken";
    m_Container->m_StatesLoaded = 0;
    m_Entry->LoadUserState();
    EXPECT_TRUE(IsCompleted("First"));
    EXPECT_FALSE(IsCompleted("Second"));
    EXPECT_EQ(m_Container->m_StatesLoaded, 0) << "told only with \"Keep Completed Global\"";
    bool setAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder))
        setAside |= entry.path().filename().string().rfind("616263.ach.damaged-", 0) == 0;
    EXPECT_TRUE(setAside);

    // Both damaged (XML that is no hierarchy counts as damaged): a new user's state.
    std::ofstream(File("616263.ach"), std::ios::trunc) << "<Nothing/>";
    std::ofstream(File("616263.ach.bak"), std::ios::trunc) << "garbage";
    ASSERT_TRUE(m_Entry->SetPropertyText("", "Keep Completed Global", "1"));
    m_Entry->LoadUserState();
    EXPECT_FALSE(IsCompleted("First"));
    EXPECT_EQ(m_Container->m_StatesLoaded, 1);
}

TEST_F(AchievementStateTest, WhatIsNeverWrittenAndHowBackupsAreDropped)
{
    // "__default" is read, never written.
    m_Profile = "__default";
    const std::string name = CProject_Achievements::GetAchievementFileName("__default");
    m_Entry->SyncWithActiveProfile();
    Complete("Shared");
    m_Entry->SaveUserState();
    EXPECT_FALSE(std::filesystem::exists(m_Folder / name));
    m_Profile = "abc";
    m_Entry->SyncWithActiveProfile();
    EXPECT_FALSE(IsCompleted("Shared")) << "abc has no file yet: a new user's state";
    Complete("Shared");
    m_Entry->SaveUserState();
    ASSERT_TRUE(std::filesystem::exists(File("616263.ach")));
    std::filesystem::copy_file(File("616263.ach"), m_Folder / name);
    m_Profile = "__default";
    m_Entry->SyncWithActiveProfile();
    m_State->Clear(0);
    m_Entry->LoadUserState();
    EXPECT_TRUE(IsCompleted("Shared")) << "read from disk";

    // Saving off, no container: nothing written.
    m_Profile = "abc";
    m_Entry->SyncWithActiveProfile();
    std::filesystem::remove(File("616263.ach"));
    m_Project->SetSaveDisabled(true);
    m_Entry->SaveUserState();
    m_Project->SetSaveDisabled(false);
    m_Entry->SetContainer(nullptr);
    m_Entry->SaveUserState();
    EXPECT_FALSE(std::filesystem::exists(File("616263.ach")));
    m_Entry->SetContainer(m_Container);

    // With profile backups off every save removes the user's backup.
    m_Entry->SaveUserState();
    m_Entry->SaveUserState();
    ASSERT_TRUE(std::filesystem::exists(File("616263.ach.bak")));
    m_Backups = false;
    m_Entry->SaveUserState();
    EXPECT_TRUE(std::filesystem::exists(File("616263.ach")));
    EXPECT_FALSE(std::filesystem::exists(File("616263.ach.bak")));
}

TEST_F(AchievementStateTest, TheProfileMonitorDeletesSavesAndReportsDifficulty)
{
    m_Entry->OnCreate(false);
    const std::shared_ptr<IProfileMonitor> monitor = m_Entry->GetProfileMonitor();
    ASSERT_TRUE(monitor);
    m_Entry->SyncWithActiveProfile();
    Complete("Kept");

    monitor->OnProfilesSaved();
    EXPECT_TRUE(std::filesystem::exists(File("616263.ach")));

    // Another profile's files go; the loaded state stays.
    std::ofstream(File("78797A.ach")) << "x";
    std::ofstream(File("78797A.ach.bak")) << "x";
    monitor->OnProfileDeleted("xyz");
    EXPECT_FALSE(std::filesystem::exists(File("78797A.ach")));
    EXPECT_FALSE(std::filesystem::exists(File("78797A.ach.bak")));
    EXPECT_TRUE(IsCompleted("Kept"));
    EXPECT_EQ(m_Entry->GetProfileKey(), "abc");

    monitor->OnContentStarted("xyz", "Main");
    monitor->OnContentStarted("abc", "Main");
    EXPECT_EQ(m_Container->m_Started, std::vector<std::string>{"Main"}) << "only the current profile's";

    auto content = Make<CProject_GameContent>("Content");
    content->SetPlayedTime(12000);
    m_Project->SetCurrentGameContent(content);
    monitor->OnDifficultyChanged("abc", 2);
    m_Container->m_Order.clear();
    m_Entry->ProcessQueue();
    EXPECT_EQ(m_Container->m_Order, std::vector<int>{12}) << "stamped with the play time in seconds";
    EXPECT_EQ(m_Container->m_Last.m_Event, AE_CHANGE);
    EXPECT_EQ(m_Container->m_Last.m_Category, AC_DIFFICULTY);
    EXPECT_EQ(m_Container->m_Last.m_Source, m_Entry);

    // The stored user's own profile: files, user and state go.
    monitor->OnProfileDeleted("abc");
    EXPECT_FALSE(std::filesystem::exists(File("616263.ach")));
    EXPECT_EQ(m_Entry->GetProfileKey(), "");
    EXPECT_FALSE(IsCompleted("Kept"));
}
} // namespace
} // namespace ox
