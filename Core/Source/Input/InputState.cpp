#include "Input/InputState.h"

#include "Cursor/ICursor.h"
#include "Input/GestureSequence.h"
#include "Input/IInput.h"
#include "Input/IInputPositionsTransformer.h"
#include "Input/ILowLevelInputSource.h"
#include "Input/IWidgetsInputManager.h"
#include "Input/InputServices.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <cmath>

namespace ox
{
namespace
{
constexpr float kMinTravelStep = 9.0f;      // squared pixels
constexpr float kMaxTravelStep = 10000.0f;  // squared pixels
constexpr float kTravelToSwitch = 10000.0f; // squared pixels
constexpr float kPadActivation = 0.25f;
constexpr float kAnalogDown = 0.8f;
constexpr float kAnalogUp = 0.5f;
constexpr uint32_t kTouchFromMouseOnly = 34;

std::shared_ptr<ICursor> Cursor()
{
    return InputServices().m_Cursor ? InputServices().m_Cursor() : nullptr;
}

void ShowCursor(bool shown)
{
    if (std::shared_ptr<ICursor> cursor = Cursor())
        cursor->SetCursorShown(shown);
}

const char* LayoutName(int32_t layout)
{
    static const char* const kNames[] = {"XboxGamepad", "DualShock", "GenericAndroidTV", "FakeDualShock",
                                         "SiriRemote",  "MFI",       "FireTVRemote",     "FireTVController"};
    return layout >= 0 && layout < static_cast<int32_t>(std::size(kNames)) ? kNames[layout] : "Unknown";
}

STouchEventInfo MouseTouch(const vec2& position, ETouchPhase phase, uint32_t time)
{
    STouchEventInfo touch;
    touch.touchId = kMouseTouchId;
    touch.position = position;
    touch.phase = phase;
    touch.time = time;
    return touch;
}
} // namespace

CInputState::CInputState(IInput& input) : m_input(input) {}

CInputState::~CInputState() = default;

void CInputState::ProcessInputChanges(std::vector<SLowInputEvent>& events,
                                      const std::shared_ptr<IWidgetsInputManager>& listener)
{
    if (!listener)
        return;
    m_previousPointerPosition = m_pointerPosition;
    for (int32_t i = 0; i < 3; ++i)
        m_mousePressed[i] = m_mouseReleased[i] = false;
    m_keys.ClearFrameFlags();

    listener->BeginFrame();
    if (events.empty())
    {
        const uint32_t now = Util::GetTimeMilliseconds();
        // A sequence may go away while another one is told the time.
        const auto sequences = m_sequences;
        for (const auto& [id, sequence] : sequences)
            sequence->TimeTick(now);
        if (m_cursorInside)
            listener->OnIdleTick(now);
    }
    for (SLowInputEvent& event : events)
        ProcessEvent(event, listener);
    events.clear();
    listener->EndFrame();
    RemoveFinishedSequences(*listener);
}

void CInputState::RemoveFinishedSequences(IWidgetsInputManager& listener)
{
    for (auto it = m_sequences.begin(); it != m_sequences.end();)
    {
        if (!it->second->IsFinished() && listener.HasSequence(it->first))
        {
            ++it;
            continue;
        }
        const int32_t id = it->first;
        for (auto touch = m_touchSequences.begin(); touch != m_touchSequences.end();)
            touch = touch->second == id ? m_touchSequences.erase(touch) : std::next(touch);
        it = m_sequences.erase(it);
    }
}

void CInputState::ProcessEvent(SLowInputEvent& event, const std::shared_ptr<IWidgetsInputManager>& listener)
{
    IInputPositionsTransformer& transformer = m_input.GetPositionsTransformer();
    switch (event.type)
    {
    case ELowInputEventType::MouseMove:
    case ELowInputEventType::MouseButtonDown:
    case ELowInputEventType::MouseButtonUp:
        event.mousePosition = transformer.Transform(event.mousePosition);
        break;
    case ELowInputEventType::Touch:
        event.touch.position = transformer.Transform(event.touch.position);
        break;
    case ELowInputEventType::PlatformGesture:
        event.platformGesture.position = transformer.Transform(event.platformGesture.position);
        break;
    default:
        break;
    }

    switch (event.type)
    {
    case ELowInputEventType::Touch:
        if (m_activeDevice != kInputDeviceTouch && event.touch.phase == ETouchPhase::Began)
            SwitchDevice(kInputDeviceTouch, *listener);
        if (m_activeDevice == kInputDeviceTouch)
        {
            m_lastInputPosition = event.touch.position;
            ProcessTouchEvent(event.touch, listener);
        }
        if (!m_touchReported)
        {
            m_touchReported = true;
            if (InputServices().m_NotifyFirstInput)
                InputServices().m_NotifyFirstInput();
        }
        break;
    case ELowInputEventType::MouseMove:
    case ELowInputEventType::MouseButtonDown:
    case ELowInputEventType::MouseButtonUp:
    case ELowInputEventType::MouseWheel:
    case ELowInputEventType::CursorEnter:
    case ELowInputEventType::CursorLeave:
        ProcessMouse(event, listener);
        break;
    case ELowInputEventType::KeyDown:
        m_keys.SyncModifiers(event.modifiers, *listener);
        // Untracked codes (every unmapped key arrives as INPUT_INVALID) have no state.
        if (CKeyManager::IsTracked(event.keyCode) && !m_keys.IsDown(event.keyCode))
            m_keys.Press(event.keyCode, *listener);
        break;
    case ELowInputEventType::KeyUp:
        m_keys.SyncModifiers(event.modifiers, *listener);
        if (CKeyManager::IsTracked(event.keyCode) && m_keys.IsDown(event.keyCode))
            m_keys.Release(event.keyCode, *listener);
        break;
    case ELowInputEventType::Char:
        listener->OnChar(event.character);
        break;
    case ELowInputEventType::GamepadConnected:
    case ELowInputEventType::GamepadDisconnected:
    case ELowInputEventType::GamepadButtonDown:
    case ELowInputEventType::GamepadButtonUp:
    case ELowInputEventType::GamepadTrigger:
    case ELowInputEventType::GamepadStick:
        ProcessGamepad(event, *listener);
        break;
    case ELowInputEventType::PlatformGesture:
        ProcessPlatformGesture(event, *listener);
        break;
    default:
        break;
    }
}

void CInputState::ProcessMouse(const SLowInputEvent& event,
                               const std::shared_ptr<IWidgetsInputManager>& listener)
{
    const vec2& position = event.mousePosition;
    const bool active = m_activeDevice == kInputDeviceMouse;
    switch (event.type)
    {
    case ELowInputEventType::MouseMove:
        if (!active)
        {
            const float dx = position.x - m_lastMousePosition.x;
            const float dy = position.y - m_lastMousePosition.y;
            const float d2 = dx * dx + dy * dy;
            // Small jitter and single jumps (a warped cursor) do not count.
            if (d2 > kMinTravelStep && d2 < kMaxTravelStep)
            {
                m_mouseTravel += d2;
                if (m_mouseTravel > kTravelToSwitch)
                    SwitchDevice(kInputDeviceMouse, *listener);
            }
        }
        m_lastMousePosition = position;
        if (m_activeDevice == kInputDeviceMouse)
        {
            m_lastInputPosition = m_pointerPosition = position;
            listener->OnMouseMove(position, event.modifiers);
            if (m_mouseDown[0])
                ProcessTouchEvent(MouseTouch(m_pointerPosition, ETouchPhase::Moved, event.touch.time),
                                  listener);
        }
        break;
    case ELowInputEventType::MouseButtonDown:
    case ELowInputEventType::MouseButtonUp:
    {
        const bool down = event.type == ELowInputEventType::MouseButtonDown;
        if (down && !active)
            SwitchDevice(kInputDeviceMouse, *listener);
        m_lastMousePosition = position;
        if (m_activeDevice != kInputDeviceMouse)
            break;
        m_lastInputPosition = m_pointerPosition = position;
        if (event.button >= 0 && event.button < 3)
        {
            m_mouseDown[event.button] = down;
            (down ? m_mousePressed : m_mouseReleased)[event.button] = true;
        }
        listener->OnMouseMove(position, event.modifiers);
        if (down)
            listener->OnMouseButtonDown(position, event.button, event.modifiers);
        else
            listener->OnMouseButtonUp(position, event.button, event.modifiers);
        if (event.button == 0)
            ProcessTouchEvent(
                MouseTouch(position, down ? ETouchPhase::Began : ETouchPhase::Ended, event.touch.time),
                listener);
        break;
    }
    case ELowInputEventType::MouseWheel:
        if (active)
            listener->OnMouseWheel(m_pointerPosition, event.wheelDelta, event.modifiers);
        break;
    case ELowInputEventType::CursorEnter:
        if (active)
            CursorEnter();
        break;
    case ELowInputEventType::CursorLeave:
        if (active)
        {
            CursorLeave();
            listener->OnMouseMove(m_pointerPosition, m_keys.GetModifiers());
        }
        break;
    default:
        break;
    }
}

void CInputState::ProcessTouchEvent(STouchEventInfo touch,
                                    const std::shared_ptr<IWidgetsInputManager>& listener)
{
    const bool down = touch.phase == ETouchPhase::Began || touch.phase == ETouchPhase::Moved;
    const auto tracked = m_touches.find(touch.touchId);
    if (tracked == m_touches.end())
    {
        touch.previousPosition = touch.position;
        touch.velocity = {};
        if (down)
            m_touches[touch.touchId] = touch;
    }
    else
    {
        touch.previousPosition = tracked->second.position;
        const float dt = static_cast<float>(touch.time - tracked->second.time) / 1000.0f;
        touch.velocity = dt > 0.00001f ? vec2{(touch.position.x - touch.previousPosition.x) / dt,
                                              (touch.position.y - touch.previousPosition.y) / dt}
                                       : vec2{};
        if (down)
            tracked->second = touch;
        else
            m_touches.erase(tracked);
    }

    const auto mapped = m_touchSequences.find(touch.touchId);
    if (mapped != m_touchSequences.end())
    {
        const auto found = m_sequences.find(mapped->second);
        if (found == m_sequences.end())
            return;
        const std::shared_ptr<CGestureSequence> sequence = found->second;
        sequence->AddTouchEvent(touch);
        sequence->ConfirmSecondDrag(*listener);
        return;
    }
    if (touch.phase != ETouchPhase::Began)
        return;
    const int32_t sequenceId =
        listener->CreateSequence(touch.position, touch.touchId == kMouseTouchId, false);
    m_touchSequences[touch.touchId] = sequenceId;
    if (std::shared_ptr<CGestureSequence> sequence = SequenceFor(sequenceId, listener))
        sequence->AddTouchEvent(touch);
}

std::shared_ptr<CGestureSequence>
CInputState::SequenceFor(int32_t sequenceId, const std::shared_ptr<IWidgetsInputManager>& listener)
{
    std::shared_ptr<CGestureSequence>& sequence = m_sequences[sequenceId];
    if (!sequence)
        sequence = CGestureSequence::Create(sequenceId, listener);
    if (!sequence)
    {
        OX_ASSERT_HANDLER(__FILE__, __LINE__, __func__, "m_gestureSequences[sequenceId]");
        m_sequences.erase(sequenceId);
        return nullptr;
    }
    return sequence;
}

std::shared_ptr<CGestureSequence>
CInputState::CreateSequenceForWidget(const std::shared_ptr<CWidget>& widget,
                                     const std::shared_ptr<IWidgetsInputManager>& listener)
{
    if (!listener)
        return nullptr;
    const int32_t sequenceId = listener->CreateSequenceForWidget(widget, false);
    m_touchSequences[0] = sequenceId;
    return SequenceFor(sequenceId, listener);
}

SGamepadState& CInputState::Pad(int32_t padId)
{
    SGamepadState& pad = m_pads[padId];
    pad.id = padId;
    return pad;
}

const SGamepadState* CInputState::FindPad(int32_t padId) const
{
    const auto found = m_pads.find(padId);
    return found == m_pads.end() ? nullptr : &found->second;
}

void CInputState::AnalogButton(SGamepadState& pad, int32_t button, float value,
                               IWidgetsInputManager& listener)
{
    if (!pad.buttons[button] && value > kAnalogDown)
    {
        pad.buttons[button] = true;
        listener.OnGamepadButtonDown(pad.id, button);
    }
    else if (pad.buttons[button] && value < kAnalogUp)
    {
        pad.buttons[button] = false;
        listener.OnGamepadButtonUp(pad.id, button);
    }
}

void CInputState::ProcessGamepad(const SLowInputEvent& event, IWidgetsInputManager& listener)
{
    const int32_t button = event.button;
    switch (event.type)
    {
    case ELowInputEventType::GamepadConnected:
    {
        OX_LOG_INFO("ox::CInputState::ProcessInputChanges", 1, "Gamepad Connected ID: %d Layout: %s",
                    event.padId, LayoutName(event.padInfo.layout));
        Pad(event.padId).connectInfo = event.padInfo;
        listener.OnGamepadConnected(event.padId);
        return;
    }
    case ELowInputEventType::GamepadDisconnected:
        Pad(event.padId);
        listener.OnGamepadDisconnected(event.padId);
        return;
    case ELowInputEventType::GamepadButtonDown:
        if (m_activeDevice != kInputDeviceGamepad)
            SwitchDevice(kInputDeviceGamepad, listener);
        break;
    case ELowInputEventType::GamepadTrigger:
        if (m_activeDevice != kInputDeviceGamepad && event.padValue.x > kPadActivation)
            SwitchDevice(kInputDeviceGamepad, listener);
        break;
    case ELowInputEventType::GamepadStick:
        if (m_activeDevice != kInputDeviceGamepad &&
            (std::fabs(event.padValue.x) > kPadActivation || std::fabs(event.padValue.y) > kPadActivation))
            SwitchDevice(kInputDeviceGamepad, listener);
        break;
    default:
        break;
    }
    if (m_activeDevice != kInputDeviceGamepad)
        return;

    SGamepadState& pad = Pad(event.padId);
    switch (event.type)
    {
    case ELowInputEventType::GamepadButtonDown:
    case ELowInputEventType::GamepadButtonUp:
    {
        const bool down = event.type == ELowInputEventType::GamepadButtonDown;
        if (button >= 0 && button < kGamepadButtonSlots)
            pad.buttons[button] = down;
        if (down)
            listener.OnGamepadButtonDown(event.padId, button);
        else
            listener.OnGamepadButtonUp(event.padId, button);
        break;
    }
    case ELowInputEventType::GamepadTrigger:
        if (button < 0 || button > 2)
            break;
        pad.triggers[button] = event.padValue.x;
        listener.OnGamepadTrigger(event.padId, button, event.padValue.x);
        if (button > 0)
            AnalogButton(pad,
                         button == 1 ? EInputGamepadButtonCode::LeftTrigger
                                     : EInputGamepadButtonCode::RightTrigger,
                         event.padValue.x, listener);
        break;
    case ELowInputEventType::GamepadStick:
        if (button < 0 || button > 3)
            break;
        pad.sticks[button] = event.padValue;
        listener.OnGamepadStick(event.padId, button, event.padValue);
        if (button > 0)
            AnalogButton(pad, EInputGamepadButtonCode::LeftStickTilt + button - 1,
                         std::sqrt(event.padValue.x * event.padValue.x + event.padValue.y * event.padValue.y),
                         listener);
        break;
    default:
        break;
    }
}

void CInputState::ProcessPlatformGesture(const SLowInputEvent& event, IWidgetsInputManager& listener)
{
    const SPlatformGestureInfo& gesture = event.platformGesture;
    if (gesture.gestureType != static_cast<int32_t>(EGestureType::Pinch))
        return;
    SPlatformGestureState& record = m_platformGesture;
    record.state = gesture.gestureState;
    if (gesture.gestureState == EGestureState::Began)
    {
        record.position = gesture.position;
        record.scaleChange = gesture.value;
    }
    else
    {
        record.scaleChange = record.scale != 0.0f ? gesture.value / record.scale : 1.0f;
    }
    record.scale = gesture.value;
    if (record.sequenceId == -1)
        record.sequenceId = listener.CreateSequence(gesture.position, false, true);
    switch (gesture.gestureState)
    {
    case EGestureState::Recognized:
        listener.OnGestureRecognized(record.sequenceId, &record);
        break;
    case EGestureState::Began:
        listener.OnGestureBegan(record.sequenceId, &record);
        break;
    case EGestureState::Updated:
        listener.OnGestureUpdated(record.sequenceId, &record);
        break;
    case EGestureState::Ended:
        listener.OnGestureEnded(record.sequenceId, &record);
        break;
    case EGestureState::Cancelled:
        listener.OnGestureCancelled(record.sequenceId, &record);
        break;
    default:
        break;
    }
    if (gesture.gestureState != EGestureState::Began && gesture.gestureState != EGestureState::Updated)
    {
        listener.RemoveSequence(record.sequenceId);
        record.sequenceId = -1;
    }
}

void CInputState::SwitchDevice(int32_t device, IWidgetsInputManager& listener)
{
    const int32_t old = m_activeDevice;
    listener.EndFrame();
    if (old == kInputDeviceMouse && device != kInputDeviceMouse)
    {
        ShowCursor(false);
        CursorLeave();
    }
    Reset(true);
    if (old != kInputDeviceMouse && device == kInputDeviceMouse)
    {
        ShowCursor(true);
        CursorEnter();
    }
    listener.DropHeldObjects();
    listener.Reset();
    listener.BeginFrame();
    m_activeDevice = device;
    m_mouseTravel = 0.0f;
    listener.OnInputDeviceChanged(old, device);
}

void CInputState::SelectDevice(uint32_t capabilities)
{
    if (capabilities & kInputCapabilityMouse)
        m_activeDevice = kInputDeviceMouse;
    else if (capabilities & kInputCapabilityTouch)
        m_activeDevice = kInputDeviceTouch;
    else if (capabilities & kInputCapabilityGamepad)
        m_activeDevice = kInputDeviceGamepad;
    else
        m_activeDevice = kInputDeviceNone;
    const bool mouse = m_activeDevice == kInputDeviceMouse;
    ShowCursor(mouse);
    if (mouse)
        CursorEnter();
    else
        CursorLeave();
}

void CInputState::CursorEnter()
{
    if (m_cursorInside)
        return;
    m_cursorInside = true;
    if (std::shared_ptr<ICursor> cursor = Cursor())
        cursor->Refresh();
}

void CInputState::CursorLeave()
{
    if (!m_cursorInside)
        return;
    m_cursorInside = false;
    if (std::shared_ptr<ICursor> cursor = Cursor())
        cursor->HideCursorObject();
}

void CInputState::ResetPointer()
{
    vec2 position{-1000.0f, -1000.0f};
    bool inside = false;
    const std::shared_ptr<ILowLevelInputSource> source = m_input.GetLowLevelInputSource();
    if (source && m_input.GetEmulationMode() == kTouchFromMouseOnly)
    {
        inside = true;
    }
    else if (source)
    {
        position = m_input.GetPositionsTransformer().Transform(source->GetCursorPosition());
        inside = source->IsCursorInside();
    }
    m_pointerPosition = m_previousPointerPosition = position;
    for (int32_t i = 0; i < 3; ++i)
        m_mouseDown[i] = m_mousePressed[i] = m_mouseReleased[i] = false;
    if (inside)
        CursorEnter();
    else
        CursorLeave();
}

void CInputState::Reset(bool keepModifiers)
{
    m_keys.Clear(keepModifiers);
    ResetPointer();
    m_touches.clear();
    m_touchSequences.clear();
    m_sequences.clear();
    m_platformGesture.sequenceId = -1;
    SGamepadVibration stop;
    stop.duration = 0.0f;
    stop.padId = m_defaultVibration.padId;
    ApplyVibration(m_defaultVibration, m_defaultVibrationMutex, stop);
    for (auto& [id, pad] : m_pads)
    {
        stop.padId = pad.vibration.padId;
        ApplyVibration(pad.vibration, pad.vibrationMutex, stop);
        std::fill(std::begin(pad.buttons), std::end(pad.buttons), false);
        std::fill(std::begin(pad.triggers), std::end(pad.triggers), 0.0f);
        std::fill(std::begin(pad.sticks), std::end(pad.sticks), vec2{});
    }
}

void CInputState::ApplyVibration(SGamepadVibration& target, Mutex& mutex, const SGamepadVibration& request)
{
    SGamepadVibration applied;
    {
        ScopedLock lock(mutex);
        target = request;
        if (!(target.duration > 0.0f))
        {
            // A stop request: only the address survives.
            SGamepadVibration stop;
            stop.padId = target.padId;
            stop.target = target.target;
            stop.duration = 0.0f;
            target = stop;
        }
        applied = target;
    }
    if (std::shared_ptr<ILowLevelInputSource> source = m_input.GetLowLevelInputSource())
        source->ApplyVibration(applied);
}

void CInputState::UpdateVibrations(float seconds)
{
    const auto tick = [&](SGamepadVibration& vibration, Mutex& mutex)
    {
        SGamepadVibration current;
        {
            ScopedLock lock(mutex);
            if (!(vibration.duration > 0.0f))
                return;
            vibration.duration -= seconds;
            current = vibration;
        }
        if (current.duration < 0.0f)
            ApplyVibration(vibration, mutex, current);
    };
    tick(m_defaultVibration, m_defaultVibrationMutex);
    for (auto& [id, pad] : m_pads)
        tick(pad.vibration, pad.vibrationMutex);
}

void CInputState::Vibrate(const SGamepadVibration& vibration)
{
    const auto found = m_pads.find(vibration.padId);
    if (found != m_pads.end())
        ApplyVibration(found->second.vibration, found->second.vibrationMutex, vibration);
    else
        ApplyVibration(m_defaultVibration, m_defaultVibrationMutex, vibration);
}
} // namespace ox
