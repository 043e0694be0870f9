#include "Network/Uri.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ox;

namespace
{
struct ParseCase
{
    std::string input;
    bool valid;
    // Expected when valid.
    std::string text;
    std::string scheme;
    std::string userInfo;
    std::string host;
    int32_t port;
    std::string path;
    std::string query;
    std::string fragment;
};

ParseCase Invalid(const std::string& input)
{
    return {input, false, "", "", "", "", -1, "/", "", ""};
}

const std::vector<ParseCase> kParseCases = {
    // Scheme and host lower-cased, every component found.
    {"WEB://SrvA:8080/a?b#c", true, "web://srva:8080/a?b#c", "web", "", "srva", 8080, "/a", "b", "c"},
    // User info is parsed but never written back.
    {"web://u:p@srv/p", true, "web://srv/p", "web", "u:p", "srv", -1, "/p", "", ""},
    {"web://u:8080@srv/", true, "web://srv/", "web", "u:8080", "srv", -1, "/", "", ""},
    {"web://srv", true, "web://srv/", "web", "", "srv", -1, "/", "", ""},
    {"web://srv?q", true, "web://srv/?q", "web", "", "srv", -1, "/", "q", ""},
    // A ':' without digits stays part of the host.
    {"web://srv:/x", true, "web://srv:/x", "web", "", "srv:", -1, "/x", "", ""},
    // Digits alone are a host, not a port.
    {"web://8080/", true, "web://8080/", "web", "", "8080", -1, "/", "", ""},
    {"web://h:0/", true, "web://h:0/", "web", "", "h", 0, "/", "", ""},
    {"web://h:65535/", true, "web://h:65535/", "web", "", "h", 65535, "/", "", ""},
    {"file:///C:/data/x.txt", true, "file:///C:/data/x.txt", "file", "", "", -1, "/C:/data/x.txt", "", ""},
    {"market://details?id=1", true, "market://details?id=1", "market", "", "details", -1, "/", "id=1", ""},
    // No '/' in the text: no scheme, all path.
    {"mailto:me", true, "mailto:me", "", "", "", -1, "mailto:me", "", ""},
    // The first '/' before the first ':': no scheme either.
    {"a/b:c", true, "a/b:c", "", "", "", -1, "a/b:c", "", ""},
    {"//h/p", true, "//h/p", "", "", "h", -1, "/p", "", ""},
    // An empty authority is written back when it is needed to read the text
    // back as the same address: for a path that begins with "//" (which would
    // otherwise read as a host) and for a port.
    {"web:////evil.com/x", true, "web:////evil.com/x", "web", "", "", -1, "//evil.com/x", "", ""},
    {"////evil.com/x", true, "////evil.com/x", "", "", "", -1, "//evil.com/x", "", ""},
    {"web://:80/x", true, "web://:80/x", "web", "", "", 80, "/x", "", ""},
    {"file:D/x", true, "file:D/x", "file", "", "", -1, "D/x", "", ""},
    // The store form leaves out the '/' only after a host.
    {"market:/?id=0", true, "market:/?id=0", "market", "", "", -1, "/", "id=0", ""},
    {"web://h/{x}", true, "web://h/{x}", "web", "", "h", -1, "/{x}", "", ""},
    {"web://h/a?b?c#d", true, "web://h/a?b?c#d", "web", "", "h", -1, "/a", "b?c", "d"},
    // Percent signs are taken as written, well-formed or not.
    {"web://h/a%zz", true, "web://h/a%zz", "web", "", "h", -1, "/a%zz", "", ""},
    // A first character outside every class: the rest is ignored.
    {"\\share\\x", true, "/", "", "", "", -1, "/", "", ""},
    {"web:\\x/y", true, "web:/", "web", "", "", -1, "/", "", ""},

    Invalid(""),
    Invalid("web://a b/"),   // space in the authority
    Invalid("web://h/(x)"),  // parentheses are in no class
    Invalid("web://h/a b"),  // space in the path
    Invalid("web://h/?a b"), // space in the query
    Invalid("web://h/#a#b"), // second '#'
    Invalid("web://u@v@h/"), // second '@' lands in the host
    Invalid("1web://h/"),    // scheme must begin with a letter
    Invalid("we_b://h/"),
    Invalid("://h/"),
    Invalid("web://h/caf\xC3\xA9"),              // bytes from 0x80 up must be encoded
    Invalid("web://[::1]/"),                     // brackets are host characters, but not authority characters
    Invalid("web://h:65536/"),                   // beyond the port range
    Invalid("web://h:99999999999999999999999/"), // beyond any integer
};

std::string Describe(const ParseCase& c)
{
    return "input '" + c.input + "'";
}
} // namespace

