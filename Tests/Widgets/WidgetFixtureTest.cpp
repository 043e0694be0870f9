// The shared widget fixture itself: its fonts measure as documented, input
// pushed into the queue reaches widgets through the input manager, and the
// dictionary and language follow the test.

#include "WidgetFixture.h"
#include "Input/InputKeyCodes.h"
#include "Input/NewInput.h"
#include "Interfaces/Resources/IGfxFont.h"
#include "WidgetTestClasses.h"
#include "Widgets/WidgetServices.h"

#include <gtest/gtest.h>

namespace ox::test
{
namespace
{
using WidgetFixtureTest = WidgetFixture;

TEST_F(WidgetFixtureTest, FontsMeasureAsDocumented)
{
    const std::shared_ptr<IGfxFont> fixed = Font(kTestFont);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->MeasureText("abc", nullptr, nullptr), 30.0f);
    EXPECT_EQ(fixed->MeasureText("\xC3\xA9\xE4\xB8\x80", nullptr, nullptr), 20.0f); // é and an ideograph
    EXPECT_EQ(fixed->GetLineHeight(), 20);
    EXPECT_EQ(fixed->GetAscender(), 16);
    EXPECT_EQ(fixed->GetDescender(), -4);
    float positions[3] = {};
    float widths[3] = {};
    fixed->MeasureGlyphsRaw("xyz", 3, positions, widths);
    EXPECT_EQ(positions[2], 20.0f);
    EXPECT_EQ(widths[2], 10.0f);

    if (!HasUnicodeFont())
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const std::shared_ptr<IGfxFont> face = Font(kUnicodeFont);
    ASSERT_TRUE(face);
    const float wide = face->MeasureText("WWW", nullptr, nullptr);
    const float narrow = face->MeasureText("iii", nullptr, nullptr);
    EXPECT_GT(wide, narrow);
    EXPECT_GT(narrow, 0.0f);
}

TEST_F(WidgetFixtureTest, QueuedClicksReachTheWidgetUnderThePointer)
{
    const auto panel = MakeAt<CJournalPanel>("p", 100.0f, 100.0f, 50.0f, 40.0f);
    ASSERT_TRUE(panel);
    WidgetJournal().clear();
    Click(vec2{120.0f, 120.0f});
    EXPECT_EQ(WidgetJournalCount("p OnClick"), 1u);
    EXPECT_EQ(WidgetJournalCount("p OnMouseEnter"), 1u);
    WidgetJournal().clear();
    Click(vec2{160.0f, 120.0f}); // right of the panel
    EXPECT_EQ(WidgetJournalCount("p OnClick"), 0u);
}

TEST_F(WidgetFixtureTest, KeysAndTapsPassTheInputObject)
{
    KeyDown(EInputKeyCode::Shift);
    Frame();
    EXPECT_TRUE(m_Input->IsKeyPressed(EInputKeyCode::Shift));
    KeyUp(EInputKeyCode::Shift);
    Frame();
    EXPECT_FALSE(m_Input->IsKeyPressed(EInputKeyCode::Shift));

    const auto panel = MakeAt<CJournalPanel>("p", 0.0f, 0.0f, 50.0f, 50.0f);
    WidgetJournal().clear();
    Tap(vec2{10.0f, 10.0f});
    EXPECT_EQ(WidgetJournalCount("p OnTouchClick"), 1u);
    EXPECT_EQ(WidgetJournalCount("p OnClick"), 1u);
}

TEST_F(WidgetFixtureTest, DictionaryAndLanguageFollowTheTest)
{
    SetDictionary({{"HELLO", "Hello"}});
    EXPECT_EQ(Translate("HELLO"), "Hello");
    SetLanguage("de", {{"HELLO", "Hallo"}});
    EXPECT_EQ(Translate("HELLO"), "Hallo");
    EXPECT_EQ(WidgetLanguage(), "de") << "the core tells the widgets its language";
    vec2 offset;
    ASSERT_TRUE(WidgetServices().m_LoadInfoOffset);
    EXPECT_FALSE(WidgetServices().m_LoadInfoOffset(offset)) << "no load information is active";
    EXPECT_EQ(Translate("MISSING"), "MISSING");
}
} // namespace
} // namespace ox::test
