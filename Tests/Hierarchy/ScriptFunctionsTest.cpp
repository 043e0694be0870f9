// What scripts and trigger connections reach of the object classes: the
// declared function names, callers that find their target by GUID on every
// call, and the 16-bit "Render Channels" flag fields.

#include "FunctionInfo/Function.h"
#include "HierarchyAndObjects/Component.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "HierarchyAndObjects/VisibleObject.h"
#include "LogCapture.h"
#include "RTTI/CallArguments.h"
#include "RTTI/ClassField.h"
#include "RTTI/FunctionCaller.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ScriptEventDef.h"
#include "RTTI/Variant.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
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

// The decorated signature of a declared function is the key under which
// stored function references and trigger connections find it again, so every
// declared function of the object classes is listed here, and a class that
// declares one more, one less or one that differs fails.
TEST_F(ScriptFunctionsTest, TheObjectClassesDeclareExactlyTheirSignatures)
{
    enum EKind
    {
        Member,
        Const,
        Static,
    };
    struct SRow
    {
        const char* type;
        const char* decorated;
        EKind kind;
        uint32_t flags;
        const char* displayName;
    };
    const SRow rows[] = {
        {"CRttiClass", "0.void log()", Member, 0x2, nullptr},
        {"CRttiClass", "0.void log(18.char)", Member, 0x2, nullptr},

        {"CComponent", "0.void Activate()", Member, 0x10000, nullptr},
        {"CComponent", "0.void Deactivate()", Member, 0x10000, nullptr},
        {"CComponent", "0.void SetActive(0.bool)", Member, 0x10000, nullptr},
        {"CComponent", "0.bool IsActive()", Const, 0x10000, nullptr},
        {"CComponent", "18.CHierarchyObject GetComponentOwner()", Const, 0x10000, "Owner"},

        {"CComponent2D", "18.CHierarchyObject2D GetComponentOwner2D()", Const, 0x10000, "Owner 2D"},

        {"CVisibleObject", "0.void Show()", Member, 0x2, nullptr},
        {"CVisibleObject", "0.void Hide()", Member, 0x2, nullptr},
        {"CVisibleObject", "0.void SetVisible(0.bool)", Member, 0x2, nullptr},
        {"CVisibleObject", "0.bool IsVisible()", Const, 0x2, nullptr},
        {"CVisibleObject", "0.bool IsVisibleLocal()", Const, 0x2, nullptr},

        {"CHierarchyObject", "0.bool MoveUp()", Member, 0x10000, nullptr},
        {"CHierarchyObject", "0.bool MoveDown()", Member, 0x10000, nullptr},
        {"CHierarchyObject", "0.bool MoveToIndex(0.uint32)", Member, 0x10000, nullptr},
        {"CHierarchyObject", "0.bool FireActions(0.string_view)", Member, 0x2, nullptr},
        {"CHierarchyObject", "0.bool MoveTo(32.CHierarchyObject,0.bool)", Member, 0x10000, nullptr},
        {"CHierarchyObject", "0.void CancelTimer(6.string)", Member, 0x10000, nullptr},
        {"CHierarchyObject", "0.void InternalTimerCallback(4.CTimer)", Member, 0, nullptr},
        {"CHierarchyObject",
         "32.CTimer StartInternalTimer(0.float,0.bool,0.bool,0.bool,0.CConstClassTypeInfoPtr,6.string)",
         Member, 0x10000, nullptr},
        {"CHierarchyObject", "0.void CancelTimer(32.CTimer)", Static, 0x10000, nullptr},
        {"CHierarchyObject", "6.string GetName()", Const, 0x10000, nullptr},
        {"CHierarchyObject", "0.string GetNameAbsolute()", Const, 0x10000, nullptr},
        {"CHierarchyObject", "32.CHierarchyObject GetParent()", Const, 0x10000, nullptr},
        {"CHierarchyObject", "0.uint32 GetChildCount()", Const, 0x2, nullptr},
        {"CHierarchyObject", "16.CHierarchyObject GetChildRawSafe(0.uint32)", Const, 0x2, "Get Child"},
        {"CHierarchyObject", "0.bool IsLoaded()", Const, 0x10000, "Is Loaded"},

        {"CHierarchyObject2D", "0.void SetPosition(6.vec2)", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "0.void SetPositionAbsolute(6.vec2)", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "0.void SetPivot(6.vec2)", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "0.void SetScale(6.vec2)", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "0.void Move(6.vec2)", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "0.void SetRotation(0.float)", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "0.void SetRotationAbsolute(0.float)", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "0.void SetAlpha(0.float)", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "0.void SetWidth(0.float)", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "0.void SetHeight(0.float)", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "0.void Rotate(0.float)", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "0.void SetColor(6.color)", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "0.void SetRenderGroup(0.int32)", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "0.void SetRenderGroupRecursive(0.int32)", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "4.vec2 GetPositionAbsolute()", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "0.float GetRotationAbsolute()", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "6.matrix4 GetTransformation()", Member, 0x2, nullptr},
        {"CHierarchyObject2D", "6.vec2 GetPosition()", Const, 0x2, nullptr},
        {"CHierarchyObject2D", "6.vec2 GetScale()", Const, 0x2, nullptr},
        {"CHierarchyObject2D", "6.vec2 GetPivot()", Const, 0x2, nullptr},
        {"CHierarchyObject2D", "0.float GetRotation()", Const, 0x2, nullptr},
        {"CHierarchyObject2D", "0.float GetWidth()", Const, 0x2, nullptr},
        {"CHierarchyObject2D", "0.float GetHeight()", Const, 0x2, nullptr},
        {"CHierarchyObject2D", "6.color GetColor()", Const, 0x2, nullptr},
        {"CHierarchyObject2D", "0.uint32 GetDepthOrder()", Const, 0x2, nullptr},
        {"CHierarchyObject2D", "0.int32 GetRenderGroup()", Const, 0x2, nullptr},
        {"CHierarchyObject2D", "0.bool IsPointInside(6.vec2,0.bool)", Const, 0x2, nullptr},
        {"CHierarchyObject2D", "0.vec2 VectorWorldToLocal(6.vec2)", Member, 0x10000, nullptr},
        {"CHierarchyObject2D", "0.vec2 VectorLocalToWorld(6.vec2)", Member, 0x10000, nullptr},
        {"CHierarchyObject2D", "0.vec2 PointWorldToLocal(6.vec2,0.bool)", Member, 0x10000, nullptr},
        {"CHierarchyObject2D", "0.vec2 PointLocalToWorld(6.vec2,0.bool)", Member, 0x10000, nullptr},
    };

    std::map<std::string, std::set<std::string>> listed;
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(std::string(row.type) + " " + row.decorated);
        listed[row.type].insert(row.decorated);
        std::shared_ptr<CClassTypeInfo> type = CRTTISystem::Get()->FindTypeByName(row.type);
        ASSERT_TRUE(type);
        std::shared_ptr<CFunctionDef> function = type->FindFunctionByDecoratedName(row.decorated);
        if (!function)
        {
            ADD_FAILURE() << "not declared";
            continue;
        }
        EXPECT_EQ(function->GetScopeClassUnsafe(), type.get()) << "declared by another class";
        EXPECT_EQ(function->IsStatic(), row.kind == Static);
        EXPECT_EQ(function->IsConst(), row.kind == Const);
        EXPECT_EQ(function->GetFunctionFlags(), row.flags);
        EXPECT_EQ(function->GetDisplayName(), row.displayName ? row.displayName : function->GetName());
    }
    for (const auto& [name, decorated] : listed)
    {
        std::shared_ptr<CClassTypeInfo> type = CRTTISystem::Get()->FindTypeByName(name);
        std::set<std::string> declared;
        for (size_t i = 0; i < type->GetOwnFunctionsCount(); ++i)
            declared.insert(type->GetOwnFunction(i)->GetDecoratedName());
        EXPECT_EQ(declared, decorated) << name;
    }
    // One name, two signatures: the later "CancelTimer" overloads the earlier.
    EXPECT_TRUE(CHierarchyObject::GetStaticTypeInfoRaw()->FindFunction("CancelTimer")->GetNextOverload());
}

