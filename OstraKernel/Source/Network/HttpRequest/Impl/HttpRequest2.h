#pragma once

// The one implementation of IHttpRequest: prepares a download job, mirrors the
// job's progress into its own fields and calls the caller's callbacks.
//
// Its job handle and response fields are changed only under the download
// host's lock (the job's handlers run under it, and Cancel takes it), so an
// owner that destroys the request waits for a handler that is running and none
// starts afterwards. The status and response code are atomic, so polling them
// from another thread is safe; the response headers are written before the
// status leaves InProgress.

#include "Network/HttpRequest/HttpRequest.h"
#include "Network/HttpRequest/Impl/DownloadHost.h"

#include <atomic>
#include <mutex>

namespace OX_KERNEL_NS
{
class HttpRequest2 final : public IHttpRequest
{
public:
    HttpRequest2(const Uri& uri, const HttpHeaderMap& headers);
    ~HttpRequest2() override;

    bool Get(std::shared_ptr<IStream> stream, uint32_t firstByte) override;
    bool Get(HttpDataCallback dataCallback, uint32_t firstByte) override;
    bool Post(std::shared_ptr<IStream> body, std::shared_ptr<IStream> answer) override;
    bool Post(std::shared_ptr<IStream> body) override;
    void Cancel() override;

    const Uri& GetUri() const override { return m_uri; }
    HttpRequestStatus::Type GetStatus() const override { return m_status.load(); }
    void SetStatusCallback(HttpStatusCallback callback) override;
    HttpStatusCallback GetStatusCallback() const override;
    void SetHeadersCallback(HttpHeadersCallback callback) override;
    HttpHeadersCallback GetHeadersCallback() const override;
    const HttpHeaderMap& GetResponseHeaders() const override { return m_responseHeaders; }
    int64_t GetServerDate() const override;
    int32_t GetResponseCode() const override { return m_responseCode.load(); }
    void Wait() override;

private:
    using JobFactory = std::function<HttpRequestImpl::JobHandle(HttpRequestImpl::Host& host,
                                                                HttpRequestImpl::JobStatusBinding status)>;

    // The steps shared by the four start operations.
    bool Start(const JobFactory& createJob, bool bindHeaders, HttpDataCallback* dataCallback);

    void OnJobStatus(HttpRequestImpl::Job& job, HttpRequestStatus::Type status);
    bool OnJobHeaders(HttpRequestImpl::Job& job, const HttpHeaderMap& headers);
    uint32_t OnJobData(HttpRequestImpl::Job& job, const uint8_t* data, uint32_t count);

    HttpRequestImpl::JobHandle m_job{nullptr, [](HttpRequestImpl::Job*) {}};
    const Uri m_uri;
    const HttpHeaderMap m_headers;
    std::atomic<HttpRequestStatus::Type> m_status{HttpRequestStatus::Idle};
    mutable std::mutex m_callbackMutex; // guards the three callbacks; never held while one runs
    HttpStatusCallback m_statusCallback;
    HttpHeadersCallback m_headersCallback;
    HttpDataCallback m_dataCallback;
    HttpHeaderMap m_responseHeaders;
    std::atomic<int32_t> m_responseCode{0};
    // The host of the first start; hosts are never freed, so it stays valid.
    std::atomic<HttpRequestImpl::Host*> m_host{nullptr};
};
} // namespace OX_KERNEL_NS
