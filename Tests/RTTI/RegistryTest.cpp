// Class registry, class descriptions, member identity and instances.

#include "LogCapture.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/MemberIdentity.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/RttiSystem.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ox
{
class CRegTestBase : public CRttiClass
{
    OX_RTTI_CLASS(CRegTestBase, CRttiClass)
public:
    int m_Value = 3;
    float m_Speed = 1.5f;
};

class CRegTestDerived : public CRegTestBase
{
    OX_RTTI_CLASS(CRegTestDerived, CRegTestBase)
public:
    vec2 m_Pos;
};

class CRegTestSibling : public CRegTestBase
{
    OX_RTTI_CLASS(CRegTestSibling, CRegTestBase)
};

class CRegTestLeaf : public CRegTestDerived
{
    OX_RTTI_CLASS(CRegTestLeaf, CRegTestDerived)
};

// Carries a current name that the rename table maps old names to.
class CRegTestZoom : public CRttiClass
{
    OX_RTTI_CLASS(CRegTestZoom, CRttiClass)
};

class CRegTestNoInstances : public CRttiClass
{
    OX_RTTI_CLASS(CRegTestNoInstances, CRttiClass)
};

// Its constructor forgets a field.
class CRegTestUninit : public CRttiClass
{
    OX_RTTI_CLASS(CRegTestUninit, CRttiClass)
public:
    CRegTestUninit() {}
    int m_Forgotten;
};

// Tries to declare more flags than its words hold.
class CRegTestBits : public CRttiClass
{
    OX_RTTI_CLASS(CRegTestBits, CRttiClass)
public:
    uint32_t m_Words[5] = {};
    static inline int s_BitsFieldsAdded = 0;
    static inline int s_FlagsAdded = 0;
};

// A member beyond the 16-bit offsets of field descriptors.
class CRegTestHuge : public CRttiClass
{
    OX_RTTI_CLASS(CRegTestHuge, CRttiClass)
public:
    char m_Padding[70000] = {};
    int m_After = 0;
};

OX_RTTI_IMPLEMENT(CRegTestHuge, "CRegTestHuge", 0)
OX_RTTI_IMPLEMENT(CRegTestBase, "CRegTestBase", 0)
OX_RTTI_IMPLEMENT(CRegTestDerived, "CRegTestDerived", 0)
OX_RTTI_IMPLEMENT(CRegTestSibling, "CRegTestSibling", 0)
OX_RTTI_IMPLEMENT(CRegTestLeaf, "CRegTestLeaf", 0)
OX_RTTI_IMPLEMENT(CRegTestZoom, "CZoomContent", 0)
OX_RTTI_IMPLEMENT(CRegTestNoInstances, "CRegTestNoInstances", CF_NO_INSTANCES)
OX_RTTI_IMPLEMENT(CRegTestUninit, "CRegTestUninit", 0)
OX_RTTI_IMPLEMENT(CRegTestBits, "CRegTestBits", 0)

bool CRegTestHuge::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CRegTestHuge, m_After, "", "After"));
    return true;
}

bool CRegTestBase::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CRegTestBase, m_Value, "", "Value"));
    type->AddField(OX_RTTI_FIELD(type, CRegTestBase, m_Speed, "Physics", "Speed"));
    type->SetAliasName("regbase");
    return true;
}

bool CRegTestDerived::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CRegTestDerived, m_Pos, "", "Position"));
    return true;
}

bool CRegTestSibling::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CRegTestLeaf::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CRegTestZoom::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CRegTestNoInstances::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CRegTestUninit::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CRegTestUninit, m_Forgotten, "", "Forgotten"));
    return true;
}

bool CRegTestBits::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    std::shared_ptr<CClassField> words[5];
    for (int i = 0; i < 5; ++i)
    {
        const std::string name = "Word" + std::to_string(i);
        words[i] =
            cClassSimpleFieldImpl<unsigned int>::CreateNew(MakeFieldKey(type->GetName(), "", name), FS_MEMBER,
                                                           uint16_t(offsetof(CRegTestBits, m_Words) + 4 * i))
            << FieldFlags{CFF_BITFIELD};
        if (type->AddField(words[i]))
            ++s_BitsFieldsAdded;
    }
    for (int i = 0; i < 33; ++i)
    {
        auto flag = cClassFlagFieldImpl<unsigned int>::CreateInBits(
            MakeFieldKey(type->GetName(), "Flags", "F" + std::to_string(i)), words[0]);
        if (type->AddField(flag))
            ++s_FlagsAdded;
    }
    return true;
}

