// Loading and unloading a hierarchy's resources, moving objects within and
// between hierarchies, and changing the class of an object.

#include "FunctionInfo/Trigger.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "HierarchyAndObjects/PresetOverrides.h"
#include "LogCapture.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/TriggerDefImpl.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox
{
// Records its resource hooks and parent moves; may load its subtree's
// resources itself (outside edit mode, like a delayed-resource widget).
class CMoveTestNode : public CHierarchyObject
{
    OX_RTTI_CLASS(CMoveTestNode, CHierarchyObject)
public:
    static std::vector<std::string>& Events()
    {
        static std::vector<std::string> events;
        return events;
    }

    void LoadResources() override { Record("load"); }
    void OnLoadResources() override { Record("onload"); }
    void UnloadResources() override { Record("unload"); }
    bool DelaysResourceLoading() const override
    {
        return m_Delays && m_Hierarchy && !m_Hierarchy->IsEditMode();
    }
    void OnParentMoved(CHierarchyObject& moved, int depth) override
    {
        Events().push_back("moved " + GetName() + " " + moved.GetName() + " " + std::to_string(depth));
    }
    void Ping() { ++m_Pings; }

    bool m_Delays = false;
    // What the hierarchy said about its resources from inside the hooks.
    std::vector<bool> m_LoadedSeen;
    int m_Count = 0;
    std::vector<int> m_Values;
    float m_Size = 0.0f;
    int m_Pings = 0;

private:
    void Record(const char* hook)
    {
        Events().push_back(std::string(hook) + " " + GetName());
        m_LoadedSeen.push_back(m_Hierarchy && m_Hierarchy->AreResourcesLoaded());
    }
};

OX_RTTI_IMPLEMENT(CMoveTestNode, "CMoveTestNode", 0)

bool CMoveTestNode::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMoveTestNode;
    type->AddField(OX_RTTI_FIELD(type, C, m_Count, "", "Count"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Values, "", "Values"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Size, "", "Size"));
    type->AddFunction(MakeFunctionDef("Ping", &C::Ping));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnPing"));
    return true;
}

// What a CMoveTestNode may turn into: "Count" and "Values" alike, "Size" of
// another type, a field "Extra", the same trigger and function.
class CMoveTestOther : public CHierarchyObject
{
    OX_RTTI_CLASS(CMoveTestOther, CHierarchyObject)
public:
    void Ping() { ++m_Pings; }
    void OnClassChanged(const std::shared_ptr<CHierarchyObject>& old) override
    {
        m_ChangedFrom = old ? old->GetClassName() : "";
    }

    int m_Count = 0;
    std::vector<int> m_Values;
    int m_Size = 7;
    int m_Extra = 0;
    int m_Pings = 0;
    std::string m_ChangedFrom;
};

OX_RTTI_IMPLEMENT(CMoveTestOther, "CMoveTestOther", 0)

bool CMoveTestOther::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMoveTestOther;
    type->AddField(OX_RTTI_FIELD(type, C, m_Count, "", "Count"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Values, "", "Values"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Size, "", "Size"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Extra, "", "Extra"));
    type->AddFunction(MakeFunctionDef("Ping", &C::Ping));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnPing"));
    return true;
}

// Makes a child named "made" of its own when it is constructed.
class CMoveTestMaker : public CHierarchyObject
{
    OX_RTTI_CLASS(CMoveTestMaker, CHierarchyObject)
public:
    void Construct() override
    {
        CHierarchyObject::Construct();
        CreateChildObject("CHierarchyObject", "made");
    }
};

OX_RTTI_IMPLEMENT(CMoveTestMaker, "CMoveTestMaker", 0)

bool CMoveTestMaker::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
using Events = std::vector<std::string>;

std::vector<std::string> ChildNamesOf(const CHierarchyObject& object)
{
    std::vector<std::string> names;
    for (CHierarchyObject* child : object.GetChildren())
    {
        names.push_back(child->GetName());
    }
    return names;
}

class MovesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        CMoveTestNode::Events().clear();
    }

    static std::shared_ptr<CMoveTestNode> Node(const std::shared_ptr<CHierarchy>& hierarchy, const char* name,
                                               const std::shared_ptr<CHierarchyObject>& parent)
    {
        return std::dynamic_pointer_cast<CMoveTestNode>(
            hierarchy->CreateObject(name, "CMoveTestNode", parent));
    }

    // scene: root: a: b: c, and d beside a.
    void BuildScene(bool editMode = false)
    {
        m_Scene = CHierarchy::Create("scene", editMode);
        m_Root = m_Scene->GetRoot();
        m_A = Node(m_Scene, "a", m_Root);
        m_B = Node(m_Scene, "b", m_A);
        m_C = Node(m_Scene, "c", m_B);
        m_D = Node(m_Scene, "d", m_Root);
        ASSERT_TRUE(m_A && m_B && m_C && m_D);
        CMoveTestNode::Events().clear();
    }

    std::shared_ptr<CHierarchy> m_Scene;
    std::shared_ptr<CHierarchyObject> m_Root;
    std::shared_ptr<CMoveTestNode> m_A, m_B, m_C, m_D;
};

// ---- Resources -----------------------------------------------------------------

TEST_F(MovesTest, LoadingCallsEveryObjectTwiceInTreeOrderAndUnloadingOnce)
{
    BuildScene();
    m_Scene->LoadResources();
    EXPECT_TRUE(m_Scene->AreResourcesLoaded());
    EXPECT_EQ(CMoveTestNode::Events(), (Events{"load a", "load b", "load c", "load d", "onload a", "onload b",
                                               "onload c", "onload d"}));
    CMoveTestNode::Events().clear();
    m_Scene->UnloadResources();
    EXPECT_FALSE(m_Scene->AreResourcesLoaded());
    EXPECT_EQ(CMoveTestNode::Events(), (Events{"unload a", "unload b", "unload c", "unload d"}));
    // The flag reads set inside every hook, loading and unloading.
    EXPECT_EQ(m_B->m_LoadedSeen, (std::vector<bool>{true, true, true}));
}

TEST_F(MovesTest, AnObjectThatDelaysItsResourcesKeepsTheWalksOutOfItsSubtreeOutsideEditMode)
{
    for (const bool editMode : {false, true})
    {
        SCOPED_TRACE(editMode ? "edit mode" : "play mode");
        CMoveTestNode::Events().clear();
        BuildScene(editMode);
        m_A->m_Delays = true;
        m_Scene->LoadResources();
        const Events expected = editMode ? Events{"load a",   "load b",   "load c",   "load d",
                                                  "onload a", "onload b", "onload c", "onload d"}
                                         : Events{"load a", "load d", "onload a", "onload d"};
        EXPECT_EQ(CMoveTestNode::Events(), expected);
        CMoveTestNode::Events().clear();
        m_Scene->UnloadResources();
        EXPECT_EQ(CMoveTestNode::Events(), (Events{"unload a", "unload b", "unload c", "unload d"}));
    }
}

TEST_F(MovesTest, RepeatedLoadIsRefusedAndUnloadWithoutLoadDoesNothing)
{
    BuildScene();
    {
        test::ScopedLogCapture log;
        m_Scene->UnloadResources();
        EXPECT_TRUE(CMoveTestNode::Events().empty());
        EXPECT_TRUE(log.Entries().empty());
    }
    m_Scene->LoadResources();
    CMoveTestNode::Events().clear();
    test::ScopedLogCapture log;
    m_Scene->LoadResources();
    EXPECT_TRUE(CMoveTestNode::Events().empty());
    EXPECT_EQ(log.Count("Repeated try to load resources"), 1u);
    EXPECT_TRUE(m_Scene->AreResourcesLoaded());
}

TEST_F(MovesTest, AnEmptyHierarchyLoadsNothingButCountsAsLoaded)
{
    auto empty = CHierarchy::Create("empty");
    empty->LoadResources();
    EXPECT_TRUE(empty->AreResourcesLoaded());
    EXPECT_FALSE(empty->HasRoot());
}

