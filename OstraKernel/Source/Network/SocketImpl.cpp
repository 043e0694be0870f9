#include "Network/SocketImpl.h"

#include "Threading/Thread.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace OX_KERNEL_NS
{
namespace Berkley
{
namespace
{
// Each wait of the connection thread holds the socket lock this long at most,
// so Close or a reset from another thread waits no longer than that.
constexpr int kConnectWaitSliceMs = 50;
constexpr uint32_t kConnectTimeoutMs = 30000;
constexpr int kListenBacklog = 10;
constexpr uint32_t kConnectThreadStackSize = 64 * 1024;

bool IsValidPort(int32_t port)
{
    return port >= 0 && port <= 65535;
}

// The first IPv4 address of a host name or dotted address.
bool Resolve(const char* host, in_addr& address)
{
    if (!host || !*host)
        return false;
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &results) != 0 || !results)
        return false;
    bool found = false;
    for (const addrinfo* entry = results; entry; entry = entry->ai_next)
    {
        if (entry->ai_family == AF_INET && entry->ai_addr && entry->ai_addrlen >= sizeof(sockaddr_in))
        {
            address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr;
            found = true;
            break;
        }
    }
    ::freeaddrinfo(results);
    return found;
}

sockaddr_in MakeAddress(uint32_t address, int32_t port)
{
    sockaddr_in result = {};
    result.sin_family = AF_INET;
    result.sin_addr.s_addr = address;
    result.sin_port = htons(static_cast<uint16_t>(port));
    return result;
}
} // namespace

// Waits on a thread of its own for one non-blocking connection attempt. The
// thread holds a reference to the handler until its very end, so the socket
// may drop the handler at any time (reset, a new connect, destruction) without
// waiting; the thread notices at its next wait that the socket no longer names
// it as its current handler and ends.
class SocketImpl::ConnectionHandler
{
public:
    explicit ConnectionHandler(std::weak_ptr<SocketImpl> socket) : m_socket(std::move(socket)) {}
    ConnectionHandler(const ConnectionHandler&) = delete;
    ConnectionHandler& operator=(const ConnectionHandler&) = delete;

    ~ConnectionHandler()
    {
        if (!m_thread.IsStarted())
            return;
        // Elsewhere than on the waiting thread, the last reference goes only
        // after the thread has dropped its own, so it is about to end.
        if (m_thread.GetId() == GetCurrentThreadId())
            m_thread.Close();
        else
            m_thread.Join();
    }

    bool Start(const std::shared_ptr<ConnectionHandler>& self)
    {
        m_startTime = Util::GetTimeMilliseconds();
        auto* reference = new std::shared_ptr<ConnectionHandler>(self);
        if (m_thread.Start(&ConnectionHandler::Run, kConnectThreadStackSize, reference))
            return true;
        delete reference;
        return false;
    }

private:
    static int Run(void* userData, Thread*)
    {
        std::shared_ptr<ConnectionHandler> handler;
        {
            std::unique_ptr<std::shared_ptr<ConnectionHandler>> reference(
                static_cast<std::shared_ptr<ConnectionHandler>*>(userData));
            handler = std::move(*reference);
        }
        for (;;)
        {
            // Only a weak hold between waits: a socket its owners let go of is
            // destroyed (and its handle closed) without waiting for the time-out.
            const std::shared_ptr<SocketImpl> socket = handler->m_socket.lock();
            if (!socket || !socket->WaitForConnection(handler.get(), handler->m_startTime))
                break;
        }
        return 0;
    }

    std::weak_ptr<SocketImpl> m_socket;
    uint32_t m_startTime = 0;
    Thread m_thread;
};

std::shared_ptr<SocketImpl> SocketImpl::Create()
{
    return std::shared_ptr<SocketImpl>(new SocketImpl());
}

SocketImpl::~SocketImpl()
{
    ScopedLock lock(m_lock);
    CloseAndReset(SocketError::Success);
}

int32_t SocketImpl::Fail(int32_t error)
{
    m_lastError.store(error, std::memory_order_release);
    return error;
}

void SocketImpl::SetHandle(int handle)
{
    std::unique_lock handleLock(m_handleLock);
    m_handle = handle;
}

void SocketImpl::CloseAndReset(int32_t error)
{
    // The fields first: whoever sees the state closed sees the outcome with it.
    m_address.store(0, std::memory_order_release);
    m_port.store(0, std::memory_order_release);
    m_lastError.store(error, std::memory_order_release);
    m_state.store(SocketState::Closed, std::memory_order_release);
    const int handle = m_handle;
    if (handle >= 0)
    {
        // Calls that have not reached the handle yet stop at the state; a
        // call blocked on it is woken by the shutdown, and the exclusive lock
        // waits for it to leave before the descriptor is given back.
        ::shutdown(handle, SHUT_RDWR);
        SetHandle(-1);
        ::close(handle);
    }
    m_connection.reset();
}

bool SocketImpl::ApplyBlocking(int handle, bool blocking)
{
    const int flags = ::fcntl(handle, F_GETFL);
    if (flags < 0)
        return false;
    const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return wanted == flags || ::fcntl(handle, F_SETFL, wanted) == 0;
}

