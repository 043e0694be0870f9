#include "LogCapture.h"
#include "LoopbackHttpServer.h"

#include "IO/MemoryStream.h"
#include "Network/HttpRequest/HttpRequest.h"
#include "Network/HttpRequest/Impl/DownloadHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using ox::HttpRequestStatus;
using ox::HttpRequestImpl::Host;
using ox::HttpRequestImpl::Job;
using ox::test::HttpTestResponse;
using ox::test::LoopbackHttpServer;
using namespace std::chrono_literals;

struct Statuses
{
    std::mutex mutex;
    std::vector<HttpRequestStatus::Type> seen;

    ox::HttpRequestImpl::JobStatusBinding Binding()
    {
        return [this](Job&, HttpRequestStatus::Type status)
        {
            std::lock_guard lock(mutex);
            seen.push_back(status);
        };
    }
    std::vector<HttpRequestStatus::Type> Get()
    {
        std::lock_guard lock(mutex);
        return seen;
    }
    // Waits (bounded) until the binding has seen status.
    bool WaitFor(HttpRequestStatus::Type status)
    {
        for (int i = 0; i < 1000; ++i)
        {
            for (HttpRequestStatus::Type s : Get())
                if (s == status)
                    return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
};

template <typename Condition> bool Eventually(Condition condition)
{
    for (int i = 0; i < 1000; ++i)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(DownloadHost, InstanceIsCreatedOnceAndKept)
{
    Host* host = Host::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Host::Instance(), host);
}

TEST(DownloadHost, ACreatedJobWaitsForItsStart)
{
    LoopbackHttpServer server;
    server.Serve("/j", {.body = "job"});
    Host* host = Host::Instance();
    ASSERT_NE(host, nullptr);

    Statuses statuses;
    auto answer = ox::Util::CreateMemoryStream();
    ox::HttpRequestImpl::JobHandle job =
        host->CreateJob(ox::Uri(server.Url("/j")), ox::HttpHeaderMap(), 0, answer, statuses.Binding());
    ASSERT_TRUE(job);
    EXPECT_EQ(job->GetStatus(), HttpRequestStatus::Idle);

    // Another job keeps the worker busy meanwhile: the idle one must not move.
    Statuses otherStatuses;
    auto other = host->CreateJob(ox::Uri(server.Url("/other")), ox::HttpHeaderMap(), 0,
                                 ox::Util::CreateMemoryStream(), otherStatuses.Binding());
    ASSERT_TRUE(other && other->Start());
    ASSERT_TRUE(otherStatuses.WaitFor(HttpRequestStatus::Completed));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(statuses.Get().empty());

    ASSERT_TRUE(job->Start());
    EXPECT_FALSE(job->Start()) << "a job runs once";
    ASSERT_TRUE(statuses.WaitFor(HttpRequestStatus::Completed));
    EXPECT_EQ(statuses.Get(), (std::vector<HttpRequestStatus::Type>{HttpRequestStatus::InProgress,
                                                                    HttpRequestStatus::Completed}));
    EXPECT_EQ(job->GetResponseCode(), 200);
    EXPECT_EQ(answer->GetSize(), 3u);
}

TEST(DownloadHost, GivingBackARunningJobCancelsIt)
{
    LoopbackHttpServer server;
    HttpTestResponse slow;
    slow.body = std::string(64 * 1024, 's');
    slow.pieceSize = 1024;
    slow.pauseBetweenPieces = 100ms;
    server.Serve("/slow", slow);
    Host* host = Host::Instance();
    ASSERT_NE(host, nullptr);

    Statuses statuses;
    std::atomic<int> pieces{0};
    auto job = host->CreateJob(
        ox::Uri(server.Url("/slow")), ox::HttpHeaderMap(), 0,
        [&](Job&, const uint8_t*, uint32_t count)
        {
            ++pieces;
            return count;
        },
        statuses.Binding());
    ASSERT_TRUE(job && job->Start());
    ASSERT_TRUE(Eventually([&] { return pieces.load() > 0; }));
    job.reset(); // gives it back
    EXPECT_EQ(statuses.Get(), (std::vector<HttpRequestStatus::Type>{HttpRequestStatus::InProgress,
                                                                    HttpRequestStatus::Cancelled}));
    const int piecesAtRelease = pieces.load();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(pieces.load(), piecesAtRelease);
    EXPECT_EQ(statuses.Get().size(), 2u) << "no Completed or Failed afterwards";
}

TEST(DownloadHost, BindingsRunUnderTheHostLock)
{
    LoopbackHttpServer server;
    server.Serve("/l", {.body = "locked"});
    Host* host = Host::Instance();
    ASSERT_NE(host, nullptr);

    std::atomic<int> unlockedCalls{0};
    auto lockIsHeld = [&]
    {
        // Another thread must not get the lock while a binding runs.
        bool taken = false;
        std::thread probe(
            [&]
            {
                taken = host->GetLock().TryLock();
                if (taken)
                    host->GetLock().Unlock();
            });
        probe.join();
        if (taken)
            ++unlockedCalls;
    };
    Statuses statuses;
    auto job = host->CreateJob(
        ox::Uri(server.Url("/l")), ox::HttpHeaderMap(), 0,
        [&](Job&, const uint8_t*, uint32_t count)
        {
            lockIsHeld();
            return count;
        },
        [&](Job& self, HttpRequestStatus::Type status)
        {
            lockIsHeld();
            statuses.Binding()(self, status);
        });
    ASSERT_TRUE(job);
    job->SetHeadersCallback(
        [&](Job&, const ox::HttpHeaderMap&)
        {
            lockIsHeld();
            return true;
        });
    ASSERT_TRUE(job->Start());
    ASSERT_TRUE(statuses.WaitFor(HttpRequestStatus::Completed));
    EXPECT_EQ(unlockedCalls.load(), 0);
}

TEST(DownloadHost, WorkerEndsAfterIdlingAndTheNextJobStartsAnother)
{
    LoopbackHttpServer server;
    server.Serve("/w", {.body = "work"});
    Host* host = Host::Instance();
    ASSERT_NE(host, nullptr);
    host->SetWorkerIdleLimit(200);

    for (int round = 0; round < 2; ++round)
    {
        auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/w")));
        ASSERT_TRUE(request->Get(ox::Util::CreateMemoryStream(), 0));
        EXPECT_TRUE(host->IsWorkerRunning());
        request->Wait();
        EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Completed) << round;
        // The request gave its job back: the worker ends on its own.
        EXPECT_TRUE(Eventually([&] { return !host->IsWorkerRunning(); })) << round;
    }

    // A job that is held keeps the worker, even without activity.
    auto held = host->CreateJob(ox::Uri(server.Url("/w")), ox::HttpHeaderMap(), 0,
                                ox::Util::CreateMemoryStream(), nullptr);
    Statuses statuses;
    auto started = host->CreateJob(ox::Uri(server.Url("/w")), ox::HttpHeaderMap(), 0,
                                   ox::Util::CreateMemoryStream(), statuses.Binding());
    ASSERT_TRUE(held && started && started->Start());
    ASSERT_TRUE(statuses.WaitFor(HttpRequestStatus::Completed));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(host->IsWorkerRunning());
    held.reset();
    started.reset();
    EXPECT_TRUE(Eventually([&] { return !host->IsWorkerRunning(); }));
    host->SetWorkerIdleLimit(30000);
}
} // namespace
