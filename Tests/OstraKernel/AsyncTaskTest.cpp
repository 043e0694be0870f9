#include "LogCapture.h"

#include "Threading/Event.h"
#include "Threading/IAsyncTask.h"
#include "Threading/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace
{
using TaskPtr = std::shared_ptr<ox::IAsyncTask>;

// A gate the test opens to let the work function finish.
struct Gate
{
    ox::Event event;
    Gate() { event.Create(true, false); }
    void Open() { event.Set(); }
    void Pass() { event.Wait(); }
};

TEST(AsyncTask, RunWithoutWorkFailsSilently)
{
    ox::test::ScopedLogCapture log;
    TaskPtr task = ox::CreateAsyncTask();
    EXPECT_FALSE(task->RunAsync(5));
    EXPECT_FALSE(task->IsRunning());
    EXPECT_TRUE(log.Entries().empty());
}

TEST(AsyncTask, WorkAndCompletionRunOnTheWorkerWithTheTask)
{
    TaskPtr task = ox::CreateAsyncTask();
    std::atomic<uint32_t> workThread{0};
    std::atomic<uint32_t> completionThread{0};
    std::atomic<ox::IAsyncTask*> seen{nullptr};
    task->SetWork(
        [&](const TaskPtr& self)
        {
            seen = self.get();
            workThread = ox::GetCurrentThreadId();
        });
    task->SetCompletion([&](const TaskPtr&) { completionThread = ox::GetCurrentThreadId(); });
    ASSERT_TRUE(task->RunAsync(17));
    task->Wait();
    EXPECT_FALSE(task->IsRunning());
    EXPECT_EQ(seen.load(), task.get());
    EXPECT_EQ(task->GetUserValue(), 17);
    EXPECT_NE(workThread.load(), ox::GetCurrentThreadId());
    EXPECT_EQ(workThread.load(), completionThread.load());
}

// The state table: created, working, completing, finished.
TEST(AsyncTask, IsRunningFollowsTheStatesOfARun)
{
    TaskPtr task = ox::CreateAsyncTask();
    EXPECT_FALSE(task->IsRunning()) << "created";

    Gate workGate, completionGate, inCompletion;
    std::atomic<bool> runningInsideCompletion{false};
    task->SetWork([&](const TaskPtr&) { workGate.Pass(); });
    task->SetCompletion(
        [&](const TaskPtr& self)
        {
            runningInsideCompletion = self->IsRunning();
            inCompletion.Open();
            completionGate.Pass();
        });
    ASSERT_TRUE(task->RunAsync(0));
    EXPECT_TRUE(task->IsRunning()) << "working";

    ox::test::ScopedLogCapture log;
    EXPECT_FALSE(task->RunAsync(0)) << "a second run while the first works";
    EXPECT_EQ(log.Count("Failed to run async task. Task is already running."), 1u);

    task->SetWork([](const TaskPtr&) {}); // ignored while running
    workGate.Open();
    inCompletion.Pass();
    EXPECT_TRUE(runningInsideCompletion.load());
    EXPECT_TRUE(task->IsRunning()) << "completing";
    completionGate.Open();
    task->Wait();
    EXPECT_FALSE(task->IsRunning()) << "finished";

    EXPECT_FALSE(task->RunAsync(0)) << "SetWork during the run was ignored and the run consumed the work";
}

TEST(AsyncTask, CancelOnlyTakesOnACancelableRunningTask)
{
    TaskPtr plain = ox::CreateAsyncTask();
    Gate gate;
    plain->SetWork([&](const TaskPtr&) { gate.Pass(); });
    ASSERT_TRUE(plain->RunAsync(0));
    plain->Cancel();
    EXPECT_FALSE(plain->IsCancelled());
    gate.Open();
    plain->Wait();

    TaskPtr cancelable = ox::CreateAsyncTask();
    cancelable->SetCancelable(true);
    cancelable->Cancel();
    EXPECT_FALSE(cancelable->IsCancelled()) << "not running yet";
    std::atomic<bool> sawCancel{false};
    cancelable->SetWork(
        [&](const TaskPtr& self)
        {
            while (!self->IsCancelled())
                ox::Sleep(1);
            sawCancel = true;
        });
    ASSERT_TRUE(cancelable->RunAsync(0));
    cancelable->Cancel();
    cancelable->Wait();
    EXPECT_TRUE(sawCancel.load());

    // The flag is never cleared: later runs see it too.
    cancelable->SetWork([](const TaskPtr&) {});
    ASSERT_TRUE(cancelable->RunAsync(0));
    cancelable->Wait();
    EXPECT_TRUE(cancelable->IsCancelled());
}

TEST(AsyncTask, WaitOnANeverRunTaskCallsTheCompletionOnTheCaller)
{
    TaskPtr task = ox::CreateAsyncTask();
    uint32_t calledOn = 0;
    ox::IAsyncTask* with = nullptr;
    task->SetCompletion(
        [&](const TaskPtr& self)
        {
            calledOn = ox::GetCurrentThreadId();
            with = self.get();
        });
    task->Wait();
    EXPECT_EQ(calledOn, ox::GetCurrentThreadId());
    EXPECT_EQ(with, task.get());
}

// An exception escaping the work is logged by the thread wrapper, and the run
// still settles, so the task can run again.
TEST(AsyncTask, ExceptionInWorkStillFinishesTheRun)
{
    ox::test::ScopedLogCapture log;
    TaskPtr task = ox::CreateAsyncTask();
    std::atomic<bool> completed{false};
    task->SetWork([](const TaskPtr&) { throw std::runtime_error("boom"); });
    task->SetCompletion([&](const TaskPtr&) { completed = true; });
    ASSERT_TRUE(task->RunAsync(0));
    task->Wait();
    EXPECT_FALSE(task->IsRunning());
    EXPECT_FALSE(completed.load());
    EXPECT_EQ(log.Count("Thread failed with error: boom"), 1u);

    std::atomic<bool> ranAgain{false};
    task->SetWork([&](const TaskPtr&) { ranAgain = true; });
    ASSERT_TRUE(task->RunAsync(0));
    task->Wait();
    EXPECT_TRUE(ranAgain.load());
}

// A completion may start the next run; the finishing run's events are its own.
TEST(AsyncTask, CompletionMayStartTheNextRun)
{
    TaskPtr task = ox::CreateAsyncTask();
    std::atomic<int> runs{0};
    Gate secondDone;
    std::function<void(const TaskPtr&)> work = [&](const TaskPtr&) { ++runs; };
    task->SetWork(work);
    task->SetCompletion(
        [&](const TaskPtr& self)
        {
            self->SetWork(work);
            self->SetCompletion([&](const TaskPtr&) { secondDone.Open(); });
            EXPECT_TRUE(self->RunAsync(2));
        });
    ASSERT_TRUE(task->RunAsync(1));
    secondDone.Pass();
    task->Wait();
    EXPECT_EQ(runs.load(), 2);
    EXPECT_EQ(task->GetUserValue(), 2);
}

TEST(AsyncTask, TheWorkerKeepsTheTaskAliveWhenEveryOwnerLetsGo)
{
    Gate gate, done;
    std::weak_ptr<ox::IAsyncTask> weak;
    {
        TaskPtr task = ox::CreateAsyncTask();
        weak = task;
        task->SetWork([&](const TaskPtr&) { gate.Pass(); });
        task->SetCompletion([&](const TaskPtr&) { done.Open(); });
        ASSERT_TRUE(task->RunAsync(0));
    }
    EXPECT_FALSE(weak.expired());
    gate.Open();
    done.Pass();
    for (int i = 0; i < 1000 && !weak.expired(); ++i)
        ox::Sleep(1);
    EXPECT_TRUE(weak.expired());
}
} // namespace