int32_t SocketImpl::Connect(const char* host, int32_t port)
{
    ScopedLock lock(m_lock);
    if (m_state.load(std::memory_order_acquire) != SocketState::Closed)
        return Fail(SocketError::WrongState);
    in_addr remote = {};
    if (!Resolve(host, remote))
        return Fail(SocketError::UnknownHost);
    if (!IsValidPort(port))
        return Fail(SocketError::ConnectFailed);

    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle < 0)
        return Fail(SocketError::CannotCreate);
    SetHandle(handle);
    const bool blocking = m_blocking.load(std::memory_order_acquire);
    if (!ApplyBlocking(handle, blocking))
    {
        CloseAndReset(SocketError::CannotCreate);
        return SocketError::CannotCreate;
    }

    m_address.store(remote.s_addr, std::memory_order_release);
    m_port.store(port, std::memory_order_release);
    m_state.store(SocketState::Connecting, std::memory_order_release);
    m_connection.reset();

    const sockaddr_in target = MakeAddress(remote.s_addr, port);
    if (::connect(handle, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0)
    {
        Fail(SocketError::Success);
        m_state.store(SocketState::Connected, std::memory_order_release);
        return SocketError::Success;
    }
    if (blocking || errno != EINPROGRESS)
    {
        CloseAndReset(SocketError::ConnectFailed);
        return SocketError::ConnectFailed;
    }

    // The waiting thread first takes the socket lock, which this call holds
    // until it returns: it never sees the attempt before it is fully set up.
    auto handler = std::make_shared<ConnectionHandler>(weak_from_this());
    m_connection = handler;
    if (!handler->Start(handler))
    {
        CloseAndReset(SocketError::ConnectFailed);
        return SocketError::ConnectFailed;
    }
    return Fail(SocketError::Success);
}

