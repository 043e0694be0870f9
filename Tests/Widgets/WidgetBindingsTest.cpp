// What the widget classes make callable and what their triggers carry: every
// bound function with its signature, constness and flags, in declaration
// order; the argument payloads of the triggers; calls through a bound target.

#include "FunctionInfo/Function.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/TriggerDef.h"
#include "RTTI/TypeReferenceOf.h"
#include "RttiTestSupport.h"
#include "Widgets/GestureTypeInfo.h"
#include "Widgets/Label.h"
#include "Widgets/Panel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ox::test
{
namespace
{
// One bound function: its class, its decorated name (return and argument
// types as "<passing>.<type>", 6 a const reference, 16 a pointer), whether it
// is a const member function, and its declaration flags.
struct SBoundFunction
{
    const char* className;
    const char* name;
    const char* decorated;
    bool isConst;
    uint32_t flags;
};

// In declaration order within each class.
const SBoundFunction kFunctions[] = {
    {"CBaseLabel", "Clear", "0.void Clear()", false, 2},
    {"CBaseLabel", "SetCaption", "0.void SetCaption(6.string)", false, 2},
    {"CBaseLabel", "SetTranslatedCaption", "0.void SetTranslatedCaption(6.string)", false, 2},
    {"CBaseLabel", "GetCaption", "6.string GetCaption()", true, 2},
    {"CBaseLabel", "SetFont", "0.void SetFont(6.string)", false, 2},
    {"CBaseLabel", "GetFont", "6.string GetFont()", false, 2},
    {"CBaseLabel", "SetLineSpacing", "0.void SetLineSpacing(0.float)", false, 2},
    {"CBaseLabel", "GetLineSpacing", "0.float GetLineSpacing()", false, 2},
    {"CBaseLabel", "SetHorizontalAlign", "0.void SetHorizontalAlign(0.int32)", false, 2},
    {"CBaseLabel", "GetHorizontalAlign", "0.int32 GetHorizontalAlign()", false, 2},
    {"CBaseLabel", "SetVerticalAlign", "0.void SetVerticalAlign(0.int32)", false, 2},
    {"CBaseLabel", "GetVerticalAlign", "0.int32 GetVerticalAlign()", false, 2},
    {"CBaseLabel", "GetLineCount", "0.uint32 GetLineCount()", false, 2},
    {"CBaseLabel", "GetAscender", "0.float GetAscender()", false, 2},
    {"CBaseLabel", "GetDescender", "0.float GetDescender()", false, 2},
    {"CBaseLabel", "GetLineHeight", "0.float GetLineHeight()", false, 2},
    {"CBaseLabel", "AdjustWidthToText", "0.void AdjustWidthToText()", false, 2},
    {"CBaseLabel", "AdjustHeightToText", "0.void AdjustHeightToText()", false, 2},
    {"CBaseProgressBar", "SetProgress", "0.void SetProgress(0.float)", false, 0x10000},
    {"CEditBox", "Clear", "0.void Clear()", false, 0},
    {"CFader", "Reset", "0.void Reset()", false, 2},
    {"CFader", "StartFader", "0.void StartFader(0.bool)", false, 2},
    {"CFader", "StopFader", "0.void StopFader(0.bool)", false, 2},
    {"CPanel", "Play", "0.void Play()", false, 2},
    {"CPanel", "Stop", "0.void Stop()", false, 2},
    {"CPanel", "Pause", "0.void Pause()", false, 2},
    {"CPanel", "Unpause", "0.void Unpause()", false, 2},
    {"CPanel", "GetTextureName", "6.string GetTextureName()", true, 2},
    {"CPanel", "GetAlphaMode", "0.int32 GetAlphaMode()", true, 2},
    {"CPanel", "GetTextureFilteringMode", "0.int32 GetTextureFilteringMode()", true, 2},
    {"CPanel", "GetFrameCount", "0.uint32 GetFrameCount()", true, 2},
    {"CPanel", "GetAnimationTime", "0.float GetAnimationTime()", true, 2},
    {"CPanel", "GetAnimationDuration", "0.float GetAnimationDuration()", true, 2},
    {"CPanel", "IsPlaying", "0.bool IsPlaying()", true, 2},
    {"CPanel", "IsLooped", "0.bool IsLooped()", true, 2},
    {"CPanel", "IsPaused", "0.bool IsPaused()", true, 2},
    {"CPanel", "SetTextureName", "0.void SetTextureName(6.string)", false, 2},
    {"CPanel", "SetTextureFilteringMode", "0.void SetTextureFilteringMode(0.int32)", false, 2},
    {"CPanel", "SetAlphaMode", "0.void SetAlphaMode(0.int32)", false, 2},
    {"CPanel", "SetLooped", "0.void SetLooped(0.bool)", false, 2},
    {"CPanel", "SetFrame", "0.void SetFrame(0.uint32)", false, 2},
    {"CPanel", "SetAnimationDuration", "0.void SetAnimationDuration(0.float)", false, 2},
    {"CPanel", "SetAnimationTime", "0.bool SetAnimationTime(0.float)", false, 2},
    {"CPanel", "AdjustToTextureSize", "0.void AdjustToTextureSize()", false, 2},
    {"CScrollArea", "ScrollBarChangedValue", "0.void ScrollBarChangedValue()", false, 0},
    // A leading const SEventCallInfo& takes the sender record of entry 0 and
    // is no script argument.
    {"CScrollArea", "OnScrollBarFadeInFinished", "0.void OnScrollBarFadeInFinished()", false, 0},
    {"CScrollArea", "OnScrollBarFadeOutFinished", "0.void OnScrollBarFadeOutFinished()", false, 0},
    {"CSlider", "DoDragStart", "0.void DoDragStart(16.SDragGestureEventInfo)", false, 0},
    {"CSlider", "DoDragUpdate", "0.void DoDragUpdate(16.SDragGestureEventInfo)", false, 0},
    {"CSlider", "DoDragEnd", "0.void DoDragEnd(16.SDragGestureEventInfo)", false, 0},
    {"CSlider", "DoDragCancel", "0.void DoDragCancel(16.SDragGestureEventInfo)", false, 0},
    {"CSliderElement", "StartHighlight", "0.void StartHighlight()", false, 0},
    {"CSliderElement", "EndHighlight", "0.void EndHighlight()", false, 0},
    {"CSnapPanel", "OnWindowChanged", "0.void OnWindowChanged(6.vec2i)", false, 0},
    {"CSnapPanel", "SnapToAnchors", "0.void SnapToAnchors()", false, 0},
    {"CToolBox", "OnWidgetDragStart", "0.void OnWidgetDragStart(16.SDragGestureEventInfo)", false, 0},
    {"CToolBox", "OnWidgetDragUpdate", "0.void OnWidgetDragUpdate(16.SDragGestureEventInfo)", false, 0},
    {"CToolBox", "OnWidgetDragEnd", "0.void OnWidgetDragEnd(16.SDragGestureEventInfo)", false, 0},
    {"CToolBox", "OnWidgetDragCancel", "0.void OnWidgetDragCancel(16.SDragGestureEventInfo)", false, 0},
    {"CToolBox", "OnWidgetClick", "0.void OnWidgetClick(0.vec2)", false, 0},
    {"CToolBox", "OnSlotChanged", "0.void OnSlotChanged()", false, 0},
    {"CWidget", "IsEnabled", "0.bool IsEnabled()", true, 2},
    {"CWidget", "IsInputEnabled", "0.bool IsInputEnabled()", true, 2},
    {"CWidget", "SetEnabled", "0.void SetEnabled(0.bool)", false, 2},
    {"CWidget", "SetNoInput", "0.void SetNoInput(0.bool)", false, 2},
    {"CWidget", "FadeOut", "0.void FadeOut(0.float)", false, 2},
    {"CWidget", "FadeIn", "0.void FadeIn(0.float)", false, 2},
    {"CWidget", "HighlighterEnded", "0.void HighlighterEnded()", false, 0},
    {"CWidgetContainer", "EqualDistribution", "0.void EqualDistribution()", false, 0},
};

// The widget classes that bind no function of their own.
const char* const kClassesWithoutFunctions[] = {
    "CAchievementWidget",
    "CButton",
    "CCheckbox",
    "CCommentLabel",
    "CContextLabel",
    "CDebugLabel",
    "CDelayedResourceWidget",
    "CDragWidget",
    "CDynamicLabel",
    "CFrame",
    "CFrameDecorator",
    "CFullscreenPanel",
    "CHideToolBoxAction",
    "CLabel",
    "CLabelWithBackground",
    "CLipsync",
    "CLoadingLabel",
    "CLocalizedWidget",
    "CMarginLabel",
    "CMoviePanel",
    "CMoviePanel2",
    "CParallaxWidget",
    "CParallaxWidgetLayer",
    "CPieProgressBar",
    "CProgressBar",
    "CProgressScenario",
    "CRadioGroup",
    "CRotationSynchronizer",
    "CRuntimeFontLabel",
    "CScrollBar",
    "CScrollImage",
    "CShape",
    "CShowToolBoxAction",
    "CSkewPanel",
    "CText",
    "CThunderFader",
    "CToggleButton",
    "CUVPanel",
    "CUVPanelEx",
    "CVersionLabel",
    "CWidePanel",
};

class WidgetBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureRegistered()); }

    static std::shared_ptr<CClassTypeInfo> Class(const char* name) { return FindClassByName(name, true); }

    // The signature of a trigger that passes the given arguments.
    template <class... A> static std::shared_ptr<CFunctionType> Payload()
    {
        const TypeReference arguments[] = {rtti::MakeTypeReference<A>()..., TypeReference{}};
        return CFunctionDef::MakeSignature(rtti::MakeTypeReference<void>(), arguments, sizeof...(A));
    }
};
} // namespace

