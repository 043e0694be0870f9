#pragma once

// Small helpers the renderer's resources, managers and drawables share. What
// matters in them is their rounding rules and their buffer handling.

#include "KernelNamespace.h"
#include "Utilities/MathTypes.h"

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IStream;

namespace Util
{
// A copy with A to Z lowered and every other byte kept (names are keyed with it).
std::string ToLower(const std::string& text);
} // namespace Util

// Adds 0.5 and truncates toward zero: 2.5 gives 3, -2.5 gives -2. Values
// beyond an int (and NaN, as 0) are clamped instead of overflowing.
int32_t RoundToInt(float value);

namespace RenderUtil
{
// Where glyph quads go: a fraction strictly between 0.4 and 0.6 truncates,
// anything else (negative fractions included) rounds as RoundToInt.
int32_t SnapToPixel(float value);
std::string IntToString(int32_t value);
// printf-style into target. Short texts are formatted in a per-thread buffer
// of 1,024 characters; longer ones are measured and formatted on the heap.
void FormatInto(std::string& target, const char* format, va_list args);
std::string FormatString(const char* format, ...) OX_PRINTF_FORMAT(1, 2);
// Overwrites every '\n' of text with a zero and answers the line starts (into
// text); a text ending with '\n' has no empty last line.
std::vector<char*> SplitLinesInPlace(char* text);
// The stream itself when its bytes are in memory, else a memory copy named
// like it, at the same position; empty for an empty input.
std::shared_ptr<IStream> ToMemoryStream(const std::shared_ptr<IStream>& stream);
// Alpha in the top byte, blue in the bottom one; channels clamped to 0..1
// so that one cannot bleed into its neighbour.
uint32_t ColorToArgb(const color& value);
} // namespace RenderUtil
} // namespace ox
