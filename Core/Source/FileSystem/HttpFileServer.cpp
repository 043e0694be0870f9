#include "FileSystem/HttpFileServer.h"

#include "FileSystem/HttpRequestHead.h"

#include "IO/BaseStream.h"
#include "IO/IStream.h"
#include "Network/Socket.h"
#include "Threading/IAsyncTask.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace ox
{
namespace
{
constexpr const char* kStartName = "ox::CHttpFileServer::Start";
constexpr const char* kStopName = "ox::CHttpFileServer::Stop";
constexpr const char* kListenName = "ox::CHttpFileServer::Listen";
constexpr const char* kHandleName = "ox::CHttpFileServer::HandleRequest";

constexpr size_t kPieceSize = 4096;
// A failing accept is retried after this pause instead of at once.
constexpr auto kAcceptRetryPause = std::chrono::milliseconds(100);

// The peer's address "a.b.c.d" from the address in network byte order.
std::string FormatAddress(uint32_t address)
{
    uint8_t bytes[4];
    std::memcpy(bytes, &address, sizeof(bytes));
    return Util::Format("%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
}

bool SendAll(ISocket& socket, const void* bytes, size_t length)
{
    const char* cursor = static_cast<const char*>(bytes);
    while (length != 0)
    {
        const int32_t sent = socket.Send(cursor, length);
        if (sent <= 0)
            return false;
        cursor += sent;
        length -= size_t(sent);
    }
    return true;
}
} // namespace

std::string FormatByteSize(uint64_t bytes)
{
    if (bytes == 0)
        return "0";
    static const char* const kUnits[] = {"B", "kB", "MB", "GB", "TB"};
    size_t unit = 0;
    uint64_t scale = 1;
    while (unit + 1 < std::size(kUnits) && bytes / scale >= 1024)
    {
        scale *= 1024;
        ++unit;
    }
    return Util::Format("%.1f %s", double(float(double(bytes) / double(scale))), kUnits[unit]);
}

CHttpFileServer::CHttpFileServer(FileSource source) : m_Source(std::move(source)) {}

CHttpFileServer::~CHttpFileServer()
{
    Stop();
}

bool CHttpFileServer::Start(int32_t port, std::string_view prefix)
{
    ScopedLock lock(m_Lock);
    if (m_ListenSocket)
        return true;
    if (port < 0 || port > 65535)
    {
        OX_LOG_ERROR(kStartName, 0,
                     "[HTTP/FS] Server: Invalid port number. Should be value in range [0..65535] but got %d",
                     port);
        return false;
    }
    m_Prefix = prefix;

    std::shared_ptr<ISocket> socket = CreateSocket();
    if (!socket)
    {
        OX_LOG_ERROR(kStartName, 0, "[HTTP/FS] Server: Failed to create socket.");
        return false;
    }
    // The loopback address only: the server hands out any mapped file.
    if (socket->Bind("127.0.0.1", port) != SocketError::Success)
    {
        OX_LOG_ERROR(kStartName, 0, "[HTTP/FS] Server: Failed to bind socket to port.");
        return false;
    }

    std::shared_ptr<IAsyncTask> task = CreateAsyncTask();
    task->SetCancelable(true);
    task->SetWork([this](const std::shared_ptr<IAsyncTask>& self) { Listen(self); });
    m_ListenSocket = socket;
    m_ListenTask = task;
    m_Port = socket->GetPort();
    if (!task->RunAsync(0))
    {
        socket->Close();
        m_ListenSocket.reset();
        m_ListenTask.reset();
        m_Port = -1;
        OX_LOG_ERROR(kStartName, 0, "[HTTP/FS] Server: Failed to create server thread.");
        return false;
    }
    OX_LOG_INFO(kStartName, 0, "[HTTP/FS] Server: Started.");
    return true;
}

int32_t CHttpFileServer::StartOnFreePort(int32_t first, int32_t last)
{
    for (int32_t port = first; port <= last; ++port)
    {
        if (Start(port))
            return GetPort();
    }
    return -1;
}

void CHttpFileServer::Stop()
{
    std::shared_ptr<IAsyncTask> listenTask;
    {
        ScopedLock lock(m_Lock);
        if (!m_ListenSocket)
            return;
        // Everything is asked to end before anything is waited for; the
        // listener sees the request under this lock and takes no new client.
        m_ListenTask->Cancel();
        m_ConnectionEnded.notify_all();
        m_ListenSocket->Close();
        for (const SConnection& connection : m_Connections)
        {
            connection.m_Task->Cancel();
            connection.m_Socket->Close();
        }
        listenTask = m_ListenTask;
    }
    listenTask->Wait();

    // Connections end by removing themselves under the lock: wait outside it.
    std::vector<SConnection> connections;
    {
        ScopedLock lock(m_Lock);
        connections = m_Connections;
    }
    for (const SConnection& connection : connections)
        connection.m_Task->Wait();

    {
        ScopedLock lock(m_Lock);
        m_ListenTask.reset();
        m_ListenSocket.reset();
        m_Connections.clear();
        m_Port = -1;
    }
    OX_LOG_INFO(kStopName, 0, "[HTTP/FS] Server: Stopped.");
}

bool CHttpFileServer::IsRunning()
{
    ScopedLock lock(m_Lock);
    return m_ListenSocket != nullptr;
}

int32_t CHttpFileServer::GetPort()
{
    ScopedLock lock(m_Lock);
    return m_Port;
}

void CHttpFileServer::Listen(const std::shared_ptr<IAsyncTask>& task)
{
    std::shared_ptr<ISocket> listener;
    {
        ScopedLock lock(m_Lock);
        listener = m_ListenSocket;
    }
    while (listener && !task->IsCancelled())
    {
        {
            // While every place is taken, new clients wait in the system's
            // queue of the listening socket rather than being turned away; a
            // place frees up at the latest when a silent client's head
            // deadline passes.
            std::unique_lock lock(m_Lock);
            m_ConnectionEnded.wait(lock, [&]
                                   { return task->IsCancelled() || m_Connections.size() < kMaxConnections; });
            if (task->IsCancelled())
                break;
        }
        std::shared_ptr<ISocket> client;
        if (listener->Accept(client) != SocketError::Success || !client)
        {
            if (task->IsCancelled() || listener->GetState() != SocketState::Listening)
                break;
            OX_LOG_ERROR(kListenName, 0, "[HTTP/FS] Server: Accept failed.");
            std::this_thread::sleep_for(kAcceptRetryPause);
            continue;
        }

        ScopedLock lock(m_Lock);
        if (task->IsCancelled())
        {
            client->Close();
            break;
        }
        std::shared_ptr<IAsyncTask> connection = CreateAsyncTask();
        connection->SetCancelable(true);
        connection->SetWork([this, client](const std::shared_ptr<IAsyncTask>& self)
                            { HandleRequest(self, client); });
        // Listed before it runs, so that it always finds itself to remove.
        m_Connections.push_back({connection, client});
        if (!connection->RunAsync(0))
        {
            m_Connections.pop_back();
            client->Close();
            OX_LOG_ERROR(kListenName, 0, "[HTTP/FS] Server: Failed to create connection thread.");
        }
    }
}

void CHttpFileServer::RemoveConnection(const ISocket* client)
{
    ScopedLock lock(m_Lock);
    for (auto it = m_Connections.begin(); it != m_Connections.end(); ++it)
    {
        if (it->m_Socket.get() == client)
        {
            m_Connections.erase(it);
            m_ConnectionEnded.notify_all();
            return;
        }
    }
}

bool CHttpFileServer::ReadRequestHead(IAsyncTask& task, ISocket& client, const std::string& clientText,
                                      std::string& received, SHttpRequestHead& head)
{
    // One deadline for the whole head, not one per read: a client that sends
    // nothing, or a byte now and then, must not hold a connection for long.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestHeadTimeoutMs);
    EHttpHeadState state = EHttpHeadState::Incomplete;
    char buffer[kPieceSize];
    while (state == EHttpHeadState::Incomplete && !task.IsCancelled())
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !client.WaitForReceive(uint32_t(left.count())))
        {
            OX_LOG_INFO(kHandleName, 0, "[HTTP/FS] Server: [%s] No request within %u ms; closing.",
                        clientText.c_str(), unsigned(kRequestHeadTimeoutMs));
            return false;
        }
        const int32_t got = client.Receive(buffer, sizeof(buffer));
        if (got <= 0)
            return false;
        received.append(buffer, size_t(got));
        // Only a new line end can change the answer.
        if (std::memchr(buffer, '\n', size_t(got)) || received.size() >= kHttpRequestHeadMaxBytes)
            state = ParseHttpRequestHead(received, head);
    }
    for (std::string_view line : head.m_Lines)
        OX_LOG_DEBUG(kHandleName, 0, "[HTTP/FS] Headers: %.*s", int(line.size()), line.data());
    return state == EHttpHeadState::Complete && !task.IsCancelled();
}

