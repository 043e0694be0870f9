// Parses arbitrary text as an address and checks what the parser promises: a
// normalised address reads back as itself, and components set through the
// encoding setters always compose to an address that parses back to them.

#include "Network/Uri.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{
void Expect(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Every '%' that Encode writes is followed by two upper-case hexadecimal digits,
// and no byte from 0x80 up is left except in a host (whose rule encodes only those).
void CheckEncoded(std::string_view encoded)
{
    for (size_t i = 0; i < encoded.size(); ++i)
    {
        Expect(static_cast<unsigned char>(encoded[i]) < 0x80);
        if (encoded[i] == '%')
            Expect(i + 2 < encoded.size() && IsHexDigit(encoded[i + 1]) && IsHexDigit(encoded[i + 2]));
    }
}

// A normalised address parses again, to the same text and components.
void CheckNormalised(const ox::Uri& uri)
{
    if (uri.IsEmpty())
        return;
    const ox::Uri again(uri.ToString());
    Expect(again.ToString() == uri.ToString());
    const ox::Uri::Components& a = uri.GetComponents();
    const ox::Uri::Components& b = again.GetComponents();
    Expect(a.scheme == b.scheme && a.host == b.host && a.port == b.port && a.path == b.path &&
           a.query == b.query && a.fragment == b.fragment);
    CheckNormalised(uri.GetRoot().ToString() == uri.ToString() ? ox::Uri() : uri.GetRoot());
}

// Text set through the encoding setters on a plain web address comes back
// unchanged from a parse of the composed address (once the path's leading '/'
// is accounted for).
void CheckComposed(const std::string& text)
{
    ox::Uri::Components components;
    components.scheme = "https";
    components.SetHost("example.com", false);
    components.SetPath(text, true);
    components.SetQuery(text, true);
    components.fragment = ox::Uri::Encode(text, ox::Uri::Component::Fragment);
    const std::string path =
        components.path.empty() || components.path.front() != '/' ? '/' + components.path : components.path;
    const std::string query = components.query;
    const std::string fragment = components.fragment;
    const ox::Uri composed = components.ToUri();
    Expect(!composed.IsEmpty());
    Expect(composed.GetComponents().path == path);
    Expect(composed.GetComponents().query == query);
    Expect(composed.GetComponents().fragment == fragment);

    components.AppendPath(text, true);
    components.AppendPath(text, false);
    ox::Uri::Components parsed;
    if (ox::Uri::Parse(components.ToString(), parsed))
        CheckNormalised(ox::Uri(components.ToString()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 16)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    ox::Uri::Components components;
    const bool valid = ox::Uri::Parse(text, components);
    Expect(valid == ox::Uri::IsValid(text));
    // The constructor logs what does not parse; only valid texts go to it, so a
    // campaign is not slowed down by log lines.
    if (valid)
    {
        const ox::Uri uri(text);
        Expect(!uri.IsEmpty());
        CheckNormalised(uri);
    }

    for (const ox::Uri::Component kind :
         {ox::Uri::Component::UserInfo, ox::Uri::Component::Host, ox::Uri::Component::Path,
          ox::Uri::Component::Query, ox::Uri::Component::Fragment})
    {
        const std::string encoded = ox::Uri::Encode(text, kind);
        if (kind != ox::Uri::Component::Host)
            CheckEncoded(encoded);
    }
    CheckComposed(text);
    return 0;
}
