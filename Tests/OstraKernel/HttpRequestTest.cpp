#include "LogCapture.h"
#include "LoopbackHttpServer.h"

#include "IO/GZipStream.h"
#include "IO/MemoryStream.h"
#include "Network/HttpNames.h"
#include "Network/HttpRequest/HttpClient.h"
#include "Network/HttpRequest/HttpRequest.h"
#include "Threading/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using ox::HttpRequestStatus;
using ox::test::HttpTestRequest;
using ox::test::HttpTestResponse;
using ox::test::LoopbackHttpServer;
using namespace std::chrono_literals;

// Records what the status callback saw, from whichever thread.
struct StatusLog
{
    std::mutex mutex;
    std::vector<HttpRequestStatus::Type> statuses;
    std::vector<uint32_t> threads;

    ox::HttpStatusCallback Callback()
    {
        return [this](const ox::IHttpRequest&, HttpRequestStatus::Type status)
        {
            std::lock_guard lock(mutex);
            statuses.push_back(status);
            threads.push_back(ox::GetCurrentThreadId());
        };
    }
    std::vector<HttpRequestStatus::Type> Statuses()
    {
        std::lock_guard lock(mutex);
        return statuses;
    }
};

std::string Contents(const std::shared_ptr<ox::MemoryStream>& stream)
{
    const uint8_t* data = stream->GetData();
    return data ? std::string(reinterpret_cast<const char*>(data), stream->GetSize()) : std::string();
}

std::shared_ptr<ox::MemoryStream> BodyStreamOf(const std::string& text)
{
    return ox::Util::CreateMemoryStream(text.data(), uint32_t(text.size()), false, true, nullptr);
}

std::string Pattern(size_t size)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = char('a' + (i * 7 + i / 251) % 26);
    return text;
}

// A response that takes long enough to be caught while it runs.
HttpTestResponse SlowResponse()
{
    HttpTestResponse response;
    response.body = Pattern(64 * 1024);
    response.pieceSize = 1024;
    response.pauseBetweenPieces = 100ms;
    return response;
}

