#include "LogCapture.h"

#include "Platform/DispatchQueue.h"
#include "Threading/Event.h"
#include "Threading/MainThreadWait.h"
#include "Threading/Mutex.h"
#include "Threading/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace
{
int ReturnSeven(void* userData, ox::Thread*)
{
    *static_cast<uint32_t*>(userData) = ox::GetCurrentThreadId();
    return 7;
}

int ThrowBoom(void*, ox::Thread*)
{
    throw std::runtime_error("boom");
}

int ThrowInt(void*, ox::Thread*)
{
    throw 42;
}

TEST(Thread, StartRunsTheBodyAndJoinReportsItsResult)
{
    ox::Thread thread;
    uint32_t seenId = 0;
    ASSERT_TRUE(thread.Start(&ReturnSeven, 0, &seenId));
    EXPECT_TRUE(thread.IsStarted());
    EXPECT_NE(thread.GetId(), 0u);
    EXPECT_EQ(thread.Join(), 0);
    EXPECT_EQ(thread.GetExitCode(), 7);
    EXPECT_EQ(seenId, thread.GetId());
    EXPECT_NE(seenId, ox::GetCurrentThreadId());
}

// The start record lives on Start's caller's stack: the handshake must have
// copied it before Start returns and the frame goes away.
TEST(Thread, StartReturnsOnlyAfterTheThreadHasBegun)
{
    std::atomic<int> begun{0};
    auto body = [](void* userData, ox::Thread*)
    {
        static_cast<std::atomic<int>*>(userData)->fetch_add(1);
        return 0;
    };
    for (int i = 0; i < 50; ++i)
    {
        ox::Thread thread;
        ASSERT_TRUE(thread.Start(body, 64 * 1024, &begun));
        thread.Join();
    }
    EXPECT_EQ(begun.load(), 50);
}

TEST(Thread, StandardExceptionIsLoggedAndEndsTheThreadWithMinusOne)
{
    ox::test::ScopedLogCapture log;
    ox::Thread thread;
    ASSERT_TRUE(thread.Start(&ThrowBoom, 0, nullptr));
    thread.Join();
    EXPECT_EQ(thread.GetExitCode(), -1);
    ASSERT_EQ(log.Count("Thread failed with error: boom"), 1u);
    EXPECT_EQ(log.Find("Thread failed with error: boom")->letter, 'e');
}

TEST(Thread, OtherExceptionEndsTheThreadSilently)
{
    ox::test::ScopedLogCapture log;
    ox::Thread thread;
    ASSERT_TRUE(thread.Start(&ThrowInt, 0, nullptr));
    thread.Join();
    EXPECT_EQ(thread.GetExitCode(), -1);
    EXPECT_TRUE(log.Entries().empty());
}

// A small requested stack is raised to the kernel's minimum.
TEST(Thread, SmallStackRequestStillGetsAtLeastOneMebibyte)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer's run time takes much of a thread's stack for itself";
#endif
    auto deep = [](void*, ox::Thread*)
    {
        volatile char buffer[256 * 1024]; // four times what was asked for
        buffer[0] = 1;
        buffer[sizeof(buffer) - 1] = 2;
        return buffer[0] + buffer[sizeof(buffer) - 1];
    };
    ox::Thread thread;
    ASSERT_TRUE(thread.Start(deep, 64 * 1024, nullptr));
    thread.Join();
    EXPECT_EQ(thread.GetExitCode(), 3);
}

TEST(Thread, CloseOnANeverStartedThreadDoesNothing)
{
    ox::Thread thread;
    thread.Close();
    EXPECT_FALSE(thread.IsStarted());
    EXPECT_EQ(thread.GetId(), 0u);
}

TEST(ThreadDeathTest, AccessViolationLogsTheStackAndEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto crash = [](void*, ox::Thread*)
    {
        // An unmapped address that is not null, so a sanitizer's null check
        // does not catch it before the fault does.
        volatile int* volatile nowhere = reinterpret_cast<volatile int*>(uintptr_t{16});
        return *nowhere;
    };
    EXPECT_DEATH(
        {
            ox::test::EchoLogToStderr();
            ox::Thread thread;
            thread.Start(crash, 0, nullptr);
            thread.Join();
        },
        "Stack:\n");
}

