#include "LogCapture.h"

#include "Network/Socket.h"
#include "Network/SocketImpl.h"
#include "Platform/Clock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using ox::SocketState;
namespace SocketError = ox::SocketError;

uint32_t AddressOf(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    const uint8_t bytes[4] = {a, b, c, d};
    uint32_t address;
    std::memcpy(&address, bytes, sizeof(address));
    return address;
}

const uint32_t kLoopback = AddressOf(127, 0, 0, 1);

// Polls the condition every millisecond for at most the time given.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::shared_ptr<ox::ISocket> Listen()
{
    std::shared_ptr<ox::ISocket> listener = ox::CreateSocket();
    EXPECT_EQ(listener->Bind("127.0.0.1", 0), SocketError::Success);
    EXPECT_NE(listener->GetPort(), 0);
    return listener;
}

struct Connection
{
    std::shared_ptr<ox::ISocket> client;
    std::shared_ptr<ox::ISocket> server;
};

Connection Connect(ox::ISocket& listener)
{
    Connection connection{ox::CreateSocket(), nullptr};
    EXPECT_EQ(connection.client->Connect("127.0.0.1", listener.GetPort()), SocketError::Success);
    EXPECT_EQ(listener.Accept(connection.server), SocketError::Success);
    return connection;
}

// A loopback port that nothing listens on (the system chose it, we let it go).
int32_t ClosedPort()
{
    std::shared_ptr<ox::ISocket> listener = Listen();
    const int32_t port = listener->GetPort();
    listener->Close();
    return port;
}

// A loopback listener that never answers: its accept queue is full, so the
// system drops further connection requests and a connect stays under way.
class SilentListener
{
public:
    SilentListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = kLoopback;
        socklen_t length = sizeof(address);
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, 0) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        for (int i = 0; i < 64; ++i)
        {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            m_fillers.push_back(filler);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), length);
            pollfd waited = {filler, POLLOUT, 0};
            if (::poll(&waited, 1, 200) == 0)
            {
                m_port = ntohs(address.sin_port);
                return;
            }
        }
    }
    ~SilentListener()
    {
        for (int filler : m_fillers)
            ::close(filler);
        ::close(m_listener);
    }

    // 0 when the queue could not be filled.
    int32_t GetPort() const { return m_port; }

private:
    int m_listener = -1;
    std::vector<int> m_fillers;
    int32_t m_port = 0;
};