TEST(HttpRequest, GetDeliversBodyHeadersAndStatusesInOrder)
{
    LoopbackHttpServer server;
    const std::string body = Pattern(200 * 1024); // many pieces
    HttpTestResponse response;
    response.body = body;
    response.headers = {{"Content-Type", "text/plain"},
                        {"X-Spaced", " \t padded value \t"},
                        {"X-Empty", ""},
                        {"content-type", "text/other"}, // same name in other case: replaces
                        {"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}};
    server.Serve("/file", response);

    auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/file?x=1")), {{"X-Client", "engine"}});
    StatusLog log;
    request->SetStatusCallback(log.Callback());
    auto stream = ox::Util::CreateMemoryStream();
    ASSERT_TRUE(request->Get(stream, 0));
    request->Wait();

    EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Completed);
    EXPECT_EQ(request->GetResponseCode(), 200);
    EXPECT_EQ(Contents(stream), body);
    const ox::HttpHeaderMap& headers = request->GetResponseHeaders();
    EXPECT_EQ(headers.count("HTTP/1.1 200 OK"), 1u) << "the status line is kept as a name";
    EXPECT_EQ(headers.at("CONTENT-TYPE"), "text/other");
    EXPECT_EQ(headers.at("x-spaced"), "padded value");
    EXPECT_EQ(headers.at("X-Empty"), "");
    EXPECT_EQ(headers.at("date"), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(request->GetServerDate(), 784111777);

    ASSERT_EQ(log.Statuses(), (std::vector<HttpRequestStatus::Type>{HttpRequestStatus::InProgress,
                                                                    HttpRequestStatus::Completed}));
    EXPECT_EQ(log.threads[0], ox::GetCurrentThreadId()) << "InProgress arrives during the start call";
    EXPECT_NE(log.threads[1], ox::GetCurrentThreadId()) << "the end arrives on the worker";

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/file?x=1");
    EXPECT_EQ(requests[0].Header("X-Client"), "engine");
    EXPECT_FALSE(requests[0].HasHeader("Range"));
    EXPECT_FALSE(requests[0].HasHeader("Accept-Encoding")) << "no automatic decompression is asked for";
}

TEST(HttpRequest, HttpErrorStatusesEndCompletedWithTheirCode)
{
    LoopbackHttpServer server;
    for (int status : {404, 500, 503})
    {
        HttpTestResponse response;
        response.status = status;
        response.body = "error page";
        response.headers = {{"X-Reason", "because"}};
        server.Serve("/e", response);
        auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/e")));
        auto stream = ox::Util::CreateMemoryStream();
        ASSERT_TRUE(request->Get(stream, 0));
        request->Wait();
        EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Completed) << status;
        EXPECT_EQ(request->GetResponseCode(), status);
        EXPECT_EQ(request->GetResponseHeaders().at("X-Reason"), "because");
        EXPECT_EQ(Contents(stream), "error page");
    }
}

TEST(HttpRequest, FirstByteAsksForTheRestOfTheResource)
{
    LoopbackHttpServer server;
    const std::string body = Pattern(5000);
    HttpTestResponse response;
    response.body = body;
    response.ranges = true;
    server.Serve("/r", response);

    auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/r")));
    auto stream = ox::Util::CreateMemoryStream();
    ASSERT_TRUE(request->Get(stream, 1000));
    request->Wait();
    EXPECT_EQ(request->GetResponseCode(), 206);
    EXPECT_EQ(Contents(stream), body.substr(1000));
    EXPECT_EQ(request->GetResponseHeaders().at("Content-Range"), "bytes 1000-4999/5000");

    // The same request again, from the start: no range at all.
    auto whole = ox::Util::CreateMemoryStream();
    ASSERT_TRUE(request->Get(whole, 0));
    request->Wait();
    EXPECT_EQ(request->GetResponseCode(), 200);
    EXPECT_EQ(Contents(whole), body);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("Range"), "bytes=1000-");
    EXPECT_FALSE(requests[1].HasHeader("Range"));
}

TEST(HttpRequest, RedirectsAreFollowedAndEveryResponseIsRecorded)
{
    LoopbackHttpServer server;
    HttpTestResponse moved;
    moved.status = 302;
    moved.headers = {{"Location", "/new"}, {"X-First", "1"}};
    server.Serve("/old", moved);
    HttpTestResponse target;
    target.body = "here";
    target.headers = {{"X-Second", "2"}};
    server.Serve("/new", target);

    auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/old")));
    auto stream = ox::Util::CreateMemoryStream();
    ASSERT_TRUE(request->Get(stream, 0));
    request->Wait();
    EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Completed);
    EXPECT_EQ(request->GetResponseCode(), 200);
    EXPECT_EQ(Contents(stream), "here");
    const ox::HttpHeaderMap& headers = request->GetResponseHeaders();
    EXPECT_EQ(headers.count("HTTP/1.1 302 Found"), 1u);
    EXPECT_EQ(headers.count("HTTP/1.1 200 OK"), 1u);
    EXPECT_EQ(headers.at("Location"), "/new");
    EXPECT_EQ(headers.at("X-First"), "1");
    EXPECT_EQ(headers.at("X-Second"), "2");
}