TEST(UriTest, ParsesComposesAndReportsEveryCase)
{
    for (const ParseCase& c : kParseCases)
    {
        SCOPED_TRACE(Describe(c));
        test::ScopedLogCapture log;

        EXPECT_EQ(Uri::IsValid(c.input), c.valid);
        Uri::Components parsed;
        parsed.scheme = "kept";
        ASSERT_EQ(Uri::Parse(c.input, parsed), c.valid);
        EXPECT_TRUE(log.Entries().empty()) << "Parse and IsValid never log";

        const Uri uri(c.input);
        const Uri::Components& components = uri.GetComponents();
        if (!c.valid)
        {
            EXPECT_EQ(parsed.scheme, "kept") << "a failed parse leaves the components alone";
            EXPECT_TRUE(uri.IsEmpty());
            EXPECT_EQ(uri.ToString(), "");
            EXPECT_EQ(components.port, -1);
            EXPECT_EQ(components.path, "/");
            // The exact text, with user info redacted, is checked below.
            const std::vector<test::LogEntry> entries = log.Entries();
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].message.rfind("Failed to parse URI: ", 0), 0u);
            continue;
        }
        EXPECT_TRUE(log.Entries().empty());
        EXPECT_EQ(uri.ToString(), c.text);
        EXPECT_EQ(components.scheme, c.scheme);
        EXPECT_EQ(components.userInfo, c.userInfo);
        EXPECT_EQ(components.host, c.host);
        EXPECT_EQ(components.port, c.port);
        EXPECT_EQ(components.path, c.path);
        EXPECT_EQ(components.query, c.query);
        EXPECT_EQ(components.fragment, c.fragment);
        // The normalised text is a fixed point.
        EXPECT_EQ(Uri(c.text).ToString(), c.text);
    }
}

TEST(UriTest, ParseFailureLogsWithoutUserInfo)
{
    struct Case
    {
        std::string input;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"web://user:s3cret@bad host/x", "web://***@bad host/x"},
        // An unencoded '@' in the password must not leak its tail either.
        {"web://user:s3c@ret@host/", "web://***@host/"},
        {"//user:s3cret@h/(x)", "//***@h/(x)"},
        // Nothing to hide: logged as given.
        {"web://a b/", "web://a b/"},
        {"web://h/(u:p@x)", "web://h/(u:p@x)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        test::ScopedLogCapture log;
        EXPECT_TRUE(Uri(c.input).IsEmpty());
        const std::vector<test::LogEntry> entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].message, "Failed to parse URI: " + c.logged);
        EXPECT_EQ(entries[0].letter, 'e');
        EXPECT_EQ(entries[0].function, "ox::Uri::Uri");
        EXPECT_EQ(entries[0].message.find("s3c"), std::string::npos);
    }
}

TEST(UriTest, EncodesByComponentRule)
{
    struct Case
    {
        std::string text;
        Uri::Component kind;
        std::string encoded;
    };
    const std::string mixed = "a b/?&=%#(é";
    const std::vector<Case> cases = {
        {"a b/\xC3\xA9", Uri::Component::Path, "a%20b/%C3%A9"},
        {"a b/\xC3\xA9", Uri::Component::Host, "a b/%C3%A9"},
        {mixed, Uri::Component::Path, "a%20b/%3F&=%25%23%28%C3%A9"},
        {mixed, Uri::Component::Query, "a%20b/?&=%25%23%28%C3%A9"},
        {mixed, Uri::Component::Fragment, "a%20b/?&=%25%23%28%C3%A9"},
        {mixed, Uri::Component::Host, "a b/?&=%#(%C3%A9"},
        // User info keeps its own marks and ':' but encodes '@', '/' and '%'.
        {"u-._~!$&'{}*+,;=:p@/%", Uri::Component::UserInfo, "u-._~!$&'{}*+,;=:p%40%2F%25"},
        {std::string("\0\x7F", 2), Uri::Component::Path, "%00%7F"},
        {"", Uri::Component::Path, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Uri::Encode(c.text, c.kind), c.encoded);
    }

    Uri::Components components;
    components.SetPath("a b", true);
    components.SetQuery("x=a b", true);
    components.SetUserInfo("u@v", true);
    components.SetHost("H\xC3\xA9", true);
    EXPECT_EQ(components.path, "a%20b");
    EXPECT_EQ(components.query, "x=a%20b");
    EXPECT_EQ(components.userInfo, "u%40v");
    EXPECT_EQ(components.host, "H%C3%A9");
    components.SetPath("a b", false);
    EXPECT_EQ(components.path, "a b");
}

