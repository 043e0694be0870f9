#pragma once

// The client side of the Synergy keyboard-and-mouse sharing protocol. Every
// message is a 32-bit big-endian length and that many bytes; the client
// answers the server through its callbacks and hands what the server's
// pointer and keyboard do to them. It owns no socket and no thread: one call
// of Update connects, receives and handles what arrived.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ox
{
class ISynergyCallbacks
{
public:
    virtual ~ISynergyCallbacks() = default;

    virtual bool Connect() = 0;
    // True when every byte went.
    virtual bool Send(const uint8_t* bytes, size_t count) = 0;
    // The count received; 0 or less when nothing came or the receive failed.
    virtual int32_t Receive(uint8_t* buffer, size_t capacity) = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    virtual uint32_t Time() = 0;
    virtual void Trace(const char* text) = 0;
    virtual void ScreenActive(bool active) = 0;
    virtual void Mouse(uint16_t x, uint16_t y, int16_t wheelX, int16_t wheelY, bool left, bool right,
                       bool middle) = 0;
    virtual void Keyboard(uint16_t keyButton, uint16_t modifiers, bool down, bool repeat) = 0;
    virtual void Joystick(uint8_t pad, uint16_t buttons, int8_t leftX, int8_t leftY, int8_t rightX,
                          int8_t rightY) = 0;
    virtual void Clipboard(uint8_t id, uint32_t format, const uint8_t* data, uint32_t size) = 0;
};

class CSynergyProtocol
{
public:
    static constexpr size_t kBufferSize = 4096;
    // The longest message that fits the buffer with its length field.
    static constexpr uint32_t kMaxMessageLength = kBufferSize - 4;

    CSynergyProtocol(ISynergyCallbacks& callbacks, const std::string& clientName, uint16_t screenWidth,
                     uint16_t screenHeight);

    // One client update: connect when not connected, receive, handle every
    // complete message and skip an oversized one.
    void Update();
    // Handles one message (code and payload, without the length field).
    void HandleMessage(const uint8_t* message, size_t length);
    // Forgets the connection (the next update connects again).
    void Drop();

    bool IsConnected() const { return m_connected; }
    bool IsHelloReceived() const { return m_helloReceived; }
    bool IsCaptured() const { return m_captured; }

private:
    void HandleGreeting(const uint8_t* message, size_t length);
    void HandleMouse(const char* code, const uint8_t* payload, size_t length);
    void HandleKey(const char* code, const uint8_t* payload, size_t length);
    void HandleClipboard(const uint8_t* payload, size_t length);
    // Sends the reply built so far as its own message.
    bool SendReply();
    void BeginReply(const char* code);
    void AddReply16(uint16_t value);
    void AddReply32(uint32_t value);
    void AddReplyBytes(const void* bytes, size_t count);
    void Reply(const char* code);
    void SkipOversized(uint32_t length);
    void MouseCallback();

    ISynergyCallbacks& m_callbacks;
    bool m_connected = false;
    bool m_helloReceived = false;
    bool m_captured = false;
    uint32_t m_lastMessageTime = 0;
    uint32_t m_sequence = 0;
    std::string m_clientName;
    uint16_t m_screenWidth;
    uint16_t m_screenHeight;
    uint8_t m_receiveBuffer[kBufferSize];
    size_t m_received = 0;
    uint8_t m_reply[kBufferSize];
    size_t m_replyLength = 0;
    uint16_t m_mouseX = 0;
    uint16_t m_mouseY = 0;
    int16_t m_wheelX = 0;
    int16_t m_wheelY = 0;
    bool m_left = false;
    bool m_right = false;
    bool m_middle = false;
    struct SPad
    {
        uint16_t buttons = 0;
        int8_t sticks[4] = {};
    };
    SPad m_pads[4];
};
} // namespace ox
