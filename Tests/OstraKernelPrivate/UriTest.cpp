// The private kernel instance's own URI operations (this executable links oxprv).
#include "PrivateKernelTestSupport.h"

#include "Network/NetworkStatus.h"
#include "Network/Uri.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace oxprv;

TEST(UriPrivateTest, Decodes)
{
    struct Case
    {
        std::string text;
        std::string decoded;
        std::string logged; // empty: nothing logged
    };
    const std::vector<Case> cases = {
        {"a%41", "aA", ""},
        {"a%4a%4A", "aJJ", ""},
        {"", "", ""},
        {"a%2", "", "Encoded URI is not valid: a%2"},
        {"a%", "", "Encoded URI is not valid: a%"},
        {"a%zz", "", "Encoded URI is not valid: a%zz"},
        {"web://u:pw@h/%g1", "", "Encoded URI is not valid: web://***@h/%g1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ox::test::ScopedLogCapture capture;
        EXPECT_EQ(Uri::Decode(c.text), c.decoded);
        if (c.logged.empty())
            EXPECT_TRUE(capture.Messages().empty());
        else
            EXPECT_EQ(capture.Messages(), std::vector<std::string>{c.logged});
    }
}

TEST(UriPrivateTest, ParsesQueries)
{
    using Map = std::map<std::string, std::string>;
    EXPECT_EQ(Uri::ParseQuery("a=1&b=2&a=3"), (Map{{"a", "3"}, {"b", "2"}}));
    EXPECT_EQ(Uri::ParseQuery("x=1;y=2"), (Map{{"x", "1"}, {"y", "2"}}));
    EXPECT_EQ(Uri::ParseQuery("a=1;b=2&c=3"), (Map{{"a", "1;b=2"}, {"c", "3"}}));
    EXPECT_EQ(Uri::ParseQuery("=v&flag&&k=a=b&e="), (Map{{"", "v"}, {"k", "a=b"}, {"e", ""}}));
    EXPECT_EQ(Uri::ParseQuery("n=%41"), (Map{{"n", "%41"}}));
    EXPECT_TRUE(Uri::ParseQuery("").empty());
}

TEST(UriPrivateTest, AddsQueryParameters)
{
    struct Case
    {
        std::string query;
        std::string parameter;
        bool encode;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a=1", "b=2", false, "a=1&b=2"},   {"a=1&", "&b=2", false, "a=1&b=2"},
        {"a=1&", "b=2", false, "a=1&b=2"},  {"a=1", "&b=2", false, "a=1&b=2"},
        {"", "b=2", false, "b=2"},          {"a=1", "", false, "a=1"},
        {"", "q=a b?", true, "q=a%20b%3F"}, {"a=1", "q=a&b", true, "a=1&q=a&b"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.query + " + " + c.parameter);
        Uri::Components components;
        components.SetQuery(c.query, false);
        components.AddQuery(c.parameter, c.encode);
        EXPECT_EQ(components.query, c.expected);
    }
}

TEST(UriPrivateTest, ComparesDecoded)
{
    ox::test::ScopedLogCapture capture;
    EXPECT_TRUE(Uri("web://h/%61?q=%41#%42") == Uri("WEB://H/a?q=A#B"));
    EXPECT_TRUE(Uri("web://u%3Ap@h/") == Uri("web://u:p@h/"));
    EXPECT_FALSE(Uri("web://u:p@h/") == Uri("web://u:q@h/"));
    EXPECT_FALSE(Uri("web://h:80/") == Uri("web://h/"));
    EXPECT_FALSE(Uri("web://h/") == Uri("file://h/"));
    EXPECT_FALSE(Uri("web://h/a") == Uri("web://h/b"));
    // Malformed escapes are compared as written, and quietly.
    EXPECT_FALSE(Uri("web://h/%zz") == Uri("web://h/%yy"));
    EXPECT_TRUE(Uri("web://h/%zz") == Uri("web://h/%zz"));
    EXPECT_FALSE(Uri("web://u:%zz@h/") == Uri("web://u:%yy@h/"));
    EXPECT_TRUE(capture.Messages().empty());
    // Invalid addresses and "/" are equal to each other only.
    EXPECT_TRUE(Uri() == Uri("/"));
    EXPECT_TRUE(Uri(static_cast<const char*>(nullptr)) == Uri("\\x"));
    EXPECT_FALSE(Uri("/") == Uri("web://h/"));
    EXPECT_FALSE(Uri("web://h/") == Uri());
}

TEST(UriPrivateTest, ConstructsFromCString)
{
    ox::test::ScopedLogCapture capture;
    EXPECT_EQ(Uri("web://H/x").ToString(), "web://h/x");
    EXPECT_TRUE(Uri(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"Failed to parse URI: "});
    EXPECT_EQ(Uri("web://h/").GetRoot().ToString(), "web://h/");
}

TEST(UriPrivateTest, NetworkStatusDefault)
{
    EXPECT_NE(GetNetworkStatus(), nullptr);
}
