#include "LogCapture.h"

#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Platform/DispatchQueueImpl.h"
#include "Threading/Thread.h"
#include "Utilities/Utilities.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{
std::atomic<uint32_t> g_now{0};
uint32_t ManualClock()
{
    return g_now.load();
}

// Drives the kernel clock by hand for the queue under test.
class DispatchQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_now = 0;
        ox::Util::SetTimeSource(&ManualClock);
        m_queue = std::make_unique<ox::Internal::DispatchQueueImpl>();
    }
    void TearDown() override
    {
        m_queue.reset();
        ox::Util::SetTimeSource(nullptr);
    }

    std::function<void()> Record(const std::string& name)
    {
        return [this, name] { m_ran.push_back(name); };
    }

    std::unique_ptr<ox::Internal::DispatchQueueImpl> m_queue;
    std::vector<std::string> m_ran;
};

TEST_F(DispatchQueueTest, EmptyClosureIsRefusedAndNumbersCountFromOne)
{
    EXPECT_EQ(m_queue->Post(nullptr, 0), 0u);
    EXPECT_EQ(m_queue->GetWaitingCount(), 0u);
    EXPECT_EQ(m_queue->Post(Record("a"), 0), 1u);
    EXPECT_EQ(m_queue->Post(Record("b"), 0), 2u);
}

TEST_F(DispatchQueueTest, DueClosuresRunInPostingOrder)
{
    m_queue->Post(Record("late-long"), 100);
    m_queue->Post(Record("zero-1"), 0);
    m_queue->Post(Record("short"), 50);
    m_queue->Post(Record("zero-2"), 0);
    m_queue->Dispatch();
    EXPECT_EQ(m_ran, (std::vector<std::string>{"zero-1", "zero-2"}));

    // Posting never runs anything, and a later post with a smaller delay can
    // run at an earlier pass.
    g_now = 60;
    m_queue->Dispatch();
    EXPECT_EQ(m_ran.back(), "short");

    // Both due in one pass: posting order, not due order.
    m_queue->Post(Record("posted-later-due-first"), 0);
    g_now = 200;
    m_ran.clear();
    m_queue->Dispatch();
    EXPECT_EQ(m_ran, (std::vector<std::string>{"late-long", "posted-later-due-first"}));
    EXPECT_EQ(m_queue->GetWaitingCount(), 0u);
}

TEST_F(DispatchQueueTest, AClosurePostedDuringDispatchWaitsForTheNextPass)
{
    m_queue->Post([this] { m_queue->Post(Record("inner"), 0); }, 0);
    m_queue->Dispatch();
    EXPECT_TRUE(m_ran.empty());
    m_queue->Dispatch();
    EXPECT_EQ(m_ran, (std::vector<std::string>{"inner"}));
}

TEST_F(DispatchQueueTest, PauseMovesWaitingClosuresByThePauseLength)
{
    ox::test::ScopedLogCapture log;
    m_queue->Post(Record("before-pause"), 1000); // due 1000
    g_now = 400;
    m_queue->Pause();
    g_now = 600;
    m_queue->Post(Record("during-pause"), 500); // due 1100
    g_now = 900;
    m_queue->Pause(); // a second pause keeps the first start
    g_now = 1400;
    m_queue->Resume();

    EXPECT_EQ(log.Count("Dispatcher: Event delayed 1000 ms"), 1u);
    EXPECT_EQ(log.Count("Dispatcher: Event delayed 800 ms, reduced by 200 ms"), 1u);
    EXPECT_EQ(log.Find("Dispatcher: Event delayed 1000 ms")->letter, 't');

    g_now = 1899;
    m_queue->Dispatch();
    EXPECT_TRUE(m_ran.empty());
    g_now = 1900;
    m_queue->Dispatch();
    EXPECT_EQ(m_ran, (std::vector<std::string>{"during-pause"}));
    g_now = 1999;
    m_queue->Dispatch();
    EXPECT_EQ(m_ran.size(), 1u);
    g_now = 2000;
    m_queue->Dispatch();
    EXPECT_EQ(m_ran.back(), "before-pause");
}

