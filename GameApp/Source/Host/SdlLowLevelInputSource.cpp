#include "Host/SdlLowLevelInputSource.h"

#include "Input/ILowLevelInput.h"
#include "Input/InputKeyCodes.h"
#include "Input/LowInputEvent.h"
#include "Utilities/Utilities.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ox
{
namespace
{
constexpr float kWheelNotch = 72.0f;
constexpr float kAxisScale = 32767.0f;

int32_t KeyCodeOf(SDL_Scancode code)
{
    using K = EInputKeyCode;
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return K::A + (code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return K::Digit0 + 1 + (code - SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return K::F1 + (code - SDL_SCANCODE_F1);
    if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24)
        return K::F1 + 12 + (code - SDL_SCANCODE_F13);
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return K::Numpad0 + 1 + (code - SDL_SCANCODE_KP_1);
    switch (code)
    {
    case SDL_SCANCODE_0:
        return K::Digit0;
    case SDL_SCANCODE_KP_0:
        return K::Numpad0;
    case SDL_SCANCODE_BACKSPACE:
        return K::Backspace;
    case SDL_SCANCODE_TAB:
        return K::Tab;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return K::Return;
    case SDL_SCANCODE_CAPSLOCK:
        return K::CapsLock;
    case SDL_SCANCODE_ESCAPE:
        return K::Escape;
    case SDL_SCANCODE_SPACE:
        return K::Space;
    case SDL_SCANCODE_PAGEUP:
        return K::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return K::PageDown;
    case SDL_SCANCODE_END:
        return K::End;
    case SDL_SCANCODE_HOME:
        return K::Home;
    case SDL_SCANCODE_LEFT:
        return K::Left;
    case SDL_SCANCODE_UP:
        return K::Up;
    case SDL_SCANCODE_RIGHT:
        return K::Right;
    case SDL_SCANCODE_DOWN:
        return K::Down;
    case SDL_SCANCODE_PRINTSCREEN:
        return K::PrintScreen;
    case SDL_SCANCODE_INSERT:
        return K::Insert;
    case SDL_SCANCODE_DELETE:
        return K::Delete;
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
        return K::Command;
    case SDL_SCANCODE_KP_MULTIPLY:
        return K::NumpadMultiply;
    case SDL_SCANCODE_KP_PLUS:
        return K::NumpadAdd;
    case SDL_SCANCODE_SEPARATOR:
    case SDL_SCANCODE_KP_COMMA:
        return K::NumpadSeparator;
    case SDL_SCANCODE_KP_MINUS:
        return K::NumpadSubtract;
    case SDL_SCANCODE_KP_PERIOD:
        return K::NumpadDecimal;
    case SDL_SCANCODE_KP_DIVIDE:
        return K::NumpadDivide;
    case SDL_SCANCODE_COMMA:
        return K::Comma;
    case SDL_SCANCODE_PERIOD:
        return K::Period;
    case SDL_SCANCODE_GRAVE:
        return K::Grave;
    default:
        return K::INPUT_INVALID;
    }
}

// The characters a Windows character message gives for these keys; edit boxes
// read them as commands.
uint32_t ControlCharacterOf(SDL_Scancode code)
{
    switch (code)
    {
    case SDL_SCANCODE_BACKSPACE:
        return 8;
    case SDL_SCANCODE_TAB:
        return 9;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return 13;
    case SDL_SCANCODE_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

uint32_t ModifiersOf(uint16_t mod)
{
    uint32_t modifiers = 0;
    if (mod & KMOD_ALT)
        modifiers |= kModifierAlt;
    if (mod & KMOD_SHIFT)
        modifiers |= kModifierShift;
    if (mod & KMOD_CTRL)
        modifiers |= kModifierControl;
    if (mod & KMOD_GUI)
        modifiers |= kModifierCommand;
    return modifiers;
}

bool IsModifierKey(SDL_Scancode code)
{
    return code == SDL_SCANCODE_LSHIFT || code == SDL_SCANCODE_RSHIFT || code == SDL_SCANCODE_LCTRL ||
           code == SDL_SCANCODE_RCTRL || code == SDL_SCANCODE_LALT || code == SDL_SCANCODE_RALT;
}

int32_t PadButtonOf(uint8_t button)
{
    using B = EInputGamepadButtonCode;
    switch (button)
    {
    case SDL_CONTROLLER_BUTTON_A:
        return B::A;
    case SDL_CONTROLLER_BUTTON_B:
        return B::B;
    case SDL_CONTROLLER_BUTTON_X:
        return B::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return B::Y;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return B::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return B::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return B::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return B::DPadRight;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return B::LeftStickPress;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return B::RightStickPress;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return B::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return B::RightShoulder;
    case SDL_CONTROLLER_BUTTON_START:
        return B::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
        return B::Back;
    default:
        return B::None;
    }
}

float Axis(int16_t value)
{
    return std::clamp(static_cast<float>(value) / kAxisScale, -1.0f, 1.0f);
}

// Layout 0 and the usual stick dead zones, which the engine applies.
SGamepadConnectInfo PadInfo(int slot)
{
    SGamepadConnectInfo info;
    info.id = slot;
    info.layout = 0;
    info.leftStickDeadZone = vec2{7849.0f / kAxisScale, 7849.0f / kAxisScale};
    info.rightStickDeadZone = vec2{8689.0f / kAxisScale, 8689.0f / kAxisScale};
    return info;
}

uint16_t MotorSpeed(float value)
{
    if (value <= 0.0f)
        return 0;
    return static_cast<uint16_t>(std::min(value, 1.0f) * 65535.0f);
}

// Decodes UTF-8; a byte that does not start a well-formed sequence (a stray
// continuation byte, a cut or overlong sequence, a surrogate, a code point
// above U+10FFFF) is skipped.
template <class F> void ForEachCodePoint(std::string_view text, F&& f)
{
    const char* cursor = text.data();
    const char* const end = cursor + text.size();
    while (cursor < end)
    {
        const char* const start = cursor;
        const char32_t codePoint = Util::Utf8Decode(cursor, end);
        if (Util::IsValidUtf8(std::string_view(start, static_cast<size_t>(cursor - start))))
            f(static_cast<uint32_t>(codePoint));
        else
            cursor = start + 1;
    }
}
} // namespace

std::shared_ptr<SdlLowLevelInputSource> SdlLowLevelInputSource::Create(SDL_Window* window)
{
    return std::shared_ptr<SdlLowLevelInputSource>(new SdlLowLevelInputSource(window));
}

SdlLowLevelInputSource::SdlLowLevelInputSource(SDL_Window* window) : m_Window(window)
{
    m_DeviceFlags = kInputCapabilityMouse | kInputCapabilityKeyboard;
    if (SDL_GetNumTouchDevices() > 0)
        m_DeviceFlags |= kInputCapabilityTouch;
}

SdlLowLevelInputSource::~SdlLowLevelInputSource()
{
    for (SPad& pad : m_Pads)
    {
        if (pad.m_Controller)
            SDL_GameControllerClose(pad.m_Controller);
    }
}

void SdlLowLevelInputSource::SetListener(const std::shared_ptr<ILowLevelInput>& listener)
{
    m_Input = listener;
    // Pads that arrived before a listener are reported now.
    if (!m_Input)
        return;
    for (int slot = 0; slot < kPadSlots; ++slot)
    {
        if (!m_Pads[slot].m_Controller)
            continue;
        m_Input->OnGamepadConnected(slot, PadInfo(slot));
    }
}

void SdlLowLevelInputSource::SetWindowSize(int width, int height)
{
    m_WindowWidth = width;
    m_WindowHeight = height;
}

void SdlLowLevelInputSource::NotifyFocus(bool focused)
{
    if (!m_Input)
        return;
    if (focused)
    {
        m_Input->OnActivate();
        return;
    }
    m_Input->OnDeactivate();
    if (m_CursorInside)
    {
        m_CursorInside = false;
        m_Input->OnCursorLeave();
    }
}

bool SdlLowLevelInputSource::ImeRectOf(const SOnScreenKeyboardRequest* request, int rect[4])
{
    if (!request || !request->screenRect)
        return false;
    const float* edges = request->screenRect;
    for (int i = 0; i < 4; ++i)
    {
        if (!std::isfinite(edges[i]))
            return false;
    }
    // Clamped so the conversions stay defined for any float.
    const auto whole = [](float value)
    { return static_cast<int>(std::lround(std::clamp(value, -1e9f, 1e9f))); };
    rect[0] = whole(edges[0]);
    rect[1] = whole(edges[1]);
    rect[2] = std::max(whole(edges[2]) - rect[0], 0);
    rect[3] = std::max(whole(edges[3]) - rect[1], 0);
    return true;
}

bool SdlLowLevelInputSource::ShowOnScreenKeyboard(const SOnScreenKeyboardRequest* request)
{
    int rect[4];
    if (ImeRectOf(request, rect))
    {
        SDL_Rect area{rect[0], rect[1], rect[2], rect[3]};
        SDL_SetTextInputRect(&area);
    }
    return false;
}

bool SdlLowLevelInputSource::HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(event, event.type == SDL_KEYDOWN);
        // The window goes on with its own key handling (print screen, Alt+F4).
        return false;
    case SDL_TEXTINPUT:
        if (m_Input)
            ForEachCodePoint(event.text.text, [this](uint32_t cp) { m_Input->OnChar(cp); });
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_ENTER || event.window.event == SDL_WINDOWEVENT_LEAVE)
            m_PointerOver = event.window.event == SDL_WINDOWEVENT_ENTER;
        return false; // the window's own handling goes on
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        m_HasPointerPosition = true;
        m_PointerX = event.motion.x;
        m_PointerY = event.motion.y;
        if (m_Input)
            m_Input->OnMouseMove(vec2{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)},
                                 ModifiersOf(SDL_GetModState()));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID)
            return false;
        HandleMouseButton(event, event.type == SDL_MOUSEBUTTONDOWN);
        return true;
    case SDL_MOUSEWHEEL:
    {
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
            return false;
        int notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        if (m_Input && notches != 0)
            m_Input->OnMouseWheel(static_cast<float>(notches) * kWheelNotch, ModifiersOf(SDL_GetModState()));
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    {
        const vec2 area = GetInputAreaSize();
        const vec2 position{event.tfinger.x * area.x, event.tfinger.y * area.y};
        const auto id = static_cast<int64_t>(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN && m_PrimaryFinger < 0)
            m_PrimaryFinger = id;
        const bool primary = id == m_PrimaryFinger;
        const auto touchId = static_cast<int32_t>(id);
        if (m_Input)
        {
            if (event.type == SDL_FINGERDOWN)
                m_Input->OnTouchBegin(touchId, position, primary, 0.0f);
            else if (event.type == SDL_FINGERUP)
                m_Input->OnTouchEnd(touchId, position, primary, 0.0f);
            else
                m_Input->OnTouchMove(touchId, position, primary, 0.0f);
        }
        if (event.type == SDL_FINGERUP && primary)
            m_PrimaryFinger = -1;
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        AddPad(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        RemovePad(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        const int slot = FindPad(event.cbutton.which);
        const int32_t button = PadButtonOf(event.cbutton.button);
        if (slot < 0 || button == EInputGamepadButtonCode::None || !m_Input)
            return true;
        if (event.type == SDL_CONTROLLERBUTTONDOWN)
            m_Input->OnGamepadButtonDown(slot, button);
        else
            m_Input->OnGamepadButtonUp(slot, button);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        const int slot = FindPad(event.caxis.which);
        if (slot >= 0)
            HandlePadAxis(slot, event.caxis.axis, event.caxis.value);
        return true;
    }
    default:
        return false;
    }
}

void SdlLowLevelInputSource::HandleKey(const SDL_Event& event, bool down)
{
    if (!m_Input)
        return;
    const SDL_Scancode code = event.key.keysym.scancode;
    const uint16_t mod = event.key.keysym.mod;
    const uint32_t modifiers = ModifiersOf(mod);
    if (IsModifierKey(code))
    {
        // All three by their state, whichever of them changed.
        const auto report = [&](int32_t key, bool held)
        { held ? m_Input->OnKeyDown(key, modifiers) : m_Input->OnKeyUp(key, modifiers); };
        report(EInputKeyCode::Shift, (mod & KMOD_SHIFT) != 0);
        report(EInputKeyCode::Control, (mod & KMOD_CTRL) != 0);
        report(EInputKeyCode::Alt, (mod & KMOD_ALT) != 0);
        return;
    }
    const int32_t key = KeyCodeOf(code);
    if (key != EInputKeyCode::INPUT_INVALID)
        down ? m_Input->OnKeyDown(key, modifiers) : m_Input->OnKeyUp(key, modifiers);
    if (down)
    {
        if (const uint32_t character = ControlCharacterOf(code))
            m_Input->OnChar(character);
    }
}

void SdlLowLevelInputSource::HandleMouseButton(const SDL_Event& event, bool down)
{
    int32_t button = -1;
    switch (event.button.button)
    {
    case SDL_BUTTON_LEFT:
        button = 0;
        break;
    case SDL_BUTTON_RIGHT:
        button = 1;
        break;
    case SDL_BUTTON_MIDDLE:
        button = 2;
        break;
    default:
        return;
    }
    const vec2 position{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
    const uint32_t modifiers = ModifiersOf(SDL_GetModState());
    if (down)
    {
        // Keep receiving the button's release outside the window.
        if (m_ButtonsHeld == 0)
            SDL_CaptureMouse(SDL_TRUE);
        m_ButtonsHeld |= 1u << button;
        if (m_Input)
            m_Input->OnMouseDown(position, button, modifiers);
        return;
    }
    if (m_Input)
        m_Input->OnMouseUp(position, button, modifiers);
    const uint32_t before = m_ButtonsHeld;
    m_ButtonsHeld &= ~(1u << button);
    if (before != 0 && m_ButtonsHeld == 0)
        SDL_CaptureMouse(SDL_FALSE);
}

void SdlLowLevelInputSource::AddPad(int deviceIndex)
{
    const SDL_JoystickID instanceId = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instanceId < 0 || FindPad(instanceId) >= 0)
        return;
    int slot = 0;
    while (slot < kPadSlots && m_Pads[slot].m_Controller)
        ++slot;
    if (slot == kPadSlots)
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
        return;
    m_Pads[slot] = SPad();
    m_Pads[slot].m_Controller = controller;
    m_Pads[slot].m_InstanceId = instanceId;
    if (m_Input)
    {
        m_Input->OnGamepadConnected(slot, PadInfo(slot));
    }
    UpdatePadFlag();
}

void SdlLowLevelInputSource::RemovePad(int32_t instanceId)
{
    const int slot = FindPad(instanceId);
    if (slot < 0)
        return;
    if (m_Input)
        m_Input->OnGamepadDisconnected(slot);
    SDL_GameControllerClose(m_Pads[slot].m_Controller);
    m_Pads[slot] = SPad();
    UpdatePadFlag();
}

void SdlLowLevelInputSource::UpdatePadFlag()
{
    const bool any =
        std::any_of(std::begin(m_Pads), std::end(m_Pads), [](const SPad& p) { return p.m_Controller; });
    const uint32_t before = m_DeviceFlags;
    m_DeviceFlags =
        any ? (m_DeviceFlags | kInputCapabilityGamepad) : (m_DeviceFlags & ~kInputCapabilityGamepad);
    if (before != m_DeviceFlags && m_Input)
        m_Input->OnDevicesChanged();
}

int SdlLowLevelInputSource::FindPad(int32_t instanceId) const
{
    for (int slot = 0; slot < kPadSlots; ++slot)
    {
        if (m_Pads[slot].m_Controller && m_Pads[slot].m_InstanceId == instanceId)
            return slot;
    }
    return -1;
}

void SdlLowLevelInputSource::HandlePadAxis(int slot, int axis, int16_t value)
{
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX)
        return;
    SPad& pad = m_Pads[slot];
    if (pad.m_Axes[axis] == value)
        return;
    pad.m_Axes[axis] = value;
    if (!m_Input)
        return;
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
    {
        m_Input->OnGamepadTrigger(slot, axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 1 : 2, Axis(value));
        return;
    }
    const bool left = axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY;
    const int16_t x = pad.m_Axes[left ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX];
    const int16_t y = pad.m_Axes[left ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY];
    // SDL's y grows downwards; the engine's sticks point up for positive y.
    m_Input->OnGamepadStick(slot, left ? 1 : 2, vec2{Axis(x), 0.0f - Axis(y)});
}

void SdlLowLevelInputSource::Poll()
{
    const bool inside = IsCursorInside() || m_ButtonsHeld != 0;
    if (inside == m_CursorInside || !m_Input)
        return;
    inside ? m_Input->OnCursorEnter() : m_Input->OnCursorLeave();
    m_CursorInside = inside;
}

void SdlLowLevelInputSource::SetCursorPosition(const vec2& position)
{
    if (m_Window)
        SDL_WarpMouseInWindow(m_Window, static_cast<int>(position.x), static_cast<int>(position.y));
}

vec2 SdlLowLevelInputSource::GetCursorPosition()
{
    int x = 0;
    int y = 0;
    if (m_HasPointerPosition && !HasSdlMouseFocus())
    {
        x = m_PointerX;
        y = m_PointerY;
    }
    else
        SDL_GetMouseState(&x, &y);
    return vec2{static_cast<float>(x), static_cast<float>(y)};
}

bool SdlLowLevelInputSource::HasSdlMouseFocus() const
{
    return m_Window && SDL_GetMouseFocus() == m_Window;
}

bool SdlLowLevelInputSource::IsPointInside(const vec2& point)
{
    const vec2 area = GetInputAreaSize();
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    return x >= 0 && y >= 0 && x < static_cast<int>(area.x) && y < static_cast<int>(area.y);
}

bool SdlLowLevelInputSource::IsCursorInside()
{
    return (HasSdlMouseFocus() || (m_Window && m_PointerOver)) && IsPointInside(GetCursorPosition());
}

vec2 SdlLowLevelInputSource::GetInputAreaSize()
{
    if (m_WindowWidth != 0 && m_WindowHeight != 0)
        return vec2{static_cast<float>(m_WindowWidth), static_cast<float>(m_WindowHeight)};
    int width = 0;
    int height = 0;
    if (m_Window)
        SDL_GetWindowSize(m_Window, &width, &height);
    if (width <= 0 || height <= 0)
        return vec2{100.0f, 100.0f};
    return vec2{static_cast<float>(width), static_cast<float>(height)};
}

void SdlLowLevelInputSource::ApplyVibration(const SGamepadVibration& vibration)
{
    if (vibration.padId < 0 || vibration.padId >= kPadSlots || !m_Pads[vibration.padId].m_Controller)
        return;
    const auto duration = static_cast<uint32_t>(std::max(0.0f, vibration.duration) * 1000.0f);
    SDL_GameControllerRumble(m_Pads[vibration.padId].m_Controller, MotorSpeed(vibration.leftMotor),
                             MotorSpeed(vibration.rightMotor), duration);
}
} // namespace ox