// A chain of 30 redirects is followed; one more, or a server that redirects to
// itself, fails the request instead of keeping it in progress forever.
TEST(HttpRequest, RedirectsStopAfterThirty)
{
    LoopbackHttpServer server;
    // "/hop?n=<k>" redirects to "/hop?n=<k-1>" until k is 0.
    server.Handle("/hop",
                  [](const HttpTestRequest& request)
                  {
                      const int left = std::stoi(request.target.substr(request.target.find('=') + 1));
                      HttpTestResponse response;
                      if (left == 0)
                      {
                          response.body = "arrived";
                          return response;
                      }
                      response.status = 302;
                      response.headers = {{"Location", "/hop?n=" + std::to_string(left - 1)}};
                      return response;
                  });
    HttpTestResponse self;
    self.status = 301;
    self.headers = {{"Location", "/loop"}};
    server.Serve("/loop", self);

    struct SCase
    {
        std::string m_Path;
        HttpRequestStatus::Type m_Status;
        std::string m_Body;
        size_t m_Requests;
    };
    const SCase cases[] = {
        {"/hop?n=30", HttpRequestStatus::Completed, "arrived", 31},
        {"/hop?n=31", HttpRequestStatus::Failed, "", 31},
        {"/loop", HttpRequestStatus::Failed, "", 31},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Path);
        const size_t before = server.Requests().size();
        auto request = ox::CreateHttpRequest(ox::Uri(server.Url(test.m_Path)));
        auto stream = ox::Util::CreateMemoryStream();
        ASSERT_TRUE(request->Get(stream, 0));
        request->Wait();
        EXPECT_EQ(request->GetStatus(), test.m_Status);
        EXPECT_EQ(Contents(stream), test.m_Body);
        EXPECT_EQ(server.Requests().size() - before, test.m_Requests);
    }
}

// Addresses may come from outside: only http and https are ever fetched,
// redirects included.
TEST(HttpRequest, OtherProtocolsAreRefusedEvenThroughRedirects)
{
    LoopbackHttpServer server;
    for (const char* location : {"file:///etc/hostname", "ftp://127.0.0.1/x", "dict://127.0.0.1:1/x"})
    {
        HttpTestResponse moved;
        moved.status = 302;
        moved.headers = {{"Location", location}};
        server.Serve("/jump", moved);
        for (const std::string& address : {std::string(location), server.Url("/jump")})
        {
            auto request = ox::CreateHttpRequest(ox::Uri(address));
            auto stream = ox::Util::CreateMemoryStream();
            ASSERT_TRUE(request->Get(stream, 0)) << address;
            request->Wait();
            EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Failed) << address << " -> " << location;
            EXPECT_EQ(stream->GetSize(), 0u);
        }
    }
}

TEST(HttpRequest, HeadersCallbackSeesHeadersFirstAndCanRefuse)
{
    LoopbackHttpServer server;
    HttpTestResponse response;
    response.body = Pattern(100000);
    response.headers = {{"X-Version", "7"}};
    server.Serve("/f", response);

    for (bool accept : {true, false})
    {
        auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/f")));
        auto stream = ox::Util::CreateMemoryStream();
        std::atomic<int> calls{0};
        std::atomic<uint32_t> bytesBefore{~0u};
        request->SetHeadersCallback(
            [&](const ox::IHttpRequest& self, const ox::HttpHeaderMap& headers)
            {
                ++calls;
                bytesBefore = stream->GetSize();
                EXPECT_EQ(headers.at("X-Version"), "7");
                EXPECT_EQ(self.GetResponseHeaders().at("X-Version"), "7");
                return accept;
            });
        StatusLog log;
        request->SetStatusCallback(log.Callback());
        ASSERT_TRUE(request->Get(stream, 0));
        request->Wait();
        EXPECT_EQ(calls.load(), 1);
        EXPECT_EQ(bytesBefore.load(), 0u) << "headers come before the first body bytes";
        if (accept)
        {
            EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Completed);
            EXPECT_EQ(stream->GetSize(), 100000u);
        }
        else
        {
            EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Cancelled);
            EXPECT_EQ(log.Statuses().back(), HttpRequestStatus::Cancelled);
            EXPECT_EQ(request->GetResponseCode(), 0);
            EXPECT_TRUE(request->GetResponseHeaders().empty());
            EXPECT_EQ(stream->GetSize(), 0u);
        }
    }
}