TEST(Event, WaitResults)
{
    ox::Event event;
    EXPECT_EQ(event.Wait(0), ox::Event::WAIT_OTHER) << "no handle yet";

    ASSERT_TRUE(event.Create(true, false));
    EXPECT_EQ(event.Wait(0), ox::Event::WAIT_OTHER);
    event.Set();
    EXPECT_EQ(event.Wait(0), ox::Event::WAIT_SIGNALLED);
    EXPECT_EQ(event.Wait(0), ox::Event::WAIT_SIGNALLED) << "manual reset stays signalled";
    event.Reset();
    EXPECT_EQ(event.Wait(5), ox::Event::WAIT_OTHER);

    ox::Event autoReset;
    ASSERT_TRUE(autoReset.Create(false, true));
    EXPECT_EQ(autoReset.Wait(), ox::Event::WAIT_SIGNALLED);
    EXPECT_EQ(autoReset.Wait(0), ox::Event::WAIT_OTHER) << "auto reset is consumed by one wait";

    event.Close();
    EXPECT_FALSE(event.IsCreated());
    EXPECT_EQ(event.Wait(), ox::Event::WAIT_OTHER);
}

TEST(Event, SetWakesAWaiterOnAnotherThread)
{
    ox::Event event;
    ASSERT_TRUE(event.Create(false, false));
    auto body = [](void* userData, ox::Thread*) { return static_cast<ox::Event*>(userData)->Wait(); };
    ox::Thread thread;
    ASSERT_TRUE(thread.Start(body, 0, &event));
    ox::Sleep(10);
    event.Set();
    thread.Join();
    EXPECT_EQ(thread.GetExitCode(), ox::Event::WAIT_SIGNALLED);
}

TEST(Mutex, IsReentrantForItsOwner)
{
    ox::Mutex mutex;
    ox::ScopedLock outer(mutex);
    ox::ScopedLock inner(mutex);
    std::atomic<bool> otherGotIt{true};
    auto body = [](void* userData, ox::Thread*)
    {
        auto* pair = static_cast<std::pair<ox::Mutex*, std::atomic<bool>*>*>(userData);
        const bool got = pair->first->TryLock();
        if (got)
            pair->first->Unlock();
        pair->second->store(got);
        return 0;
    };
    std::pair<ox::Mutex*, std::atomic<bool>*> data{&mutex, &otherGotIt};
    ox::Thread thread;
    ASSERT_TRUE(thread.Start(body, 0, &data));
    thread.Join();
    EXPECT_FALSE(otherGotIt.load());
}

TEST(MainThread, SetMainThreadRecordsTheCallingThread)
{
    auto body = [](void*, ox::Thread*)
    {
        ox::SetMainThread();
        return 0;
    };
    ox::Thread thread;
    ASSERT_TRUE(thread.Start(body, 0, nullptr));
    const uint32_t workerId = thread.GetId();
    thread.Join();
    EXPECT_EQ(ox::GetMainThreadId(), workerId);
    EXPECT_FALSE(ox::IsMainThread());
    ox::SetMainThread();
    EXPECT_TRUE(ox::IsMainThread());
}

// A worker that posts a step to the main thread and waits for it: a main
// thread waiting for the worker must run the step, or both wait for ever.
TEST(MainThread, WaitDispatchingRunsStepsTheAwaitedWorkPosted)
{
    ox::SetMainThread();
    ox::Event posted;
    ASSERT_TRUE(posted.Create(true, false));
    std::atomic<bool> done{false};
    struct SShared
    {
        ox::Event* m_Posted;
        std::atomic<bool>* m_Done;
    } shared{&posted, &done};
    auto body = [](void* data, ox::Thread*)
    {
        auto* state = static_cast<SShared*>(data);
        ox::DispatchQueue::Post([state] { state->m_Posted->Set(); }, 0);
        state->m_Posted->Wait();
        state->m_Done->store(true);
        return 0;
    };
    ox::Thread worker;
    ASSERT_TRUE(worker.Start(body, 0, &shared));
    int slices = 0;
    ox::WaitDispatching(
        [&](uint32_t slice)
        {
            ++slices;
            if (done.load())
                return true;
            ox::Sleep(slice);
            return false;
        });
    worker.Join();
    EXPECT_TRUE(done.load());
    EXPECT_GE(slices, 2);
}
} // namespace
