#include "Utilities/Utilities.h"
#include "Platform/DispatchQueue.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <limits>

using namespace std::string_literals;
using namespace std::string_view_literals;

namespace
{
// A view of the first `length` bytes of `storage`, where the bytes after it
// would change the result of a function that reads past the view.
std::string_view Prefix(const std::string& storage, size_t length)
{
    return std::string_view(storage).substr(0, length);
}

std::string FormatThroughV(std::string& destination, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ox::Util::FormatV(destination, format, args);
    va_end(args);
    return destination;
}
} // namespace

// --- Formatting -------------------------------------------------------------------

TEST(UtilFormat, KeepsEveryCharacterAroundTheStackBufferSize)
{
    for (size_t length : {0u, 1u, 1023u, 1024u, 1025u, 2049u, 5000u})
    {
        const std::string text(length, 'x');
        const std::string result = ox::Util::Format("%s", text.c_str());
        EXPECT_EQ(result.size(), length);
        EXPECT_EQ(result, text);
    }
    EXPECT_EQ(ox::Util::Format("%d-%s-%c", 42, "ab", 'z'), "42-ab-z");
}

TEST(UtilFormat, FormatVReplacesDestinationAndMayReadFromIt)
{
    std::string destination = "old text";
    EXPECT_EQ(FormatThroughV(destination, "%d", 7), "7");

    // A long text that is formatted from the destination's own characters.
    destination.assign(3000, 'a');
    FormatThroughV(destination, "%s!", destination.c_str());
    EXPECT_EQ(destination, std::string(3000, 'a') + "!");
}