TEST(HttpRequest, AnswerWithoutBodyNeverReachesTheHeadersCallback)
{
    LoopbackHttpServer server;
    HttpTestResponse response;
    response.status = 204;
    response.headers = {{"X-Only", "header"}};
    server.Serve("/none", response);

    auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/none")));
    std::atomic<int> calls{0};
    request->SetHeadersCallback([&](const ox::IHttpRequest&, const ox::HttpHeaderMap&)
                                { return ++calls, true; });
    ASSERT_TRUE(request->Get(ox::Util::CreateMemoryStream(), 0));
    request->Wait();
    EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Completed);
    EXPECT_EQ(request->GetResponseCode(), 204);
    EXPECT_EQ(calls.load(), 0);
    EXPECT_EQ(request->GetResponseHeaders().at("X-Only"), "header") << "they arrive with the final status";
}

TEST(HttpRequest, DataCallbackReceivesChunkedGzipBodyAsSent)
{
    LoopbackHttpServer server;
    const std::string body = Pattern(300000);
    HttpTestResponse response;
    response.body = body;
    response.gzip = true;
    response.chunked = true;
    response.pieceSize = 4000;
    server.Serve("/gz", response);

    auto request = ox::CreateHttpRequest(
        ox::Uri(server.Url("/gz")), {{std::string(ox::HttpHeaderNames::AcceptEncoding), "gzip, deflate"}});
    std::string received;
    ASSERT_TRUE(request->Get(
        [&](const ox::IHttpRequest&, const uint8_t* data, uint32_t count)
        {
            received.append(reinterpret_cast<const char*>(data), count);
            return count;
        },
        0));
    request->Wait();
    EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Completed);
    EXPECT_EQ(request->GetResponseHeaders().at("Content-Encoding"), "gzip");
    EXPECT_EQ(request->GetResponseHeaders().at("Transfer-Encoding"), "chunked");
    EXPECT_EQ(received, LoopbackHttpServer::Gzip(body)) << "stored as received, not decoded";
    EXPECT_EQ(server.Requests().at(0).Header("Accept-Encoding"), "gzip, deflate");
}

TEST(HttpRequest, SinksThatRefuseBytesFailTheTransfer)
{
    LoopbackHttpServer server;
    HttpTestResponse response;
    response.body = Pattern(50000);
    server.Serve("/b", response);

    // A data callback that consumes fewer bytes than it got.
    auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/b")));
    ASSERT_TRUE(
        request->Get([](const ox::IHttpRequest&, const uint8_t*, uint32_t count) { return count - 1; }, 0));
    request->Wait();
    EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Failed);

    // A stream that refuses writes.
    std::string buffer(10, '\0');
    auto readOnly =
        ox::Util::CreateMemoryStream(buffer.data(), uint32_t(buffer.size()), false, false, nullptr);
    auto second = ox::CreateHttpRequest(ox::Uri(server.Url("/b")));
    ASSERT_TRUE(second->Get(readOnly, 0));
    second->Wait();
    EXPECT_EQ(second->GetStatus(), HttpRequestStatus::Failed);
}

