// The drag widget and the tool box in a running engine: the handle's light,
// the drawer's ends, its animations and slots, the outside touch and the two
// actions; input through the queue, frames of fixed length.

#include "Actions/ToolBoxActions.h"
#include "ControlJournal.h"
#include "LogCapture.h"
#include "WidgetFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox::test
{
namespace
{
class ToolBoxTest : public WidgetFixture
{
protected:
    void TearDown() override
    {
        WidgetFixture::TearDown();
        WidgetJournal().clear();
    }
    // The action lists and the triggers the tests follow, in order.
    static std::vector<std::string> Events(const std::vector<std::string>& keep)
    {
        return TakeJournalEvents(keep);
    }
    // A drawer at (100, 100), 200 wide, with slots of these heights stacked
    // from its top and a 20 high handle below them (its child).
    std::shared_ptr<CJournalToolBox> MakeDrawer(const std::vector<float>& heights, float ratio = 1.0f)
    {
        m_Box = MakeAt<CJournalToolBox>("box", 100.0f, 100.0f, 200.0f, 0.0f);
        float y = 0.0f;
        m_Slots.clear();
        for (const float height : heights)
        {
            m_Slots.push_back(MakeAt<CHierarchyObject2D>("slot" + std::to_string(m_Slots.size()), 0.0f, y,
                                                         200.0f, height, m_Box));
            y += height;
        }
        m_Box->SetHeight(y);
        m_Handle = MakeAt<CJournalDragWidget>("handle", 0.0f, y, 200.0f, 20.0f, m_Box);
        m_Box->SetSlotRoots(m_Slots);
        m_Box->SetDragWidget(m_Handle);
        m_Box->SetDragWidgetRoot(m_Handle);
        m_Box->SetShowRatio(ratio);
        return m_Box;
    }
    // Frames until the drawer rests; the seconds it moved.
    float RunAnimation()
    {
        float seconds = 0.0f;
        while (m_Box->GetAnimationState() != CToolBox::AnimNone && seconds < 10.0f)
        {
            Frame();
            seconds += kFrameSeconds;
        }
        return seconds;
    }

    std::shared_ptr<CJournalToolBox> m_Box;
    std::shared_ptr<CJournalDragWidget> m_Handle;
    std::vector<std::shared_ptr<CHierarchyObject2D>> m_Slots;
};

const std::vector<std::string> kShowHide{"OnToolBoxShow", "OnToolBoxHide"};

TEST_F(ToolBoxTest, TheHandleLightsUpOnceWhilePressedAndTurnsOffOnceAfter)
{
    const auto handle = MakeAt<CJournalDragWidget>("handle", 100.0f, 100.0f, 100.0f, 40.0f);
    WidgetJournal().clear();
    // A touch press, a drag away, a release.
    TouchBegin(1, vec2{150.0f, 120.0f});
    Frames(30);
    for (int i = 1; i <= 10; ++i)
    {
        TouchMove(1, vec2{150.0f + 20.0f * static_cast<float>(i), 120.0f});
        Frame();
    }
    TouchEnd(1, vec2{350.0f, 120.0f});
    Frames(5);
    EXPECT_EQ(Events({"OnLightUp", "OnTurnOff"}),
              (std::vector<std::string>{"handle actions OnLightUp", "handle actions OnTurnOff"}));
    EXPECT_FALSE(handle->IsLit());

    // Onto the handle and off again within one frame: nothing.
    handle->MouseEnter(nullptr, vec2{});
    handle->MouseLeave(nullptr, vec2{});
    Frame();
    EXPECT_TRUE(Events({"OnLightUp", "OnTurnOff"}).empty());
    // A tap is no press.
    SGestureEventInfo tap;
    tap.type = EGestureType::Tap;
    handle->GestureStart(&tap);
    EXPECT_FALSE(handle->IsPressed());
}

TEST_F(ToolBoxTest, ACancelledDragLeavesTheHandleAtTheLastDraggedPoint)
{
    const auto handle = MakeAt<CDragWidget>("handle", 100.0f, 100.0f, 100.0f, 40.0f);
    SDragGestureEventInfo drag;
    drag.position = vec2{300.0f, 200.0f};
    handle->HandleDragStart(drag);
    EXPECT_TRUE(handle->IsDragging());
    handle->HandleDragUpdate(drag);
    drag.position = vec2{400.0f, 300.0f};
    handle->HandleDragCancel(drag);
    EXPECT_FALSE(handle->IsDragging());
    EXPECT_FLOAT_EQ(handle->GetPositionAbsolute().x, 300.0f);
    handle->HandleDragStart(drag);
    handle->HandleDragEnd(drag);
    EXPECT_FLOAT_EQ(handle->GetPositionAbsolute().x, 400.0f);
}

TEST_F(ToolBoxTest, TheSavedRatioChoosesWhichEndThePositionIs)
{
    for (const float ratio : {1.0f, 0.0f})
    {
        SCOPED_TRACE(ratio);
        const auto box = MakeAt<CToolBox>("box", 0.0f, 100.0f, 50.0f, 80.0f);
        box->SetShowRatio(ratio);
        box->UpdateShowPositions();
        EXPECT_FLOAT_EQ(box->GetShownPosition().y, ratio > 0.5f ? 100.0f : 180.0f);
        EXPECT_FLOAT_EQ(box->GetHiddenPosition().y, ratio > 0.5f ? 20.0f : 100.0f);
    }
}

TEST_F(ToolBoxTest, ALoadedDrawerEndsClosedAfterItsLayoutSnappedItOpen)
{
    MakeDrawer({50.0f, 30.0f});
    WidgetJournal().clear();
    m_Box->OnLoad();
    EXPECT_EQ(Events(kShowHide),
              (std::vector<std::string>{"box OnToolBoxShow", "box actions OnToolBoxShow", "box OnToolBoxHide",
                                        "box actions OnToolBoxHide"}));
    EXPECT_FLOAT_EQ(m_Box->GetShowRatio(), 0.0f);
    EXPECT_FLOAT_EQ(m_Box->GetPosition().y, 20.0f);
    EXPECT_FLOAT_EQ(m_Box->GetHeight(), 80.0f);
    // The handle rode along.
    EXPECT_FLOAT_EQ(m_Handle->GetPositionAbsolute().y, 100.0f);
}

TEST_F(ToolBoxTest, OpeningAndClosingTakeTheShareOfVisibleSlots)
{
    MakeDrawer({40.0f, 40.0f});
    m_Box->OnLoad();
    m_Box->Show(false, false);
    EXPECT_NEAR(RunAnimation(), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(m_Box->GetShowRatio(), 1.0f);
    EXPECT_FLOAT_EQ(m_Box->GetPosition().y, 100.0f);
    m_Box->StartHiding();
    EXPECT_NEAR(RunAnimation(), 1.5f, 0.02f);
    EXPECT_FLOAT_EQ(m_Box->GetPosition().y, 20.0f);

    // Half of the slots visible: half the times.
    m_Slots[1]->Hide();
    EXPECT_FLOAT_EQ(m_Box->GetDurationFactor(), 0.5f);
    m_Box->Show(false, false);
    EXPECT_FLOAT_EQ(m_Box->GetShowAnimationDuration(), 0.25f);
    EXPECT_NEAR(RunAnimation(), 0.25f, 0.02f);
    m_Box->StartHiding();
    EXPECT_FLOAT_EQ(m_Box->GetShowAnimationDuration(), 0.75f);
}

TEST_F(ToolBoxTest, AClickOnTheHandleOpensUpToHalfAndClosesAbove)
{
    MakeDrawer({80.0f});
    m_Box->OnLoad();
    struct SCase
    {
        float ratio;
        uint8_t state;
    };
    for (const SCase c : {SCase{0.5f, CToolBox::AnimShowing}, SCase{0.51f, CToolBox::AnimHiding},
                          SCase{0.0f, CToolBox::AnimShowing}, SCase{1.0f, CToolBox::AnimHiding}})
    {
        SCOPED_TRACE(c.ratio);
        m_Box->SetShowRatio(c.ratio);
        m_Box->OnWidgetClick(vec2{});
        EXPECT_EQ(m_Box->GetAnimationState(), c.state);
    }
    // Through the queue: the handle's "OnClick" reaches the closed drawer.
    m_Box->HideInstantly();
    WidgetJournal().clear();
    Click(vec2{200.0f, 110.0f});
    EXPECT_EQ(m_Box->GetAnimationState(), CToolBox::AnimShowing);
    RunAnimation();
    EXPECT_EQ(Events(kShowHide),
              (std::vector<std::string>{"box OnToolBoxShow", "box actions OnToolBoxShow"}));
}

TEST_F(ToolBoxTest, ADraggedHandleMovesTheDrawerAlongItsLineAndSettlesAtTheNearerEnd)
{
    MakeDrawer({80.0f});
    m_Box->OnLoad();
    // Hidden at y 20; the handle at 100..120. Dragged down by 50 of 80.
    Drag(vec2{200.0f, 110.0f}, vec2{200.0f, 160.0f}, 10);
    EXPECT_NEAR(m_Box->GetPosition().x, 100.0f, 1e-4f) << "only along its line";
    EXPECT_EQ(m_Box->GetAnimationState(), CToolBox::AnimShowing);
    RunAnimation();
    EXPECT_FLOAT_EQ(m_Box->GetShowRatio(), 1.0f);
    EXPECT_FLOAT_EQ(m_Handle->GetPositionAbsolute().y, 180.0f);

    // Released when already open: the shown notification again, no move.
    WidgetJournal().clear();
    SDragGestureEventInfo drag;
    drag.position = vec2{200.0f, 190.0f};
    m_Box->OnWidgetDragStart(&drag);
    m_Box->OnWidgetDragEnd(&drag);
    EXPECT_EQ(m_Box->GetAnimationState(), CToolBox::AnimNone);
    EXPECT_EQ(Events(kShowHide),
              (std::vector<std::string>{"box OnToolBoxShow", "box actions OnToolBoxShow"}));
}

TEST_F(ToolBoxTest, ATouchOutsideAnOpenDrawerClosesItOneInsideKeepsItOpen)
{
    MakeDrawer({80.0f});
    m_Box->OnLoad();
    m_Box->Show(true, false);
    ASSERT_TRUE(m_Box->IsListening());
    SGestureEventInfo touch;
    touch.type = EGestureType::FirstTouch;
    for (const vec2 inside : {vec2{150.0f, 150.0f}, vec2{150.0f, 190.0f}})
    {
        touch.position = inside;
        m_Box->OnInputGesturePossible(nullptr, touch);
        EXPECT_EQ(m_Box->GetAnimationState(), CToolBox::AnimNone);
    }
    // A touched object inside the box keeps it open wherever the point is.
    touch.position = vec2{900.0f, 700.0f};
    m_Box->OnInputGesturePossible(m_Handle, touch);
    EXPECT_EQ(m_Box->GetAnimationState(), CToolBox::AnimNone);

    // Through the queue: a tap elsewhere.
    Tap(vec2{800.0f, 600.0f});
    Frame();
    EXPECT_EQ(m_Box->GetAnimationState(), CToolBox::AnimHiding);
    EXPECT_FALSE(m_Box->IsListening());
}

TEST_F(ToolBoxTest, ASlotThatAppearsReStacksAndOpensTheDrawer)
{
    // The first layout never counts as a growth.
    const auto first = MakeAt<CToolBox>("first", 0.0f, 0.0f, 10.0f, 10.0f);
    const auto only = MakeAt<CHierarchyObject2D>("only", 0.0f, 0.0f, 10.0f, 10.0f, first);
    first->SetSlotRoots({only});
    first->SetShowRatio(0.0f);
    first->ArrangeSlots();
    EXPECT_EQ(first->GetAnimationState(), CToolBox::AnimNone);

    // Six slots, three shown; the fourth appears.
    MakeDrawer({10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f});
    for (size_t i = 3; i < 6; ++i)
        m_Slots[i]->SetVisible(false);
    m_Box->OnLoad();
    m_Slots[3]->Show();
    EXPECT_FLOAT_EQ(m_Box->GetHeight(), 100.0f);
    EXPECT_FLOAT_EQ(m_Slots[3]->GetPosition().y, 60.0f);
    EXPECT_EQ(m_Box->GetAnimationState(), CToolBox::AnimShowing);
    EXPECT_FLOAT_EQ(m_Box->GetDurationFactor(), 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(m_Box->GetShowAnimationDuration(), 0.5f * 4.0f / 6.0f);
}

TEST_F(ToolBoxTest, ASlotOutsideTheBoxIsReportedAndStillUsed)
{
    MakeDrawer({30.0f});
    const auto stray = MakeAt<CHierarchyObject2D>("stray", 0.0f, 0.0f, 200.0f, 25.0f);
    m_Box->SetSlotRoots({m_Slots[0], stray});
    ScopedLogCapture log;
    m_Box->OnLoad();
    EXPECT_EQ(log.Count("ToolBox Slot 1 is not child of " + m_Box->GetNameAbsolute()), 1u);
    EXPECT_FLOAT_EQ(m_Box->GetHeight(), 55.0f);
}

TEST_F(ToolBoxTest, TheActionsOpenAndCloseTheirTarget)
{
    MakeDrawer({80.0f});
    m_Box->OnLoad();
    const auto show = Make<CShowToolBoxAction>("show");
    const auto hide = Make<CHideToolBoxAction>("hide");
    EXPECT_FALSE(show->FireAction()) << "no target";
    EXPECT_FALSE(hide->FireAction()) << "no target";
    WidgetJournal().clear();
    show->SetTarget(m_Box, true);
    EXPECT_TRUE(show->FireAction());
    EXPECT_FLOAT_EQ(m_Box->GetShowRatio(), 1.0f);
    hide->SetTarget(m_Box, false);
    EXPECT_TRUE(hide->FireAction());
    EXPECT_EQ(m_Box->GetAnimationState(), CToolBox::AnimHiding);
    hide->SetTarget(m_Box, true);
    EXPECT_TRUE(hide->FireAction());
    EXPECT_FLOAT_EQ(m_Box->GetShowRatio(), 0.0f);
    EXPECT_EQ(m_Box->GetAnimationState(), CToolBox::AnimNone);
    show->SetTarget(m_Box, false);
    EXPECT_TRUE(show->FireAction());
    EXPECT_EQ(m_Box->GetAnimationState(), CToolBox::AnimShowing);
    EXPECT_EQ(Events(kShowHide),
              (std::vector<std::string>{"box OnToolBoxShow", "box actions OnToolBoxShow", "box OnToolBoxHide",
                                        "box actions OnToolBoxHide"}));
}
} // namespace
} // namespace ox::test
