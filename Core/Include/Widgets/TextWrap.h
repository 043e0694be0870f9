#pragma once

// Breaking UTF-8 text into lines: at line feeds, and at blanks where a line
// would grow wider than the given width.

#include <cstdint>
#include <string>
#include <vector>

namespace ox
{
class IGfxFont;

struct STextLines
{
    std::vector<std::string> m_Lines;
    // The byte offset in the text at which each line begins.
    std::vector<int32_t> m_Starts;
};

// A line ends at a line feed (which it does not keep) and, when the font is
// given and width is above 0, before the word that would make it wider than
// width (the blank between them belongs to neither line); a word wider than
// width alone stays whole on its own line. adjustLastLine moves a single
// last word up to the line before when it fits there. An empty text gives
// no line.
STextLines WrapTextToWidth(const std::string& text, float width, const IGfxFont* font, bool adjustLastLine);

// The text's lines at its line feeds, each without blanks at its ends.
std::vector<std::string> SplitTextIntoLines(const std::string& text);

// Every backslash followed by "n" becomes a line feed.
std::string ReplaceEscapedLineFeeds(const std::string& text);
} // namespace ox
