#pragma once

// Key codes of the engine (0 to 137) and the modifier bits that every mouse and
// key event carries. Only codes 0 to 135 have a tracked state; every platform
// key without a mapping arrives as INPUT_INVALID.

#include <cstdint>

namespace ox
{
struct EInputKeyCode
{
    enum Value : int32_t
    {
        MouseLeft = 1,
        MouseRight = 2,
        MouseMiddle = 3,
        Right = 4,
        Left = 5,
        Up = 6,
        Down = 7,
        Command = 8,
        Backspace = 10,
        Delete = 11,
        Alt = 12,
        Control = 13,
        Shift = 14,
        PrintScreen = 17,
        Space = 18,
        Return = 19,
        Tab = 20,
        CapsLock = 21,
        Insert = 22,
        Escape = 23,
        PageUp = 24,
        PageDown = 25,
        Home = 26,
        End = 27,
        NumpadMultiply = 28,
        NumpadAdd = 29,
        NumpadSeparator = 30,
        NumpadSubtract = 31,
        NumpadDecimal = 32,
        NumpadDivide = 33,
        Comma = 34,
        Period = 35,
        A = 36,
        B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y,
        Z = 61,
        Digit0 = 62,
        Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8,
        Digit9 = 71,
        Numpad0 = 72,
        Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8,
        Numpad9 = 81,
        F1 = 82,
        F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23,
        F24 = 105,
        Tilde = 106,
        Grave = 107,
        Exclamation = 108,
        Hash,
        Dollar,
        Percent,
        Caret,
        Ampersand,
        ParenLeft,
        ParenRight,
        Underscore,
        Equals,
        BracketLeft,
        BracketRight,
        BraceLeft,
        BraceRight,
        Semicolon,
        Colon,
        Backslash,
        Bar,
        Apostrophe,
        Quote,
        Question,
        Less,
        Greater,
        At = 131,
        // What Home, PageUp, PageDown and End become under touch emulation.
        EmulatedHome = 132,
        EmulatedPageUp = 133,
        EmulatedPageDown = 134,
        EmulatedEnd = 135,
        INPUT_MAX = 136,
        INPUT_INVALID = 137,
    };
};

// Modifier bits of mouse and key events.
inline constexpr uint32_t kModifierAlt = 1;
inline constexpr uint32_t kModifierShift = 2;
inline constexpr uint32_t kModifierControl = 4;
inline constexpr uint32_t kModifierCommand = 8;

// Game-pad buttons; 13, 14 and 17 to 19 are produced by the input state from
// the analog values.
struct EInputGamepadButtonCode
{
    enum Value : int32_t
    {
        A = 1,
        B = 2,
        X = 3,
        Y = 4,
        DPadUp = 5,
        DPadDown = 6,
        DPadLeft = 7,
        DPadRight = 8,
        LeftStickPress = 9,
        RightStickPress = 10,
        LeftShoulder = 11,
        RightShoulder = 12,
        LeftTrigger = 13,
        RightTrigger = 14,
        Start = 15,
        Back = 16,
        LeftStickTilt = 17,
        RightStickTilt = 18,
        ThirdStickTilt = 19,
        None = 22,
    };
};
inline constexpr int32_t kGamepadButtonSlots = 21;

// Button layouts of game pads; other values have no name.
enum class EGamepadButtonsLayout : int32_t
{
    XboxGamepad = 0,
    DualShock = 1,
    GenericAndroidTV = 2,
    FakeDualShock = 3,
    SiriRemote = 4,
    MFI = 5,
    FireTVRemote = 6,
    FireTVController = 7,
};
} // namespace ox
