#pragma once

// Test helper: a small HTTP/1.1 server on 127.0.0.1 with a port the OS chooses.
// It runs on threads of its own (one listener, one per connection), answers each
// request through the handler registered for its path, records every request
// it received, and stops in its destructor. Every wait is bounded.
//
//   ox::test::LoopbackHttpServer server;
//   server.Serve("/hello", {.status = 200, .body = "hi"});
//   server.Handle("/file", [](const ox::test::HttpTestRequest& request) {
//       ox::test::HttpTestResponse response;
//       response.body = std::string(5000, 'x');
//       response.ranges = true;                   // answers "Range: bytes=N-" with 206
//       return response;
//   });
//   std::string url = server.Url("/hello");       // "http://127.0.0.1:<port>/hello"
//   ... run the client ...
//   auto requests = server.Requests();            // method, target, path, headers, body
//
// Creating a server also removes the proxy variables from the environment, so
// that clients in the test connect to the loopback address directly.
//
// Paths without a handler get 404 with the body "not found". Request bodies
// sent with Content-Length or chunked are read whole ("Expect: 100-continue" is
// answered). Handlers run on the connection's thread; what they share with the
// test must be synchronised (or set before the request is made).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace ox::test
{
// Header names compare without regard to letter case.
struct HttpTestNameLess
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](unsigned char x, unsigned char y)
                                            { return std::tolower(x) < std::tolower(y); });
    }
};

// One request as the server received it.
struct HttpTestRequest
{
    std::string method;  // "GET", "POST", ...
    std::string target;  // as sent, query included: "/a?b=1"
    std::string path;    // the target without its query: "/a"
    std::string version; // "HTTP/1.1"
    // A header that occurs more than once keeps its values joined by ", ".
    std::map<std::string, std::string, HttpTestNameLess> headers;
    std::string body;     // decoded when it was sent chunked
    bool chunked = false; // the body came with "Transfer-Encoding: chunked"

