#pragma once

// The state of every tracked key (codes 0 to 135): down, went down this
// frame, went up this frame. Presses and releases are reported to the
// listener with the modifier mask that holds after the change.

#include "Input/InputKeyCodes.h"

#include <array>
#include <cstdint>

namespace ox
{
class IHighInputEventsListener;

class CKeyManager
{
public:
    struct SKeyState
    {
        bool down = false;
        bool pressed = false;
        bool released = false;
    };

    void Press(int32_t key, IHighInputEventsListener& listener);
    void Release(int32_t key, IHighInputEventsListener& listener);
    // Brings Control, Shift, Alt and Command in step with an event's
    // modifier bits, reporting each change before the event's own key.
    void SyncModifiers(uint32_t modifiers, IHighInputEventsListener& listener);
    void Clear(bool keepModifiers);
    // Start of a frame: the pressed and released flags are cleared.
    void ClearFrameFlags();

    bool IsDown(int32_t key) const { return IsTracked(key) && m_keys[key].down; }
    bool WasPressed(int32_t key) const { return IsTracked(key) && m_keys[key].pressed; }
    bool WasReleased(int32_t key) const { return IsTracked(key) && m_keys[key].released; }
    uint32_t GetModifiers() const;

    static bool IsTracked(int32_t key) { return key >= 0 && key < EInputKeyCode::INPUT_MAX; }

private:
    std::array<SKeyState, EInputKeyCode::INPUT_MAX> m_keys{};
};
} // namespace ox