void CHttpFileServer::HandleRequest(const std::shared_ptr<IAsyncTask>& task,
                                    const std::shared_ptr<ISocket>& client)
{
    // However the request ends, the socket closes and the connection leaves the list.
    struct SFinish
    {
        CHttpFileServer& m_Server;
        const std::shared_ptr<ISocket>& m_Client;
        ~SFinish()
        {
            m_Client->Close();
            m_Server.RemoveConnection(m_Client.get());
        }
    } finish{*this, client};

    const std::string clientText = FormatAddress(client->GetAddress());

    std::string received;
    SHttpRequestHead head;
    if (!ReadRequestHead(*task, *client, clientText, received, head))
        return;
    const SHttpByteRange& range = head.m_Range;
    const std::string& path = head.m_Target; // as sent, for the log
    std::shared_ptr<IStream> stream;
    const std::string name = GetHttpServableName(head.m_Path, m_Prefix);
    if (!name.empty() && m_Source)
        stream = m_Source(name);

    std::vector<std::string> header;
    uint64_t first = 0;
    uint64_t count = 0;
    uint32_t size = 0;
    if (!stream)
    {
        OX_LOG_ERROR(kHandleName, 0, "[HTTP/FS] Server: [%s / %s] File not found.", clientText.c_str(),
                     path.c_str());
        header.push_back("HTTP/1.1 404 Not Found");
    }
    else
    {
        size = stream->GetSize();
        uint64_t last = size == 0 ? 0 : uint64_t(size) - 1;
        bool satisfiable = true;
        if (range.m_Present)
        {
            if (!range.m_HasFirst)
            {
                // The last m_Last bytes.
                satisfiable = size != 0 && range.m_Last != 0;
                first = range.m_Last >= size ? 0 : size - range.m_Last;
            }
            else
            {
                satisfiable = range.m_First < size;
                first = range.m_First;
                if (range.m_HasLast && range.m_Last < last)
                    last = range.m_Last;
                if (last < first)
                    first = last = 0;
            }
        }
        const char* type = GetHttpContentType(name);
        if (!satisfiable)
        {
            OX_LOG_ERROR(kHandleName, 0, "[HTTP/FS] Server: [%s / %s] Range \"%s\" not satisfiable.",
                         clientText.c_str(), path.c_str(), head.m_RangeText.c_str());
            header.push_back("HTTP/1.1 416 Range Not Satisfiable");
            header.push_back(Util::Format("Content-Range: bytes */%u", size));
            stream.reset();
        }
        else
        {
            count = size == 0 ? 0 : last - first + 1;
            OX_LOG_INFO(kHandleName, 0, "[HTTP/FS] Server: [%s / %s] Sending%s file (%s)", clientText.c_str(),
                        path.c_str(), range.m_Present ? " partial" : "", FormatByteSize(count).c_str());
            if (range.m_Present)
            {
                header.push_back("HTTP/1.1 206 Partial Content");
                header.push_back(std::string("Content-Type: ") + type);
                header.push_back(Util::Format("Content-Length: %llu", (unsigned long long)count));
                header.push_back(Util::Format("Content-Range: bytes %llu-%llu/%u", (unsigned long long)first,
                                              (unsigned long long)last, size));
            }
            else
            {
                header.push_back("HTTP/1.1 200 OK");
                header.push_back(std::string("Content-Type: ") + type);
                header.push_back(Util::Format("Content-Length: %u", size));
            }
        }
    }
    header.push_back("Connection: close");

    std::string headerText;
    for (const std::string& line : header)
    {
        OX_LOG_DEBUG(kHandleName, 0, "[HTTP/FS] [%s / %s] Response header: %s", clientText.c_str(),
                     path.c_str(), line.c_str());
        headerText += line;
        headerText += "\r\n";
    }
    headerText += "\r\n";
    if (!SendAll(*client, headerText.data(), headerText.size()))
    {
        OX_LOG_ERROR(kHandleName, 0,
                     "[HTTP/FS] Server: [%s / %s] Connection interrupted while sending headers.",
                     clientText.c_str(), path.c_str());
        return;
    }
    if (!stream)
        return;

    char buffer[kPieceSize];
    uint64_t sent = 0;
    if (first == 0 || Internal::SeekAbsolute(*stream, uint32_t(first)))
    {
        while (sent < count && !task->IsCancelled())
        {
            const uint32_t piece = uint32_t(std::min<uint64_t>(count - sent, sizeof(buffer)));
            const uint32_t got = stream->Read(buffer, piece);
            if (got == 0 || !SendAll(*client, buffer, got))
                break;
            sent += got;
        }
    }
    if (sent == count)
        OX_LOG_INFO(kHandleName, 0, "[HTTP/FS] Server: [%s / %s] Completed.", clientText.c_str(),
                    path.c_str());
    else
        OX_LOG_INFO(kHandleName, 0, "[HTTP/FS] Server: [%s / %s] Connection interrupted after %s (%d%%)",
                    clientText.c_str(), path.c_str(), FormatByteSize(sent).c_str(), int(sent * 100 / count));
}
} // namespace ox
