// The slider in a running engine: clicks and drags through the input queue,
// drops, game-pad steps and the glide to a state, frames of fixed length.

#include "Widgets/Slider.h"
#include "ControlJournal.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "WidgetFixture.h"
#include "Widgets/WidgetServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ox::test
{
namespace
{
class SliderTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        HierarchyServices().m_PlaySoundByName = [](const std::string& name, bool)
        {
            WidgetJournal().push_back("play " + name);
            return std::weak_ptr<ISoundInstance>();
        };
        // 3 states on a track 200 high at (100, 100); the knob 40 by 40.
        m_Slider = MakeAt<CJournalSlider>("slider", 100.0f, 100.0f, 40.0f, 200.0f);
        m_Knob = MakeAt<CSliderElement>("knob", 0.0f, 0.0f, 40.0f, 40.0f, m_Slider);
        m_Slider->SetSliderPanel(m_Knob);
        ASSERT_TRUE(m_Slider->SetPropertyText("", "Set sound", "click.ogg"));
        m_Slider->OnLoad();
        WidgetJournal().clear();
    }
    void TearDown() override
    {
        HierarchyServices().m_PlaySoundByName = nullptr;
        WidgetFixture::TearDown();
        WidgetJournal().clear();
    }
    // World point at the slider's local y.
    static vec2 AtLocalY(float y) { return vec2{120.0f, 100.0f + y}; }
    static SDragGestureEventInfo DragAt(float localY)
    {
        SDragGestureEventInfo drag;
        drag.type = EGestureType::Drag;
        drag.position = AtLocalY(localY);
        return drag;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        lines.swap(WidgetJournal());
        return lines;
    }
    std::shared_ptr<CJournalSlider> m_Slider;
    std::shared_ptr<CSliderElement> m_Knob;
};

TEST_F(SliderTest, AClickSelectsTheBandUnderThePointer)
{
    struct SCase
    {
        float y;
        int state;
    };
    // The height is cut into three bands; the bottom edge belongs to the last.
    for (const SCase c : {SCase{10, 0}, SCase{66, 0}, SCase{67, 1}, SCase{150, 2}, SCase{200, 2},
                          SCase{260, 2}, SCase{-30, 0}})
    {
        SCOPED_TRACE(c.y);
        ASSERT_TRUE(m_Slider->SetPropertyText("", "Current state", "0"));
        m_Slider->OnLoad();
        m_Slider->Click(EClickType::LEFT, AtLocalY(c.y));
        EXPECT_EQ(m_Slider->GetCurrentState(), c.state);
        Run(1.0f);
    }
}

TEST_F(SliderTest, AGlideFromTopToBottomArrivesWithItsEventAndSound)
{
    Click(AtLocalY(150.0f));
    EXPECT_EQ(m_Slider->GetCurrentState(), 2);
    EXPECT_TRUE(m_Slider->IsGliding());
    Take();
    // Input during the glide is refused.
    m_Slider->Click(EClickType::LEFT, AtLocalY(10.0f));
    EXPECT_EQ(m_Slider->GetCurrentState(), 2);
    EXPECT_FALSE(m_Slider->HandleGamepadCommand(CSlider::CommandPrevious));

    // Speed 1.2 over the whole track: about 0.83 s; event and sound in the
    // frame that arrives.
    // (The knob passing under the pointer adds its hover lines.)
    const auto arrival = [this]
    {
        std::vector<std::string> lines;
        for (const std::string& line : Take())
            if (line.find("OnSliderValueChanged") != std::string::npos || line.find("play") == 0)
                lines.push_back(line);
        return lines;
    };
    float seconds = 0.0f;
    while (m_Slider->IsGliding() && seconds < 5.0f)
    {
        EXPECT_TRUE(arrival().empty()) << "before arrival at " << seconds;
        Frame();
        seconds += kFrameSeconds;
    }
    EXPECT_NEAR(seconds, 1.0f / 1.2f, 0.02f);
    EXPECT_EQ(arrival(), (std::vector<std::string>{"slider actions OnSliderValueChanged", "play click.ogg"}));
    EXPECT_NEAR(m_Knob->GetPosition().y, 200.0f, 1e-3f);
    Frames(3);
    EXPECT_TRUE(arrival().empty());
    EXPECT_TRUE(m_Slider->HandleGamepadCommand(CSlider::CommandPrevious));
    EXPECT_EQ(m_Slider->GetCurrentState(), 1);
}

