#include "Utilities/Utilities.h"

#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"

#include <utf8.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <locale.h>
#include <wctype.h>

namespace OX_KERNEL_NS::Util
{
namespace
{
// Number parsing must read '.' as the decimal point whatever locale the host
// application switches to, so it uses a private "C" locale object.
locale_t NumericLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Case mapping needs a Unicode-aware character table, but the process-wide
// locale stays "C"; a private locale object gives both.
locale_t CaseLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view SkipLeadingSpace(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && IsSpace(text[start]))
    {
        ++start;
    }
    return text.substr(start);
}

// Accumulates hex digits modulo 2^64; false when any character is not a digit.
bool ReadHexDigits(std::string_view digits, uint64_t& value)
{
    uint64_t result = 0;
    for (char c : digits)
    {
        const int digit = HexDigitValue(c);
        if (digit < 0)
        {
            return false;
        }
        result = (result << 4) | static_cast<uint64_t>(digit);
    }
    value = result;
    return true;
}

bool HasHexPrefix(std::string_view text)
{
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// Integer text: hexadecimal after "0x", otherwise at most the first 20
// characters read in base 10; an empty or blank text is 0.
bool ParseInteger(std::string_view text, int64_t& value, bool& wasHex)
{
    text = SkipLeadingSpace(text);
    if (HasHexPrefix(text))
    {
        uint64_t bits = 0;
        if (!ReadHexDigits(text.substr(2), bits))
        {
            return false;
        }
        value = static_cast<int64_t>(bits);
        wasHex = true;
        return true;
    }

    char buffer[21];
    const size_t taken = std::min<size_t>(text.size(), 20);
    if (taken > 0)
    {
        std::memcpy(buffer, text.data(), taken);
    }
    buffer[taken] = '\0';

    char* end = nullptr;
    errno = 0;
    const long long result = std::strtoll(buffer, &end, 10);
    if (errno == ERANGE || end != buffer + taken)
    {
        return false;
    }
    value = result;
    wasHex = false;
    return true;
}

// Runs the C library's conversion on a NUL-terminated copy of text, so that it
// never reads past the view; fails on a range error or unused characters.
template <typename T, typename Convert> bool ParseReal(std::string_view text, T& out, Convert convert)
{
    text = SkipLeadingSpace(text);
    char stackBuffer[64];
    std::string heapBuffer;
    char* buffer = stackBuffer;
    if (text.size() >= sizeof(stackBuffer))
    {
        heapBuffer.assign(text);
        buffer = heapBuffer.data();
    }
    else
    {
        if (!text.empty())
        {
            std::memcpy(stackBuffer, text.data(), text.size());
        }
        stackBuffer[text.size()] = '\0';
    }

    char* end = nullptr;
    errno = 0;
    const T result = convert(buffer, &end, NumericLocale());
    if (errno == ERANGE || end != buffer + text.size())
    {
        return false;
    }
    out = result;
    return true;
}

std::string_view TrimView(std::string_view text, std::string_view characters)
{
    const size_t last = text.find_last_not_of(characters);
    if (last == std::string_view::npos)
    {
        return {};
    }
    const size_t first = text.find_first_not_of(characters);
    return text.substr(first, last + 1 - first);
}

// Byte values 0x80-0xFF of Windows-1250; the lower half is ASCII. The five
// bytes the code page leaves undefined map to the code point of equal value.
constexpr char16_t kCp1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

enum class CaseMapping
{
    Lower,
    Upper
};

std::string MapCase(std::string_view text, CaseMapping mapping)
{
    const locale_t locale = CaseLocale();
    std::string result;
    result.reserve(text.size());
    const char* cursor = text.data();
    const char* const end = cursor + text.size();
    while (cursor < end)
    {
        char32_t codePoint = Utf8Decode(cursor, end);
        if (codePoint < 0x80)
        {
            // ASCII needs no table, and stays correct without a locale object.
            if (mapping == CaseMapping::Lower && codePoint >= 'A' && codePoint <= 'Z')
            {
                codePoint += 'a' - 'A';
            }
            else if (mapping == CaseMapping::Upper && codePoint >= 'a' && codePoint <= 'z')
            {
                codePoint -= 'a' - 'A';
            }
        }
        else if (codePoint <= 0xFFFF && locale != static_cast<locale_t>(nullptr))
        {
            // Above U+FFFF a 16-bit wide-character mapping has no say; those stay as they are.
            const wint_t wide = static_cast<wint_t>(codePoint);
            codePoint = static_cast<char32_t>(mapping == CaseMapping::Lower ? towlower_l(wide, locale)
                                                                            : towupper_l(wide, locale));
        }
        AppendUtf8(result, codePoint);
    }
    return result;
}
} // namespace

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

// --- Formatting and text forms of values -------------------------------------

std::string Format(const char* format, ...)
{
    std::string result;
    va_list args;
    va_start(args, format);
    FormatV(result, format, args);
    va_end(args);
    return result;
}

void FormatV(std::string& destination, const char* format, va_list args)
{
    // Short texts, the common case, need no heap buffer besides the result.
    char buffer[1024];
    va_list attempt;
    va_copy(attempt, args);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, attempt);
    va_end(attempt);