// The functions whose declared signature is not the native one still reach
// the native operations (the console form passes every argument as text).
TEST_F(ScriptFunctionsTest, RedeclaredSignaturesReachTheNativeOperations)
{
    const CClassTypeInfo* type = CHierarchyObject::GetStaticTypeInfoRaw();
    auto moveTo = type->FindFunction("MoveTo");
    auto childAt = type->FindFunction("GetChildRawSafe");
    ASSERT_TRUE(moveTo && childAt);
    auto parent = m_Scene->CreateObject("parent", "CHierarchyObject", nullptr);
    auto child = m_Scene->CreateObject("child", "CHierarchyObject2D", nullptr);
    std::string parentGuid;
    rtti::FormatCallObject(parent.get(), parentGuid);

    std::string moved;
    ASSERT_TRUE(moveTo->ExecCall({parentGuid, "0"}, child.get(), &moved));
    EXPECT_EQ(moved, "1");
    EXPECT_EQ(child->GetParentRaw(), parent.get());

    std::string found;
    ASSERT_TRUE(childAt->ExecCall({"0"}, parent.get(), &found));
    std::string childGuid;
    rtti::FormatCallObject(child.get(), childGuid);
    EXPECT_EQ(found, childGuid);
    ASSERT_TRUE(childAt->ExecCall({"1"}, parent.get(), &found));
    std::string none;
    rtti::FormatCallObject(nullptr, none);
    EXPECT_EQ(found, none) << "out of range";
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
