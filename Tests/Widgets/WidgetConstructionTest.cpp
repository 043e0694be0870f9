// What a new widget holds: the bits of the flags word each constructor sets
// or clears, and the initial values of the members that only their
// constructors name.

#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "RttiTestSupport.h"
#include "Widgets/Widget.h"
#include "Widgets/WidgetFader.h"

#include <gtest/gtest.h>

#include <string>

namespace ox::test
{
namespace
{
class WidgetConstructionTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureRegistered()); }

    static std::shared_ptr<CRttiClass> New(const char* className)
    {
        const std::shared_ptr<CClassTypeInfo> type = FindClassByName(className, true);
        EXPECT_TRUE(type) << className;
        return type ? type->CreateInstance(VELL_GUID(), "object") : nullptr;
    }
};
} // namespace

TEST_F(WidgetConstructionTest, ConstructorsSetAndClearTheirFlagBits)
{
    struct SCase
    {
        const char* className;
        uint32_t set;
        uint32_t clear;
    };
    const SCase cases[] = {
        {"CButton", 0x8, 0x10 | 0x800000},
        {"CSkewPanel", 0x8 | 0x40, 0x10},
        {"CFader", 0x8 | 0x40 | 0x2000, 0},
        {"CThunderFader", 0x8 | 0x40 | 0x2000, 0},
        {"CScrollArea", 0x8 | 0x100, 0x80},
        {"CContextLabel", 0x8 | 0x8000, 0x200 | 0x40000000},
        {"CLabelWithBackground", 0x8000 | 0x100000 | 0x400000, 0x200000},
        {"CFrameDecorator", 0, 0xFFFFFFFF},
        {"CParallaxWidgetLayer", 0, 0xFFFFFFFF},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.className);
        const std::shared_ptr<CRttiClass> object = New(c.className);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetBoolFields() & c.set, c.set);
        EXPECT_EQ(object->GetBoolFields() & c.clear, 0u);
    }
    EXPECT_NE(New("CDragWidget")->GetStateFlags() & OSF_WIDGET, 0u);
}

TEST_F(WidgetConstructionTest, NewObjectsHoldTheirInitialValues)
{
    struct SCase
    {
        const char* className;
        const char* group;
        const char* name;
        const char* text;
    };
    const SCase cases[] = {
        {"CScrollBar", "", "Top Arrow Source", "scroll_arrow.png"},
        {"CScrollBar", "", "Bottom Arrow Source", "scroll_arrow.png"},
        {"CScrollBar", "", "Slider Source", "scroll_slider.png"},
        {"CScrollBar", "", "Background Source", "scroll_background.png"},
        {"CScrollBar", "", "Foreground Source", ""},
        {"CScrollBar", "", "Bar Source", ""},
        {"CScrollBar", "", "Step", "0.1"},
        {"CScrollBar", "", "Slider Height", "17"},
        {"CScrollBar", "", "Flip Bottom Arrow", "1"},
        {"CScrollArea", "", "Auto Scroll Speed", "50"},
        {"CScrollArea", "", "Scrollbar Visible Time", "2"},
        {"CScrollImage", "", "Dots Position In Percent", "50:85"},
        {"CToolBox", "", "Show On Slot Activated", "1"},
        {"CToolBox", "", "ShowRatio", "1"},
        {"CToolBox", "", "Hide Anim Time", "1.5"},
        {"CSnapPanel", "Snap", "Top", "1"},
        {"CSnapPanel", "Snap", "Right", "1"},
        {"CSnapPanel", "", "Vertical tiling", "0"},
        {"CSlider", "", "States count", "3"},
        {"CSlider", "", "Slider speed", "1.2"},
        {"CThunderFader", "", "Max Time Up", "1"},
        {"CVersionLabel", "", "Append build date", "1"},
        {"CWidgetContainer", "", "Distribution Align", "1"},
        {"CRotationSynchronizer", "", "Multiplier", "1"},
        {"CUVPanel", "", "Coords (Bottom)", "1"},
        {"CUVPanelEx", "", "UV Speed", "0:0"},
        {"CLoadingLabel", "", "Prefix text", "Loading"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.className) + " " + c.name);
        const std::shared_ptr<CRttiClass> object = New(c.className);
        ASSERT_TRUE(object);
        std::string text;
        ASSERT_TRUE(object->GetPropertyText(c.group, c.name, text));
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(WidgetConstructionTest, DestroyingAFadingWidgetRunsNoEndActions)
{
    std::shared_ptr<CWidget> widget = ostra_dynamic_cast<CWidget>(New("CPanel"));
    ASSERT_TRUE(widget);
    widget->FadeOut(10.0f);
    ASSERT_TRUE(widget->GetFader());
    bool ended = false;
    widget->GetFader()->AddFinishCallback([&ended] { ended = true; });
    widget.reset();
    EXPECT_FALSE(ended);
}
} // namespace ox::test
