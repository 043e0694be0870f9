// What the widget declarations register: full names, flags, categories,
// descriptions, defaults (what a new object holds), functions, triggers and
// member identities.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/MemberIdentity.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/TriggerDef.h"
#include "RttiTestSupport.h"
#include "Widgets/EditBox.h"
#include "Widgets/Faders.h"
#include "Widgets/ProgressBars.h"

#include <gtest/gtest.h>

#include <string>

namespace ox::test
{
namespace
{
const std::string kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; VELL image (*.vellimage);;"
                                 "All image formats (*.dds *.jpg *.jpeg *.png)";

// One declared field: its class, full name, the flags it must carry (0x80 on
// lists, 0x80000 on commands; the editor bits), category and default text.
struct SDeclaredField
{
    const char* className;
    const char* fullName;
    uint32_t flags;
    const char* category;
    const char* defaultText; // nullptr: not checked (lists and commands have no value)
};

constexpr uint32_t kEnum = 0x40;
constexpr uint32_t kList = 0x80;

const SDeclaredField kFields[] = {
    // Buttons: "Graphics" for the looks, "Logic" for flags and lists.
    {"CButton", "Font Name", 0x10, "Graphics", "Default"},
    {"CButton", "Caption", 0x8, "Graphics", ""},
    {"CButton", "Horizontal Align", kEnum, "Graphics", "2"},
    {"CButton", "Vertical Align", kEnum, "Graphics", "2"},
    {"CButton", "Texture Name (up)", 0x4, "Graphics", ""},
    {"CButton", "Cursor", kEnum, "Graphics", "Default"},
    {"CButton", "Caption offset", 0, "Graphics", "0:0"},
    {"CButton", "Plays mechanics sounds", 0, "Logic", "0"},
    {"CButton", "Pressed", 0, "Logic", "0"},
    {"CButton", "Events.OnPress", kList, "Logic", nullptr},
    {"CButton", "Events.OnPressEnd", kList, "Logic", nullptr},
    {"CCheckbox", "Alpha Blend Mode", kEnum, "", "1"},
    {"CCheckbox", "Plays mechanics sounds", 0, "Logic", "0"},
    {"CCheckbox", "Events.OnCheck", kList, "", nullptr},
    {"CEditBox", "Max Width", 0, "", "16"},
    {"CEditBox", "Valid Charset", 0x8, "", nullptr},
    {"CEditBox", "Vertical Align", kEnum, "", "1"},
    {"CEditBox", "Events.OnCancel", kList, "", nullptr},
    {"CRadioGroup", "Events.OnSelectionChanged", kList, "", nullptr},
    {"CDragWidget", "Events.OnTurnOff", kList, "", nullptr},
    // Labels.
    {"CContextLabel", "Caption", 0x8, "", ""},
    {"CContextLabel", "Translate text", 0x1, "", "1"},
    {"CDebugLabel", "Translate text", 0x1, "", "1"},
    {"CMarginLabel", "Margin", 0, "", "0.2"},
    {"CLoadingLabel", "Prefix text", 0x8, "", "Loading"},
    {"CLoadingLabel", "Progress text", 0x8, "", "..."},
    {"CCommentLabel", "Default Font", 0x1, "", ""},
    {"CCommentLabel", "Next label", 0, "", nullptr},
    {"CLabelWithBackground", "Background Texture", 0x4, "", ""},
    {"CLabelWithBackground", "Adjust background to text size", 0, "", "1"},
    {"CLabelWithBackground", "Background per text line", 0, "", "0"},
    {"CLabelWithBackground", "No Background in empty line", 0, "", "1"},
    {"CLabelWithBackground", "Background offset", 0, "", "30:10"},
    // Panels, frames, parallax.
    {"CFullscreenPanel", "Already Resized", 0x1, "", "0"},
    {"CFrame", "Margin", 0, "Graphics", "0:0"},
    {"CFrame", "Top Edge Texture", 0x4, "Graphics", ""},
    {"CFrame", "Bottom Right Corner Texture", 0x4, "Graphics", ""},
    {"CFrame", "Frame Decorators", kList, "Graphics", nullptr},
    {"CFrameDecorator", "Positioning", kEnum, "", "49"},
    {"CParallaxWidget", "Layers", kList, "", nullptr},
    {"CParallaxWidget", "Sort Layers", 0x80000, "", nullptr},
    {"CParallaxWidget", "Sensors Sensitivity", 0, "", "1:1"},
    {"CParallaxWidgetLayer", "Use Distance", 0, "", "1"},
    // Movies, faders, lip-sync, progress.
    {"CMoviePanel", "AV Sync", 0, "Graphics", "1"},
    {"CMoviePanel", "Fire Track Scenario", 0, "Graphics", nullptr},
    {"CMoviePanel2", "Fullscreen movie", 0, "Graphics", "0"},
    {"CMoviePanel2", "Fire Track Scenario", 0, "", nullptr},
    {"CMoviePanel2", "Soundtrack", 0x4, "", ""},
    {"CFader", "Max Fade", 0, "", "1"},
    {"CFader", "Max Active Time", 0, "", "-1"},
    {"CFader", "Active", 0, "", "1"},
    {"CFader", "Ampl Multipler", 0x1, "", "0"},
    {"CLipsync", "Alpha Blend Mode", kEnum, "", "1"},
    {"CLipsync", "Character File", 0x4, "", ""},
    {"CBaseProgressBar", "Events.OnDone", kList, "", nullptr},
    {"CPieProgressBar", "Complexity", 0, "", "30"},
    {"CProgressBar", "Background Source", 0x4, "", "progress_background.png"},
    {"CProgressBar", "Bar Source", 0x4, "", "progress_bar.png"},
    {"CProgressBar", "Foreground Source", 0x4, "", "progress_foreground.png"},
    {"CHideToolBoxAction", "Target ToolBox", 0, "", nullptr},
    // The classes whose members only their initial values name.
    {"CSkewPanel", "Skew.X", 0, "", "0"},
    {"CSnapPanel", "Snap.Top", 0, "", "1"},
    {"CSnapPanel", "Anchor.Top left", 0, "", nullptr},
    {"CScrollArea", "Auto Scroll", 0, "", "0"},
    {"CScrollArea", "Auto Scroll Loop", 0, "", "1"},
    {"CScrollArea", "Events.OnScrollEnd", kList, "", nullptr},
    {"CToggleButton", "Events.OnPressedIn", kList, "", nullptr},
    {"CToolBox", "Events.OnToolBoxShow", kList, "", nullptr},
    {"CToolBox", "Show On Slot Activated", 0, "", "1"},
    {"CSlider", "Events.OnSliderValueChanged", kList, "", nullptr},
    {"CUVPanel", "Coords (Right)", 0, "", "1"},
};

class WidgetDeclarationTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureRegistered()); }

    static std::shared_ptr<CClassTypeInfo> Class(const char* name)
    {
        std::shared_ptr<CClassTypeInfo> type = FindClassByName(name, true);
        EXPECT_TRUE(type) << name;
        return type;
    }
};
} // namespace

