#include "Input/LowLevelInput.h"

#include "Input/IInput.h"
#include "Input/ILowLevelInputSource.h"
#include "Input/InputServices.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <mutex>

namespace ox
{
namespace
{
// One emulated finger (and its mirrored or offset twin) for the whole process.
struct STouchEmulationState
{
    bool fingerDown = false;
    bool mirror = false;
    bool offsetMode = false;
    vec2 offset;
};

std::mutex g_emulationMutex;
STouchEmulationState g_emulation;

vec2 Mirror(const vec2& centre, const vec2& p)
{
    return {2.0f * centre.x - p.x, 2.0f * centre.y - p.y};
}

vec2 Add(const vec2& a, const vec2& b)
{
    return {a.x + b.x, a.y + b.y};
}

SLowInputEvent MakeEvent(ELowInputEventType type)
{
    SLowInputEvent event;
    event.type = type;
    return event;
}

SLowInputEvent EmulatedTouch(const SLowInputEvent& from, int32_t touchId, ETouchPhase phase,
                             const vec2& position, uint32_t now)
{
    SLowInputEvent touch = from;
    touch.type = ELowInputEventType::Touch;
    touch.touch.touchId = touchId;
    touch.touch.phase = phase;
    touch.touch.position = position;
    touch.touch.time = now;
    return touch;
}
} // namespace

void ResetTouchEmulationState()
{
    std::lock_guard lock(g_emulationMutex);
    g_emulation = {};
}

void CLowLevelInput::SetSource(const std::weak_ptr<ILowLevelInputSource>& source)
{
    ScopedLock lock(m_mutex);
    m_source = source;
}

void CLowLevelInput::Push(const SLowInputEvent& event)
{
    const bool padConnection = event.type == ELowInputEventType::GamepadConnected ||
                               event.type == ELowInputEventType::GamepadDisconnected;
    if (!padConnection && !m_accepting.load())
        return;

    ScopedLock lock(m_mutex);
    if (!padConnection && m_queue.size() >= kMaxQueuedEvents)
    {
        if (!m_overflowLogged)
            OX_LOG_WARNING("ox::CLowLevelInput::Push", 1, "Input queue is full (%u events); dropping input",
                           static_cast<unsigned>(kMaxQueuedEvents));
        m_overflowLogged = true;
        return;
    }
    const uint32_t mode = m_emulationMode.load();
    if (mode == 0)
    {
        // Without emulation the merge needs no copy of the new event first.
        if (!MergeInto(event))
            m_queue.push_back(event);
        return;
    }
    m_queue.push_back(event);
    const uint32_t device = mode & kEmulatedDeviceMask;
    if (device != kEmulateMouse && device != kEmulateTouch)
        return; // other emulated devices: no policy, no merging
    const bool converted = device == kEmulateTouch && EmulateTouch(event);
    const uint32_t policy = mode & kEmulationPolicyMask;
    if (policy == kEmulationPolicyEmulatedOnly && !converted)
        m_queue.pop_back();
    else if (policy == kEmulationPolicyEmulatedAndUnchanged && converted)
        m_queue.push_back(event);
    MergeLastTwo();
}

bool CLowLevelInput::EmulateTouch(const SLowInputEvent& received)
{
    vec2 centre;
    if (std::shared_ptr<ILowLevelInputSource> source = m_source.lock())
    {
        const vec2 area = source->GetInputAreaSize();
        centre = {area.x * 0.5f, area.y * 0.5f};
    }
    const uint32_t now = Util::GetTimeMilliseconds();
    const vec2 p = received.mousePosition;

    std::lock_guard emulationLock(g_emulationMutex);
    STouchEmulationState& state = g_emulation;
    const vec2 second = state.mirror ? Mirror(centre, p) : Add(p, state.offset);
    switch (received.type)
    {
    case ELowInputEventType::MouseMove:
        if (!state.fingerDown)
        {
            m_queue.pop_back();
            return true;
        }
        m_queue.back() = EmulatedTouch(received, 0, ETouchPhase::Moved, p, now);
        if (state.mirror || state.offsetMode)
            m_queue.push_back(EmulatedTouch(m_queue.back(), 1, ETouchPhase::Moved, second, now));
        return true;
    case ELowInputEventType::MouseButtonDown:
    case ELowInputEventType::MouseButtonUp:
    {
        if (received.button != 0)
        {
            m_queue.pop_back();
            return true;
        }
        const bool down = received.type == ELowInputEventType::MouseButtonDown;
        state.fingerDown = down;
        m_queue.back() = EmulatedTouch(received, 0, down ? ETouchPhase::Began : ETouchPhase::Ended, p, now);
        if (down && (received.modifiers == kModifierControl || received.modifiers == kModifierShift))
        {
            const vec2 mirrored = Mirror(centre, p);
            m_queue.push_back(EmulatedTouch(m_queue.back(), 1, ETouchPhase::Began, mirrored, now));
            state.offset = {mirrored.x - p.x, mirrored.y - p.y};
            state.mirror = received.modifiers == kModifierControl;
            state.offsetMode = received.modifiers == kModifierShift;
        }
        else if (!down && (state.mirror || state.offsetMode))
        {
            m_queue.push_back(EmulatedTouch(m_queue.back(), 1, ETouchPhase::Ended, second, now));
            state.mirror = false;
            state.offsetMode = false;
        }
        return true;
    }
    case ELowInputEventType::MouseWheel:
    case ELowInputEventType::CursorEnter:
    case ELowInputEventType::CursorLeave:
        m_queue.pop_back();
        return true;
    case ELowInputEventType::KeyDown:
    case ELowInputEventType::KeyUp:
        if (received.type == ELowInputEventType::KeyDown && received.keyCode == EInputKeyCode::Digit0)
        {
            // A tap of a third finger.
            m_queue.pop_back();
            const vec2 tapAt{100.0f, 100.0f};
            m_queue.push_back(EmulatedTouch(received, 2, ETouchPhase::Began, tapAt, now));
            m_queue.push_back(EmulatedTouch(received, 2, ETouchPhase::Ended, tapAt, now));
            return true;
        }
        switch (received.keyCode)
        {
        case EInputKeyCode::Home:
            m_queue.back().keyCode = EInputKeyCode::EmulatedHome;
            return true;
        case EInputKeyCode::PageUp:
            m_queue.back().keyCode = EInputKeyCode::EmulatedPageUp;
            return true;
        case EInputKeyCode::PageDown:
            m_queue.back().keyCode = EInputKeyCode::EmulatedPageDown;
            return true;
        case EInputKeyCode::End:
            m_queue.back().keyCode = EInputKeyCode::EmulatedEnd;
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

bool CLowLevelInput::Merge(SLowInputEvent& first, const SLowInputEvent& second)
{
    if (first.type == ELowInputEventType::Touch && second.type == ELowInputEventType::Touch &&
        first.touch.phase == ETouchPhase::Moved && second.touch.phase == ETouchPhase::Moved &&
        first.touch.touchId == second.touch.touchId)
    {
        first.touch.position = second.touch.position;
        first.touch.time = second.touch.time;
        return true;
    }
    if (first.type == ELowInputEventType::MouseMove && second.type == ELowInputEventType::MouseMove)
    {
        // The merged move keeps the time of the first.
        first.mousePosition = second.mousePosition;
        first.modifiers = second.modifiers;
        return true;
    }
    return false;
}

bool CLowLevelInput::MergeInto(const SLowInputEvent& event)
{
    return !m_queue.empty() && Merge(m_queue.back(), event);
}

void CLowLevelInput::MergeLastTwo()
{
    if (m_queue.size() >= 2 && Merge(m_queue[m_queue.size() - 2], m_queue.back()))
        m_queue.pop_back();
}

void CLowLevelInput::TakeEvents(std::vector<SLowInputEvent>& events)
{
    ScopedLock lock(m_mutex);
    events.clear();
    events.swap(m_queue);
    m_overflowLogged = false;
}

void CLowLevelInput::ApplyPendingAcceptance()
{
    if (m_acceptPending.exchange(false))
        m_accepting.store(true);
}

void CLowLevelInput::OnDevicesChanged()
{
    if (std::shared_ptr<IInput> owner = m_owner.lock())
        owner->RefreshDevices();
}

void CLowLevelInput::PushKey(ELowInputEventType type, int32_t key, uint32_t modifiers)
{
    SLowInputEvent event = MakeEvent(type);
    event.keyCode = key;
    event.modifiers = modifiers;
    Push(event);
}

void CLowLevelInput::OnKeyDown(int32_t key, uint32_t modifiers)
{
    PushKey(ELowInputEventType::KeyDown, key, modifiers);
}

void CLowLevelInput::OnKeyUp(int32_t key, uint32_t modifiers)
{
    PushKey(ELowInputEventType::KeyUp, key, modifiers);
}

void CLowLevelInput::OnChar(uint32_t character)
{
    SLowInputEvent event = MakeEvent(ELowInputEventType::Char);
    event.character = character;
    Push(event);
}

void CLowLevelInput::PushMouse(ELowInputEventType type, const vec2& position, int32_t button,
                               uint32_t modifiers)
{
    SLowInputEvent event = MakeEvent(type);
    event.mousePosition = position;
    event.button = button;
    event.modifiers = modifiers;
    event.touch.time = Util::GetTimeMilliseconds();
    Push(event);
}

void CLowLevelInput::OnMouseDown(const vec2& position, int32_t button, uint32_t modifiers)
{
    OnMouseMove(position, modifiers);
    PushMouse(ELowInputEventType::MouseButtonDown, position, button, modifiers);
}

void CLowLevelInput::OnMouseUp(const vec2& position, int32_t button, uint32_t modifiers)
{
    OnMouseMove(position, modifiers);
    PushMouse(ELowInputEventType::MouseButtonUp, position, button, modifiers);
}

void CLowLevelInput::OnMouseMove(const vec2& position, uint32_t modifiers)
{
    PushMouse(ELowInputEventType::MouseMove, position, 0, modifiers);
}

void CLowLevelInput::OnMouseWheel(float delta, uint32_t modifiers)
{
    SLowInputEvent event = MakeEvent(ELowInputEventType::MouseWheel);
    event.wheelDelta = delta;
    event.modifiers = modifiers;
    Push(event);
}

void CLowLevelInput::OnCursorEnter()
{
    Push(MakeEvent(ELowInputEventType::CursorEnter));
}

void CLowLevelInput::OnCursorLeave()
{
    Push(MakeEvent(ELowInputEventType::CursorLeave));
}

void CLowLevelInput::PushTouch(int32_t touchId, const vec2& position, ETouchPhase phase, float pressure)
{
    SLowInputEvent event = MakeEvent(ELowInputEventType::Touch);
    event.touch.touchId = touchId;
    event.touch.position = position;
    event.touch.phase = phase;
    event.touch.time = Util::GetTimeMilliseconds();
    event.touch.pressure = pressure;
    Push(event);
}

void CLowLevelInput::OnTouchBegin(int32_t touchId, const vec2& position, bool, float pressure)
{
    PushTouch(touchId, position, ETouchPhase::Began, pressure);
}

void CLowLevelInput::OnTouchEnd(int32_t touchId, const vec2& position, bool, float pressure)
{
    PushTouch(touchId, position, ETouchPhase::Ended, pressure);
}

void CLowLevelInput::OnTouchMove(int32_t touchId, const vec2& position, bool, float pressure)
{
    PushTouch(touchId, position, ETouchPhase::Moved, pressure);
}

void CLowLevelInput::OnTouchCancel(int32_t touchId, const vec2& position, bool, float pressure)
{
    PushTouch(touchId, position, ETouchPhase::Cancelled, pressure);
}

void CLowLevelInput::OnPlatformGesture(const SPlatformGestureInfo& gesture)
{
    SLowInputEvent event = MakeEvent(ELowInputEventType::PlatformGesture);
    event.platformGesture = gesture;
    Push(event);
}

void CLowLevelInput::OnGamepadConnected(int32_t padId, const SGamepadConnectInfo& info)
{
    SLowInputEvent event = MakeEvent(ELowInputEventType::GamepadConnected);
    event.padId = padId;
    event.padInfo = info;
    Push(event);
}

void CLowLevelInput::PushPad(ELowInputEventType type, int32_t padId, int32_t button, const vec2& value)
{
    SLowInputEvent event = MakeEvent(type);
    event.padId = padId;
    event.button = button;
    event.padValue = value;
    Push(event);
}

void CLowLevelInput::OnGamepadDisconnected(int32_t padId)
{
    PushPad(ELowInputEventType::GamepadDisconnected, padId, 0, {});
}

void CLowLevelInput::OnGamepadButtonDown(int32_t padId, int32_t button)
{
    PushPad(ELowInputEventType::GamepadButtonDown, padId, button, {});
}

void CLowLevelInput::OnGamepadButtonUp(int32_t padId, int32_t button)
{
    PushPad(ELowInputEventType::GamepadButtonUp, padId, button, {});
}

void CLowLevelInput::OnGamepadTrigger(int32_t padId, int32_t trigger, float value)
{
    PushPad(ELowInputEventType::GamepadTrigger, padId, trigger, {value, 0.0f});
}

void CLowLevelInput::OnGamepadStick(int32_t padId, int32_t stick, const vec2& position)
{
    PushPad(ELowInputEventType::GamepadStick, padId, stick, position);
}

void CLowLevelInput::OnActivate()
{
    if (InputServices().m_SetApplicationActive)
        InputServices().m_SetApplicationActive(true);
    m_acceptPending.store(true);
}

void CLowLevelInput::OnDeactivate()
{
    if (InputServices().m_SetApplicationActive)
        InputServices().m_SetApplicationActive(false);
    m_accepting.store(false);
    m_acceptPending.store(false);
    OnCursorLeave();
}

bool CLowLevelInput::AreCheatsEnabled()
{
    return InputServices().m_AreCheatsEnabled && InputServices().m_AreCheatsEnabled();
}
} // namespace ox
