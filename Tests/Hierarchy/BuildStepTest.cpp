// The build step of a hierarchy: what it removes, how list groups fold into
// their owners, the lip-sync preparation, the counts and the totals line.

#include "Actions/LipsyncCommentActions.h"
#include "GameObjects/PlatformFilter.h"
#include "HierarchyAndObjects/BuildCounts.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "LogCapture.h"
#include "Objects/Group.h"
#include "RTTI/ClassFieldImpl.h"
#include "RttiTestSupport.h"
#include "Widgets/Panel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace ox
{
// Declares the list "OnClick" and a plain text field "Label".
class CBuildTestButton : public CHierarchyObject
{
    OX_RTTI_CLASS(CBuildTestButton, CHierarchyObject)
public:
    std::string m_Label;
};

class CBuildTestGroup : public CGroup
{
    OX_RTTI_CLASS(CBuildTestGroup, CGroup)
};

class CBuildTestPanel : public CPanel
{
    OX_RTTI_CLASS(CBuildTestPanel, CPanel)
};

// Count how often they were asked to prepare their lip data.
class CBuildTestLipsync : public CInvokeLipsyncCommentAction
{
    OX_RTTI_CLASS(CBuildTestLipsync, CInvokeLipsyncCommentAction)
public:
    void PrepareLipData() override { ++m_Prepared; }
    int m_Prepared = 0;
};

class CBuildTestMajorLipsync : public CInvokeLipsyncMajorCommentAction
{
    OX_RTTI_CLASS(CBuildTestMajorLipsync, CInvokeLipsyncMajorCommentAction)
public:
    void PrepareLipData() override { ++m_Prepared; }
    int m_Prepared = 0;
};

OX_RTTI_IMPLEMENT(CBuildTestButton, "CBuildTestButton", 0)
OX_RTTI_IMPLEMENT(CBuildTestGroup, "CBuildTestGroup", 0)
OX_RTTI_IMPLEMENT(CBuildTestPanel, "CBuildTestPanel", 0)
OX_RTTI_IMPLEMENT(CBuildTestLipsync, "CBuildTestLipsync", 0)
OX_RTTI_IMPLEMENT(CBuildTestMajorLipsync, "CBuildTestMajorLipsync", 0)

bool CBuildTestButton::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(MakeListField(MakeFieldKey(type->GetName(), "", "OnClick")) << FieldFlags{CFF_LIST});
    type->AddField(OX_RTTI_FIELD(type, CBuildTestButton, m_Label, "", "Label"));
    return true;
}

bool CBuildTestGroup::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CBuildTestPanel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CBuildTestLipsync::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CBuildTestMajorLipsync::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
using Names = std::vector<std::string>;

class BuildStepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_Hierarchy = CHierarchy::Create("scene");
        m_Root = m_Hierarchy->GetRoot();
        ASSERT_TRUE(m_Root);
    }

    template <class T = CHierarchyObject>
    std::shared_ptr<T> Make(const std::string& name, const char* className,
                            const std::shared_ptr<CHierarchyObject>& parent, bool hidden = false)
    {
        auto object = std::dynamic_pointer_cast<T>(m_Hierarchy->CreateObject(name, className, parent));
        EXPECT_TRUE(object) << name;
        if (object)
            object->SetHidden(hidden);
        return object;
    }

    std::shared_ptr<CHierarchyObject> HiddenGroup(const std::string& name,
                                                  const std::shared_ptr<CHierarchyObject>& parent)
    {
        return Make(name, "CGroup", parent, true);
    }

    std::set<std::string> AllNames()
    {
        std::vector<std::shared_ptr<CHierarchyObject>> objects;
        m_Hierarchy->GetAllObjects(objects);
        std::set<std::string> names;
        for (const auto& object : objects)
            names.insert(object->GetNameAbsolute());
        return names;
    }

    static Names ChildNames(const CHierarchyObject& object)
    {
        Names names;
        for (const CHierarchyObject* child : object.GetChildren())
            names.push_back(child->GetName());
        return names;
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CHierarchyObject> m_Root;
};

