#include "FunctionInfo/Trigger.h"
#include "ImageLoaders/ImageData.h"
#include "LogCapture.h"
#include "Objects/HitmapImage.h"
#include "RTTI/ClassField.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ScriptClassDesc.h"
#include "RTTI/ScriptEventDef.h"
#include "SchemaAndProperty/DropDownList.h"
#include "WidgetTestClasses.h"
#include "WidgetTestSupport.h"
#include "Widgets/BaseLabel.h"
#include "Widgets/WidgetEvents.h"
#include "Widgets/WidgetFader.h"
#include "Widgets/WidgetHighlighter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox::test
{
namespace
{
class WidgetTest : public WidgetSceneTest
{
protected:
    void SetUp() override
    {
        WidgetSceneTest::SetUp();
        m_Widget = Make<CJournalPanel>("w");
        m_Widget->SetWidth(100.0f);
        m_Widget->SetHeight(50.0f);
        WidgetJournal().clear();
    }

    std::vector<std::string> Journal() const { return WidgetJournal(); }

    std::shared_ptr<CJournalPanel> m_Widget;
};

std::shared_ptr<CClassTypeInfo> ClassOf(const char* name)
{
    EnsureRegistered();
    return FindClassByName(name, true);
}

TEST(BaseWidgetRegistrationTest, ClassesCarryTheirBasesFlagsAndEventOrder)
{
    const auto widget = ClassOf("CWidget");
    const auto panel = ClassOf("CPanel");
    const auto baseLabel = ClassOf("CBaseLabel");
    const auto label = ClassOf("CLabel");
    ASSERT_TRUE(widget && panel && baseLabel && label);
    EXPECT_EQ(widget->GetSuper()->GetName(), "CHierarchyObject2D");
    EXPECT_EQ(panel->GetSuper(), widget);
    EXPECT_EQ(baseLabel->GetSuper(), widget);
    EXPECT_EQ(label->GetSuper(), baseLabel);
    EXPECT_TRUE(widget->HasClassFlags(0x1000));
    EXPECT_TRUE(panel->HasClassFlags(0x1000));
    EXPECT_TRUE(baseLabel->HasClassFlags(0x4)) << "abstract";
    EXPECT_FALSE(label->HasClassFlags(0x4));

    // Own events follow the inherited ones, in the reverse of their table.
    const size_t inherited = widget->GetSuper()->GetScriptEventsCount();
    ASSERT_EQ(widget->GetScriptEventsCount(), inherited + 28);
    EXPECT_EQ(widget->GetScriptEvent(inherited)->GetName(), "SEV_OnGamepadThumbstickChange");
    EXPECT_EQ(widget->GetScriptEvent(inherited + 27)->GetName(), "SEV_OnMouseEnter");
    ASSERT_EQ(panel->GetScriptEventsCount(), inherited + 28 + 6);
    EXPECT_EQ(panel->GetScriptEvent(inherited + 28)->GetName(), "SEV_OnStop");
    EXPECT_EQ(panel->GetScriptEvent(inherited + 33)->GetName(), "SEV_OnPlay");
}

TEST(BaseWidgetRegistrationTest, DeclarationsUseTheSavedKeys)
{
    const auto widget = ClassOf("CWidget");
    ASSERT_TRUE(widget);
    for (const char* key : {"No Input", "Enabled", "FitWidescreen", "Active Area Offset", "Hitmap file",
                            "WidgetComponents", "Events.OnClick"})
        EXPECT_TRUE(widget->FindFieldRaw(key)) << key;
    EXPECT_EQ(widget->FindFieldRaw("Events.OnClick")->GetCategory(), "Logic");
    EXPECT_EQ(widget->FindFieldRaw("Hitmap file")->GetCategory(), "");
    // The editor offers component classes for the components and action classes for the click list.
    const auto offers = [&](const char* key, const char* className)
    {
        const auto factory = widget->FindFieldRaw(key)->GetValueListFactory();
        if (!factory)
            return false;
        const std::shared_ptr<IDropDownList> list = factory();
        for (size_t i = 0; i < list->GetCount(); ++i)
            if (list->GetStringValue(i) == className)
                return true;
        return false;
    };
    EXPECT_TRUE(offers("WidgetComponents", "CHighlightComponent"));
    EXPECT_TRUE(offers("Events.OnClick", "CShowToolBoxAction"));
    EXPECT_EQ(widget->GetTriggerDefsCount() - widget->GetSuper()->GetTriggerDefsCount(), 38u);

    struct SFunction
    {
        const char* className;
        const char* name;
        uint32_t flags;
    };
    for (const SFunction& f :
         {SFunction{"CWidget", "FadeIn", 2}, SFunction{"CWidget", "HighlighterEnded", 0},
          SFunction{"CPanel", "SetAlphaMode", 2}, SFunction{"CBaseLabel", "SetCaption", 2},
          SFunction{"CBaseLabel", "AdjustHeightToText", 2}})
    {
        const auto definition = ClassOf(f.className)->FindFunction(f.name);
        ASSERT_TRUE(definition) << f.name;
        EXPECT_EQ(definition->GetFunctionFlags(), f.flags) << f.name;
    }

    const auto panel = ClassOf("CPanel");
    EXPECT_EQ(panel->FindFieldRaw("Texture Name")->GetCategory(), "Graphics");
    EXPECT_EQ(panel->FindFieldRaw("Events.OnStop")->GetCategory(), "Graphics");
    EXPECT_EQ(panel->FindFieldRaw("Duration Ratio")->GetCategory(), "");
    EXPECT_TRUE(panel->FindTriggerDef("OnLoop"));
    const auto label = ClassOf("CBaseLabel");
    EXPECT_EQ(label->FindFieldRaw("Outline Color")->GetCategory(), "Graphics");
    EXPECT_EQ(label->FindFieldRaw("Font Name")->GetCategory(), "");
    EXPECT_TRUE(ClassOf("CLabel")->FindFieldRaw("Translate text")->GetFlags() & CFF_HIDDEN);
}

TEST_F(WidgetTest, ClickTypesFireTheirTriggersInOrder)
{
    struct SCase
    {
        int32_t type;
        std::vector<std::string> triggers;
    };
    const SCase cases[] = {
        {0, {"w OnMouseClick", "w OnMouseLeftClick", "w OnClick"}},
        {1, {"w OnMouseClick", "w OnMouseRightClick"}},
        {2, {"w OnMouseClick", "w OnMouseMiddleClick"}},
        {3, {"w OnTouchClick", "w OnClick"}},
        {7, {}},
    };
    for (const SCase& c : cases)
    {
        WidgetJournal().clear();
        m_Widget->Click(c.type, vec2{1.0f, 2.0f});
        EXPECT_EQ(Journal(), c.triggers) << "type " << c.type;
    }
}

TEST_F(WidgetTest, ADragTriggerNeedsItsRecord)
{
    const auto trigger = m_Widget->GetOrCreateTrigger("OnDragStart");
    ASSERT_TRUE(trigger);
    SEventCallInfo info;
    SDragGestureEventInfo drag;
    SDragGestureEventInfo* record = &drag;
    void* list[2] = {&info, &record};
    EXPECT_EQ(trigger->Raise(1, list), 4) << "too few arguments";
    EXPECT_EQ(trigger->Raise(2, list), 2) << "no connection";
    EXPECT_EQ(m_Widget->GetOrCreateTrigger("OnDragUpdate")->Raise(2, list), 1) << "the journal is connected";
}

TEST_F(WidgetTest, TheClickEventReachesOnlyAScriptThatImplementsIt)
{
    EXPECT_FALSE(wsev::OnClick(*m_Widget, 0, vec2{3.0f, 4.0f})) << "a native class implements no event";

    std::vector<std::vector<std::string>> calls;
    auto declaration = std::make_unique<SScriptClassDesc>();
    declaration->m_GUID.Data1 = 0x35A00001u;
    declaration->m_Name = "ScriptClickWidget";
    declaration->m_SuperName = "CWidget";
    SScriptEventImplDecl implementation;
    implementation.m_GUID.Data1 = 0x35A00002u;
    implementation.m_EventName = "SEV_OnClick";
    implementation.m_Body = [&](CRttiClass*, const std::vector<std::string>& arguments, std::string*)
    {
        calls.push_back(arguments);
        return true;
    };
    declaration->m_EventImpls.push_back(std::move(implementation));
    std::vector<std::unique_ptr<SScriptClassDesc>> list;
    list.push_back(std::move(declaration));
    ASSERT_TRUE(CRTTISystem::Get()->_RegisterScriptClasses(std::move(list)));

    auto widget = std::static_pointer_cast<CWidget>(
        m_Scene->CreateObject("scripted", FindClassByName("ScriptClickWidget", false).get(), nullptr));
    ASSERT_TRUE(widget);
    widget->Click(0, vec2{3.0f, 4.0f});
    EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{"0", "3:4"}}));
}

