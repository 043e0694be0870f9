#pragma once

// Web and file addresses: parsing into components, normalising, writing back as
// text, percent-encoding components that callers set, and joining path segments.
//
// The grammar has the shape of RFC 3986 (scheme ":" "//" authority path "?"
// query "#" fragment) with slightly different character sets: braces are
// allowed where the RFC has parentheses, and bytes from 0x80 up must be
// percent-encoded. Only the ASCII letters and digits count as letters and digits.

#include "KernelNamespace.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace OX_KERNEL_NS
{
class Uri
{
public:
    // Which component's rule Encode follows.
    enum class Component
    {
        UserInfo,
        Host,
        Path,
        Query,
        Fragment,
    };

    // The parsed form. Every operation works on any components, valid or not;
    // default components compose to "/".
    struct Components
    {
        std::string scheme;   // without the ':'; lower case after parsing or composing
        std::string userInfo; // before the authority's first '@'; never written by ToString
        std::string host;     // lower case after parsing or composing
        int32_t port = -1;    // -1 when the address names none
        std::string path = "/";
        std::string query;    // without the '?'
        std::string fragment; // without the '#'

        Components() = default;

        // Normalises in place (scheme and host lower case; with a host, the path
        // begins with '/') and writes the address. The user info is left out.
        std::string ToString();
        // A new address parsed from ToString().
        Uri ToUri();

        // Each stores the text as given, or percent-encoded by its component's rule.
        void SetUserInfo(const std::string& text, bool encode);
        void SetHost(const std::string& text, bool encode);
        void SetPath(const std::string& text, bool encode);
        void SetQuery(const std::string& text, bool encode);

        // Extends the path by a segment, with exactly one '/' between them. An
        // empty segment or "/" changes nothing.
        void AppendPath(const std::string& segment, bool encode);

#if OX_KERNEL_PRIVATE
        // Appends a query parameter, with exactly one '&' between it and the
        // query. Encoding follows the path rule, so '&' and '=' stay as they
        // are: callers encode names and values that may hold them.
        void AddQuery(const std::string& parameter, bool encode);
#endif
    };

    // An invalid address: empty text, default components.
    Uri() = default;
    // Parses and normalises; on failure logs an error (user info redacted) and
    // the result is invalid (empty text, default components).
    explicit Uri(const std::string& text);
#if OX_KERNEL_PRIVATE
    // A null text is an invalid address.
    explicit Uri(const char* text);
#endif

    // True when the text fits the grammar; the components are set only then.
    // Nothing is logged.
    static bool Parse(std::string_view text, Components& components);
    static bool IsValid(std::string_view text);

    // Percent-encodes ("%" and two upper-case hexadecimal digits) every byte
    // that the component's rule marks.
    static std::string Encode(std::string_view text, Component kind);

    // The normalised address; empty when the address is invalid.
    const std::string& ToString() const
    {
        return m_text;
    }
    bool IsEmpty() const
    {
        return m_text.empty();
    }
    const Components& GetComponents() const
    {
        return m_components;
    }

    // The server's address: scheme, host and port with the path "/", without
    // query and fragment.
    Uri GetRoot() const;

#if OX_KERNEL_PRIVATE
    // Percent-decodes. A '%' that is not followed by two hexadecimal digits
    // logs an error and gives an empty text.
    static std::string Decode(std::string_view text);
    // Name-to-value pairs of a query separated by '&' (or by ';' where no '&'
    // follows); a later name replaces an earlier one; nothing is decoded.
    static std::map<std::string, std::string> ParseQuery(std::string_view query);
    // Equal schemes and ports, and equal other components after decoding.
    // Invalid addresses and "/" are equal to each other only.
    bool operator==(const Uri& other) const;
#endif

private:
    std::string m_text;
    Components m_components;
};
} // namespace OX_KERNEL_NS
