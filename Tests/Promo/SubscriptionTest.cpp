#include "PromoTestSupport.h"

#include "Database/SqliteStore.h"
#include "Services/ISubscriptionEventHandler.h"
#include "Services/Newsletter.h"
#include "Services/TellAFriend.h"
#include "Settings/UserSettings.h"
#include "Tasks/CancellationToken.h"
#include "Tasks/Task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace
{
using oxx::Details::Task;

// Opens the protected members of a service for the tests.
template <typename Service> class Probe final : public Service
{
public:
    using Service::CopyHandlers;
    using Service::GetSettings;
    using Service::GetWorker;
};

class Handler final : public oxx::ISubscriptionEventHandler
{
public:
    explicit Handler(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~Handler() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }

private:
    bool* m_destroyed;
};

// The library's settings over a store in a temporary folder.
class SubscriptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/promo-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_store = oxprv::SqliteStore::Open((m_root / "settings.db").string());
        ASSERT_TRUE(m_store);
        oxx::UserSettings::SetInstance(std::make_shared<oxx::UserSettings>(m_store));
    }

    void TearDown() override
    {
        oxx::UserSettings::SetInstance(nullptr);
        m_store.reset();
        std::filesystem::remove_all(m_root);
    }

    std::filesystem::path m_root;
    std::shared_ptr<oxprv::SqliteStore> m_store;
};

TEST_F(SubscriptionTest, EachServiceKeepsItsSettingsInItsOwnCategory)
{
    Probe<oxx::Newsletter> newsletter;
    Probe<oxx::TellAFriend> tellAFriend;
    ASSERT_TRUE(newsletter.GetSettings());
    ASSERT_TRUE(tellAFriend.GetSettings());
    EXPECT_EQ(newsletter.GetSettings()->GetCategoryName(), "Subscription.Newsletter");
    EXPECT_EQ(tellAFriend.GetSettings()->GetCategoryName(), "Subscription.TellAFriend");

    newsletter.GetSettings()->SetBool("WasSend", true);
    EXPECT_TRUE(newsletter.GetSettings()->GetBool("WasSend", false));
    EXPECT_FALSE(tellAFriend.GetSettings()->GetBool("WasSend", false));
    EXPECT_TRUE(m_store->GetBool("Subscription.Newsletter", "WasSend", false));
    EXPECT_FALSE(m_store->GetBool("", "WasSend", false));
}

TEST_F(SubscriptionTest, WithoutSettingsTheCategoryStaysEmpty)
{
    // The store is gone: a category can no longer be made, and settings made
    // before answer their defaults and keep nothing.
    const std::shared_ptr<oxx::UserSettings> before = oxx::UserSettings::GetInstance()->GetCategory("Early");
    ASSERT_TRUE(before);
    m_store.reset();
    EXPECT_FALSE(Probe<oxx::Newsletter>().GetSettings());
    ox::test::ScopedLogCapture log;
    before->SetBool("WasSend", true);
    EXPECT_FALSE(before->GetBool("WasSend", false));
    EXPECT_EQ(log.Count("Settings store is gone: \"WasSend\" of \"Early\" not saved."), 1u);

    // The library has not started.
    oxx::UserSettings::SetInstance(nullptr);
    EXPECT_FALSE(Probe<oxx::TellAFriend>().GetSettings());
}

TEST_F(SubscriptionTest, CategoryNeedsAName)
{
    const std::shared_ptr<oxx::UserSettings> settings = oxx::UserSettings::GetInstance();
    for (const char* name : {static_cast<const char*>(nullptr), ""})
    {
        ox::test::ScopedLogCapture log;
        EXPECT_FALSE(settings->GetCategory(name));
        const auto entry = log.Find("Cannot create category without name.");
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->function, "oxx::UserSettings::GetCategory");
        EXPECT_EQ(entry->letter, 'e');
    }
}