TEST(HttpRequest, PostSendsTheBodyWithItsSizeOrChunked)
{
    LoopbackHttpServer server;
    server.Handle("/post",
                  [](const HttpTestRequest& request)
                  {
                      HttpTestResponse response;
                      response.body = "got " + std::to_string(request.body.size());
                      return response;
                  });
    const std::string body = Pattern(70000);
    const std::string shortBody = "name=value";

    struct Case
    {
        const char* name;
        std::shared_ptr<ox::IStream> stream;
        std::string expected;
        bool chunked;
    };
    const Case cases[] = {
        {"known size", BodyStreamOf(body), body, false},
        {"unknown size", ox::Util::CreateGZipStream(BodyStreamOf(LoopbackHttpServer::Gzip(body)), false),
         body, true},
        {"known size, short", BodyStreamOf(shortBody), shortBody, false},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(c.stream) << c.name;
        EXPECT_TRUE(c.stream->CanRead());
        auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/post")), {{"X-Client", "engine"}});
        auto answer = ox::Util::CreateMemoryStream();
        ASSERT_TRUE(request->Post(c.stream, answer)) << c.name;
        request->Wait();
        EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Completed) << c.name;
        EXPECT_EQ(Contents(answer), "got " + std::to_string(c.expected.size())) << c.name;
        const HttpTestRequest received = server.Requests().back();
        EXPECT_EQ(received.method, "POST") << c.name;
        EXPECT_EQ(received.body, c.expected) << c.name;
        EXPECT_EQ(received.chunked, c.chunked) << c.name;
        EXPECT_EQ(received.HasHeader("Content-Length"), !c.chunked) << c.name;
        EXPECT_EQ(received.Header("X-Client"), "engine") << c.name;
    }
}

TEST(HttpRequest, BodyOnlyPostSendsNoRequestHeadersAndDropsTheAnswer)
{
    LoopbackHttpServer server;
    HttpTestResponse response;
    response.status = 201;
    response.body = "dropped";
    response.headers = {{"X-Seen", "yes"}};
    server.Serve("/report", response);

    auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/report")), {{"X-Client", "engine"}});
    ASSERT_TRUE(request->Post(BodyStreamOf("report")));
    request->Wait();
    EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Completed);
    EXPECT_EQ(request->GetResponseCode(), 201);
    EXPECT_EQ(request->GetResponseHeaders().at("X-Seen"), "yes");
    const HttpTestRequest received = server.Requests().at(0);
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, "report");
    EXPECT_FALSE(received.HasHeader("X-Client"));
}

TEST(HttpRequest, PostWithoutBodyIsAGet)
{
    LoopbackHttpServer server;
    server.Serve("/q", {.body = "answer"});
    auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/q")));
    auto answer = ox::Util::CreateMemoryStream();
    ASSERT_TRUE(request->Post(nullptr, answer));
    request->Wait();
    EXPECT_EQ(Contents(answer), "answer");
    EXPECT_EQ(server.Requests().at(0).method, "GET");
}

TEST(HttpRequest, StartsWithoutAPlaceForTheAnswerFail)
{
    LoopbackHttpServer server;
    ox::test::ScopedLogCapture log;
    const ox::Uri uri(server.Url("/x"));
    struct Case
    {
        const char* name;
        std::function<bool(ox::IHttpRequest&)> start;
        const char* message; // logged, or null
    };
    const Case cases[] = {
        {"Get without stream", [](ox::IHttpRequest& r) { return r.Get(std::shared_ptr<ox::IStream>(), 0); },
         nullptr},
        {"Get without callback", [](ox::IHttpRequest& r) { return r.Get(ox::HttpDataCallback(), 0); },
         nullptr},
        {"Post without body or answer", [](ox::IHttpRequest& r) { return r.Post(nullptr, nullptr); },
         nullptr},
        {"Post without body", [](ox::IHttpRequest& r) { return r.Post(nullptr); }, nullptr},
        {"Post of an empty stream",
         [](ox::IHttpRequest& r) { return r.Post(ox::Util::CreateMemoryStream()); },
         "Failed to create download job: input stream is unreadable"},
    };
    for (const Case& c : cases)
    {
        auto request = ox::CreateHttpRequest(uri);
        StatusLog statuses;
        request->SetStatusCallback(statuses.Callback());
        EXPECT_FALSE(c.start(*request)) << c.name;
        EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Failed) << c.name;
        EXPECT_TRUE(statuses.Statuses().empty()) << c.name;
        if (c.message)
        {
            auto entry = log.Find(c.message);
            ASSERT_TRUE(entry) << c.name;
            EXPECT_EQ(entry->letter, 'e');
            EXPECT_EQ(entry->function, "ox::HttpRequestImpl::Job::Initialize");
        }
    }
    EXPECT_TRUE(server.Requests().empty());
}