    bool HasHeader(const std::string& name) const { return headers.count(name) != 0; }
    // The header's value, or an empty text.
    std::string Header(const std::string& name) const
    {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

// What a handler answers.
struct HttpTestResponse
{
    int status = 200;
    std::string reason{}; // empty: the usual phrase of the status
    // Sent in this order. Content-Length, Transfer-Encoding and Content-Encoding
    // are added by the server when the flags below ask for them.
    std::vector<std::pair<std::string, std::string>> headers{};
    std::string body{};

    bool gzip = false;    // send the body gzip-compressed with "Content-Encoding: gzip"
    bool chunked = false; // send the body chunked instead of with Content-Length
    // Answer "Range: bytes=N-" or "bytes=N-M" with 206 and that part of the body
    // ("Content-Range" set; 416 when N lies past the end). Ignored with gzip.
    bool ranges = false;
    // The body goes out in pieces of this size (chunks when chunked), with the
    // pause between two pieces: a slow response.
    size_t pieceSize = 16384;
    std::chrono::milliseconds pauseBetweenPieces{0};
    // A pause before anything of the response is sent.
    std::chrono::milliseconds pauseBeforeResponse{0};
    // When not empty, these bytes are sent exactly as given instead of a built
    // response, and the connection is closed (malformed answers).
    std::string raw{};
    bool closeConnection = false; // close the connection after this response
};

using HttpTestHandler = std::function<HttpTestResponse(const HttpTestRequest&)>;

// Clients must reach the loopback server directly, whatever proxy the machine
// running the tests names. Only variables that are set are removed.
inline void ClearProxyEnvironment()
{
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        if (std::getenv(name))
            ::unsetenv(name);
}

class LoopbackHttpServer
{
public:
    LoopbackHttpServer()
    {
        ClearProxyEnvironment();
        m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listenFd < 0)
            throw std::runtime_error("LoopbackHttpServer: socket failed");
        int one = 1;
        ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0; // the OS chooses
        socklen_t length = sizeof(address);
        if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(m_listenFd, 64) != 0 ||
            ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        {
            ::close(m_listenFd);
            throw std::runtime_error("LoopbackHttpServer: cannot listen on 127.0.0.1");
        }
        m_port = ntohs(address.sin_port);
        m_listener = std::thread([this] { ListenLoop(); });
    }

    ~LoopbackHttpServer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            for (int fd : m_openFds)
                ::shutdown(fd, SHUT_RDWR); // wakes connections blocked in poll or send
        }
        m_wake.notify_all();
        m_listener.join();
        std::list<Connection> connections;
        {
            std::lock_guard lock(m_mutex);
            connections.swap(m_connections);
        }
        for (Connection& connection : connections)
            connection.thread.join();
        ::close(m_listenFd);
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    uint16_t Port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the target.
    std::string Url(std::string_view target) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + std::string(target);
    }

    // Answers requests for the path (the target without its query) through the
    // handler; replaces an earlier handler of the path.
    void Handle(const std::string& path, HttpTestHandler handler)
    {
        std::lock_guard lock(m_mutex);
        m_handlers[path] = std::move(handler);
    }
    // Answers every request for the path with the same response.
    void Serve(const std::string& path, HttpTestResponse response)
    {
        Handle(path, [response](const HttpTestRequest&) { return response; });
    }

    // The requests received so far, in order of arrival.
    std::vector<HttpTestRequest> Requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    // Waits until at least count requests have arrived or the time is up.
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock lock(m_mutex);
        return m_wake.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
    }
    // How many connections the clients opened so far.
    size_t ConnectionCount() const
    {
        std::lock_guard lock(m_mutex);
        return m_connectionCount;
    }

    // gzip-compresses bytes (a gzip header and trailer around deflate data).
    static std::string Gzip(std::string_view data)
    {
        z_stream z{};
        if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("LoopbackHttpServer: deflateInit2 failed");
        std::string out(deflateBound(&z, uLong(data.size())) + 32, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z.avail_in = uInt(data.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        const int result = deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        if (result != Z_STREAM_END)
            throw std::runtime_error("LoopbackHttpServer: deflate failed");
        return out;
    }

private:
    struct Connection
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    static constexpr std::chrono::milliseconds kPollStep{50};
    static constexpr std::chrono::seconds kIdleLimit{15}; // an idle kept-alive connection is closed
    static constexpr size_t kMaxHeaderBytes = 64 * 1024;
    static constexpr size_t kMaxBodyBytes = 64 * 1024 * 1024;

    bool Stopping() const
    {
        std::lock_guard lock(m_mutex);
        return m_stopping;
    }

    // Sleeps for the duration unless the server stops first; false when it stops.
    bool Pause(std::chrono::milliseconds duration)
    {
        std::unique_lock lock(m_mutex);
        return !m_wake.wait_for(lock, duration, [&] { return m_stopping; });
    }

    void ListenLoop()
    {
        while (!Stopping())
        {
            ReapFinishedConnections();
            pollfd entry{m_listenFd, POLLIN, 0};
            if (::poll(&entry, 1, int(kPollStep.count())) <= 0)
                continue;
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            timeval sendLimit{5, 0}; // a client that stops reading cannot hold the server
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof(sendLimit));
            auto done = std::make_shared<std::atomic<bool>>(false);
            std::lock_guard lock(m_mutex);
            if (m_stopping)
            {
                ::close(fd);
                break;
            }
            ++m_connectionCount;
            m_openFds.insert(fd);
            m_connections.push_back({std::thread(
                                         [this, fd, done]
                                         {
                                             ServeConnection(fd);
                                             {
                                                 std::lock_guard inner(m_mutex);
                                                 m_openFds.erase(fd);
                                             }
                                             ::close(fd);
                                             done->store(true);
                                         }),
                                     done});
        }
    }

    void ReapFinishedConnections()
    {
        std::list<Connection> finished;
        {
            std::lock_guard lock(m_mutex);
            for (auto it = m_connections.begin(); it != m_connections.end();)
            {
                auto next = std::next(it);
                if (it->done->load())
                    finished.splice(finished.end(), m_connections, it);
                it = next;
            }
        }
        for (Connection& connection : finished)
            connection.thread.join();
    }

    // Reads more bytes into buffer; false on close, error, stop or idle limit.
    bool Receive(int fd, std::string& buffer)
    {
        const auto deadline = std::chrono::steady_clock::now() + kIdleLimit;
        while (!Stopping() && std::chrono::steady_clock::now() < deadline)
        {
            pollfd entry{fd, POLLIN, 0};
            const int ready = ::poll(&entry, 1, int(kPollStep.count()));
            if (ready < 0 && errno != EINTR)
                return false;
            if (ready <= 0)
                continue;
            char chunk[16384];
            const ssize_t count = ::recv(fd, chunk, sizeof(chunk), 0);
            if (count <= 0)
                return false;
            buffer.append(chunk, size_t(count));
            return true;
        }
        return false;
    }

    static bool SendAll(int fd, std::string_view bytes)
    {
        while (!bytes.empty())
        {
            const ssize_t count = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            bytes.remove_prefix(size_t(count));
        }
        return true;
    }

    // Takes one line ending in CR LF off the front of buffer, reading more as needed.
    bool ReadLine(int fd, std::string& buffer, std::string& line)
    {
        size_t end;
        while ((end = buffer.find("\r\n")) == std::string::npos)
        {
            if (buffer.size() > kMaxHeaderBytes || !Receive(fd, buffer))
                return false;
        }
        line = buffer.substr(0, end);
        buffer.erase(0, end + 2);
        return true;
    }

    bool ReadBytes(int fd, std::string& buffer, size_t count, std::string& out)
    {
        while (buffer.size() < count)
            if (!Receive(fd, buffer))
                return false;
        out.append(buffer, 0, count);
        buffer.erase(0, count);
        return true;
    }

    static bool ParseSize(const std::string& text, int base, size_t& out)
    {
        if (text.empty())
            return false;
        char* end = nullptr;
        errno = 0;
        const unsigned long long value = std::strtoull(text.c_str(), &end, base);
        if (errno != 0 || end == text.c_str())
            return false;
        out = size_t(value);
        return true;
    }

    // Reads one request; false when the connection is to be closed.
    bool ReadRequest(int fd, std::string& buffer, HttpTestRequest& request)
    {
        std::string line;
        if (!ReadLine(fd, buffer, line))
            return false;
        const size_t firstBlank = line.find(' ');
        const size_t secondBlank = line.find(' ', firstBlank + 1);
        if (firstBlank == std::string::npos || secondBlank == std::string::npos)
            return false;
        request.method = line.substr(0, firstBlank);
        request.target = line.substr(firstBlank + 1, secondBlank - firstBlank - 1);
        request.version = line.substr(secondBlank + 1);
        request.path = request.target.substr(0, request.target.find('?'));
        for (;;)
        {
            if (!ReadLine(fd, buffer, line))
                return false;
            if (line.empty())
                break;
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                return false;
            const std::string name = line.substr(0, colon);
            const size_t valueStart = line.find_first_not_of(" \t", colon + 1);
            const std::string value =
                valueStart == std::string::npos ? std::string() : line.substr(valueStart);
            auto [it, inserted] = request.headers.emplace(name, value);
            if (!inserted)
                it->second += ", " + value;
        }
        if (request.Header("Expect") == "100-continue" && !SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n"))
            return false;
        if (request.Header("Transfer-Encoding").find("chunked") != std::string::npos)
        {
            request.chunked = true;
            for (;;)
            {
                size_t size = 0;
                if (!ReadLine(fd, buffer, line) || !ParseSize(line.substr(0, line.find(';')), 16, size) ||
                    request.body.size() + size > kMaxBodyBytes)
                    return false;
                if (size == 0)
                    break;
                if (!ReadBytes(fd, buffer, size, request.body) || !ReadLine(fd, buffer, line) ||
                    !line.empty())
                    return false;
            }
            do // trailer lines up to the blank one
            {
                if (!ReadLine(fd, buffer, line))
                    return false;
            } while (!line.empty());
        }
        else if (request.HasHeader("Content-Length"))
        {
            size_t size = 0;
            if (!ParseSize(request.Header("Content-Length"), 10, size) || size > kMaxBodyBytes ||
                !ReadBytes(fd, buffer, size, request.body))
                return false;
        }
        return true;
    }

    static const char* ReasonOf(int status)
    {
        switch (status)
        {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 206:
            return "Partial Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 416:
            return "Range Not Satisfiable";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
        }
    }

    // Narrows the response to the range the request asks for ("bytes=N-" or "bytes=N-M").
    static void ApplyRange(const HttpTestRequest& request, HttpTestResponse& response)
    {
        const std::string range = request.Header("Range");
        if (range.rfind("bytes=", 0) != 0)
            return;
        const std::string rangeText = range.substr(6);
        const size_t dash = rangeText.find('-');
        size_t first = 0;
        if (dash == std::string::npos || !ParseSize(rangeText.substr(0, dash), 10, first))
            return;
        const size_t total = response.body.size();
        size_t last = total == 0 ? 0 : total - 1;
        if (dash + 1 < rangeText.size() && ParseSize(rangeText.substr(dash + 1), 10, last))
            last = std::min(last, total == 0 ? 0 : total - 1);
        if (first >= total || last < first)
        {
            response.status = 416;
            response.headers.emplace_back("Content-Range", "bytes */" + std::to_string(total));
            response.body.clear();
            return;
        }
        response.status = 206;
        response.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" +
                                                           std::to_string(last) + "/" +
                                                           std::to_string(total));
        response.body = response.body.substr(first, last - first + 1);
    }

    // Sends the response; false when the connection is to be closed.
    bool SendResponse(int fd, const HttpTestRequest& request, HttpTestResponse response)
    {
        if (response.pauseBeforeResponse.count() > 0 && !Pause(response.pauseBeforeResponse))
            return false;
        if (!response.raw.empty())
        {
            SendAll(fd, response.raw);
            return false;
        }
        if (response.ranges && !response.gzip)
            ApplyRange(request, response);
        if (response.gzip)
        {
            response.body = Gzip(response.body);
            response.headers.emplace_back("Content-Encoding", "gzip");
        }
        const bool bodyless = request.method == "HEAD" || response.status == 204 || response.status == 304 ||
                              response.status < 200;
        if (response.chunked)
            response.headers.emplace_back("Transfer-Encoding", "chunked");
        else if (response.status != 204 && response.status != 304)
            response.headers.emplace_back("Content-Length", std::to_string(response.body.size()));
        const bool close = response.closeConnection || request.Header("Connection") == "close";
        if (close)
            response.headers.emplace_back("Connection", "close");

        std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " +
                           (response.reason.empty() ? ReasonOf(response.status) : response.reason) + "\r\n";
        for (const auto& [name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        head += "\r\n";
        if (!SendAll(fd, head))
            return false;
        if (!bodyless)
        {
            const size_t pieceSize = std::max<size_t>(response.pieceSize, 1);
            for (size_t offset = 0; offset < response.body.size(); offset += pieceSize)
            {
                if (offset > 0 && response.pauseBetweenPieces.count() > 0 &&
                    !Pause(response.pauseBetweenPieces))
                    return false;
                const std::string_view piece = std::string_view(response.body).substr(offset, pieceSize);
                if (response.chunked)
                {
                    char size[32];
                    std::snprintf(size, sizeof(size), "%zx\r\n", piece.size());
                    if (!SendAll(fd, size) || !SendAll(fd, piece) || !SendAll(fd, "\r\n"))
                        return false;
                }
                else if (!SendAll(fd, piece))
                    return false;
            }
            if (response.chunked && !SendAll(fd, "0\r\n\r\n"))
                return false;
        }
        return !close;
    }

    void ServeConnection(int fd)
    {
        std::string buffer;
        for (;;)
        {
            HttpTestRequest request;
            if (!ReadRequest(fd, buffer, request))
                return;
            HttpTestHandler handler;
            {
                std::lock_guard lock(m_mutex);
                m_requests.push_back(request);
                auto it = m_handlers.find(request.path);
                if (it != m_handlers.end())
                    handler = it->second;
            }
            m_wake.notify_all();
            HttpTestResponse response;
            if (handler)
                response = handler(request);
            else
            {
                response.status = 404;
                response.body = "not found";
            }
            if (!SendResponse(fd, request, std::move(response)))
                return;
        }
    }

    int m_listenFd = -1;
    uint16_t m_port = 0;
    std::thread m_listener;
    mutable std::mutex m_mutex; // guards everything below
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::map<std::string, HttpTestHandler> m_handlers;
    std::vector<HttpTestRequest> m_requests;
    std::list<Connection> m_connections;
    std::set<int> m_openFds;
    size_t m_connectionCount = 0;
};
} // namespace ox::test
