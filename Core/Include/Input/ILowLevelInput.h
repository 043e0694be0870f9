#pragma once

// The engine's listener for a platform input source. Every "On" operation
// queues one event (the mouse buttons queue the move that brought the pointer
// there first). The source may call from any thread.

#include "Utilities/MathTypes.h"

#include <cstdint>

namespace ox
{
struct SPlatformGestureInfo;
struct SGamepadConnectInfo;

class ILowLevelInput
{
public:
    virtual ~ILowLevelInput() = default;

    // The devices changed: the engine re-reads the source's capabilities.
    virtual void OnDevicesChanged() = 0;
    virtual void OnKeyDown(int32_t key, uint32_t modifiers) = 0;
    virtual void OnKeyUp(int32_t key, uint32_t modifiers) = 0;
    // One Unicode code point.
    virtual void OnChar(uint32_t character) = 0;
    virtual void OnMouseDown(const vec2& position, int32_t button, uint32_t modifiers) = 0;
    virtual void OnMouseUp(const vec2& position, int32_t button, uint32_t modifiers) = 0;
    virtual void OnMouseMove(const vec2& position, uint32_t modifiers) = 0;
    virtual void OnMouseWheel(float delta, uint32_t modifiers) = 0;
    virtual void OnCursorEnter() = 0;
    virtual void OnCursorLeave() = 0;
    // The primary flag is ignored.
    virtual void OnTouchBegin(int32_t touchId, const vec2& position, bool primary, float pressure) = 0;
    virtual void OnTouchEnd(int32_t touchId, const vec2& position, bool primary, float pressure) = 0;
    virtual void OnTouchMove(int32_t touchId, const vec2& position, bool primary, float pressure) = 0;
    virtual void OnTouchCancel(int32_t touchId, const vec2& position, bool primary, float pressure) = 0;
    virtual void OnPlatformGesture(const SPlatformGestureInfo& gesture) = 0;
    virtual void OnGamepadConnected(int32_t padId, const SGamepadConnectInfo& info) = 0;
    virtual void OnGamepadDisconnected(int32_t padId) = 0;
    virtual void OnGamepadButtonDown(int32_t padId, int32_t button) = 0;
    virtual void OnGamepadButtonUp(int32_t padId, int32_t button) = 0;
    virtual void OnGamepadTrigger(int32_t padId, int32_t trigger, float value) = 0;
    virtual void OnGamepadStick(int32_t padId, int32_t stick, const vec2& position) = 0;
    // The application became active: events are accepted from the next frame on.
    virtual void OnActivate() = 0;
    // The application became inactive: events are refused at once.
    virtual void OnDeactivate() = 0;
    virtual bool AreCheatsEnabled() = 0;
};
} // namespace ox
