#pragma once

// A developer feature: the engine joins a Synergy setup as a client, so the
// mouse and keyboard of another computer drive the game. A connection thread
// speaks the protocol over TCP and calls the input object's low-level
// listener exactly as a platform source does; the main thread draws a marker
// at the server's pointer while it is on this screen.

#include "Input/SynergyProtocol.h"
#include "Threading/Mutex.h"
#include "Threading/Thread.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class IInputPositionsTransformer;
class ILowLevelInput;
class ISocket;

class SynergyInput final : private ISynergyCallbacks
{
public:
    static constexpr int32_t kDefaultPort = 24800;

    explicit SynergyInput(IInputPositionsTransformer& transformer);
    ~SynergyInput() override;
    SynergyInput(const SynergyInput&) = delete;
    SynergyInput& operator=(const SynergyInput&) = delete;

    // The listener the server's input goes to.
    void SetListener(const std::shared_ptr<ILowLevelInput>& listener) { m_listener = listener; }
    // Starts the connection thread; false without a listener, while running,
    // or with an empty client name. A negative port means 24800.
    bool Connect(const std::string& serverAddress, int32_t port, const std::string& clientName);
    void Disconnect();
    bool IsRunning() const { return m_running.load(); }
    bool IsConnected() const { return m_connected.load(); }
    const std::string& GetServerAddress() const { return m_serverAddress; }
    int32_t GetPort() const { return m_port; }
    const std::string& GetClientName() const { return m_clientName; }
    // Each frame while the server's pointer is here: "X" in white over black.
    void DrawMarker();

private:
    static int ThreadMain(void* self, Thread* thread);

    bool Connect() override;
    bool Send(const uint8_t* bytes, size_t count) override;
    int32_t Receive(uint8_t* buffer, size_t capacity) override;
    void Sleep(uint32_t milliseconds) override;
    uint32_t Time() override;
    void Trace(const char* text) override;
    void ScreenActive(bool active) override;
    void Mouse(uint16_t x, uint16_t y, int16_t wheelX, int16_t wheelY, bool left, bool right,
               bool middle) override;
    void Keyboard(uint16_t keyButton, uint16_t modifiers, bool down, bool repeat) override;
    void Joystick(uint8_t pad, uint16_t buttons, int8_t leftX, int8_t leftY, int8_t rightX,
                  int8_t rightY) override;
    void Clipboard(uint8_t, uint32_t, const uint8_t*, uint32_t) override {}
    std::shared_ptr<ISocket> CurrentSocket();
    // Releases the held mouse buttons and keys (the server's pointer left).
    void ReleaseAll();

    IInputPositionsTransformer& m_transformer;
    std::string m_serverAddress;
    int32_t m_port = kDefaultPort;
    std::string m_clientName;
    Mutex m_socketMutex;
    std::shared_ptr<ISocket> m_socket; // under m_socketMutex
    std::unique_ptr<Thread> m_thread;
    std::unique_ptr<CSynergyProtocol> m_protocol;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_connected{false};
    // The pointer as the server reports it; read by the marker on the main thread.
    std::atomic<uint16_t> m_x{0};
    std::atomic<uint16_t> m_y{0};
    int16_t m_wheelX = 0;
    int16_t m_wheelY = 0;
    bool m_left = false;
    bool m_right = false;
    bool m_middle = false;
    // Connection thread only.
    std::array<bool, 65536> m_keys{};
    uint16_t m_modifiers = 0;
    std::shared_ptr<ILowLevelInput> m_listener;
    float m_markerScale = 1.0f;
    uint16_t m_screenWidth = 0;
    uint16_t m_screenHeight = 0;
};

// The engine key code of a PC set-1 scan code (256 added for extended keys).
int32_t SynergyScanCodeToKey(uint16_t scanCode);
} // namespace ox
