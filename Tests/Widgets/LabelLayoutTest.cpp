#include "Interfaces/2D/IGfxImage2D.h"
#include "WidgetTestSupport.h"
#include "Widgets/LabelWithBackground.h"
#include "Widgets/SimpleLabels.h"
#include "Widgets/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox::test
{
namespace
{
// The fake font: 10 pixels a byte, lines 20 high.
class LabelLayoutTest : public WidgetSceneTest
{
protected:
    template <class T>
    std::shared_ptr<T> MakeLabel(const std::string& name, const std::string& caption, float width,
                                 float height)
    {
        auto label = Make<T>(name);
        label->SetWidth(width);
        label->SetHeight(height);
        label->SetTranslatedCaption(caption);
        return label;
    }

    // Sets a declared property as the editor does.
    static void Edit(CBaseLabel& label, const char* name, const std::string& text)
    {
        ASSERT_TRUE(label.SetPropertyText("", name, text)) << name;
        label.NotifyFieldChanged(label.FindPropertyField("", name));
    }

    static std::vector<std::string> Texts(const CBaseLabel& label)
    {
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < label.GetLines().size(); ++i)
            texts.push_back(label.GetLineText(i));
        return texts;
    }

    static std::vector<float> Tops(CBaseLabel& label)
    {
        std::vector<float> tops;
        for (uint32_t i = 0; i < label.GetLineCount(); ++i)
            tops.push_back(label.GetLineTop(i));
        return tops;
    }
};

TEST_F(LabelLayoutTest, LineTextsAndBounds)
{
    auto label = MakeLabel<CLabel>("l", "ab\\nabcd", 100.0f, 100.0f);
    ASSERT_EQ(label->GetLineCount(), 2u);
    EXPECT_EQ(label->GetLineText(1), "abcd");
    EXPECT_EQ(label->GetLineText(2), "") << "out of range";

    EXPECT_FALSE(label->ApplyLineTexts({"one"})) << "a count that differs";
    EXPECT_EQ(Texts(*label), (std::vector<std::string>{"ab", "abcd"}));
    EXPECT_TRUE(label->ApplyLineTexts({"x", "yz"}));
    EXPECT_EQ(Texts(*label), (std::vector<std::string>{"x", "yz"}));

    label->SetTranslatedCaption("ab\\nabcd");
    label->SetLineSpacing(5.0f);
    label->SetHorizontalAlign(EHorizontalAlign::RIGHT);
    const STextBounds bounds = label->GetTextBounds(); // lines at x 80 and 60
    EXPECT_EQ(bounds.left, 60.0f);
    EXPECT_EQ(bounds.top, 0.0f);
    EXPECT_EQ(bounds.right, 100.0f);
    EXPECT_EQ(bounds.bottom, 45.0f) << "two lines of 20 and a spacing of 5";

    label->Clear();
    EXPECT_TRUE(label->IsTranslated());
    const STextBounds empty = label->GetTextBounds();
    EXPECT_EQ(empty.left + empty.top + empty.right + empty.bottom, 0.0f);
}

TEST_F(LabelLayoutTest, DisablingTextAlignmentSwitchesPixelSnapping)
{
    auto label = MakeLabel<CLabel>("l", "a", 100.0f, 100.0f);
    label->SetHorizontalAlign(EHorizontalAlign::CENTER);
    ASSERT_EQ(label->GetLineCount(), 1u);
    EXPECT_TRUE(label->GetLines()[0]->IsPixelSnap());

    label->SetDisableTextAlignment(true);
    EXPECT_TRUE(label->IsTextAlignmentDisabled());
    EXPECT_FALSE(label->GetLines()[0]->IsPixelSnap());
    EXPECT_EQ(label->GetLines()[0]->GetHorizontalAlign(), 1) << "the codes stay";
    label->SetTranslatedCaption("a\\nb");
    ASSERT_EQ(label->GetLineCount(), 2u);
    EXPECT_FALSE(label->GetLines()[1]->IsPixelSnap()) << "a new line follows the flag";

    Edit(*label, "Disable text alignment", "false");
    EXPECT_TRUE(label->GetLines()[1]->IsPixelSnap());
}

TEST_F(LabelLayoutTest, PropertyChangesMarkOnlyWhatTheyAffect)
{
    auto label = MakeLabel<CLabel>("l", "aaaa bbbb cccc dddd", 200.0f, 100.0f);
    label->Update(0.0f);
    ASSERT_EQ(label->GetLines().size(), 1u);

    label->SetHorizontalAlign(EHorizontalAlign::RIGHT);
    EXPECT_FALSE(label->IsLayoutNeeded()) << "alignment only repositions";
    EXPECT_TRUE(label->ArePositionsNeeded());
    EXPECT_EQ(label->GetLines()[0]->GetHorizontalAlign(), 2);
    label->SetVerticalAlign(EVerticalAlign::BOTTOM);
    EXPECT_EQ(label->GetLines()[0]->GetVerticalAlign(), 2);
    label->SetLineSpacing(3.0f);
    EXPECT_FALSE(label->IsLayoutNeeded());

    label->SetWidth(100.0f);
    EXPECT_TRUE(label->IsLayoutNeeded());
    label->Update(0.0f);
    EXPECT_EQ(Texts(*label), (std::vector<std::string>{"aaaa bbbb", "cccc dddd"})) << "wrapped again at 100";
    EXPECT_FALSE(label->ArePositionsNeeded());
}

TEST_F(LabelLayoutTest, WithoutItsFontALabelKeepsItsLinesAndTriesAgain)
{
    auto label = MakeLabel<CLabel>("l", "first", 100.0f, 100.0f);
    label->Update(0.0f);
    label->SetFont("Missing");
    label->SetTranslatedCaption("second");
    label->Update(0.0f);
    EXPECT_EQ(Texts(*label), (std::vector<std::string>{"first"}));
    EXPECT_TRUE(label->IsLayoutNeeded());
    label->SetFont("Default");
    label->Update(0.0f);
    EXPECT_EQ(Texts(*label), (std::vector<std::string>{"second"}));
}

TEST_F(LabelLayoutTest, TextParagraphsAreSpacedApart)
{
    auto text = MakeLabel<CText>("t", "a\\nb\\nc", 100.0f, 200.0f);
    text->Update(0.0f);
    Edit(*text, "Paragraph Spacing", "10");
    EXPECT_FALSE(text->IsLayoutNeeded()) << "spacing only repositions";
    EXPECT_EQ(Tops(*text), (std::vector<float>{0.0f, 30.0f, 60.0f}));
    EXPECT_EQ(text->GetLineParagraphs(), (std::vector<int32_t>{0, 1, 2}));

    // An empty paragraph gives no line but keeps its index.
    text->SetTranslatedCaption("a\\n\\nb");
    EXPECT_EQ(Tops(*text), (std::vector<float>{0.0f, 40.0f}));
    EXPECT_EQ(text->GetLineParagraphs(), (std::vector<int32_t>{0, 2}));
}

TEST_F(LabelLayoutTest, ClampedTextMovesAWholeParagraphOn)
{
    auto text = MakeLabel<CText>("t", "aaa bbb\\nccc ddd\\neee", 50.0f, 70.0f);
    text->BoolFields() |= CBaseLabel::ClampTextFlag;
    auto next = MakeLabel<CLabel>("n", "own", 100.0f, 100.0f);
    text->SetNextLabel(next);
    uint32_t overflow = 0;
    text->LayOutText(&overflow);
    EXPECT_EQ(Texts(*text), (std::vector<std::string>{"aaa", "bbb"})) << "ddd would fit, ccc's paragraph not";
    EXPECT_EQ(overflow, 8u) << "the start of the second paragraph";
    EXPECT_EQ(next->GetOverflowText(), "ccc ddd\neee");
    EXPECT_EQ(next->GetLineCount(), 2u);

    // The spacing counts once for a change of paragraph, empty ones included.
    text->SetTranslatedCaption("aaa\\n\\nbbb");
    Edit(*text, "Paragraph Spacing", "15");
    text->LayOutText(&overflow);
    EXPECT_EQ(Texts(*text), (std::vector<std::string>{"aaa", "bbb"})) << "20 + 15 + 20 <= 70";
    EXPECT_EQ(overflow, 0xFFFFFFFFu);
    EXPECT_TRUE(next->GetOverflowText().empty());
}

TEST_F(LabelLayoutTest, AMarginLabelGivesUpItsMarginStepByStep)
{
    std::string words;
    for (int i = 0; i < 100; ++i)
        words += i ? " a" : "a";
    auto label = MakeLabel<CMarginLabel>("m", words, 500.0f, 1000.0f);
    label->LayOutText();
    ASSERT_FALSE(label->IsLayoutNeeded()) << "fits at 400";
    // Lower than those lines now: each pass gives up more margin, wrapping
    // at 420, 440 ... 500: first lines of 41, 43 ... 49 bytes.
    ASSERT_TRUE(label->SetPropertyText("", "Height", "30"));
    std::vector<size_t> firstLines{label->GetLineText(0).size()};
    for (int pass = 0; pass < 5; ++pass)
    {
        EXPECT_EQ(label->IsLayoutNeeded(), pass > 0);
        label->LayOutText();
        firstLines.push_back(label->GetLineText(0).size());
    }
    EXPECT_EQ(firstLines, (std::vector<size_t>{39, 41, 43, 45, 47, 49}));
    EXPECT_FALSE(label->IsLayoutNeeded()) << "no margin left: it stops, laid out";
    label->Update(0.0f);
    EXPECT_EQ(label->GetLineText(0).size(), 49u);

    label->SetTranslatedCaption("a a a");
    label->Update(0.0f);
    EXPECT_FALSE(label->IsLayoutNeeded());
    EXPECT_EQ(label->GetLayoutScale(), 1.0f);

    Edit(*label, "Margin", "0.7");
    EXPECT_EQ(label->GetMargin(), 0.5f);
    Edit(*label, "Margin", "-1");
    EXPECT_EQ(label->GetMargin(), 0.0f);
}

TEST_F(LabelLayoutTest, AMarginLabelShowsItsOwnCaptionOnly)
{
    auto label = MakeLabel<CMarginLabel>("m", "mine", 500.0f, 30.0f);
    WidgetServices().m_Translate = [](const std::string& key, std::string& out)
    {
        out = key == "KEY" ? "translated" : key;
        return key == "KEY";
    };
    label->SetCaption("KEY");
    label->Update(0.0f);
    EXPECT_EQ(Texts(*label), (std::vector<std::string>{"translated"}));
}

TEST_F(LabelLayoutTest, ABackgroundFramesTheText)
{
    auto label = MakeLabel<CLabelWithBackground>("b", "abc\\nabcdef", 200.0f, 100.0f);
    label->SetColor(color{1.0f, 1.0f, 1.0f, 0.5f});
    label->SetBackgroundTexture("frame.png");
    label->Update(0.0f);
    ASSERT_EQ(label->GetBackgrounds().size(), 1u);
    const auto& background = label->GetBackgrounds()[0];
    EXPECT_EQ(background->GetWidth(), 120.0f) << "60 wider than the widest line";
    EXPECT_EQ(background->GetHeight(), 40.0f) << "20 taller than one line";
    EXPECT_EQ(background->GetTransform()->m[12], -30.0f);
    EXPECT_EQ(background->GetTransform()->m[13], -10.0f);
    EXPECT_FLOAT_EQ(background->GetColor().a, 0.3f);
    EXPECT_EQ(background->GetImageName(), "frame.png");
    EXPECT_EQ(dynamic_cast<IGfxImage2D*>(label->GetGfxObjects().front().get()), background.get())
        << "beneath the text";

    label->SetBackgroundTexture("");
    EXPECT_TRUE(label->GetBackgrounds().empty());
    EXPECT_EQ(label->GetGfxObjects().size(), 2u) << "detached: only the two lines remain";
}

TEST_F(LabelLayoutTest, PerLineBackgroundsLeaveEmptyLinesBare)
{
    auto label = MakeLabel<CLabelWithBackground>("b", "ab\\n\\nabcd", 200.0f, 100.0f);
    label->SetBackgroundTexture("frame.png");
    Edit(*label, "Background per text line", "true");
    label->Update(0.0f);
    ASSERT_EQ(label->GetBackgrounds().size(), 3u);
    EXPECT_EQ(label->GetBackgrounds()[0]->GetWidth(), 80.0f);
    EXPECT_EQ(label->GetBackgrounds()[2]->GetWidth(), 100.0f);
    EXPECT_EQ(label->GetBackgrounds()[2]->GetTransform()->m[13], 30.0f) << "the third line at 40";
    EXPECT_GT(label->GetBackgrounds()[0]->GetColor().a, 0.0f);
    EXPECT_EQ(label->GetBackgrounds()[1]->GetColor().a, 0.0f) << "the empty line";

    Edit(*label, "Background per text line", "false");
    EXPECT_EQ(label->GetBackgrounds().size(), 1u);
}
} // namespace
} // namespace ox::test
