#pragma once

// The kernel's public handle for one HTTP transfer. A caller creates a request
// for one address with optional request headers, starts it once in one of four
// forms, and then polls it, waits for it or reacts to its callbacks. The
// transfer itself runs on the download host's worker thread.
//
// Callback threads and the host lock: every callback runs while the download
// host's (re-entrant) lock is held: InProgress, and Failed when the host cannot
// run the job, on the thread that started the request; headers, data and the
// end of a transfer (Completed, Failed, a refusal's Cancelled) on the worker.
// Callbacks may create, start, cancel or destroy other requests, and destroy
// their own request from its Completed or Failed callback, but must never wait
// for another thread that uses the download host, nor call Wait.
//
// Destroying a request cancels its transfer; no callback runs after the
// destructor has returned.

#include "Network/Uri.h"
#include "Utilities/NonCopyable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class IStream;

struct HttpRequestStatus
{
    enum Type : int32_t
    {
        Idle = 0,       // created; no transfer has run
        InProgress = 1, // the transfer is running
        Completed = 2,  // ended without a transport error, whatever the HTTP status (404 included)
        Cancelled = 3,  // by Cancel, by giving back a running job, or refused by the headers callback
        Failed = 4,     // the start failed, or the transfer ended with a transport error
    };
};

// Orders header names without regard to ASCII letter case, so that names that
// differ only in case are the same key.
struct HttpHeaderNameLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

// Header name to value; used for request and response headers alike.
using HttpHeaderMap = std::map<std::string, std::string, HttpHeaderNameLess>;

class IHttpRequest;
using HttpStatusCallback = std::function<void(const IHttpRequest& request, HttpRequestStatus::Type status)>;
// Answering false refuses the response and cancels the transfer.
using HttpHeadersCallback = std::function<bool(const IHttpRequest& request, const HttpHeaderMap& headers)>;
// Answers the number of bytes consumed; any other value than count aborts the
// transfer (it ends as Failed).
using HttpDataCallback =
    std::function<uint32_t(const IHttpRequest& request, const uint8_t* data, uint32_t count)>;

class IHttpRequest : public NonCopyable
{
public:
    virtual ~IHttpRequest() = default;

    // Downloads into the stream. firstByte > 0 asks for the resource from that
    // byte to its end ("Range: bytes=<firstByte>-"). The request headers are
    // sent and the headers callback takes part. Every form follows redirects,
    // at most 30 of them: one more ends the transfer as Failed.
    virtual bool Get(std::shared_ptr<IStream> stream, uint32_t firstByte) = 0;
    // The same, handing each received piece to the data callback.
    virtual bool Get(HttpDataCallback dataCallback, uint32_t firstByte) = 0;
    // POSTs the body with the request headers; the answer goes to the answer
    // stream, or is dropped when it is empty. Without a body the request is a
    // GET (the method follows the presence of a body). The headers callback
    // does not take part.
    virtual bool Post(std::shared_ptr<IStream> body, std::shared_ptr<IStream> answer) = 0;
    // POSTs the body without any of the request headers and drops the answer.
    virtual bool Post(std::shared_ptr<IStream> body) = 0;
    // Stops the transfer: the status becomes Cancelled and no status callback
    // is called. Does nothing when no transfer is held.
    virtual void Cancel() = 0;

    virtual const Uri& GetUri() const = 0;
    virtual HttpRequestStatus::Type GetStatus() const = 0;
    virtual void SetStatusCallback(HttpStatusCallback callback) = 0;
    virtual HttpStatusCallback GetStatusCallback() const = 0;
    virtual void SetHeadersCallback(HttpHeadersCallback callback) = 0;
    virtual HttpHeadersCallback GetHeadersCallback() const = 0;
    // Every header line of every response seen (redirects included); status
    // lines are names with empty values. Read it from a callback or once the
    // status has left InProgress.
    virtual const HttpHeaderMap& GetResponseHeaders() const = 0;
    // Seconds since 1970-01-01 UTC of the response's "Date" (RFC 1123 form),
    // 0 when it is missing or unusable.
    virtual int64_t GetServerDate() const = 0;
    // The HTTP status of the last response, 0 before one was seen.
    virtual int32_t GetResponseCode() const = 0;
    // Returns once the status is no longer InProgress (polls every 50 ms) and
    // the status callback of that change has returned.
    virtual void Wait() = 0;
};

// Neither touches the network nor creates the download host.
std::unique_ptr<IHttpRequest> CreateHttpRequest(const Uri& uri);
std::unique_ptr<IHttpRequest> CreateHttpRequest(const Uri& uri, const HttpHeaderMap& headers);
} // namespace OX_KERNEL_NS
