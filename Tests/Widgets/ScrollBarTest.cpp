// The scroll bar: arrow and track clicks, snapping at once and gliding,
// dragging the thumb, game-pad steps and their sound, the layout of its
// images and the guards for degenerate values.

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ox::test
{
namespace
{
// A new bar is 17 by 100: arrows and thumb 17 long leave a track of 49.
class ScrollBarTest : public ControlSceneTest
{
protected:
    void SetUp() override
    {
        ControlSceneTest::SetUp();
        m_Bar = MakeUnder<CJournalScrollBar>("bar", nullptr);
        Edit(*m_Bar, "Sound on drag end", "tick");
        Take();
    }
    // A world point at c along the track (the bar sits at the origin).
    static vec2 At(float c) { return vec2{8.0f, c}; }
    size_t Count(const std::string& line) const
    {
        const std::vector<std::string>& journal = WidgetJournal();
        return static_cast<size_t>(std::count(journal.begin(), journal.end(), line));
    }

    std::shared_ptr<CJournalScrollBar> m_Bar;
};

TEST_F(ScrollBarTest, ArrowClicksStepAndClamp)
{
    struct SCase
    {
        float value;
        float c;
        float expected;
    };
    const SCase cases[] = {
        {0.5f, 17.0f, 0.4f},  // exactly at "Top Arrow Height": the top arrow
        {0.5f, 0.0f, 0.4f},   //
        {0.5f, 83.0f, 0.6f},  // exactly at along - "Bottom Arrow Height": the bottom arrow
        {0.5f, 100.0f, 0.6f}, //
        {0.05f, 5.0f, 0.0f},  // clamped at Min
        {0.95f, 90.0f, 1.0f}, // clamped at Max
    };
    for (const SCase& c : cases)
    {
        m_Bar->SetValue(c.value);
        Take();
        m_Bar->Click(EClickType::LEFT, At(c.c));
        EXPECT_FLOAT_EQ(m_Bar->GetValue(), c.expected) << c.c;
        const std::vector<std::string> journal = Take();
        EXPECT_EQ(std::vector<std::string>(journal.end() - 3, journal.end()),
                  (std::vector<std::string>{"bar On change value", "play tick", "bar ValueSteady"}))
            << c.c;
    }
    m_Bar->Click(EClickType::RIGHT, At(5.0f));
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 1.0f) << "a right click does not step";
}

TEST_F(ScrollBarTest, SnapTypeOneRoundsTrackClicksHalvesUp)
{
    // Step 0.25; a click at c maps to raw = (c - 17 - 8.5) / 49.
    Edit(*m_Bar, "Step", "0.25");
    Edit(*m_Bar, "Snap Type", "1");
    const std::pair<float, float> cases[] = {
        {25.5f + 0.125f * 49.0f, 0.25f}, // raw 0.125: half a step rounds up
        {25.5f + 0.12f * 49.0f, 0.0f},
        {25.5f + 0.9f * 49.0f, 1.0f},
        {20.0f, 0.0f}, // above the thumb's middle: 0
    };
    for (const auto& [c, expected] : cases)
    {
        m_Bar->Click(EClickType::TOUCH, At(c));
        EXPECT_FLOAT_EQ(m_Bar->GetValue(), expected) << c;
    }
    Edit(*m_Bar, "Snap Type", "0");
    m_Bar->Click(EClickType::LEFT, At(25.5f + 0.3f * 49.0f));
    EXPECT_NEAR(m_Bar->GetValue(), 0.3f, 1e-5f) << "free";
}

TEST_F(ScrollBarTest, SnapTypeTwoGlidesToTheStepWithInputHeldOff)
{
    Edit(*m_Bar, "Step", "0.25");
    Edit(*m_Bar, "Snap Type", "2");
    SDragGestureEventInfo drag;
    drag.position = At(20.0f); // on the thumb (17..34)
    m_Bar->HandleDragStart(drag);
    ASSERT_TRUE(m_Bar->IsDragging());
    drag.position = At(25.5f + 0.3f * 49.0f);
    m_Bar->HandleDragUpdate(drag);
    EXPECT_NEAR(m_Bar->GetValue(), 0.3f, 1e-5f) << "the thumb follows the pointer freely";
    m_Bar->HandleDragEnd(drag);
    EXPECT_FALSE(m_Bar->IsDragging());
    EXPECT_TRUE(m_Bar->IsAnimating());
    EXPECT_FALSE(m_Bar->IsInputEnabled()) << "no input until the glide ends";
    Take();

    // One unit ("Max Value" 1 x speed 1) per second.
    std::vector<float> values;
    for (int frame = 0; frame < 3; ++frame)
    {
        m_Bar->Update(0.02f);
        values.push_back(m_Bar->GetValue());
    }
    EXPECT_NEAR(values[0], 0.28f, 1e-5f);
    EXPECT_NEAR(values[1], 0.26f, 1e-5f);
    EXPECT_EQ(values[2], 0.25f) << "stops exactly on the target";
    EXPECT_EQ(Count("bar On change value"), 3u) << "every animated frame";
    EXPECT_FALSE(m_Bar->IsAnimating());
    EXPECT_TRUE(m_Bar->IsInputEnabled()) << "the input it turned off is restored";

    // A fast forward completes a glide at once.
    m_Bar->Click(EClickType::LEFT, At(90.0f));
    float time = 0.0f;
    EXPECT_TRUE(m_Bar->CanFastForward(time));
    m_Bar->FastForward();
    EXPECT_EQ(m_Bar->GetValue(), 0.5f);
    EXPECT_FALSE(m_Bar->CanFastForward(time));
    EXPECT_TRUE(m_Bar->IsInputEnabled());
}

TEST_F(ScrollBarTest, AGlideThatCannotMoveEndsAtOnce)
{
    // The glide moves by speed x |Max|; a negative "Max Value" still glides,
    // and a speed of 0 ends the glide on the next frame instead of never.
    struct SCase
    {
        float minValue;
        float maxValue;
        float speed;
        float target;
        float afterOneFrame;
    };
    const SCase cases[] = {
        {-4.0f, -2.0f, 1.0f, -3.0f, -3.8f}, // 2 per second
        {0.0f, 1.0f, 0.0f, 0.5f, 0.5f},
        {0.0f, 1.0f, -1.0f, 0.5f, 0.5f},
    };
    for (const SCase& c : cases)
    {
        m_Bar->SetSnapType(0);
        m_Bar->SetRange(c.minValue, c.maxValue);
        m_Bar->SetValue(c.minValue);
        Edit(*m_Bar, "Slider Animation Speed", std::to_string(c.speed));
        m_Bar->SetSnapType(2);
        m_Bar->SetValue(c.target);
        m_Bar->Update(0.1f);
        EXPECT_NEAR(m_Bar->GetValue(), c.afterOneFrame, 1e-5f) << c.speed;
        EXPECT_EQ(m_Bar->IsAnimating(), c.afterOneFrame != c.target) << c.speed;
        EXPECT_TRUE(m_Bar->IsInputEnabled());
    }
}

TEST_F(ScrollBarTest, ADragBesideTheThumbMovesNothingUnlessAsked)
{
    for (const bool ignore : {false, true})
    {
        Edit(*m_Bar, "Ignore slider on drag", ignore ? "1" : "0");
        m_Bar->SetActiveAreaOffset(vec2{0.0f, 2.0f});
        m_Bar->SetValue(0.0f);
        SDragGestureEventInfo drag;
        drag.position = At(37.0f); // the thumb spans 17..34, the margin 2 more
        m_Bar->HandleDragStart(drag);
        drag.position = At(25.5f + 0.5f * 49.0f);
        m_Bar->HandleDragUpdate(drag);
        m_Bar->HandleDragEnd(drag);
        EXPECT_FLOAT_EQ(m_Bar->GetValue(), ignore ? 0.5f : 0.0f) << ignore;
        EXPECT_FLOAT_EQ(m_Bar->GetPosition().y, 0.0f) << "the bar itself never moves";
    }
    SDragGestureEventInfo drag;
    m_Bar->SetValue(0.0f);
    drag.position = At(35.5f); // inside the margin
    Edit(*m_Bar, "Ignore slider on drag", "0");
    m_Bar->HandleDragStart(drag);
    EXPECT_TRUE(m_Bar->IsDragging());
}

TEST_F(ScrollBarTest, AGamepadBurstPlaysOneSoundAfterTheLastStep)
{
    EXPECT_TRUE(m_Bar->HandleGamepadCommand(5));
    m_Bar->Update(0.1f);
    EXPECT_TRUE(m_Bar->HandleGamepadCommand(5));
    m_Bar->Update(0.1f);
    EXPECT_TRUE(m_Bar->HandleGamepadCommand(4));
    EXPECT_TRUE(m_Bar->HandleGamepadCommand(5));
    EXPECT_NEAR(m_Bar->GetValue(), 0.2f, 1e-5f);
    m_Bar->Update(0.15f);
    EXPECT_EQ(Count("play tick"), 0u);
    m_Bar->Update(0.15f);
    EXPECT_EQ(Count("play tick"), 1u) << "0.3 s after the last step";
    m_Bar->Update(1.0f);
    EXPECT_EQ(Count("play tick"), 1u);

    // At Max a step changes nothing and schedules nothing; with "Snap Type" 2
    // a step only moves the target, and steps are refused while it glides.
    m_Bar->SetValue(1.0f);
    Take();
    EXPECT_TRUE(m_Bar->HandleGamepadCommand(5));
    m_Bar->SetSnapType(2);
    EXPECT_TRUE(m_Bar->HandleGamepadCommand(4));
    EXPECT_FALSE(m_Bar->HandleGamepadCommand(4));
    EXPECT_FALSE(m_Bar->HandleGamepadCommand(7));
    m_Bar->Update(0.5f);
    EXPECT_EQ(Count("play tick"), 0u);
    std::vector<int32_t> commands;
    m_Bar->GetGamepadCommands(commands);
    EXPECT_EQ(commands, (std::vector<int32_t>{1, 2, 4, 5}));
}

TEST_F(ScrollBarTest, DegenerateValuesAreGuarded)
{
    // Max = Min: the ratio is 0, the thumb sits below the top arrow.
    m_Bar->SetRange(0.5f, 0.5f);
    m_Bar->SetValue(0.5f);
    m_Bar->Update(0.0f);
    const auto& thumb = m_Bar->GetImage(CScrollBar::Thumb);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->GetTransform()->m[13], 17.0f);

    // A step of at most 0 neither steps nor snaps.
    m_Bar->SetRange(0.0f, 1.0f);
    m_Bar->SetValue(0.5f);
    for (const char* step : {"0", "-0.1"})
    {
        Edit(*m_Bar, "Step", step);
        m_Bar->Click(EClickType::LEFT, At(5.0f));
        m_Bar->HandleGamepadCommand(5);
        EXPECT_FLOAT_EQ(m_Bar->GetValue(), 0.5f) << step;
        Edit(*m_Bar, "Snap Type", "1");
        m_Bar->Click(EClickType::LEFT, At(25.5f + 0.3f * 49.0f));
        EXPECT_NEAR(m_Bar->GetValue(), 0.3f, 1e-5f) << step;
        Edit(*m_Bar, "Snap Type", "0");
        m_Bar->SetValue(0.5f);
    }

    // A track of at most 0: no mapping and no layout.
    Edit(*m_Bar, "Step", "0.1");
    m_Bar->SetHeight(40.0f);
    const float before = thumb->GetTransform()->m[13];
    m_Bar->Click(EClickType::LEFT, At(20.0f));
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 0.5f);
    m_Bar->Update(0.0f);
    EXPECT_EQ(thumb->GetTransform()->m[13], before);
}

