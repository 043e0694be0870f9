#include "Network/Uri.h"

#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace OX_KERNEL_NS
{
namespace
{
constexpr int32_t kMaxPort = 65535;

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsAlphaNumeric(char c)
{
    return IsAsciiLetter(c) || IsAsciiDigit(c);
}

// The marks shared by every class below: the RFC's unreserved and sub-delimiter
// characters, with braces where the RFC has parentheses.
bool IsCommonMark(char c)
{
    switch (c)
    {
    case '-':
    case '.':
    case '_':
    case '~':
    case '!':
    case '$':
    case '&':
    case '\'':
    case '{':
    case '}':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
        return true;
    default:
        return false;
    }
}

bool IsSchemeChar(char c)
{
    return IsAlphaNumeric(c) || c == '+' || c == '-' || c == '.';
}

bool IsAuthorityChar(char c)
{
    return IsAlphaNumeric(c) || IsCommonMark(c) || c == '%' || c == ':' || c == '@';
}

bool IsHostChar(char c)
{
    return IsAlphaNumeric(c) || IsCommonMark(c) || c == '%' || c == ':' || c == '[' || c == ']';
}

bool IsPathChar(char c)
{
    return IsAlphaNumeric(c) || IsCommonMark(c) || c == '%' || c == '/' || c == ':' || c == '@';
}

bool IsQueryChar(char c)
{
    return IsPathChar(c) || c == '?';
}

template <class Predicate> bool AllOf(std::string_view text, Predicate predicate)
{
    for (char c : text)
        if (!predicate(c))
            return false;
    return true;
}

// ASCII only: bytes from 0x80 up are left alone whatever the C locale says.
void ToLowerAscii(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

bool MustEncode(unsigned char byte, Uri::Component kind)
{
    const char c = static_cast<char>(byte);
    switch (kind)
    {
    case Uri::Component::UserInfo:
        return !(IsAlphaNumeric(c) || IsCommonMark(c) || c == ':');
    case Uri::Component::Host:
        return byte >= 0x80;
    case Uri::Component::Path:
        return c == '%' || !IsPathChar(c);
    case Uri::Component::Query:
    case Uri::Component::Fragment:
        return c == '%' || !IsQueryChar(c);
    }
    return true;
}

// The text with the user info of its authority replaced by "***", for log lines:
// user info may hold a password. It looks for the authority leniently, since
// the text is usually one that did not parse.
std::string RedactUserInfo(std::string_view text)
{
    const size_t slashes = text.find("//");
    if (slashes == std::string_view::npos)
        return std::string(text);
    const std::string_view prefix = text.substr(0, slashes);
    if (!prefix.empty() && (prefix.back() != ':' || prefix.find_first_of("/?#") != std::string_view::npos))
        return std::string(text);
    const size_t authorityBegin = slashes + 2;
    const size_t authorityEnd = std::min(text.find_first_of("/?#", authorityBegin), text.size());
    const std::string_view authority = text.substr(authorityBegin, authorityEnd - authorityBegin);
    // The last '@': a password with an unencoded '@' must not leak either.
    const size_t at = authority.rfind('@');
    if (at == std::string_view::npos)
        return std::string(text);
    std::string redacted(text.substr(0, authorityBegin));
    redacted += "***";
    redacted += text.substr(authorityBegin + at);
    return redacted;
}

#if OX_KERNEL_PRIVATE

// False when a '%' is not followed by two hexadecimal digits.
bool TryDecode(std::string_view text, std::string& decoded)
{
    decoded.clear();
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            decoded += text[i];
            continue;
        }
        if (text.size() - i < 3)
            return false;
        const int high = Util::HexDigitValue(text[i + 1]);
        const int low = Util::HexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// Compares two components after decoding, quietly: a comparison is no error
// worth a log line, and user info may hold a password. A component that does
// not decode is compared as written, so two different malformed texts stay
// different.
bool SameDecoded(const std::string& a, const std::string& b)
{
    std::string decodedA;
    std::string decodedB;
    if (!TryDecode(a, decodedA))
        decodedA = a;
    if (!TryDecode(b, decodedB))
        decodedB = b;
    return decodedA == decodedB;
}
#endif
} // namespace

bool Uri::Parse(std::string_view text, Components& components)
{
    if (text.empty())
        return false;

    const size_t end = text.size();
    size_t pos = 0;

    // A scheme only when the first ':' comes before the first '/', so that a
    // text without any '/' ("mailto:me") is all path.
    std::string_view scheme;
    const size_t firstColon = text.find(':');
    const size_t firstSlash = text.find('/');
    if (firstColon != std::string_view::npos && firstSlash != std::string_view::npos &&
        firstColon < firstSlash)
    {
        scheme = text.substr(0, firstColon);
        if (scheme.empty() || !IsAsciiLetter(scheme.front()) || !AllOf(scheme, IsSchemeChar))
            return false;
        pos = firstColon + 1;
    }

    std::string_view userInfo;
    std::string_view host;
    int32_t port = -1;
    if (text.substr(pos, 2) == "//")
    {
        pos += 2;
        const size_t authorityEnd = std::min(text.find_first_of("/?#", pos), end);
        const std::string_view authority = text.substr(pos, authorityEnd - pos);
        if (!AllOf(authority, IsAuthorityChar))
            return false;
        if (!authority.empty())
        {
            size_t hostEnd = authority.size();
            size_t i = authority.size() - 1;
            while (i > 0 && IsAsciiDigit(authority[i]))
                --i;
            if (authority[i] == ':' && i + 1 < authority.size())
            {
                // Only digits follow, so the number ends at the authority's end;
                // what is left to check is its range.
                const std::string digits(authority.substr(i + 1));
                errno = 0;
                const long value = std::strtol(digits.c_str(), nullptr, 10);
                if (errno == ERANGE || value > kMaxPort)
                    return false;
                port = static_cast<int32_t>(value);
                hostEnd = i;
            }
            host = authority.substr(0, hostEnd);
            const size_t at = host.find('@');
            if (at != std::string_view::npos)
            {
                userInfo = host.substr(0, at);
                host = host.substr(at + 1);
            }
            if (!AllOf(host, IsHostChar))
                return false;
        }
        pos = authorityEnd;
    }

    std::string_view path;
    bool hasPath = false;
    if (pos < end && IsPathChar(text[pos]))
    {
        const size_t pathEnd = std::min(text.find_first_of("?#", pos), end);
        path = text.substr(pos, pathEnd - pos);
        if (!AllOf(path, IsPathChar))
            return false;
        hasPath = true;
        pos = pathEnd;
    }

    std::string_view query;
    if (pos < end && text[pos] == '?')
    {
        const size_t queryEnd = std::min(text.find('#', pos + 1), end);
        query = text.substr(pos + 1, queryEnd - pos - 1);
        if (!AllOf(query, IsQueryChar))
            return false;
        pos = queryEnd;
    }

    std::string_view fragment;
    if (pos < end && text[pos] == '#')
    {
        fragment = text.substr(pos + 1);
        if (!AllOf(fragment, IsQueryChar))
            return false;
    }
    // Anything else after the scheme or the authority is ignored.

    components.scheme.assign(scheme);
    ToLowerAscii(components.scheme);
    components.userInfo.assign(userInfo);
    components.host.assign(host);
    ToLowerAscii(components.host);
    components.port = port;
    if (hasPath)
        components.path.assign(path);
    else
        components.path.assign(1, '/');
    components.query.assign(query);
    components.fragment.assign(fragment);
    return true;
}

bool Uri::IsValid(std::string_view text)
{
    Components ignored;
    return Parse(text, ignored);
}

std::string Uri::Encode(std::string_view text, Component kind)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (MustEncode(byte, kind))
        {
            encoded += '%';
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0x0F];
        }
        else
        {
            encoded += c;
        }
    }
    return encoded;
}

