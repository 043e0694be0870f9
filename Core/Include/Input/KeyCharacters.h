#pragma once

// Characters of keys (US layout) and keys of characters.

#include <cstdint>

namespace ox
{
// The character a key types; Shift is modifier bit 2. 0 when it types none.
uint32_t KeyToCharacter(int32_t key, uint32_t modifiers);
// The symbol that names a key on screen (arrows, Return, Tab...), else its
// unshifted character's low eight bits; 0 for modifiers and function keys.
uint32_t KeyToGlyph(int32_t key);
// The key that types a character; INPUT_INVALID when none does.
int32_t CharacterToKey(uint32_t character);
} // namespace ox
