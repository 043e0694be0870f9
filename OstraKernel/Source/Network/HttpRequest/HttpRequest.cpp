#include "Network/HttpRequest/HttpRequest.h"

#include "IO/IStream.h"
#include "Network/HttpNames.h"
#include "Network/HttpRequest/Impl/HttpRequest2.h"
#include "Threading/Thread.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <string_view>

namespace OX_KERNEL_NS
{
using HttpRequestImpl::Host;
using HttpRequestImpl::Job;
using HttpRequestImpl::JobHandle;
using HttpRequestImpl::JobStatusBinding;

namespace
{
constexpr uint32_t kWaitPollMilliseconds = 50;

unsigned char LowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool ParseField(std::string_view text, size_t first, size_t count, int32_t minimum, int32_t maximum,
                int32_t& out)
{
    int32_t value = 0;
    if (!Util::TryParseInt(text.substr(first, count), value) || value < minimum || value > maximum)
        return false;
    out = value;
    return true;
}
} // namespace

bool HttpHeaderNameLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y)
        { return LowerAscii(static_cast<unsigned char>(x)) < LowerAscii(static_cast<unsigned char>(y)); });
}

std::unique_ptr<IHttpRequest> CreateHttpRequest(const Uri& uri)
{
    return std::make_unique<HttpRequest2>(uri, HttpHeaderMap());
}

std::unique_ptr<IHttpRequest> CreateHttpRequest(const Uri& uri, const HttpHeaderMap& headers)
{
    return std::make_unique<HttpRequest2>(uri, headers);
}

HttpRequest2::HttpRequest2(const Uri& uri, const HttpHeaderMap& headers) : m_uri(uri), m_headers(headers) {}

HttpRequest2::~HttpRequest2()
{
    // Also waits, through the host lock, for a handler that is running now.
    Cancel();
}

bool HttpRequest2::Get(std::shared_ptr<IStream> stream, uint32_t firstByte)
{
    return Start(
        [&](Host& host, JobStatusBinding status)
        { return host.CreateJob(m_uri, m_headers, firstByte, std::move(stream), std::move(status)); },
        true, nullptr);
}

bool HttpRequest2::Get(HttpDataCallback dataCallback, uint32_t firstByte)
{
    if (!dataCallback)
    {
        // Every piece needs a place to go: without a callback nothing can run.
        Host* host = Host::Instance();
        if (!host)
            return false;
        ScopedLock lock(host->GetLock());
        if (m_job)
            return false;
        m_status.store(HttpRequestStatus::Failed);
        return false;
    }
    return Start(
        [&](Host& host, JobStatusBinding status)
        {
            return host.CreateJob(
                m_uri, m_headers, firstByte,
                [this](Job& job, const uint8_t* data, uint32_t count) { return OnJobData(job, data, count); },
                std::move(status));
        },
        true, &dataCallback);
}

bool HttpRequest2::Post(std::shared_ptr<IStream> body, std::shared_ptr<IStream> answer)
{
    return Start(
        [&](Host& host, JobStatusBinding status)
        { return host.CreateJob(m_uri, m_headers, std::move(body), std::move(answer), std::move(status)); },
        false, nullptr);
}

bool HttpRequest2::Post(std::shared_ptr<IStream> body)
{
    return Start([&](Host& host, JobStatusBinding status)
                 { return host.CreateJob(m_uri, std::move(body), std::move(status)); },
                 false, nullptr);
}

bool HttpRequest2::Start(const JobFactory& createJob, bool bindHeaders, HttpDataCallback* dataCallback)
{
    Host* host = Host::Instance();
    if (!host)
        return false;
    ScopedLock lock(host->GetLock());
    if (m_job) // one transfer at a time
        return false;
    m_host.store(host);
    if (dataCallback)
    {
        std::lock_guard callbackLock(m_callbackMutex);
        m_dataCallback = std::move(*dataCallback);
    }

    JobHandle job = createJob(*host, [this](Job& source, HttpRequestStatus::Type status)
                              { OnJobStatus(source, status); });
    if (!job)
    {
        m_status.store(HttpRequestStatus::Failed);
        return false;
    }
    m_job = std::move(job);
    if (bindHeaders)
        m_job->SetHeadersCallback([this](Job& source, const HttpHeaderMap& headers)
                                  { return OnJobHeaders(source, headers); });
    // The InProgress (or Failed) status arrives through OnJobStatus before
    // Start returns; a failure has given the job back already.
    Job* started = m_job.get();
    return started->Start();
}