TEST_F(WidgetTest, ButtonZeroRaisesNoPerButtonTrigger)
{
    m_Widget->MouseButtonDown(0, vec2{});
    EXPECT_EQ(Journal(), (std::vector<std::string>{"w OnMouseButtonDown"}));
    WidgetJournal().clear();
    m_Widget->MouseButtonDown(1, vec2{});
    EXPECT_EQ(Journal(), (std::vector<std::string>{"w OnMouseButtonDown", "w OnMouseLeftButtonDown"}));
}

TEST_F(WidgetTest, ADragKeepsTheOffsetItBeganWith)
{
    m_Widget->SetPosition(vec2{100.0f, 100.0f});
    SDragGestureEventInfo drag;
    drag.position = vec2{110.0f, 105.0f};
    drag.dragOffset = vec2{-10.0f, -5.0f};
    m_Widget->HandleDragStart(drag);
    drag.position = vec2{150.0f, 125.0f};
    m_Widget->HandleDragUpdate(drag);
    EXPECT_FLOAT_EQ(m_Widget->GetPositionAbsolute().x, 140.0f);
    EXPECT_FLOAT_EQ(m_Widget->GetPositionAbsolute().y, 120.0f);
    EXPECT_EQ(WidgetJournalCount("w OnDragUpdate"), 1u) << "the trigger gets the record";
}