TEST(SocketParseAddress, AcceptsOnlyFourPlainDecimalParts)
{
    const struct
    {
        const char* text;
        bool valid;
        uint32_t address;
    } cases[] = {
        {"127.0.0.1", true, AddressOf(127, 0, 0, 1)},
        {"0.0.0.0", true, 0},
        {"255.255.255.255", true, AddressOf(255, 255, 255, 255)},
        {"10.20.100.9", true, AddressOf(10, 20, 100, 9)},
        {"", false, 0},
        {"1.2.3", false, 0},
        {"1.2.3.4.5", false, 0},
        {"1.2.3.4.", false, 0},
        {".1.2.3.4", false, 0},
        {"1..2.3.4", false, 0},
        {"1.2..3", false, 0},
        {"256.0.0.1", false, 0},
        {"1.2.3.1000", false, 0},
        {"99999999999.1.1.1", false, 0},
        {"01.2.3.4", false, 0},
        {"1.2.3.05", false, 0},
        {"127.000.0.1", false, 0},
        {"1.2.3.4 ", false, 0},
        {" 1.2.3.4", false, 0},
        {"+1.2.3.4", false, 0},
        {"1.-2.3.4", false, 0},
        {"1.2.3.x", false, 0},
        {"0x7f.0.0.1", false, 0},
        {"localhost", false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        uint32_t address = 0xdeadbeef;
        EXPECT_EQ(ox::Berkley::SocketImpl::ParseAddress(c.text, address), c.valid);
        EXPECT_EQ(address, c.valid ? c.address : 0xdeadbeef) << "output is left alone on failure";
    }
    uint32_t address = 0xdeadbeef;
    EXPECT_FALSE(ox::Berkley::SocketImpl::ParseAddress(nullptr, address));
    EXPECT_EQ(address, 0xdeadbeefu);
}

TEST(Socket, LoopbackSendAndReceiveBothWays)
{
    std::shared_ptr<ox::ISocket> listener = Listen();
    EXPECT_EQ(listener->GetState(), SocketState::Listening);
    EXPECT_EQ(listener->GetAddress(), kLoopback);

    Connection connection = Connect(*listener);
    ASSERT_TRUE(connection.server);
    EXPECT_EQ(connection.client->GetState(), SocketState::Connected);
    EXPECT_EQ(connection.client->GetAddress(), kLoopback);
    EXPECT_EQ(connection.client->GetPort(), listener->GetPort());
    EXPECT_EQ(connection.server->GetState(), SocketState::Connected);
    EXPECT_EQ(connection.server->GetAddress(), kLoopback);
    EXPECT_EQ(connection.server->GetPort(), listener->GetPort());

    const std::string hello = "hello, server";
    EXPECT_EQ(connection.client->Send(hello.data(), hello.size()), static_cast<int32_t>(hello.size()));
    std::string received;
    char buffer[64];
    while (received.size() < hello.size())
    {
        const int32_t count = connection.server->Receive(buffer, sizeof(buffer));
        ASSERT_GT(count, 0);
        received.append(buffer, count);
    }
    EXPECT_EQ(received, hello);

    EXPECT_EQ(connection.server->Send("ok", 2), 2);
    ASSERT_EQ(connection.client->Receive(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "ok");
    EXPECT_EQ(connection.client->GetLastError(), SocketError::Success);

    // The peer closing is an orderly end: 0 bytes, no error.
    connection.server->Close();
    EXPECT_EQ(connection.server->GetState(), SocketState::Closed);
    EXPECT_EQ(connection.client->Receive(buffer, sizeof(buffer)), 0);
    EXPECT_EQ(connection.client->GetLastError(), SocketError::Success);
}

TEST(Socket, NonBlockingAcceptAndReceiveReportWouldBlockUntilSomethingArrives)
{
    std::shared_ptr<ox::ISocket> listener = Listen();
    ASSERT_TRUE(listener->SetBlocking(false));
    std::shared_ptr<ox::ISocket> server;
    EXPECT_EQ(listener->Accept(server), SocketError::WouldBlock);
    EXPECT_EQ(listener->GetLastError(), SocketError::WouldBlock);
    EXPECT_FALSE(server);

    std::shared_ptr<ox::ISocket> client = ox::CreateSocket();
    ASSERT_EQ(client->Connect("127.0.0.1", listener->GetPort()), SocketError::Success);
    ASSERT_TRUE(WaitUntil([&] { return listener->Accept(server) == SocketError::Success; }));
    ASSERT_TRUE(server);

    ASSERT_TRUE(server->SetBlocking(false));
    char buffer[16];
    EXPECT_EQ(server->Receive(buffer, sizeof(buffer)), 0);
    EXPECT_EQ(server->GetLastError(), SocketError::WouldBlock);

    ASSERT_EQ(client->Send("abc", 3), 3);
    int32_t count = 0;
    ASSERT_TRUE(WaitUntil([&] { return (count = server->Receive(buffer, sizeof(buffer))) != 0; }));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(server->GetLastError(), SocketError::Success);
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST(Socket, NonBlockingConnectIsCompletedByTheWaitingThread)
{
    std::shared_ptr<ox::ISocket> listener = Listen();
    std::shared_ptr<ox::ISocket> client = ox::CreateSocket();
    ASSERT_TRUE(client->SetBlocking(false));
    ASSERT_EQ(client->Connect("127.0.0.1", listener->GetPort()), SocketError::Success);
    ASSERT_TRUE(WaitUntil([&] { return client->GetState() != SocketState::Connecting; }));
    EXPECT_EQ(client->GetState(), SocketState::Connected);
    EXPECT_EQ(client->GetLastError(), SocketError::Success);

    std::shared_ptr<ox::ISocket> server;
    ASSERT_EQ(listener->Accept(server), SocketError::Success);
    ASSERT_TRUE(WaitUntil([&] { return client->Send("x", 1) == 1; }));
    char byte = 0;
    EXPECT_EQ(server->Receive(&byte, 1), 1);
    EXPECT_EQ(byte, 'x');
}

// A refused attempt must end closed with ConnectFailed, never connected; the
// socket is then as good as new.
TEST(Socket, RefusedConnectEndsClosedAndTheSocketCanConnectAgain)
{
    for (const bool blocking : {true, false})
    {
        SCOPED_TRACE(blocking ? "blocking" : "non-blocking");
        std::shared_ptr<ox::ISocket> client = ox::CreateSocket();
        ASSERT_TRUE(client->SetBlocking(blocking));
        const int32_t result = client->Connect("127.0.0.1", ClosedPort());
        if (blocking)
        {
            EXPECT_EQ(result, SocketError::ConnectFailed);
        }
        ASSERT_TRUE(WaitUntil([&] { return client->GetState() != SocketState::Connecting; }));
        EXPECT_EQ(client->GetState(), SocketState::Closed);
        EXPECT_EQ(client->GetLastError(), SocketError::ConnectFailed);
        EXPECT_EQ(client->Send("x", 1), -1);

        std::shared_ptr<ox::ISocket> listener = Listen();
        EXPECT_EQ(client->Connect("127.0.0.1", listener->GetPort()), SocketError::Success);
        ASSERT_TRUE(WaitUntil([&] { return client->GetState() != SocketState::Connecting; }));
        EXPECT_EQ(client->GetState(), SocketState::Connected);
    }
}

// Without care the first send after the peer's reset raises SIGPIPE, which
// ends the process (and this test with it).
TEST(Socket, SendingToAPeerThatClosedReportsResetAndKeepsTheProcessAlive)
{
    std::shared_ptr<ox::ISocket> listener = Listen();
    Connection connection = Connect(*listener);
    ASSERT_TRUE(connection.server);
    connection.server->Close();

    const std::string chunk(1024, 'z');
    int32_t result = 0;
    for (int attempt = 0; attempt < 200 && result >= 0; ++attempt)
    {
        result = connection.client->Send(chunk.data(), chunk.size());
        if (result >= 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(connection.client->GetLastError(), SocketError::ConnectionReset);
    EXPECT_EQ(connection.client->GetState(), SocketState::Connected);
}

TEST(Socket, OperationsInTheWrongStateFailAndChangeNothing)
{
    std::shared_ptr<ox::ISocket> fresh = ox::CreateSocket();
    char buffer[4];
    std::shared_ptr<ox::ISocket> accepted;
    EXPECT_EQ(fresh->Send("x", 1), SocketError::WrongState);
    EXPECT_EQ(fresh->GetLastError(), SocketError::WrongState);
    EXPECT_EQ(fresh->Receive(buffer, sizeof(buffer)), SocketError::WrongState);
    EXPECT_EQ(fresh->Accept(accepted), SocketError::WrongState);
    EXPECT_FALSE(accepted);
    fresh->Close();
    EXPECT_EQ(fresh->GetState(), SocketState::Closed);

    std::shared_ptr<ox::ISocket> listener = Listen();
    const int32_t port = listener->GetPort();
    EXPECT_EQ(listener->Bind("127.0.0.1", 0), SocketError::WrongState);
    EXPECT_EQ(listener->Connect("127.0.0.1", port), SocketError::WrongState);
    EXPECT_EQ(listener->Receive(buffer, sizeof(buffer)), SocketError::WrongState);
    EXPECT_EQ(listener->GetState(), SocketState::Listening);
    EXPECT_EQ(listener->GetPort(), port);

    Connection connection = Connect(*listener);
    ASSERT_TRUE(connection.server);
    EXPECT_EQ(connection.client->Connect("127.0.0.1", port), SocketError::WrongState);
    EXPECT_EQ(connection.client->Bind("127.0.0.1", 0), SocketError::WrongState);
    EXPECT_EQ(connection.client->Accept(accepted), SocketError::WrongState);
    EXPECT_EQ(connection.client->GetState(), SocketState::Connected);
    EXPECT_EQ(connection.client->Send("ok", 2), 2);
    EXPECT_EQ(connection.server->Receive(buffer, 2), 2);
}

TEST(Socket, BadArgumentsAreRefusedAndLeaveTheSocketClosed)
{
    const struct
    {
        const char* host;
        int32_t port;
        int32_t error;
    } connects[] = {
        {nullptr, 80, SocketError::UnknownHost},       {"", 80, SocketError::UnknownHost},
        {"::1", 80, SocketError::UnknownHost}, // no IPv4 address
        {"127.0.0.1", -1, SocketError::ConnectFailed}, {"127.0.0.1", 65536, SocketError::ConnectFailed},
    };
    for (const auto& c : connects)
    {
        SCOPED_TRACE(std::string(c.host ? c.host : "(null)") + ":" + std::to_string(c.port));
        std::shared_ptr<ox::ISocket> socket = ox::CreateSocket();
        EXPECT_EQ(socket->Connect(c.host, c.port), c.error);
        EXPECT_EQ(socket->GetLastError(), c.error);
        EXPECT_EQ(socket->GetState(), SocketState::Closed);
    }

    std::shared_ptr<ox::ISocket> socket = ox::CreateSocket();
    EXPECT_EQ(socket->Bind("127.0.0.1", 65536), SocketError::BindFailed);
    EXPECT_EQ(socket->Bind("127.0.0.1", -5), SocketError::BindFailed);
    EXPECT_EQ(socket->GetState(), SocketState::Closed);

    Connection connection = Connect(*Listen());
    ASSERT_TRUE(connection.server);
    EXPECT_EQ(connection.client->Send(nullptr, 4), -1);
    EXPECT_EQ(connection.client->GetLastError(), SocketError::SendFailed);
    EXPECT_EQ(connection.client->Receive(nullptr, 4), -1);
    EXPECT_EQ(connection.client->GetLastError(), SocketError::ReceiveFailed);
}

// A bind that fails (the port is taken) leaves the socket closed and reusable.
// An unreadable address text is logged and replaced by any address, which
// here also collides with the loopback listener (so nothing listens beyond
// loopback).
TEST(Socket, FailedBindLeavesTheSocketReusable)
{
    std::shared_ptr<ox::ISocket> taken = Listen();
    for (const char* address : {"127.0.0.1", "127.0.1", "127.000.0.1"})
    {
        SCOPED_TRACE(address);
        ox::test::ScopedLogCapture log;
        std::shared_ptr<ox::ISocket> socket = ox::CreateSocket();
        // SO_REUSEADDR does not let two sockets listen on one port.
        EXPECT_EQ(socket->Bind(address, taken->GetPort()), SocketError::BindFailed);
        EXPECT_EQ(socket->GetLastError(), SocketError::BindFailed);
        EXPECT_EQ(socket->GetState(), SocketState::Closed);
        EXPECT_EQ(socket->GetPort(), 0);
        const std::string message = std::string("Failed to convert ") + address + " to address.";
        EXPECT_EQ(log.Count(message), std::string(address) == "127.0.0.1" ? 0u : 1u);

        EXPECT_EQ(socket->Bind("127.0.0.1", 0), SocketError::Success);
        EXPECT_EQ(socket->GetState(), SocketState::Listening);
    }
}

class SocketWithClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_now.store(1000);
        ox::Util::SetTimeSource(&Now);
    }
    void TearDown() override { ox::Util::SetTimeSource(nullptr); }

    static uint32_t Now() { return s_now.load(); }
    static inline std::atomic<uint32_t> s_now{1000};
};

TEST_F(SocketWithClock, UnansweredConnectGivesUpAfterThirtySeconds)
{
    SilentListener silent;
    ASSERT_NE(silent.GetPort(), 0) << "could not fill the accept queue";
    std::shared_ptr<ox::ISocket> client = ox::CreateSocket();
    ASSERT_TRUE(client->SetBlocking(false));
    ASSERT_EQ(client->Connect("127.0.0.1", silent.GetPort()), SocketError::Success);

    s_now.store(1000 + 29999);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(client->GetState(), SocketState::Connecting);

    s_now.store(1000 + 30000);
    ASSERT_TRUE(WaitUntil([&] { return client->GetState() != SocketState::Connecting; }));
    EXPECT_EQ(client->GetState(), SocketState::Closed);
    EXPECT_EQ(client->GetLastError(), SocketError::ConnectFailed);
}

// Each attempt's waiting thread serves that attempt only: after a Close, the
// old thread must not go on to time out the next attempt by the old deadline.
TEST_F(SocketWithClock, ClosingAPendingConnectCancelsItsWait)
{
    SilentListener silent;
    ASSERT_NE(silent.GetPort(), 0) << "could not fill the accept queue";
    std::shared_ptr<ox::ISocket> client = ox::CreateSocket();
    ASSERT_TRUE(client->SetBlocking(false));
    ASSERT_EQ(client->Connect("127.0.0.1", silent.GetPort()), SocketError::Success);
    client->Close();
    EXPECT_EQ(client->GetState(), SocketState::Closed);
    EXPECT_EQ(client->GetLastError(), SocketError::Success);

    s_now.store(1000 + 20000);
    ASSERT_EQ(client->Connect("127.0.0.1", silent.GetPort()), SocketError::Success);
    s_now.store(1000 + 30000);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(client->GetState(), SocketState::Connecting);

    s_now.store(1000 + 20000 + 30000);
    ASSERT_TRUE(WaitUntil([&] { return client->GetState() != SocketState::Connecting; }));
    EXPECT_EQ(client->GetState(), SocketState::Closed);
    EXPECT_EQ(client->GetLastError(), SocketError::ConnectFailed);
}

// Dropping the last reference while the thread waits destroys the socket at
// the thread's next wait, long before the time-out.
TEST(Socket, DroppingAPendingConnectDestroysTheSocket)
{
    SilentListener silent;
    ASSERT_NE(silent.GetPort(), 0) << "could not fill the accept queue";
    std::shared_ptr<ox::ISocket> dropped = ox::CreateSocket();
    ASSERT_TRUE(dropped->SetBlocking(false));
    ASSERT_EQ(dropped->Connect("127.0.0.1", silent.GetPort()), SocketError::Success);
    std::weak_ptr<ox::ISocket> watcher = dropped;
    dropped.reset();
    EXPECT_TRUE(WaitUntil([&] { return watcher.expired(); }, 2000));
}

// Close from another thread wakes a call blocked on the handle, and never
// closes the descriptor under it.
TEST(Socket, CloseFromAnotherThreadWakesABlockedCall)
{
    std::shared_ptr<ox::ISocket> listener = Listen();
    Connection connection = Connect(*listener);
    ASSERT_TRUE(connection.server);

    const std::function<int32_t()> blockedCalls[] = {
        [&]
        {
            char buffer[8];
            return connection.server->Receive(buffer, sizeof(buffer));
        },
        [&]
        {
            std::shared_ptr<ox::ISocket> accepted;
            return listener->Accept(accepted);
        },
    };
    const std::shared_ptr<ox::ISocket> closed[] = {connection.server, listener};
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i == 0 ? "Receive" : "Accept");
        std::future<int32_t> call = std::async(std::launch::async, blockedCalls[i]);
        EXPECT_EQ(call.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
        closed[i]->Close();
        ASSERT_EQ(call.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_LE(call.get(), 0);
        EXPECT_EQ(closed[i]->GetState(), SocketState::Closed);
    }
}

// WaitForReceive answers true as soon as Receive would not block, false when the
// time runs out or the socket is not connected.
TEST(Socket, WaitForReceiveEndsOnDataPeerEndCloseOrTimeOut)
{
    std::shared_ptr<ox::ISocket> listener = Listen();
    EXPECT_FALSE(listener->WaitForReceive(0));
    EXPECT_FALSE(ox::CreateSocket()->WaitForReceive(0));

    Connection connection = Connect(*listener);
    ASSERT_TRUE(connection.server);
    EXPECT_FALSE(connection.server->WaitForReceive(20));
    ASSERT_EQ(connection.client->Send("hi", 2), 2);
    EXPECT_TRUE(connection.server->WaitForReceive(5000));
    char buffer[8];
    EXPECT_EQ(connection.server->Receive(buffer, sizeof(buffer)), 2);
    connection.client->Close();
    EXPECT_TRUE(connection.server->WaitForReceive(5000));
    EXPECT_EQ(connection.server->Receive(buffer, sizeof(buffer)), 0);

    // Close from another thread ends a long wait.
    Connection waiting = Connect(*listener);
    ASSERT_TRUE(waiting.server);
    std::future<bool> wait =
        std::async(std::launch::async, [&] { return waiting.server->WaitForReceive(60000); });
    EXPECT_EQ(wait.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    waiting.server->Close();
    ASSERT_EQ(wait.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(wait.get());
    EXPECT_FALSE(waiting.server->WaitForReceive(0));
}
} // namespace
