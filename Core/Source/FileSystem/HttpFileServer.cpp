#include "FileSystem/HttpFileServer.h"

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
constexpr std::string_view kRequestMethod = "GET ";
constexpr std::string_view kRequestVersion = " HTTP/1.1";
constexpr std::string_view kRangeUnit = "bytes=";
constexpr std::string_view kBlanks = " \t\r\n";

// The peer's address "a.b.c.d" from the address in network byte order.
std::string FormatAddress(uint32_t address)
{
    uint8_t bytes[4];
    std::memcpy(bytes, &address, sizeof(bytes));
    return Util::Format("%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
}

// A decimal number of at most 32 bits; false for anything else.
bool ParsePosition(std::string_view text, uint32_t& out)
{
    if (text.empty())
        return false;
    uint64_t value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint64_t(c - '0');
        if (value > UINT32_MAX)
            return false;
    }
    out = uint32_t(value);
    return true;
}

// A name the file map can hold and nothing else: no folders, no drive or
// location prefix, no way up, no NUL that would end the name early.
bool IsServableName(std::string_view name)
{
    return !name.empty() && name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

struct SRangeRequest
{
    bool m_Present = false;
    bool m_HasFirst = false; // false: a suffix range, the last m_Last bytes
    bool m_HasLast = false;
    uint32_t m_First = 0;
    uint32_t m_Last = 0;
};

// "bytes=first-last", "bytes=first-" or "bytes=-count"; false for anything
// else (also several ranges).
bool ParseRange(std::string_view value, SRangeRequest& range)
{
    if (value.substr(0, kRangeUnit.size()) != kRangeUnit)
        return false;
    const std::string_view spec = value.substr(kRangeUnit.size());
    const size_t dash = spec.find('-');
    if (dash == std::string_view::npos)
        return false;
    const std::string first = Util::Trim(spec.substr(0, dash));
    const std::string last = Util::Trim(spec.substr(dash + 1));
    range.m_Present = true;
    range.m_HasFirst = !first.empty();
    range.m_HasLast = !last.empty();
    if (range.m_HasFirst && !ParsePosition(first, range.m_First))
        return false;
    if (range.m_HasLast && !ParsePosition(last, range.m_Last))
        return false;
    return range.m_HasFirst || range.m_HasLast;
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
        if (m_Connections.size() >= kMaxConnections)
        {
            OX_LOG_ERROR(kListenName, 0, "[HTTP/FS] Server: Too many connections; closing a new one.");
            client->Close();
            continue;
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
            return;
        }
    }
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

    // The request line and the headers, up to the empty line.
    std::string received;
    size_t consumed = 0; // bytes of whole lines taken from received
    std::string path;
    bool haveRequestLine = false;
    bool headersComplete = false;
    SRangeRequest range;
    std::string rangeValue;
    bool haveRange = false;
    char buffer[kPieceSize];
    while (!headersComplete && !task->IsCancelled())
    {
        const int32_t got = client->Receive(buffer, sizeof(buffer));
        if (got <= 0)
            return;
        received.append(buffer, size_t(got));
        for (;;)
        {
            const size_t end = received.find('\n', consumed);
            if (end == std::string::npos)
                break;
            if (end + 1 > kMaxHeaderBytes)
                return;
            std::string_view line(received.data() + consumed, end - consumed);
            consumed = end + 1;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            const std::string lineText(line);
            OX_LOG_DEBUG(kHandleName, 0, "[HTTP/FS] Headers: %s", lineText.c_str());
            if (!haveRequestLine)
            {
                if (line.size() < kRequestMethod.size() + kRequestVersion.size() ||
                    line.substr(0, kRequestMethod.size()) != kRequestMethod ||
                    line.substr(line.size() - kRequestVersion.size()) != kRequestVersion)
                    return;
                path = line.substr(kRequestMethod.size(),
                                   line.size() - kRequestMethod.size() - kRequestVersion.size());
                haveRequestLine = true;
                continue;
            }
            if (line.empty())
            {
                headersComplete = true;
                break;
            }
            const size_t colon = line.find(':');
            if (colon == std::string_view::npos)
                continue;
            if (Util::Trim(line.substr(0, colon), kBlanks) == "Range")
            {
                rangeValue = Util::Trim(line.substr(colon + 1), kBlanks);
                haveRange = true;
            }
        }
        if (!headersComplete && received.size() >= kMaxHeaderBytes)
            return;
    }
    if (!headersComplete || task->IsCancelled() || path.empty())
        return;
    if (haveRange && !ParseRange(rangeValue, range))
        return;

    // The name: the path without its leading '/' and the prefix.
    std::string name;
    if (path[0] == '/' && std::string_view(path).substr(1, m_Prefix.size()) == m_Prefix)
        name = path.substr(1 + m_Prefix.size());
    std::shared_ptr<IStream> stream;
    if (IsServableName(name) && m_Source)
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
                         clientText.c_str(), path.c_str(), rangeValue.c_str());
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