TEST_F(WidgetDeclarationTest, FieldsCarryTheirFlagsCategoriesAndDefaults)
{
    for (const SDeclaredField& entry : kFields)
    {
        SCOPED_TRACE(std::string(entry.className) + " " + entry.fullName);
        const std::shared_ptr<CClassTypeInfo> type = Class(entry.className);
        ASSERT_TRUE(type);
        CClassField* field = type->FindFieldRaw(entry.fullName);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetFlags() & entry.flags, entry.flags);
        EXPECT_EQ(field->GetCategory(), entry.category);
        const std::string name = entry.fullName;
        if ((entry.flags & 0x4) != 0 && name != "Soundtrack" && name != "Character File")
        {
            EXPECT_EQ(field->GetFileFilter(), kImageFilter);
        }
        if (entry.defaultText)
        {
            const std::shared_ptr<CRttiClass> object = type->CreateInstance(VELL_GUID(), "object");
            ASSERT_TRUE(object);
            std::string text;
            ASSERT_TRUE(field->ToString(object.get(), text));
            EXPECT_EQ(text, entry.defaultText);
        }
    }
    EXPECT_EQ(kImageFilter.size(), 119u);
}

TEST_F(WidgetDeclarationTest, ActionListsAreFoundOnlyUnderTheirFullNames)
{
    const std::shared_ptr<CClassTypeInfo> button = Class("CButton");
    EXPECT_NE(button->FindFieldRaw("Events.OnPress"), nullptr);
    EXPECT_EQ(button->FindFieldRaw("OnPress"), nullptr);
    EXPECT_EQ(button->FindFieldRaw("Events.OnPress")->GetDescription(),
              "DO NOT ATTACH LOGIC!\n\nFires when button is pressed down.");
    for (const char* piece : {"Top Edge", "Left Edge", "Top Right Corner", "Bottom Left Corner"})
    {
        CClassField* field = Class("CFrame")->FindFieldRaw(std::string(piece) + " Texture");
        ASSERT_NE(field, nullptr) << piece;
        EXPECT_TRUE(field->GetGroup().empty());
        EXPECT_EQ(field->GetDescription(), "Name of the image file to be used as a texture.");
    }
    CClassField* offset = Class("CParallaxWidget")->FindFieldRaw("Sensors Offset");
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->GetMin(), -1.0f);
    EXPECT_EQ(offset->GetMax(), 1.0f);
}