TEST_F(WidgetBindingsTest, EveryClassBindsItsFunctionsWithTheirSignaturesInOrder)
{
    EXPECT_EQ(std::size(kFunctions), 69u);
    std::map<std::string, std::vector<const SBoundFunction*>> byClass;
    for (const SBoundFunction& entry : kFunctions)
        byClass[entry.className].push_back(&entry);
    for (const auto& [className, rows] : byClass)
    {
        SCOPED_TRACE(className);
        const std::shared_ptr<CClassTypeInfo> type = Class(className.c_str());
        ASSERT_TRUE(type);
        ASSERT_EQ(type->GetOwnFunctionsCount(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const SBoundFunction& row = *rows[i];
            SCOPED_TRACE(row.name);
            const std::shared_ptr<CFunctionDef> function = type->GetOwnFunction(i);
            ASSERT_TRUE(function);
            EXPECT_EQ(function->GetName(), row.name);
            EXPECT_TRUE(function->IsInitialized());
            EXPECT_EQ(function->GetDecoratedName(), row.decorated);
            EXPECT_EQ(function->IsConst(), row.isConst);
            EXPECT_FALSE(function->IsStatic());
            EXPECT_EQ(function->GetFunctionFlags(), row.flags);
            ASSERT_TRUE(function->GetScopeClass());
            EXPECT_EQ(function->GetScopeClass()->GetName(), className);
        }
    }
    for (const char* name : kClassesWithoutFunctions)
    {
        SCOPED_TRACE(name);
        const std::shared_ptr<CClassTypeInfo> type = Class(name);
        ASSERT_TRUE(type);
        EXPECT_EQ(type->GetOwnFunctionsCount(), 0u);
    }
    EXPECT_EQ(byClass.size() + std::size(kClassesWithoutFunctions), 53u);
}

TEST_F(WidgetBindingsTest, GettersBoundAsNonConstStillRunTheOverride)
{
    struct CSpacedLabel : CLabel
    {
        float GetLineSpacing() const override { return 7.5f; }
        const std::string& GetFont() const override { return m_Font; }
        std::string m_Font = "serif";
    };
    const auto label = std::make_shared<CSpacedLabel>();
    std::string result;
    ASSERT_TRUE(label->CallFunction("GetLineSpacing", {}, &result));
    EXPECT_EQ(result, "7.5");
    ASSERT_TRUE(label->CallFunction("GetFont", {}, &result));
    EXPECT_EQ(result, "serif");
}

TEST_F(WidgetBindingsTest, TriggersCarryTheirPayloads)
{
    struct STrigger
    {
        const char* className;
        const char* name;
        std::shared_ptr<CFunctionType> payload;
    };
    const auto drag = Payload<SDragGestureEventInfo*>();
    const auto grab = Payload<SGrabGestureEventInfo*>();
    const auto position = Payload<vec2>();
    const auto state = Payload<bool>();
    const auto none = Payload();
    const STrigger triggers[] = {
        {"CWidget", "OnDragStart", drag},
        {"CWidget", "OnDragUpdate", drag},
        {"CWidget", "OnDragEnd", drag},
        {"CWidget", "OnDragCancel", drag},
        {"CSliderElement", "OnSliderDragStart", drag},
        {"CSliderElement", "OnSliderDragUpdate", drag},
        {"CSliderElement", "OnSliderDragEnd", drag},
        {"CSliderElement", "OnSliderDragCancel", drag},
        {"CWidget", "OnGrabStart", grab},
        {"CWidget", "OnGrabUpdate", grab},
        {"CWidget", "OnGrabEnd", grab},
        {"CWidget", "OnGrabCancel", grab},
        {"CWidget", "OnClick", position},
        {"CToggleButton", "OnCheckboxToggled", state},
        {"CCheckbox", "OnCheckboxToggled", state},
        {"CToggleButton", "OnButtonToggled", none},
        {"CCheckbox", "OnCheck", none},
        {"CCheckbox", "OnUncheck", none},
    };
    ASSERT_TRUE(drag && grab && position && state && none);
    EXPECT_FALSE(drag->IsEqual(grab));
    for (const STrigger& entry : triggers)
    {
        SCOPED_TRACE(std::string(entry.className) + " " + entry.name);
        const std::shared_ptr<CTriggerDef> trigger = Class(entry.className)->FindTriggerDef(entry.name);
        ASSERT_TRUE(trigger);
        ASSERT_TRUE(trigger->GetFunctionType());
        EXPECT_TRUE(trigger->GetFunctionType()->IsEqual(entry.payload));
        EXPECT_EQ(trigger->GetScopeClass(), Class(entry.className));
    }
}

TEST_F(WidgetBindingsTest, ABoundCallReachesOnlyALiveTargetOfTheFunctionsClass)
{
    const std::shared_ptr<CFunctionDef> setLooped = Class("CPanel")->FindFunction("SetLooped");
    ASSERT_TRUE(setLooped);
    const std::shared_ptr<CHierarchy> scene = CHierarchy::Create("scene");
    const std::shared_ptr<CHierarchyObject> root =
        scene->CreateObject("root", CHierarchyObject2D::GetStaticTypeInfoRaw(), nullptr);
    ASSERT_TRUE(root);
    std::shared_ptr<CHierarchyObject> panel = scene->CreateObject("panel", Class("CPanel").get(), root);
    const std::shared_ptr<CHierarchyObject> button =
        scene->CreateObject("button", Class("CButton").get(), root);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(button);

    SEventCallInfo info;
    bool looped = true;
    void* list[2] = {&info, &looped};
    FunctionBase toPanel;
    ASSERT_TRUE(setLooped->MakeFunction(&toPanel, panel->GetGUID()));
    EXPECT_TRUE(toPanel.CallNoReturn(2, list));
    EXPECT_TRUE(static_cast<CPanel&>(*panel).IsLooped());

    // A target of another class is no target: nothing is called.
    FunctionBase toButton;
    setLooped->MakeFunction(&toButton, button->GetGUID());
    EXPECT_FALSE(toButton.IsValid());
    EXPECT_FALSE(toButton.CallNoReturn(2, list));

    // Nor is a target that no longer exists.
    scene->RemoveObject(panel);
    panel.reset();
    EXPECT_FALSE(toPanel.IsValid());
    EXPECT_FALSE(toPanel.CallNoReturn(2, list));
}
} // namespace ox::test
