#pragma once

// Breaking UTF-8 text into lines. Paragraphs end at the Unicode mandatory
// breaks (line feeds and the like) and lose the ASCII blanks at their ends;
// a paragraph wider than the maximum width is wrapped at the Unicode break
// opportunities of the current language. Widths come from the font, break
// opportunities from libunibreak.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IGfxFont;

// Both out vectors are replaced: one string per line and the byte offset of
// its first byte in the text. Blank paragraphs at the end of the text give
// no line; blank ones before and inside it give empty lines. A word wider
// than maxWidth stays whole. balanceLastLine moves the break before a
// paragraph's last line about seventy per cent of the way from the earliest
// break after which the rest fits to the latest one, so the last line is not
// left short. No font or an empty text gives no lines.
void WrapTextToWidth(const std::string& text, float maxWidth, const std::shared_ptr<IGfxFont>& font,
                     bool balanceLastLine, std::vector<std::string>& lines, std::vector<uint32_t>& starts);

// The text's trimmed paragraphs (blank ones at its end included) and their
// starts, without wrapping.
void SplitTextParagraphs(const std::string& text, std::vector<std::string>& paragraphs,
                         std::vector<uint32_t>& starts);

// Every backslash followed by "n" becomes a line feed.
std::string ReplaceEscapedLineFeeds(std::string text);
} // namespace ox
