// What scripts and trigger connections reach of the object classes: the
// declared function names, callers that find their target by GUID on every
// call, and the 16-bit "Render Channels" flag fields.

#include "FunctionInfo/Function.h"
#include "HierarchyAndObjects/Component.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "HierarchyAndObjects/VisibleObject.h"
#include "LogCapture.h"
#include "RTTI/ClassField.h"
#include "RTTI/FunctionCaller.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/ScriptEventDef.h"
#include "RTTI/Variant.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox
{
namespace
{
class ScriptFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_Scene = CHierarchy::Create("scene");
    }

    std::shared_ptr<CHierarchy> m_Scene;
};

TEST_F(ScriptFunctionsTest, TheObjectClassesDeclareTheirScriptNames)
{
    struct SCase
    {
        const CClassTypeInfo* type;
        std::vector<const char*> names;
    };
    const SCase cases[] = {
        {CHierarchyObject::GetStaticTypeInfoRaw(),
         {"InternalTimerCallback", "StartInternalTimer", "CancelTimer", "MoveTo", "MoveUp", "MoveDown",
          "MoveToIndex", "GetChildCount", "GetChildRawSafe", "GetParent", "FireActions", "GetName",
          "GetNameAbsolute", "IsLoaded"}},
        {CComponent::GetStaticTypeInfoRaw(),
         {"GetComponentOwner", "SetActive", "Activate", "Deactivate", "IsActive"}},
        {CComponent2D::GetStaticTypeInfoRaw(), {"GetComponentOwner2D"}},
        {CVisibleObject::GetStaticTypeInfoRaw(),
         {"SetVisible", "Show", "Hide", "IsVisible", "IsVisibleLocal"}},
        {CHierarchyObject2D::GetStaticTypeInfoRaw(),
         {"SetPosition",
          "SetPositionAbsolute",
          "SetRotation",
          "SetRotationAbsolute",
          "SetColor",
          "SetAlpha",
          "SetWidth",
          "SetHeight",
          "SetPivot",
          "SetScale",
          "Move",
          "Rotate",
          "GetPosition",
          "GetPositionAbsolute",
          "GetRotation",
          "GetRotationAbsolute",
          "GetColor",
          "GetWidth",
          "GetHeight",
          "GetScale",
          "GetPivot",
          "GetTransformation",
          "GetRenderGroup",
          "IsPointInside",
          "SetRenderGroup",
          "SetRenderGroupRecursive",
          "PointWorldToLocal",
          "VectorWorldToLocal",
          "PointLocalToWorld",
          "VectorLocalToWorld",
          "GetDepthOrder"}},
    };
    for (const SCase& entry : cases)
    {
        ASSERT_TRUE(entry.type);
        for (const char* name : entry.names)
            EXPECT_TRUE(entry.type->FindFunction(name)) << entry.type->GetName() << "::" << name;
    }
    const CClassTypeInfo* object = CHierarchyObject::GetStaticTypeInfoRaw();
    EXPECT_EQ(object->FindFunction("GetChildRawSafe")->GetDisplayName(), "Get Child");
    EXPECT_EQ(object->FindFunction("IsLoaded")->GetDisplayName(), "Is Loaded");
}

TEST_F(ScriptFunctionsTest, TheObjectClassesRaiseTheirScriptEvents)
{
    struct SCase
    {
        const CClassTypeInfo* type;
        const char* identity;
        const char* displayName;
        size_t arguments;
    };
    const SCase cases[] = {
        {CComponent::GetStaticTypeInfoRaw(), "SEV_Activate", "Activate", 0},
        {CComponent::GetStaticTypeInfoRaw(), "SEV_Deactivate", "Deactivate", 0},
        {CHierarchyObject::GetStaticTypeInfoRaw(), "SEV_BeginPlay", "Begin Play", 0},
        {CHierarchyObject::GetStaticTypeInfoRaw(), "SEV_Construct", "Construct", 0},
        {CHierarchyObject::GetStaticTypeInfoRaw(), "SEV_EndPlay", "End Play", 1},
        {CHierarchyObject::GetStaticTypeInfoRaw(), "SEV_OnInternalTimer", "Internal Timer", 1},
        {CHierarchyObject::GetStaticTypeInfoRaw(), "SEV_PreRender", "Pre-Render", 0},
        {CHierarchyObject::GetStaticTypeInfoRaw(), "SEV_Update", "Update", 1},
        {CVisibleObject::GetStaticTypeInfoRaw(), "SEV_OnHide", "Hide", 0},
        {CVisibleObject::GetStaticTypeInfoRaw(), "SEV_OnShow", "Show", 0},
        {CVisibleObject::GetStaticTypeInfoRaw(), "SEV_OnVisibilityChanged", "Visibility Changed", 0},
    };
    for (const SCase& entry : cases)
    {
        std::shared_ptr<CScriptEventDef> event = entry.type->FindScriptEvent(entry.identity);
        ASSERT_TRUE(event) << entry.identity;
        EXPECT_EQ(event->GetDisplayName(), entry.displayName);
        EXPECT_EQ(event->GetArgTypes().size(), entry.arguments) << entry.identity;
    }
}

