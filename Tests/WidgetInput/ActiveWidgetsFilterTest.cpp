// The active widgets filter: entries by priority, classes and widgets allowed
// or blocked, gesture narrowing and used widgets.

#include "Input/ActiveWidgetsFilter.h"
#include "GameObjects/ItemObject.h"
#include "WidgetInputTestSupport.h"

namespace ox::test
{
namespace
{
using P = EInputPriority::TYPE;

class ActiveWidgetsFilterTest : public WidgetInputFixture
{
protected:
    CActiveWidgetsFilter m_Filter;
};

TEST_F(ActiveWidgetsFilterTest, DecidesByTheHighestNonEmptyEntry)
{
    auto widget = MakeWidget("widget", 0, 0, 10);
    auto item = MakeWidget<CItemObject>("item", 0, 0, 10);
    struct SCase
    {
        const char* what;
        std::function<void(CActiveWidgetsFilter&)> setup;
        bool widgetActive;
        bool itemActive;
    };
    const SCase cases[] = {
        {"no entries", [](CActiveWidgetsFilter&) {}, true, true},
        {"a blocked base class", [](CActiveWidgetsFilter& f) { f.BlockClass("CWidget", P::TUTORIAL); }, false,
         false},
        {"an allowed widget beats its blocked class",
         [&](CActiveWidgetsFilter& f)
         {
             f.BlockClass("CWidget", P::TUTORIAL);
             f.AllowWidget(widget, P::TUTORIAL);
         },
         true, false},
        {"a class both allowed and blocked is allowed",
         [](CActiveWidgetsFilter& f)
         {
             f.BlockClass("CItemObject", P::DIALOG);
             f.AllowClass("CItemObject", P::DIALOG);
         },
         true, true},
        {"a blocked derived class beats an allowed base",
         [](CActiveWidgetsFilter& f)
         {
             f.AllowClass("CWidget", P::DIALOG);
             f.BlockClass("CItemObject", P::DIALOG);
         },
         true, false},
        {"only the highest entry counts",
         [](CActiveWidgetsFilter& f)
         {
             f.BlockClass("CWidget", P::MINIGAME);
             f.BlockClass("CItemObject", P::DIALOG);
         },
         true, false},
        {"an entry of gesture kinds alone is dropped when last",
         [](CActiveWidgetsFilter& f)
         {
             f.BlockClass("CItemObject", P::MINIGAME);
             f.SetGestureTypes({EGestureType::Tap}, P::DIALOG);
         },
         true, false},
        {"force-no-filter lets everything through",
         [](CActiveWidgetsFilter& f)
         {
             f.BlockClass("CWidget", P::DIALOG);
             f.SetForceNoFilter(true);
         },
         true, true},
    };
    for (const SCase& c : cases)
    {
        CActiveWidgetsFilter filter;
        c.setup(filter);
        EXPECT_EQ(filter.IsWidgetActive(widget.get()), c.widgetActive) << c.what;
        EXPECT_EQ(filter.IsWidgetActive(item.get()), c.itemActive) << c.what;
    }
}

TEST_F(ActiveWidgetsFilterTest, AGestureOnlyEntryStillNarrowsUntilItIsDropped)
{
    auto widget = MakeWidget("widget", 0, 0, 10);
    m_Filter.BlockClass("CItemObject", P::MINIGAME);
    m_Filter.SetGestureTypes({EGestureType::Tap, EGestureType::Drag}, P::DIALOG);
    CGestureTypeSet kinds{EGestureType::Tap, EGestureType::Grab, EGestureType::Drag};
    m_Filter.FilterGestureTypes(widget, kinds);
    EXPECT_EQ(kinds, (CGestureTypeSet{EGestureType::Tap, EGestureType::Drag}));

    EXPECT_EQ(m_Filter.GetDescription(), "MINIGAME") << "the empty DIALOG entry is dropped";
    kinds = {EGestureType::Tap, EGestureType::Grab};
    m_Filter.FilterGestureTypes(widget, kinds);
    EXPECT_EQ(kinds, (CGestureTypeSet{EGestureType::Tap, EGestureType::Grab})) << "MINIGAME narrows nothing";

    m_Filter.SetGestureTypes({EGestureType::Tap}, P::MINIGAME);
    m_Filter.AddUnrestrictedWidget(widget, P::MINIGAME);
    m_Filter.FilterGestureTypes(widget, kinds);
    EXPECT_EQ(kinds, (CGestureTypeSet{EGestureType::Tap, EGestureType::Grab})) << "unrestricted";
}

TEST_F(ActiveWidgetsFilterTest, DescriptionsAndUsedWidgets)
{
    EXPECT_EQ(m_Filter.GetDescription(), "NO FILTER");
    m_Filter.BlockClass("CWidget", P::MINIGAME);
    m_Filter.BlockClass("CWidget", P::TUTORIAL);
    EXPECT_EQ(m_Filter.GetDescription(), "TUTORIAL");
    EXPECT_STREQ(EInputPriority::ToString(4), "UNKNOWN");
    m_Filter.ClearPriority(P::TUTORIAL);
    EXPECT_EQ(m_Filter.GetDescription(), "MINIGAME");

    auto widget = MakeWidget("widget", 0, 0, 10);
    m_Filter.ClearAll();
    m_Filter.SetForceNoFilter(true);
    m_Filter.AddUsedWidget(widget);
    EXPECT_FALSE(m_Filter.IsWidgetActive(widget.get())) << "a dragged widget is never active";
    m_Filter.RemoveUsedWidget(widget);
    EXPECT_TRUE(m_Filter.IsWidgetActive(widget.get()));
}
} // namespace
} // namespace ox::test