// A header line break would let the rest be sent as headers of their own.
TEST(HttpRequest, HeaderTextWithLineBreaksIsRefused)
{
    LoopbackHttpServer server;
    ox::test::ScopedLogCapture log;
    const std::string secret = "Bearer s3cret";
    for (const ox::HttpHeaderMap& headers :
         {ox::HttpHeaderMap{{"Authorization", secret + "\r\nX-Injected: 1"}},
          ox::HttpHeaderMap{{"X-Bad\r\nX-Injected", "1"}}, ox::HttpHeaderMap{{"X-Bad:Name", "1"}}})
    {
        auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/x")), headers);
        EXPECT_FALSE(request->Get(ox::Util::CreateMemoryStream(), 0));
        EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Failed);
    }
    EXPECT_EQ(log.Count("Failed to create download job: a request header name or value is malformed"), 3u);
    for (const ox::test::LogEntry& entry : log.Entries())
        EXPECT_EQ(entry.message.find("s3cret"), std::string::npos) << "the value is never logged";
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpRequest, StatusLineWithoutCarriageReturnFailsTheTransfer)
{
    LoopbackHttpServer server;
    server.Serve("/bare", {.raw = "HTTP/1.1 200 OK\nContent-Length: 2\n\nok"});
    server.Serve("/good", {.raw = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"});
    auto bare = ox::CreateHttpRequest(ox::Uri(server.Url("/bare")));
    auto good = ox::CreateHttpRequest(ox::Uri(server.Url("/good")));
    auto stream = ox::Util::CreateMemoryStream();
    ASSERT_TRUE(bare->Get(ox::Util::CreateMemoryStream(), 0));
    ASSERT_TRUE(good->Get(stream, 0));
    bare->Wait();
    good->Wait();
    EXPECT_EQ(bare->GetStatus(), HttpRequestStatus::Failed);
    EXPECT_EQ(good->GetStatus(), HttpRequestStatus::Completed);
    EXPECT_EQ(Contents(stream), "ok");
}

// The code is libcurl's reading of the status line, which also knows the
// version forms without a minor number.
TEST(HttpRequest, ResponseCodeOfAStatusLineWithoutMinorVersion)
{
    LoopbackHttpServer server;
    server.Serve("/v2", {.raw = "HTTP/2 203 \r\nContent-Length: 2\r\n\r\nok"});
    auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/v2")));
    auto stream = ox::Util::CreateMemoryStream();
    ASSERT_TRUE(request->Get(stream, 0));
    request->Wait();
    EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Completed);
    EXPECT_EQ(request->GetResponseCode(), 203);
    EXPECT_EQ(Contents(stream), "ok");
}

TEST(HttpRequest, ServerDateReadsRfc1123DatesOnly)
{
    LoopbackHttpServer server;
    struct Case
    {
        const char* date; // null: no Date header
        int64_t expected;
    };
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Tue, 29 Feb 2028 23:59:59 GMT", 1835481599},
        {nullptr, 0},
        {"Sun, 06 Nov 1994 08:49:37Z", 784111777}, // 26 characters are enough...
        {"Sun, 06 Nov 1994 08:49:37", 0},          // ...25 are not
        {"Sun, 06 nov 1994 08:49:37 GMT", 0},
        {"Sun, 06 Xyz 1994 08:49:37 GMT", 0},
        {"Sun, xx Nov 1994 08:49:37 GMT", 0},
        {"Sun, 06 Nov 1994 25:49:37 GMT", 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        HttpTestResponse response;
        if (cases[i].date)
            response.headers = {{"Date", cases[i].date}};
        const std::string path = "/d" + std::to_string(i);
        server.Serve(path, response);
        auto request = ox::CreateHttpRequest(ox::Uri(server.Url(path)));
        ASSERT_TRUE(request->Get(ox::Util::CreateMemoryStream(), 0));
        request->Wait();
        EXPECT_EQ(request->GetServerDate(), cases[i].expected) << (cases[i].date ? cases[i].date : "none");
    }
    EXPECT_EQ(ox::CreateHttpRequest(ox::Uri(server.Url("/")))->GetServerDate(), 0) << "before any response";
}

TEST(HttpRequest, SecondStartIsRefusedWhileTheFirstRuns)
{
    LoopbackHttpServer server;
    HttpTestResponse response = SlowResponse();
    response.body = Pattern(8 * 1024);
    server.Serve("/slow", response);

    auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/slow")));
    auto first = ox::Util::CreateMemoryStream();
    auto second = ox::Util::CreateMemoryStream();
    ASSERT_TRUE(request->Get(first, 0));
    EXPECT_FALSE(request->Get(second, 0));
    EXPECT_FALSE(request->Post(BodyStreamOf("x"), second));
    EXPECT_EQ(request->GetStatus(), HttpRequestStatus::InProgress);
    request->Wait();
    EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Completed);
    EXPECT_EQ(Contents(first), response.body);
    EXPECT_EQ(second->GetSize(), 0u);
    EXPECT_EQ(server.Requests().size(), 1u);

    // Once it is over the request starts again (the storage retries this way).
    ASSERT_TRUE(request->Get(second, 0));
    request->Wait();
    EXPECT_EQ(Contents(second), response.body);
}

