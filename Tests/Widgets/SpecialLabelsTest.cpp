// The special labels on the engine fixture: the loading label's steps and
// placement, the dynamic label's placeholder, the version line and the
// run-time font label.

#include "Core/Vell.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/2D/IGfxText2D.h"
#include "Interfaces/Resources/IGfxFont.h"
#include "PropertyEdit.h"
#include "WidgetFixture.h"
#include "Widgets/SimpleLabels.h"
#include "Widgets/WidgetServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox::test
{
namespace
{
class SpecialLabelsTest : public WidgetFixture
{
protected:
    std::shared_ptr<CLoadingLabel> MakeLoading(float width)
    {
        auto label = MakeAt<CLoadingLabel>("loading", 0.0f, 0.0f, width, 40.0f);
        label->SetFont(kTestFont);
        return label;
    }

    // The captions after each of count frames of 0.6 s (one step each).
    std::vector<std::string> Steps(CBaseLabel& label, int count)
    {
        std::vector<std::string> captions;
        for (int i = 0; i < count; ++i)
        {
            Frame(0.6f);
            captions.push_back(label.GetCaption());
        }
        return captions;
    }

    void TearDown() override
    {
        CVersionLabel::SetBuildStamp("", "");
        WidgetFixture::TearDown();
    }
};

TEST_F(SpecialLabelsTest, LoadingLabelCyclesThroughTheDotsOneStepPerInterval)
{
    auto label = MakeLoading(300.0f);
    EXPECT_EQ(label->GetCaption(), "Loading");
    // Exactly "Time to change" is not yet past it.
    Frame(0.5f);
    EXPECT_EQ(label->GetCaption(), "Loading");
    const std::vector<std::string> expected = {"Loading",    "Loading.", "Loading..",
                                               "Loading...", "Loading",  "Loading."};
    EXPECT_EQ(Steps(*label, 6), expected);
}

TEST_F(SpecialLabelsTest, LoadingLabelGrowsAMultiByteProgressByCodePoint)
{
    auto label = MakeLoading(300.0f);
    EditProperty(*label, "Progress text", "\xE2\x80\xA6\xE2\x80\xA6"); // two "…"
    const std::vector<std::string> expected = {"Loading", "Loading\xE2\x80\xA6",
                                               "Loading\xE2\x80\xA6\xE2\x80\xA6", "Loading"};
    EXPECT_EQ(Steps(*label, 4), expected);
}

TEST_F(SpecialLabelsTest, LoadingLabelWithoutProgressShowsThePrefixEveryStep)
{
    auto label = MakeLoading(300.0f);
    EditProperty(*label, "Progress text", "");
    EditProperty(*label, "Prefix text", "Wait");
    EXPECT_EQ(label->GetCaption(), "Wait");
    EXPECT_EQ(Steps(*label, 3), (std::vector<std::string>{"Wait", "Wait", "Wait"}));
}

TEST_F(SpecialLabelsTest, LoadingLabelKeepsItsPrefixStillWhenAligned)
{
    // "Loading" is 70 pixels wide in the test font.
    struct Case
    {
        EHorizontalAlign::TYPE align;
        float width;
        float offset;
    };
    for (const Case& c :
         {Case{EHorizontalAlign::RIGHT, 200.0f, 130.0f}, Case{EHorizontalAlign::CENTER, 201.0f, 65.0f},
          Case{EHorizontalAlign::LEFT, 200.0f, 0.0f}})
    {
        auto label = MakeLoading(c.width);
        label->SetHorizontalAlign(c.align);
        for (int step = 0; step < 4; ++step)
        {
            Frame(0.6f);
            ASSERT_EQ(label->GetLines().size(), 1u);
            EXPECT_FLOAT_EQ(label->GetLines()[0]->GetTransform()->m[12], c.offset)
                << "align " << c.align << " caption " << label->GetCaption();
        }
        m_Scene->RemoveObject(label);
    }
}

TEST_F(SpecialLabelsTest, DynamicLabelShowsThePlaceholderOnlyInAToolHierarchy)
{
    const std::shared_ptr<CHierarchy> tool = m_Core->CreateHierarchy("tool", true);
    auto inTool = std::dynamic_pointer_cast<CDynamicLabel>(
        tool->CreateObject("dyn", CDynamicLabel::GetStaticTypeInfoRaw(), nullptr));
    ASSERT_TRUE(inTool);
    EXPECT_EQ(inTool->GetCaption(), "dynamic");
    auto inPlay = Make<CDynamicLabel>("dyn");
    EXPECT_EQ(inPlay->GetCaption(), "");
    tool->Finalize(1);
}

TEST_F(SpecialLabelsTest, VersionLabelBuildsItsLineFromPrefixDateAndBuild)
{
    CVersionLabel::SetBuildStamp("Dec 17 2026", "1234_main_56");
    auto label = Make<CVersionLabel>("version");
    EXPECT_EQ(label->GetCaption(), "Steam 20261217 1234_main_56");

    EditProperty(*label, "Append build date", "0");
    label->LayOutText();
    EXPECT_EQ(label->GetCaption(), "Steam 1234_main_56");

    EditProperty(*label, "Version label prefix", "Beta ");
    EditProperty(*label, "Append build date", "1");
    Frame();
    EXPECT_EQ(label->GetCaption(), "Beta Steam 20261217 1234_main_56");

    HierarchyServices().m_CurrentProject = nullptr;
    label->LayOutText();
    EXPECT_EQ(label->GetCaption(), "Beta  (error: no project) 20261217");

    WidgetServices().m_EditingMode = [] { return true; };
    label->LayOutText();
    EXPECT_EQ(label->GetCaption(), "(Runtime generated value)");
}

TEST_F(SpecialLabelsTest, VersionLabelReadsTheCompileDate)
{
    EXPECT_EQ(CVersionLabel::FormatBuildDate("Dec 17 2026"), "20261217");
    EXPECT_EQ(CVersionLabel::FormatBuildDate("Jan  5 2027"), "20270105");
    // Unreadable parts count as 0 instead of reading past the text.
    EXPECT_EQ(CVersionLabel::FormatBuildDate("anF 3 2026"), "20260003");
    EXPECT_EQ(CVersionLabel::FormatBuildDate(""), "00000000");
    // The month word is read to three letters at most: the rest stops the scan.
    EXPECT_EQ(CVersionLabel::FormatBuildDate("Septembre 1 2026"), "00000900");
}

TEST_F(SpecialLabelsTest, VersionLabelAsksForTheCharactersOfAnyVersion)
{
    auto label = Make<CVersionLabel>("version");
    std::vector<std::pair<std::string, std::string>> pairs;
    label->GatherFontTexts(pairs);
    const auto has = [&](const std::string& text)
    {
        for (const auto& [font, characters] : pairs)
            if (font == label->GetFont() && characters == text)
                return true;
        return false;
    };
    EXPECT_TRUE(has("0123456789"));
    EXPECT_TRUE(has("+-. /_!:;=@*[]()#%^&<>"));
    EXPECT_TRUE(has("0.1")); // the project's "Version"

    // The editor asking which font and characters the prefix field needs.
    std::vector<std::string> fonts;
    std::string text;
    EXPECT_TRUE(label->GetTextFontName("Version label prefix", 0, fonts, text));
    EXPECT_EQ(fonts, std::vector<std::string>{label->GetFont()});
    EXPECT_EQ(text,
              "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-. /_!:;=@*[]()#%^&<>0.1");
    fonts.clear();
    text.clear();
    label->GetTextFontName("Append build date", 0, fonts, text);
    EXPECT_EQ(text, "") << "other fields get the base answer";
}

TEST_F(SpecialLabelsTest, RuntimeFontLabelAddsMissingCharactersBeforeLayingOut)
{
    if (!HasUnicodeFont())
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const std::shared_ptr<IGfxFont> font = Font(kUnicodeFont);
    ASSERT_TRUE(font);
    const std::string text = "\xCE\xA9\xE2\x82\xAC"; // "Ω€"
    if (font->HasCharacters(text))
        GTEST_SKIP() << "the font already holds the characters";
    m_Scene->SetResourcesLoaded(true);
    auto label = MakeAt<CRuntimeFontLabel>("runtime", 0.0f, 0.0f, 200.0f, 40.0f);
    label->SetFont(kUnicodeFont);
    label->SetTranslatedCaption(text);
    EXPECT_TRUE(font->HasCharacters(text));
}

TEST_F(SpecialLabelsTest, RuntimeFontLabelOffersGamepadSelectionOnlyWithACaption)
{
    auto label = Make<CRuntimeFontLabel>("runtime");
    std::vector<int32_t> commands;
    label->GetGamepadCommands(commands);
    EXPECT_EQ(commands, (std::vector<int32_t>{2}));
    label->SetTranslatedCaption("Play");
    commands.clear();
    label->GetGamepadCommands(commands);
    EXPECT_EQ(commands, (std::vector<int32_t>{1, 2}));
}
} // namespace
} // namespace ox::test
