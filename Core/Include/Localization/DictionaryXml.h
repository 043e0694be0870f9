#pragma once

// The dictionary spreadsheet: the XML spreadsheet form of Excel 2003 (also
// written by OpenOffice with "ss:"-prefixed worksheets), Workbook > Worksheet
// > Table > Row > Cell > Data, the first cell of a row the key and the second
// its text. Keys and texts are both stored encoded, so any text without NUL
// bytes comes back as written (except one made only of white space, which
// reads as empty).

#include "Localization/LocaleTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ox
{
class IStreamReader;
class IStreamWriter;

// Reads the spreadsheet from the reader's stream (Excel form first, then,
// after rewinding to the start, the OpenOffice form; each failure logged).
// Within one file the first row of a key wins. On failure out may hold rows
// of the failed attempt.
bool ReadDictionaryXml(const std::shared_ptr<IStreamReader>& reader, TextMap& out);
// Writes the entries in key order as an Excel spreadsheet; false when the
// stream does not take every byte.
bool WriteDictionaryXml(const std::shared_ptr<IStreamWriter>& writer, const TextMap& entries);
// Key and text rows in the given order.
using DictionaryRows = std::vector<std::pair<std::string, std::string>>;
bool WriteDictionaryXml(const std::shared_ptr<IStreamWriter>& writer, const DictionaryRows& rows);

// '"', '&', '<' and '>' as "&quot;", "&amp;", "&lt;" and "&gt;".
std::string EncodeDictionaryText(std::string_view text);
// Resolves "&quot", "&apos", "&amp", "&lt", "&gt", "&nbsp" (a space), "&cr"
// (backslash and 'n'), each with the one character after it, and "&#n;" /
// "&#xh;" character references to code points from U+0001 to U+10FFFF outside
// the surrogates. Any other "&" is dropped; a malformed or invalid reference
// is logged, its "&" dropped and the rest kept as it is.
std::string DecodeDictionaryText(std::string_view text);
} // namespace ox