namespace
{
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::EnsureRegistered()); }
    CRTTISystem& Registry() { return *CRTTISystem::Get(); }

    // For every pair of registered classes the range test agrees with the
    // super chain.
    void ExpectRangeTestMatchesTree()
    {
        std::vector<std::shared_ptr<CTypeInfo>> classes;
        for (size_t i = 0; i < Registry().GetTypesCount(); ++i)
        {
            std::shared_ptr<CTypeInfo> type = Registry().GetTypeByIndex(i);
            if (type && type->IsClass() && type->IsRegistered())
                classes.push_back(type);
        }
        for (const auto& x : classes)
        {
            for (const auto& y : classes)
            {
                bool derives = false;
                for (CTypeInfo* t = x.get(); t; t = t->GetSuperRaw())
                    derives = derives || t == y.get();
                EXPECT_EQ(x->IsType(y.get()), derives) << x->GetName() << " vs " << y->GetName();
            }
        }
    }
};

TEST_F(RegistryTest, ClassesAreNumberedSoTheRangeTestFollowsTheTree)
{
    auto base = CRegTestBase::GetStaticTypeInfo();
    auto derived = CRegTestDerived::GetStaticTypeInfo();
    auto leaf = CRegTestLeaf::GetStaticTypeInfo();
    auto sibling = CRegTestSibling::GetStaticTypeInfo();
    auto root = CRttiClass::GetStaticTypeInfo();
    EXPECT_TRUE(leaf->IsType(base.get()));
    EXPECT_TRUE(leaf->IsType(root.get()));
    EXPECT_FALSE(sibling->IsType(derived.get()));
    EXPECT_FALSE(base->IsType(derived.get()));
    EXPECT_EQ(leaf->GetTotalSubTypes(), 0);
    EXPECT_EQ(base->GetTotalSubTypes(), 3);
    EXPECT_EQ(base->GetSubTypes(), 2);
    EXPECT_EQ(leaf->GetInheritanceDistance(*base), 2);
    EXPECT_EQ(sibling->GetInheritanceDistance(*derived), -1);
    // Basic types are roots of their own.
    EXPECT_EQ(GetTypeInfo<int>()->GetTotalSubTypes(), 0);
    EXPECT_FALSE(GetTypeInfo<int>()->IsType(root.get()));
    ExpectRangeTestMatchesTree();
}

TEST_F(RegistryTest, LookupsByNameRenameAliasAndGuid)
{
    EXPECT_EQ(Registry().FindTypeByName("CRegTestDerived", false), CRegTestDerived::GetStaticTypeInfo());
    EXPECT_EQ(Registry().FindTypeByName("CPopUpContent", false), CRegTestZoom::GetStaticTypeInfo());
    EXPECT_EQ(Registry().FindTypeByName("CMiniZoomContent", false), CRegTestZoom::GetStaticTypeInfo());
    EXPECT_EQ(Registry().FindTypeByName("regbase", false), nullptr);
    EXPECT_EQ(Registry().FindTypeByName("regbase", true), CRegTestBase::GetStaticTypeInfo());
    EXPECT_EQ(Registry().FindTypeByName("int32", false), nullptr);
    EXPECT_EQ(Registry().FindAnyTypeByName("int32"), GetTypeInfo<int>());
    EXPECT_EQ(Registry().FindTypeByName("CNoSuchClass", true), nullptr);
    // The map's reserved keys are never reachable.
    EXPECT_EQ(Registry().FindAnyTypeByName("\xFE"), nullptr);
    EXPECT_EQ(Registry().FindAnyTypeByName("\xFF"), nullptr);
    EXPECT_EQ(Registry().FindClassByGuid(CRegTestLeaf::GetStaticTypeInfo()->GetTypeGUID()),
              CRegTestLeaf::GetStaticTypeInfo());
    EXPECT_EQ(Registry().FindClassByGuid(GetTypeInfo<int>()->GetTypeGUID()), nullptr);
    EXPECT_EQ(CRegTestBase::GetStaticTypeInfo()->GetDisplayName(), "RegTestBase");
    EXPECT_EQ(GetTypeInfo<std::shared_ptr<const CClassTypeInfo>>()->GetDisplayName(), "Class Type");
}