    if (length < 0)
    {
        // An encoding error: there is no text to give.
        destination.clear();
        return;
    }
    if (static_cast<size_t>(length) < sizeof(buffer))
    {
        destination.assign(buffer, static_cast<size_t>(length));
        return;
    }

    // The first pass told the exact length. Format into a separate string, as an
    // argument may point into the destination.
    std::string result(static_cast<size_t>(length), '\0');
    va_copy(attempt, args);
    const int written = std::vsnprintf(result.data(), result.size() + 1, format, attempt);
    va_end(attempt);
    if (written < 0)
    {
        destination.clear();
        return;
    }
    result.resize(std::min(result.size(), static_cast<size_t>(written)));
    destination = std::move(result);
}

std::string ToString(int32_t value)
{
    char buffer[17];
    const int length = std::snprintf(buffer, sizeof(buffer), "%d", value);
    return std::string(buffer, static_cast<size_t>(length));
}

std::string ToString(uint32_t value)
{
    char buffer[17];
    const int length = std::snprintf(buffer, sizeof(buffer), "%u", value);
    return std::string(buffer, static_cast<size_t>(length));
}

std::string ToString(int64_t value)
{
    char buffer[33];
    const int length = std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(value));
    return std::string(buffer, static_cast<size_t>(length));
}

std::string ToString(uint64_t value)
{
    char buffer[33];
    const int length = std::snprintf(buffer, sizeof(buffer), "%llu", static_cast<unsigned long long>(value));
    return std::string(buffer, static_cast<size_t>(length));
}

std::string ToString(float value)
{
    return ToString(static_cast<double>(value));
}

std::string ToString(double value)
{
    // "%g" keeps six significant digits, so "-1.23457e-308" is the longest form.
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof(buffer), "%g", value);
    return std::string(buffer, std::min(static_cast<size_t>(length), sizeof(buffer) - 1));
}

std::string ToString(bool value)
{
    return value ? "true" : "false";
}

// --- Parsing -------------------------------------------------------------------

bool TryParseBool(std::string_view text, bool& out)
{
    text = SkipLeadingSpace(text);
    const auto equalsIgnoringCase = [text](std::string_view word)
    {
        if (text.size() != word.size())
        {
            return false;
        }
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
            {
                return false;
            }
        }
        return true;
    };
    if (text == "1" || equalsIgnoringCase("true"))
    {
        out = true;
        return true;
    }
    if (text == "0" || equalsIgnoringCase("false"))
    {
        out = false;
        return true;
    }
    return false;
}

