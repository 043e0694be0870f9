#include "Input/SynergyProtocol.h"

#include "Utilities/Log.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ox
{
namespace
{
constexpr uint32_t kKeepAliveMilliseconds = 2000;
constexpr uint32_t kReconnectMilliseconds = 1000;
constexpr uint32_t kSynergyIdleMilliseconds = 500;
constexpr char kGreeting[] = "Synergy";
constexpr size_t kGreetingLength = 7;

uint16_t Read16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

uint32_t Read32(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
}

void Write32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value >> 24);
    bytes[1] = static_cast<uint8_t>(value >> 16);
    bytes[2] = static_cast<uint8_t>(value >> 8);
    bytes[3] = static_cast<uint8_t>(value);
}

// A code byte as it goes into a log line.
char Printable(uint8_t c)
{
    return c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
}

bool Is(const char* code, const char* name)
{
    return std::memcmp(code, name, 4) == 0;
}

struct SPayloadSize
{
    const char* code;
    size_t size;
};

// The fixed part of each message that carries a payload.
constexpr SPayloadSize kPayloadSizes[] = {{"CINN", 10}, {"DMDN", 1}, {"DMUP", 1}, {"DMMV", 4},
                                          {"DMWM", 4},  {"DKDN", 6}, {"DKRP", 8}, {"DKUP", 6},
                                          {"DGBT", 3},  {"DGST", 5}, {"DCLP", 13}};
} // namespace

CSynergyProtocol::CSynergyProtocol(ISynergyCallbacks& callbacks, const std::string& clientName,
                                   uint16_t screenWidth, uint16_t screenHeight)
    : m_callbacks(callbacks), m_clientName(clientName), m_screenWidth(screenWidth),
      m_screenHeight(screenHeight)
{
}

void CSynergyProtocol::Drop()
{
    m_connected = false;
    m_helloReceived = false;
    m_captured = false;
    m_replyLength = 0;
    m_sequence = 0;
    m_received = 0;
}

void CSynergyProtocol::Update()
{
    if (!m_connected)
    {
        if (!m_callbacks.Connect())
        {
            m_callbacks.Sleep(kReconnectMilliseconds);
            return;
        }
        m_connected = true;
        m_lastMessageTime = m_callbacks.Time();
    }

    const size_t asked = kBufferSize - m_received;
    const int32_t received = m_callbacks.Receive(m_receiveBuffer + m_received, asked);
    if (received < 0)
    {
        OX_LOG_ERROR("ox::SynergyInput", 1,
                     "Receive failed (%d bytes asked, %d bytes received), trying to reconnect in a second",
                     static_cast<int>(asked), static_cast<int>(received));
        Drop();
        m_callbacks.Sleep(kReconnectMilliseconds);
        return;
    }
    const uint32_t now = m_callbacks.Time();
    if (received == 0)
    {
        if (m_helloReceived && now - m_lastMessageTime > kKeepAliveMilliseconds)
        {
            Drop();
            return;
        }
        m_callbacks.Sleep(kSynergyIdleMilliseconds);
        return;
    }
    m_lastMessageTime = now;
    m_received += std::min(static_cast<size_t>(received), asked);

    while (m_connected && m_received >= 4)
    {
        const uint32_t length = Read32(m_receiveBuffer);
        if (length > kMaxMessageLength)
        {
            SkipOversized(length);
            return;
        }
        if (m_received < length + 4)
            return;
        HandleMessage(m_receiveBuffer + 4, length);
        if (!m_connected)
            return;
        m_received -= length + 4;
        std::memmove(m_receiveBuffer, m_receiveBuffer + length + 4, m_received);
    }
}