TEST_F(BuildStepTest, AHiddenListGroupFoldsIntoItsOwner)
{
    auto button = Make("button", "CBuildTestButton", m_Root);
    auto group = HiddenGroup("OnClick", button);
    auto a = Make("A", "CActionLogic", group);
    auto b = Make("B", "CActionLogic", group);
    Make("child", "CHierarchyObject", a);

    SBuildCounts counts;
    m_Hierarchy->BuildHierarchy(&counts);

    EXPECT_EQ(ChildNames(*button), (Names{"OnClick_A", "OnClick_B"}));
    EXPECT_EQ(button->GetChildRaw(0), a.get());
    EXPECT_EQ(button->GetChildRaw(1), b.get());
    EXPECT_EQ(ChildNames(*a), Names{"child"});
    EXPECT_FALSE(group->IsAlive());
    EXPECT_EQ(CHierarchyObject::FindGroupByName(*button, "OnClick"), nullptr);
    EXPECT_EQ(counts.m_Name, "scene");
    EXPECT_EQ(counts.m_Kept, 5u);
    EXPECT_EQ(counts.m_Removed, 1u);
    EXPECT_EQ(counts.m_Actions, 2u);
}

TEST_F(BuildStepTest, WhatPlaysNoPartIsRemovedAndTheRestStays)
{
    auto button = Make("button", "CBuildTestButton", m_Root);
    Make("x", "CHierarchyObject", HiddenGroup("Label", button));  // a field, but no list
    Make("y", "CHierarchyObject", HiddenGroup("Stuff", button));  // no field at all
    Make("z", "CActionLogic", Make("OnClick", "CGroup", button)); // visible
    Make("Empty", "CGroup", button);
    Make("Derived", "CBuildTestGroup", button, true);
    HiddenGroup("Orphan", m_Root);

    Make("go", "CActionLogic", Make("delayFull", "CDelayAction", m_Root));
    Make("delayEmpty", "CDelayAction", m_Root);
    Make("groupEmpty", "CGroupAction", m_Root);
    HiddenGroup("Actions", Make("delayWithEmptyList", "CDelayAction", m_Root));
    Make("fire", "CActionLogic", HiddenGroup("Actions", Make("delayWithList", "CDelayAction", m_Root)));
    Make("go2", "CActionLogic", HiddenGroup("Actions", Make("groupAction", "CGroupAction", m_Root)));

    auto filterOn = Make<CPlatformFilter>("filterOn", "CPlatformFilter", m_Root);
    filterOn->SetRemove(true);
    Make("inside", "CHierarchyObject", filterOn);
    Make("kept", "CHierarchyObject", Make("filterOff", "CPlatformFilter", m_Root));

    Make("trackEmpty", "CTrack", m_Root);
    Make("key", "CKey", Make("trackKeyed", "CTrack", m_Root));
    // A list every object declares (inherited from the base class).
    Make("t", "CHierarchyObject", HiddenGroup("Timers", m_Root));

    const size_t before = AllNames().size();
    SBuildCounts counts;
    m_Hierarchy->BuildHierarchy(&counts);

    const std::set<std::string> expected = {
        "scene",
        "scene.button",
        "scene.button.OnClick",
        "scene.button.OnClick.z",
        "scene.button.Empty",
        "scene.button.Derived",
        "scene.delayFull",
        "scene.delayFull.go",
        "scene.delayWithList",
        "scene.delayWithList.Actions_fire",
        "scene.groupAction",
        "scene.groupAction.Actions_go2",
        "scene.filterOff",
        "scene.filterOff.kept",
        "scene.trackKeyed",
        "scene.trackKeyed.key",
        "scene.Timers_t",
    };
    EXPECT_EQ(AllNames(), expected);
    EXPECT_EQ(m_Hierarchy->GetObjectCount(), expected.size());
    // The key outside an extended scenario is counted as removed.
    EXPECT_EQ(counts.m_Kept, expected.size() - 1);
    EXPECT_EQ(counts.m_Removed, before - expected.size() + 1);
}

// A list entry already stands beside the group under the name the folded
// entry would take: the move would be refused, and the entry must neither
// keep the build going round for ever nor drop out of the list.
TEST_F(BuildStepTest, AFoldedEntryWhoseNameIsTakenGetsAUniqueOne)
{
    auto button = Make("button", "CBuildTestButton", m_Root);
    auto group = HiddenGroup("OnClick", button);
    auto folded = Make("A", "CActionLogic", group);
    auto direct = Make("OnClick_A", "CActionLogic", button);

    m_Hierarchy->BuildHierarchy();

    EXPECT_EQ(ChildNames(*button), (Names{"OnClick_A", "OnClick_A_1"}));
    EXPECT_EQ(button->GetChildRaw(0), direct.get());
    EXPECT_EQ(button->GetChildRaw(1), folded.get());
    EXPECT_FALSE(group->IsAlive());
}