bool TryParseInt(std::string_view text, int32_t& out)
{
    int64_t value = 0;
    bool wasHex = false;
    if (!ParseInteger(text, value, wasHex))
    {
        return false;
    }
    if (wasHex)
    {
        // Hex digits give a bit pattern: "0xFFFFFFFF" is -1.
        out = static_cast<int32_t>(static_cast<uint32_t>(value));
        return true;
    }
    if (value < INT32_MIN || value > INT32_MAX)
    {
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

bool TryParseInt64(std::string_view text, int64_t& out)
{
    int64_t value = 0;
    bool wasHex = false;
    if (!ParseInteger(text, value, wasHex))
    {
        return false;
    }
    out = value;
    return true;
}

bool TryParseFloat(std::string_view text, float& out)
{
    return ParseReal(text, out,
                     [](const char* begin, char** end, locale_t locale)
                     { return locale != nullptr ? strtof_l(begin, end, locale) : std::strtof(begin, end); });
}

bool TryParseDouble(std::string_view text, double& out)
{
    return ParseReal(text, out,
                     [](const char* begin, char** end, locale_t locale)
                     { return locale != nullptr ? strtod_l(begin, end, locale) : std::strtod(begin, end); });
}

bool TryParseHex(std::string_view text, uint32_t& out, bool prefixWithLeadingZero)
{
    if (text.size() <= 2)
    {
        return false;
    }
    std::string_view digits;
    if (prefixWithLeadingZero)
    {
        if (!HasHexPrefix(text))
        {
            return false;
        }
        digits = text.substr(2);
    }
    else
    {
        if (text[0] != 'x' && text[0] != 'X')
        {
            return false;
        }
        digits = text.substr(1);
    }
    uint64_t value = 0;
    if (!ReadHexDigits(digits, value))
    {
        return false;
    }
    out = static_cast<uint32_t>(value);
    return true;
}

bool TryParseString(std::string_view text, std::string& out)
{
    out.assign(text);
    return true;
}

std::string ParseOrDefault(const std::string& text, const std::string& defaultValue)
{
    return text.empty() ? defaultValue : text;
}

int64_t ParseOrDefault(const std::string& text, int64_t defaultValue)
{
    int64_t value = 0;
    if (text.empty() || !TryParseInt64(text, value))
    {
        return defaultValue;
    }
    return value;
}

// --- Strings -------------------------------------------------------------------

std::string Trim(std::string_view text, std::string_view characters)
{
    return std::string(TrimView(text, characters));
}

std::string TrimLeft(std::string_view text, std::string_view characters)
{
    const size_t first = text.find_first_not_of(characters);
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text, std::string_view characters)
{
    const size_t last = text.find_last_not_of(characters);
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

void Split(std::string_view text, std::vector<std::string>& out, std::string_view delimiters, bool trim,
           bool skipEmpty)
{
    // Walks the text once by index. This gives the same parts as cutting heads
    // off the front with SplitFirst: with the trim flag the working text is
    // trimmed at both ends up front, so trimming each rest only drops its
    // leading white space.
    out.clear();
    const std::string_view working = trim ? TrimView(text, kWhiteSpace) : text;
    if (working.empty())
    {
        return;
    }

    size_t position = 0;
    for (;;)
    {
        const size_t delimiter = working.find_first_of(delimiters, position);
        if (delimiter == std::string_view::npos)
        {
            break;
        }
        std::string_view head = working.substr(position, delimiter - position);
        if (trim)
        {
            head = TrimView(head, kWhiteSpace);
        }
        if (!skipEmpty || !head.empty())
        {
            out.emplace_back(head);
        }
        position = delimiter + 1;
        if (trim)
        {
            position = std::min(working.find_first_not_of(kWhiteSpace, position), working.size());
        }
        if (position >= working.size())
        {
            break;
        }
    }

    const std::string_view last = working.substr(position);
    if (!skipEmpty || !last.empty())
    {
        out.emplace_back(last);
    }
}

void SplitFirst(std::string& head, std::string& rest, std::string_view delimiters, bool trim)
{
    const size_t delimiter = rest.find_first_of(delimiters);
    std::string newHead;
    if (delimiter == std::string::npos)
    {
        newHead = std::move(rest);
        rest.clear();
    }
    else
    {
        newHead.assign(rest, 0, delimiter);
        rest.erase(0, delimiter + 1);
    }
    if (trim)
    {
        newHead = Trim(newHead);
        rest = Trim(rest);
    }
    head = std::move(newHead);
}

std::string Join(const std::vector<std::string>& parts, const char* separator, bool trim)
{
    const std::string_view separatorText =
        separator != nullptr ? std::string_view(separator) : std::string_view();
    size_t total = 0;
    for (const std::string& part : parts)
    {
        total += part.size() + separatorText.size();
    }

    std::string result;
    result.reserve(total);
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (i != 0)
        {
            result.append(separatorText);
        }
        result.append(trim ? TrimView(parts[i], kWhiteSpace) : std::string_view(parts[i]));
    }
    return result;
}

void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement)
{
    if (search.empty())
    {
        // Nothing to look for; an empty match would never move on.
        return;
    }
    size_t found = text.find(search);
    if (found == std::string::npos)
    {
        return;
    }
    std::string result;
    result.reserve(text.size());
    size_t copied = 0;
    while (found != std::string::npos)
    {
        result.append(text, copied, found - copied);
        result.append(replacement);
        copied = found + search.size();
        found = text.find(search, copied);
    }
    result.append(text, copied, std::string::npos);
    text = std::move(result);
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.starts_with(prefix);
}

void UnescapeText(std::string& text)
{
    size_t write = 0;
    for (size_t read = 0; read < text.size(); ++read)
    {
        char c = text[read];
        if (c == '\\' && read + 1 < text.size())
        {
            const char next = text[read + 1];
            if (next == '\\')
            {
                ++read;
            }
            else if (next == 'n')
            {
                c = '\n';
                ++read;
            }
        }
        text[write++] = c;
    }
    text.resize(write);
}

// --- Character sets and encodings ------------------------------------------------

char32_t Utf8Decode(const char*& cursor, const char* end)
{
    if (cursor >= end)
    {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(*cursor);
    size_t length = 0;
    char32_t codePoint = 0;
    if (lead < 0x80)
    {
        ++cursor;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        codePoint = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        codePoint = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        codePoint = lead & 0x07;
    }
    if (length == 0 || static_cast<size_t>(end - cursor) < length)
    {
        // A stray continuation byte, an invalid lead byte, or a sequence cut
        // off by the end: the byte stands for itself.
        ++cursor;
        return lead;
    }
    for (size_t i = 1; i < length; ++i)
    {
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(cursor[i]) & 0x3F);
    }
    cursor += length;
    return codePoint;
}

char* Utf8Encode(char32_t codePoint, char* out)
{
    if (codePoint < 0x80)
    {
        *out++ = static_cast<char>(codePoint);
    }
    else if (codePoint < 0x800)
    {
        *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint <= 0xFFFF)
    {
        *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        *out++ = static_cast<char>(0xF0 | ((codePoint >> 18) & 0x07));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

void AppendUtf8(std::string& text, char32_t codePoint)
{
    char bytes[4];
    const char* end = Utf8Encode(codePoint, bytes);
    text.append(bytes, static_cast<size_t>(end - bytes));
}

bool IsValidUtf8(std::string_view text)
{
    return utf8::is_valid(text.begin(), text.end());
}

std::string ToLowerUtf8(std::string_view text)
{
    return MapCase(text, CaseMapping::Lower);
}

std::string ToUpperUtf8(std::string_view text)
{
    return MapCase(text, CaseMapping::Upper);
}

std::string WideToUtf8(std::u16string_view text)
{
    // Each unit on its own: surrogate pairs come out as two three-byte forms.
    std::string result;
    result.reserve(text.size());
    for (char16_t unit : text)
    {
        AppendUtf8(result, unit);
    }
    return result;
}

std::u16string Utf8ToWide(std::string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    const char* cursor = text.data();
    const char* const end = cursor + text.size();
    while (cursor < end)
    {
        result.push_back(static_cast<char16_t>(Utf8Decode(cursor, end) & 0xFFFF));
    }
    return result;
}

void Utf8ToUtf32(std::string_view text, std::vector<uint32_t>& out)
{
    out.clear();
    out.reserve(text.size());
    const char* cursor = text.data();
    const char* const end = cursor + text.size();
    while (cursor < end)
    {
        out.push_back(Utf8Decode(cursor, end));
    }
}

void Utf32ToUtf8(const std::vector<uint32_t>& codePoints, std::string& out)
{
    out.clear();
    out.reserve(codePoints.size());
    for (uint32_t codePoint : codePoints)
    {
        AppendUtf8(out, codePoint);
    }
}

std::string Cp1250ToUtf8(std::string_view bytes)
{
    std::string result;
    result.reserve(bytes.size());
    for (char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        AppendUtf8(result, byte < 0x80 ? char32_t{byte} : char32_t{kCp1250High[byte - 0x80]});
    }
    return result;
}

std::string UrlEncode(std::string_view text)
{
    // The unreserved and reserved characters of an address stay, so its
    // separators keep their meaning.
    static constexpr std::string_view kKept = "-._~!#$&'()*+,/:;=?[]@";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || kKept.find(c) != std::string_view::npos)
        {
            result.push_back(c);
        }
        else
        {
            result.push_back('%');
            result.push_back(kHex[byte >> 4]);
            result.push_back(kHex[byte & 0x0F]);
        }
    }
    return result;
}

std::string UrlDecode(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A percent sign needs two hex digits after it to stand for a byte.
        const int high = text[i] == '%' && i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
        if (low >= 0)
        {
            result.push_back(static_cast<char>((high << 4) | low));
            i += 2;
        }
        else
        {
            result.push_back(text[i]);
        }
    }
    return result;
}

