#pragma once

// The engine core's everyday text helpers beside the kernel's richer set:
// printf-style formatting, ASCII case-insensitive comparison and ordering,
// splitting into views, ASCII case conversion, UTF-8 by code point, a few bit
// operations, the direction of a flick, easing curves and fresh identifiers.
//
// Letter case is ASCII only: bytes of 0x80 and above compare and copy as they
// are. UTF-8 positions and counts are counted by lead bytes without
// validating the continuation bytes (a stray continuation byte counts as one
// code point; a sequence cut by the end of the text ends there).

#include "KernelNamespace.h"
#include "Utilities/MathTypes.h"
#include "Utilities/VellGuid.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
namespace Util
{
// The printf-style text, whole whatever its length; safe on any thread.
std::string FormatStatic(const char* format, ...) OX_PRINTF_FORMAT(1, 2);
std::string FormatStaticV(const char* format, va_list args);
// The same text written over target's content.
void FormatInto(std::string& target, const char* format, ...) OX_PRINTF_FORMAT(2, 3);

// Byte by byte with A-Z folded to a-z, up to the first difference or the end
// of a: the difference of the folded bytes as 0..255 values.
int CompareNoCase(const char* a, const char* b);
bool EqualsNoCase(const std::string& a, const std::string& b);
// The order of the engine core's name-keyed tables: a shorter string first,
// equal lengths by a case-insensitive byte comparison. Keys that differ only
// in letter case are the same key.
bool LessNoCase(const std::string& a, const std::string& b);
struct SLessNoCase
{
    bool operator()(const std::string& a, const std::string& b) const { return LessNoCase(a, b); }
};

// Cuts text at every separator: k separators give k + 1 pieces, the empty
// ones included; an empty text gives none. The views point into text.
std::vector<std::string_view> SplitView(char separator, std::string_view text);
// A-Z to a-z (and back) up to the first zero byte.
void ToLowerAscii(std::string& text);
void ToUpperAscii(std::string& text);
// Each of . / : ; < > ? and the backslash becomes '_'; the length stays.
void MakeFileNameSafe(std::string& text);

size_t Utf8Length(std::string_view text);
// At most count code points from position on; empty from the end on.
std::string Utf8Substr(std::string_view text, size_t position, size_t count);
// Removes count code points from position on, stopping at the end.
void Utf8Erase(std::string& text, size_t position, size_t count);
// Encodes the code point (1 byte below 0x80, 2 below 0x800, 3 below 0x10000,
// else 4) before the code point at position, or at the end.
void Utf8Insert(std::string& text, size_t position, uint32_t codePoint);

int CountBits(uint32_t word);
// The position, counted from the most significant bit (0 = bit 31), of the
// rank-th set bit from the top, rank from 1; -1 when the word has fewer set
// bits than rank (or rank is 0).
int SelectBit(uint32_t word, int rank);
uint8_t ReverseByteBits(uint8_t byte);

// Easing curves: 0 linear, 1 sine in-out, 2 and 3 exponential out, 4
// quadratic out, 5 damped oscillation; any other number linear.
float EaseValue(float t, int curve);
} // namespace Util

// The flick direction of a vector: 0 left, 1 right, 2 up (negative y), 3 down,
// 4 for the zero vector and every tie of |x| and |y|.
int GetVectorDirection(const vec2& vector);

// A fresh identity: sixteen new bytes (never all 0 or all 0xFF), counter word 0.
VELL_GUID NewVellGuid();
} // namespace ox