void CSynergyProtocol::SkipOversized(uint32_t length)
{
    char code[4] = {'?', '?', '?', '?'};
    for (size_t i = 0; i < 4 && 4 + i < m_received; ++i)
        code[i] = Printable(m_receiveBuffer[4 + i]);
    OX_LOG_WARNING("ox::SynergyInput", 1, "Oversized packet: '%c%c%c%c' (length %d)", code[0], code[1],
                   code[2], code[3], static_cast<int>(length));
    uint64_t remaining = uint64_t{length} - (m_received - 4);
    m_received = 0;
    uint8_t scratch[kBufferSize];
    while (remaining > 0)
    {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(remaining, kBufferSize));
        const int32_t read = m_callbacks.Receive(scratch, piece);
        if (read < 0)
        {
            OX_LOG_ERROR("ox::SynergyInput", 1, "Receive failed, trying to reconnect in a second");
            Drop();
            m_callbacks.Sleep(kReconnectMilliseconds);
            return;
        }
        const uint32_t now = m_callbacks.Time();
        if (read == 0)
        {
            if (now - m_lastMessageTime > kKeepAliveMilliseconds)
            {
                Drop();
                return;
            }
            m_callbacks.Sleep(kSynergyIdleMilliseconds);
            continue;
        }
        m_lastMessageTime = now;
        remaining -= std::min<uint64_t>(static_cast<uint64_t>(read), remaining);
    }
}

void CSynergyProtocol::HandleMessage(const uint8_t* message, size_t length)
{
    if (length >= kGreetingLength && std::memcmp(message, kGreeting, kGreetingLength) == 0)
    {
        HandleGreeting(message, length);
        return;
    }
    if (length < 4)
    {
        OX_LOG_WARNING("ox::SynergyInput", 1, "Short packet (length %d)", static_cast<int>(length));
        return;
    }
    const char* code = reinterpret_cast<const char*>(message);
    const uint8_t* payload = message + 4;
    const size_t size = length - 4;
    for (const SPayloadSize& fixed : kPayloadSizes)
    {
        if (Is(code, fixed.code) && size < fixed.size)
        {
            OX_LOG_WARNING("ox::SynergyInput", 1, "Short packet: '%c%c%c%c' (length %d)", code[0], code[1],
                           code[2], code[3], static_cast<int>(length));
            return;
        }
    }

    if (Is(code, "QINF"))
    {
        BeginReply("DINF");
        for (uint16_t value :
             {uint16_t{0}, uint16_t{0}, m_screenWidth, m_screenHeight, uint16_t{0}, uint16_t{0}, uint16_t{0}})
            AddReply16(value);
        SendReply();
    }
    else if (Is(code, "CIAK") || Is(code, "CROP"))
    {
    }
    else if (Is(code, "CINN"))
    {
        m_sequence = Read32(payload + 4);
        m_captured = true;
        m_callbacks.ScreenActive(true);
        Reply("CNOP");
    }
    else if (Is(code, "COUT"))
    {
        m_captured = false;
        // Leaving releases the held buttons; a button let go on another
        // screen must not be pressed again when the pointer comes back.
        m_left = m_right = m_middle = false;
        m_callbacks.ScreenActive(false);
        Reply("CNOP");
    }
    else if (Is(code, "DMDN") || Is(code, "DMUP") || Is(code, "DMMV") || Is(code, "DMWM"))
    {
        HandleMouse(code, payload, size);
        Reply("CNOP");
    }
    else if (Is(code, "DKDN") || Is(code, "DKRP") || Is(code, "DKUP"))
    {
        HandleKey(code, payload, size);
        Reply("CNOP");
    }
    else if (Is(code, "DGBT") || Is(code, "DGST"))
    {
        const uint8_t pad = payload[0];
        if (pad < 4)
        {
            SPad& state = m_pads[pad];
            if (Is(code, "DGBT"))
                state.buttons = Read16(payload + 1);
            else
                for (size_t i = 0; i < 4; ++i)
                    state.sticks[i] = static_cast<int8_t>(payload[1 + i]);
            m_callbacks.Joystick(pad, state.buttons, state.sticks[0], state.sticks[1], state.sticks[2],
                                 state.sticks[3]);
        }
        Reply("CNOP");
    }
    else if (Is(code, "DSOP"))
    {
        Reply("CNOP");
    }
    else if (Is(code, "CALV"))
    {
        Reply("CALV");
        Reply("CNOP");
    }
    else if (Is(code, "DCLP"))
    {
        HandleClipboard(payload, size);
        Reply("CNOP");
    }
    else
    {
        OX_LOG_WARNING("ox::SynergyInput", 1, "Unknown packet '%c%c%c%c'", Printable(message[0]),
                       Printable(message[1]), Printable(message[2]), Printable(message[3]));
    }
}