std::string EscapeXml(std::string_view text)
{
    std::string valid;
    valid.reserve(text.size());
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid), '?');

    std::string result;
    result.reserve(valid.size());
    const char* cursor = valid.data();
    const char* const end = cursor + valid.size();
    while (cursor < end)
    {
        const char32_t codePoint = Utf8Decode(cursor, end);
        switch (codePoint)
        {
        case '"':
            result.append("&quot;");
            break;
        case '&':
            result.append("&amp;");
            break;
        case '\'':
            result.append("&#39;");
            break;
        case '<':
            result.append("&lt;");
            break;
        case '>':
            result.append("&gt;");
            break;
        default:
            if (codePoint < 32 || codePoint > 127)
            {
                result.append("&#");
                result.append(ToString(static_cast<uint32_t>(codePoint)));
                result.push_back(';');
            }
            else
            {
                result.push_back(static_cast<char>(codePoint));
            }
            break;
        }
    }
    return result;
}

// --- General services -------------------------------------------------------------

uint32_t GetTimeMilliseconds()
{
    return GetTimeMillisecondsImpl();
}

int64_t GetPerformanceCounter()
{
    return GetPerformanceCounterImpl();
}

int64_t GetPerformanceFrequency()
{
    return GetPerformanceFrequencyImpl();
}

void* AlignedAlloc(size_t size, size_t alignment)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
    {
        return nullptr;
    }
    // posix_memalign takes no alignment below that of a pointer.
    if (alignment < sizeof(void*))
    {
        alignment = sizeof(void*);
    }
    void* block = nullptr;
    if (posix_memalign(&block, alignment, size) != 0)
    {
        return nullptr;
    }
    return block;
}

void AlignedFree(void* block)
{
    std::free(block);
}

int64_t MakeGmTime(const std::tm& utcTime)
{
    std::tm copy = utcTime;
    return static_cast<int64_t>(timegm(&copy));
}

bool RunOnMainThread(std::function<void()> closure, uint32_t delayMilliseconds)
{
    return DispatchQueue::Post(std::move(closure), delayMilliseconds) != 0;
}
} // namespace OX_KERNEL_NS::Util