TEST_F(DispatchQueueTest, PostedInTheMillisecondOfResumptionIsDelayedByTheWholePause)
{
    ox::test::ScopedLogCapture log;
    g_now = 100;
    m_queue->Pause();
    g_now = 300;
    m_queue->Post(Record("x"), 10);
    m_queue->Resume();
    EXPECT_EQ(log.Count("Dispatcher: Event delayed 200 ms, reduced by 200 ms"), 1u);
    g_now = 509;
    m_queue->Dispatch();
    EXPECT_TRUE(m_ran.empty());
    g_now = 510;
    m_queue->Dispatch();
    EXPECT_EQ(m_ran.size(), 1u);
}

TEST_F(DispatchQueueTest, ResumeWithoutPauseDoesNothing)
{
    ox::test::ScopedLogCapture log;
    m_queue->Post(Record("x"), 10);
    g_now = 50;
    m_queue->Resume();
    EXPECT_TRUE(log.Entries().empty());
    m_queue->Dispatch();
    EXPECT_EQ(m_ran.size(), 1u);
}

TEST_F(DispatchQueueTest, CleanUpDropsWaitingClosuresWithOneError)
{
    ox::test::ScopedLogCapture log;
    m_queue->CleanUp();
    EXPECT_TRUE(log.Entries().empty());

    m_queue->Post(Record("a"), 0);
    m_queue->Post(Record("b"), 5000);
    m_queue->CleanUp();
    EXPECT_EQ(log.Count("Dispatcher: There are non-dispatched events left!"), 1u);
    EXPECT_EQ(log.Find("Dispatcher: There are non-dispatched events left!")->letter, 'e');
    m_queue->Dispatch();
    g_now = 10000;
    m_queue->Dispatch();
    EXPECT_TRUE(m_ran.empty());

    // Still usable after clean-up.
    m_queue->Post(Record("c"), 0);
    m_queue->Dispatch();
    EXPECT_EQ(m_ran, (std::vector<std::string>{"c"}));
}

// Due times survive the 32-bit clock's wrap.
TEST_F(DispatchQueueTest, DelaysCountAcrossTheClockWrap)
{
    g_now = 0xFFFFFFF0u;
    m_queue = std::make_unique<ox::Internal::DispatchQueueImpl>();
    m_queue->Post(Record("x"), 100);
    g_now = 0x40; // 0x50 ms later
    m_queue->Dispatch();
    EXPECT_TRUE(m_ran.empty());
    g_now = 0x54; // 100 ms after posting
    m_queue->Dispatch();
    EXPECT_EQ(m_ran.size(), 1u);
}

// The process-wide queue: closures posted from other threads run on the
// dispatching thread, each thread's in its own posting order.
TEST(DispatchQueue, PostsFromManyThreadsRunOnTheDispatchingThread)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    struct Shared
    {
        std::vector<std::pair<int, int>> ran; // touched on the dispatching thread only
        std::atomic<int> wrongThread{0};
        uint32_t dispatcher = ox::GetCurrentThreadId();
        int index = 0;
    } shared;
    struct Poster
    {
        Shared* shared;
        int index;
    } posters[kThreads];

    auto body = [](void* userData, ox::Thread*)
    {
        auto* poster = static_cast<Poster*>(userData);
        for (int i = 0; i < kPerThread; ++i)
        {
            Shared* s = poster->shared;
            const int who = poster->index;
            ox::Util::RunOnMainThread(
                [s, who, i]
                {
                    if (ox::GetCurrentThreadId() != s->dispatcher)
                        ++s->wrongThread;
                    s->ran.emplace_back(who, i);
                },
                0);
        }
        return 0;
    };
    ox::Thread threads[kThreads];
    for (int t = 0; t < kThreads; ++t)
    {
        posters[t] = {&shared, t};
        ASSERT_TRUE(threads[t].Start(body, 0, &posters[t]));
    }
    for (auto& thread : threads)
        thread.Join();
    ox::DispatchQueue::Dispatch();

    EXPECT_EQ(shared.wrongThread.load(), 0);
    ASSERT_EQ(shared.ran.size(), static_cast<size_t>(kThreads * kPerThread));
    int next[kThreads] = {};
    for (auto [who, i] : shared.ran)
        EXPECT_EQ(i, next[who]++);
}
} // namespace
