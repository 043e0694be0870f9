#pragma once

// Stepping through UTF-8 text by code point, for the widgets that reveal or
// grow a text one character at a time (cutting at a byte would show half a
// character).

#include "Utilities/Utilities.h"

#include <cstddef>
#include <string_view>

namespace ox::widgets
{
// The number of code points of text.
inline size_t CountCodePoints(std::string_view text)
{
    const char* cursor = text.data();
    const char* const end = cursor + text.size();
    size_t count = 0;
    while (cursor < end)
    {
        Util::Utf8Decode(cursor, end);
        ++count;
    }
    return count;
}

// The length in bytes of the first count code points of text (all of it when
// it has fewer).
inline size_t CodePointPrefixBytes(std::string_view text, size_t count)
{
    const char* cursor = text.data();
    const char* const end = cursor + text.size();
    for (size_t i = 0; i < count && cursor < end; ++i)
        Util::Utf8Decode(cursor, end);
    return static_cast<size_t>(cursor - text.data());
}
} // namespace ox::widgets
