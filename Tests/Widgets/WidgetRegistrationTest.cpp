// The widget module's classes: names, bases, class flags, default objects
// and the classes that declare nothing of their own.

#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "RttiTestSupport.h"
#include "Widgets/CommentLabel.h"
#include "Widgets/Frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ox::test
{
namespace
{
struct SRegisteredClass
{
    const char* name;
    const char* base;
    uint32_t flags; // of the bits 0x4, 0x8 and 0x1000
};

const SRegisteredClass kClasses[] = {
    {"CAchievementWidget", "CWidget", 0x1000},
    {"CPanel", "CWidget", 0x1000},
    {"CSkewPanel", "CPanel", 0},
    {"CMoviePanel", "CPanel", 0},
    {"CMoviePanel2", "CPanel", 0},
    {"CUVPanel", "CPanel", 0},
    {"CUVPanelEx", "CUVPanel", 0},
    {"CSnapPanel", "CPanel", 0},
    {"CWidePanel", "CWidget", 0},
    {"CParallaxWidget", "CWidget", 0},
    {"CParallaxWidgetLayer", "CHierarchyObject", 0x8},
    {"CFullscreenPanel", "CPanel", 0},
    {"CFrame", "CWidget", 0},
    {"CFrameDecorator", "CHierarchyObject", 0x8},
    {"CWidget", "CHierarchyObject2D", 0x1000},
    {"CLocalizedWidget", "CWidget", 0},
    {"CScrollBar", "CWidget", 0},
    {"CLabel", "CBaseLabel", 0},
    {"CLoadingLabel", "CBaseLabel", 0},
    {"CVersionLabel", "CBaseLabel", 0},
    {"CMarginLabel", "CBaseLabel", 0},
    {"CButton", "CWidget", 0},
    {"CToggleButton", "CButton", 0},
    {"CRadioGroup", "CWidget", 0},
    {"CBaseProgressBar", "CWidget", 0},
    {"CProgressBar", "CBaseProgressBar", 0},
    {"CPieProgressBar", "CBaseProgressBar", 0},
    {"CShape", "CWidget", 0},
    {"CProgressScenario", "CBaseProgressBar", 0},
    {"CFader", "CPanel", 0},
    {"CThunderFader", "CPanel", 0},
    {"CEditBox", "CWidget", 0},
    {"CText", "CLabel", 0},
    {"CCommentLabel", "CLabel", 0},
    {"CBaseLabel", "CWidget", 0x4},
    {"CContextLabel", "CBaseLabel", 0},
    {"CDebugLabel", "CBaseLabel", 0},
    {"CLabelWithBackground", "CLabel", 0},
    {"CCheckbox", "CWidget", 0},
    {"CSliderElement", "CPanel", 0},
    {"CSlider", "CPanel", 0},
    {"CLipsync", "CWidget", 0},
    {"CScrollArea", "CWidget", 0},
    {"CScrollImage", "CWidget", 0},
    {"CToolBox", "CPanel", 0},
    {"CShowToolBoxAction", "CActionLogic", 0},
    {"CHideToolBoxAction", "CActionLogic", 0},
    {"CDragWidget", "CWidget", 0},
    {"CDynamicLabel", "CBaseLabel", 0},
    {"CDelayedResourceWidget", "CWidget", 0},
    {"CRuntimeFontLabel", "CBaseLabel", 0},
    {"CWidgetContainer", "CPanel", 0},
    {"CRotationSynchronizer", "CWidget", 0},
};

class WidgetRegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnsureRegistered()); }
};
} // namespace

TEST_F(WidgetRegistrationTest, EveryClassIsRegisteredWithItsBaseAndFlags)
{
    EXPECT_EQ(std::size(kClasses), 53u);
    for (const SRegisteredClass& entry : kClasses)
    {
        SCOPED_TRACE(entry.name);
        const std::shared_ptr<CClassTypeInfo> type = FindClassByName(entry.name, true);
        ASSERT_TRUE(type);
        const std::shared_ptr<CClassTypeInfo> base = type->GetSuper();
        ASSERT_TRUE(base);
        EXPECT_EQ(base->GetName(), entry.base);
        EXPECT_EQ(type->GetClassFlags() & 0x100Cu, entry.flags);
    }
}

TEST_F(WidgetRegistrationTest, EveryClassButTheAbstractLabelCreatesByName)
{
    for (const SRegisteredClass& entry : kClasses)
    {
        if (std::strcmp(entry.name, "CBaseLabel") == 0)
            continue;
        SCOPED_TRACE(entry.name);
        const std::shared_ptr<CClassTypeInfo> type = FindClassByName(entry.name, true);
        ASSERT_TRUE(type);
        const std::shared_ptr<CRttiClass> object = type->CreateInstance(VELL_GUID(), "object");
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->GetClassName(), entry.name);
    }
}

TEST_F(WidgetRegistrationTest, ClassesWithoutDeclarationsOfferTheirBasesMembers)
{
    for (const char* name : {"CDynamicLabel", "CDelayedResourceWidget"})
    {
        SCOPED_TRACE(name);
        const std::shared_ptr<CClassTypeInfo> type = FindClassByName(name, true);
        ASSERT_TRUE(type);
        EXPECT_TRUE(type->GetLocalFields().empty());
        EXPECT_EQ(type->GetFieldsCount(), type->GetSuper()->GetFieldsCount());
        EXPECT_EQ(type->GetFunctionsCount(), type->GetSuper()->GetFunctionsCount());
    }
    const std::shared_ptr<CClassTypeInfo> achievement = FindClassByName("CAchievementWidget", true);
    EXPECT_TRUE(achievement->GetLocalFields().empty());
    EXPECT_EQ(
        achievement->GetClassDescription(),
        "Input of this widget is not blocked during cutscenes, so that achievement messages can be skipped");
}

TEST_F(WidgetRegistrationTest, TheFaderRaisesItsOwnScriptEvent)
{
    const std::shared_ptr<CClassTypeInfo> fader = FindClassByName("CFader", true);
    ASSERT_TRUE(fader);
    const std::shared_ptr<CScriptEventDef> event = fader->FindScriptEvent("SEV_OnMaxTimeReached");
    ASSERT_TRUE(event);
    EXPECT_FALSE(FindClassByName("CPanel", true)->FindScriptEvent("SEV_OnMaxTimeReached"));
}

TEST_F(WidgetRegistrationTest, DefaultObjectsAreBuiltOnceAndEqualNewObjects)
{
    const std::shared_ptr<CClassTypeInfo> type = CCommentLabel::GetStaticTypeInfo();
    CRttiClass* first = type->GetDefaultObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(type->GetDefaultObject(), first);

    const std::shared_ptr<CRttiClass> created = type->CreateInstance(VELL_GUID(), "comment");
    ASSERT_TRUE(created);
    for (const std::shared_ptr<CClassField>& field : type->GetFields())
    {
        std::string fromDefault;
        std::string fromNew;
        if (!field->ToString(first, fromDefault))
            continue;
        ASSERT_TRUE(field->ToString(created.get(), fromNew));
        EXPECT_EQ(fromDefault, fromNew) << field->GetFullName();
    }
}

TEST_F(WidgetRegistrationTest, DecoratorsAreNotFrames)
{
    const std::shared_ptr<CRttiClass> decorator =
        CFrameDecorator::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "decorator");
    ASSERT_TRUE(decorator);
    EXPECT_FALSE(ostra_dynamic_cast<CFrame>(decorator));
    EXPECT_TRUE(ostra_dynamic_cast<CFrameDecorator>(decorator));
}
} // namespace ox::test
