// Input events proxies keep a widget's calls balanced: hover, buttons,
// gestures and dragged-over notifications.

#include "Input/InputEventsProxy.h"
#include "WidgetInputTestSupport.h"

namespace ox::test
{
namespace
{
class InputEventsProxyTest : public WidgetInputFixture
{
protected:
    std::shared_ptr<CInputEventsProxy> Proxy(const std::shared_ptr<CWidget>& widget)
    {
        return std::make_shared<CInputEventsProxy>(widget, 1, m_Manager->GetActiveWidgetsFilter());
    }

    static SDragGestureEventInfo Drag(EGestureState state, vec2 position)
    {
        SDragGestureEventInfo drag;
        drag.type = EGestureType::Drag;
        drag.state = state;
        drag.position = position;
        return drag;
    }
};

TEST_F(InputEventsProxyTest, ADroppedProxyClosesWhatItOpened)
{
    auto widget = MakeWidget("w", 0, 0, 100);
    widget->m_Gestures = {EGestureType::Drag, EGestureType::LongPress};
    auto proxy = Proxy(widget);
    proxy->MouseEnter(nullptr, {5, 5});
    proxy->MouseButtonDown(0, {5, 5});
    proxy->MouseButtonDown(2, {5, 5});
    SDragGestureEventInfo drag = Drag(EGestureState::Began, {5, 5});
    proxy->OnGestureEvent(&drag);
    SGestureEventInfo press;
    press.type = EGestureType::LongPress;
    press.state = EGestureState::Began;
    proxy->OnGestureEvent(&press);
    Journal().clear();

    proxy.reset();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"w leave to -", "w up 1", "w up 3", "w DragCancel",
                                                   "w OnDragCancel", "w GestureCancel LongPress"}))
        << "a gesture entry fires no trigger";
    EXPECT_TRUE(m_Manager->GetActiveWidgetsFilter()->IsWidgetActive(widget.get())) << "no longer in use";
}

TEST_F(InputEventsProxyTest, ADestroyedWidgetHearsNothingMore)
{
    auto widget = MakeWidget("w", 0, 0, 100);
    widget->m_Gestures = {EGestureType::Drag};
    auto proxy = Proxy(widget);
    proxy->MouseEnter(nullptr, {5, 5});
    SDragGestureEventInfo drag = Drag(EGestureState::Began, {5, 5});
    proxy->OnGestureEvent(&drag);
    m_Scene->RemoveObject(widget);
    Journal().clear();
    drag.state = EGestureState::Updated;
    proxy->OnGestureEvent(&drag);
    proxy->MouseClick(0, {5, 5});
    proxy.reset();
    EXPECT_TRUE(Journal().empty());
}

TEST_F(InputEventsProxyTest, GrabsThatRefuseTheDropStayInProgress)
{
    auto widget = MakeWidget("w", 0, 0, 100);
    widget->m_Gestures = {EGestureType::Grab};
    widget->m_RefuseDrop = true;
    auto proxy = Proxy(widget);
    SGrabGestureEventInfo grab;
    grab.type = EGestureType::Grab;
    grab.state = EGestureState::Began;
    proxy->OnGestureEvent(&grab);
    grab.state = EGestureState::Ended;
    proxy->OnGestureEvent(&grab);
    EXPECT_TRUE(proxy->IsGestureActive(EGestureType::Grab));
    widget->m_RefuseDrop = false;
    grab.state = EGestureState::Ended;
    grab.doNotDrop = false;
    proxy->OnGestureEvent(&grab);
    EXPECT_FALSE(proxy->IsGestureActive(EGestureType::Grab));
    EXPECT_EQ(JournalCount("w OnGrabEnd"), 2u);
}

TEST_F(InputEventsProxyTest, DragsMoveTheRenderGroupUnlessTheHandlerKeepsIt)
{
    for (bool keep : {false, true})
    {
        auto widget = MakeWidget("w", 0, 0, 100);
        widget->m_Gestures = {EGestureType::Drag};
        widget->m_KeepRenderGroup = keep;
        widget->SetRenderGroup(static_cast<EVellRenderGroup::TYPE>(4));
        auto proxy = Proxy(widget);
        SDragGestureEventInfo drag = Drag(EGestureState::Began, {5, 5});
        proxy->OnGestureEvent(&drag);
        EXPECT_EQ(static_cast<int>(widget->GetRenderGroup()), keep ? 4 : 13);
        drag.state = EGestureState::Ended;
        proxy->OnGestureEvent(&drag);
        EXPECT_EQ(static_cast<int>(widget->GetRenderGroup()), 4);
    }
}

TEST_F(InputEventsProxyTest, DraggingFromAToBLeavesBeforeEnteringAndDropsAfterTheEnd)
{
    auto a = MakeWidget("A", 100, 0, 50);
    auto b = MakeWidget("B", 200, 0, 50);
    auto dragged = MakeWidget("D", 0, 0, 10);
    dragged->m_Gestures = {EGestureType::Drag};
    auto proxy = Proxy(dragged);
    SDragGestureEventInfo drag = Drag(EGestureState::Began, {0, 0});
    proxy->OnGestureEvent(&drag);
    for (vec2 at : {vec2{110, 10}, vec2{210, 10}})
    {
        drag.state = EGestureState::Updated;
        drag.position = at;
        proxy->OnGestureEvent(&drag);
    }
    drag.state = EGestureState::Ended;
    proxy->OnGestureEvent(&drag);
    EXPECT_LT(JournalIndex("A DraggedOverEnter D"), JournalIndex("A DraggedOverLeave D"));
    EXPECT_LT(JournalIndex("A DraggedOverLeave D"), JournalIndex("B DraggedOverEnter D"));
    EXPECT_LT(JournalIndex("D DragEnd"), JournalIndex("B DraggedOverDrop D"));
    EXPECT_EQ(JournalIndex("D DraggedOverEnter D"), -1) << "the dragged widget is never under itself";
    EXPECT_EQ(drag.dropTarget, b);
}

TEST_F(InputEventsProxyTest, ClicksCarryTheirButton)
{
    auto widget = MakeWidget("w", 0, 0, 100);
    auto proxy = Proxy(widget);
    proxy->MouseClick(1, {1, 1});
    proxy->Tap({1, 1});
    proxy->MouseClick(0, {1, 1});
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"w OnMouseClick", "w OnMouseRightClick", "w OnTouchClick",
                                        "w OnClick", "w OnMouseClick", "w OnMouseLeftClick", "w OnClick"}));
}
} // namespace
} // namespace ox::test
