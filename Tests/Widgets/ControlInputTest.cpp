// Buttons and toggle buttons in a running engine: presses, taps and the
// radio group reached through the input queue and the widgets input manager.

#include "ControlJournal.h"
#include "WidgetFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox::test
{
namespace
{
class ControlInputTest : public WidgetFixture
{
protected:
    // The action lists and the triggers the tests follow, in order.
    static std::vector<std::string> Events(const std::vector<std::string>& keep)
    {
        return TakeJournalEvents(keep);
    }
};

TEST_F(ControlInputTest, AQueuedPressGivesPressEventsThenTheClick)
{
    const auto button = MakeAt<CJournalButton>("b", 100.0f, 100.0f, 100.0f, 50.0f);
    const vec2 inside{150.0f, 120.0f};
    MouseMove(inside);
    Frame();
    WidgetJournal().clear();
    MouseDown(inside);
    Frame();
    EXPECT_TRUE(button->IsPressed());
    MouseUp(inside);
    Frame();
    EXPECT_EQ(
        Events({"Button", "Press", "Click"}),
        (std::vector<std::string>{"b OnMouseButtonDown", "b OnMouseLeftButtonDown", "b actions OnPress",
                                  "b OnMouseButtonUp", "b OnMouseLeftButtonUp", "b actions OnPressEnd",
                                  "b OnMouseClick", "b OnMouseLeftClick", "b OnClick", "b actions OnClick"}));
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ControlInputTest, ATapClicksOnceWithTheLeftClick)
{
    const auto button = MakeAt<CJournalButton>("b", 100.0f, 100.0f, 100.0f, 50.0f);
    WidgetJournal().clear();
    Tap(vec2{150.0f, 120.0f});
    Frames(3);
    EXPECT_EQ(Events({"Press", "Click"}),
              (std::vector<std::string>{"b actions OnPress", "b actions OnPressEnd", "b OnMouseClick",
                                        "b OnMouseLeftClick", "b OnClick", "b actions OnClick"}))
        << "no touch click of type 3";
}

TEST_F(ControlInputTest, PressingBWhileAIsOnSelectsItThroughTheGroup)
{
    const auto group = MakeAt<CJournalRadioGroup>("g", 0.0f, 0.0f, 400.0f, 100.0f);
    const auto a = MakeAt<CJournalToggleButton>("a", 0.0f, 0.0f, 100.0f, 50.0f, group);
    const auto b = MakeAt<CJournalToggleButton>("b", 200.0f, 0.0f, 100.0f, 50.0f, group);
    group->OnLoad();
    a->ToggleOn();
    const vec2 onB{250.0f, 20.0f};
    MouseMove(onB);
    Frame();
    WidgetJournal().clear();
    Click(onB);
    EXPECT_EQ(
        Events({"actions", "Toggled"}),
        (std::vector<std::string>{"b actions OnPress", "a OnButtonToggled", "a OnCheckboxToggled(0)",
                                  "a actions OnPressedOut", "b OnButtonToggled", "b OnCheckboxToggled(1)",
                                  "b actions OnPressedIn", "g actions OnSelectionChanged",
                                  "b actions OnPressEnd", "b actions OnClick"}));
    EXPECT_TRUE(b->IsToggled());
    EXPECT_FALSE(a->IsToggled());
}
} // namespace
} // namespace ox::test
