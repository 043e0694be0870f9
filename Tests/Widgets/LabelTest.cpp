#include "HierarchyAndObjects/HierarchyObject.h"
#include "LogCapture.h"
#include "RTTI/FunctionTypeInfo.h"
#include "WidgetTestClasses.h"
#include "WidgetTestSupport.h"
#include "Widgets/CommentLabel.h"
#include "Widgets/EditBox.h"
#include "Widgets/SimpleLabels.h"
#include "Widgets/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ox::test
{
namespace
{
class CCollectingReporter final : public ITriggerConnectionReporter
{
public:
    void Report(const std::string& category, const std::string& message, int, const VELL_GUID&) override
    {
        m_Reports.push_back(category + ": " + message);
    }
    std::vector<std::string> m_Reports;
};

class LabelTest : public WidgetSceneTest
{
protected:
    std::shared_ptr<CLabel> MakeLabel(const std::string& name, const std::string& caption,
                                      float width = 100.0f, float height = 100.0f)
    {
        auto label = Make<CLabel>(name);
        label->SetWidth(width);
        label->SetHeight(height);
        label->SetTranslatedCaption(caption);
        return label;
    }

    static std::vector<std::string> LineTexts(const CBaseLabel& label)
    {
        std::vector<std::string> texts;
        for (const auto& line : label.GetLines())
            texts.push_back(line->GetText());
        return texts;
    }
};

TEST_F(LabelTest, AnEscapedLineFeedBreaksTheLine)
{
    auto label = MakeLabel("l", "ab\\ncd");
    EXPECT_EQ(label->GetLineCount(), 2u);
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"ab", "cd"}));
}

TEST_F(LabelTest, ClampedTextOverflowsIntoTheNextLabel)
{
    auto first = MakeLabel("first", "aa\\nbb\\ncc\\ndd", 100.0f, 50.0f);
    first->BoolFields() |= CBaseLabel::ClampTextFlag;
    auto second = MakeLabel("second", "own");
    first->SetNextLabel(second);

    uint32_t overflow = 0;
    first->LayOutText(&overflow);
    EXPECT_EQ(LineTexts(*first), (std::vector<std::string>{"aa", "bb"}));
    EXPECT_EQ(overflow, 6u) << "the start of the third line";
    EXPECT_EQ(second->GetLineCount(), 2u);
    EXPECT_EQ(LineTexts(*second), (std::vector<std::string>{"cc", "dd"}));

    first->SetTranslatedCaption("short");
    first->LayOutText();
    EXPECT_TRUE(second->GetOverflowText().empty());
    EXPECT_EQ(second->GetLineCount(), 1u);
    EXPECT_EQ(LineTexts(*second), (std::vector<std::string>{"own"})) << "its own caption again";
}

TEST_F(LabelTest, ALoopOfNextLabelsHandsNothingRoundAndGathersOnce)
{
    auto a = MakeLabel("a", "one\\ntwo", 100.0f, 20.0f);
    auto b = MakeLabel("b", "bee", 100.0f, 20.0f);
    auto c = MakeLabel("c", "sea", 100.0f, 20.0f);
    a->SetNextLabel(b);
    b->SetNextLabel(c);
    c->SetNextLabel(b); // A, B, C, B...
    a->BoolFields() |= CBaseLabel::ClampTextFlag;
    a->LayOutText();
    EXPECT_TRUE(b->GetOverflowText().empty()) << "the chain after A loops";

    std::vector<std::pair<std::string, std::string>> pairs;
    a->GatherFontTexts(pairs);
    size_t handed = 0;
    for (const auto& pair : pairs)
        handed += pair.second == "one\\ntwo";
    EXPECT_EQ(handed, 3u) << "B and C once each, and A's own text";
}

TEST_F(LabelTest, VerticalAlignmentPlacesTheLines)
{
    struct SCase
    {
        EVerticalAlign::TYPE align;
        const char* caption;
        float height;
        std::vector<float> offsets;
    };
    const SCase cases[] = {
        {EVerticalAlign::CENTER, "a\\nb", 100.0f, {30.0f, 50.0f}},
        {EVerticalAlign::BOTTOM, "a\\nb", 100.0f, {60.0f, 80.0f}},
        {EVerticalAlign::SPREAD, "a\\nb\\nc", 100.0f, {0.0f, 40.0f, 80.0f}},
        {EVerticalAlign::NONE, "a\\nb", 100.0f, {0.0f, 0.0f}},
        {EVerticalAlign::TOP, "a\\nb", 100.0f, {0.0f, 20.0f}},
        // Lower than one line: signed arithmetic spreads upwards.
        {EVerticalAlign::SPREAD, "a\\nb", 10.0f, {0.0f, -10.0f}},
    };
    for (const SCase& c : cases)
    {
        auto label = MakeLabel("l", c.caption, 100.0f, c.height);
        label->SetVerticalAlign(c.align);
        std::vector<float> offsets;
        for (uint32_t i = 0; i < label->GetLineCount(); ++i)
            offsets.push_back(label->GetLineTop(i));
        EXPECT_EQ(offsets, c.offsets) << "align " << c.align;
    }
}

