#include "Network/HttpRequest/Impl/DownloadHost.h"

#include "IO/IStream.h"
#include "Network/HttpNames.h"
#include "Utilities/Log.h"

#include "Network/HttpRequest/Impl/CurlLibrary.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace OX_KERNEL_NS::HttpRequestImpl
{
namespace
{
constexpr const char* kJobInitializeName = OX_KERNEL_QUALIFIED("HttpRequestImpl::Job::Initialize");

// Addresses may come from outside (service answers, redirects): never let them
// reach local files or other protocols.
constexpr const char* kAllowedProtocols = "http,https";
// The libcurl we build against follows redirects without end by default, so a
// server that redirects to itself would keep a request in progress forever.
// Newer libcurl stops at this count too; one more redirect fails the transfer.
constexpr long kMaxRedirects = 30;

template <typename T> bool SetOption(CURL* easy, CURLoption option, T value)
{
    const CURLcode result = Curl().easy_setopt(easy, option, value);
    if (result != CURLE_OK)
    {
        OX_LOG_ERROR(kJobInitializeName, 0, "Failed to create download job: %s",
                     Curl().easy_strerror(result));
        return false;
    }
    return true;
}

// A name or value that would end its header line early would let the text
// after the break be sent as a header of its own.
bool IsSafeHeaderText(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string_view TrimOptionalWhiteSpace(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string_view WithoutLineEnd(std::string_view line)
{
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}
} // namespace

Job::Job(Host& host) : m_host(host) {}

Job::~Job()
{
    if (m_headerList)
        Curl().slist_free_all(m_headerList);
    if (m_easy)
        Curl().easy_cleanup(m_easy);
}

bool Job::Start()
{
    return m_host.StartJob(this);
}

void Job::SetStatusCallback(JobStatusBinding binding)
{
    ScopedLock lock(m_host.m_lock);
    m_statusBinding = std::move(binding);
}

void Job::SetHeadersCallback(JobHeadersBinding binding)
{
    ScopedLock lock(m_host.m_lock);
    m_headersBinding = std::move(binding);
}

bool Job::Initialize(const Uri& uri, const HttpHeaderMap& headers, uint32_t firstByte,
                     std::shared_ptr<IStream> body, std::shared_ptr<IStream> answer, JobDataBinding data,
                     JobStatusBinding status)
{
    // The answer needs exactly one place to go, or there must be a body to send.
    if (data ? bool(answer) : (!answer && !body))
        return false;

    CURL* easy = Curl().easy_init();
    if (!easy)
    {
        OX_LOG_ERROR(kJobInitializeName, 0, "Failed to create curl.");
        return false;
    }
    m_easy = easy;
    m_uri = uri;
    m_headers = headers;
    m_firstByte = firstByte;
    m_dataBinding = std::move(data);
    m_body = std::move(body);
    m_answer = std::move(answer);

    if (!SetOption(easy, CURLOPT_URL, m_uri.ToString().c_str()) ||
        !SetOption(easy, CURLOPT_WRITEFUNCTION, &Job::OnWrite) ||
        !SetOption(easy, CURLOPT_WRITEDATA, static_cast<void*>(this)) ||
        !SetOption(easy, CURLOPT_FOLLOWLOCATION, 1L) || !SetOption(easy, CURLOPT_MAXREDIRS, kMaxRedirects) ||
        !SetOption(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) ||
        !SetOption(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols) ||
        // Transfers run on worker threads: no signals for resolver time-outs.
        !SetOption(easy, CURLOPT_NOSIGNAL, 1L))
        return false;

    if (m_body)
    {
        if (!m_body->CanRead())
        {
            OX_LOG_ERROR(kJobInitializeName, 0, "Failed to create download job: input stream is unreadable");
            return false;
        }
        if (!SetOption(easy, CURLOPT_READFUNCTION, &Job::OnRead) ||
            !SetOption(easy, CURLOPT_READDATA, static_cast<void*>(this)))
            return false;
        const uint32_t size = m_body->GetSize();
        if (size != 0)
        {
            // What is sent is what the stream still holds from its position on.
            const uint32_t position = m_body->Tell();
            const uint32_t remaining = size > position ? size - position : 0;
            if (!SetOption(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(remaining)))
                return false;
        }
        else
        {
            m_headers[std::string(HttpHeaderNames::TransferEncoding)] = "chunked";
        }
    }

    if (!SetOption(easy, CURLOPT_HEADERFUNCTION, &Job::OnHeader) ||
        !SetOption(easy, CURLOPT_HEADERDATA, static_cast<void*>(this)))
        return false;
    if (m_body ? !SetOption(easy, CURLOPT_POST, 1L) : !SetOption(easy, CURLOPT_HTTPGET, 1L))
        return false;
    if (m_firstByte != 0 && !SetOption(easy, CURLOPT_RANGE, (std::to_string(m_firstByte) + "-").c_str()))
        return false;

    if (!m_headers.empty())
    {
        for (const auto& [name, value] : m_headers)
        {
            if (name.empty() || name.find(':') != std::string::npos || !IsSafeHeaderText(name) ||
                !IsSafeHeaderText(value))
            {
                // Never the value: it may be a credential.
                OX_LOG_ERROR(kJobInitializeName, 0,
                             "Failed to create download job: a request header name or value is malformed");
                return false;
            }
            std::string line;
            line.reserve(name.size() + 2 + value.size());
            line.append(name).append(": ").append(value);
            curl_slist* list = Curl().slist_append(m_headerList, line.c_str());
            if (!list)
            {
                OX_LOG_ERROR(kJobInitializeName, 0, "Failed to create download job: %s",
                             Curl().easy_strerror(CURLE_OUT_OF_MEMORY));
                return false;
            }
            m_headerList = list;
        }
        if (!SetOption(easy, CURLOPT_HTTPHEADER, m_headerList))
            return false;
    }

    m_statusBinding = std::move(status);
    return true;
}

void Job::SetState(HttpRequestStatus::Type status)
{
    if (status == m_status.load())
        return;
    if (status == HttpRequestStatus::Cancelled)
    {
        m_responseCode = 0;
        m_responseHeaders.clear();
        m_headersDelivered = false;
    }
    m_status.store(status);
    if (m_statusBinding)
    {
        // A copy: the binding may replace or drop itself (or give the job back)
        // while it runs.
        const JobStatusBinding binding = m_statusBinding;
        binding(*this, status);
    }
}

void Job::UpdateResponseCode()
{
    // libcurl's own reading of the status line, whatever the HTTP version.
    long code = 0;
    if (m_easy &&
        Curl().easy_getinfo(static_cast<CURL*>(m_easy), CURLINFO_RESPONSE_CODE, &code) == CURLE_OK &&
        code > 0 && code <= std::numeric_limits<int32_t>::max())
        m_responseCode = int32_t(code);
}

size_t Job::OnHeader(char* line, size_t size, size_t count, void* userData)
{
    Job& job = *static_cast<Job*>(userData);
    const size_t length = size * count;
    if (job.m_released || job.m_status.load() != HttpRequestStatus::InProgress)
        return 0;
    if (length <= 2) // the blank line after a header block
        return length;

    const std::string_view text(line, length);
    const size_t prefixLength = std::min<size_t>(length, 5);
    if (text.substr(0, prefixLength) == std::string_view("HTTP/").substr(0, prefixLength))
    {
        const size_t carriageReturn = text.find('\r');
        if (carriageReturn == std::string_view::npos)
            return 0;
        job.UpdateResponseCode();
        job.m_responseHeaders[std::string(text.substr(0, carriageReturn))] = std::string();
        return length;
    }

    const std::string_view content = WithoutLineEnd(text);
    const size_t colon = content.find(':');
    if (colon == std::string_view::npos)
    {
        job.m_responseHeaders[std::string(content)] = std::string();
        return length;
    }
    job.m_responseHeaders[std::string(content.substr(0, colon))] =
        std::string(TrimOptionalWhiteSpace(content.substr(colon + 1)));
    return length;
}

size_t Job::OnWrite(char* data, size_t size, size_t count, void* userData)
{
    Job& job = *static_cast<Job*>(userData);
    const size_t length = size * count;
    if (job.m_released || length > std::numeric_limits<uint32_t>::max())
        return 0;

    if (!job.m_headersDelivered)
    {
        job.m_headersDelivered = true;
        if (job.m_headersBinding)
        {
            const JobHeadersBinding binding = job.m_headersBinding;
            if (!binding(job, job.m_responseHeaders))
            {
                job.SetState(HttpRequestStatus::Cancelled);
                return 0;
            }
            if (job.m_released) // the binding gave the job back
                return 0;
        }
    }

    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data);
    if (job.m_dataBinding)
    {
        const JobDataBinding binding = job.m_dataBinding;
        // Anything but the full count aborts; a count that happens to equal
        // libcurl's pause code must not pause the transfer forever.
        return binding(job, bytes, uint32_t(length)) == length ? length : 0;
    }
    if (job.m_answer)
    {
        const std::shared_ptr<IStream> answer = job.m_answer;
        return answer->Write(bytes, uint32_t(length));
    }
    return length;
}

size_t Job::OnRead(char* destination, size_t size, size_t count, void* userData)
{
    Job& job = *static_cast<Job*>(userData);
    if (job.m_released)
        return CURL_READFUNC_ABORT;
    const std::shared_ptr<IStream> body = job.m_body;
    if (!body)
        return 0;
    const size_t wanted = std::min<size_t>(size * count, std::numeric_limits<uint32_t>::max());
    return body->Read(destination, uint32_t(wanted));
}
} // namespace OX_KERNEL_NS::HttpRequestImpl