TEST(UtilFormat, ToStringForms)
{
    EXPECT_EQ(ox::Util::ToString(int32_t{-2147483647 - 1}), "-2147483648");
    EXPECT_EQ(ox::Util::ToString(uint32_t{4294967295u}), "4294967295");
    EXPECT_EQ(ox::Util::ToString(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(ox::Util::ToString(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(ox::Util::ToString(0.1f), "0.1");
    EXPECT_EQ(ox::Util::ToString(-1.7976931348623157e308), "-1.79769e+308");
    EXPECT_EQ(ox::Util::ToString(2.5e-310), "2.5e-310");
    EXPECT_EQ(ox::Util::ToString(true), "true");
    EXPECT_EQ(ox::Util::ToString(false), "false");
}

// --- Parsing -----------------------------------------------------------------------

TEST(UtilParse, Bool)
{
    struct Case
    {
        std::string_view text;
        bool ok;
        bool value;
    };
    const Case cases[] = {
        {"true", true, true},   {"  TRUE", true, true}, {"TrUe", true, true},    {"1", true, true},
        {"false", true, false}, {"FALSE", true, false}, {"\t0", true, false},    {"true ", false, false},
        {"", false, false},     {"   ", false, false},  {"2", false, false},     {"yes", false, false},
        {"01", false, false},   {"tru", false, false},  {"truee", false, false},
    };
    for (const Case& c : cases)
    {
        bool out = !c.value;
        EXPECT_EQ(ox::Util::TryParseBool(c.text, out), c.ok) << '"' << c.text << '"';
        if (c.ok)
        {
            EXPECT_EQ(out, c.value) << '"' << c.text << '"';
        }
        else
        {
            EXPECT_EQ(out, !c.value) << "output written on failure: \"" << c.text << '"';
        }
    }
}

TEST(UtilParse, Int)
{
    struct Case
    {
        std::string_view text;
        bool ok;
        int32_t value;
    };
    const Case cases[] = {
        {"0x1F", true, 31},
        {"0XaB", true, 171},
        {"0xFFFFFFFF", true, -1},
        {"0x100000001", true, 1}, // hex wraps modulo 2^32
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {" -12", true, -12},
        {"+5", true, 5},
        {"12abc", false, 0},
        {"12 ", false, 0},
        {"0x1G", false, 0},
        {"0x", false, 0},
        {"-", false, 0},
        {"", true, 0},
        {"  ", true, 0},
        {"000000000000000000012", true, 1}, // only the first 20 characters are read
        {"99999999999999999999", false, 0}, // outside the 64-bit range
    };
    for (const Case& c : cases)
    {
        int32_t out = 12345;
        EXPECT_EQ(ox::Util::TryParseInt(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : 12345) << '"' << c.text << '"';
    }
}

TEST(UtilParse, Int64)
{
    struct Case
    {
        std::string_view text;
        bool ok;
        int64_t value;
    };
    const Case cases[] = {
        {"9223372036854775807", true, std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", false, 0},
        {"2147483648", true, 2147483648LL},
        {"0xFFFFFFFFFFFFFFFF", true, -1},
        {"0xFFFFFFFF", true, 4294967295LL},
        {"7x", false, 0},
    };
    for (const Case& c : cases)
    {
        int64_t out = 12345;
        EXPECT_EQ(ox::Util::TryParseInt64(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : 12345) << '"' << c.text << '"';
    }
}

TEST(UtilParse, NumbersStopAtTheEndOfTheView)
{
    const std::string storage = "1234.5e3x";
    int32_t i = 0;
    EXPECT_TRUE(ox::Util::TryParseInt(Prefix(storage, 2), i));
    EXPECT_EQ(i, 12);
    int64_t i64 = 0;
    EXPECT_TRUE(ox::Util::TryParseInt64(Prefix(storage, 3), i64));
    EXPECT_EQ(i64, 123);
    double d = 0;
    EXPECT_TRUE(ox::Util::TryParseDouble(Prefix(storage, 6), d));
    EXPECT_EQ(d, 1234.5);
    float f = 0;
    EXPECT_TRUE(ox::Util::TryParseFloat(Prefix(storage, 4), f));
    EXPECT_EQ(f, 1234.0f);
    uint32_t hex = 0;
    const std::string hexStorage = "0x1F2";
    EXPECT_TRUE(ox::Util::TryParseHex(Prefix(hexStorage, 4), hex, true));
    EXPECT_EQ(hex, 0x1Fu);
}

TEST(UtilParse, FloatAndDouble)
{
    struct Case
    {
        std::string_view text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5},    {"  -2.25", true, -2.25}, {"1e3", true, 1000.0}, {"", true, 0.0},
        {" ", true, 0.0},      {"1.5x", false, 0.0},     {"1.5 ", false, 0.0},  {"1,5", false, 0.0},
        {"1e999", false, 0.0}, {"abc", false, 0.0},
    };
    for (const Case& c : cases)
    {
        double d = 7.0;
        EXPECT_EQ(ox::Util::TryParseDouble(c.text, d), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(d, c.ok ? c.value : 7.0) << '"' << c.text << '"';
        float f = 7.0f;
        EXPECT_EQ(ox::Util::TryParseFloat(c.text, f), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(f, c.ok ? static_cast<float>(c.value) : 7.0f) << '"' << c.text << '"';
    }

    // Fits a double but not a float.
    float f = 7.0f;
    EXPECT_FALSE(ox::Util::TryParseFloat("1e300", f));
    EXPECT_EQ(f, 7.0f);
}

TEST(UtilParse, Hex)
{
    struct Case
    {
        std::string_view text;
        bool leadingZero;
        bool ok;
        uint32_t value;
    };
    const Case cases[] = {
        {"0xFF", true, true, 255},
        {"0Xff", true, true, 255},
        {"xFF", false, true, 255},
        {"XaBc", false, true, 0xABC},
        {"0x1FFFFFFFF", true, true, 0xFFFFFFFF}, // wraps modulo 2^32
        {"xFF", true, false, 0},
        {"0xFF", false, false, 0},
        {"0x", true, false, 0},
        {"xF", false, false, 0}, // needs more than two characters
        {"0xFG", true, false, 0},
        {" 0xF", true, false, 0},
        {"", true, false, 0},
    };
    for (const Case& c : cases)
    {
        uint32_t out = 99;
        EXPECT_EQ(ox::Util::TryParseHex(c.text, out, c.leadingZero), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : 99u) << '"' << c.text << '"';
    }
}

TEST(UtilParse, StringAndDefaults)
{
    std::string out = "old";
    EXPECT_TRUE(ox::Util::TryParseString("", out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(ox::Util::TryParseString("a b", out));
    EXPECT_EQ(out, "a b");

    EXPECT_EQ(ox::Util::ParseOrDefault(std::string(), std::string("dflt")), "dflt");
    EXPECT_EQ(ox::Util::ParseOrDefault(std::string(" "), std::string("dflt")), " ");
    // Empty would parse as 0, yet gives the default.
    EXPECT_EQ(ox::Util::ParseOrDefault(std::string(), int64_t{-5}), -5);
    EXPECT_EQ(ox::Util::ParseOrDefault(std::string("x"), int64_t{-5}), -5);
    EXPECT_EQ(ox::Util::ParseOrDefault(std::string("0x10"), int64_t{-5}), 16);
    EXPECT_EQ(ox::Util::ParseOrDefault(std::string(" "), int64_t{-5}), 0);
}

// --- Strings -------------------------------------------------------------------------

TEST(UtilStrings, Trim)
{
    EXPECT_EQ(ox::Util::Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(ox::Util::Trim(" \t\r\n "), "");
    EXPECT_EQ(ox::Util::Trim(""), "");
    EXPECT_EQ(ox::Util::Trim("xxaxbxx", "x"), "axb");
    EXPECT_EQ(ox::Util::Trim("  a  ", ""), "  a  ");
    EXPECT_EQ(ox::Util::TrimLeft("  a  "), "a  ");
    EXPECT_EQ(ox::Util::TrimRight("  a  "), "  a");
    EXPECT_EQ(ox::Util::TrimLeft("   "), "");
    EXPECT_EQ(ox::Util::TrimRight("   "), "");
    // Only the view is looked at, not the bytes after it.
    const std::string storage = "a  b";
    EXPECT_EQ(ox::Util::Trim(Prefix(storage, 3)), "a");
}

TEST(UtilStrings, Split)
{
    using Parts = std::vector<std::string>;
    struct Case
    {
        std::string_view text;
        std::string_view delimiters;
        bool trim;
        bool skipEmpty;
        Parts expected;
    };
    const Case cases[] = {
        {"", ",", false, false, {}},
        {"   ", ",", true, false, {}},
        {"a,,b", ",", false, false, {"a", "", "b"}},
        {"a,,b", ",", false, true, {"a", "b"}},
        {"a,", ",", false, false, {"a", ""}},
        {"a,", ",", false, true, {"a"}},
        {",a", ",", false, false, {"", "a"}},
        {",", ",", false, false, {"", ""}},
        {" a , b ", ",", true, false, {"a", "b"}},
        {" a , b ", ",", false, false, {" a ", " b "}},
        {"a , ,b", ",", true, false, {"a", "", "b"}},
        {"a;b,c", ",;", false, false, {"a", "b", "c"}},
        {"abc", ",", false, false, {"abc"}},
        {"abc", "", false, false, {"abc"}},
        // Trimming each rest also drops white-space delimiters that follow a cut.
        {"a   b", " ", true, false, {"a", "b"}},
        {"a   b", " ", false, false, {"a", "", "", "b"}},
        {"a, \t", ",", true, false, {"a", ""}},
        {"a,  ", ",", false, false, {"a", "  "}},
    };
    for (const Case& c : cases)
    {
        Parts out = {"stale"};
        ox::Util::Split(c.text, out, c.delimiters, c.trim, c.skipEmpty);
        EXPECT_EQ(out, c.expected) << '"' << c.text << "\" trim=" << c.trim << " skipEmpty=" << c.skipEmpty;
    }
}

TEST(UtilStrings, SplitFirst)
{
    std::string head = "stale";
    std::string rest = "key = value = more";
    ox::Util::SplitFirst(head, rest, "=", false);
    EXPECT_EQ(head, "key ");
    EXPECT_EQ(rest, " value = more");
    ox::Util::SplitFirst(head, rest, "=", true);
    EXPECT_EQ(head, "value");
    EXPECT_EQ(rest, "more");
    ox::Util::SplitFirst(head, rest, "=", true);
    EXPECT_EQ(head, "more");
    EXPECT_EQ(rest, "");
    ox::Util::SplitFirst(head, rest, "=", false);
    EXPECT_EQ(head, "");
    EXPECT_EQ(rest, "");
}

TEST(UtilStrings, Join)
{
    EXPECT_EQ(ox::Util::Join({}, ",", true), "");
    EXPECT_EQ(ox::Util::Join({" x "}, ",", true), "x");
    EXPECT_EQ(ox::Util::Join({" x "}, ",", false), " x ");
    EXPECT_EQ(ox::Util::Join({"x ", " y"}, "+", true), "x+y");
    EXPECT_EQ(ox::Util::Join({"x ", " y"}, "+", false), "x + y");
    EXPECT_EQ(ox::Util::Join({"a", "b", "c"}, nullptr, false), "abc");
    EXPECT_EQ(ox::Util::Join({"a", "", "c"}, ", ", false), "a, , c");
}

TEST(UtilStrings, ReplaceAll)
{
    struct Case
    {
        std::string text;
        std::string_view search;
        std::string_view replacement;
        std::string expected;
    };
    const Case cases[] = {
        {"a.b.c", ".", "::", "a::b::c"},
        {"aaa", "a", "aa", "aaaaaa"}, // the replacement is not searched again
        {"aaaa", "aa", "b", "bb"},
        {"abc", "x", "y", "abc"},
        {"abcabc", "abc", "", ""},
        {"", "a", "b", ""},
        {"abc", "", "x", "abc"},
    };
    for (const Case& c : cases)
    {
        std::string text = c.text;
        ox::Util::ReplaceAll(text, c.search, c.replacement);
        EXPECT_EQ(text, c.expected) << '"' << c.text << "\" / \"" << c.search << '"';
    }
}

TEST(UtilStrings, StartsWith)
{
    EXPECT_TRUE(ox::Util::StartsWith("abc", ""));
    EXPECT_TRUE(ox::Util::StartsWith("abc", "ab"));
    EXPECT_TRUE(ox::Util::StartsWith("abc", "abc"));
    EXPECT_FALSE(ox::Util::StartsWith("abc", "abcd"));
    EXPECT_FALSE(ox::Util::StartsWith("abc", "Ab"));
    EXPECT_FALSE(ox::Util::StartsWith("", "a"));
}

TEST(UtilStrings, UnescapeText)
{
    struct Case
    {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"a\\nb", "a\nb"},
        {"\\q", "\\q"},
        {"\\\\", "\\"},
        {"\\\\n", "\\n"},
        {"a\\", "a\\"},
        {"\\\\\\n", "\\\n"},
        {"no escapes", "no escapes"},
        {"", ""},
        {"\\n\\n", "\n\n"},
    };
    for (const Case& c : cases)
    {
        std::string text = c.text;
        ox::Util::UnescapeText(text);
        EXPECT_EQ(text, c.expected) << '"' << c.text << '"';
    }
}

// --- Character sets and encodings --------------------------------------------------

TEST(UtilUtf8, DecodeAndEncodeRoundTrip)
{
    for (char32_t codePoint : {U'\0', U'A', U'\x7F', U'\x80', U'\xE9', U'\x7FF', U'\x800', U'\x20AC',
                               U'\xFFFF', U'\x10000', U'\x1F600', U'\x10FFFF'})
    {
        char bytes[4] = {};
        const char* end = ox::Util::Utf8Encode(codePoint, bytes);
        const size_t expectedLength = codePoint < 0x80      ? 1
                                      : codePoint < 0x800   ? 2
                                      : codePoint <= 0xFFFF ? 3
                                                            : 4;
        EXPECT_EQ(static_cast<size_t>(end - bytes), expectedLength)
            << std::hex << static_cast<uint32_t>(codePoint);
        const char* cursor = bytes;
        EXPECT_EQ(ox::Util::Utf8Decode(cursor, end), codePoint);
        EXPECT_EQ(cursor, end);

        std::string appended = "x";
        ox::Util::AppendUtf8(appended, codePoint);
        std::string expected(1, 'x');
        expected.append(bytes, static_cast<size_t>(end - bytes));
        EXPECT_EQ(appended, expected);
    }
}

TEST(UtilUtf8, DecodeTreatsStrayBytesAsThemselves)
{
    // A continuation byte as lead, an invalid lead byte.
    for (const char* text : {"\x80", "\xBF", "\xF8", "\xFF"})
    {
        const char* cursor = text;
        EXPECT_EQ(ox::Util::Utf8Decode(cursor, text + 1),
                  static_cast<char32_t>(static_cast<unsigned char>(*text)));
        EXPECT_EQ(cursor, text + 1);
    }
    // Following bytes are not checked.
    const char loose[] = "\xC3"
                         "A";
    const char* cursor = loose;
    EXPECT_EQ(ox::Util::Utf8Decode(cursor, loose + 2), char32_t{(0x03 << 6) | 0x01});
}

TEST(UtilUtf8, TruncatedSequenceNeverReadsPastTheEnd)
{
    // Each view ends inside a sequence whose missing bytes sit right after it.
    const std::string storage = "a\xE2\x82\xAC"
                                "b\xF0\x9F\x98\x80";
    struct Case
    {
        size_t begin;
        size_t length;
    };
    for (const Case c : {Case{1, 1}, Case{1, 2}, Case{5, 1}, Case{5, 2}, Case{5, 3}})
    {
        const std::string_view view = std::string_view(storage).substr(c.begin, c.length);
        const auto lead = static_cast<unsigned char>(view[0]);

        const char* cursor = view.data();
        EXPECT_EQ(ox::Util::Utf8Decode(cursor, view.data() + view.size()), char32_t{lead});
        EXPECT_EQ(cursor, view.data() + 1);

        const std::u16string wide = ox::Util::Utf8ToWide(view);
        ASSERT_EQ(wide.size(), view.size());
        EXPECT_EQ(wide[0], lead);

        std::vector<uint32_t> codePoints;
        ox::Util::Utf8ToUtf32(view, codePoints);
        ASSERT_EQ(codePoints.size(), view.size());
        EXPECT_EQ(codePoints[0], lead);

        // Each cut-off byte comes out as its own code point (U+0080..U+00FF) in two bytes.
        EXPECT_EQ(ox::Util::ToLowerUtf8(view).size(), 2 * view.size());
        EXPECT_EQ(ox::Util::ToUpperUtf8(view).size(), 2 * view.size());
    }

    const char* cursor = storage.data();
    EXPECT_EQ(ox::Util::Utf8Decode(cursor, cursor), U'\0') << "empty range";
    EXPECT_EQ(cursor, storage.data());
}

TEST(UtilUtf8, IsValidUtf8IsStrict)
{
    struct Case
    {
        std::string_view text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xF4\x8F\xBF\xBF", true}, // U+10FFFF
        {"\xED\x9F\xBF", true},     // U+D7FF
        {"\x80", false},            // continuation as lead
        {"\xFF", false},
        {"\xC3", false}, // missing continuation at the end
        {"\xC3"
         "A",
         false}, // missing continuation
        {"\xE2\x82", false},
        {"\xC0\xAF", false},     // overlong '/'
        {"\xE0\x80\xAF", false}, // overlong
        {"\xF0\x80\x80\xAF", false},
        {"\xED\xA0\x80", false},     // U+D800
        {"\xED\xBF\xBF", false},     // U+DFFF
        {"\xF4\x90\x80\x80", false}, // U+110000
        {"\xF5\x80\x80\x80", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ox::Util::IsValidUtf8(c.text), c.valid) << ::testing::PrintToString(std::string(c.text));
    }
    const std::string storage = "a\xC3\xA9";
    EXPECT_FALSE(ox::Util::IsValidUtf8(Prefix(storage, 2)));
}

TEST(UtilUtf8, CaseConversion)
{
    ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
    struct Case
    {
        std::string_view text;
        std::string_view lower;
        std::string_view upper;
    };
    const Case cases[] = {
        {"abc", "abc", "ABC"},
        {"Hello, World 1!", "hello, world 1!", "HELLO, WORLD 1!"},
        {"ÀÉŠ", "àéš", "ÀÉŠ"},
        {"àéš", "àéš", "ÀÉŠ"},
        {"ΣΑΒ ДЖ", "σαβ дж", "ΣΑΒ ДЖ"},
        // Left alone by the mapping: the bytes stay.
        {"€ 中", "€ 中", "€ 中"},
        // Above U+FFFF: unchanged (U+10400 DESERET CAPITAL LONG I has a lower case).
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\x80", "\xF0\x90\x90\x80"},
        {"", "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ox::Util::ToLowerUtf8(c.text), c.lower) << c.text;
        EXPECT_EQ(ox::Util::ToUpperUtf8(c.text), c.upper) << c.text;
    }
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C") << "the global locale must stay untouched";
}

TEST(UtilUtf8, WideConversions)
{
    EXPECT_EQ(ox::Util::WideToUtf8(u"aé€"), "aé€");
    EXPECT_EQ(ox::Util::Utf8ToWide("aé€"), u"aé€");
    EXPECT_EQ(ox::Util::WideToUtf8(u""), "");
    EXPECT_EQ(ox::Util::Utf8ToWide(""), u"");
    // A surrogate pair is written unit by unit; a four-byte sequence keeps its low 16 bits.
    EXPECT_EQ(ox::Util::WideToUtf8(u"\U0001F600"), "\xED\xA0\xBD\xED\xB8\x80");
    EXPECT_EQ(ox::Util::Utf8ToWide("\xF0\x9F\x98\x80"), std::u16string(1, char16_t{0xF600}));
    // Embedded NULs are text like any other.
    EXPECT_EQ(ox::Util::WideToUtf8(std::u16string_view(u"a\0b", 3)), "a\0b"s);
    EXPECT_EQ(ox::Util::Utf8ToWide("a\0b"sv), std::u16string(u"a\0b", 3));
}

TEST(UtilUtf8, Utf32RoundTrip)
{
    std::vector<uint32_t> codePoints = {99};
    ox::Util::Utf8ToUtf32("aé€\xF0\x9F\x98\x80", codePoints);
    EXPECT_EQ(codePoints, (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F600}));

    std::string text = "stale";
    ox::Util::Utf32ToUtf8(codePoints, text);
    EXPECT_EQ(text, "aé€\xF0\x9F\x98\x80");

    ox::Util::Utf32ToUtf8({}, text);
    EXPECT_EQ(text, "");
}

TEST(UtilEncoding, Cp1250)
{
    struct Case
    {
        std::string_view bytes;
        std::string_view utf8;
    };
    const Case cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"\x8A", "Š"},
        {"\x80", "€"},
        {"\x81", "\xC2\x81"},
        {"\x83\x88\x90\x98", "\xC2\x83\xC2\x88\xC2\x90\xC2\x98"},
        {"\xA0", "\xC2\xA0"},
        {"\xB9\xE8\xF8\xFF", "ąčř˙"},
        {"\x9A\x9E", "šž"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ox::Util::Cp1250ToUtf8(c.bytes), c.utf8) << ::testing::PrintToString(std::string(c.bytes));
    }
    // Every byte gives a valid code point, so the result is always valid UTF-8.
    std::string all;
    for (int b = 0; b < 256; ++b)
    {
        all.push_back(static_cast<char>(b));
    }
    EXPECT_TRUE(ox::Util::IsValidUtf8(ox::Util::Cp1250ToUtf8(all)));
}

TEST(UtilEncoding, UrlEncodeAndDecode)
{
    EXPECT_EQ(ox::Util::UrlEncode("a b/é"), "a%20b/%C3%A9");
    EXPECT_EQ(ox::Util::UrlEncode("AZaz09-._~!#$&'()*+,/:;=?[]@"), "AZaz09-._~!#$&'()*+,/:;=?[]@");
    EXPECT_EQ(ox::Util::UrlEncode("%\"<>\\^`{|}\x7F"), "%25%22%3C%3E%5C%5E%60%7B%7C%7D%7F");
    EXPECT_EQ(ox::Util::UrlEncode("\0\xFF"sv), "%00%FF");
    EXPECT_EQ(ox::Util::UrlEncode(""), "");

    struct Case
    {
        std::string_view text;
        std::string decoded;
    };
    const Case cases[] = {
        {"%41%4", "A%4"}, {"%41%", "A%"}, {"%4g", "%4g"}, {"a+b", "a+b"},   {"%c3%A9", "é"},
        {"%%41", "%A"},   {"%00", "\0"s}, {"", ""},       {"100%", "100%"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ox::Util::UrlDecode(c.text), c.decoded) << '"' << c.text << '"';
    }
    // "%4" at the end of a view: the digit after it belongs to other text.
    const std::string storage = "%41";
    EXPECT_EQ(ox::Util::UrlDecode(Prefix(storage, 2)), "%4");
}

TEST(UtilEncoding, EscapeXml)
{
    struct Case
    {
        std::string_view text;
        std::string_view escaped;
    };
    const Case cases[] = {
        {"<a'", "&lt;a&#39;"},
        {"\"&>", "&quot;&amp;&gt;"},
        {"\t", "&#9;"},
        {"\n\x1F", "&#10;&#31;"},
        {"é", "&#233;"},
        {"€\xF0\x9F\x98\x80", "&#8364;&#128512;"},
        {" ~\x7F", " ~\x7F"},
        {"a\xFF"
         "b",
         "a?b"},               // invalid byte
        {"\xC0\xAF", "?"},     // overlong form
        {"\xED\xA0\x80", "?"}, // surrogate
        {"a\xE2\x82", "a?"},   // cut off by the end
        {"\xE2\x82"
         "b",
         "?b"}, // missing continuation
        {"", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ox::Util::EscapeXml(c.text), c.escaped) << ::testing::PrintToString(std::string(c.text));
    }
    const std::string storage = "x\xC3\xA9";
    EXPECT_EQ(ox::Util::EscapeXml(Prefix(storage, 2)), "x?");
}

// --- General services ----------------------------------------------------------------

TEST(UtilServices, AlignedAlloc)
{
    for (size_t alignment : {1u, 2u, 8u, 16u, 64u, 4096u})
    {
        void* block = ox::Util::AlignedAlloc(100, alignment);
        ASSERT_NE(block, nullptr) << alignment;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u) << alignment;
        std::memset(block, 0xAB, 100);
        ox::Util::AlignedFree(block);
    }
    EXPECT_EQ(ox::Util::AlignedAlloc(16, 48), nullptr) << "not a power of two";
    EXPECT_EQ(ox::Util::AlignedAlloc(16, 0), nullptr);
    ox::Util::AlignedFree(nullptr);
}

TEST(UtilServices, MakeGmTime)
{
    std::tm time = {};
    time.tm_year = 100; // 2000-01-01 00:00:00
    time.tm_mday = 1;
    EXPECT_EQ(ox::Util::MakeGmTime(time), 946684800);

    time.tm_mday = 32; // normalised to 2000-02-01
    EXPECT_EQ(ox::Util::MakeGmTime(time), 946684800 + 31 * 86400);
    EXPECT_EQ(time.tm_mday, 32) << "the input stays untouched";

    time.tm_year = 70;
    time.tm_mday = 1;
    EXPECT_EQ(ox::Util::MakeGmTime(time), 0);

    time.tm_year = std::numeric_limits<int>::max();
    time.tm_mon = 11;
    time.tm_sec = std::numeric_limits<int>::max();
    EXPECT_EQ(ox::Util::MakeGmTime(time), -1);
}

TEST(UtilServices, ClockForwards)
{
    EXPECT_GT(ox::Util::GetPerformanceFrequency(), 0);
    const int64_t first = ox::Util::GetPerformanceCounter();
    EXPECT_GE(ox::Util::GetPerformanceCounter(), first);
}

TEST(UtilServices, RunOnMainThread)
{
    EXPECT_FALSE(ox::Util::RunOnMainThread({}, 0)) << "an empty closure is refused";
    bool ran = false;
    EXPECT_TRUE(ox::Util::RunOnMainThread([&ran] { ran = true; }, 0));
    ox::DispatchQueue::Dispatch();
    EXPECT_TRUE(ran);
}
