#pragma once

// Small types shared by the locale system and the locale editor.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>

namespace ox
{
// Key -> text, ordered byte-wise by key.
using TextMap = std::map<std::string, std::string, std::less<>>;

// Supplies the text for a "$(name)" reference that the caller knows (a player
// name, a count). Answers true when it wrote the text. The locale system calls
// it only during the call it was given to, and it must not change the
// dictionary.
using TextResolver = std::function<bool(std::string_view name, std::string& text)>;

// Unicode code points (at most U+10FFFF).
using CodePointSet = std::unordered_set<uint32_t>;
} // namespace ox
