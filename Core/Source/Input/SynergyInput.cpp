#include "Input/SynergyInput.h"

#include "Input/IInputPositionsTransformer.h"
#include "Input/ILowLevelInput.h"
#include "Input/InputKeyCodes.h"
#include "Input/InputServices.h"
#include "Input/KeyCharacters.h"
#include "Network/Socket.h"
#include "Threading/Thread.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>

namespace ox
{
namespace
{
constexpr uint32_t kThreadStackSize = 65536;
constexpr uint32_t kSleepSlice = 20;
constexpr int kSendAttempts = 1000;

// Synergy modifier bits to the engine's.
uint32_t ConvertModifiers(uint16_t modifiers)
{
    uint32_t converted = 0;
    if (modifiers & 1)
        converted |= kModifierShift;
    if (modifiers & 2)
        converted |= kModifierControl;
    if (modifiers & 4)
        converted |= kModifierAlt;
    if (modifiers & 16)
        converted |= kModifierCommand;
    return converted;
}

// Like every input source, the editing keys also arrive as their control
// characters.
uint32_t TypedCharacter(int32_t key, uint32_t modifiers)
{
    switch (key)
    {
    case EInputKeyCode::Backspace:
        return 8;
    case EInputKeyCode::Tab:
        return 9;
    case EInputKeyCode::Return:
        return 13;
    case EInputKeyCode::Escape:
        return 27;
    default:
        return KeyToCharacter(key, modifiers);
    }
}

uint16_t ScreenDimension(int32_t pixels)
{
    return static_cast<uint16_t>(std::clamp(pixels, 0, 0xFFFF));
}
} // namespace

int32_t SynergyScanCodeToKey(uint16_t scanCode)
{
    using K = EInputKeyCode;
    static constexpr int32_t kLetters1[] = {K::Q, K::W, K::E, K::R, K::T, K::Y, K::U, K::I, K::O, K::P};
    static constexpr int32_t kLetters2[] = {K::A, K::S, K::D, K::F, K::G, K::H, K::J, K::K, K::L};
    static constexpr int32_t kLetters3[] = {K::Z, K::X, K::C, K::V, K::B, K::N, K::M};
    if (scanCode >= 2 && scanCode <= 10)
        return K::Digit1 + (scanCode - 2);
    if (scanCode >= 16 && scanCode <= 25)
        return kLetters1[scanCode - 16];
    if (scanCode >= 30 && scanCode <= 38)
        return kLetters2[scanCode - 30];
    if (scanCode >= 44 && scanCode <= 50)
        return kLetters3[scanCode - 44];
    if (scanCode >= 59 && scanCode <= 68)
        return K::F1 + (scanCode - 59);
    switch (scanCode)
    {
    case 1:
        return K::Escape;
    case 11:
        return K::Digit0;
    case 12:
        return K::Underscore;
    case 13:
        return K::Equals;
    case 14:
        return K::Backspace;
    case 15:
        return K::Tab;
    case 26:
        return K::BracketLeft;
    case 27:
        return K::BracketRight;
    case 28:
    case 284:
        return K::Return;
    case 29:
    case 285:
        return K::Control;
    case 39:
        return K::Semicolon;
    case 40:
        return K::Apostrophe;
    case 41:
        return K::Grave;
    case 42:
    case 54:
        return K::Shift;
    case 43:
        return K::Backslash;
    case 51:
        return K::Comma;
    case 52:
        return K::Period;
    // The slash key: the key that CharacterToKey gives for "/".
    case 53:
    case 309:
        return K::NumpadDivide;
    case 55:
        return K::NumpadMultiply;
    case 56:
    case 312:
        return K::Alt;
    case 57:
        return K::Space;
    case 58:
        return K::CapsLock;
    case 71:
        return K::Numpad7;
    case 72:
        return K::Numpad8;
    case 73:
        return K::Numpad9;
    case 74:
        return K::NumpadSubtract;
    case 75:
        return K::Numpad4;
    case 76:
        return K::Numpad5;
    case 77:
        return K::Numpad6;
    case 78:
        return K::NumpadAdd;
    case 79:
        return K::Numpad1;
    case 80:
        return K::Numpad2;
    case 81:
        return K::Numpad3;
    case 82:
        return K::Numpad0;
    case 83:
        return K::NumpadDecimal;
    case 87:
        return K::F11;
    case 88:
        return K::F12;
    case 311:
        return K::PrintScreen;
    case 327:
        return K::Home;
    case 328:
        return K::Up;
    case 329:
        return K::PageUp;
    case 331:
        return K::Left;
    case 333:
        return K::Right;
    case 335:
        return K::End;
    case 336:
        return K::Down;
    case 337:
        return K::PageDown;
    case 338:
        return K::Insert;
    case 339:
        return K::Delete;
    case 342:
    case 348:
        return K::Command;
    default:
        return K::INPUT_INVALID;
    }
}

SynergyInput::SynergyInput(IInputPositionsTransformer& transformer) : m_transformer(transformer) {}

SynergyInput::~SynergyInput()
{
    Disconnect();
}

bool SynergyInput::Connect(const std::string& serverAddress, int32_t port, const std::string& clientName)
{
    if (!m_listener || m_running.load())
        return false;
    m_serverAddress = serverAddress;
    m_port = port < 0 ? kDefaultPort : port;
    m_clientName = clientName;
    m_stopRequested = false;
    m_active = false;
    m_running = true;
    const vec2i screen = InputServices().m_ScreenSize ? InputServices().m_ScreenSize() : vec2i{};
    m_screenWidth = ScreenDimension(screen.x);
    m_screenHeight = ScreenDimension(screen.y);
    const vec2 scale = m_transformer.GetScale();
    const float larger = std::max(scale.x, scale.y);
    m_markerScale = larger > 0.0f ? 1.0f / larger : 1.0f;
    if (m_clientName.empty())
    {
        m_running = false;
        return false;
    }
    m_protocol = std::make_unique<CSynergyProtocol>(static_cast<ISynergyCallbacks&>(*this), m_clientName,
                                                    m_screenWidth, m_screenHeight);
    m_thread = std::make_unique<Thread>();
    if (!m_thread->Start(&SynergyInput::ThreadMain, kThreadStackSize, this))
    {
        m_thread.reset();
        m_protocol.reset();
        m_running = false;
        return false;
    }
    return true;
}

void SynergyInput::Disconnect()
{
    if (!m_running.load())
        return;
    m_stopRequested = true;
    std::shared_ptr<ISocket> socket;
    {
        ScopedLock lock(m_socketMutex);
        socket.swap(m_socket);
    }
    if (socket)
        socket->Close();
    m_thread->Join();
    m_thread.reset();
    m_protocol.reset();
    m_active = false;
    m_connected = false;
    m_running = false;
}

int SynergyInput::ThreadMain(void* self, Thread*)
{
    SynergyInput& input = *static_cast<SynergyInput*>(self);
    while (!input.m_stopRequested.load())
    {
        input.m_protocol->Update();
        input.m_connected = input.m_protocol->IsConnected();
    }
    return 0;
}

std::shared_ptr<ISocket> SynergyInput::CurrentSocket()
{
    ScopedLock lock(m_socketMutex);
    return m_socket;
}

bool SynergyInput::Connect()
{
    if (m_stopRequested.load())
        return false;
    std::shared_ptr<ISocket> socket = CreateSocket();
    {
        ScopedLock lock(m_socketMutex);
        if (m_stopRequested.load())
            return false;
        if (m_socket)
            m_socket->Close();
        m_socket = socket;
    }
    if (socket->Connect(m_serverAddress.c_str(), m_port) != SocketError::Success)
        return false;
    // Receives must not block: silence is what the keep-alive measures.
    return socket->SetBlocking(false);
}

bool SynergyInput::Send(const uint8_t* bytes, size_t count)
{
    std::shared_ptr<ISocket> socket = CurrentSocket();
    if (!socket)
        return false;
    size_t sent = 0;
    for (int attempt = 0; sent < count && attempt < kSendAttempts && !m_stopRequested.load(); ++attempt)
    {
        const int32_t result = socket->Send(bytes + sent, count - sent);
        if (result < 0)
            return false;
        if (result == 0)
            ox::Sleep(1);
        sent += static_cast<size_t>(result);
    }
    return sent == count;
}

int32_t SynergyInput::Receive(uint8_t* buffer, size_t capacity)
{
    std::shared_ptr<ISocket> socket = CurrentSocket();
    if (!socket || m_stopRequested.load())
        return -1;
    const int32_t received = socket->Receive(buffer, capacity);
    if (received > 0)
        return received;
    if (received == 0 && socket->GetLastError() == SocketError::WouldBlock)
        return 0;
    return -1;
}

void SynergyInput::Sleep(uint32_t milliseconds)
{
    // While connected the wait ends as soon as bytes arrive.
    std::shared_ptr<ISocket> socket = CurrentSocket();
    if (socket && socket->GetState() == SocketState::Connected)
    {
        socket->WaitForReceive(milliseconds);
        return;
    }
    for (uint32_t slept = 0; slept < milliseconds && !m_stopRequested.load(); slept += kSleepSlice)
        ox::Sleep(std::min(kSleepSlice, milliseconds - slept));
}

uint32_t SynergyInput::Time()
{
    return Util::GetTimeMilliseconds();
}

void SynergyInput::Trace(const char* text)
{
    OX_LOG_DEBUG("ox::SynergyInput", 1, "Synergy: %s", text);
}

void SynergyInput::ScreenActive(bool active)
{
    if (active)
    {
        m_active = true;
        m_listener->OnCursorEnter();
        return;
    }
    ReleaseAll();
    m_active = false;
    m_listener->OnCursorLeave();
}

void SynergyInput::ReleaseAll()
{
    const vec2 origin;
    const bool* held[] = {&m_left, &m_right, &m_middle};
    for (int32_t button = 0; button < 3; ++button)
        if (*held[button])
            m_listener->OnMouseUp(origin, button, 0);
    m_left = m_right = m_middle = false;
    for (size_t scanCode = 0; scanCode < m_keys.size(); ++scanCode)
    {
        if (!m_keys[scanCode])
            continue;
        m_keys[scanCode] = false;
        m_listener->OnKeyUp(SynergyScanCodeToKey(static_cast<uint16_t>(scanCode)), 0);
    }
    m_modifiers = 0;
}

void SynergyInput::Mouse(uint16_t x, uint16_t y, int16_t wheelX, int16_t wheelY, bool left, bool right,
                         bool middle)
{
    const uint32_t modifiers = ConvertModifiers(m_modifiers);
    const vec2 position{static_cast<float>(x), static_cast<float>(y)};
    m_x = x;
    m_y = y;
    m_listener->OnMouseMove(position, modifiers);
    // The protocol keeps running totals; each message's own turn of the wheel goes on.
    const int32_t wheel = wheelY - m_wheelY;
    if (wheel != 0)
        m_listener->OnMouseWheel(static_cast<float>(wheel), modifiers);
    m_wheelX = wheelX;
    m_wheelY = wheelY;
    const bool now[] = {left, right, middle};
    bool* held[] = {&m_left, &m_right, &m_middle};
    for (int32_t button = 0; button < 3; ++button)
    {
        if (now[button] == *held[button])
            continue;
        if (now[button])
            m_listener->OnMouseDown(position, button, modifiers);
        else
            m_listener->OnMouseUp(position, button, modifiers);
        *held[button] = now[button];
    }
}

void SynergyInput::Keyboard(uint16_t keyButton, uint16_t modifiers, bool down, bool repeat)
{
    if (repeat)
        return;
    const int32_t key = SynergyScanCodeToKey(keyButton);
    if (key == EInputKeyCode::INPUT_INVALID)
        return;
    const uint32_t converted = ConvertModifiers(modifiers);
    if (down)
    {
        m_listener->OnKeyDown(key, converted);
        // The character the key types with these modifiers (an edit box must
        // not receive a display glyph such as the one for Space).
        if (const uint32_t character = TypedCharacter(key, converted))
            m_listener->OnChar(character);
    }
    else
    {
        m_listener->OnKeyUp(key, converted);
    }
    m_keys[keyButton] = down;
    m_modifiers = modifiers;
}

void SynergyInput::Joystick(uint8_t pad, uint16_t buttons, int8_t leftX, int8_t leftY, int8_t rightX,
                            int8_t rightY)
{
    OX_LOG_DEBUG("ox::SynergyInput", 1, "Synergy: joystick %d buttons %04X sticks %d %d %d %d", pad, buttons,
                 leftX, leftY, rightX, rightY);
}

void SynergyInput::DrawMarker()
{
    if (!m_active.load() || !InputServices().m_DrawDebugText)
        return;
    const vec2 at{static_cast<float>(m_x.load()), static_cast<float>(m_y.load())};
    const color black{0.0f, 0.0f, 0.0f, 1.0f};
    const color white{1.0f, 1.0f, 1.0f, 1.0f};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                InputServices().m_DrawDebugText(
                    {at.x + static_cast<float>(dx), at.y + static_cast<float>(dy)}, "X", black,
                    m_markerScale);
    InputServices().m_DrawDebugText(at, "X", white, m_markerScale);
}
} // namespace ox