TEST_F(ScrollBarTest, TheLayoutPlacesTheImagesAlongTheTrack)
{
    Edit(*m_Bar, "Bar Source", "bar.png");
    m_Bar->SetValue(0.5f);
    m_Bar->Update(0.0f);
    using I = CScrollBar;
    auto placed = [&](I::EImage image)
    {
        const auto& gfx = m_Bar->GetImage(image);
        return std::vector<float>{gfx->GetWidth(), gfx->GetHeight(), gfx->GetTransform()->m[13],
                                  gfx->GetTransform()->m[5]};
    };
    EXPECT_EQ(placed(I::TopArrow), (std::vector<float>{17.0f, 17.0f, 0.0f, 1.0f}));
    EXPECT_EQ(placed(I::Thumb), (std::vector<float>{17.0f, 17.0f, 17.0f + 24.5f, 1.0f}));
    EXPECT_EQ(placed(I::Bar), (std::vector<float>{17.0f, 8.5f + 24.5f, 17.0f, 1.0f}));
    EXPECT_EQ(placed(I::BottomArrow), (std::vector<float>{17.0f, 17.0f, 100.0f, -1.0f})) << "mirrored";
    EXPECT_EQ(placed(I::Background), (std::vector<float>{17.0f, 100.0f, 0.0f, 1.0f}));
    Edit(*m_Bar, "Flip Bottom Arrow", "0");
    m_Bar->Update(0.0f);
    EXPECT_EQ(placed(I::BottomArrow), (std::vector<float>{17.0f, 17.0f, 83.0f, 1.0f}));
    EXPECT_EQ(Shown({m_Bar->GetImage(I::Bar), m_Bar->GetImage(I::Foreground)}), "bar.png");
    Edit(*m_Bar, "Bar Source", "");
    EXPECT_EQ(Shown({m_Bar->GetImage(I::Bar)}), "") << "an empty bar source shows no fill";
}

TEST_F(ScrollBarTest, HoverImagesAndTheOverSound)
{
    Edit(*m_Bar, "Top Arrow Over Source", "top_over.png");
    Edit(*m_Bar, "Plays mechanics sounds", "1");
    Take();
    const auto& topHover = m_Bar->GetImage(CScrollBar::TopArrowHover);
    m_Bar->MouseMoveOver(At(5.0f));
    m_Bar->MouseMoveOver(At(6.0f));
    EXPECT_TRUE(topHover->IsVisible());
    m_Bar->MouseMoveOver(At(90.0f));
    EXPECT_FALSE(topHover->IsVisible());
    EXPECT_EQ(Count("sound Button_Over"), 2u) << "once per arrow entered";
    m_Bar->MouseLeave(nullptr, At(0.0f));
    EXPECT_FALSE(m_Bar->IsOverBottomArrow());
}
} // namespace
} // namespace ox::test
