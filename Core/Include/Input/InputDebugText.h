#pragma once

// Text measuring of the input debug overlay, in the renderer's debug font.

#include <string>

namespace ox
{
// The width of a text: the start of its last glyph plus that glyph's extent;
// 0 for an empty text or without the font.
float MeasureDebugText(const std::string& text);
// label + name, the name losing its leading dotted parts while the line is
// wider than the width and a dot is left.
std::string FitDottedName(const std::string& label, std::string name, float width);
} // namespace ox
