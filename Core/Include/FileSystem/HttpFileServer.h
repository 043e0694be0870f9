#pragma once

// The developer HTTP file server: serves the files of the file map over HTTP
// on 127.0.0.1, so that tools and browsers on the same machine fetch exactly
// the bytes the game reads, whole (200) or as one byte range (206). Off until
// the file system enables it. Every step is logged with the prefix "[HTTP/FS]".
//
// Only bare file names are served, and only through the file source the
// owner gives. The request target loses its query ("?...") and its %XX
// escapes are decoded before the name is checked: a name holding '/', '\',
// ':' or a NUL byte, the name "..", or a name the source does not know is
// answered 404 (HttpRequestHead.h reads the head and checks the name). A
// request line and headers longer than 8 KiB, anything but "GET ...
// HTTP/1.1", a malformed "Range", and a head that is not complete within
// kRequestHeadTimeoutMs of the connection close it without an answer.
//
// Threads: one listening task, and one task per connection (at most
// kMaxConnections at once; further clients wait, unaccepted, until one ends).
// Stop asks all of them to end, closes their sockets and waits for them.

#include "Threading/Mutex.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class IAsyncTask;
class ISocket;
class IStream;
struct SHttpRequestHead;

// The media type for a path's extension (the dot included, exact case);
// "application/octet-stream" for an unknown or missing extension.
const char* GetHttpContentType(std::string_view path);

// "0" for 0, else "%.1f" and the unit (B, kB, MB, GB, TB) of powers of 1024.
std::string FormatByteSize(uint64_t bytes);

class CHttpFileServer
{
public:
    // Answers a readable, seekable stream over the named file, or empty when
    // the name is unknown. Called from the connection threads.
    using FileSource = std::function<std::shared_ptr<IStream>(std::string_view name)>;

    static constexpr size_t kMaxConnections = 64;
    static constexpr uint32_t kRequestHeadTimeoutMs = 5000;

    explicit CHttpFileServer(FileSource source);
    // Stops the server.
    ~CHttpFileServer();
    CHttpFileServer(const CHttpFileServer&) = delete;
    CHttpFileServer& operator=(const CHttpFileServer&) = delete;

    // Listens on 127.0.0.1:port (port 0: the system chooses). A request path
    // must begin with '/' and the prefix (when given), and the name served is
    // what follows them. True when listening (also when it already was).
    bool Start(int32_t port, std::string_view prefix = {});
    // Start on the first port of first..last that can be taken; the port, or
    // -1 when none could.
    int32_t StartOnFreePort(int32_t first, int32_t last);
    void Stop();
    bool IsRunning();
    // The port listened on, or -1.
    int32_t GetPort();

private:
    struct SConnection
    {
        std::shared_ptr<IAsyncTask> m_Task;
        std::shared_ptr<ISocket> m_Socket;
    };

    void Listen(const std::shared_ptr<IAsyncTask>& task);
    void HandleRequest(const std::shared_ptr<IAsyncTask>& task, const std::shared_ptr<ISocket>& client);
    // Reads until the head is complete; false when the connection is to be
    // closed without an answer (refused, ended, cancelled or out of time).
    bool ReadRequestHead(IAsyncTask& task, ISocket& client, const std::string& clientText,
                         std::string& received, SHttpRequestHead& head);
    void RemoveConnection(const ISocket* client);

    const FileSource m_Source;
    Mutex m_Lock; // guards everything below
    std::shared_ptr<IAsyncTask> m_ListenTask;
    std::shared_ptr<ISocket> m_ListenSocket;
    std::vector<SConnection> m_Connections;
    std::condition_variable_any m_ConnectionEnded; // also when the listener is to stop
    std::string m_Prefix;
    int32_t m_Port = -1;
};
} // namespace ox
