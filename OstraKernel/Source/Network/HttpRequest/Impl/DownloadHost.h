#pragma once

// The download host carries out every HTTP transfer of the kernel instance:
// one process-wide object, created on first use, that drives all transfers
// through one libcurl multi handle on a worker task. Each transfer is a job:
// one easy handle configured from an address, headers, streams and bindings.
// Request objects create their job through the host, start it and give it back
// through the job handle's dispose function when they are done with it.
//
// Threads: only the worker (and the host's shutdown, after the worker has
// stopped) touches the multi handle, so the worker can sleep in curl_multi_poll
// without holding the host lock; other threads hand it work through lists and
// wake it with curl_multi_wakeup. Every binding is called with the host lock
// held (re-entrant): bindings may create, start or give back jobs, but must not
// wait for another thread that takes the host lock.

#include "Network/HttpRequest/HttpRequest.h"
#include "Threading/Mutex.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct curl_slist;

namespace OX_KERNEL_NS
{
class IAsyncTask;
class IStream;

namespace HttpRequestImpl
{
class Host;
class Job;

using JobStatusBinding = std::function<void(Job& job, HttpRequestStatus::Type status)>;
using JobHeadersBinding = std::function<bool(Job& job, const HttpHeaderMap& headers)>;
using JobDataBinding = std::function<uint32_t(Job& job, const uint8_t* data, uint32_t count)>;
// Exclusive owner of a job; the host's dispose function gives the job back to
// the host instead of deleting it.
using JobHandle = std::unique_ptr<Job, std::function<void(Job*)>>;

class Job
{
public:
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Asks the host to run the job; false when it cannot (the job is then Failed).
    bool Start();
    void SetStatusCallback(JobStatusBinding binding);
    void SetHeadersCallback(JobHeadersBinding binding);

    // Read these from a binding, or once the job has left InProgress.
    HttpRequestStatus::Type GetStatus() const { return m_status.load(); }
    int32_t GetResponseCode() const { return m_responseCode; }
    const HttpHeaderMap& GetResponseHeaders() const { return m_responseHeaders; }

private:
    friend class Host;

    explicit Job(Host& host);
    bool Initialize(const Uri& uri, const HttpHeaderMap& headers, uint32_t firstByte,
                    std::shared_ptr<IStream> body, std::shared_ptr<IStream> answer, JobDataBinding data,
                    JobStatusBinding status);
    void SetState(HttpRequestStatus::Type status);
    void UpdateResponseCode();

    // libcurl's callbacks; userData is the job.
    static size_t OnHeader(char* line, size_t size, size_t count, void* userData);
    static size_t OnWrite(char* data, size_t size, size_t count, void* userData);
    static size_t OnRead(char* destination, size_t size, size_t count, void* userData);

    Host& m_host;
    void* m_easy = nullptr; // CURL*
    Uri m_uri{"/"};
    HttpHeaderMap m_headers;
    curl_slist* m_headerList = nullptr;
    uint32_t m_firstByte = 0;
    JobDataBinding m_dataBinding;
    std::shared_ptr<IStream> m_body;
    std::shared_ptr<IStream> m_answer;
    JobStatusBinding m_statusBinding;
    JobHeadersBinding m_headersBinding;
    std::atomic<HttpRequestStatus::Type> m_status{HttpRequestStatus::Idle}; // also read without the lock
    int32_t m_responseCode = 0;
    bool m_headersDelivered = false;
    HttpHeaderMap m_responseHeaders;
    bool m_released = false; // given back: libcurl's callbacks refuse further bytes
    bool m_inMulti = false;  // its easy handle is in the multi handle (worker only)
};

class Host
{
public:
    // The instance's host, created on the first call; empty when its one-time
    // creation failed or the process is exiting. Never retried.
    static Host* Instance();

    // Empty on failure (logged). The job transfers only once it is started.
    JobHandle CreateJob(const Uri& uri, const HttpHeaderMap& headers, uint32_t firstByte,
                        std::shared_ptr<IStream> body, std::shared_ptr<IStream> answer, JobDataBinding data,
                        JobStatusBinding status);
    // GET into a stream.
    JobHandle CreateJob(const Uri& uri, const HttpHeaderMap& headers, uint32_t firstByte,
                        std::shared_ptr<IStream> answer, JobStatusBinding status);
    // GET through a data binding.
    JobHandle CreateJob(const Uri& uri, const HttpHeaderMap& headers, uint32_t firstByte, JobDataBinding data,
                        JobStatusBinding status);
    // POST with an answer stream (may be empty).
    JobHandle CreateJob(const Uri& uri, const HttpHeaderMap& headers, std::shared_ptr<IStream> body,
                        std::shared_ptr<IStream> answer, JobStatusBinding status);
    // POST without headers, the answer dropped.
    JobHandle CreateJob(const Uri& uri, std::shared_ptr<IStream> body, JobStatusBinding status);

    // The host lock: held around every binding call.
    Mutex& GetLock() { return m_lock; }

    // How long the worker lingers without jobs and activity before it ends
    // (30 seconds unless changed; tests shorten it).
    void SetWorkerIdleLimit(uint32_t milliseconds);
    bool IsWorkerRunning();

    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

private:
    friend class Job;
    friend struct HostExit;
    enum WorkerState : int32_t
    {
        WorkerIdle = 0,
        WorkerStarting = 1,
        WorkerRunning = 2,
    };

    Host();
    ~Host();
    bool Initialize();
    bool StartJob(Job* job);
    void ReleaseJob(Job* job);
    bool EnsureWorker();
    void Worker(const std::shared_ptr<IAsyncTask>& task);
    // Adds started jobs to the multi handle; those it refuses are noted as failed.
    void AddStartedJobs(std::vector<std::pair<Job*, HttpRequestStatus::Type>>& finished);
    void DestroyRemovedJobs();
    bool IsRegistered(const Job* job) const;
    void Wake();
    // At process exit: stops the worker and frees what no request still holds.
    // False when requests still hold jobs (the host must then stay allocated).
    bool Shutdown();

    void* m_multi = nullptr; // CURLM*
    std::shared_ptr<IAsyncTask> m_task;
    WorkerState m_workerState = WorkerIdle;
    Mutex m_lock;
    std::vector<Job*> m_jobs;        // created and not yet given back, in creation order
    std::vector<Job*> m_removed;     // given back, waiting to be destroyed
    std::vector<Job*> m_startedJobs; // started, waiting for the worker to add them
    uint32_t m_idleLimit = 30000;
    bool m_curlInitialized = false;
    bool m_shutDown = false;
};
} // namespace HttpRequestImpl
} // namespace OX_KERNEL_NS
