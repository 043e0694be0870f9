#pragma once

// One queued platform input event and its parts. A plain value record, copied
// into and out of the low-level queue.

#include "Input/GestureTypes.h"
#include "Input/InputKeyCodes.h"
#include "Utilities/MathTypes.h"

#include <cstdint>

namespace ox
{
enum class ELowInputEventType : int32_t
{
    Touch = 0,
    MouseMove = 1,
    MouseButtonDown = 2,
    MouseButtonUp = 3,
    MouseWheel = 4,
    CursorEnter = 5,
    CursorLeave = 6,
    KeyDown = 7,
    KeyUp = 8,
    Char = 9,
    GamepadConnected = 10,
    GamepadDisconnected = 11,
    GamepadButtonDown = 12,
    GamepadButtonUp = 13,
    GamepadTrigger = 14,
    GamepadStick = 15,
    PlatformGesture = 16,
    None = 17,
};

enum class ETouchPhase : int32_t
{
    Cancelled = 0,
    Began = 1,
    Moved = 2,
    Ended = 3,
};

// The touch id of the mouse's own touch stream.
inline constexpr int32_t kMouseTouchId = -2;

struct STouchEventInfo
{
    int32_t touchId = 0;
    // Window pixels.
    vec2 position;
    // Filled when the input state hands the touch to a sequence.
    vec2 previousPosition;
    // Pixels per second; filled like previousPosition.
    vec2 velocity;
    ETouchPhase phase = ETouchPhase::Cancelled;
    // Kernel milliseconds.
    uint32_t time = 0;
    // 0 when the platform gives none.
    float pressure = 0.0f;
};

// A gesture that the platform recognised itself.
struct SPlatformGestureInfo
{
    vec2 position;
    int32_t gestureType = -1;
    EGestureState gestureState = EGestureState::Failed;
    // The gesture's scale.
    float value = 1.0f;
};

struct SGamepadConnectInfo
{
    int32_t id = -1;
    // EGamepadButtonsLayout; 9 has no name.
    int32_t layout = 9;
    vec2 leftStickDeadZone;
    vec2 rightStickDeadZone;
};

struct SLowInputEvent
{
    ELowInputEventType type = ELowInputEventType::None;
    vec2 mousePosition;
    int32_t keyCode = EInputKeyCode::INPUT_INVALID;
    // Mouse button (0 left, 1 right, 2 middle), or the pad's button, trigger or stick.
    int32_t button = 0;
    uint32_t character = 0;
    float wheelDelta = 0.0f;
    // Touch events; mouse moves and button events keep their time in touch.time.
    STouchEventInfo touch;
    SPlatformGestureInfo platformGesture;
    uint32_t modifiers = 0;
    int32_t padId = 0;
    // Trigger value in x (0..1), or the stick position.
    vec2 padValue;
    SGamepadConnectInfo padInfo;
};

// One request to the motors of a game pad. A duration that is not positive
// is a stop request.
struct SGamepadVibration
{
    int32_t padId = 0;
    // Seconds remaining.
    float duration = 0.2f;
    float leftMotor = 0.0f;
    float rightMotor = 0.0f;
    int32_t extra1 = 0;
    int32_t extra2 = 0;
    // 0 and 1 address a known pad.
    int32_t target = 0;
};
} // namespace ox
