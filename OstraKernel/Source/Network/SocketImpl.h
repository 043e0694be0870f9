#pragma once

// The Berkeley-sockets implementation behind ISocket. Internal to the kernel;
// other code creates sockets through CreateSocket.
//
// Locking: the socket lock (m_lock) serialises every change of state and
// handle: Connect holds it for the whole call, the connection thread for each
// 50 ms wait, Bind, Close and resets for their changes. Receive,
// WaitForReceive, Send, Accept and SetBlocking hold the handle lock shared
// while they use the handle; the handle is replaced or closed only with the
// socket lock held and the handle lock held exclusively, after a shutdown has
// woken any call blocked on it, so no call ever works on a descriptor that was
// closed (and perhaps reused).
// The fields the getters read are atomic.

#include "Network/Socket.h"
#include "Threading/Mutex.h"

#include <atomic>
#include <memory>
#include <shared_mutex>

namespace OX_KERNEL_NS::Berkley
{
class SocketImpl final : public ISocket, public std::enable_shared_from_this<SocketImpl>
{
public:
    static std::shared_ptr<SocketImpl> Create();
    ~SocketImpl() override;

    int32_t Connect(const char* host, int32_t port) override;
    int32_t Bind(const char* address, int32_t port) override;
    int32_t Accept(std::shared_ptr<ISocket>& accepted) override;
    bool SetBlocking(bool blocking) override;
    int32_t Receive(void* buffer, size_t size) override;
    bool WaitForReceive(uint32_t milliseconds) override;
    int32_t Send(const void* bytes, size_t length) override;
    void Close() override;
    int32_t GetLastError() const override { return m_lastError.load(std::memory_order_acquire); }
    SocketState GetState() const override { return m_state.load(std::memory_order_acquire); }
    uint32_t GetAddress() const override { return m_address.load(std::memory_order_acquire); }
    int32_t GetPort() const override { return m_port.load(std::memory_order_acquire); }

    // A dotted IPv4 address: exactly four decimal parts 0..255 separated by
    // single dots, without leading zeros ("0" itself is allowed), nothing else.
    // The parts become the address bytes in text order (network byte order).
    // The output is left untouched when the text is refused.
    static bool ParseAddress(const char* text, uint32_t& address);

    class ConnectionHandler;

private:
    SocketImpl() = default;

    // Sets the error code and returns it.
    int32_t Fail(int32_t error);
    // Shuts the handle down and closes it, drops the connection handler and
    // sets state, address and port to 0 and the error to the one given; the
    // socket lock is held.
    void CloseAndReset(int32_t error);
    // Replaces the handle; the socket lock is held.
    void SetHandle(int handle);
    bool ApplyBlocking(int handle, bool blocking);
    // One wait of the connection thread for the attempt it serves. Returns
    // true to wait again.
    bool WaitForConnection(const ConnectionHandler* handler, uint32_t startTime);

    Mutex m_lock;
    mutable std::shared_mutex m_handleLock;
    int m_handle = -1;
    std::atomic<SocketState> m_state{SocketState::Closed};
    std::atomic<uint32_t> m_address{0};
    std::atomic<int32_t> m_port{0};
    std::atomic<int32_t> m_lastError{0};
    std::atomic<bool> m_blocking{true};
    // The waiter of the current non-blocking connect; guarded by m_lock. A
    // waiter that finds another (or none) here has been cancelled.
    std::shared_ptr<ConnectionHandler> m_connection;
};
} // namespace OX_KERNEL_NS::Berkley
