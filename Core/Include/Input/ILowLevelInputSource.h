#pragma once

// The platform's input source: it reports what the platform sees to the
// engine's listener (ILowLevelInput) and answers the engine's questions about
// the pointer, the input area and the devices. The engine holds it weakly.
//
// Contract of the SDL2 source (the desktop platform):
// - SDL scancodes map to EInputKeyCode; a scancode without a mapping is
//   EInputKeyCode::INPUT_INVALID (137).
// - Modifiers: Alt 1, Shift 2, Control 4, GUI 8 (the modifier bits of
//   InputKeyCodes.h), from the modifier state at the time of the event.
// - Wheel: delta = wheel y x 72 per notch.
// - SDL_TEXTINPUT: one OnChar per code point of its UTF-8 text; Backspace,
//   Tab, Enter and Escape also arrive as OnChar 8, 9, 13 and 27. Bytes that
//   do not form a well-formed UTF-8 sequence are skipped.
// - ShowOnScreenKeyboard only places the input method at the request's
//   rectangle (SDL_SetTextInputRect) and answers false: there is no
//   on-screen keyboard.
// - Finger positions (0..1) are multiplied by the window size.
// - Mouse events whose `which` is SDL_TOUCH_MOUSEID are ignored, so a touch is
//   not seen twice (as a touch and as the mouse it emulates).
// - GetDpi answers 96.
// - GetCapabilities answers 1 | 2, plus 8 when a touch device is present.
// - SDL_GameController buttons: A 1, B 2, X 3, Y 4, D-pad up, down, left,
//   right 5 to 8, stick presses 9 and 10, shoulders 11 and 12, Start 15,
//   Back 16. Triggers are axis / 32767 (triggers 1 left, 2 right); sticks
//   are axis / 32767 with y negated (sticks 1 left, 2 right). Connected pads
//   report layout 0 and the dead zones 7849/32767 (left) and 8689/32767
//   (right) in both axes.
// - ApplyVibration clamps the motor strengths to 0..1 and scales them by
//   65535 for the rumble call.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class ILowLevelInput;
struct SGamepadVibration;

// Capability bits.
inline constexpr uint32_t kInputCapabilityMouse = 1;
inline constexpr uint32_t kInputCapabilityKeyboard = 2;
inline constexpr uint32_t kInputCapabilityOnScreenKeyboard = 4;
inline constexpr uint32_t kInputCapabilityTouch = 8;
inline constexpr uint32_t kInputCapabilityGestureInterpreter = 16;
inline constexpr uint32_t kInputCapabilityGamepad = 32;

// What an edit box asks of an on-screen keyboard.
struct SOnScreenKeyboardRequest
{
    int32_t value = 0;
    // The edited field: left, top, right, bottom.
    const float* screenRect = nullptr;
    std::vector<int32_t> values;
};

class ILowLevelInputSource
{
public:
    virtual ~ILowLevelInputSource() = default;

    // All later platform input goes to this listener (empty: to nobody).
    virtual void SetListener(const std::shared_ptr<ILowLevelInput>& listener) = 0;
    virtual uint32_t GetCapabilities() = 0;
    // Once per frame: a cursor enter or leave when that changed, then the pads.
    virtual void Poll() = 0;
    virtual void SetCursorPosition(const vec2& position) = 0;
    virtual vec2 GetCursorPosition() = 0;
    virtual bool ShowOnScreenKeyboard(const SOnScreenKeyboardRequest* request) = 0;
    virtual void HideOnScreenKeyboard() = 0;
    virtual bool IsPointInside(const vec2& point) = 0;
    virtual bool IsCursorInside() = 0;
    // The input area in pixels.
    virtual vec2 GetInputAreaSize() = 0;
    virtual float GetDpi() = 0;
    virtual void ApplyVibration(const SGamepadVibration& vibration) = 0;
    virtual bool SetLightbarColor(const uint32_t color[4], bool flag) = 0;
};
} // namespace ox
