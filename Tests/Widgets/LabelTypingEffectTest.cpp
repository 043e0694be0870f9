// The typing effect on a label of the engine fixture: code points revealed
// over the duration across the laid-out lines, the hide countdown, and the
// label's side (finishing, fast-forward, a new effect over a running one).

#include "Widgets/LabelTypingEffect.h"
#include "WidgetFixture.h"
#include "Widgets/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox::test
{
namespace
{
// 40 code points; at 10 pixels a glyph a 100-pixel label lays them out as
// four lines of one word each.
const char* const kFortyCharacters = "aaaaaaaaa bbbbbbbbb ccccccccc dddddddddd";

class LabelTypingEffectTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        m_Label = MakeAt<CLabel>("comment", 0.0f, 0.0f, 100.0f, 200.0f);
        m_Label->SetFont(kTestFont);
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < m_Label->GetLines().size(); ++i)
            texts.push_back(m_Label->GetLineText(i));
        return texts;
    }

    std::shared_ptr<CLabel> m_Label;
};

const std::vector<std::string> kFullLines = {"aaaaaaaaa", "bbbbbbbbb", "ccccccccc", "dddddddddd"};

TEST_F(LabelTypingEffectTest, RevealsCodePointsInProportionToTimeAcrossTheLines)
{
    m_Label->StartTypingEffect(kFortyCharacters, 2.0f, 0.0f);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"", "", "", ""}));
    Frame(0.5f);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"aaaaaaaaa", "b", "", ""}));
    Frame(0.5f);
    // 20 of 40 at 1 s: the first two lines (18) and two of the third.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"aaaaaaaaa", "bbbbbbbbb", "cc", ""}));
    EXPECT_TRUE(m_Label->GetEffect());
    Frame(1.0f);
    EXPECT_EQ(Texts(), kFullLines);
    // Display time 0: finished once complete, the label stays.
    EXPECT_FALSE(m_Label->GetEffect());
    EXPECT_TRUE(m_Label->IsVisible());
}

TEST_F(LabelTypingEffectTest, DurationZeroShowsEverythingInTheFirstStep)
{
    m_Label->StartTypingEffect(kFortyCharacters, 0.0f, 0.0f);
    EXPECT_EQ(Texts(), kFullLines);
    Frame();
    EXPECT_FALSE(m_Label->GetEffect());
}

TEST_F(LabelTypingEffectTest, TypesAMultiByteTextByCodePoint)
{
    m_Label->StartTypingEffect("\xC5\xBC\xC3\xB3\xC5\x82w \xC5\xBC\xC3\xB3\xC5\x82w", 1.0f,
                               0.0f); // "żółw żółw"
    Frame(0.25f);
    // trunc(0.25 x 9) = 2 code points, whole characters only.
    EXPECT_EQ(Texts().at(0), "\xC5\xBC\xC3\xB3");
}

TEST_F(LabelTypingEffectTest, HidesTheLabelWhenTheDisplayTimeRunsOut)
{
    m_Label->StartTypingEffect(kFortyCharacters, 2.0f, 1.0f);
    Frame(0.5f);
    EXPECT_TRUE(m_Label->IsVisible());
    Frame(0.5f);
    // Hidden before the text completed; the lines stay as they were typed.
    EXPECT_FALSE(m_Label->IsVisible());
    EXPECT_FALSE(m_Label->GetEffect());
    EXPECT_EQ(Texts(), kFullLines);
}

TEST_F(LabelTypingEffectTest, FastForwardShowsTheWholeTextAtOnce)
{
    m_Label->StartTypingEffect(kFortyCharacters, 2.0f, 0.0f);
    Frame(0.5f);
    float remaining = 0.0f;
    EXPECT_TRUE(m_Label->CanFastForward(remaining));
    m_Label->FastForward();
    EXPECT_EQ(Texts(), kFullLines);
    EXPECT_FALSE(m_Label->GetEffect());
    EXPECT_TRUE(m_Label->IsVisible());
}

TEST_F(LabelTypingEffectTest, ANewCommentOverAPendingCountdownHidesTheLabelFirst)
{
    m_Label->StartTypingEffect("first", 1.0f, 5.0f);
    Frame(0.5f);
    m_Label->StartTypingEffect(kFortyCharacters, 2.0f, 0.0f);
    EXPECT_FALSE(m_Label->IsVisible());
    EXPECT_EQ(m_Label->GetCaption(), kFortyCharacters);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"", "", "", ""}));
}
} // namespace
} // namespace ox::test