TEST_F(WidgetTest, TheHitMapIsAskedOnlyForASmallOffset)
{
    // A fully transparent image: the mask excludes every point.
    const SImageData image = TransparentImage(4, 4);
    int loads = 0;
    WidgetServices().m_LoadHitmap = [&](const std::string&)
    {
        ++loads;
        return std::make_shared<CHitmapImage>(image, 1, 0);
    };
    m_Widget->SetHitmapFileName("mask.bmp");

    m_Widget->SetActiveAreaOffset(vec2{0.2f, 0.0f});
    EXPECT_TRUE(m_Widget->IsPointInActiveArea(vec2{50.0f, 25.0f}));
    EXPECT_EQ(loads, 0);
    m_Widget->SetActiveAreaOffset(vec2{0.05f, 0.05f});
    EXPECT_FALSE(m_Widget->IsPointInActiveArea(vec2{50.0f, 25.0f}));
    EXPECT_EQ(loads, 1);

    float fraction = -1.0f;
    EXPECT_FALSE(m_Widget->IsClickable(fraction));
    EXPECT_EQ(fraction, 0.0f) << "no counted sample gives 0, not 0/0";
}

TEST_F(WidgetTest, ANoInputWidgetHitsEverywhereButTakesNoInput)
{
    m_Widget->SetNoInput(true);
    EXPECT_FALSE(m_Widget->IsInputEnabled());
    EXPECT_TRUE(m_Widget->ContainsWorldPoint(vec2{5000.0f, -300.0f}));
    EXPECT_EQ(WidgetJournalCount("w OnAccessChanged"), 1u);
    m_Widget->SetNoInput(true);
    EXPECT_EQ(WidgetJournalCount("w OnAccessChanged"), 1u) << "no change, no trigger";
    m_Widget->SetNoInput(false);
    EXPECT_FALSE(m_Widget->ContainsWorldPoint(vec2{5000.0f, -300.0f}));
}

