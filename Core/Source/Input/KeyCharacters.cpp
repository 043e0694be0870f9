#include "Input/KeyCharacters.h"

#include "Input/InputKeyCodes.h"

namespace ox
{
namespace
{
using K = EInputKeyCode;

// Codes Exclamation (108) to At (131), unshifted.
constexpr char kSymbols[] = "!#$%^&()_=[]{};:\\|'\"?<>@";
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

uint32_t ShiftedCharacter(int32_t key)
{
    if (key >= K::Digit0 && key <= K::Digit9)
        return static_cast<unsigned char>(kShiftedDigits[key - K::Digit0]);
    switch (key)
    {
    case K::NumpadSubtract:
        return '_';
    case K::NumpadDivide:
        return '?';
    case K::Comma:
        return '<';
    case K::Period:
        return '>';
    case K::Tilde:
        return '~';
    case K::Equals:
        return '+';
    case K::BracketLeft:
        return '{';
    case K::BracketRight:
        return '}';
    case K::Semicolon:
        return ':';
    case K::Backslash:
        return '|';
    case K::Apostrophe:
        return '"';
    default:
        return 0;
    }
}

uint32_t PlainCharacter(int32_t key)
{
    if (key >= K::Exclamation && key <= K::At)
        return static_cast<unsigned char>(kSymbols[key - K::Exclamation]);
    switch (key)
    {
    case K::Space:
        return ' ';
    case K::Return:
        return '\n';
    case K::Tab:
        return '\t';
    case K::NumpadMultiply:
        return '*';
    case K::NumpadAdd:
        return '+';
    case K::NumpadSeparator:
    case K::Comma:
        return ',';
    case K::NumpadSubtract:
        return '-';
    case K::NumpadDecimal:
    case K::Period:
        return '.';
    case K::NumpadDivide:
        return '/';
    case K::Tilde:
        return '~';
    default:
        return 0;
    }
}
} // namespace

uint32_t KeyToCharacter(int32_t key, uint32_t modifiers)
{
    const bool shift = (modifiers & kModifierShift) != 0;
    if (key >= K::A && key <= K::Z)
        return static_cast<uint32_t>((shift ? 'A' : 'a') + (key - K::A));
    if (shift)
    {
        if (const uint32_t shifted = ShiftedCharacter(key))
            return shifted;
    }
    else
    {
        if (key >= K::Digit0 && key <= K::Digit9)
            return static_cast<uint32_t>('0' + (key - K::Digit0));
        if (key >= K::Numpad0 && key <= K::Numpad9)
            return static_cast<uint32_t>('0' + (key - K::Numpad0));
    }
    return PlainCharacter(key);
}

uint32_t KeyToGlyph(int32_t key)
{
    switch (key)
    {
    case K::Right:
        return 0x2192;
    case K::Left:
        return 0x2190;
    case K::Up:
        return 0x2191;
    case K::Down:
        return 0x2193;
    case K::Command:
        return 0x2318;
    case K::Backspace:
        return 0x2408;
    case K::Delete:
        return 0x2326;
    case K::PrintScreen:
        return 0x2399;
    case K::Space:
        return 0x2423;
    case K::Return:
        return 0x23CE;
    case K::Tab:
        return 0x21B9;
    case K::CapsLock:
        return 0x21EA;
    case K::Escape:
        return 0x241B;
    case K::Alt:
    case K::Control:
    case K::Shift:
    case K::Insert:
    case K::PageUp:
    case K::PageDown:
    case K::Home:
    case K::End:
        return 0;
    default:
        break;
    }
    if ((key >= K::F1 && key <= K::F24) || (key >= K::EmulatedHome && key <= K::EmulatedEnd))
        return 0;
    return KeyToCharacter(key, 0) & 0xFF;
}

int32_t CharacterToKey(uint32_t character)
{
    if (character >= 'a' && character <= 'z')
        return K::A + static_cast<int32_t>(character - 'a');
    if (character >= 'A' && character <= 'Z')
        return K::A + static_cast<int32_t>(character - 'A');
    if (character >= '0' && character <= '9')
        return K::Digit0 + static_cast<int32_t>(character - '0');
    switch (character)
    {
    case '*':
        return K::NumpadMultiply;
    case '+':
        return K::NumpadAdd;
    case ',':
        return K::Comma;
    case '-':
        return K::NumpadSubtract;
    case '.':
        return K::Period;
    case '/':
        return K::NumpadDivide;
    case '`':
        return K::Grave;
    case '~':
        return K::Tilde;
    default:
        break;
    }
    for (int32_t i = 0; kSymbols[i] != '\0'; ++i)
        if (static_cast<unsigned char>(kSymbols[i]) == character)
            return K::Exclamation + i;
    return K::INPUT_INVALID;
}
} // namespace ox
