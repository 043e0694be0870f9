#pragma once

// The request head of the developer HTTP file server, read from bytes alone
// (no socket, no log): the request line "GET <target> HTTP/1.1", then header
// lines up to an empty line, each line ended by LF with an optional CR before
// it. Only the target and the "Range" header are used; other headers are
// skipped.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
// A head longer than this, the empty line included, is refused.
inline constexpr size_t kHttpRequestHeadMaxBytes = 8 * 1024;

// "bytes=first-last", "bytes=first-" or "bytes=-count" (the last count bytes).
struct SHttpByteRange
{
    bool m_Present = false;
    bool m_HasFirst = false; // false: a suffix range, the last m_Last bytes
    bool m_HasLast = false;
    uint32_t m_First = 0;
    uint32_t m_Last = 0;
};

struct SHttpRequestHead
{
    std::string m_Target;    // the request target as sent ("/a%20b.txt?v=2")
    std::string m_Path;      // the target without its query, decoded ("/a b.txt")
    std::string m_RangeText; // the last "Range" header's value, trimmed
    SHttpByteRange m_Range;
    // Every line read, without its line end: views into the bytes parsed, valid
    // while they are.
    std::vector<std::string_view> m_Lines;
};

enum class EHttpHeadState
{
    Incomplete, // the empty line has not arrived yet: read more
    Complete,   // the head is whole and usable
    Refused,    // close the connection without an answer
};

// Reads the head at the start of the bytes received so far. Refused: a
// request line other than a GET of HTTP/1.1 with a target, a "Range" value
// other than one of the three forms above with 32-bit numbers, or no complete
// head within kHttpRequestHeadMaxBytes. Bytes after the head are ignored.
EHttpHeadState ParseHttpRequestHead(std::string_view received, SHttpRequestHead& head);

// The target without its query (from the first '?'), with every %XX escape of
// two hexadecimal digits decoded once ("%252e" gives "%2e"); a '%' that starts
// no such escape stays as it is.
std::string DecodeHttpRequestPath(std::string_view target);

// The file name that a decoded request path asks for: what follows the
// leading '/' and the prefix. Empty when the path does not begin with them,
// or when the name could reach anything but a name of the file map: a folder
// separator ('/' or '\'), a drive or location prefix (':'), a NUL byte that
// would end the name early, or the way up "..". A name that merely contains
// two dots ("a..b.png") is a name like any other.
std::string GetHttpServableName(std::string_view path, std::string_view prefix);
} // namespace ox
