// The Synergy client: the protocol against scripted bytes, and the client
// against a small server on 127.0.0.1.

#include "Input/ILowLevelInput.h"
#include "Input/InputPositionsTransformer.h"
#include "Input/InputServices.h"
#include "Input/SynergyInput.h"
#include "Input/SynergyProtocol.h"
#include "InputTestSupport.h"
#include "LogCapture.h"
#include "Network/Socket.h"
#include "Threading/Thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ox
{
namespace
{
using test::ScopedInputServices;
using test::ScopedLogCapture;
using Bytes = std::string;

Bytes Be16(uint16_t v)
{
    return {char(v >> 8), char(v & 0xFF)};
}

Bytes Be32(uint32_t v)
{
    return {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
}

// One message with its length field.
Bytes Message(const Bytes& body)
{
    return Be32(uint32_t(body.size())) + body;
}

// Serves scripted bytes and records what the protocol sends and reports.
class CScriptedPeer final : public ISynergyCallbacks
{
public:
    Bytes m_incoming;
    std::vector<Bytes> m_sent;
    std::vector<std::string> m_events;
    uint32_t m_now = 0;

    bool Connect() override { return true; }
    bool Send(const uint8_t* bytes, size_t count) override
    {
        m_sent.emplace_back(reinterpret_cast<const char*>(bytes), count);
        return true;
    }
    int32_t Receive(uint8_t* buffer, size_t capacity) override
    {
        const size_t count = std::min(capacity, m_incoming.size());
        std::memcpy(buffer, m_incoming.data(), count);
        m_incoming.erase(0, count);
        return int32_t(count);
    }
    void Sleep(uint32_t milliseconds) override { m_now += milliseconds; }
    uint32_t Time() override { return m_now; }
    void Trace(const char*) override {}
    void ScreenActive(bool active) override { m_events.push_back(active ? "enter" : "leave"); }
    void Mouse(uint16_t x, uint16_t y, int16_t, int16_t wheelY, bool left, bool, bool) override
    {
        m_events.push_back("mouse " + std::to_string(x) + "," + std::to_string(y) + " wheel " +
                           std::to_string(wheelY) + (left ? " left" : ""));
    }
    void Keyboard(uint16_t button, uint16_t, bool down, bool repeat) override
    {
        m_events.push_back(std::string(down ? "down " : "up ") + std::to_string(button) +
                           (repeat ? " repeat" : ""));
    }
    void Joystick(uint8_t pad, uint16_t buttons, int8_t, int8_t, int8_t, int8_t) override
    {
        m_events.push_back("pad " + std::to_string(pad) + " " + std::to_string(buttons));
    }
    void Clipboard(uint8_t, uint32_t, const uint8_t*, uint32_t size) override
    {
        m_events.push_back("clipboard " + std::to_string(size));
    }
};

TEST(SynergyProtocolTest, AnswersAndDropsMessagesByTheirFields)
{
    const struct
    {
        const char* name;
        Bytes body;
        std::vector<Bytes> replies;
        std::vector<std::string> events;
    } cases[] = {
        {"info",
         "QINF",
         {Message("DINF" + Be16(0) + Be16(0) + Be16(640) + Be16(480) + Be16(0) + Be16(0) + Be16(0))},
         {}},
        {"keep-alive", "CALV", {Message("CALV"), Message("CNOP")}, {}},
        {"ignored", "CIAK", {}, {}},
        {"enter", "CINN" + Be16(1) + Be16(2) + Be32(7) + Be16(0), {Message("CNOP")}, {"enter"}},
        {"move", "DMMV" + Be16(30) + Be16(40), {Message("CNOP")}, {"mouse 30,40 wheel 0"}},
        {"key repeat",
         "DKRP" + Be16(0x31) + Be16(0) + Be16(3) + Be16(2),
         {Message("CNOP")},
         {"down 2 repeat"}},
        {"short key", "DKDN" + Be16(0x31), {}, {}},
        {"short move", "DMMV" + Be16(1), {}, {}},
        {"pad 5 is not kept", "DGBT" + Bytes(1, char(5)) + Be16(1), {Message("CNOP")}, {}},
        {"clipboard",
         "DCLP" + Bytes(1, char(0)) + Be32(1) + Be32(9) + Be32(2) + Be32(1) + Be32(3) + "abc" + Be32(1) +
             Be32(999) + "de",
         {Message("CNOP")},
         {"clipboard 3"}},
        {"unknown", "ZZZZ", {}, {}},
        {"tiny", "AB", {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CScriptedPeer peer;
        CSynergyProtocol protocol(peer, "me", 640, 480);
        peer.m_incoming = Message(c.body);
        protocol.Update();
        EXPECT_EQ(peer.m_sent, c.replies);
        EXPECT_EQ(peer.m_events, c.events);
    }
}

TEST(SynergyProtocolTest, ButtonsHeldWhenThePointerLeftAreNotPressedOnReturn)
{
    CScriptedPeer peer;
    CSynergyProtocol protocol(peer, "me", 640, 480);
    const Bytes enter = Message("CINN" + Be16(0) + Be16(0) + Be32(1) + Be16(0));
    peer.m_incoming = enter + Message("DMDN" + Bytes(1, char(1))) + Message("COUT") + enter +
                      Message("DMMV" + Be16(5) + Be16(6));
    protocol.Update();
    const std::vector<std::string> expected = {"enter", "mouse 0,0 wheel 0 left", "leave", "enter",
                                               "mouse 5,6 wheel 0"};
    EXPECT_EQ(peer.m_events, expected);
}

TEST(SynergyProtocolTest, MessagesThatCannotFitTheBufferAreSkipped)
{
    for (uint32_t length : {4093u, 5000u, 70000u})
    {
        SCOPED_TRACE(length);
        ScopedLogCapture log;
        CScriptedPeer peer;
        CSynergyProtocol protocol(peer, "me", 640, 480);
        peer.m_incoming = Be32(length) + "DKDN" + Bytes(length - 4, '\0') + Message("CALV");
        for (int i = 0; i < 40 && !peer.m_incoming.empty(); ++i)
            protocol.Update();
        protocol.Update();
        EXPECT_NE(log.Find("Oversized packet: 'DKDN' (length " + std::to_string(length) + ")"), nullptr);
        EXPECT_TRUE(peer.m_events.empty());
        ASSERT_EQ(peer.m_sent.size(), 2u);
        EXPECT_EQ(peer.m_sent[0], Message("CALV"));
    }
}

TEST(SynergyProtocolTest, TheLongestMessageThatFitsIsHandled)
{
    CScriptedPeer peer;
    CSynergyProtocol protocol(peer, "me", 640, 480);
    peer.m_incoming = Message("DSOP" + Bytes(CSynergyProtocol::kMaxMessageLength - 4, '\0'));
    protocol.Update();
    EXPECT_EQ(peer.m_sent, std::vector<Bytes>{Message("CNOP")});
}

// What the client hands the input queue, one line per call.
class CRecordingListener final : public ILowLevelInput
{
public:
    std::vector<std::string> Calls()
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    // Waits until a call arrives (at most five seconds).
    bool WaitFor(const std::string& call)
    {
        for (int i = 0; i < 500; ++i)
        {
            for (const std::string& c : Calls())
                if (c == call)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void OnDevicesChanged() override {}
    void OnKeyDown(int32_t key, uint32_t modifiers) override
    {
        Add("KeyDown " + N(key) + " " + N(modifiers));
    }
    void OnKeyUp(int32_t key, uint32_t) override { Add("KeyUp " + N(key)); }
    void OnChar(uint32_t character) override { Add("Char " + std::string(1, char(character))); }
    void OnMouseDown(const vec2& p, int32_t button, uint32_t) override { Add("Down " + N(button) + At(p)); }
    void OnMouseUp(const vec2& p, int32_t button, uint32_t) override { Add("Up " + N(button) + At(p)); }
    void OnMouseMove(const vec2& p, uint32_t) override { Add("Move" + At(p)); }
    void OnMouseWheel(float delta, uint32_t) override { Add("Wheel " + N(int(delta))); }
    void OnCursorEnter() override { Add("Enter"); }
    void OnCursorLeave() override { Add("Leave"); }
    void OnTouchBegin(int32_t, const vec2&, bool, float) override {}
    void OnTouchEnd(int32_t, const vec2&, bool, float) override {}
    void OnTouchMove(int32_t, const vec2&, bool, float) override {}
    void OnTouchCancel(int32_t, const vec2&, bool, float) override {}
    void OnPlatformGesture(const SPlatformGestureInfo&) override {}
    void OnGamepadConnected(int32_t, const SGamepadConnectInfo&) override {}
    void OnGamepadDisconnected(int32_t) override {}
    void OnGamepadButtonDown(int32_t, int32_t) override {}
    void OnGamepadButtonUp(int32_t, int32_t) override {}
    void OnGamepadTrigger(int32_t, int32_t, float) override {}
    void OnGamepadStick(int32_t, int32_t, const vec2&) override {}
    void OnActivate() override {}
    void OnDeactivate() override {}
    bool AreCheatsEnabled() override { return false; }

private:
    template <class V> static std::string N(V v) { return std::to_string(v); }
    static std::string At(const vec2& p) { return " " + N(int(p.x)) + "," + N(int(p.y)); }
    void Add(const std::string& call)
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(call);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

// A one-client Synergy server on the loopback address.
class CTestServer
{
public:
    CTestServer()
    {
        m_listener->Bind("127.0.0.1", 0);
        m_port = m_listener->GetPort();
    }
    ~CTestServer()
    {
        for (const std::shared_ptr<ISocket>& peer : m_old)
            peer->Close();
        if (m_peer)
            m_peer->Close();
        m_listener->Close();
    }

    int32_t Port() const { return m_port; }

    // The previous connection stays open (the client must leave it by itself).
    bool Accept()
    {
        if (m_peer)
            m_old.push_back(m_peer);
        m_peer.reset();
        return m_listener->Accept(m_peer) == SocketError::Success;
    }

    void Send(const Bytes& bytes) { m_peer->Send(bytes.data(), bytes.size()); }

    // One message body, or empty when none comes within two seconds.
    Bytes Read()
    {
        Bytes length;
        if (!ReadExact(4, length))
            return {};
        const uint32_t size = uint32_t(uint8_t(length[0])) << 24 | uint32_t(uint8_t(length[1])) << 16 |
                              uint32_t(uint8_t(length[2])) << 8 | uint8_t(length[3]);
        Bytes body;
        return ReadExact(size, body) ? body : Bytes{};
    }

    // The greeting and its reply.
    Bytes Greet()
    {
        Send(Message("Synergy" + Be16(1) + Be16(6)));
        return Read();
    }

private:
    bool ReadExact(size_t count, Bytes& out)
    {
        out.clear();
        while (out.size() < count)
        {
            if (!m_peer->WaitForReceive(2000))
                return false;
            char buffer[8192];
            const int32_t got = m_peer->Receive(buffer, std::min(sizeof buffer, count - out.size()));
            if (got <= 0)
                return false;
            out.append(buffer, size_t(got));
        }
        return true;
    }

    std::shared_ptr<ISocket> m_listener = CreateSocket();
    std::shared_ptr<ISocket> m_peer;
    std::vector<std::shared_ptr<ISocket>> m_old;
    int32_t m_port = 0;
};

class SynergyClientTest : public ::testing::Test
{
protected:
    SynergyClientTest()
    {
        InputServices().m_ScreenSize = [] { return vec2i{1920, 1080}; };
        m_synergy.SetListener(m_listener);
    }
    ~SynergyClientTest() override { m_synergy.Disconnect(); }

    ScopedInputServices m_services;
    CInputPositionsTransformer m_transformer;
    std::shared_ptr<CRecordingListener> m_listener = std::make_shared<CRecordingListener>();
    SynergyInput m_synergy{m_transformer};
    CTestServer m_server;
};

TEST_F(SynergyClientTest, ConnectArguments)
{
    EXPECT_FALSE(m_synergy.Connect("127.0.0.1", m_server.Port(), ""));
    EXPECT_FALSE(m_synergy.IsRunning());

    ASSERT_TRUE(m_synergy.Connect("127.0.0.1", -1, "tester"));
    EXPECT_EQ(m_synergy.GetPort(), 24800);
    EXPECT_TRUE(m_synergy.IsRunning());
    EXPECT_FALSE(m_synergy.Connect("127.0.0.1", m_server.Port(), "again"));
    m_synergy.Disconnect();
    EXPECT_FALSE(m_synergy.IsRunning());

    SynergyInput unbound{m_transformer};
    EXPECT_FALSE(unbound.Connect("127.0.0.1", m_server.Port(), "tester"));
}

TEST_F(SynergyClientTest, GreetingAndReplies)
{
    ASSERT_TRUE(m_synergy.Connect("127.0.0.1", m_server.Port(), "tester"));
    ASSERT_TRUE(m_server.Accept());
    EXPECT_EQ(m_server.Greet(), "Synergy" + Be16(1) + Be16(4) + Be32(6) + "tester");

    m_server.Send(Message("QINF"));
    EXPECT_EQ(m_server.Read(),
              "DINF" + Be16(0) + Be16(0) + Be16(1920) + Be16(1080) + Be16(0) + Be16(0) + Be16(0));
    m_server.Send(Message("CIAK") + Message("CALV"));
    EXPECT_EQ(m_server.Read(), "CALV");
    EXPECT_EQ(m_server.Read(), "CNOP");

    ScopedLogCapture log;
    m_server.Send(Be32(5000) + "XXXX" + Bytes(4996, 'x') + Message("CALV"));
    EXPECT_EQ(m_server.Read(), "CALV");
    EXPECT_NE(log.Find("Oversized packet: 'XXXX' (length 5000)"), nullptr);
}

TEST_F(SynergyClientTest, KeysButtonsAndLeavingTheScreen)
{
    ASSERT_TRUE(m_synergy.Connect("127.0.0.1", m_server.Port(), "tester"));
    ASSERT_TRUE(m_server.Accept());
    m_server.Greet();
    m_server.Send(Message("CINN" + Be16(10) + Be16(20) + Be32(1) + Be16(0)));
    m_server.Send(Message("DKDN" + Be16('1') + Be16(0) + Be16(2)));     // scan code 2
    m_server.Send(Message("DKDN" + Be16('a') + Be16(1) + Be16(30)));    // Shift + A
    m_server.Send(Message("DKDN" + Be16(0xEF0D) + Be16(0) + Be16(28))); // Return
    m_server.Send(Message("DMMV" + Be16(100) + Be16(50)));
    m_server.Send(Message("DMDN" + Bytes(1, char(1))));
    m_server.Send(Message("COUT"));
    ASSERT_TRUE(m_listener->WaitFor("Leave"));
    // Leaving releases the held button at (0, 0), then every held key.
    const std::vector<std::string> expected = {"Enter",       "KeyDown 63 0",  "Char 1",   "KeyDown 36 2",
                                               "Char A",      "KeyDown 19 0",  "Char \r",  "Move 100,50",
                                               "Move 100,50", "Down 0 100,50", "Up 0 0,0", "KeyUp 63",
                                               "KeyUp 19",    "KeyUp 36",      "Leave"};
    EXPECT_EQ(m_listener->Calls(), expected);
    EXPECT_TRUE(m_synergy.IsRunning());
}

TEST_F(SynergyClientTest, MarkerFollowsThePointerWhileOnThisScreen)
{
    struct SText
    {
        vec2 at;
        color colour;
        float scale;
    };
    std::vector<SText> texts;
    InputServices().m_DrawDebugText = [&](const vec2& at, const char* text, const color& colour, float scale)
    {
        EXPECT_STREQ(text, "X");
        texts.push_back({at, colour, scale});
    };
    m_transformer.SetScale({0.5f, 0.25f});
    ASSERT_TRUE(m_synergy.Connect("127.0.0.1", m_server.Port(), "tester"));
    ASSERT_TRUE(m_server.Accept());
    m_server.Greet();
    m_synergy.DrawMarker();
    EXPECT_TRUE(texts.empty());

    m_server.Send(Message("CINN" + Be16(0) + Be16(0) + Be32(1) + Be16(0)));
    m_server.Send(Message("DMMV" + Be16(100) + Be16(50)));
    ASSERT_TRUE(m_listener->WaitFor("Move 100,50"));
    m_synergy.DrawMarker();
    ASSERT_EQ(texts.size(), 9u);
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(texts[i].colour, (color{0, 0, 0, 1}));
        EXPECT_LE(std::abs(texts[i].at.x - 100.0f) + std::abs(texts[i].at.y - 50.0f), 2.0f);
    }
    EXPECT_EQ(texts[8].at, (vec2{100, 50}));
    EXPECT_EQ(texts[8].colour, (color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(texts[8].scale, 2.0f);

    m_server.Send(Message("COUT"));
    ASSERT_TRUE(m_listener->WaitFor("Leave"));
    m_synergy.DrawMarker();
    EXPECT_EQ(texts.size(), 9u);
}

TEST_F(SynergyClientTest, SilenceAfterTheGreetingReconnects)
{
    ASSERT_TRUE(m_synergy.Connect("127.0.0.1", m_server.Port(), "tester"));
    ASSERT_TRUE(m_server.Accept());
    m_server.Greet();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_server.Accept());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
    EXPECT_EQ(m_server.Greet(), "Synergy" + Be16(1) + Be16(4) + Be32(6) + "tester");
}
} // namespace
} // namespace ox
