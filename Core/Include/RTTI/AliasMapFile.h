#pragma once

// The alias file "aliasmap.txt": a data file of entries name = value, each a
// single token of the console's tokenizer (quoted when it holds blanks or
// punctuation), with "//" and "/* */" comments between them. A later entry
// for a name replaces an earlier one. The class registry reads it as its map
// of old class names to current ones; the console reads it to replace
// command arguments.

#include <cstddef>
#include <map>
#include <string>

namespace ox
{
inline constexpr const char* kAliasMapFileName = "aliasmap.txt";
// A larger file is not read at all.
inline constexpr size_t kMaxAliasMapFileSize = 1048576;

// Adds the entries of the text to the map. Reading stops at the first entry
// that is not name = value; the entries before it stay. False then, with a
// description of the entry and its line in error.
bool ParseAliasMap(std::string text, std::map<std::string, std::string>& map, std::string& error);
} // namespace ox