TEST_F(WidgetDeclarationTest, TheDefaultValidCharsetHoldsTheKeyboardsCharacters)
{
    const std::string charset = CEditBox::kDefaultValidCharset;
    EXPECT_EQ(charset.size(), 95u);
    EXPECT_EQ(charset.substr(0, 26), "zxcvbnmasdfghjklqwertyuiop");
    EXPECT_EQ(charset.find('\t'), std::string::npos);
    EXPECT_EQ(charset.find('\n'), std::string::npos);
    EXPECT_EQ(charset.back(), '\'');
    EXPECT_NE(charset.find("{}:\"|<>?,./;'\\[]=-'"), std::string::npos);
}

TEST_F(WidgetDeclarationTest, FunctionsCarryTheirFlagsAndTriggersTheirNames)
{
    struct SFunction
    {
        const char* className;
        const char* name;
        uint32_t flags;
    };
    const SFunction functions[] = {
        {"CBaseProgressBar", "SetProgress", 0x10000},
        {"CEditBox", "Clear", 0},
        {"CFader", "StartFader", 0x2},
        {"CFader", "StopFader", 0x2},
        {"CFader", "Reset", 0x2},
        {"CToolBox", "OnSlotChanged", 0},
        {"CScrollArea", "OnScrollBarFadeInFinished", 0},
        {"CSnapPanel", "SnapToAnchors", 0},
        {"CWidgetContainer", "EqualDistribution", 0},
    };
    for (const SFunction& entry : functions)
    {
        SCOPED_TRACE(std::string(entry.className) + " " + entry.name);
        const std::shared_ptr<CFunctionDef> function = Class(entry.className)->FindFunction(entry.name);
        ASSERT_TRUE(function);
        EXPECT_EQ(function->GetFunctionFlags() & 0x10002u, entry.flags);
    }
    for (const char* trigger : {"OnCheck", "OnUncheck", "OnCheckboxToggled"})
        EXPECT_TRUE(Class("CCheckbox")->FindTriggerDef(trigger)) << trigger;
    EXPECT_TRUE(Class("CScrollBar")->FindTriggerDef("On change value"));
    EXPECT_TRUE(Class("CToolBox")->FindTriggerDef("OnToolBoxHide"));
    EXPECT_TRUE(Class("CSliderElement")->FindTriggerDef("OnSliderDragCancel"));
}

TEST_F(WidgetDeclarationTest, ScriptCallsByNameReachTheOverrides)
{
    // "SetProgress" calls the virtual operation: a derived class's override runs.
    struct CCountingBar : CProgressBar
    {
        void SetProgress(float progress) override { m_Seen = progress; }
        float m_Seen = -1.0f;
    };
    const auto bar = std::make_shared<CCountingBar>();
    EXPECT_TRUE(bar->CallFunction("SetProgress", {"0.25"}, nullptr));
    EXPECT_FLOAT_EQ(bar->m_Seen, 0.25f);

    const std::shared_ptr<CRttiClass> fader = Class("CFader")->CreateInstance(VELL_GUID(), "fader");
    ASSERT_TRUE(fader);
    EXPECT_TRUE(fader->CallFunction("StopFader", {"1"}, nullptr));
    EXPECT_FALSE(static_cast<CFader&>(*fader).IsActive());
    EXPECT_TRUE(fader->CallFunction("StartFader", {"0"}, nullptr));
    EXPECT_TRUE(static_cast<CFader&>(*fader).IsActive());
    // Without function flags "Clear" of the edit box cannot be run by name.
    const std::shared_ptr<CRttiClass> edit = Class("CEditBox")->CreateInstance(VELL_GUID(), "edit");
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->CallFunction("Clear", {}, nullptr));
}