TEST_F(RegistryTest, MemberIdentityIsTheSeededHashOfKindClassAndName)
{
    // XXH64 with the engine seed over "CClassFieldCFooGroup.Name".
    EXPECT_EQ(GenerateRTTIPathHash("CClassField", "CFoo", "Group.Name"), 0x97dcbff4a320a56bull);
    EXPECT_EQ(MakeFieldKey("CFoo", "Group", "Name").m_PathHash, 0x97dcbff4a320a56bull);
    const GUID guid = GenerateGuid("CClassField", "CFoo", "Group.Name");
    EXPECT_EQ(guid.Data1, 0u);
    EXPECT_EQ(guid.Data2, 0u);
    EXPECT_EQ(guid.Data3, 0u);
    EXPECT_EQ(guid.Data4[0], 0x6B);
    EXPECT_EQ(guid.Data4[7], 0x97);
    // A type's GUID depends on its name only.
    const GUID typeGuid = CRegTestBase::GetStaticTypeInfo()->GetTypeGUID();
    EXPECT_EQ(typeGuid.Data4[0], 0x02);
    EXPECT_EQ(typeGuid.Data4[7], 0x44);
    // The field's identity uses its class and combined name.
    auto speed = CRegTestBase::GetStaticTypeInfo()->FindMemberByName("Physics", "Speed");
    ASSERT_TRUE(speed);
    EXPECT_TRUE(SameIdentity(speed->GetGUID(), GenerateGuid("CClassField", "CRegTestBase", "Physics.Speed")));
}

TEST_F(RegistryTest, MembersAreInheritedWithStableIndexes)
{
    auto base = CRegTestBase::GetStaticTypeInfo();
    auto derived = CRegTestDerived::GetStaticTypeInfo();
    auto sibling = CRegTestSibling::GetStaticTypeInfo();
    ASSERT_EQ(base->GetFieldsCount(), 2u);
    ASSERT_EQ(derived->GetFieldsCount(), 3u);
    EXPECT_EQ(derived->GetField(1), base->GetField(1));
    EXPECT_EQ(derived->GetField(2)->GetName(), "Position");
    EXPECT_EQ(derived->GetField(2)->GetIndex(), 2u);
    EXPECT_EQ(sibling->GetFields(), base->GetFields());
    EXPECT_EQ(derived->FindMemberByName("Physics", "Speed"), base->GetField(1));
    EXPECT_EQ(derived->FindMemberByName("", "Physics.Speed"), base->GetField(1));
    EXPECT_EQ(derived->FindMemberByName("", "Speed"), nullptr);
    EXPECT_EQ(derived->GetField(99), nullptr);
    // The root's two "log" functions are inherited by everyone.
    EXPECT_TRUE(derived->FindFunction("log"));
}

TEST_F(RegistryTest, FlagWordsAndBitsRunOut)
{
    EXPECT_EQ(CRegTestBits::s_BitsFieldsAdded, 4);
    EXPECT_EQ(CRegTestBits::s_FlagsAdded, 32);
    auto type = CRegTestBits::GetStaticTypeInfo();
    auto f0 = type->FindMemberByName("Flags", "F0");
    auto f31 = type->FindMemberByName("Flags", "F31");
    ASSERT_TRUE(f0 && f31);
    EXPECT_EQ(f0->GetFlagMask(), 1u);
    EXPECT_EQ(f31->GetFlagMask(), 0x80000000u);
    EXPECT_EQ(type->FindMemberByName("Flags", "F32"), nullptr);
}