TEST(UriTest, ComposesAndNormalisesInPlace)
{
    Uri::Components defaults;
    EXPECT_EQ(defaults.ToString(), "/");

    Uri::Components components;
    components.scheme = "WEB";
    components.SetUserInfo("u:p", false);
    components.SetHost("Srv", false);
    components.port = 0;
    components.SetPath("x", false);
    components.SetQuery("q", false);
    components.fragment = "f";
    EXPECT_EQ(components.ToString(), "web://srv:0/x?q#f");
    EXPECT_EQ(components.scheme, "web");
    EXPECT_EQ(components.host, "srv");
    EXPECT_EQ(components.path, "/x");

    components.SetPath("", false);
    EXPECT_EQ(components.ToString(), "web://srv:0/?q#f");
    EXPECT_EQ(components.path, "/");

    Uri::Components file;
    file.scheme = "file";
    file.SetPath("/tmp/x", false);
    EXPECT_EQ(file.ToString(), "file:///tmp/x");

    Uri::Components market;
    market.scheme = "market";
    market.SetHost("details", false);
    EXPECT_EQ(market.ToString(), "market://details");

    const Uri uri = components.ToUri();
    EXPECT_EQ(uri.ToString(), "web://srv:0/?q#f");

    test::ScopedLogCapture log;
    Uri::Components broken;
    broken.SetHost("a b", false);
    EXPECT_TRUE(broken.ToUri().IsEmpty());
    EXPECT_EQ(log.Count("Failed to parse URI: //a b/"), 1u);
}

TEST(UriTest, AppendsPathSegments)
{
    struct Case
    {
        std::string path;
        std::string segment;
        bool encode;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/a", "b", false, "/a/b"},      {"/a/", "/b", false, "/a/b"},   {"/a/", "b", false, "/a/b"},
        {"/a", "/b", false, "/a/b"},     {"/", "b", false, "/b"},        {"/", "/b", false, "/b"},
        {"", "b", false, "/b"},          {"/a", "", false, "/a"},        {"/a", "/", false, "/a"},
        {"/a", "b c", true, "/a/b%20c"}, {"/a", "b c", false, "/a/b c"}, {"/a", "b/c?", true, "/a/b/c%3F"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("'" + c.path + "' + '" + c.segment + "'");
        Uri::Components components;
        components.SetPath(c.path, false);
        components.AppendPath(c.segment, c.encode);
        EXPECT_EQ(components.path, c.expected);
    }
}

TEST(UriTest, RootKeepsOnlyTheServer)
{
    const Uri uri("web://u:p@Srv:81/a/b?q#f");
    const Uri root = uri.GetRoot();
    EXPECT_EQ(root.ToString(), "web://srv:81/");
    EXPECT_EQ(root.GetComponents().host, "srv");
    EXPECT_EQ(root.GetComponents().port, 81);
    EXPECT_EQ(root.GetComponents().path, "/");
    EXPECT_EQ(root.GetComponents().query, "");
    EXPECT_EQ(root.GetComponents().fragment, "");
    // The original is untouched.
    EXPECT_EQ(uri.ToString(), "web://srv:81/a/b?q#f");

    EXPECT_EQ(Uri("file:///C:/x").GetRoot().ToString(), "file:///");
    EXPECT_EQ(Uri().GetRoot().ToString(), "/");
}
