// Toggle buttons, check boxes and radio groups: events of turning on and off
// by the player, by scripts and silently; group membership and selection.

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

namespace ox::test
{
namespace
{
using S = EInputStep;

class ToggleControlsTest : public ControlSceneTest
{
protected:
    std::shared_ptr<CJournalToggleButton>
    MakeToggle(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto button = MakeUnder<CJournalToggleButton>(name, parent);
        Edit(*button, "Texture Name (up)", "up.png");
        Edit(*button, "Texture Name (over)", "over.png");
        Edit(*button, "Texture Name (down)", "down.png");
        return button;
    }
    // Only the action lists and the toggle triggers.
    static std::vector<std::string> Events()
    {
        std::vector<std::string> events;
        for (const std::string& line : Take())
            if (line.find(" actions On") != std::string::npos || line.find("Toggled") != std::string::npos ||
                line.find("heck") != std::string::npos || line.rfind("sound", 0) == 0)
                events.push_back(line);
        return events;
    }
    static std::string Shown(const CButton& button)
    {
        return ControlSceneTest::Shown({button.GetUpImage(), button.GetOverImage(), button.GetDownImage()});
    }
};

const std::vector<std::string> kToggleTurnOn = {"t OnButtonToggled", "t OnCheckboxToggled(1)",
                                                "t actions OnPressedIn"};
const std::vector<std::string> kToggleTurnOff = {"t OnButtonToggled", "t OnCheckboxToggled(0)",
                                                 "t actions OnPressedOut"};

std::vector<std::string> ToggleLines(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(ToggleControlsTest, APressTogglesAtTheButtonGoingDown)
{
    struct SCase
    {
        const char* name;
        void (*prepare)(CToggleButton&);
        std::vector<std::string> atPress;
        std::vector<std::string> atRelease;
        bool on;
    };
    const SCase cases[] = {
        {"off",
         [](CToggleButton&) {},
         ToggleLines({{"t actions OnPress"}, kToggleTurnOn}),
         {"t actions OnPressEnd"},
         true},
        {"turned on by a script", [](CToggleButton& t) { t.ToggleOn(); }, kToggleTurnOff, {}, false},
        {"turned on by an earlier press",
         [](CToggleButton& t)
         {
             Apply(t, S::LeftDown);
             Apply(t, S::LeftUp);
         },
         ToggleLines({{"t actions OnPress"}, kToggleTurnOff}),
         {},
         false},
    };
    for (const SCase& c : cases)
    {
        auto toggle = MakeToggle("t");
        Apply(*toggle, S::Enter);
        c.prepare(*toggle);
        Take();
        Apply(*toggle, S::LeftDown);
        EXPECT_EQ(Events(), c.atPress) << c.name;
        Apply(*toggle, S::LeftUp);
        EXPECT_EQ(Events(), c.atRelease) << c.name;
        EXPECT_EQ(toggle->IsToggled(), c.on) << c.name;
        EXPECT_FALSE(toggle->IsPressed()) << c.name;
        EXPECT_EQ(Shown(*toggle), c.on ? "down.png" : "over.png") << c.name;
        m_Scene->RemoveObject(toggle);
    }
}

TEST_F(ToggleControlsTest, ScriptAndSilentChanges)
{
    auto toggle = MakeToggle("t");
    toggle->SetToggled(true);
    EXPECT_EQ(Events(), kToggleTurnOn);
    toggle->ToggleOn();
    toggle->SetOnSilently();
    EXPECT_EQ(Events(), std::vector<std::string>{}) << "on already: nothing fires";
    EXPECT_EQ(Shown(*toggle), "down.png");
    toggle->ToggleSilently();
    EXPECT_FALSE(toggle->IsToggled());
    EXPECT_EQ(Shown(*toggle), "up.png");
    toggle->Toggle();
    EXPECT_EQ(Events(), kToggleTurnOn);
    toggle->SetToggledSilently(false);
    toggle->ToggleOff();
    EXPECT_EQ(Events(), std::vector<std::string>{});
}

TEST_F(ToggleControlsTest, GamepadActivationTogglesWithoutTheGroup)
{
    auto group = MakeUnder<CJournalRadioGroup>("g", nullptr);
    auto toggle = MakeToggle("t", group);
    toggle->SetToggledSilently(true);
    group->OnLoad();
    Take();
    Apply(*toggle, S::LeftDown);
    Apply(*toggle, S::LeftUp);
    // The held press still ends with "OnPressEnd"; the state and the group
    // stay as they are.
    EXPECT_EQ(Events(), std::vector<std::string>{"t actions OnPressEnd"});
    EXPECT_TRUE(toggle->IsToggled());
    Apply(*toggle, S::Pad12);
    EXPECT_TRUE(toggle->IsToggled()) << "12 clicks without toggling";
    Take();
    Apply(*toggle, S::Pad3);
    EXPECT_FALSE(toggle->IsToggled());
    EXPECT_EQ(Events(), ToggleLines({{"t actions OnClick"}, kToggleTurnOff}));
}

TEST_F(ToggleControlsTest, PressingBWhileAIsOnFollowsTheListOrder)
{
    for (const bool aFirst : {true, false})
    {
        auto group = MakeUnder<CJournalRadioGroup>("g", nullptr);
        std::shared_ptr<CJournalToggleButton> a;
        std::shared_ptr<CJournalToggleButton> b;
        if (aFirst)
        {
            a = MakeToggle("a", group);
            b = MakeToggle("b", group);
        }
        else
        {
            b = MakeToggle("b", group);
            a = MakeToggle("a", group);
        }
        group->OnLoad();
        a->ToggleOn();
        Apply(*b, S::Enter);
        Take();
        Apply(*b, S::LeftDown);
        const std::vector<std::string> aOff = {"a OnButtonToggled", "a OnCheckboxToggled(0)",
                                               "a actions OnPressedOut"};
        const std::vector<std::string> bOn = {"b OnButtonToggled", "b OnCheckboxToggled(1)",
                                              "b actions OnPressedIn"};
        EXPECT_EQ(Events(),
                  aFirst ? ToggleLines({{"b actions OnPress"}, aOff, bOn, {"g actions OnSelectionChanged"}})
                         : ToggleLines({{"b actions OnPress"}, bOn, aOff, {"g actions OnSelectionChanged"}}));
        EXPECT_FALSE(a->IsToggled());
        EXPECT_TRUE(b->IsToggled());
        m_Scene->RemoveObject(group);
    }
}

TEST_F(ToggleControlsTest, LoadingKeepsTheFirstMemberOnAndResetTurnsAllOff)
{
    auto group = MakeUnder<CJournalRadioGroup>("g", nullptr);
    auto a = MakeToggle("a", group);
    auto b = MakeToggle("b", group);
    auto c = MakeToggle("c", group);
    b->SetToggledSilently(true);
    c->SetToggledSilently(true);
    Take();
    group->OnLoad();
    EXPECT_EQ(Events(), (std::vector<std::string>{"c OnButtonToggled", "c OnCheckboxToggled(0)",
                                                  "c actions OnPressedOut"}));
    EXPECT_TRUE(b->IsToggled());
    ASSERT_EQ(group->GetToggleButtons().size(), 3u);
    EXPECT_EQ(a->GetRadioGroup(), group);

    group->Reset();
    EXPECT_EQ(Events(), (std::vector<std::string>{"b OnButtonToggled", "b OnCheckboxToggled(0)",
                                                  "b actions OnPressedOut"}));
    group->Reset();
    EXPECT_EQ(Events(), std::vector<std::string>{}) << "all off: nothing fires";
    group->Select(a);
    group->Select(a);
    EXPECT_EQ(Events(), (std::vector<std::string>{"a OnButtonToggled", "a OnCheckboxToggled(1)",
                                                  "a actions OnPressedIn", "g actions OnSelectionChanged",
                                                  "g actions OnSelectionChanged"}));
}

// ---- Check boxes ------------------------------------------------------------------------------

class CheckboxTest : public ToggleControlsTest
{
protected:
    std::shared_ptr<CJournalCheckbox> MakeBox(const std::string& name,
                                              const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto box = MakeUnder<CJournalCheckbox>(name, parent);
        const char* textures[] = {"Bkg Disabled Texture",   "Bkg Enabled Texture",   "Over Or Press Texture",
                                  "Over And Press Texture", "Mark Disabled Texture", "Mark Enabled Texture"};
        const char* files[] = {"bkg_off", "bkg_on", "or", "and", "mark_off", "mark_on"};
        for (int i = 0; i < 6; ++i)
            Edit(*box, textures[i], files[i]);
        box->OnLoad();
        return box;
    }
    static std::string Shown(const CCheckbox& box)
    {
        using I = CCheckbox;
        return ControlSceneTest::Shown({box.GetImage(I::BkgDisabled), box.GetImage(I::BkgEnabled),
                                        box.GetImage(I::OverOrPress), box.GetImage(I::OverAndPress),
                                        box.GetImage(I::MarkDisabled), box.GetImage(I::MarkEnabled)});
    }
};

TEST_F(CheckboxTest, ClicksToggleAndSound)
{
    struct SCase
    {
        const char* name;
        bool soundFlag;
        std::vector<EInputStep> steps;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> check = {"t actions OnCheck", "t OnCheck", "t OnCheckboxToggled(1)"};
    const SCase cases[] = {
        {"left click",
         true,
         {S::LeftClick},
         ToggleLines({{"t actions OnClick"}, check, {"sound Checkbox_Click"}})},
        {"left click, no sound flag", false, {S::LeftClick}, ToggleLines({{"t actions OnClick"}, check})},
        {"right click", true, {S::RightClick}, {}},
        {"touch press",
         false,
         {S::TouchPressStart, S::TouchPressEnd},
         ToggleLines({check, {"sound Checkbox_Click"}})},
        {"game-pad 6", true, {S::Pad6}, check},
    };
    for (const SCase& c : cases)
    {
        auto box = MakeBox("t");
        Edit(*box, "Plays mechanics sounds", c.soundFlag ? "1" : "0");
        Take();
        for (EInputStep step : c.steps)
            Apply(*box, step);
        EXPECT_EQ(Events(), c.expected) << c.name;
        EXPECT_EQ(box->IsChecked(), !c.expected.empty()) << c.name;
        m_Scene->RemoveObject(box);
    }
}

TEST_F(CheckboxTest, AGroupKeepsOneBoxChecked)
{
    auto group = MakeUnder<CJournalRadioGroup>("g", nullptr);
    auto a = MakeBox("a", group);
    auto b = MakeBox("b", group);
    group->OnLoad();
    a->SetChecked(true);
    Take();
    Apply(*a, S::LeftClick);
    EXPECT_TRUE(a->IsChecked()) << "a checked member is not unchecked by the player";
    EXPECT_EQ(Events(), std::vector<std::string>{"a actions OnClick"});
    Apply(*b, S::LeftClick);
    EXPECT_EQ(Events(), (std::vector<std::string>{"b actions OnClick", "a actions OnUncheck", "a OnUncheck",
                                                  "a OnCheckboxToggled(0)", "b actions OnCheck", "b OnCheck",
                                                  "b OnCheckboxToggled(1)"}));
    b->SetCheckedSilently(false);
    EXPECT_EQ(Events(), std::vector<std::string>{});
    EXPECT_FALSE(a->IsChecked());
}

TEST_F(CheckboxTest, ImagesFollowTheStateTable)
{
    auto box = MakeBox("t");
    EXPECT_EQ(Shown(*box), "bkg_on");
    Apply(*box, S::Enter);
    EXPECT_EQ(Shown(*box), "bkg_on or");
    box->SetChecked(true);
    EXPECT_EQ(Shown(*box), "bkg_on or and mark_on");
    Apply(*box, S::LeftDown);
    box->SetEnabled(false);
    EXPECT_FALSE(box->IsHovered());
    EXPECT_FALSE(box->IsPressed());
    EXPECT_EQ(Shown(*box), "bkg_off mark_off");
    box->SetVisible(false);
    EXPECT_EQ(Shown(*box), "");
}

TEST_F(CheckboxTest, OnlyZeroByZeroStandsForTheWidgetsSize)
{
    auto box = MakeBox("t");
    box->SetWidth(40.0f);
    box->SetHeight(30.0f);
    const auto& image = box->GetImage(CCheckbox::MarkEnabled);
    EXPECT_EQ(image->GetWidth(), 40.0f);
    EXPECT_EQ(image->GetHeight(), 30.0f);
    Edit(*box, "Image Size", "0:5");
    Edit(*box, "Image Position", "2:3");
    EXPECT_EQ(image->GetWidth(), 0.0f);
    EXPECT_EQ(image->GetHeight(), 5.0f);
    EXPECT_EQ(image->GetTransform()->m[12], 2.0f);
    EXPECT_EQ(image->GetTransform()->m[13], 3.0f);
}
} // namespace
} // namespace ox::test