TEST_F(WidgetTest, AnEqualActiveAreaOffsetReportsNoChange)
{
    m_Widget->SetActiveAreaOffset(vec2{1.0f, 2.0f});
    m_Widget->SetActiveAreaOffset(vec2{1.0f, 2.0f});
    EXPECT_EQ(WidgetJournalCount("w changed Active Area Offset"), 1u);
}

TEST_F(WidgetTest, AFadeOutOfZeroSecondsEndsInOneFrame)
{
    m_Widget->FadeOut(0.0f);
    ASSERT_TRUE(m_Widget->IsFading());
    EXPECT_FALSE(m_Widget->IsEnabled()) << "disabled while it fades";
    EXPECT_EQ(m_Widget->GetAlphaMode(), EGfxAlphaMode::DEFAULT);
    m_Widget->Update(0.016f);
    EXPECT_FALSE(m_Widget->IsFading());
    EXPECT_FALSE(m_Widget->IsVisible());
    EXPECT_TRUE(m_Widget->IsEnabled());
    EXPECT_EQ(m_Widget->GetAlphaMode(), EGfxAlphaMode::OPAQUE);
    EXPECT_EQ(WidgetJournalCount("w OnFadeOutFinished"), 1u);
}

TEST_F(WidgetTest, ANewFadeCompletesTheRunningOne)
{
    m_Widget->FadeOut(10.0f);
    m_Widget->FadeIn(10.0f);
    EXPECT_EQ(WidgetJournalCount("w OnFadeOutFinished"), 1u);
    EXPECT_TRUE(m_Widget->IsFading());
    EXPECT_TRUE(m_Widget->IsVisible()) << "a fade-in shows the widget";
    float time = 0.0f;
    EXPECT_TRUE(m_Widget->CanFastForward(time));
    m_Widget->FastForward();
    EXPECT_FALSE(m_Widget->IsFading());
    EXPECT_FLOAT_EQ(m_Widget->GetColor().a, 1.0f);
    EXPECT_EQ(WidgetJournalCount("w OnFadeInFinished"), 1u);
}

TEST_F(WidgetTest, AHighlightReachesVisibleDescendantWidgets)
{
    auto child = Make<CJournalPanel>("child");
    auto hidden = Make<CJournalPanel>("hidden");
    auto grandChild = Make<CJournalPanel>("grandChild");
    m_Widget->AddChild(child);
    m_Widget->AddChild(hidden);
    child->AddChild(grandChild);
    hidden->SetVisible(false);

    m_Widget->StartHighlighter(true);
    ASSERT_TRUE(m_Widget->GetHighlighter());
    std::vector<std::string> names;
    for (const auto& weak : m_Widget->GetHighlighter()->GetHighlighted())
        if (const auto widget = weak.lock())
            names.push_back(widget->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"child", "grandChild"}));
    ASSERT_TRUE(child->GetHighlighter());
    EXPECT_FALSE(child->GetHighlighter()->GetSettings().start) << "descendants keep their transform";
    EXPECT_FALSE(hidden->GetHighlighter());
    m_Widget->HighlighterEnded();
    EXPECT_FALSE(m_Widget->GetHighlighter());
}

