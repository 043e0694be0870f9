// The achievements entry's queue: order, delayed events, repeats, saves and
// the per-profile files.

#include "LogCapture.h"
#include "ProjectFixture.h"
#include "ProjectObjects/AchievementContainer.h"
#include "ProjectObjects/ProfileMonitor.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
        const auto answer = m_Answers.find(id);
        return answer == m_Answers.end() ? kHandled : answer->second;
    }
    std::map<int, uint32_t> m_Answers;
    std::vector<int> m_Order;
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
            event.m_Value = static_cast<float>(id);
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

    std::weak_ptr<IProfileMonitor> monitor = m_Entry->GetProfileMonitor();
    m_Entry->Deinitialize(3);
    EXPECT_TRUE(listeners.empty());
    EXPECT_TRUE(monitor.expired());
}
} // namespace
} // namespace ox
