#include "XMLParser/XMLText.h"

#include "Utilities/Utilities.h"

#include <array>
#include <cstdint>

namespace ox
{
namespace
{
struct SNamedReference
{
    std::string_view name;
    char character;
};

constexpr std::array kNamedReferences{
    SNamedReference{"amp", '&'},  SNamedReference{"lt", '<'},    SNamedReference{"gt", '>'},
    SNamedReference{"quot", '"'}, SNamedReference{"apos", '\''},
};

// The code point of "#228" or "#xE4" (the text between '&' and ';'), or 0.
char32_t ParseCharacterReference(std::string_view body)
{
    if (body.size() < 2 || body[0] != '#')
        return 0;
    body.remove_prefix(1);
    uint32_t base = 10;
    if (body[0] == 'x' || body[0] == 'X')
    {
        base = 16;
        body.remove_prefix(1);
        if (body.empty())
            return 0;
    }
    uint32_t value = 0;
    for (const char c : body)
    {
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = uint32_t(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = uint32_t(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = uint32_t(c - 'A' + 10);
        else
            return 0;
        value = value * base + digit;
        if (value > 0x10FFFF)
            return 0;
    }
    if (value >= 0xD800 && value <= 0xDFFF)
        return 0;
    return value;
}
} // namespace

std::string XMLEncodeText(std::string_view text)
{
    std::string encoded = Util::EscapeXml(text);
    // The parser reports no text for content made only of white space.
    if (!encoded.empty() && encoded.find_first_not_of(' ') == std::string::npos)
        encoded.replace(0, 1, "&#32;");
    return encoded;
}

std::string XMLDecodeText(std::string_view text)
{
    // The longest reference body is "#x10FFFF" or "#1114111".
    constexpr size_t kMaxBody = 8;
    std::string decoded;
    decoded.reserve(text.size());
    size_t position = 0;
    while (position < text.size())
    {
        const size_t amp = text.find('&', position);
        if (amp == std::string_view::npos)
            break;
        decoded.append(text, position, amp - position);
        position = amp + 1;

        const size_t semicolon = text.find(';', position);
        if (semicolon == std::string_view::npos || semicolon - position > kMaxBody)
        {
            decoded += '&';
            continue;
        }
        const std::string_view body = text.substr(position, semicolon - position);
        bool replaced = false;
        for (const SNamedReference& reference : kNamedReferences)
        {
            if (body == reference.name)
            {
                decoded += reference.character;
                replaced = true;
                break;
            }
        }
        if (!replaced)
        {
            if (const char32_t codePoint = ParseCharacterReference(body))
            {
                Util::AppendUtf8(decoded, codePoint);
                replaced = true;
            }
        }
        if (replaced)
            position = semicolon + 1;
        else
            decoded += '&';
    }
    decoded.append(text, position);
    return decoded;
}
} // namespace ox