TEST(HttpRequest, CancelStopsTheTransferWithoutACallback)
{
    LoopbackHttpServer server;
    server.Serve("/slow", SlowResponse());

    auto idle = ox::CreateHttpRequest(ox::Uri(server.Url("/slow")));
    idle->Cancel();
    EXPECT_EQ(idle->GetStatus(), HttpRequestStatus::Idle);

    auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/slow")));
    StatusLog log;
    request->SetStatusCallback(log.Callback());
    auto stream = ox::Util::CreateMemoryStream();
    ASSERT_TRUE(request->Get(stream, 0));
    ASSERT_TRUE(server.WaitForRequests(1));
    request->Cancel();
    EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Cancelled);
    request->Wait(); // returns at once
    const uint32_t sizeAtCancel = stream->GetSize();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(stream->GetSize(), sizeAtCancel) << "nothing is written after Cancel";
    EXPECT_EQ(log.Statuses(), std::vector<HttpRequestStatus::Type>{HttpRequestStatus::InProgress});
    EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Cancelled);
}

TEST(HttpRequest, DestroyingARunningRequestCallsNoCallbackAfterwards)
{
    LoopbackHttpServer server;
    server.Serve("/slow", SlowResponse());
    StatusLog log;
    std::atomic<int> dataCalls{0};
    std::atomic<bool> destroyed{false};
    std::atomic<bool> calledAfterDestruction{false};
    {
        auto request = ox::CreateHttpRequest(ox::Uri(server.Url("/slow")));
        request->SetStatusCallback(
            [&](const ox::IHttpRequest& self, HttpRequestStatus::Type status)
            {
                calledAfterDestruction = calledAfterDestruction || destroyed;
                log.Callback()(self, status);
            });
        ASSERT_TRUE(request->Get(
            [&](const ox::IHttpRequest&, const uint8_t*, uint32_t count)
            {
                calledAfterDestruction = calledAfterDestruction || destroyed;
                ++dataCalls;
                return count;
            },
            0));
        // Destroy it while bytes are arriving.
        for (int i = 0; i < 200 && dataCalls.load() == 0; ++i)
            std::this_thread::sleep_for(10ms);
        ASSERT_GT(dataCalls.load(), 0);
        request.reset();
        destroyed = true;
    }
    const int callsAtDestruction = dataCalls.load();
    std::this_thread::sleep_for(400ms);
    EXPECT_FALSE(calledAfterDestruction.load());
    EXPECT_EQ(dataCalls.load(), callsAtDestruction);
    EXPECT_EQ(log.Statuses(), std::vector<HttpRequestStatus::Type>{HttpRequestStatus::InProgress});
}