// ---- Moves -----------------------------------------------------------------------

TEST_F(MovesTest, AMoveInsideAHierarchyKeepsTheEntryAndTellsTheSubtreeItsDepth)
{
    BuildScene();
    ASSERT_TRUE(m_Scene->MoveObject(m_B, m_D, false));
    EXPECT_EQ(m_B->GetParentRaw(), m_D.get());
    EXPECT_TRUE(ChildNamesOf(*m_A).empty());
    EXPECT_EQ(m_Scene->GetTableEntry(m_B->GetGUID()), m_B);
    // The moved object itself is not told; its children are, by depth.
    EXPECT_EQ(CMoveTestNode::Events(), (Events{"moved c b 1"}));

    auto e = Node(m_Scene, "e", m_C);
    CMoveTestNode::Events().clear();
    ASSERT_TRUE(m_B->MoveTo(m_A, false));
    EXPECT_EQ(CMoveTestNode::Events(), (Events{"moved c b 1", "moved e b 2"}));
}

TEST_F(MovesTest, AMoveIsRefusedForANameTakenUnderTheNewParentOrAParentInsideTheSubtree)
{
    BuildScene();
    auto otherB = Node(m_Scene, "b", m_D);
    auto other = CHierarchy::Create("other");
    auto otherParent = Node(other, "p", other->GetRoot());
    Node(other, "b", otherParent);
    test::ScopedLogCapture log;
    EXPECT_FALSE(m_Scene->MoveObject(m_B, m_D, false));
    EXPECT_FALSE(m_Scene->MoveObject(m_B, otherParent, false));
    EXPECT_EQ(log.Count("Object 'd' already have child named 'b'"), 1u);
    EXPECT_EQ(log.Count("Object 'p' already have child named 'b'"), 1u);
    // A parent below the object would cut the subtree off the tree.
    EXPECT_FALSE(m_Scene->MoveObject(m_A, m_C, false));
    EXPECT_FALSE(m_Scene->MoveObject(m_A, m_A, false));
    EXPECT_FALSE(m_Scene->MoveObject(m_A, nullptr, false));
    EXPECT_EQ(m_B->GetParentRaw(), m_A.get());
    EXPECT_EQ(m_A->GetParentRaw(), m_Root.get());
    EXPECT_EQ(ChildNamesOf(*m_D), (std::vector<std::string>{"b"}));
    EXPECT_EQ(ChildNamesOf(*otherParent), (std::vector<std::string>{"b"}));
    EXPECT_EQ(m_B->GetCHierarchy(), m_Scene.get());
    EXPECT_TRUE(CMoveTestNode::Events().empty());
}

TEST_F(MovesTest, AMoveToAnotherHierarchyHandsOverEveryEntryOfTheSubtree)
{
    BuildScene();
    auto other = CHierarchy::Create("other");
    auto target = Node(other, "target", other->GetRoot());
    const size_t sceneCount = m_Scene->GetObjectCount();
    const size_t otherCount = other->GetObjectCount();

    ASSERT_TRUE(m_Scene->MoveObject(m_B, target, false));
    for (const auto& moved : {m_B, m_C})
    {
        EXPECT_EQ(moved->GetCHierarchy(), other.get());
        EXPECT_FALSE(m_Scene->GetTableEntry(moved->GetGUID()));
        EXPECT_EQ(other->GetTableEntry(moved->GetGUID()), moved);
        EXPECT_EQ(other->FindObjectByGuid(moved->GetGUID()), moved);
        EXPECT_FALSE(m_Scene->FindObjectByGuid(moved->GetGUID()));
    }
    EXPECT_EQ(m_Scene->GetObjectCount(), sceneCount - 2);
    EXPECT_EQ(other->GetObjectCount(), otherCount + 2);
    EXPECT_EQ(m_B->GetParentRaw(), target.get());
    EXPECT_TRUE(ChildNamesOf(*m_A).empty());
    EXPECT_EQ(other->FindObject("target.b.c"), m_C);
    EXPECT_EQ(CMoveTestNode::Events(), (Events{"moved c b 1"}));
}

