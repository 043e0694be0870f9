// Widgets in a running engine: the clickability test against the objects the
// hierarchy finds on top, and the click entries reached through the input
// queue.

#include "Input/InputKeyCodes.h"
#include "WidgetFixture.h"
#include "WidgetTestClasses.h"
#include "Widgets/WidgetHighlighter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox::test
{
namespace
{
using WidgetClickTest = WidgetFixture;

// The click triggers of the journal, in order.
std::vector<std::string> ClickLines()
{
    std::vector<std::string> clicks;
    for (const std::string& line : WidgetJournal())
        if (line.find("Click") != std::string::npos)
            clicks.push_back(line);
    return clicks;
}

TEST_F(WidgetClickTest, ACoveredWidgetIsNotClickableUntilOneSampleIsFree)
{
    const auto target = MakeAt<CJournalPanel>("target", 0.0f, 0.0f, 120.0f, 120.0f);
    float ratio = -1.0f;
    EXPECT_TRUE(target->IsClickable(ratio));
    EXPECT_EQ(ratio, 1.0f);

    // Created later, so on top: together they leave free only the corner
    // beyond (100, 100), where one sample of the 5 by 5 grid lies (100, 100).
    const auto upper = MakeAt<CJournalPanel>("upper", 0.0f, 0.0f, 120.0f, 99.0f);
    const auto lower = MakeAt<CJournalPanel>("lower", 0.0f, 99.0f, 99.0f, 21.0f);
    Frame();
    EXPECT_TRUE(target->IsClickable(ratio));
    EXPECT_FLOAT_EQ(ratio, 1.0f / 25.0f);

    lower->SetWidth(120.0f);
    Frame();
    EXPECT_FALSE(target->IsClickable(ratio)) << "fully covered after both grids";
    EXPECT_EQ(ratio, 0.0f);
}

TEST_F(WidgetClickTest, QueuedClicksRunTheClickTable)
{
    const auto widget = MakeAt<CJournalPanel>("w", 100.0f, 100.0f, 80.0f, 40.0f);
    const vec2 inside{120.0f, 110.0f};
    MouseMove(inside);
    Frame();
    struct SCase
    {
        int32_t button;
        std::vector<std::string> clicks;
    };
    const SCase cases[] = {
        {0, {"w OnMouseClick", "w OnMouseLeftClick", "w OnClick"}},
        {1, {"w OnMouseClick", "w OnMouseRightClick"}},
        {2, {"w OnMouseClick", "w OnMouseMiddleClick"}},
    };
    for (const SCase& c : cases)
    {
        WidgetJournal().clear();
        MouseDown(inside, c.button);
        Frame();
        MouseUp(inside, c.button);
        Frame();
        EXPECT_EQ(ClickLines(), c.clicks) << "button " << c.button;
    }

    WidgetJournal().clear();
    Tap(inside, 4);
    EXPECT_EQ(ClickLines(), (std::vector<std::string>{"w OnTouchClick", "w OnClick"}));
}
TEST_F(WidgetClickTest, AHighlightStoppedGentlyEndsByItsTimer)
{
    const auto widget = MakeAt<CJournalPanel>("w", 0.0f, 0.0f, 50.0f, 50.0f);
    widget->StartHighlighter(false);
    widget->StopHighlighter(false);
    Frame();
    EXPECT_TRUE(widget->IsHighlighted()) << "still ending";
    Run(CWidgetHighlighter::kEndingTime + 0.1f);
    EXPECT_FALSE(widget->IsHighlighted());
}
} // namespace
} // namespace ox::test
