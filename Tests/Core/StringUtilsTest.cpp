#include "Core/StringUtils.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ox;

TEST(CoreStrings, FormattingAndCaseInsensitiveOrder)
{
    const std::string longText(5000, 'x');
    EXPECT_EQ(Util::FormatStatic("%s|%d", longText.c_str(), 7), longText + "|7");
    std::string target = "old content";
    Util::FormatInto(target, "%03d:%s", 5, "ok");
    EXPECT_EQ(target, "005:ok");

    EXPECT_LT(Util::CompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(Util::CompareNoCase("abc", "ab"), 0);
    EXPECT_EQ(Util::CompareNoCase("Font", "fONT"), 0);
    EXPECT_GT(Util::CompareNoCase("\xC3\x89", "a"), 0); // bytes above 0x80 compare unsigned
    EXPECT_TRUE(Util::EqualsNoCase("Font", "FONT"));
    EXPECT_TRUE(Util::LessNoCase("zz", "aaa")); // shorter first
    EXPECT_FALSE(Util::LessNoCase("Font", "FONT"));
    EXPECT_FALSE(Util::LessNoCase("FONT", "Font"));
    EXPECT_TRUE(Util::LessNoCase("abc", "ABD"));
}

TEST(CoreStrings, SplittingReplacingAndCase)
{
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(Util::SplitView(',', "a,,b"), (Pieces{"a", "", "b"}));
    EXPECT_EQ(Util::SplitView(',', "a,"), (Pieces{"a", ""}));
    EXPECT_EQ(Util::SplitView(',', ",a"), (Pieces{"", "a"}));
    EXPECT_TRUE(Util::SplitView(',', "").empty());

    std::string text = "A\xC3\x89z";
    Util::ToLowerAscii(text);
    EXPECT_EQ(text, "a\xC3\x89z");
    Util::ToUpperAscii(text);
    EXPECT_EQ(text, "A\xC3\x89Z");
    std::string withZero("aB\0C", 4);
    Util::ToLowerAscii(withZero);
    EXPECT_EQ(withZero, std::string("ab\0C", 4));

    std::string caption = "a.b/c:d;e<f>g?h\\i=j*k|l\"m";
    Util::MakeFileNameSafe(caption);
    EXPECT_EQ(caption, "a_b_c_d_e_f_g_h_i=j*k|l\"m");
}

TEST(CoreStrings, Utf8ByCodePoint)
{
    const std::string text = "\xC3\x89x"; // one two-byte and one one-byte code point
    EXPECT_EQ(Util::Utf8Length(text), 2u);
    EXPECT_EQ(Util::Utf8Substr(text, 5, 1), "");
    EXPECT_EQ(Util::Utf8Substr(text, 1, 9), "x");
    EXPECT_EQ(Util::Utf8Substr(text, 0, 1), "\xC3\x89");
    EXPECT_EQ(Util::Utf8Length("\x80\x80"), 2u);  // stray continuation bytes count one each
    EXPECT_EQ(Util::Utf8Length("a\xE2\x82"), 2u); // a sequence cut by the end ends there
    EXPECT_EQ(Util::Utf8Substr("a\xE2\x82", 1, 1), "\xE2\x82");

    std::string edit = "a\xC3\x89"
                       "bc";
    Util::Utf8Erase(edit, 1, 2);
    EXPECT_EQ(edit, "ac");
    Util::Utf8Erase(edit, 1, 100);
    EXPECT_EQ(edit, "a");
    Util::Utf8Erase(edit, 7, 1);
    EXPECT_EQ(edit, "a");
    Util::Utf8Insert(edit, 0, 0x20AC);
    EXPECT_EQ(edit, "\xE2\x82\xAC"
                    "a");
    Util::Utf8Insert(edit, 9, 0x1F600);
    EXPECT_EQ(edit, "\xE2\x82\xAC"
                    "a\xF0\x9F\x98\x80");
    Util::Utf8Insert(edit, 1, 0xE9);
    EXPECT_EQ(edit, "\xE2\x82\xAC\xC3\xA9"
                    "a\xF0\x9F\x98\x80");
}

TEST(CoreStrings, BitsDirectionsAndEasing)
{
    EXPECT_EQ(Util::CountBits(0xF0F0000Fu), 12);
    EXPECT_EQ(Util::SelectBit(0x3, 1), 30);
    EXPECT_EQ(Util::SelectBit(0x3, 2), 31);
    EXPECT_EQ(Util::SelectBit(0x3, 3), -1);
    EXPECT_EQ(Util::SelectBit(0x80000000u, 1), 0);
    EXPECT_EQ(Util::SelectBit(0x1, 0), -1);
    EXPECT_EQ(Util::ReverseByteBits(0xA5), 0xA5);
    EXPECT_EQ(Util::ReverseByteBits(0x01), 0x80);
    EXPECT_EQ(Util::ReverseByteBits(0x0F), 0xF0);

    struct Direction
    {
        vec2 vector;
        int code;
    };
    for (const Direction& d : {Direction{{1, 1}, 4}, Direction{{2, -1}, 1}, Direction{{0, -3}, 2},
                               Direction{{-2, 1}, 0}, Direction{{0, 3}, 3}, Direction{{0, 0}, 4}})
        EXPECT_EQ(GetVectorDirection(d.vector), d.code) << d.vector.x << "," << d.vector.y;

    struct Ease
    {
        int curve;
        float t;
        float value;
    };
    for (const Ease& e :
         {Ease{0, 0.5f, 0.5f}, Ease{1, 0.5f, 0.5f}, Ease{2, 0.5f, 0.96875f}, Ease{3, 0.5f, 0.96875f},
          Ease{4, 0.5f, 0.75f}, Ease{5, 0.5f, 0.35355f}, Ease{5, 1.0f, 0.0f}, Ease{9, 0.3f, 0.3f},
          Ease{-1, 0.7f, 0.7f}, Ease{6, 0.2f, 0.2f}})
        EXPECT_NEAR(Util::EaseValue(e.t, e.curve), e.value, 1e-4) << "curve " << e.curve;
}

TEST(CoreStrings, FreshIdentifiers)
{
    const VELL_GUID a = NewVellGuid();
    const VELL_GUID b = NewVellGuid();
    EXPECT_FALSE(a.IsEmpty());
    EXPECT_FALSE(SameIdentity(a, b));
    EXPECT_EQ(a.m_word, 0u);
}