TEST_F(MovesTest, AMoveBetweenHierarchiesLoadsOrUnloadsTheResourcesOfEachMovedObjectOnce)
{
    struct SCase
    {
        bool m_SourceLoaded;
        bool m_TargetLoaded;
        Events m_Expected;
    };
    const SCase cases[] = {
        {true, false, {"unload b", "unload c"}},
        {false, true, {"load b", "onload b", "load c", "onload c"}},
        {true, true, {}},
        {false, false, {}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.m_SourceLoaded) + " -> " + std::to_string(test.m_TargetLoaded));
        BuildScene();
        auto other = CHierarchy::Create("other");
        auto target = Node(other, "target", other->GetRoot());
        m_Scene->SetResourcesLoaded(test.m_SourceLoaded);
        other->SetResourcesLoaded(test.m_TargetLoaded);
        CMoveTestNode::Events().clear();
        ASSERT_TRUE(m_Scene->MoveObject(m_B, target, false));
        Events resourceEvents;
        for (const std::string& event : CMoveTestNode::Events())
        {
            if (event.rfind("moved", 0) != 0)
                resourceEvents.push_back(event);
        }
        EXPECT_EQ(resourceEvents, test.m_Expected);
    }
}

TEST_F(MovesTest, MovingTheRootToAnotherHierarchyLeavesTheFirstWithoutRoot)
{
    BuildScene();
    auto other = CHierarchy::Create("other");
    auto target = Node(other, "target", other->GetRoot());
    test::ScopedLogCapture log; // a root under a parent is reported by the root itself
    ASSERT_TRUE(m_Scene->MoveObject(m_Root, target, false));
    EXPECT_FALSE(m_Scene->HasRoot());
    EXPECT_EQ(m_Scene->GetObjectCount(), 0u);
    EXPECT_EQ(m_Root->GetParentRaw(), target.get());
    EXPECT_EQ(m_D->GetCHierarchy(), other.get());
    EXPECT_EQ(other->GetTableEntry(m_C->GetGUID()), m_C);
}

TEST_F(MovesTest, AnObjectAwaitingRemovalIsNotMovedToAnotherHierarchy)
{
    BuildScene();
    auto other = CHierarchy::Create("other");
    auto target = Node(other, "target", other->GetRoot());
    m_Scene->SetRemovalsDeferred(true);
    m_Scene->RemoveObject(m_B);
    EXPECT_FALSE(m_Scene->MoveObject(m_B, target, false));
    m_Scene->SetRemovalsDeferred(false);
    m_Scene->ProcessPendingRemovals();
    EXPECT_TRUE(ChildNamesOf(*target).empty());
    EXPECT_FALSE(m_Scene->GetTableEntry(m_B->GetGUID()));
    EXPECT_FALSE(other->GetTableEntry(m_B->GetGUID()));
}

TEST_F(MovesTest, AMoveThatWouldOverwriteAnotherLiveObjectsEntryIsRefused)
{
    BuildScene();
    auto other = CHierarchy::Create("other");
    auto target = Node(other, "target", other->GetRoot());
    // An object of the other hierarchy under the GUID of c.
    auto clash = other->DoCreateObject(m_C->GetGUID(), "clash", "CMoveTestNode", target, false);
    ASSERT_TRUE(clash);
    test::ScopedLogCapture log;
    EXPECT_FALSE(m_Scene->MoveObject(m_B, target, false));
    EXPECT_EQ(other->GetTableEntry(m_C->GetGUID()), clash);
    EXPECT_EQ(m_Scene->GetTableEntry(m_B->GetGUID()), m_B);
    EXPECT_EQ(m_B->GetParentRaw(), m_A.get());
    EXPECT_EQ(m_C->GetCHierarchy(), m_Scene.get());
}