TEST_F(BuildStepTest, LipsyncActionsPrepareTheirLipDataOnce)
{
    auto comment = Make<CBuildTestLipsync>("comment", "CBuildTestLipsync", m_Root);
    auto major = Make<CBuildTestMajorLipsync>("major", "CBuildTestMajorLipsync", m_Root);
    // A removed action prepares nothing.
    auto gone = Make<CBuildTestLipsync>("gone", "CBuildTestLipsync", HiddenGroup("Orphan", m_Root));
    Make("plain", "CInvokeLipsyncCommentAction", m_Root);

    m_Hierarchy->BuildHierarchy();

    EXPECT_EQ(comment->m_Prepared, 1);
    EXPECT_EQ(major->m_Prepared, 1);
    EXPECT_EQ(gone->m_Prepared, 0);
}

TEST_F(BuildStepTest, CountsClassifyTheKeptObjects)
{
    Make<CPanel>("panelA", "CPanel", m_Root)->SetTextureName("a.png");
    Make("panelB", "CPanel", m_Root);
    Make("panelD", "CBuildTestPanel", m_Root);
    Make("action", "CActionLogic", m_Root);
    Make("condition", "CCondition", m_Root);
    Make("k1", "CKey", Make("track1", "CTrack", Make("scenEx", "CScenarioEx", m_Root)));
    auto scenario = Make("scen", "CScenario", m_Root);
    Make("k2", "CKey", Make("track2", "CTrack", scenario));
    // The nearest scenario decides.
    Make("k3", "CKey", Make("track3", "CTrack", Make("inner", "CScenarioEx", scenario)));
    Make("k4", "CKey",
         Make("track4", "CTrack", Make("scenInner", "CScenario", Make("exOuter", "CScenarioEx", m_Root))));
    Make("k5", "CKey", m_Root);
    Make("trackEmpty", "CTrack", m_Root);
    ASSERT_EQ(m_Hierarchy->GetObjectCount(), 21u);

    SBuildCounts counts;
    counts.m_Actions = 7; // a record is filled, not added to
    m_Hierarchy->BuildHierarchy(&counts);

    EXPECT_EQ(counts.m_Name, "scene");
    EXPECT_EQ(counts.m_Kept, 20u - 3u);
    EXPECT_EQ(counts.m_Removed, 1u + 3u);
    EXPECT_EQ(counts.m_Panels, 2u);
    EXPECT_EQ(counts.m_PanelObjects, 3u);
    EXPECT_EQ(counts.m_PanelsWithoutTexture, 1u);
    EXPECT_EQ(counts.m_Actions, 1u);
    EXPECT_EQ(counts.m_Conditions, 1u);
    EXPECT_EQ(counts.m_KeysInExtendedScenarios, 2u);
    EXPECT_EQ(counts.m_KeysOutsideExtendedScenarios, 3u);
}

// A hierarchy of 100 objects (the root included) of which `removals` are
// empty hidden groups.
std::shared_ptr<CHierarchy> MakeHierarchy(const char* name, int removals)
{
    auto hierarchy = CHierarchy::Create(name);
    std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
    for (int i = 1; i < 100; ++i)
    {
        auto object = hierarchy->CreateObject("o" + std::to_string(i),
                                              i <= removals ? "CGroup" : "CHierarchyObject", root);
        object->SetHidden(true);
    }
    return hierarchy;
}

// The totals are kept over the whole process, so this runs in a fresh one.
TEST(BuildStepDeathTest, TheTotalsLineAddsUpEveryBuildOfTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            test::EnsureRegistered();
            test::EchoLogToStderr();
            // Nothing seen yet: no division by zero.
            CHierarchy::Create("empty")->BuildHierarchy();
            MakeHierarchy("first", 10)->BuildHierarchy();
            MakeHierarchy("second", 30)->BuildHierarchy();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        " Removed objects: 0 form 0, \\[TOTAL: 0 from 0, 0%\\]\n"
        " Removed objects: 10 form 90, \\[TOTAL: 10 from 100, 10%\\]\n"
        " Removed objects: 30 form 70, \\[TOTAL: 40 from 200, 20%\\]\n");
}
} // namespace
} // namespace ox