TEST_F(LabelTest, HorizontalAlignmentRoundsWidths)
{
    auto label = MakeLabel("l", "x", 100.4f);
    ASSERT_EQ(label->GetLineCount(), 1u);
    m_Texts.back()->m_Width = 30.6f;
    const std::pair<EHorizontalAlign::TYPE, float> cases[] = {
        {EHorizontalAlign::RIGHT, 69.0f}, {EHorizontalAlign::CENTER, 34.0f}, {EHorizontalAlign::LEFT, 0.0f}};
    for (const auto& [align, offset] : cases)
    {
        label->SetHorizontalAlign(align);
        EXPECT_EQ(label->GetLineOffsetX(0), offset) << align;
    }
    label->SetHorizontalAlign(EHorizontalAlign::RIGHT);
    label->PreRender();
    EXPECT_EQ(label->GetLines()[0]->GetHorizontalAlign(), 2) << "the drawable's code for right";
    EXPECT_FLOAT_EQ(label->GetLines()[0]->GetTransform()->m[12], 69.0f);
}

TEST_F(LabelTest, TextLinesSpreadOverTheHeight)
{
    auto text = Make<CText>("t");
    text->SetWidth(100.0f);
    text->SetHeight(100.0f);
    text->SetTranslatedCaption("a\\nb");
    text->SetVerticalAlign(EVerticalAlign::CENTER);
    ASSERT_EQ(text->GetLineCount(), 2u);
    EXPECT_EQ(text->GetLineTop(0), 30.0f);
    EXPECT_EQ(text->GetLineTop(1), 50.0f);
    text->SetVerticalAlign(EVerticalAlign::BOTTOM);
    EXPECT_EQ(text->GetLineTop(1), 80.0f);
    text->SetTranslatedCaption("a\\nb\\nc");
    text->SetVerticalAlign(EVerticalAlign::SPREAD);
    EXPECT_EQ(text->GetLineTop(0), 0.0f);
    EXPECT_EQ(text->GetLineTop(2), 80.0f) << "the last line ends at the bottom";
    EXPECT_EQ(text->GetLineTop(3), 0.0f) << "beyond the lines";
}

TEST_F(LabelTest, ALoadingLabelPlacesItsLinesByThePrefix)
{
    auto label = Make<CLoadingLabel>("l"); // prefix "Loading": 70 pixels
    label->SetWidth(171.0f);
    label->SetTranslatedCaption("Loading...");
    ASSERT_EQ(label->GetLineCount(), 1u);
    EXPECT_EQ(label->GetLineOffsetX(0), 0.0f) << "left";
    label->SetHorizontalAlign(EHorizontalAlign::CENTER);
    EXPECT_EQ(label->GetLineOffsetX(0), 35.0f) << "without a font the line's own width counts";
    m_Texts.back()->m_Font = m_Font;
    EXPECT_EQ(label->GetLineOffsetX(0), 50.0f) << "the prefix alone, half of 101 cut";
    label->SetHorizontalAlign(EHorizontalAlign::RIGHT);
    EXPECT_EQ(label->GetLineOffsetX(0), 101.0f);
}

TEST_F(LabelTest, AnEditBoxAsksItsFontForTypedCharacters)
{
    auto box = Make<CEditBox>("e");
    EXPECT_TRUE(box->IsCharacterSupported('a'));
    EXPECT_FALSE(box->IsCharacterSupported(0xE000)) << "the font has no glyph for it";
}

TEST_F(LabelTest, AnEditedCaptionIsLaidOutAgainAndACommentRemembersItsLook)
{
    auto context = Make<CContextLabel>("c");
    auto debug = Make<CDebugLabel>("d");
    for (CBaseLabel* label : {static_cast<CBaseLabel*>(context.get()), static_cast<CBaseLabel*>(debug.get())})
    {
        label->SetWidth(100.0f);
        label->PreRender();
        ASSERT_FALSE(label->IsLayoutNeeded());
        label->OnPropertyChange(*label->GetTypeInfo()->FindFieldRaw("Caption"));
        EXPECT_TRUE(label->IsLayoutNeeded()) << label->GetTypeInfo()->GetName();
    }

    auto comment = Make<CCommentLabel>("k");
    comment->SetColor(color{0.5f, 0.25f, 1.0f, 1.0f});
    comment->OnLoad();
    EXPECT_EQ(comment->GetDefaultFont(), "Default");
    EXPECT_EQ(comment->GetDefaultColor().g, 0.25f);
}