TEST_F(WidgetTest, FitWidescreenScalesOnHandheldsOnly)
{
    m_Widget->BoolFields() |= CWidget::FitWidescreenFlag;
    WidgetServices().m_WindowSize = [] { return vec2{1280.0f, 720.0f}; };
    WidgetServices().m_PlatformCode = [] { return 0; };
    m_Widget->OnLoad();
    EXPECT_FLOAT_EQ(m_Widget->GetScale().x, 1.0f) << "desktop";

    WidgetServices().m_PlatformCode = [] { return 2; };
    m_Widget->SetScale(vec2{-1.0f, 2.0f});
    m_Widget->OnLoad();
    EXPECT_FLOAT_EQ(m_Widget->GetScale().x, -1.2499999f);
    EXPECT_FLOAT_EQ(m_Widget->GetScale().y, 2.0f * 1.2499999f);

    WidgetServices().m_WindowSize = [] { return vec2{1280.0f, 0.0f}; };
    m_Widget->SetScale(vec2{1.0f, 1.0f});
    m_Widget->OnLoad();
    EXPECT_FLOAT_EQ(m_Widget->GetScale().x, 1.0f) << "no window height, no fit";
}

TEST_F(WidgetTest, TouchAreaExtensionCoversTheGivenSize)
{
    m_Widget->SetWidth(20.0f);
    m_Widget->SetHeight(60.0f);
    const vec2 extension = m_Widget->GetTouchAreaExtensionForDpi(1.0f, 96.0f);
    EXPECT_NEAR(extension.x, 8.897636f, 1e-4f);
    EXPECT_NEAR(extension.y, 0.0f, 1e-4f);
}

TEST_F(WidgetTest, LogWritesTheInputState)
{
    ScopedLogCapture log;
    m_Widget->SetEnabled(false);
    m_Widget->log("");
    EXPECT_EQ(log.Count("   IsEnabled: 0"), 1u);
    EXPECT_EQ(log.Count("   IsInputEnabled: 1"), 1u);
}

TEST(BaseWidgetRegistrationTest, OwnPropertiesComeInOrderWithTheirAttributes)
{
    const auto widget = ClassOf("CWidget");
    ASSERT_TRUE(widget);
    std::vector<std::string> names;
    for (const auto& field : widget->GetFields())
        names.push_back(field->GetName());
    const std::vector<std::string> expected = {
        "No Input",    "Enabled",          "FitWidescreen", "Active Area Offset",
        "Hitmap file", "WidgetComponents", "OnClick"};
    ASSERT_GE(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<long>(expected.size()), names.end()),
              expected);
    EXPECT_NE(widget->FindFieldRaw("FitWidescreen")->GetFlags() & (1u << 25), 0u);
    const auto hitmap = widget->FindFieldRaw("Hitmap file");
    EXPECT_NE(hitmap->GetFlags() & CFF_FILENAME, 0u);
    EXPECT_EQ(hitmap->GetDescription(), "Provide a filename of a hitmap file.");
    EXPECT_EQ(hitmap->GetFileFilter(), "");
    EXPECT_EQ(widget->FindFieldRaw("Events.OnClick")->GetDescription(), "");
}

TEST_F(WidgetTest, AccessChangesFireOnceAndOnlyOnAChange)
{
    m_Widget->SetEnabled(true);
    EXPECT_TRUE(Journal().empty()) << "enabling an enabled widget";
    m_Widget->SetEnabled(false);
    m_Widget->SetEnabled(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"w changed Enabled", "w OnAccessChanged"}));
    EXPECT_FALSE(m_Widget->IsEnabled());
    WidgetJournal().clear();
    m_Widget->SetVisible(false);
    EXPECT_GE(WidgetJournalCount("w OnAccessChanged"), 1u) << "a visibility change fires it too";
}

// A hit map whose left half is set: it tells a point that asked the map
// (right half misses) from one that did not.
std::shared_ptr<CHitmapImage> LeftHalfHitmap()
{
    SImageData image = TransparentImage(4, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 2; ++x)
            image.m_Pixels[static_cast<size_t>((y * 4 + x) * 4)] = 0xFF;
    return std::make_shared<CHitmapImage>(image, 1, 0);
}

