#pragma once

// Text forms of byte strings: hexadecimal, base 16 and base 64. The compact
// unsigned integer that goes with them is declared in Utilities/VarUInt.h.

#include "KernelNamespace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace OX_KERNEL_NS::Util
{
// Two upper-case digits per byte, high digit first.
std::string ToHex(const void* bytes, size_t count);
std::string ToHex(std::string_view bytes);

// Replaces out with "0x" (prefixWithLeadingZero) or "x", then two lower-case
// digits per byte.
void ToHexPrefixed(std::string& out, const void* bytes, size_t count, bool prefixWithLeadingZero);

// Reads "0x.." (prefixWithLeadingZero) or "x.." into out, two digits per byte,
// until the text ends, a pair is incomplete or out is full; a character that
// is not a hex digit counts as 0. The rest of out is zeroed. False, with out
// untouched, when the text is shorter than two characters or the prefix does
// not match.
bool ParseHexBytes(std::string_view text, void* out, size_t outSize, bool prefixWithLeadingZero);

// length / 2 bytes from pairs of hex digits; other characters count as 0. An
// odd length is asserted and its last character ignored.
std::string FromBase16(const char* text, size_t length);

// RFC 4648 base 64 without white space. A size that is not a multiple of 4, a
// misplaced "=" or a character outside the alphabet gives an empty result (the
// last two are logged as errors).
std::vector<uint8_t> Base64Decode(const char* text, size_t size);
// The same, the bytes returned in a string.
std::string Base64Decode(std::string_view text);
// Fixed-width little-endian values in byte buffers (file headers, records).
inline uint16_t LoadLittleEndian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}
inline uint32_t LoadLittleEndian32(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}
inline void StoreLittleEndian32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}
} // namespace OX_KERNEL_NS::Util