TEST_F(WidgetDeclarationTest, MemberIdentitiesDependOnKindClassGroupAndName)
{
    CClassField* buttonEnter = Class("CButton")->FindFieldRaw("Events.OnMouseEnter");
    CClassField* checkboxEnter = Class("CCheckbox")->FindFieldRaw("Events.OnMouseEnter");
    ASSERT_NE(buttonEnter, nullptr);
    ASSERT_NE(checkboxEnter, nullptr);
    EXPECT_NE(buttonEnter->GetPathHash(), checkboxEnter->GetPathHash());
    // Three pieces hash like their concatenation.
    EXPECT_EQ(buttonEnter->GetPathHash(), HashString64("CClassFieldCButtonEvents.OnMouseEnter"));
    EXPECT_EQ(buttonEnter->GetPathHash(),
              HashStrings64({"CClassField", "CButton", "Events", ".", "OnMouseEnter"}));
    EXPECT_EQ(buttonEnter->GetNameHash(), HashString64("OnMouseEnter"));
    EXPECT_EQ(buttonEnter->GetFullNameHash(), HashString64("Events.OnMouseEnter"));

    CClassField* margin = Class("CFrame")->FindFieldRaw("Margin");
    ASSERT_NE(margin, nullptr);
    EXPECT_EQ(margin->GetNameHash(), margin->GetFullNameHash());

    const std::shared_ptr<CTriggerDef> checkboxToggled =
        Class("CCheckbox")->FindTriggerDef("OnCheckboxToggled");
    const std::shared_ptr<CTriggerDef> toggleToggled =
        Class("CToggleButton")->FindTriggerDef("OnCheckboxToggled");
    ASSERT_TRUE(checkboxToggled);
    ASSERT_TRUE(toggleToggled);
    EXPECT_NE(checkboxToggled->GetPathHash(), toggleToggled->GetPathHash());
    EXPECT_EQ(checkboxToggled->GetPathHash(),
              HashStrings64({"CTriggerDef", "CCheckbox", "OnCheckboxToggled"}));
    const std::shared_ptr<CTriggerDef> changeValue = Class("CScrollBar")->FindTriggerDef("On change value");
    ASSERT_TRUE(changeValue);
    EXPECT_EQ(changeValue->GetPathHash(), HashStrings64({"CTriggerDef", "CScrollBar", "On change value"}));
}

TEST_F(WidgetDeclarationTest, HiddenFieldsKeepTheirValuesThroughASave)
{
    // Hidden from the editor, but saved and loaded like any other field: a
    // label saved with "Translate text" cleared loads with it cleared. (The
    // fader's hidden "Ampl Multipler" is computed anew on load instead.)
    struct SHidden
    {
        const char* className;
        const char* fullName;
        const char* value;
    };
    const SHidden hidden[] = {
        {"CContextLabel", "Translate text", "0"},
        {"CMarginLabel", "Translate text", "0"},
        {"CFullscreenPanel", "Already Resized", "1"},
    };
    const std::shared_ptr<CHierarchy> scene = CHierarchy::Create("scene");
    const std::shared_ptr<CHierarchyObject> root =
        scene->CreateObject("root", CHierarchyObject2D::GetStaticTypeInfoRaw(), nullptr);
    ASSERT_TRUE(root);
    for (const SHidden& entry : hidden)
    {
        SCOPED_TRACE(std::string(entry.className) + " " + entry.fullName);
        const std::shared_ptr<CClassTypeInfo> type = Class(entry.className);
        ASSERT_TRUE(type);
        CClassField* field = type->FindFieldRaw(entry.fullName);
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->GetFlags() & CFF_HIDDEN);
        const std::shared_ptr<CHierarchyObject> object = scene->CreateObject("object", type.get(), root);
        ASSERT_TRUE(object);
        ASSERT_TRUE(field->FromString(object.get(), entry.value));
        for (const bool binary : {false, true})
        {
            const std::shared_ptr<CHierarchyObject> copy =
                binary ? scene->CloneObjectBinary(object, root) : scene->CloneObject(object, root);
            ASSERT_TRUE(copy) << "binary " << binary;
            std::string text;
            ASSERT_TRUE(field->ToString(copy.get(), text));
            EXPECT_EQ(text, entry.value) << "binary " << binary;
        }
    }
}
} // namespace ox::test
