#include "FileSystem/HttpRequestHead.h"

#include "Utilities/Utilities.h"

namespace ox
{
namespace
{
constexpr std::string_view kRequestMethod = "GET ";
constexpr std::string_view kRequestVersion = " HTTP/1.1";
constexpr std::string_view kRangeHeader = "Range";
constexpr std::string_view kRangeUnit = "bytes=";
constexpr std::string_view kBlanks = " \t\r\n";

// A decimal number of at most 32 bits; false for anything else.
bool ParsePosition(std::string_view text, uint32_t& out)
{
    if (text.empty())
        return false;
    uint64_t value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint64_t(c - '0');
        if (value > UINT32_MAX)
            return false;
    }
    out = uint32_t(value);
    return true;
}

// False for anything but the three forms (also for several ranges).
bool ParseRange(std::string_view value, SHttpByteRange& range)
{
    if (value.substr(0, kRangeUnit.size()) != kRangeUnit)
        return false;
    const std::string_view spec = value.substr(kRangeUnit.size());
    const size_t dash = spec.find('-');
    if (dash == std::string_view::npos)
        return false;
    const std::string first = Util::Trim(spec.substr(0, dash));
    const std::string last = Util::Trim(spec.substr(dash + 1));
    range.m_Present = true;
    range.m_HasFirst = !first.empty();
    range.m_HasLast = !last.empty();
    if (range.m_HasFirst && !ParsePosition(first, range.m_First))
        return false;
    if (range.m_HasLast && !ParsePosition(last, range.m_Last))
        return false;
    return range.m_HasFirst || range.m_HasLast;
}

// "GET <target> HTTP/1.1" with a target that is not empty.
bool ReadRequestLine(std::string_view line, SHttpRequestHead& head)
{
    if (line.size() <= kRequestMethod.size() + kRequestVersion.size() ||
        line.substr(0, kRequestMethod.size()) != kRequestMethod ||
        line.substr(line.size() - kRequestVersion.size()) != kRequestVersion)
        return false;
    head.m_Target =
        line.substr(kRequestMethod.size(), line.size() - kRequestMethod.size() - kRequestVersion.size());
    head.m_Path = DecodeHttpRequestPath(head.m_Target);
    return true;
}
} // namespace

EHttpHeadState ParseHttpRequestHead(std::string_view received, SHttpRequestHead& head)
{
    head = SHttpRequestHead();
    // A line must end within the limit; bytes past it are never looked at.
    const std::string_view limited = received.substr(0, kHttpRequestHeadMaxBytes);
    bool haveRange = false;
    size_t start = 0;
    for (;;)
    {
        const size_t end = limited.find('\n', start);
        if (end == std::string_view::npos)
            return received.size() >= kHttpRequestHeadMaxBytes ? EHttpHeadState::Refused
                                                               : EHttpHeadState::Incomplete;
        std::string_view line = limited.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        head.m_Lines.push_back(line);

        if (head.m_Lines.size() == 1)
        {
            // The request line decides at once: nothing else is read for a
            // request that will not be answered.
            if (!ReadRequestLine(line, head))
                return EHttpHeadState::Refused;
            continue;
        }
        if (line.empty())
        {
            if (haveRange && !ParseRange(head.m_RangeText, head.m_Range))
                return EHttpHeadState::Refused;
            return EHttpHeadState::Complete;
        }
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos && Util::Trim(line.substr(0, colon), kBlanks) == kRangeHeader)
        {
            head.m_RangeText = Util::Trim(line.substr(colon + 1), kBlanks);
            haveRange = true;
        }
    }
}

std::string DecodeHttpRequestPath(std::string_view target)
{
    // The query goes first, so an encoded '?' stays part of the name.
    return Util::UrlDecode(target.substr(0, target.find('?')));
}

std::string GetHttpServableName(std::string_view path, std::string_view prefix)
{
    if (path.empty() || path[0] != '/' || path.substr(1, prefix.size()) != prefix)
        return {};
    const std::string_view name = path.substr(1 + prefix.size());
    // Without separators the name is one path component: the way up is only
    // ever the whole name.
    if (name.empty() || name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos ||
        name == "..")
        return {};
    return std::string(name);
}
} // namespace ox