TEST(HttpRequest, ARequestMayBeDestroyedFromItsCompletedCallback)
{
    LoopbackHttpServer server;
    server.Serve("/a", {.body = "done"});
    std::unique_ptr<ox::IHttpRequest> request = ox::CreateHttpRequest(ox::Uri(server.Url("/a")));
    auto stream = ox::Util::CreateMemoryStream();
    std::mutex mutex;
    std::condition_variable finished;
    bool over = false;
    request->SetStatusCallback(
        [&](const ox::IHttpRequest&, HttpRequestStatus::Type status)
        {
            if (status == HttpRequestStatus::InProgress)
                return;
            request.reset(); // on the worker, inside the callback
            std::lock_guard lock(mutex);
            over = true;
            finished.notify_all();
        });
    ASSERT_TRUE(request->Get(stream, 0));
    std::unique_lock lock(mutex);
    ASSERT_TRUE(finished.wait_for(lock, 10s, [&] { return over; }));
    EXPECT_EQ(Contents(stream), "done");
}

TEST(HttpRequest, ManyRequestsFromManyThreadsRunTogether)
{
    LoopbackHttpServer server;
    server.Handle("/n",
                  [](const HttpTestRequest& request)
                  {
                      HttpTestResponse response;
                      response.body = request.target + Pattern(20000);
                      response.pieceSize = 5000;
                      response.pauseBetweenPieces = 20ms;
                      return response;
                  });
    constexpr int kThreads = 4;
    constexpr int kPerThread = 3;
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                std::vector<std::unique_ptr<ox::IHttpRequest>> requests;
                std::vector<std::shared_ptr<ox::MemoryStream>> streams;
                for (int i = 0; i < kPerThread; ++i)
                {
                    const std::string target = "/n?t=" + std::to_string(t) + "&i=" + std::to_string(i);
                    requests.push_back(ox::CreateHttpRequest(ox::Uri(server.Url(target))));
                    streams.push_back(ox::Util::CreateMemoryStream());
                    if (!requests.back()->Get(streams.back(), 0))
                        return;
                }
                for (int i = 0; i < kPerThread; ++i)
                {
                    requests[i]->Wait();
                    const std::string target = "/n?t=" + std::to_string(t) + "&i=" + std::to_string(i);
                    if (requests[i]->GetStatus() == HttpRequestStatus::Completed &&
                        Contents(streams[i]) == target + Pattern(20000))
                        ++good;
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(good.load(), kThreads * kPerThread);
}

TEST(HttpRequest, UnreachableServerFails)
{
    // A port that was just free: nothing listens there.
    uint16_t port;
    {
        LoopbackHttpServer server;
        port = server.Port();
    }
    auto request = ox::CreateHttpRequest(ox::Uri("http://127.0.0.1:" + std::to_string(port) + "/"));
    StatusLog log;
    request->SetStatusCallback(log.Callback());
    ASSERT_TRUE(request->Get(ox::Util::CreateMemoryStream(), 0));
    request->Wait();
    EXPECT_EQ(request->GetStatus(), HttpRequestStatus::Failed);
    EXPECT_EQ(request->GetResponseCode(), 0);
    EXPECT_EQ(log.Statuses(), (std::vector<HttpRequestStatus::Type>{HttpRequestStatus::InProgress,
                                                                    HttpRequestStatus::Failed}));
}

TEST(HttpClient, CreateStoresTheServerAndSettings)
{
    const ox::Uri root("http://127.0.0.1:8080/");
    EXPECT_TRUE(ox::HttpClient::Create(root));
    EXPECT_TRUE(ox::HttpClient::Create(root, ox::HttpClient::Settings{1000, 4096}));
}
} // namespace
