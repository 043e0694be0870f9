#include "Widgets/TextWrap.h"
#include "WidgetFakes.h"
#include "Widgets/WidgetServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ox::test
{
namespace
{
struct SWrapCase
{
    const char* what;
    std::string text;
    float width;
    bool balance;
    std::vector<std::string> lines;
    std::vector<uint32_t> starts;
};

class TextWrapTest : public ::testing::Test
{
protected:
    void TearDown() override { WidgetServices() = SWidgetServices{}; }

    void Check(const SWrapCase& c)
    {
        std::vector<std::string> lines{"stale"};
        std::vector<uint32_t> starts{99};
        WrapTextToWidth(c.text, c.width, m_Font, c.balance, lines, starts);
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(starts, c.starts) << c.what;
    }

    std::shared_ptr<IGfxFont> m_Font = std::make_shared<CFakeFont>(); // 10 pixels a byte
};

TEST_F(TextWrapTest, ParagraphsAndBlankLines)
{
    const SWrapCase cases[] = {
        {"an empty line between", "a\n\nb", 100.0f, false, {"a", "", "b"}, {0, 3, 3}},
        {"trailing line feeds vanish", "ab\n\n\n", 100.0f, false, {"ab"}, {0}},
        {"and trailing blank lines", "ab\n \n\t\n ", 100.0f, false, {"ab"}, {0}},
        {"blanks only", " \n \n", 100.0f, false, {}, {}},
        {"a leading line feed", "\nab", 100.0f, false, {"", "ab"}, {1, 1}},
        {"blanks at the ends do not count", "  ab cd  \r\nef", 50.0f, false, {"ab cd", "ef"}, {2, 11}},
        {"an escaped pair is no break here", "a\\nb", 100.0f, false, {"a\\nb"}, {0}},
        {"empty", "", 100.0f, false, {}, {}},
    };
    for (const SWrapCase& c : cases)
        Check(c);
}

TEST_F(TextWrapTest, WrapsAtBreakOpportunities)
{
    const SWrapCase cases[] = {
        {"greedy", "aa bb cc dd ee", 110.0f, false, {"aa bb cc dd", "ee"}, {0, 12}},
        // Earliest feasible break after "aa " (2), latest after "dd " (11):
        // 2 + trunc(9 x 0.7) = 8, the break after "cc ".
        {"balanced", "aa bb cc dd ee", 110.0f, true, {"aa bb cc", "dd ee"}, {0, 9}},
        // 1 + trunc(8 x 0.7) = 6 lies between the breaks at 5 and 7: the later.
        {"balanced tie", "a b c d e f", 90.0f, true, {"a b c d", "e f"}, {0, 8}},
        {"tie unbalanced", "a b c d e f", 90.0f, false, {"a b c d e", "f"}, {0, 10}},
        {"three lines", "aaa bbb ccc ddd eee", 70.0f, false, {"aaa bbb", "ccc ddd", "eee"}, {0, 8, 16}},
        {"over-wide word keeps its line", "abcdefghij kl", 50.0f, true, {"abcdefghij", "kl"}, {0, 11}},
        {"no opportunity, never split", "abcdefghijkl", 50.0f, true, {"abcdefghijkl"}, {0}},
        {"fits exactly", "abcde", 50.0f, true, {"abcde"}, {0}},
        // Three bytes, 30 pixels, a character.
        {"ideographs",
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
         65.0f,
         false,
         {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE8\xAA\x9E"},
         {0, 6}},
    };
    for (const SWrapCase& c : cases)
        Check(c);
}

TEST_F(TextWrapTest, NoFontGivesNoLines)
{
    std::vector<std::string> lines{"stale"};
    std::vector<uint32_t> starts{1};
    WrapTextToWidth("text", 100.0f, nullptr, false, lines, starts);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(starts.empty());
}

TEST_F(TextWrapTest, AmbiguousCharactersBreakLikeIdeographsInEastAsianLanguages)
{
    // Four circled digits, 30 pixels each.
    const std::string text = "\xE2\x91\xA0\xE2\x91\xA1\xE2\x91\xA2\xE2\x91\xA3";
    std::vector<std::string> lines;
    std::vector<uint32_t> starts;
    WrapTextToWidth(text, 65.0f, m_Font, false, lines, starts);
    EXPECT_EQ(lines.size(), 1u) << "alphabetic without a language";
    for (const char* language : {"ja", "zh", "ko"})
    {
        WidgetServices().m_Language = [language] { return std::string(language); };
        WrapTextToWidth(text, 65.0f, m_Font, false, lines, starts);
        EXPECT_EQ(lines.size(), 2u) << language;
    }
}

TEST_F(TextWrapTest, BrokenUtf8IsWrappedSafely)
{
    const std::string texts[] = {
        std::string("ab \xE6\x97 cd\xC3 \xF0\x9F\x98 e\xFF\xFE \xE6"),
        std::string("\xE6\x97\xA5\xE6", 4),
        std::string("\x80\x80\x80 \x80", 5),
        // Lead bytes cut short, overlong forms, surrogates, beyond U+10FFFF.
        std::string("\xFF\xFF:\xEF\xFF\xC0"
                    "E\x82 \xE0\x80\x80 \xED\xA0\x80 \xF4\x90\x80\x80 \xF0\x9F"),
    };
    for (const std::string& text : texts)
    {
        for (const bool balance : {false, true})
        {
            std::vector<std::string> lines;
            std::vector<uint32_t> starts;
            WrapTextToWidth(text, 25.0f, m_Font, balance, lines, starts);
            ASSERT_EQ(lines.size(), starts.size());
            ASSERT_FALSE(lines.empty());
            for (size_t i = 0; i < lines.size(); ++i)
            {
                ASSERT_LE(starts[i] + lines[i].size(), text.size());
                EXPECT_EQ(text.compare(starts[i], lines[i].size(), lines[i]), 0);
            }
        }
    }
}

TEST_F(TextWrapTest, SplitKeepsEveryTrimmedParagraph)
{
    std::vector<std::string> paragraphs;
    std::vector<uint32_t> starts;
    SplitTextParagraphs("  ab \n\ncd\n\n", paragraphs, starts);
    EXPECT_EQ(paragraphs, (std::vector<std::string>{"ab", "", "cd", ""}));
    EXPECT_EQ(starts, (std::vector<uint32_t>{2, 7, 7, 11}));
    SplitTextParagraphs("", paragraphs, starts);
    EXPECT_TRUE(paragraphs.empty());
}

TEST_F(TextWrapTest, EscapedLineFeeds)
{
    EXPECT_EQ(ReplaceEscapedLineFeeds("a\\nb\\\\nc\\"), "a\nb\\\nc\\");
}
} // namespace
} // namespace ox::test
