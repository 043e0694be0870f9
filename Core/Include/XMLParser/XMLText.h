#pragma once

// Encoding of arbitrary text for the XML writer, which writes texts and values
// raw, and the matching decoding for the parser, which hands them out raw.
// Code that stores user text in a node (names typed by players, free-form
// strings) encodes it before SetText / SetAttribute and decodes what
// GetText / GetAttribute answer after loading.

#include <string>
#include <string_view>

namespace ox
{
// Quotes, apostrophes, "&", "<", ">" and every character outside printable
// ASCII become references ("&quot;", "&#10;", "&#228;"); invalid UTF-8 becomes
// '?'. The result loads again as the same text, as a value in either quote
// and as an element's text, and XMLDecodeText restores it.
std::string XMLEncodeText(std::string_view text);
// Replaces "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" and decimal or
// hexadecimal character references ("&#228;", "&#xE4;") with what they stand
// for; anything else, including a malformed reference or one to a code point
// outside Unicode (or to NUL), stays as written.
std::string XMLDecodeText(std::string_view text);
} // namespace ox