TEST_F(WidgetTest, HitTestWithMarginsAndTheHitMap)
{
    int loads = 0;
    const std::shared_ptr<CHitmapImage> map = LeftHalfHitmap();
    WidgetServices().m_LoadHitmap = [&](const std::string& name) -> std::shared_ptr<CHitmapImage>
    {
        ++loads;
        return name == "half.bmp" ? map : nullptr;
    };
    struct SCase
    {
        const char* name;
        const char* file;
        vec2 point;
        vec2 margin;
        bool force;
        bool hit;
    };
    const SCase cases[] = {
        {"small margin asks the map (left)", "half.bmp", {10, 25}, {0.05f, 0.05f}, false, true},
        {"small margin asks the map (right)", "half.bmp", {90, 25}, {0.05f, 0.05f}, false, false},
        {"a set margin skips the map", "half.bmp", {90, 25}, {0.2f, 0.0f}, false, true},
        {"unless it is forced", "half.bmp", {90, 25}, {0.2f, 0.0f}, true, false},
        {"x = w is outside", "", {100, 25}, {0, 0}, false, false},
        {"x just inside", "", {99.9f, 25}, {0, 0}, false, true},
        {"the margin widens", "", {100.1f, 25}, {0.2f, 0.0f}, false, true},
        {"a missing file is a rectangle", "missing.bmp", {90, 25}, {0, 0}, false, true},
    };
    for (const SCase& c : cases)
    {
        auto widget = Make<CWidget>(c.name);
        widget->SetWidth(100.0f);
        widget->SetHeight(50.0f);
        widget->SetHitmapFileName(c.file);
        EXPECT_EQ(widget->HitTest(c.point, c.margin, c.force), c.hit) << c.name;
    }
    EXPECT_EQ(loads, 4) << "one load per widget whose test reached the map";
}

TEST_F(WidgetTest, FadeBookkeeping)
{
    m_Widget->FadeOut(10.0f);
    EXPECT_TRUE(m_Widget->IsFading());
    m_Widget->DeleteFader();
    EXPECT_FALSE(m_Widget->IsFading());
    EXPECT_EQ(WidgetJournalCount("w OnFadeOutFinished"), 0u) << "deleting does not finish";

    m_Widget->FadeIn(10.0f);
    m_Widget->CompleteFade();
    EXPECT_FALSE(m_Widget->GetFader());
    EXPECT_FLOAT_EQ(m_Widget->GetColor().a, 1.0f);
    EXPECT_EQ(WidgetJournalCount("w OnFadeInFinished"), 1u);
    m_Widget->CompleteFade(); // nothing runs
    EXPECT_EQ(WidgetJournalCount("w OnFadeInFinished"), 1u);
}

TEST_F(WidgetTest, StoppingAHighlightStopsTheLinkedWidgetsFirst)
{
    m_Widget->StopHighlighter(true); // nothing runs
    EXPECT_FALSE(m_Widget->IsHighlighted());
    EXPECT_EQ(m_Widget->GetHighlighterEndTime(), 0.0f);

    auto child = Make<CJournalPanel>("child");
    m_Widget->AddChild(child);
    m_Widget->StartHighlighter(false);
    ASSERT_TRUE(child->IsHighlighted());
    m_Widget->StopHighlighter(true);
    EXPECT_FALSE(child->IsHighlighted());
    EXPECT_FALSE(m_Widget->IsHighlighted());

    m_Widget->StartHighlighter(false);
    m_Widget->StopHighlighter(false);
    ASSERT_TRUE(m_Widget->IsHighlighted()) << "the ending runs first";
    EXPECT_TRUE(m_Widget->GetHighlighter()->IsEnding());
    EXPECT_GT(m_Widget->GetHighlighterEndTime(), 0.0f);
    m_Widget->Update(0.1f);
    EXPECT_LT(m_Widget->GetHighlighterEndTime(), CWidgetHighlighter::kEndingTime);
}
} // namespace
} // namespace ox::test