TEST_F(MovesTest, MoveToHierarchyReportsAnEmptyObjectOrParent)
{
    BuildScene();
    test::ScopedLogCapture log;
    EXPECT_FALSE(m_Scene->MoveObjectToHierarchy(nullptr, m_D));
    EXPECT_FALSE(m_Scene->MoveObjectToHierarchy(m_B, nullptr));
    EXPECT_EQ(log.Count("Failed to move object! Object or new parent is empty!"), 2u);
}

void ExpectMovedNear(const vec2& actual, const vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(MovesTest, A2DObjectKeepsItsWorldPlacementOnlyWhenAsked)
{
    for (const bool crossHierarchy : {false, true})
    {
        for (const bool keep : {false, true})
        {
            SCOPED_TRACE(std::string(crossHierarchy ? "other hierarchy" : "same hierarchy") +
                         (keep ? ", keep" : ", no keep"));
            auto scene = CHierarchy::Create("scene");
            auto other = crossHierarchy ? CHierarchy::Create("other") : scene;
            auto from = std::static_pointer_cast<CHierarchyObject2D>(
                scene->CreateObject("from", "CHierarchyObject2D", scene->GetRoot()));
            auto to = std::static_pointer_cast<CHierarchyObject2D>(
                other->CreateObject("to", "CHierarchyObject2D", other->GetRoot()));
            auto moved = std::static_pointer_cast<CHierarchyObject2D>(
                scene->CreateObject("moved", "CHierarchyObject2D", from));
            from->SetPosition(vec2{10.0f, 20.0f});
            from->SetRotation(0.5f);
            to->SetPosition(vec2{-40.0f, 5.0f});
            to->SetRotation(-0.25f);
            to->SetScale(vec2{2.0f, 2.0f});
            moved->SetPosition(vec2{3.0f, 4.0f});
            moved->SetRotation(0.1f);
            const vec2 worldPosition = moved->GetPositionAbsolute();
            const float worldRotation = moved->GetRotationAbsolute();

            ASSERT_TRUE(scene->MoveObject(moved, to, keep));
            if (keep)
            {
                ExpectMovedNear(moved->GetPositionAbsolute(), worldPosition);
                EXPECT_NEAR(moved->GetRotationAbsolute(), worldRotation, 1e-4f);
            }
            else
            {
                ExpectMovedNear(moved->GetPosition(), vec2{3.0f, 4.0f});
                EXPECT_FLOAT_EQ(moved->GetRotation(), 0.1f);
                EXPECT_NEAR(moved->GetRotationAbsolute(), -0.15f, 1e-4f);
            }
        }
    }
}

// ---- Class changes -------------------------------------------------------------------

class ClassChangeTest : public MovesTest
{
protected:
    std::shared_ptr<CMoveTestOther> Change(const std::shared_ptr<CHierarchyObject>& object)
    {
        return std::dynamic_pointer_cast<CMoveTestOther>(
            m_Scene->ChangeObjectClass(object, "CMoveTestOther"));
    }
};

TEST_F(ClassChangeTest, ChangingToTheSameClassChangesNothing)
{
    BuildScene();
    m_B->m_Count = 5;
    EXPECT_EQ(m_Scene->ChangeObjectClass(m_B, "CMoveTestNode"), m_B);
    EXPECT_EQ(m_A->GetChildRaw(0), m_B.get());
    EXPECT_EQ(m_Scene->GetTableEntry(m_B->GetGUID()), m_B);
    EXPECT_EQ(m_B->m_Count, 5);
}

TEST_F(ClassChangeTest, TheReplacementKeepsIdentityPlaceFieldsAndChildren)
{
    BuildScene();
    auto first = Node(m_Scene, "first", m_A);
    ASSERT_TRUE(m_A->MoveChildToIndex(*first, 0)); // a: first, b
    auto last = Node(m_Scene, "last", m_A);        // a: first, b, last
    auto second = Node(m_Scene, "second", m_B);    // b: c, second
    m_B->m_Count = 42;
    m_B->m_Values = {3, 1, 4};
    m_B->m_Size = 2.5f;
    const VELL_GUID guid = m_B->GetGUID();

    auto replacement = Change(m_B);
    ASSERT_TRUE(replacement);
    EXPECT_NE(replacement.get(), static_cast<CHierarchyObject*>(m_B.get()));
    EXPECT_TRUE(SameIdentity(replacement->GetGUID(), guid));
    EXPECT_EQ(replacement->GetName(), "b");
    EXPECT_EQ(ChildNamesOf(*m_A), (std::vector<std::string>{"first", "b", "last"}));
    EXPECT_EQ(m_A->GetChildRaw(1), replacement.get());
    EXPECT_EQ(ChildNamesOf(*replacement), (std::vector<std::string>{"c", "second"}));
    EXPECT_EQ(m_C->GetParentRaw(), replacement.get());
    // Both object tables hold the replacement.
    EXPECT_EQ(m_Scene->GetTableEntry(guid), replacement);
    EXPECT_EQ(ObjectTable::Find(guid), replacement);
    EXPECT_EQ(m_Scene->FindObjectByGuid(guid), replacement);
    EXPECT_EQ(m_Scene->FindObject("a.b.c"), m_C);
    // Fields declared alike keep their values; "Size" changed type.
    EXPECT_EQ(replacement->m_Count, 42);
    EXPECT_EQ(replacement->m_Values, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(replacement->m_Size, 7);
    EXPECT_EQ(replacement->m_ChangedFrom, "CMoveTestNode");
    EXPECT_FALSE(m_B->IsAlive());
    EXPECT_EQ(m_B->GetCHierarchy(), nullptr);
}

TEST_F(ClassChangeTest, DevicePresetOverridesFollowTheFieldsDeclaredAlike)
{
    BuildScene();
    CPresetOverrides& overrides = m_B->GetPresetOverrides();
    overrides.Set("Count", "windows", {"3"});
    overrides.Set("Count", "windows_1080p", {"9"});
    overrides.Set("Count", "WINDOWS", {"4"}); // the same preset: replaces its value
    overrides.Set("Values", "windows_900p", {"1", "2", "3"});
    overrides.Set("Size", "windows", {"0.5"}); // "Size" changes type

    auto replacement = Change(m_B);
    ASSERT_TRUE(replacement);
    const CPresetOverrides* kept = replacement->FindPresetOverrides();
    ASSERT_NE(kept, nullptr);
    const std::vector<SPresetOverride>* count = kept->Find("Count");
    ASSERT_NE(count, nullptr);
    ASSERT_EQ(count->size(), 2u);
    EXPECT_EQ((*count)[0].m_Preset, "windows");
    EXPECT_EQ((*count)[0].m_Values, (std::vector<std::string>{"4"}));
    EXPECT_EQ((*count)[1].m_Preset, "windows_1080p");
    EXPECT_EQ((*count)[1].m_Values, (std::vector<std::string>{"9"}));
    const std::vector<SPresetOverride>* values = kept->Find("Values");
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->size(), 1u);
    EXPECT_EQ((*values)[0].m_Values, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(kept->Find("Size"), nullptr);
    EXPECT_EQ(kept->Find("Extra"), nullptr);
}

TEST_F(ClassChangeTest, TheOldObjectsConnectionsAreFoundOnTheTriggerOfTheSameName)
{
    BuildScene();
    ASSERT_TRUE(m_B->ConnectTriggerTo("OnPing", m_D, "Ping"));
    auto replacement = Change(m_B);
    ASSERT_TRUE(replacement);
    EXPECT_EQ(replacement->FireTrigger("OnPing"), TR_CALLED);
    EXPECT_EQ(m_D->m_Pings, 1);
}

TEST_F(ClassChangeTest, HiddenChildrenFollowOnlyWhenTheNewClassDeclaresThem)
{
    BuildScene();
    auto extra = Node(m_Scene, "Extra", m_B);
    auto secret = Node(m_Scene, "Secret", m_B);
    extra->SetHidden(true);
    secret->SetHidden(true);
    const VELL_GUID secretGuid = secret->GetGUID();
    auto replacement = Change(m_B);
    ASSERT_TRUE(replacement);
    EXPECT_EQ(ChildNamesOf(*replacement), (std::vector<std::string>{"c", "Extra"}));
    EXPECT_FALSE(secret->IsAlive());
    EXPECT_FALSE(m_Scene->GetTableEntry(secretGuid));
    EXPECT_FALSE(ObjectTable::Find(secretGuid));
}

TEST_F(ClassChangeTest, AChildWhoseNameTheNewObjectTookFollowsUnderAUniqueName)
{
    BuildScene();
    auto made = Node(m_Scene, "made", m_B);
    test::ScopedLogCapture log;
    std::shared_ptr<CHierarchyObject> replacement = m_Scene->ChangeObjectClass(m_B, "CMoveTestMaker");
    ASSERT_TRUE(replacement);
    EXPECT_EQ(ChildNamesOf(*replacement), (std::vector<std::string>{"made", "c", "made_1"}));
    EXPECT_NE(replacement->GetChildRaw(0), made.get());
    EXPECT_TRUE(made->IsAlive());
    EXPECT_EQ(made->GetParentRaw(), replacement.get());
    EXPECT_EQ(log.Count("Child 'made' of 'b' is kept as 'made_1': the new object has a child of that name"),
              1u);
}

TEST_F(ClassChangeTest, AFailedCreationLeavesTheOldObjectWhole)
{
    BuildScene();
    m_B->m_Count = 9;
    const size_t count = m_Scene->GetObjectCount();
    test::ScopedLogCapture log;
    for (const char* className : {"CNoSuchClass", "CRttiClass"})
    {
        SCOPED_TRACE(className);
        EXPECT_FALSE(m_Scene->ChangeObjectClass(m_B, className));
        EXPECT_TRUE(m_B->IsAlive());
        EXPECT_EQ(m_Scene->GetTableEntry(m_B->GetGUID()), m_B);
        EXPECT_EQ(ObjectTable::Find(m_B->GetGUID()), m_B);
        EXPECT_EQ(m_A->GetChildRaw(0), m_B.get());
        EXPECT_EQ(ChildNamesOf(*m_B), (std::vector<std::string>{"c"}));
        EXPECT_EQ(m_B->m_Count, 9);
        EXPECT_EQ(m_Scene->GetObjectCount(), count);
    }
    EXPECT_EQ(log.Count("Failed to find class: CNoSuchClass"), 1u);
}

TEST_F(ClassChangeTest, TheRootAndObjectsOfOtherHierarchiesAreRefused)
{
    BuildScene();
    auto other = CHierarchy::Create("other");
    test::ScopedLogCapture log;
    EXPECT_FALSE(m_Scene->ChangeObjectClass(m_Root, "CMoveTestOther"));
    EXPECT_FALSE(other->ChangeObjectClass(m_B, "CMoveTestOther"));
    EXPECT_FALSE(m_Scene->ChangeObjectClass(nullptr, "CMoveTestOther"));
    EXPECT_EQ(m_Scene->GetRootRaw(), m_Root.get());
    EXPECT_EQ(m_Scene->GetTableEntry(m_B->GetGUID()), m_B);
    EXPECT_EQ(ChildNamesOf(*m_Root), (std::vector<std::string>{"a", "d"}));
}

TEST_F(ClassChangeTest, AChangeDuringAnUpdateSurvivesTheDeferredRemovals)
{
    BuildScene();
    m_Scene->SetRemovalsDeferred(true);
    auto replacement = Change(m_B);
    m_Scene->SetRemovalsDeferred(false);
    m_Scene->ProcessPendingRemovals();
    ASSERT_TRUE(replacement);
    EXPECT_TRUE(replacement->IsAlive());
    EXPECT_EQ(m_Scene->GetTableEntry(replacement->GetGUID()), replacement);
    EXPECT_EQ(m_A->GetChildRaw(0), replacement.get());
    EXPECT_EQ(m_C->GetParentRaw(), replacement.get());
}
} // namespace
} // namespace ox