Uri::Uri(const std::string& text)
{
    Components parsed;
    if (!Parse(text, parsed))
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Uri::Uri"), 0, "Failed to parse URI: %s",
                     RedactUserInfo(text).c_str());
        return;
    }
    m_text = parsed.ToString();
    m_components = std::move(parsed);
}

#if OX_KERNEL_PRIVATE
Uri::Uri(const char* text) : Uri(std::string(text != nullptr ? text : "")) {}
#endif

Uri Uri::GetRoot() const
{
    Components root;
    root.scheme = m_components.scheme;
    root.SetHost(m_components.host, false);
    root.port = m_components.port;
    root.SetUserInfo(m_components.userInfo, false);
    return root.ToUri();
}

std::string Uri::Components::ToString()
{
    ToLowerAscii(scheme);
    ToLowerAscii(host);
    // A port is written in an authority too, even without a host: dropping it
    // would change the address.
    const bool hasAuthority = !host.empty() || port >= 0;
    if (hasAuthority)
    {
        if (path.empty())
            path.assign(1, '/');
        else if (path.front() != '/')
            path.insert(path.begin(), '/');
    }

    std::string text;
    if (!scheme.empty())
    {
        text += scheme;
        text += ':';
    }
    if (hasAuthority)
    {
        text += "//";
        text += host;
        if (port >= 0)
        {
            text += ':';
            text += std::to_string(port);
        }
    }
    else if ((scheme == "file" && (path.empty() || path.front() == '/')) || path.starts_with("//"))
    {
        // An empty authority. Without it a path that begins with "//" would
        // read back as a host: "web:////evil/x" must not become "web://evil/x".
        // A relative file path takes none, for the same reason ("file:D/x").
        text += "//";
    }
    // A store address ("market://details?id=1") takes no '/' before its query.
    // Without a host the '/' stays: "market:?id=1" would read back as a path.
    if (!path.empty() && !(path == "/" && scheme == "market" && !host.empty()))
        text += path;
    if (!query.empty())
    {
        text += '?';
        text += query;
    }
    if (!fragment.empty())
    {
        text += '#';
        text += fragment;
    }
    return text;
}

