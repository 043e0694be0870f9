#include "Core/StringUtils.h"

#include "Platform/Platform.h"
#include "Utilities/Utilities.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace ox
{
namespace
{
char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bytes taken by the code point whose lead byte is at offset, cut at the end.
size_t CodePointBytes(std::string_view text, size_t offset)
{
    const auto lead = static_cast<unsigned char>(text[offset]);
    size_t bytes = 1;
    if ((lead & 0xE0) == 0xC0)
        bytes = 2;
    else if ((lead & 0xF0) == 0xE0)
        bytes = 3;
    else if ((lead & 0xF8) == 0xF0)
        bytes = 4;
    return std::min(bytes, text.size() - offset);
}

// The byte offset of the code point at position (the size when past the end).
size_t Utf8Offset(std::string_view text, size_t position)
{
    size_t offset = 0;
    for (; position != 0 && offset < text.size(); --position)
        offset += CodePointBytes(text, offset);
    return offset;
}
} // namespace

namespace Util
{
std::string FormatStaticV(const char* format, va_list args)
{
    std::string out;
    FormatV(out, format, args);
    return out;
}

std::string FormatStatic(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = FormatStaticV(format, args);
    va_end(args);
    return out;
}

void FormatInto(std::string& target, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(target, format, args);
    va_end(args);
}

int CompareNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const auto ca = static_cast<unsigned char>(FoldAscii(*a));
        const auto cb = static_cast<unsigned char>(FoldAscii(*b));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    return CompareNoCase(a.c_str(), b.c_str()) == 0;
}

bool LessNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    for (size_t i = 0; i < a.size(); ++i)
    {
        const auto ca = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto cb = static_cast<unsigned char>(FoldAscii(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return false;
}

std::vector<std::string_view> SplitView(char separator, std::string_view text)
{
    std::vector<std::string_view> pieces;
    if (text.empty())
        return pieces;
    for (;;)
    {
        const size_t at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return pieces;
        text.remove_prefix(at + 1);
    }
}

void ToLowerAscii(std::string& text)
{
    for (char& c : text)
    {
        if (c == '\0')
            break;
        c = FoldAscii(c);
    }
}

void ToUpperAscii(std::string& text)
{
    for (char& c : text)
    {
        if (c == '\0')
            break;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
}

void MakeFileNameSafe(std::string& text)
{
    for (char& c : text)
    {
        if (std::strchr("./:;<>?\\", c) != nullptr && c != '\0')
            c = '_';
    }
}

size_t Utf8Length(std::string_view text)
{
    size_t count = 0;
    for (size_t offset = 0; offset < text.size(); offset += CodePointBytes(text, offset))
        ++count;
    return count;
}

std::string Utf8Substr(std::string_view text, size_t position, size_t count)
{
    const size_t begin = Utf8Offset(text, position);
    const size_t end = begin + Utf8Offset(text.substr(begin), count);
    return std::string(text.substr(begin, end - begin));
}

void Utf8Erase(std::string& text, size_t position, size_t count)
{
    const size_t begin = Utf8Offset(text, position);
    const size_t end = begin + Utf8Offset(std::string_view(text).substr(begin), count);
    text.erase(begin, end - begin);
}

void Utf8Insert(std::string& text, size_t position, uint32_t codePoint)
{
    char bytes[4];
    size_t length = 0;
    if (codePoint < 0x80)
    {
        bytes[length++] = static_cast<char>(codePoint);
    }
    else if (codePoint < 0x800)
    {
        bytes[length++] = static_cast<char>(0xC0 | (codePoint >> 6));
        bytes[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        bytes[length++] = static_cast<char>(0xE0 | (codePoint >> 12));
        bytes[length++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        bytes[length++] = static_cast<char>(0xF0 | ((codePoint >> 18) & 0x07));
        bytes[length++] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        bytes[length++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    text.insert(Utf8Offset(text, position), bytes, length);
}

int CountBits(uint32_t word)
{
    return std::popcount(word);
}

int SelectBit(uint32_t word, int rank)
{
    if (rank <= 0)
        return -1;
    for (int position = 0; position < 32; ++position)
    {
        if ((word & (0x80000000u >> position)) != 0 && --rank == 0)
            return position;
    }
    return -1;
}

uint8_t ReverseByteBits(uint8_t byte)
{
    uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit)
        reversed = static_cast<uint8_t>(reversed | (((byte >> bit) & 1) << (7 - bit)));
    return reversed;
}

float EaseValue(float t, int curve)
{
    const double pi = 3.1415927f;
    const double x = t;
    switch (curve)
    {
    case 1:
        return static_cast<float>((std::cos(pi * x) - 1.0) * -0.5);
    case 2:
    case 3:
        return static_cast<float>(1.0 - std::pow(2.0, -10.0 * x));
    case 4:
        return static_cast<float>(-(x - 2.0) * x);
    case 5:
        return static_cast<float>(std::fabs(std::sin(pi * (x + 1.0) * (x + 1.0)) * (1.0 - x)));
    default:
        return t;
    }
}
} // namespace Util

int GetVectorDirection(const vec2& vector)
{
    const float ax = std::fabs(vector.x);
    const float ay = std::fabs(vector.y);
    if (ax > ay)
        return vector.x < 0.0f ? 0 : 1;
    if (ay > ax)
        return vector.y < 0.0f ? 2 : 3;
    return 4;
}

VELL_GUID NewVellGuid()
{
    return Util::CreateVellGuid(0);
}
} // namespace ox