TEST_F(SliderTest, AClickOnTheCurrentStateStartsNothing)
{
    m_Slider->Click(EClickType::LEFT, AtLocalY(30.0f));
    EXPECT_FALSE(m_Slider->IsGliding());
    Run(0.5f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SliderTest, ADropSettlesOnAStateAsTheTrackIsBanded)
{
    struct SCase
    {
        float ratio;
        int state;
        bool event;
    };
    // 0.3 is nearer to 0.5 than to 0; 0.74 goes to the last state; a drop
    // exactly on a state changes it quietly; outside the track counts as
    // 0.01 or 0.99.
    for (const SCase c : {SCase{0.3f, 1, true}, SCase{0.74f, 2, true}, SCase{0.5f, 1, false},
                          SCase{1.4f, 2, true}, SCase{-0.2f, 0, true}})
    {
        SCOPED_TRACE(c.ratio);
        ASSERT_TRUE(m_Slider->SetPropertyText("", "Current state", c.state == 0 ? "2" : "0"));
        m_Slider->OnLoad();
        Frame();
        Take();
        // Pressed on the knob, moved to the drop point, released there.
        SDragGestureEventInfo start = DragAt(m_Knob->GetPosition().y + 5.0f);
        m_Slider->DoDragStart(&start);
        ASSERT_TRUE(m_Slider->IsDragging());
        SDragGestureEventInfo end = DragAt(c.ratio * 200.0f);
        m_Slider->DoDragUpdate(&end);
        m_Slider->DoDragEnd(&end);
        EXPECT_EQ(m_Slider->GetCurrentState(), c.state);
        Run(1.0f);
        const auto lines = Take();
        EXPECT_EQ(!lines.empty(), c.event);
        EXPECT_NEAR(m_Knob->GetPosition().y, m_Slider->StateToRatio(c.state) * 200.0f, 1e-3f);
    }
}

TEST_F(SliderTest, ADragOnTheKnobReachesTheSliderThroughItsTriggers)
{
    // Press on the knob (top state), drag it to 70 % of the track, release.
    Drag(AtLocalY(10.0f), AtLocalY(140.0f), 26);
    EXPECT_FALSE(m_Slider->IsDragging());
    EXPECT_EQ(m_Slider->GetCurrentState(), 2);
    Run(1.0f);
    EXPECT_NEAR(m_Knob->GetPosition().y, 200.0f, 1e-3f);
    const auto lines = Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "slider actions OnSliderValueChanged"), lines.end());
    // A drag that starts off the knob is not followed.
    SDragGestureEventInfo start = DragAt(100.0f);
    m_Slider->DoDragStart(&start);
    EXPECT_FALSE(m_Slider->IsDragging());
}

TEST_F(SliderTest, InTheEditorTheKnobIsPlacedButNotWired)
{
    WidgetServices().m_EditingMode = [] { return true; };
    const auto slider = MakeAt<CJournalSlider>("edited", 300.0f, 100.0f, 40.0f, 200.0f);
    const auto knob = MakeAt<CSliderElement>("edited knob", 0.0f, 0.0f, 40.0f, 40.0f, slider);
    slider->SetSliderPanel(knob);
    ASSERT_TRUE(slider->SetPropertyText("", "Current state", "1"));
    slider->OnLoad();
    WidgetServices().m_EditingMode = nullptr;
    EXPECT_FLOAT_EQ(knob->GetPosition().y, 100.0f);
    Drag(vec2{320.0f, 210.0f}, vec2{320.0f, 290.0f}, 26);
    EXPECT_EQ(slider->GetCurrentState(), 1);
    EXPECT_FALSE(slider->IsDragging());
}

TEST_F(SliderTest, ChangingTheStatePropertyPlacesTheKnobAtOnceAlongTheBentPath)
{
    m_Slider->SetSliderType(1, 10.0f);
    ASSERT_TRUE(m_Slider->SetPropertyText("", "Current state", "1"));
    m_Slider->NotifyFieldChanged(m_Slider->FindPropertyField("", "Current state"));
    Frame();
    // Half way down a half sine: radius 10 to the side.
    EXPECT_FLOAT_EQ(m_Knob->GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(m_Knob->GetPosition().y, 100.0f);
    EXPECT_TRUE(Take().empty()) << "no event, no sound";
    // Type 2 swings to +radius at a quarter and back through 0 at the middle.
    m_Slider->SetSliderType(2, 10.0f);
    EXPECT_FLOAT_EQ(m_Slider->GetPathPoint(0.25f).x, 10.0f);
    EXPECT_FLOAT_EQ(m_Slider->GetPathPoint(0.75f).x, -10.0f);
}

TEST_F(SliderTest, GamepadStepsOfferOnlyTheWaysThatExist)
{
    std::vector<int32_t> commands;
    m_Slider->GetGamepadCommands(commands);
    EXPECT_EQ(commands, (std::vector<int32_t>{CSlider::CommandNext}));
    EXPECT_TRUE(m_Slider->HandleGamepadCommand(CSlider::CommandNext));
    EXPECT_FALSE(m_Slider->HandleGamepadCommand(CSlider::CommandNext)) << "gliding";
    Run(1.0f);
    EXPECT_EQ(m_Slider->GetCurrentState(), 1);
    EXPECT_FALSE(m_Slider->HandleGamepadCommand(7));
    commands.clear();
    m_Slider->GetGamepadCommands(commands);
    EXPECT_EQ(commands, (std::vector<int32_t>{CSlider::CommandPrevious, CSlider::CommandNext}));
}

// A flat slider has no bands and a slider without speed would glide for
// ever and refuse all input afterwards.
TEST_F(SliderTest, NoHeightIgnoresThePointerAndNoSpeedArrivesAtOnce)
{
    m_Slider->SetHeight(0.0f);
    m_Slider->Click(EClickType::LEFT, AtLocalY(0.0f));
    SDragGestureEventInfo drag = DragAt(0.0f);
    m_Slider->DoDragStart(&drag);
    m_Slider->DoDragEnd(&drag);
    EXPECT_EQ(m_Slider->GetCurrentState(), 0);
    EXPECT_FALSE(m_Slider->IsDragging());

    m_Slider->SetHeight(200.0f);
    for (const char* speed : {"0", "-2"})
    {
        SCOPED_TRACE(speed);
        ASSERT_TRUE(m_Slider->SetPropertyText("", "Slider speed", speed));
        Take();
        ASSERT_TRUE(m_Slider->HandleGamepadCommand(
            m_Slider->GetCurrentState() == 0 ? CSlider::CommandNext : CSlider::CommandPrevious));
        Frame();
        EXPECT_FALSE(m_Slider->IsGliding());
        EXPECT_EQ(Take(),
                  (std::vector<std::string>{"slider actions OnSliderValueChanged", "play click.ogg"}));
        Frame();
        EXPECT_TRUE(m_Slider->HandleGamepadCommand(CSlider::CommandNext));
        Frames(2);
    }
}
} // namespace
} // namespace ox::test