Uri Uri::Components::ToUri()
{
    return Uri(ToString());
}

void Uri::Components::SetUserInfo(const std::string& text, bool encode)
{
    userInfo = encode ? Encode(text, Component::UserInfo) : text;
}

void Uri::Components::SetHost(const std::string& text, bool encode)
{
    host = encode ? Encode(text, Component::Host) : text;
}

void Uri::Components::SetPath(const std::string& text, bool encode)
{
    path = encode ? Encode(text, Component::Path) : text;
}

void Uri::Components::SetQuery(const std::string& text, bool encode)
{
    query = encode ? Encode(text, Component::Query) : text;
}

void Uri::Components::AppendPath(const std::string& segment, bool encode)
{
    if (segment.empty() || segment == "/")
        return;
    const std::string added = encode ? Encode(segment, Component::Path) : segment;
    if (path.empty() || path == "/")
    {
        path = added.front() == '/' ? added : '/' + added;
        return;
    }
    const bool pathSlash = path.back() == '/';
    const bool segmentSlash = added.front() == '/';
    if (pathSlash && segmentSlash)
        path.append(added, 1, std::string::npos);
    else if (pathSlash || segmentSlash)
        path += added;
    else
    {
        path += '/';
        path += added;
    }
}

#if OX_KERNEL_PRIVATE
void Uri::Components::AddQuery(const std::string& parameter, bool encode)
{
    if (parameter.empty())
        return;
    // The path rule on purpose: '&' and '=' stay, '?' is encoded.
    const std::string added = encode ? Encode(parameter, Component::Path) : parameter;
    std::string joined = query;
    if (joined.empty())
        joined = added;
    else
    {
        const bool queryAmpersand = joined.back() == '&';
        const bool parameterAmpersand = added.front() == '&';
        if (queryAmpersand && parameterAmpersand)
            joined.pop_back();
        else if (!queryAmpersand && !parameterAmpersand)
            joined += '&';
        joined += added;
    }
    SetQuery(joined, false);
}

std::string Uri::Decode(std::string_view text)
{
    std::string decoded;
    if (!TryDecode(text, decoded))
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Uri::Decode"), 0, "Encoded URI is not valid: %s",
                     RedactUserInfo(text).c_str());
        return {};
    }
    return decoded;
}

std::map<std::string, std::string> Uri::ParseQuery(std::string_view query)
{
    std::map<std::string, std::string> parameters;
    size_t pos = 0;
    while (pos < query.size())
    {
        size_t pieceEnd = query.find('&', pos);
        if (pieceEnd == std::string_view::npos)
            pieceEnd = query.find(';', pos);
        if (pieceEnd == std::string_view::npos)
            pieceEnd = query.size();
        const std::string_view piece = query.substr(pos, pieceEnd - pos);
        const size_t equals = piece.find('=');
        if (equals != std::string_view::npos)
            parameters[std::string(piece.substr(0, equals))] = std::string(piece.substr(equals + 1));
        pos = pieceEnd + 1;
    }
    return parameters;
}

bool Uri::operator==(const Uri& other) const
{
    const auto isBare = [](const std::string& text) { return text.empty() || text == "/"; };
    const bool bare = isBare(m_text);
    const bool otherBare = isBare(other.m_text);
    if (bare || otherBare)
        return bare && otherBare;

    const Components& a = m_components;
    const Components& b = other.m_components;
    return a.scheme == b.scheme && a.port == b.port && SameDecoded(a.userInfo, b.userInfo) &&
           SameDecoded(a.host, b.host) && SameDecoded(a.path, b.path) && SameDecoded(a.query, b.query) &&
           SameDecoded(a.fragment, b.fragment);
}
#endif
} // namespace OX_KERNEL_NS
