#pragma once

// A full check of an XML text: valid UTF-8, parsed to its end with every
// element closed and a single root element.

#include <cstddef>
#include <string>
#include <string_view>

namespace ox
{
struct SXMLCheckResult
{
    // Bytes of the text before the place where the check failed.
    size_t m_Position = 0;
    // What failed, for messages.
    std::string m_What;
};

// True when the text is a complete document; otherwise result tells where
// and what.
bool CheckXMLText(std::string_view text, SXMLCheckResult& result);
} // namespace ox