bool SocketImpl::WaitForConnection(const ConnectionHandler* handler, uint32_t startTime)
{
    ScopedLock lock(m_lock);
    if (m_connection.get() != handler || m_state.load(std::memory_order_acquire) != SocketState::Connecting)
        return false;

    pollfd waited = {};
    waited.fd = m_handle;
    waited.events = POLLOUT;
    const int ready = ::poll(&waited, 1, kConnectWaitSliceMs);
    if (ready > 0)
    {
        // The attempt has ended; writability alone does not say how, the
        // pending socket error does.
        int error = 0;
        socklen_t length = sizeof(error);
        if (::getsockopt(m_handle, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
        {
            Fail(SocketError::Success);
            m_state.store(SocketState::Connected, std::memory_order_release);
            return false;
        }
    }
    else if ((ready == 0 || errno == EINTR) && Util::GetTimeMilliseconds() - startTime < kConnectTimeoutMs)
    {
        return true;
    }
    CloseAndReset(SocketError::ConnectFailed);
    return false;
}

int32_t SocketImpl::Bind(const char* address, int32_t port)
{
    ScopedLock lock(m_lock);
    if (m_state.load(std::memory_order_acquire) != SocketState::Closed)
        return Fail(SocketError::WrongState);
    if (!IsValidPort(port))
        return Fail(SocketError::BindFailed);

    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle < 0)
        return Fail(SocketError::CannotCreate);
    SetHandle(handle);
    const int reuse = 1;
    ::setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));

    uint32_t local = htonl(INADDR_ANY);
    if (address && !ParseAddress(address, local))
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Berkley::SocketImpl::Bind"), 0, "Failed to convert %s to address.",
                     address);

    sockaddr_in bound = MakeAddress(local, port);
    if (::bind(handle, reinterpret_cast<const sockaddr*>(&bound), sizeof(bound)) != 0 ||
        ::listen(handle, kListenBacklog) != 0)
    {
        CloseAndReset(SocketError::BindFailed);
        return SocketError::BindFailed;
    }
    // Port 0 asks the system for a free port: callers need to know which.
    socklen_t length = sizeof(bound);
    if (port == 0 && ::getsockname(handle, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
        port = ntohs(bound.sin_port);

    m_address.store(local, std::memory_order_release);
    m_port.store(port, std::memory_order_release);
    Fail(SocketError::Success);
    m_state.store(SocketState::Listening, std::memory_order_release);
    return SocketError::Success;
}

int32_t SocketImpl::Accept(std::shared_ptr<ISocket>& accepted)
{
    if (m_state.load(std::memory_order_acquire) != SocketState::Listening)
        return Fail(SocketError::WrongState);

    sockaddr_in peer = {};
    int handle = -1;
    int failure = 0;
    {
        std::shared_lock handleLock(m_handleLock);
        if (m_handle < 0)
            return Fail(SocketError::WrongState);
        do
        {
            socklen_t length = sizeof(peer);
            handle = ::accept4(m_handle, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        } while (handle < 0 && errno == EINTR);
        failure = errno;
    }
    if (handle < 0)
        return Fail(failure == EAGAIN || failure == EWOULDBLOCK ? SocketError::WouldBlock
                                                                : SocketError::AcceptFailed);

    // Accepted descriptors do not inherit the listener's non-blocking mode,
    // which matches the new object's blocking flag.
    std::shared_ptr<SocketImpl> socket = Create();
    {
        ScopedLock lock(socket->m_lock);
        socket->SetHandle(handle);
        socket->m_address.store(peer.sin_addr.s_addr, std::memory_order_release);
        socket->m_port.store(m_port.load(std::memory_order_acquire), std::memory_order_release);
        socket->m_state.store(SocketState::Connected, std::memory_order_release);
    }
    accepted = std::move(socket);
    return Fail(SocketError::Success);
}

bool SocketImpl::SetBlocking(bool blocking)
{
    ScopedLock lock(m_lock);
    if (m_handle >= 0 && !ApplyBlocking(m_handle, blocking))
        return false;
    m_blocking.store(blocking, std::memory_order_release);
    return true;
}

int32_t SocketImpl::Receive(void* buffer, size_t size)
{
    if (m_state.load(std::memory_order_acquire) != SocketState::Connected)
        return Fail(SocketError::WrongState);
    if (!buffer && size != 0)
    {
        Fail(SocketError::ReceiveFailed);
        return -1;
    }

    ssize_t received = -1;
    int failure = 0;
    {
        std::shared_lock handleLock(m_handleLock);
        if (m_handle < 0)
            return Fail(SocketError::WrongState);
        do
            received = ::recv(m_handle, buffer, std::min<size_t>(size, INT32_MAX), 0);
        while (received < 0 && errno == EINTR);
        failure = errno;
    }
    if (received >= 0)
    {
        Fail(SocketError::Success);
        return static_cast<int32_t>(received);
    }
    if (failure == EAGAIN || failure == EWOULDBLOCK)
    {
        Fail(SocketError::WouldBlock);
        return 0;
    }
    Fail(failure == ECONNRESET ? SocketError::ConnectionReset : SocketError::ReceiveFailed);
    return -1;
}

bool SocketImpl::WaitForReceive(uint32_t milliseconds)
{
    if (m_state.load(std::memory_order_acquire) != SocketState::Connected)
        return false;
    std::shared_lock handleLock(m_handleLock);
    if (m_handle < 0)
        return false;
    // poll takes an int: longer waits are cut to its largest value.
    const int timeout = int(std::min<uint32_t>(milliseconds, INT_MAX));
    pollfd waited = {};
    waited.fd = m_handle;
    waited.events = POLLIN;
    int ready;
    do
        ready = ::poll(&waited, 1, timeout);
    while (ready < 0 && errno == EINTR);
    // A failure of poll itself is left for Receive to report.
    return ready != 0;
}

int32_t SocketImpl::Send(const void* bytes, size_t length)
{
    if (m_state.load(std::memory_order_acquire) != SocketState::Connected)
        return Fail(SocketError::WrongState);
    if (!bytes && length != 0)
    {
        Fail(SocketError::SendFailed);
        return -1;
    }

    ssize_t sent = -1;
    int failure = 0;
    {
        std::shared_lock handleLock(m_handleLock);
        if (m_handle < 0)
            return Fail(SocketError::WrongState);
        // A peer that has gone must give an error code, not SIGPIPE (which
        // would end the process).
        do
            sent = ::send(m_handle, bytes, std::min<size_t>(length, INT32_MAX), MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        failure = errno;
    }
    if (sent >= 0)
    {
        Fail(SocketError::Success);
        return static_cast<int32_t>(sent);
    }
    if (failure == EAGAIN || failure == EWOULDBLOCK)
    {
        Fail(SocketError::SendWouldBlock);
        return 0;
    }
    Fail(failure == ECONNRESET || failure == EPIPE ? SocketError::ConnectionReset : SocketError::SendFailed);
    return -1;
}

void SocketImpl::Close()
{
    ScopedLock lock(m_lock);
    if (m_state.load(std::memory_order_acquire) != SocketState::Closed)
        CloseAndReset(SocketError::Success);
}

bool SocketImpl::ParseAddress(const char* text, uint32_t& address)
{
    if (!text)
        return false;
    uint8_t bytes[4];
    const char* cursor = text;
    for (int part = 0; part < 4; ++part)
    {
        if (part > 0 && *cursor++ != '.')
            return false;
        if (*cursor < '0' || *cursor > '9')
            return false;
        if (cursor[0] == '0' && cursor[1] >= '0' && cursor[1] <= '9')
            return false; // a leading zero
        unsigned value = 0;
        int digits = 0;
        for (; *cursor >= '0' && *cursor <= '9'; ++cursor)
        {
            if (++digits > 3)
                return false;
            value = value * 10 + static_cast<unsigned>(*cursor - '0');
        }
        if (value > 255)
            return false;
        bytes[part] = static_cast<uint8_t>(value);
    }
    if (*cursor != '\0')
        return false;
    std::memcpy(&address, bytes, sizeof(bytes));
    return true;
}
} // namespace Berkley

std::shared_ptr<ISocket> CreateSocket()
{
    return Berkley::SocketImpl::Create();
}
} // namespace OX_KERNEL_NS