TEST_F(SubscriptionTest, HandlersAreKeptInOrderAndNeverDeleted)
{
    bool firstDestroyed = false;
    Handler first(&firstDestroyed);
    Handler second;
    {
        Probe<oxx::Newsletter> service;
        service.AddHandler(nullptr);
        service.RemoveHandler(nullptr);
        EXPECT_TRUE(service.CopyHandlers().empty());

        service.AddHandler(&first);
        service.AddHandler(&second);
        service.AddHandler(&first);
        EXPECT_EQ(service.CopyHandlers(),
                  (std::vector<oxx::ISubscriptionEventHandler*>{&first, &second, &first}));
        service.RemoveHandler(nullptr);
        EXPECT_EQ(service.CopyHandlers().size(), 3u);

        // A copy stays valid while a handler unregisters during notification.
        const auto copy = service.CopyHandlers();
        service.RemoveHandler(&first); // both registrations
        EXPECT_EQ(service.CopyHandlers(), std::vector<oxx::ISubscriptionEventHandler*>{&second});
        EXPECT_EQ(copy.size(), 3u);
        service.AddHandler(&first); // still registered when the service goes
    }
    EXPECT_FALSE(firstDestroyed);
}

TEST_F(SubscriptionTest, DestructionCancelsTheRunningRequestThenWaitsForIt)
{
    std::atomic<bool> started{false};
    std::atomic<bool> sawCancel{false};
    std::atomic<bool> ended{false};
    {
        Probe<oxx::TellAFriend> service;
        ASSERT_TRUE(service.GetWorker().Start(
            [&](const Task<bool>& task)
            {
                started = true;
                while (!task.IsCancelled())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                sawCancel = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(20)); // still busy after the cancel
                ended = true;
                return true;
            }));
        while (!started)
            std::this_thread::yield();
    }
    EXPECT_TRUE(sawCancel);
    EXPECT_TRUE(ended);
}

TEST_F(SubscriptionTest, IdleWorkerHasNothingToWaitFor)
{
    Probe<oxx::Newsletter> service;
    EXPECT_FALSE(service.GetWorker().IsRunning());
    service.GetWorker().Wait(); // returns at once: never started
    EXPECT_FALSE(service.GetWorker().IsCancelled());
}

TEST(CancellationTokenTest, CancelReachesTasksRegisteredBeforeAndAfter)
{
    oxx::CancellationToken token;
    const auto before = Task<int>::Create(token);
    EXPECT_FALSE(before->IsCancelled());
    EXPECT_FALSE(token.IsCancelled());

    oxx::CancellationToken copy = token; // shares the state
    copy.Cancel();
    EXPECT_TRUE(token.IsCancelled());
    EXPECT_TRUE(before->IsCancelled());

    const auto after = Task<int>::Create(token);
    EXPECT_TRUE(after->IsCancelled());
    EXPECT_FALSE(after->Start([](const Task<int>&) { return 1; })); // a cancelled task starts nothing
    after->Wait();

    // Another token is not touched.
    EXPECT_FALSE(Task<int>::Create(oxx::CancellationToken())->IsCancelled());
}

TEST(CancellationTokenTest, TokenDoesNotKeepItsTasksAlive)
{
    oxx::CancellationToken token;
    auto task = Task<int>::Create(token);
    const std::weak_ptr<Task<int>> weak = task;
    task.reset();
    EXPECT_TRUE(weak.expired());
    token.Cancel(); // nothing left to cancel
    EXPECT_TRUE(token.IsCancelled());
}

TEST(CancellationTokenTest, TaskRunsAgainAfterItsRunEndedAndKeepsTheLastResult)
{
    const auto task = Task<int>::Create(oxx::CancellationToken());
    EXPECT_EQ(task->GetResult(), 0);
    for (int value : {7, 9})
    {
        ASSERT_TRUE(task->Start([value](const Task<int>&) { return value; }));
        task->Wait();
        EXPECT_EQ(task->GetResult(), value);
    }
    EXPECT_FALSE(task->Start(nullptr));
}
} // namespace
