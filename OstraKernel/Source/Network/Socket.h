#pragma once

// A thin IPv4 TCP socket: connect to a named host, or bind, listen and accept,
// then send and receive raw bytes, blocking or not. Every operation reports its
// outcome both as its result and as the socket's last error code.
//
// A non-blocking Connect returns 0 while the attempt is still under way; a
// short-lived kernel thread waits for it and moves the state to connected, or
// to closed with error ConnectFailed when it is refused, fails or takes longer
// than 30 seconds. Poll GetState to see the outcome.

#include "KernelNamespace.h"
#include "Utilities/NonCopyable.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace OX_KERNEL_NS
{
enum class SocketState : int32_t
{
    Closed = 0,
    Connecting = 1,
    Listening = 2,
    Connected = 3,
};

// The socket's error codes (-6 is not used).
namespace SocketError
{
inline constexpr int32_t Success = 0;
// The socket is in the wrong state for the operation.
inline constexpr int32_t WrongState = -1;
// The host name does not resolve to an IPv4 address.
inline constexpr int32_t UnknownHost = -2;
inline constexpr int32_t CannotCreate = -3;
// The connection was refused, failed, timed out or was cancelled (also a port
// outside 0..65535).
inline constexpr int32_t ConnectFailed = -4;
// Bind or listen failed (also a port outside 0..65535).
inline constexpr int32_t BindFailed = -5;
inline constexpr int32_t AcceptFailed = -7;
inline constexpr int32_t ReceiveFailed = -8;
inline constexpr int32_t SendFailed = -9;
// The peer reset the connection, or it is shut down for sending.
inline constexpr int32_t ConnectionReset = -10;
// Nothing to accept or receive now (the call would block).
inline constexpr int32_t WouldBlock = -11;
// Nothing can be sent now (the call would block).
inline constexpr int32_t SendWouldBlock = -12;
} // namespace SocketError

class ISocket : public NonCopyable
{
public:
    virtual ~ISocket() = default;

    // Connects to a host name or dotted address. Returns the error code (0 when
    // connected, or, in non-blocking mode, when the attempt is under way).
    virtual int32_t Connect(const char* host, int32_t port) = 0;
    // Binds to a dotted IPv4 address (null, or a text that is not one: any
    // address) and listens. Port 0 lets the system choose; GetPort then answers
    // the port it chose. The blocking flag is not applied to the listening
    // handle: call SetBlocking after Bind for a non-blocking listener.
    virtual int32_t Bind(const char* address, int32_t port) = 0;
    // The accepted socket starts connected and blocking.
    virtual int32_t Accept(std::shared_ptr<ISocket>& accepted) = 0;
    virtual bool SetBlocking(bool blocking) = 0;
    // The count received; 0 either when the peer closed the connection (error
    // 0) or when nothing has arrived on a non-blocking socket (error
    // WouldBlock); negative on failure. At most INT32_MAX bytes per call.
    virtual int32_t Receive(void* buffer, size_t size) = 0;
    // Waits at most the time given until Receive would not block: bytes have
    // arrived, the peer has closed the connection, or the socket has failed or
    // been closed (also by Close from another thread). False when the time ran
    // out, or when the socket is not connected.
    virtual bool WaitForReceive(uint32_t milliseconds) = 0;
    // The count sent, possibly less than the length; 0 when a non-blocking
    // socket cannot take anything now (error SendWouldBlock); negative on
    // failure. Never raises SIGPIPE.
    virtual int32_t Send(const void* bytes, size_t length) = 0;
    // Shuts the connection down and closes the handle; a Receive, Send or
    // Accept blocked on another thread returns.
    virtual void Close() = 0;
    virtual int32_t GetLastError() const = 0;
    virtual SocketState GetState() const = 0;
    // IPv4 address in network byte order: the remote host when connecting, the
    // local address when listening (0 for any), the peer when accepted.
    virtual uint32_t GetAddress() const = 0;
    // The port connected to or listened on; an accepted socket answers its
    // listener's port.
    virtual int32_t GetPort() const = 0;
};

// A new socket in the closed state.
std::shared_ptr<ISocket> CreateSocket();
} // namespace OX_KERNEL_NS
