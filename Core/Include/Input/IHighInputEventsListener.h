#pragma once

// What the input state tells the widgets side while it interprets a frame's
// events, in queue order (main thread).

#include "Utilities/MathTypes.h"

#include <cstdint>

namespace ox
{
struct SGestureEventInfo;

// Input devices: 1 mouse, 8 touch, 32 game pad, 0 none.
inline constexpr int32_t kInputDeviceNone = 0;
inline constexpr int32_t kInputDeviceMouse = 1;
inline constexpr int32_t kInputDeviceTouch = 8;
inline constexpr int32_t kInputDeviceGamepad = 32;

// Gesture sequence ids.
inline constexpr int32_t MOUSE_SEQUENCE_ID = 999;
inline constexpr int32_t PLATFORM_SEQUENCE_ID = 888;
inline constexpr int32_t TOUCH_SEQUENCE_ID = 123;

class IHighInputEventsListener
{
public:
    virtual ~IHighInputEventsListener() = default;

    virtual void OnInputDeviceChanged(int32_t oldDevice, int32_t newDevice) = 0;
    virtual void OnKeyDown(int32_t key, uint32_t modifiers) = 0;
    virtual void OnKeyUp(int32_t key, uint32_t modifiers) = 0;
    virtual void OnChar(uint32_t character) = 0;
    virtual void OnMouseButtonDown(const vec2& position, int32_t button, uint32_t modifiers) = 0;
    virtual void OnMouseButtonUp(const vec2& position, int32_t button, uint32_t modifiers) = 0;
    virtual void OnMouseMove(const vec2& position, uint32_t modifiers) = 0;
    virtual void OnMouseWheel(const vec2& position, float delta, uint32_t modifiers) = 0;
    virtual void OnTap(int32_t sequenceId, const vec2& position) = 0;
    // Gesture records are passed by pointer; the listener may write the
    // fields the record marks as answers.
    virtual void OnGestureBegan(int32_t sequenceId, SGestureEventInfo* gesture) = 0;
    virtual void OnGestureUpdated(int32_t sequenceId, SGestureEventInfo* gesture) = 0;
    virtual void OnGestureEnded(int32_t sequenceId, SGestureEventInfo* gesture) = 0;
    virtual void OnGestureCancelled(int32_t sequenceId, SGestureEventInfo* gesture) = 0;
    virtual void OnGestureRecognized(int32_t sequenceId, SGestureEventInfo* gesture) = 0;
    virtual void OnGestureFailed(int32_t sequenceId, SGestureEventInfo* gesture) = 0;
    // A frame without events while the cursor is inside the window.
    virtual void OnIdleTick(uint32_t now) = 0;
    virtual void OnGamepadConnected(int32_t padId) = 0;
    virtual void OnGamepadDisconnected(int32_t padId) = 0;
    virtual void OnGamepadButtonDown(int32_t padId, int32_t button) = 0;
    virtual void OnGamepadButtonUp(int32_t padId, int32_t button) = 0;
    virtual void OnGamepadTrigger(int32_t padId, int32_t trigger, float value) = 0;
    virtual void OnGamepadStick(int32_t padId, int32_t stick, const vec2& position) = 0;
};
} // namespace ox
