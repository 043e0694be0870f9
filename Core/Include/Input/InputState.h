#pragma once

// Interprets a frame's low-level events in queue order: pointer, mouse
// buttons, keys, touches, game pads and gesture sequences, and the device in
// use. It tells the widgets input manager what happened.

#include "Input/GestureTypes.h"
#include "Input/KeyManager.h"
#include "Input/LowInputEvent.h"
#include "Threading/Mutex.h"
#include "Utilities/MathTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace ox
{
class CGestureSequence;
class CWidget;
class IInput;
class IWidgetsInputManager;

struct SGamepadState
{
    int32_t id = 0;
    bool buttons[kGamepadButtonSlots] = {};
    float triggers[3] = {};
    vec2 sticks[4] = {};
    SGamepadVibration vibration;
    SGamepadConnectInfo connectInfo;
    Mutex vibrationMutex;
};

// The pinch the platform recognised, as the listener receives it.
struct SPlatformGestureState : SPinchGestureEventInfo
{
    SPlatformGestureState() { type = EGestureType::Pinch; }
    int32_t sequenceId = -1;
};

class CInputState
{
public:
    // The input object gives the transformer, the source and the emulation mode.
    explicit CInputState(IInput& input);
    ~CInputState();

    // Interprets the frame's events and empties the list.
    void ProcessInputChanges(std::vector<SLowInputEvent>& events,
                             const std::shared_ptr<IWidgetsInputManager>& listener);
    // Abandons touches and sequences; the modifier keys survive when asked.
    void Reset(bool keepModifiers);
    // The device in use from the capabilities: mouse, else touch, else game pad.
    void SelectDevice(uint32_t capabilities);
    void SwitchDevice(int32_t device, IWidgetsInputManager& listener);
    // The sequence that feeds synthetic touches (touch id 0) to a widget's gestures.
    std::shared_ptr<CGestureSequence>
    CreateSequenceForWidget(const std::shared_ptr<CWidget>& widget,
                            const std::shared_ptr<IWidgetsInputManager>& listener);
    void UpdateVibrations(float seconds);
    void Vibrate(const SGamepadVibration& vibration);

    const CKeyManager& GetKeys() const { return m_keys; }
    int32_t GetActiveDevice() const { return m_activeDevice; }
    const vec2& GetPointerPosition() const { return m_pointerPosition; }
    const vec2& GetLastInputPosition() const { return m_lastInputPosition; }
    bool IsCursorInside() const { return m_cursorInside; }
    bool WasMousePressed(int32_t button) const { return button >= 0 && button < 3 && m_mousePressed[button]; }
    bool WasMouseReleased(int32_t button) const
    {
        return button >= 0 && button < 3 && m_mouseReleased[button];
    }
    bool HasTouches() const { return !m_touches.empty(); }
    // Null when the pad was never seen.
    const SGamepadState* FindPad(int32_t padId) const;
    const SGamepadVibration& GetDefaultVibration() const { return m_defaultVibration; }
    bool HasSequence(int32_t sequenceId) const { return m_sequences.count(sequenceId) != 0; }

private:
    void ProcessEvent(SLowInputEvent& event, const std::shared_ptr<IWidgetsInputManager>& listener);
    void ProcessTouchEvent(STouchEventInfo touch, const std::shared_ptr<IWidgetsInputManager>& listener);
    void ProcessMouse(const SLowInputEvent& event, const std::shared_ptr<IWidgetsInputManager>& listener);
    void ProcessGamepad(const SLowInputEvent& event, IWidgetsInputManager& listener);
    void ProcessPlatformGesture(const SLowInputEvent& event, IWidgetsInputManager& listener);
    // An analog value drives a button with hysteresis (down above 0.8, up below 0.5).
    void AnalogButton(SGamepadState& pad, int32_t button, float value, IWidgetsInputManager& listener);
    std::shared_ptr<CGestureSequence> SequenceFor(int32_t sequenceId,
                                                  const std::shared_ptr<IWidgetsInputManager>& listener);
    void RemoveFinishedSequences(IWidgetsInputManager& listener);
    void CursorEnter();
    void CursorLeave();
    void ResetPointer();
    void ApplyVibration(SGamepadVibration& target, Mutex& mutex, const SGamepadVibration& request);
    SGamepadState& Pad(int32_t padId);

    IInput& m_input;
    vec2 m_pointerPosition;
    vec2 m_previousPointerPosition;
    bool m_mouseDown[3] = {};
    bool m_mousePressed[3] = {};
    bool m_mouseReleased[3] = {};
    bool m_cursorInside = false;
    std::map<int32_t, STouchEventInfo> m_touches;
    CKeyManager m_keys;
    std::map<int32_t, SGamepadState> m_pads;
    SPlatformGestureState m_platformGesture;
    SGamepadVibration m_defaultVibration;
    Mutex m_defaultVibrationMutex;
    std::map<int32_t, int32_t> m_touchSequences;
    std::map<int32_t, std::shared_ptr<CGestureSequence>> m_sequences;
    vec2 m_lastInputPosition;
    vec2 m_lastMousePosition;
    float m_mouseTravel = 0.0f;
    int32_t m_activeDevice = 0;
    bool m_touchReported = false;
};
} // namespace ox
