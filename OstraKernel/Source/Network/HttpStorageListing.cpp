#include "Network/HttpStorageListing.h"

#include "Utilities/Utilities.h"

#include <ctime>

namespace OX_KERNEL_NS::Util
{
namespace
{
// Reads a run of decimal digits; false for anything else.
bool ReadDigits(std::string_view text, int& out)
{
    int value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return !text.empty();
}

// "yyyy?mm?dd" and "hh?mm?ss" (the separators may be any character) as UTC seconds.
bool ReadDateTime(std::string_view date, std::string_view time, int64_t& out)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(date.substr(0, 4), year) || !ReadDigits(date.substr(5, 2), month) ||
        !ReadDigits(date.substr(8, 2), day) || !ReadDigits(time.substr(0, 2), hour) ||
        !ReadDigits(time.substr(3, 2), minute) || !ReadDigits(time.substr(6, 2), second))
        return false;
    // The conversion would roll an out-of-range field into the next one.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return false;
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    out = MakeGmTime(utc);
    return true;
}

bool IsUnreachableName(std::string_view name)
{
    return name == "." || name == ".." || name.find('\\') != std::string_view::npos ||
           name.find('\0') != std::string_view::npos;
}
} // namespace

std::vector<std::string_view> SplitHttpListingLines(std::string_view body)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < body.size())
    {
        size_t end = body.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = body.size();
        if (end > start)
            lines.push_back(body.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool ParseHttpListingLine(std::string_view line, HttpListingEntry& out)
{
    constexpr size_t kDateLength = 10;
    constexpr size_t kTimeLength = 8;
    const size_t sizeEnd = line.find(' ');
    // The integer parser reads an empty text as 0: a missing size is no size.
    if (sizeEnd == std::string_view::npos || sizeEnd == 0)
        return false;
    int32_t size = 0;
    if (!TryParseInt(line.substr(0, sizeEnd), size) || size < 0)
        return false;

    // Date, blank, time, blank, and at least one character of path.
    const std::string_view rest = line.substr(sizeEnd + 1);
    const size_t timeStart = kDateLength + 1;
    const size_t pathStart = timeStart + kTimeLength + 1;
    if (rest.size() <= pathStart || rest[kDateLength] != ' ' || rest[pathStart - 1] != ' ')
        return false;
    int64_t time = 0;
    if (!ReadDateTime(rest.substr(0, kDateLength), rest.substr(timeStart, kTimeLength), time))
        return false;

    std::string path = UrlDecode(rest.substr(pathStart));
    out.size = size;
    out.time = time;
    out.isFolder = path.back() == '/';
    out.path = std::move(path);
    return true;
}

bool SplitHttpStoragePath(std::string_view path, std::vector<std::string>& names)
{
    std::vector<std::string> result;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part.find('\0') != std::string_view::npos)
            return false;
        if (part == "..")
        {
            if (result.empty())
                return false;
            result.pop_back();
            continue;
        }
        result.emplace_back(part);
    }
    names = std::move(result);
    return true;
}

bool SplitHttpListedPath(std::string_view path, std::vector<std::string>& names)
{
    std::vector<std::string> result;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        if (IsUnreachableName(part))
            return false;
        result.emplace_back(part);
    }
    names = std::move(result);
    return true;
}
} // namespace OX_KERNEL_NS::Util
