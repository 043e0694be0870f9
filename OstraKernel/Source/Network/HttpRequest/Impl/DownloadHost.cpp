#include "Network/HttpRequest/Impl/DownloadHost.h"

#include "IO/IStream.h"
#include "Threading/IAsyncTask.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include "Network/HttpRequest/Impl/CurlLibrary.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

namespace OX_KERNEL_NS::HttpRequestImpl
{
namespace
{
constexpr const char* kHostInitializeName = OX_KERNEL_QUALIFIED("HttpRequestImpl::Host::Initialize");
constexpr const char* kWorkerName = OX_KERNEL_QUALIFIED("HttpRequestImpl::Host::Worker");

// While transfers run the worker still sleeps in curl_multi_poll between two
// perform steps, at most this long (libcurl's own timers shorten it).
constexpr int kTransferPollLimit = 1000;

// The instance's host. It is created at most once; at process exit it is shut
// down, but the object itself stays allocated (and reachable), so a request
// that outlives the exit can still give its job back safely.
std::mutex g_creationMutex;
std::atomic<Host*> g_host{nullptr};
std::atomic<bool> g_creationAttempted{false};
std::atomic<bool> g_exited{false};

template <typename Container> void Erase(Container& container, const Job* job)
{
    container.erase(std::remove(container.begin(), container.end(), job), container.end());
}
} // namespace

// Shuts the host down at process exit, when it exists.
struct HostExit
{
    ~HostExit()
    {
        Host* host = nullptr;
        {
            std::lock_guard lock(g_creationMutex);
            g_exited.store(true);
            g_creationAttempted.store(true);
            host = g_host.load();
        }
        if (host)
            host->Shutdown();
    }
};
static HostExit g_hostExit;

Host* Host::Instance()
{
    if (!g_creationAttempted.load(std::memory_order_acquire))
    {
        std::lock_guard lock(g_creationMutex);
        if (!g_creationAttempted.load())
        {
            Host* host = new Host();
            if (host->Initialize())
                g_host.store(host);
            else
                delete host;
            g_creationAttempted.store(true, std::memory_order_release);
        }
    }
    return g_exited.load() ? nullptr : g_host.load();
}

Host::Host() = default;

Host::~Host()
{
    // Only a host whose initialisation failed is ever deleted.
    if (m_multi)
        Curl().multi_cleanup(m_multi);
    if (m_curlInitialized)
        Curl().global_cleanup();
}

bool Host::Initialize()
{
    if (!LoadCurlLibrary())
        return false;
    const CURLcode result = Curl().global_init(CURL_GLOBAL_ALL);
    if (result != CURLE_OK)
    {
        OX_LOG_ERROR(kHostInitializeName, 0, "DownloadHost: Failed to initialize cURL: %s",
                     Curl().easy_strerror(result));
        return false;
    }
    m_curlInitialized = true;
    m_multi = Curl().multi_init();
    if (!m_multi)
    {
        OX_LOG_ERROR(kHostInitializeName, 0, "DownloadHost: Failed to create cURL Multi object.");
        return false;
    }
    return true;
}

JobHandle Host::CreateJob(const Uri& uri, const HttpHeaderMap& headers, uint32_t firstByte,
                          std::shared_ptr<IStream> body, std::shared_ptr<IStream> answer, JobDataBinding data,
                          JobStatusBinding status)
{
    std::unique_ptr<Job> job(new Job(*this));
    if (!job->Initialize(uri, headers, firstByte, std::move(body), std::move(answer), std::move(data),
                         std::move(status)))
        return JobHandle(nullptr, [](Job*) {}); // never seen by libcurl's multi handle: deleted here

    ScopedLock lock(m_lock);
    if (m_shutDown)
        return JobHandle(nullptr, [](Job*) {});
    // The easy handle joins the multi handle only once the job is started (on
    // the worker), so a created job cannot transfer before its bindings are set.
    m_jobs.push_back(job.get());
    return JobHandle(job.release(), [this](Job* released) { ReleaseJob(released); });
}

JobHandle Host::CreateJob(const Uri& uri, const HttpHeaderMap& headers, uint32_t firstByte,
                          std::shared_ptr<IStream> answer, JobStatusBinding status)
{
    return CreateJob(uri, headers, firstByte, nullptr, std::move(answer), nullptr, std::move(status));
}

JobHandle Host::CreateJob(const Uri& uri, const HttpHeaderMap& headers, uint32_t firstByte,
                          JobDataBinding data, JobStatusBinding status)
{
    return CreateJob(uri, headers, firstByte, nullptr, nullptr, std::move(data), std::move(status));
}

JobHandle Host::CreateJob(const Uri& uri, const HttpHeaderMap& headers, std::shared_ptr<IStream> body,
                          std::shared_ptr<IStream> answer, JobStatusBinding status)
{
    return CreateJob(uri, headers, 0, std::move(body), std::move(answer), nullptr, std::move(status));
}

JobHandle Host::CreateJob(const Uri& uri, std::shared_ptr<IStream> body, JobStatusBinding status)
{
    return CreateJob(uri, HttpHeaderMap(), 0, std::move(body), nullptr, nullptr, std::move(status));
}

void Host::SetWorkerIdleLimit(uint32_t milliseconds)
{
    ScopedLock lock(m_lock);
    m_idleLimit = milliseconds;
    Wake();
}

bool Host::IsWorkerRunning()
{
    ScopedLock lock(m_lock);
    return m_workerState != WorkerIdle;
}

bool Host::IsRegistered(const Job* job) const
{
    return std::find(m_jobs.begin(), m_jobs.end(), job) != m_jobs.end();
}

void Host::Wake()
{
    if (m_multi)
        Curl().multi_wakeup(m_multi);
}

bool Host::StartJob(Job* job)
{
    if (!job)
        return false;
    ScopedLock lock(m_lock);
    // A job runs once; one given back is gone.
    if (!IsRegistered(job) || job->GetStatus() != HttpRequestStatus::Idle)
        return false;
    if (!EnsureWorker())
    {
        job->SetState(HttpRequestStatus::Failed);
        return false;
    }
    job->SetState(HttpRequestStatus::InProgress);
    // The InProgress binding may have given the job back already.
    if (IsRegistered(job) && job->GetStatus() == HttpRequestStatus::InProgress)
        m_startedJobs.push_back(job);
    Wake();
    return true;
}

bool Host::EnsureWorker()
{
    if (m_shutDown)
        return false;
    if (m_workerState != WorkerIdle)
        return true;
    std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
    task->SetWork([this](const std::shared_ptr<IAsyncTask>& self) { Worker(self); });
    task->SetCancelable(true);
    if (!task->RunAsync(0))
        return false;
    m_task = std::move(task);
    m_workerState = WorkerStarting;
    return true;
}

void Host::ReleaseJob(Job* job)
{
    if (!job)
        return;
    ScopedLock lock(m_lock);
    if (job->GetStatus() == HttpRequestStatus::InProgress)
        job->SetState(HttpRequestStatus::Cancelled);
    job->m_released = true;
    job->m_statusBinding = nullptr;
    job->m_headersBinding = nullptr;
    job->m_dataBinding = nullptr;
    job->m_body.reset();
    job->m_answer.reset();
    Erase(m_jobs, job);
    Erase(m_startedJobs, job);
    m_removed.push_back(job);
    if (m_shutDown)
        DestroyRemovedJobs(); // no worker any more
    else
        Wake(); // a running transfer stops at once
}

void Host::DestroyRemovedJobs()
{
    ScopedLock lock(m_lock);
    std::vector<Job*> removed;
    removed.swap(m_removed);
    for (Job* job : removed)
    {
        if (job->m_inMulti && m_multi)
            Curl().multi_remove_handle(m_multi, job->m_easy);
        delete job;
    }
}

void Host::AddStartedJobs(std::vector<std::pair<Job*, HttpRequestStatus::Type>>& finished)
{
    std::vector<Job*> started;
    started.swap(m_startedJobs);
    for (Job* job : started)
    {
        if (job->m_inMulti || !IsRegistered(job) || job->GetStatus() != HttpRequestStatus::InProgress)
            continue;
        const CURLMcode result = Curl().multi_add_handle(m_multi, job->m_easy);
        if (result != CURLM_OK)
        {
            OX_LOG_ERROR(OX_KERNEL_QUALIFIED("HttpRequestImpl::Host::CreateJob"), 0,
                         "DownloadHost: Failed to add job: %s", Curl().multi_strerror(result));
            finished.emplace_back(job, HttpRequestStatus::Failed);
            continue;
        }
        job->m_inMulti = true;
    }
}

void Host::Worker(const std::shared_ptr<IAsyncTask>& task)
{
    {
        ScopedLock lock(m_lock);
        m_workerState = WorkerRunning;
    }
    uint32_t lastActivity = Util::GetTimeMilliseconds();
    for (;;)
    {
        bool messageArrived = false;
        int pollLimit = 0;
        {
            ScopedLock lock(m_lock);
            std::vector<std::pair<Job*, HttpRequestStatus::Type>> finished;
            AddStartedJobs(finished);

            int running = 0;
            const CURLMcode performResult = Curl().multi_perform(m_multi, &running);
            if (performResult != CURLM_OK)
            {
                OX_LOG_ERROR(kWorkerName, 0, "DownloadHost: Worker failed: %s",
                             Curl().multi_strerror(performResult));
                m_workerState = WorkerIdle;
                return;
            }
            const uint32_t now = Util::GetTimeMilliseconds();

            int queued = 0;
            while (CURLMsg* message = Curl().multi_info_read(m_multi, &queued))
            {
                messageArrived = true;
                if (message->msg != CURLMSG_DONE)
                    continue;
                auto it = std::find_if(m_jobs.begin(), m_jobs.end(),
                                       [&](const Job* job) { return job->m_easy == message->easy_handle; });
                if (it == m_jobs.end()) // given back meanwhile
                    continue;
                if (message->data.result != CURLE_OK)
                {
                    OX_LOG_DEBUG(kWorkerName, 0, "DownloadHost: Job failed: %s",
                                 Curl().easy_strerror(message->data.result));
                    finished.emplace_back(*it, HttpRequestStatus::Failed);
                }
                else
                {
                    finished.emplace_back(*it, HttpRequestStatus::Completed);
                }
            }

            // Delivered under the lock: an owner that destroys its request
            // takes this lock first, so no binding runs into a request that is
            // being destroyed.
            for (const auto& [job, status] : finished)
            {
                if (!IsRegistered(job)) // given back by an earlier binding
                    continue;
                job->UpdateResponseCode();
                job->SetState(status);
            }
            DestroyRemovedJobs();

            if (messageArrived || running > 0)
                lastActivity = now;
            const uint32_t idle = now - lastActivity;
            if (m_jobs.empty() && idle > m_idleLimit)
            {
                m_workerState = WorkerIdle;
                return;
            }
            if (running > 0)
                pollLimit = kTransferPollLimit;
            else if (m_jobs.empty())
                pollLimit =
                    int(std::min<uint32_t>(m_idleLimit - std::min(idle, m_idleLimit) + 1, 0x7fffffff));
            else
                pollLimit = int(std::min<uint32_t>(m_idleLimit, 0x7fffffff));
        }
        if (task->IsCancelled())
            break;
        if (!messageArrived)
            Curl().multi_poll(m_multi, nullptr, 0, pollLimit, nullptr); // woken by curl_multi_wakeup
    }
    ScopedLock lock(m_lock);
    m_workerState = WorkerIdle;
}

bool Host::Shutdown()
{
    std::shared_ptr<IAsyncTask> task;
    {
        ScopedLock lock(m_lock);
        m_shutDown = true;
        task = m_task;
        if (task)
        {
            task->Cancel();
            Wake();
        }
    }
    if (task)
        task->Wait();

    ScopedLock lock(m_lock);
    DestroyRemovedJobs();
#if OX_KERNEL_PRIVATE
    if (!m_jobs.empty())
        OX_ASSERT_HANDLER(__FILE__, __LINE__, "~Host", "m_Jobs.empty()");
#endif
    // Requests that still hold jobs keep them until they let go; their
    // transfers stop here.
    for (Job* job : m_jobs)
    {
        if (job->m_inMulti)
            Curl().multi_remove_handle(m_multi, job->m_easy);
        job->m_inMulti = false;
    }
    m_startedJobs.clear();
    m_task.reset();
    Curl().multi_cleanup(m_multi);
    m_multi = nullptr;
    if (m_jobs.empty() && m_curlInitialized)
    {
        Curl().global_cleanup();
        m_curlInitialized = false;
    }
    return m_jobs.empty();
}
} // namespace OX_KERNEL_NS::HttpRequestImpl