TEST_F(ScriptFunctionsTest, ACallerReachesOnlyALiveTargetOfItsClass)
{
    std::shared_ptr<CFunctionDef> setVisible =
        CVisibleObject::GetStaticTypeInfoRaw()->FindFunction("SetVisible");
    ASSERT_TRUE(setVisible);
    SEventCallInfo info;
    bool visible = false;
    void* arguments[] = {&info, &visible};

    // Aimed at an object of another class: no target, nothing is called.
    auto plain = m_Scene->CreateObject("plain", "CHierarchyObject", nullptr);
    FunctionBase wrongClass;
    ASSERT_TRUE(setVisible->MakeFunction(&wrongClass, plain->GetGUID()));
    EXPECT_FALSE(wrongClass.IsValid());
    {
        test::ScopedLogCapture log;
        EXPECT_FALSE(wrongClass.CallNoReturn(2, arguments));
        EXPECT_EQ(log.Count("ASSERTION FAILED: !!m_pInfo && target && \"!!m_pInfo && pClass\""), 1u);
    }

    // The target is found again by its GUID on every call, also after it was
    // destroyed and another object took its GUID.
    auto first =
        std::static_pointer_cast<CVisibleObject>(m_Scene->CreateObject("first", "CVisibleObject", nullptr));
    const VELL_GUID guid = first->GetGUID();
    FunctionBase caller;
    ASSERT_TRUE(setVisible->MakeFunction(&caller, guid));
    EXPECT_TRUE(caller.IsValid());
    EXPECT_TRUE(caller.CallNoReturn(2, arguments));
    EXPECT_FALSE(first->IsVisibleLocal());

    m_Scene->RemoveObject(first);
    EXPECT_FALSE(caller.IsValid());
    {
        test::ScopedLogCapture log;
        EXPECT_FALSE(caller.CallNoReturn(2, arguments));
        EXPECT_EQ(log.Count("ASSERTION FAILED: !!m_pInfo && target && \"!!m_pInfo && pClass\""), 1u);
    }

    auto second = std::static_pointer_cast<CVisibleObject>(
        m_Scene->DoCreateObject(guid, "second", "CVisibleObject", nullptr, true));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->IsVisibleLocal());
    EXPECT_TRUE(caller.IsValid());
    EXPECT_TRUE(caller.CallNoReturn(2, arguments));
    EXPECT_FALSE(second->IsVisibleLocal());

    // An empty receiver takes no caller.
    EXPECT_FALSE(setVisible->MakeFunction(nullptr, guid));
}

TEST_F(ScriptFunctionsTest, RenderChannelBitsCompareOnlyTheirOwnBit)
{
    const CClassTypeInfo* type = CHierarchyObject2D::GetStaticTypeInfoRaw();
    std::shared_ptr<CClassField> channel0 = type->FindMemberByName("Render Channels", "Channel 0");
    std::shared_ptr<CClassField> channel1 = type->FindMemberByName("Render Channels", "Channel 1");
    ASSERT_TRUE(channel0 && channel1);
    auto a = std::static_pointer_cast<CHierarchyObject2D>(
        m_Scene->CreateObject("a", "CHierarchyObject2D", nullptr));
    auto b = std::static_pointer_cast<CHierarchyObject2D>(
        m_Scene->CreateObject("b", "CHierarchyObject2D", nullptr));
    const bool clear = false;
    const bool set = true;
    ASSERT_TRUE(channel0->SetFromVariant(a.get(), CVariantImpl<bool>(&clear), 0));

    EXPECT_FALSE(channel0->IsEqualToVariant(a.get(), CVariantImpl<bool>(&set)));
    EXPECT_TRUE(channel0->IsEqualToVariant(a.get(), CVariantImpl<bool>(&clear)));
    const vec2 notABool{1.0f, 2.0f};
    EXPECT_FALSE(channel0->IsEqualToVariant(b.get(), CVariantImpl<vec2>(&notABool)));

    // a and b now differ in channel 0 only.
    EXPECT_FALSE(channel0->IsValueEqual(a.get(), b.get()));
    EXPECT_TRUE(channel1->IsValueEqual(a.get(), b.get()));
    EXPECT_TRUE(channel1->IsEqualTo(a.get(), *channel1, b.get()));
    EXPECT_FALSE(channel0->IsEqualTo(a.get(), *channel1, b.get())) << "another field";
    EXPECT_FALSE(channel1->IsEqualTo(a.get(), *channel1, nullptr));
}
} // namespace
} // namespace ox