void HttpRequest2::Cancel()
{
    Host* host = m_host.load();
    if (!host) // never started: no job, no handler
        return;
    ScopedLock lock(host->GetLock());
    if (!m_job)
        return;
    m_job->SetStatusCallback(nullptr);
    m_job->SetHeadersCallback(nullptr);
    m_job.reset(); // the host cancels it if it runs
    m_status.store(HttpRequestStatus::Cancelled);
}

void HttpRequest2::SetStatusCallback(HttpStatusCallback callback)
{
    std::lock_guard lock(m_callbackMutex);
    m_statusCallback = std::move(callback);
}

HttpStatusCallback HttpRequest2::GetStatusCallback() const
{
    std::lock_guard lock(m_callbackMutex);
    return m_statusCallback;
}

void HttpRequest2::SetHeadersCallback(HttpHeadersCallback callback)
{
    std::lock_guard lock(m_callbackMutex);
    m_headersCallback = std::move(callback);
}

HttpHeadersCallback HttpRequest2::GetHeadersCallback() const
{
    std::lock_guard lock(m_callbackMutex);
    return m_headersCallback;
}

void HttpRequest2::Wait()
{
    while (m_status.load() == HttpRequestStatus::InProgress)
        Sleep(kWaitPollMilliseconds);
    // The final status is published just before its callback runs, under the
    // host lock: taking the lock once returns only after that callback, so
    // what the caller shares with it is free again.
    if (HttpRequestImpl::Host* host = m_host.load())
    {
        ScopedLock lock(host->GetLock());
    }
}

void HttpRequest2::OnJobStatus(Job& job, HttpRequestStatus::Type status)
{
    m_responseHeaders = job.GetResponseHeaders();
    m_responseCode.store(job.GetResponseCode());
    const HttpRequestStatus::Type jobStatus = job.GetStatus();
    HttpStatusCallback callback;
    {
        std::lock_guard lock(m_callbackMutex);
        if (status != HttpRequestStatus::InProgress)
            m_dataCallback = nullptr;
        callback = m_statusCallback;
    }
    if (status != HttpRequestStatus::InProgress)
        m_job.reset(); // given back to the host; the response fields stay
    m_status.store(jobStatus);
    // From its Completed or Failed callback the owner may destroy this request:
    // nothing of it is touched after the call.
    if (callback)
        callback(*this, status);
}

bool HttpRequest2::OnJobHeaders(Job&, const HttpHeaderMap& headers)
{
    m_responseHeaders = headers;
    HttpHeadersCallback callback;
    {
        std::lock_guard lock(m_callbackMutex);
        callback = m_headersCallback;
    }
    return callback ? callback(*this, headers) : true;
}

uint32_t HttpRequest2::OnJobData(Job&, const uint8_t* data, uint32_t count)
{
    HttpDataCallback callback;
    {
        std::lock_guard lock(m_callbackMutex);
        callback = m_dataCallback;
    }
    return callback ? callback(*this, data, count) : 0;
}

int64_t HttpRequest2::GetServerDate() const
{
    // An RFC 1123 date: "Sun, 06 Nov 1994 08:49:37 GMT".
    auto it = m_responseHeaders.find(std::string(HttpHeaderNames::Date));
    if (it == m_responseHeaders.end() || it->second.size() < 26)
        return 0;
    const std::string_view date = std::string_view(it->second).substr(5); // past "Sun, "

    static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto month = std::find(kMonths.begin(), kMonths.end(), date.substr(3, 3));
    int32_t day = 0;
    int32_t year = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    if (month == kMonths.end() || !ParseField(date, 0, 2, 1, 31, day) ||
        !ParseField(date, 7, 4, 1900, 9999, year) || !ParseField(date, 12, 2, 0, 23, hour) ||
        !ParseField(date, 15, 2, 0, 59, minute) || !ParseField(date, 18, 2, 0, 60, second))
        return 0;

    std::tm utc{};
    utc.tm_mday = day;
    utc.tm_mon = int(month - kMonths.begin());
    utc.tm_year = year - 1900;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    const int64_t seconds = Util::MakeGmTime(utc);
    return seconds < 0 ? 0 : seconds;
}
} // namespace OX_KERNEL_NS