TEST_F(LabelTest, FittingTheLabelToItsText)
{
    auto label = MakeLabel("l", "a\\nb\\nc");
    label->SetLineSpacing(4.0f);
    label->AdjustHeightToText();
    EXPECT_FLOAT_EQ(label->GetHeight(), 68.0f);
    label->SetTranslatedCaption("");
    label->AdjustHeightToText();
    EXPECT_FLOAT_EQ(label->GetHeight(), 0.0f) << "no line, no height";

    label->SetTranslatedCaption(" ab \\nabcd ");
    label->AdjustWidthToText();
    EXPECT_FLOAT_EQ(label->GetWidth(), 40.0f);
    label->SetTranslatedCaption("");
    label->AdjustWidthToText();
    EXPECT_FLOAT_EQ(label->GetWidth(), 0.0f);
}

TEST_F(LabelTest, TranslationFollowsTheCaptionSetter)
{
    WidgetServices().m_Translate = [](const std::string& key, std::string& out)
    {
        out = key == "KEY" ? "translated" : key;
        return key == "KEY";
    };
    auto label = MakeLabel("l", "KEY");
    EXPECT_EQ(label->GetLineCount(), 1u);
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"KEY"}))
        << "a translated caption is shown as given";
    label->SetCaption("KEY");
    EXPECT_TRUE(label->IsTranslated());
    EXPECT_EQ(label->GetLineCount(), 1u);
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"translated"}));
}

TEST_F(LabelTest, ADictionaryCaptionFollowsALanguageChangeOnTheNextFrame)
{
    std::map<std::string, std::string> dictionary{{"GREETING", "Hello"}};
    WidgetServices().m_Translate = [&](const std::string& key, std::string& out)
    {
        const auto it = dictionary.find(key);
        out = it != dictionary.end() ? it->second : key;
        return it != dictionary.end();
    };
    WidgetServices().m_IsDictionaryText = [&](const std::string& text)
    { return dictionary.count(text) != 0; };
    auto key = MakeLabel("key", "");
    key->SetCaption("GREETING");
    auto plain = MakeLabel("plain", "", 200.0f);
    plain->SetCaption("Unknown words");
    for (const auto& label : {key, plain})
        label->Update(0.0f);
    EXPECT_EQ(LineTexts(*key), (std::vector<std::string>{"Hello"}));

    dictionary["GREETING"] = "Bonjour"; // the language changes
    dictionary["Unknown words"] = "Mots inconnus";
    for (const auto& label : {key, plain})
        label->Update(0.0f);
    EXPECT_EQ(LineTexts(*key), (std::vector<std::string>{"Bonjour"})) << "the next frame shows it";
    EXPECT_EQ(LineTexts(*plain), (std::vector<std::string>{"Unknown words"}))
        << "a caption that was no dictionary text keeps no fingerprint";
}

TEST_F(LabelTest, DeprecatedFieldsOnlyWarn)
{
    auto label = MakeLabel("l", "");
    ScopedLogCapture log;
    label->LoadMissingField("Background", "", "x");
    label->LoadMissingField("Backgrounds", "", "x");
    const std::string expected =
        "Background in Label is deprecated! Use LabelWithBackground instead! Object " +
        label->GetNameAbsolute();
    EXPECT_EQ(log.Count(expected), 1u);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(LabelTest, TheEditorCheckReportsALabelThatFollowsItself)
{
    auto label = MakeLabel("l", "fits");
    label->SetNextLabel(label);
    auto reporter = std::make_shared<CCollectingReporter>();
    EXPECT_FALSE(label->CheckTriggerConnections(reporter));
    ASSERT_FALSE(reporter->m_Reports.empty());
    EXPECT_EQ(reporter->m_Reports[0], "Bad property usage: The property Next label cannot be set to itself! "
                                      "Reported in label " +
                                          label->GetNameAbsolute());

    auto narrow = MakeLabel("narrow", "wide text", 20.0f, 10.0f);
    reporter->m_Reports.clear();
    EXPECT_FALSE(narrow->CheckTriggerConnections(reporter));
    EXPECT_EQ(reporter->m_Reports.back(),
              "Text does not fit into label: " + narrow->GetNameAbsolute() + " - text is too high and wide");
}

TEST_F(LabelTest, AScriptCallOfSetCaptionReachesTheOverride)
{
    WidgetJournal().clear();
    auto label = Make<CJournalLabel>("j");
    const auto function = CJournalLabel::GetStaticTypeInfo()->FindFunction("SetCaption");
    ASSERT_TRUE(function);
    std::string result;
    ASSERT_TRUE(function->ExecCall({"hello"}, label.get(), &result));
    EXPECT_EQ(WidgetJournal(), (std::vector<std::string>{"j SetCaption hello"}));
}

} // namespace
} // namespace ox::test