TEST_F(RegistryTest, FieldsBeyondSixteenBitOffsetsAreRefused)
{
    auto type = CRegTestHuge::GetStaticTypeInfo();
    EXPECT_EQ(type->FindMemberByName("", "After"), nullptr);
    // The class itself keeps its whole size.
    EXPECT_EQ(type->GetSize(), sizeof(CRegTestHuge));
    auto object = type->CreateInstance(VELL_GUID(), "");
    ASSERT_TRUE(object);
    static_cast<CRegTestHuge*>(object.get())->m_After = 1;
}

TEST_F(RegistryTest, InstancesAreCreatedCountedAndRefused)
{
    auto type = CRegTestDerived::GetStaticTypeInfo();
    const uint32_t created = type->GetCreatedCount();
    VELL_GUID guid;
    guid.m_guid.Data1 = 77;
    guid.m_word = 3;
    std::shared_ptr<CRttiClass> object = type->CreateInstance(guid, "a");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetSelf(), object);
    EXPECT_TRUE(SameRecord(object->GetGUID(), guid));
    EXPECT_EQ(object->GetTypeInfo(), type);
    EXPECT_EQ(type->GetCreatedCount(), created + 1);
    EXPECT_EQ(type->GetInstancesCount(), 1u);
    EXPECT_TRUE(ostra_dynamic_cast<CRegTestBase>(object));
    EXPECT_FALSE(ostra_dynamic_cast<CRegTestSibling>(object));
    object.reset();
    EXPECT_EQ(type->GetInstancesCount(), 0u);

    // One byte short of the class size: nothing is built, nothing counted.
    alignas(CRegTestDerived) unsigned char memory[sizeof(CRegTestDerived)];
    EXPECT_EQ(type->ConstructInstance(memory, sizeof(memory) - 1), nullptr);
    EXPECT_EQ(type->GetCreatedCount(), created + 1);

    auto refused = CRegTestNoInstances::GetStaticTypeInfo();
    EXPECT_EQ(refused->CreateInstance(VELL_GUID(), ""), nullptr);
    EXPECT_NE(refused->GetDefaultObject(), nullptr);
}

TEST_F(RegistryTest, InstanceStatisticsLeaveOutDefaultObjects)
{
    auto type = CRegTestLeaf::GetStaticTypeInfo();
    std::shared_ptr<CRttiClass> a = type->CreateInstance(VELL_GUID(), "");
    std::shared_ptr<CRttiClass> b = type->CreateInstance(VELL_GUID(), "");
    test::ScopedLogCapture capture;
    Registry().LogInstancesInfo();
    bool leafListed = false;
    for (const auto& entry : capture.Entries())
    {
        EXPECT_EQ(entry.message.find("CRegTestSibling"), std::string::npos);
        leafListed =
            leafListed || entry.message.find("002 active instances of 'CRegTestLeaf'") != std::string::npos;
    }
    EXPECT_TRUE(leafListed);
}

TEST_F(RegistryTest, CheckDefaultsReportsUninitialisedFields)
{
    auto type = CRegTestUninit::GetStaticTypeInfo();
    alignas(CRegTestUninit) unsigned char memory[sizeof(CRegTestUninit)];
    std::memset(memory, 0xFE, sizeof(memory));
    test::ScopedLogCapture capture;
    EXPECT_FALSE(type->CheckDefaults(memory, sizeof(memory)));
    EXPECT_EQ(capture.Count("Field CRegTestUninit::'Forgotten' appears to be uninitialized"), 1u);
    EXPECT_EQ(capture.Count("Default value mismatch for field Forgotten from class CRegTestUninit"), 1u);
    // A class whose constructor sets everything passes.
    alignas(CRegTestBase) unsigned char good[sizeof(CRegTestBase)];
    std::memset(good, 0xFE, sizeof(good));
    EXPECT_TRUE(CRegTestBase::GetStaticTypeInfo()->CheckDefaults(good, sizeof(good)));
}

// --- Late registration, duplicates and unregistration -------------------------

CRttiClass* ConstructPlain(void* memory, size_t bytes)
{
    return CRttiClass::ConstructOnMem(memory, bytes);
}

