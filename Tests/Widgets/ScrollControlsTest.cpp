// The scroll area and the scroll image in a running engine: drags through
// the input queue, glides, snapping, auto scroll, the bound bar and the
// carousel's pictures, frames of fixed length.

#include "ControlJournal.h"
#include "Input/NewInput.h"
#include "InputTestSupport.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/2D/IGfxWideImage2D.h"
#include "WidgetFixture.h"
#include "Widgets/ScrollImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox::test
{
namespace
{
class ScrollAreaControlTest : public WidgetFixture
{
protected:
    void TearDown() override
    {
        WidgetFixture::TearDown();
        WidgetJournal().clear();
    }
    // An area at (100, 100), 200 wide and areaHeight high, moving a child
    // content of contentHeight.
    void MakeArea(float areaHeight, float contentHeight, const std::string& autoScroll = "0")
    {
        m_Area = MakeAt<CJournalScrollArea>("area", 100.0f, 100.0f, 200.0f, areaHeight);
        m_Content = MakeAt<CHierarchyObject2D>("content", 0.0f, 0.0f, 200.0f, contentHeight, m_Area);
        m_Area->SetAnchor(m_Content);
        ASSERT_TRUE(m_Area->SetPropertyText("", "Auto Scroll", autoScroll));
        m_Area->OnLoad();
        m_Area->Show();
        Frame();
        WidgetJournal().clear();
    }
    // Frames until the glide ends; the seconds it ran.
    float RunGlide()
    {
        float seconds = 0.0f;
        while (m_Area->IsGliding() && seconds < 10.0f)
        {
            Frame();
            seconds += kFrameSeconds;
        }
        return seconds;
    }
    size_t Count(const std::string& line)
    {
        size_t count = 0;
        for (const std::string& entry : WidgetJournal())
            count += entry == line;
        return count;
    }

    std::shared_ptr<CJournalScrollArea> m_Area;
    std::shared_ptr<CHierarchyObject2D> m_Content;
};

TEST_F(ScrollAreaControlTest, AFastFlingGlidesTheCappedDistance)
{
    MakeArea(300.0f, 1000.0f);
    EXPECT_TRUE(m_Area->IsListenerRegistered());
    // 200 units up within a few frames, far above 950 units per second;
    // released in the frame of the last move.
    MouseMove(vec2{200.0f, 350.0f});
    Frame();
    MouseDown(vec2{200.0f, 350.0f});
    Frame();
    for (int i = 1; i <= 4; ++i)
    {
        MouseMove(vec2{200.0f, 350.0f - 50.0f * static_cast<float>(i)});
        if (i == 4)
            MouseUp(vec2{200.0f, 150.0f});
        Frame();
    }
    // Released at 200 (the release frame already took the glide's first step).
    ASSERT_TRUE(m_Area->IsGliding());
    EXPECT_NEAR(m_Area->GetGlideTarget(), 200.0f + 950.0f * 950.0f / 2000.0f, 0.01f);
    EXPECT_NEAR(m_Area->GetGlideDuration(), 0.95f, 1e-5f);
    EXPECT_NEAR(RunGlide(), 0.95f, 0.02f);
    EXPECT_NEAR(m_Area->GetScrollPosition(), 651.25f, 0.01f);
    EXPECT_NEAR(m_Content->GetPosition().y, -651.25f, 0.01f);
}

TEST_F(ScrollAreaControlTest, ASlowReleaseSettlesWhereTheFingerLeft)
{
    MakeArea(300.0f, 1000.0f);
    MouseMove(vec2{200.0f, 300.0f});
    Frame();
    MouseDown(vec2{200.0f, 300.0f});
    Frame();
    MouseMove(vec2{200.0f, 250.0f});
    Frame();
    // The last move: 1 unit in a quarter second, 4 units per second.
    MouseMove(vec2{200.0f, 249.0f});
    Frame(0.25f);
    MouseUp(vec2{200.0f, 249.0f});
    Frame();
    RunGlide();
    EXPECT_FLOAT_EQ(m_Area->GetScrollPosition(), 51.0f);
}

TEST_F(ScrollAreaControlTest, UpdatesWithinOneMillisecondKeepTheLastVelocity)
{
    MakeArea(300.0f, 1000.0f);
    m_Area->OnDragStart(vec2{10.0f, 200.0f});
    m_Area->OnDragUpdate(vec2{10.0f, 195.0f});
    m_Area->OnDragUpdate(vec2{10.0f, 190.0f});
    m_Area->OnDragEnd(vec2{10.0f, 190.0f});
    // No fling of 451 units: it settles at the release point.
    EXPECT_FLOAT_EQ(m_Area->GetGlideTarget(), 10.0f);
    RunGlide();
    EXPECT_FLOAT_EQ(m_Area->GetScrollPosition(), 10.0f);
}

TEST_F(ScrollAreaControlTest, SnappingEndsOnTheNearerSection)
{
    // Content 700, sections of (700 - 100) / 3 below a top offset of 100:
    // the points 0, 100, 300, 500 and 700.
    MakeArea(100.0f, 700.0f);
    m_Area->SetSnapping(true, 100, 3);
    struct SCase
    {
        float aim;
        float end;
    };
    for (const SCase c : {SCase{420.0f, 500.0f}, SCase{380.0f, 300.0f}})
    {
        SCOPED_TRACE(c.aim);
        m_Area->StartInertia(c.aim, 0.0f);
        EXPECT_FLOAT_EQ(m_Area->GetGlideTarget(), c.end);
        EXPECT_NEAR(m_Area->GetGlideDuration(), 0.6f, 1e-5f);
        EXPECT_NEAR(RunGlide(), 0.6f, 0.02f);
        EXPECT_FLOAT_EQ(m_Area->GetScrollPosition(), c.end);
    }
    // No sections, or one: only the ends and the top offset; no hang.
    for (const uint32_t sections : {0u, 1u})
    {
        m_Area->SetSnapping(true, 100, sections);
        m_Area->StartInertia(420.0f, 0.0f);
        EXPECT_FLOAT_EQ(m_Area->GetGlideTarget(), 700.0f);
    }
}

TEST_F(ScrollAreaControlTest, TheScrollEndRunsOncePerArrival)
{
    MakeArea(300.0f, 500.0f);
    const std::string event = "area actions OnScrollEnd";
    EXPECT_FALSE(m_Area->ScrollTo(900.0f, false, true)) << "clamped";
    Frames(3);
    EXPECT_EQ(Count(event), 1u);
    m_Area->ScrollTo(199.0f, false, true);
    m_Area->ScrollTo(250.0f, false, true);
    Frames(3);
    EXPECT_EQ(Count(event), 2u);
}

TEST_F(ScrollAreaControlTest, AutoScrollLoopsAndPausesAfterADrag)
{
    // 100 units of range at 50 units per second.
    MakeArea(300.0f, 400.0f, "1");
    Run(1.0f);
    EXPECT_NEAR(m_Area->GetScrollPosition(), 50.0f, 1.5f);
    Run(1.1f);
    EXPECT_EQ(Count("area actions OnAutoScrollLoop"), 1u);
    EXPECT_LT(m_Area->GetScrollPosition(), 10.0f);

    // A touch drag: the auto scroll waits "Auto Scroll Restore Time" (3 s).
    m_Area->OnDragStart(vec2{10.0f, 100.0f});
    Frame();
    m_Area->OnDragEnd(vec2{10.0f, 100.0f});
    RunGlide();
    const float held = m_Area->GetScrollPosition();
    Run(2.9f);
    EXPECT_FLOAT_EQ(m_Area->GetScrollPosition(), held);
    Run(0.5f);
    EXPECT_GT(m_Area->GetScrollPosition(), held);

    // Without the loop it stops at the end and says so once.
    ASSERT_TRUE(m_Area->SetPropertyText("", "Auto Scroll Loop", "0"));
    Run(3.0f);
    EXPECT_FLOAT_EQ(m_Area->GetScrollPosition(), 100.0f);
    EXPECT_EQ(Count("area actions OnAutoScrollEnd"), 1u);
}

TEST_F(ScrollAreaControlTest, TheActivePadsStickScalesTheAutoScrollSpeed)
{
    MakeArea(300.0f, 1000.0f);
    m_Input->SetActiveGamepad(1);
    ILowLevelInput& pads = m_Source->Listener();
    pads.OnGamepadConnected(0, SGamepadConnectInfo{});
    pads.OnGamepadConnected(1, SGamepadConnectInfo{});
    struct Case
    {
        int32_t pad;
        float y;
        float speed;
    };
    // Full deflection: five times or half the base speed of 50; another
    // pad's stick does not count.
    for (const Case& c : {Case{1, 1.0f, 250.0f}, Case{1, -1.0f, 25.0f}, Case{1, 0.5f, 150.0f},
                          Case{1, 0.0f, 50.0f}, Case{0, 1.0f, 50.0f}})
    {
        pads.OnGamepadStick(c.pad, 1, vec2{0.0f, c.y});
        Frame();
        EXPECT_FLOAT_EQ(m_Area->GetAutoScrollSpeed(), c.speed) << "pad " << c.pad << " y " << c.y;
    }
}

TEST_F(ScrollAreaControlTest, TheContentFollowsADraggedBarExactlyAndSettlesAfter)
{
    MakeArea(100.0f, 700.0f);
    const auto bar = MakeAt<CJournalScrollBar>("bar", 300.0f, 100.0f, 20.0f, 100.0f);
    bar->SetRange(0.0f, 1.0f);
    m_Area->SetScrollBar(bar);
    m_Area->SetSnapping(true, 100, 3);
    bar->SetDragging(true);
    bar->SetValue(0.7f);
    EXPECT_FLOAT_EQ(m_Area->GetScrollPosition(), 420.0f);
    Frame();
    EXPECT_FLOAT_EQ(m_Area->GetScrollPosition(), 420.0f) << "no glide while the thumb is held";
    bar->SetDragging(false);
    Frame();
    EXPECT_FLOAT_EQ(m_Area->GetGlideTarget(), 500.0f);
    RunGlide();
    EXPECT_FLOAT_EQ(m_Area->GetScrollPosition(), 500.0f);
    EXPECT_NEAR(bar->GetValue(), 500.0f / 600.0f, 1e-5f);

    // A track click moves one fixed glide towards the value.
    bar->SetValue(0.0f);
    EXPECT_FLOAT_EQ(m_Area->GetGlideTarget(), 300.0f) << "500 - 112.8, snapped";
}

TEST_F(ScrollAreaControlTest, TheWheelScrollsAndStopsAGlide)
{
    MakeArea(300.0f, 1000.0f);
    m_Area->StartInertia(0.0f, 900.0f);
    EXPECT_TRUE(m_Area->OnInputWheel(-40.0f));
    EXPECT_FALSE(m_Area->IsGliding());
    EXPECT_FLOAT_EQ(m_Area->GetScrollPosition(), 40.0f);
    EXPECT_FALSE(m_Area->OnInputWheel(100.0f)) << "past the top";
    EXPECT_FLOAT_EQ(m_Area->GetScrollPosition(), 0.0f);
}

TEST_F(ScrollAreaControlTest, WithoutAnchorOrRangeNothingScrolls)
{
    MakeArea(300.0f, 200.0f);
    EXPECT_FALSE(m_Area->ScrollTo(50.0f, false, true));
    EXPECT_FLOAT_EQ(m_Area->GetScrollPosition(), 0.0f);
    m_Area->SetAnchor(nullptr);
    EXPECT_FALSE(m_Area->ScrollTo(50.0f, false, true));
    EXPECT_FLOAT_EQ(m_Area->GetContentHeight(), 0.0f);
}

class ScrollImageTest : public WidgetFixture
{
protected:
    void MakeCarousel(const std::vector<std::string>& images)
    {
        m_Carousel = MakeAt<CScrollImage>("carousel", 100.0f, 100.0f, 400.0f, 200.0f);
        m_Carousel->SetImages(images);
        ASSERT_TRUE(m_Carousel->SetPropertyText("", "Used Dot Filename", "used.png"));
        ASSERT_TRUE(m_Carousel->SetPropertyText("", "Unused Dot Filename", "unused.png"));
        m_Carousel->OnLoad();
    }
    // A drag from x 300 to x, released with the velocity.
    void DragTo(float x, float velocity)
    {
        SDragGestureEventInfo drag;
        drag.startPosition = vec2{300.0f, 200.0f};
        drag.position = drag.startPosition;
        m_Carousel->HandleDragStart(drag);
        drag.position = vec2{x, 200.0f};
        drag.velocity = vec2{velocity, 0.0f};
        m_Carousel->HandleDragUpdate(drag);
        m_Carousel->HandleDragEnd(drag);
    }
    float RunGlide()
    {
        float seconds = 0.0f;
        while (m_Carousel->IsGliding() && seconds < 10.0f)
        {
            Frame();
            seconds += kFrameSeconds;
        }
        return seconds;
    }
    std::shared_ptr<CScrollImage> m_Carousel;
};

TEST_F(ScrollImageTest, ASlowDragSettlesOnTheNearerPicture)
{
    MakeCarousel({"a.png", "b.png", "c.png"});
    ASSERT_EQ(m_Carousel->ImageDrawables().size(), 3u);
    struct SCase
    {
        float x;
        float end;
    };
    // 40 % of the way back glides back in 0.2 s; 60 % goes on to the next.
    for (const SCase c : {SCase{140.0f, 0.0f}, SCase{60.0f, 1.0f}})
    {
        SCOPED_TRACE(c.x);
        m_Carousel->SetPosition(0.0f);
        DragTo(c.x, -100.0f);
        EXPECT_FLOAT_EQ(m_Carousel->GetGlideTarget(), c.end);
        EXPECT_NEAR(m_Carousel->GetGlideDuration(), 0.2f, 1e-5f);
        EXPECT_NEAR(RunGlide(), 0.2f, 0.02f);
        EXPECT_FLOAT_EQ(m_Carousel->GetPosition(), c.end);
    }
    // The carousel itself stays where it is.
    EXPECT_FLOAT_EQ(m_Carousel->CWidget::GetPosition().x, 100.0f);
}

TEST_F(ScrollImageTest, AFastSwipeMovesOnePictureEitherWay)
{
    MakeCarousel({"a.png", "b.png", "c.png"});
    DragTo(290.0f, -500.0f);
    EXPECT_FLOAT_EQ(m_Carousel->GetGlideTarget(), 1.0f);
    RunGlide();
    DragTo(310.0f, 500.0f);
    EXPECT_FLOAT_EQ(m_Carousel->GetGlideTarget(), 0.0f);
}

TEST_F(ScrollImageTest, AfterTheLastPictureTheFirstComesInFromTheRight)
{
    MakeCarousel({"a.png", "b.png", "c.png"});
    const auto& images = m_Carousel->ImageDrawables();
    const auto& dots = m_Carousel->Dots();
    ASSERT_EQ(dots.size(), 3u);
    m_Carousel->SetPosition(2.0f);
    m_Carousel->GoToNext();
    Frames(10);
    ASSERT_TRUE(m_Carousel->IsGliding());
    EXPECT_TRUE(images[2]->IsVisible());
    EXPECT_TRUE(images[0]->IsVisible()) << "the first picture comes in";
    EXPECT_FALSE(images[1]->IsVisible());
    EXPECT_GT(images[0]->GetTransform()->m[12], 0.0f);
    RunGlide();
    EXPECT_FLOAT_EQ(m_Carousel->GetPosition(), 0.0f);
    EXPECT_NE(dots[0]->GetImageName(), dots[1]->GetImageName()) << "the first dot is marked";
    EXPECT_EQ(dots[1]->GetImageName(), dots[2]->GetImageName());
}

TEST_F(ScrollImageTest, AutoScrollWaitsWhileAFingerRests)
{
    MakeCarousel({"a.png", "b.png"});
    ASSERT_TRUE(m_Carousel->SetPropertyText("", "Auto Scroll", "1"));
    SGestureEventInfo press;
    press.type = EGestureType::Press;
    m_Carousel->GestureStart(&press);
    Run(3.0f);
    EXPECT_FALSE(m_Carousel->IsGliding());
    m_Carousel->GestureEnd(&press);
    Run(2.1f);
    EXPECT_TRUE(m_Carousel->IsGliding() || m_Carousel->GetPosition() != 0.0f);
}

TEST_F(ScrollImageTest, ChangingTheWidthReLaysThePicturesAndNoPicturesDoNothing)
{
    MakeCarousel({"a.png", "b.png"});
    m_Carousel->SetPosition(0.5f);
    m_Carousel->SetWidth(200.0f);
    EXPECT_FLOAT_EQ(m_Carousel->ImageDrawables()[0]->GetWidth(), 100.0f);
    MakeCarousel({});
    EXPECT_TRUE(m_Carousel->Dots().empty());
    m_Carousel->GoToNext();
    Run(1.0f);
}
} // namespace
} // namespace ox::test
