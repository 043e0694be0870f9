#pragma once

// The text forms of the HTTP storage: the lines of a server's recursive
// listing and the paths that name the storage's items. Nothing here logs.
//
// A listing is lines of text ending in CR, LF or CR LF; empty lines are
// skipped. A line reads "<size> <yyyy-mm-dd> <hh:mm:ss> <path>", for instance
//   1024 2019-05-04 13:45:10 /music/theme.ogg
// with the size in bytes (decimal, or hexadecimal after "0x"), the date and
// time in UTC, and the path percent-encoded; a path ending in "/" names a
// folder. The path may hold spaces.

#include "KernelNamespace.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace OX_KERNEL_NS
{
struct HttpListingEntry
{
    int32_t size = 0;
    int64_t time = 0;      // seconds since 1970-01-01 UTC
    std::string path;      // decoded
    bool isFolder = false; // the path ends with "/"
};

namespace Util
{
// The non-empty lines of a listing, in order (views into the body).
std::vector<std::string_view> SplitHttpListingLines(std::string_view body);

// Reads one listing line (without its line end). False, leaving out
// untouched, when the line breaks the format: a size that is not a
// non-negative 32-bit number, a date or time of the wrong length, with
// non-digits or out of range, a missing blank, or an empty path.
bool ParseHttpListingLine(std::string_view line, HttpListingEntry& out);

// The names of an item path given by a caller: '\' and '/' both separate,
// empty and "." parts are skipped, ".." removes the name before it. False when
// ".." would climb above the root or a name holds a NUL byte. An empty result
// names the root.
bool SplitHttpStoragePath(std::string_view path, std::vector<std::string>& names);

// The names of a path from a listing, split at '/' (empty parts skipped).
// False when a name is "." or "..", or holds '\' or a NUL byte: such a name
// could not be reached by any item path, or would climb out of its folder.
bool SplitHttpListedPath(std::string_view path, std::vector<std::string>& names);
} // namespace Util
} // namespace OX_KERNEL_NS