CRttiClass* DefaultPlain()
{
    alignas(CRttiClass) static unsigned char storage[8][sizeof(CRttiClass)];
    static int next = 0;
    return new (storage[next++ % 8]) CRttiClass();
}

bool DeclareNothing(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool DeclareFailure(const std::shared_ptr<CClassTypeInfo>&)
{
    return false;
}

std::shared_ptr<CClassTypeInfo> g_LateSuper;

std::shared_ptr<CClassTypeInfo> LateSuper()
{
    return g_LateSuper;
}

std::shared_ptr<CClassTypeInfo>
MakeLateClass(const char* name, std::shared_ptr<CClassTypeInfo> (*super)(),
              bool (*declare)(const std::shared_ptr<CClassTypeInfo>&) = DeclareNothing)
{
    SClassTypeInfoDesc desc;
    desc.m_Size = sizeof(CRttiClass);
    desc.m_Alignment = alignof(CRttiClass);
    desc.m_pConstructFunction = &ConstructPlain;
    desc.m_pDeclareFunction = declare;
    desc.m_pGetSuperFun = super;
    desc.m_pCreateDefaultFunction = &DefaultPlain;
    std::shared_ptr<CClassTypeInfo> type = MakeClassTypeInfo(MakeTypeKey(name), desc);
    CTypeInfo::RemoveFromInitList(type.get());
    return type;
}

TEST_F(RegistryTest, LateRegistrationAndUnregisteringAMiddleClassKeepTheRangeTest)
{
    g_LateSuper = CRegTestDerived::GetStaticTypeInfo();
    auto lateA = MakeLateClass("CRegTestLateA", &LateSuper);
    ASSERT_TRUE(Registry()._RegisterType(lateA, true));
    g_LateSuper = lateA;
    auto lateB = MakeLateClass("CRegTestLateB", &LateSuper);
    ASSERT_TRUE(Registry()._RegisterType(lateB, true));
    EXPECT_TRUE(lateA->IsInitialized());
    EXPECT_TRUE(lateB->IsType(CRegTestBase::GetStaticTypeInfoRaw()));
    EXPECT_TRUE(lateB->IsType(lateA.get()));
    EXPECT_FALSE(CRegTestLeaf::GetStaticTypeInfo()->IsType(lateA.get()));
    ExpectRangeTestMatchesTree();

    // Taking out the middle class takes its subclass with it; the others keep
    // dense numbers and a valid range test.
    const size_t before = Registry().GetTypesCount();
    EXPECT_TRUE(Registry().UnregisterType(lateA, true));
    EXPECT_EQ(Registry().GetTypesCount(), before - 2);
    EXPECT_FALSE(lateA->IsRegistered());
    EXPECT_FALSE(lateB->IsRegistered());
    EXPECT_EQ(Registry().FindTypeByName("CRegTestLateA", false), nullptr);
    ExpectRangeTestMatchesTree();
    g_LateSuper.reset();
}

TEST_F(RegistryTest, DuplicateNamesAndFailedSetUpAreRefused)
{
    auto duplicate = MakeLateClass("CRegTestBase", [] { return CRttiClass::GetStaticTypeInfo(); });
    test::ScopedLogCapture capture;
    EXPECT_FALSE(Registry()._RegisterType(duplicate, true));
    EXPECT_EQ(capture.Count("Class 'CRegTestBase' is already registered in RTTI !"), 1u);
    EXPECT_EQ(Registry().FindTypeByName("CRegTestBase", false), CRegTestBase::GetStaticTypeInfo());
    EXPECT_FALSE(duplicate->IsRegistered());

    auto broken = MakeLateClass(
        "CRegTestBroken", [] { return CRttiClass::GetStaticTypeInfo(); }, DeclareFailure);
    EXPECT_FALSE(Registry()._RegisterType(broken, true));
    EXPECT_FALSE(broken->IsInitialized());
    // A class whose set-up failed never builds an instance.
    EXPECT_EQ(broken->CreateInstance(VELL_GUID(), ""), nullptr);
    Registry().UnregisterType(broken, true);
}
} // namespace
} // namespace ox