void CSynergyProtocol::HandleGreeting(const uint8_t*, size_t length)
{
    if (length < kGreetingLength + 4)
    {
        OX_LOG_WARNING("ox::SynergyInput", 1, "Short packet (length %d)", static_cast<int>(length));
        return;
    }
    m_helloReceived = true;
    m_replyLength = 0;
    AddReplyBytes(kGreeting, kGreetingLength);
    AddReply16(1);
    AddReply16(4);
    AddReply32(static_cast<uint32_t>(m_clientName.size()));
    AddReplyBytes(m_clientName.data(), m_clientName.size());
    if (!SendReply())
    {
        OX_LOG_ERROR("ox::SynergyInput", 1, "SendReply failed, trying to reconnect in a second");
        Drop();
        m_callbacks.Sleep(kReconnectMilliseconds);
        return;
    }
    const std::string text = "Connected as client \"" + m_clientName + "\"";
    m_callbacks.Trace(text.c_str());
}

void CSynergyProtocol::HandleMouse(const char* code, const uint8_t* payload, size_t)
{
    if (Is(code, "DMDN") || Is(code, "DMUP"))
    {
        const bool down = Is(code, "DMDN");
        switch (payload[0])
        {
        case 1:
            m_left = down;
            break;
        case 2:
            m_middle = down;
            break;
        case 3:
            m_right = down;
            break;
        default:
            break;
        }
    }
    else if (Is(code, "DMMV"))
    {
        m_mouseX = Read16(payload);
        m_mouseY = Read16(payload + 2);
    }
    else
    {
        m_wheelX = static_cast<int16_t>(m_wheelX + static_cast<int16_t>(Read16(payload)));
        m_wheelY = static_cast<int16_t>(m_wheelY + static_cast<int16_t>(Read16(payload + 2)));
    }
    MouseCallback();
}

void CSynergyProtocol::MouseCallback()
{
    m_callbacks.Mouse(m_mouseX, m_mouseY, m_wheelX, m_wheelY, m_left, m_right, m_middle);
}

void CSynergyProtocol::HandleKey(const char* code, const uint8_t* payload, size_t)
{
    const uint16_t modifiers = Read16(payload + 2);
    if (Is(code, "DKRP"))
        m_callbacks.Keyboard(Read16(payload + 6), modifiers, true, true);
    else
        m_callbacks.Keyboard(Read16(payload + 4), modifiers, Is(code, "DKDN"), false);
}

void CSynergyProtocol::HandleClipboard(const uint8_t* payload, size_t size)
{
    const uint8_t id = payload[0];
    const uint32_t count = Read32(payload + 9);
    size_t offset = 13;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (size - offset < 8)
            return;
        const uint32_t format = Read32(payload + offset);
        const uint32_t entrySize = Read32(payload + offset + 4);
        offset += 8;
        // An entry must lie inside the message.
        if (entrySize > size - offset)
            return;
        m_callbacks.Clipboard(id, format, payload + offset, entrySize);
        offset += entrySize;
    }
}

void CSynergyProtocol::BeginReply(const char* code)
{
    m_replyLength = 0;
    AddReplyBytes(code, 4);
}

void CSynergyProtocol::AddReplyBytes(const void* bytes, size_t count)
{
    const size_t room = kBufferSize - 4 - m_replyLength;
    count = std::min(count, room);
    std::memcpy(m_reply + 4 + m_replyLength, bytes, count);
    m_replyLength += count;
}

void CSynergyProtocol::AddReply16(uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    AddReplyBytes(bytes, 2);
}

void CSynergyProtocol::AddReply32(uint32_t value)
{
    uint8_t bytes[4];
    Write32(bytes, value);
    AddReplyBytes(bytes, 4);
}

bool CSynergyProtocol::SendReply()
{
    Write32(m_reply, static_cast<uint32_t>(m_replyLength));
    const bool sent = m_callbacks.Send(m_reply, m_replyLength + 4);
    m_replyLength = 0;
    return sent;
}

void CSynergyProtocol::Reply(const char* code)
{
    BeginReply(code);
    SendReply();
}
} // namespace ox
