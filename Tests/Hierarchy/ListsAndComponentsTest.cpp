// Action, condition and component lists of hierarchy objects, and components.

#include "Actions/ActionLogic.h"
#include "GameObjects/Condition.h"
#include "HierarchyAndObjects/Component.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RttiTestSupport.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ox
{
namespace
{
// What the test actions and conditions did, in order.
std::vector<std::string> g_ListLog;
} // namespace

// An object whose class declares the lists "OnClick", "OnUse" and "Guard".
class CListTestObject : public CHierarchyObject
{
    OX_RTTI_CLASS(CListTestObject, CHierarchyObject)
};

// Logs "name@current event" when fired and answers m_Answer.
class CListTestAction : public CActionLogic
{
    OX_RTTI_CLASS(CListTestAction, CActionLogic)
public:
    bool FireAction() override
    {
        g_ListLog.push_back(GetName() + "@" + GetCurrentActionEvent());
        if (m_Hook)
            m_Hook();
        return m_Answer;
    }
    bool m_Answer = false;
    std::function<void()> m_Hook;
};

// Logs "name?" when evaluated and answers m_Result.
class CListTestCondition : public CCondition
{
    OX_RTTI_CLASS(CListTestCondition, CCondition)
public:
    bool Evaluate() override
    {
        g_ListLog.push_back(GetName() + "?");
        return m_Result;
    }
    bool m_Result = true;
};

// Records its component steps; may forget to call the base versions.
class CListTestComponent : public CComponent
{
    OX_RTTI_CLASS(CListTestComponent, CComponent)
public:
    void OnComponentUpdate(float deltaTime) override
    {
        m_Updates.push_back(deltaTime);
        if (m_CallBase)
            CComponent::OnComponentUpdate(deltaTime);
    }
    void OnComponentPreRender() override
    {
        ++m_PreRenders;
        if (m_CallBase)
            CComponent::OnComponentPreRender();
    }
    std::vector<float> m_Updates;
    int m_PreRenders = 0;
    bool m_CallBase = true;
};

// Counts the component triggers it is connected to.
class CListTestRecorder : public CHierarchyObject
{
    OX_RTTI_CLASS(CListTestRecorder, CHierarchyObject)
public:
    void Activated() { ++m_Activated; }
    void Deactivated() { ++m_Deactivated; }
    int m_Activated = 0;
    int m_Deactivated = 0;
};

OX_RTTI_IMPLEMENT(CListTestObject, "CListTestObject", 0)
OX_RTTI_IMPLEMENT(CListTestAction, "CListTestAction", 0)
OX_RTTI_IMPLEMENT(CListTestCondition, "CListTestCondition", 0)
OX_RTTI_IMPLEMENT(CListTestComponent, "CListTestComponent", 0)
OX_RTTI_IMPLEMENT(CListTestRecorder, "CListTestRecorder", 0)

bool CListTestObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    for (const char* list : {"OnClick", "OnUse", "Guard"})
        type->AddField(MakeListField(MakeFieldKey(type->GetName(), "", list)) << FieldFlags{CFF_LIST});
    return true;
}

bool CListTestAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CListTestCondition::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CListTestComponent::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CListTestRecorder::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(MakeFunctionDef("Activated", &CListTestRecorder::Activated));
    type->AddFunction(MakeFunctionDef("Deactivated", &CListTestRecorder::Deactivated));
    return true;
}

namespace
{
using Log = std::vector<std::string>;

class ListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        g_ListLog.clear();
        m_Hierarchy = CHierarchy::Create("scene");
        m_Object = m_Hierarchy->CreateObject("object", "CListTestObject", nullptr);
        ASSERT_TRUE(m_Object);
    }

    template <class T = CHierarchyObject>
    std::shared_ptr<T> Make(const std::string& name, const char* className,
                            const std::shared_ptr<CHierarchyObject>& parent)
    {
        auto object = std::static_pointer_cast<T>(m_Hierarchy->CreateObject(name, className, parent));
        EXPECT_TRUE(object) << name;
        return object;
    }

    std::shared_ptr<CListTestAction> Action(const std::string& name,
                                            const std::shared_ptr<CHierarchyObject>& parent)
    {
        return Make<CListTestAction>(name, "CListTestAction", parent);
    }

    std::shared_ptr<CListTestCondition> Condition(const std::string& name, bool result,
                                                  const std::shared_ptr<CHierarchyObject>& parent)
    {
        auto condition = Make<CListTestCondition>(name, "CListTestCondition", parent);
        condition->m_Result = result;
        return condition;
    }

    std::shared_ptr<CHierarchyObject> Group(const std::string& name,
                                            const std::shared_ptr<CHierarchyObject>& parent,
                                            bool hidden = true, const char* className = "CGroup")
    {
        auto group = Make(name, className, parent);
        group->SetHidden(hidden);
        return group;
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CHierarchyObject> m_Object;
};

TEST_F(ListsTest, AnEventListIsItsGroupThenItsSuffixedChildren)
{
    auto group = Group("OnClick", m_Object);
    Action("X", group);
    Condition("Z", true, group);
    Action("Y", group);
    Action("OnClick_1", m_Object);
    Condition("OnClick_2", true, m_Object);
    Action("OnClickSound", m_Object);

    EXPECT_FALSE(m_Object->FireActions("OnClick"));
    EXPECT_EQ(g_ListLog, (Log{"X@OnClick", "Y@OnClick", "OnClick_1@OnClick"}));
    EXPECT_EQ(CHierarchyObject::GetCurrentActionEvent(), "");
    EXPECT_EQ(CHierarchyObject::FindGroupByName(*m_Object, "OnClick"), group.get());
    auto field = m_Object->GetTypeInfo()->FindMemberByName("", "OnClick");
    ASSERT_TRUE(field);
    EXPECT_EQ(CHierarchyObject::FindGroupByName(*m_Object, *field), group.get());
}

TEST_F(ListsTest, OnlyAHiddenGroupHoldsAList)
{
    struct Case
    {
        bool hidden;
        const char* className;
    };
    for (const Case& c : {Case{false, "CGroup"}, Case{true, "CHierarchyObject"}})
    {
        g_ListLog.clear();
        auto object = Make("holder", "CListTestObject", nullptr);
        auto group = Group("OnClick", object, c.hidden, c.className);
        Action("Inside", group);
        Action("OnClick_Direct", object);
        EXPECT_EQ(CHierarchyObject::FindGroupByName(*object, "OnClick"), nullptr) << c.className;
        object->FireActions("OnClick");
        EXPECT_EQ(g_ListLog, Log{"OnClick_Direct@OnClick"}) << c.className;
        m_Hierarchy->RemoveObject(object);
    }
}

TEST_F(ListsTest, AnEventTheClassDoesNotDeclareFiresNothing)
{
    Action("OnDrop_1", m_Object);
    EXPECT_FALSE(m_Object->FireActions("OnDrop"));
    EXPECT_TRUE(g_ListLog.empty());
    // An outermost call that found nothing leaves no event name behind.
    EXPECT_EQ(CHierarchyObject::GetCurrentActionEvent(), "");
    EXPECT_TRUE(m_Object->CheckConditionList("OnDrop", true));
}

TEST_F(ListsTest, EveryActionFiresAndOneTrueAnswerMakesTheResult)
{
    Action("OnUse_a", m_Object);
    Action("OnUse_b", m_Object)->m_Answer = true;
    Action("OnUse_c", m_Object);
    EXPECT_TRUE(m_Object->FireActions("OnUse"));
    EXPECT_EQ(g_ListLog, (Log{"OnUse_a@OnUse", "OnUse_b@OnUse", "OnUse_c@OnUse"}));
}

TEST_F(ListsTest, NestedEventsKeepTheOuterEventName)
{
    auto other = Make("other", "CListTestObject", nullptr);
    Action("OnClick_inner", other);
    auto outer = Action("OnUse_outer", m_Object);
    outer->m_Hook = [&] { other->FireActions("OnClick"); };
    // An action that removes itself from the list does not disturb the loop.
    auto last = Action("OnUse_last", m_Object);
    last->m_Hook = [&] { m_Hierarchy->RemoveObject(last); };

    m_Object->FireActions("OnUse");
    EXPECT_EQ(g_ListLog, (Log{"OnUse_outer@OnUse", "OnClick_inner@OnUse", "OnUse_last@OnUse"}));
    EXPECT_EQ(CHierarchyObject::GetCurrentActionEvent(), "");
}

TEST_F(ListsTest, BeginPlayFiresTheListOfTheEventsGroup)
{
    Action("BeginPlay_1", m_Object);
    Action("EndPlay_1", m_Object);
    m_Hierarchy->BeginPlay();
    EXPECT_EQ(g_ListLog, Log{"BeginPlay_1@BeginPlay"});
    m_Hierarchy->EndPlay(0);
    EXPECT_EQ(g_ListLog, (Log{"BeginPlay_1@BeginPlay", "EndPlay_1@EndPlay"}));
}

TEST_F(ListsTest, ConditionListsShortCircuit)
{
    EXPECT_TRUE(m_Object->CheckConditionList("Guard", true));
    EXPECT_TRUE(m_Object->CheckConditionList("Guard", false));

    auto group = Group("Guard", m_Object);
    Condition("a", true, group);
    Condition("b", false, group);
    auto last = Condition("Guard_c", true, m_Object);
    Action("Guard_action", m_Object);

    struct Case
    {
        bool all;
        bool result;
        Log evaluated;
    };
    for (const Case& c : {Case{true, false, {"a?", "b?"}}, Case{false, true, {"a?"}}})
    {
        g_ListLog.clear();
        EXPECT_EQ(m_Object->CheckConditionList("Guard", c.all), c.result) << c.all;
        EXPECT_EQ(g_ListLog, c.evaluated) << c.all;
    }

    static_cast<CListTestCondition*>(group->GetChildRaw(0))->m_Result = false;
    last->m_Result = false;
    g_ListLog.clear();
    EXPECT_FALSE(m_Object->CheckConditionList("Guard", false));
    EXPECT_EQ(g_ListLog, (Log{"a?", "b?", "Guard_c?"}));
    static_cast<CListTestCondition*>(group->GetChildRaw(0))->m_Result = true;
    static_cast<CListTestCondition*>(group->GetChildRaw(1))->m_Result = true;
    last->m_Result = true;
    EXPECT_TRUE(m_Object->CheckConditionList("Guard", true));
}

TEST_F(ListsTest, ComponentListsAreTakenWhole)
{
    auto group = Group("Components", m_Object);
    std::vector<CHierarchyObject*> expected;
    for (int i = 0; i < 40; ++i)
        expected.push_back(Make("c" + std::to_string(i), "CListTestComponent", group).get());
    Make("not a component", "CHierarchyObject", group);
    for (int i = 0; i < 30; ++i)
        expected.push_back(Make("Components_" + std::to_string(i), "CComponent", m_Object).get());
    Make("ComponentsX", "CComponent", m_Object);

    EXPECT_EQ(m_Object->GetComponents(), expected);
}

class ComponentsTest : public ListsTest
{
protected:
    std::shared_ptr<CListTestComponent> Component(const std::shared_ptr<CHierarchyObject>& parent,
                                                  const std::string& name = "Components_1")
    {
        return Make<CListTestComponent>(name, "CListTestComponent", parent);
    }

    // A recorder connected to the component's triggers.
    std::shared_ptr<CListTestRecorder> Record(CComponent& component)
    {
        auto recorder = Make<CListTestRecorder>("recorder", "CListTestRecorder", nullptr);
        EXPECT_TRUE(component.ConnectTriggerTo("Activate", recorder, "Activated"));
        EXPECT_TRUE(component.ConnectTriggerTo("Deactivate", recorder, "Deactivated"));
        return recorder;
    }
};

TEST_F(ComponentsTest, ActivationChangesOnlyOnce)
{
    auto component = Component(m_Object);
    auto recorder = Record(*component);
    EXPECT_TRUE(component->IsActive());
    EXPECT_NE(component->GetStateFlags() & OSF_COMPONENT, 0u);
    EXPECT_FALSE(component->CanHaveComponents());

    component->Activate();
    EXPECT_EQ(recorder->m_Activated, 0);
    component->SetActive(false);
    component->Deactivate();
    EXPECT_FALSE(component->IsActive());
    EXPECT_EQ(recorder->m_Deactivated, 1);
    component->SetActive(true);
    component->Activate();
    EXPECT_TRUE(component->IsActive());
    EXPECT_EQ(recorder->m_Activated, 1);
}

TEST_F(ComponentsTest, EditingTheActiveFieldRaisesTheEvents)
{
    auto component = Component(m_Object);
    auto recorder = Record(*component);
    auto field = CComponent::GetStaticTypeInfo()->FindMemberByName("", "Active");
    ASSERT_TRUE(field);

    ASSERT_TRUE(field->FromString(component.get(), "0"));
    component->NotifyFieldChanged(field);
    EXPECT_FALSE(component->IsActive());
    EXPECT_EQ(recorder->m_Deactivated, 1);
    // A notification without a change (a reload filled the fields) runs the
    // change again.
    component->NotifyFieldChanged(field);
    EXPECT_FALSE(component->IsActive());
    EXPECT_EQ(recorder->m_Deactivated, 2);
    EXPECT_EQ(recorder->m_Activated, 0);

    // Other fields are ignored.
    component->NotifyFieldChanged(nullptr);
    EXPECT_FALSE(component->IsActive());
}

TEST_F(ComponentsTest, StoredEnableLoadsIntoActive)
{
    auto component = Component(m_Object);
    const std::string text = "<SCHEMA><PROPERTY NAME=\"Enable\">0</PROPERTY></SCHEMA>";
    auto stream = Util::CreateMemoryStream(text.data(), uint32_t(text.size()), false, true, nullptr);
    auto node = CreateXMLNode();
    ASSERT_TRUE(node->LoadXMLFile(Util::CreateStreamReader(stream, false)));
    EXPECT_TRUE(component->Load(*node, SLoadContext{}));
    EXPECT_FALSE(component->IsActive());

    bool replaceWhole = false;
    EXPECT_EQ(component->GetNullObject("Enable", "Group", replaceWhole), nullptr);
    EXPECT_EQ(component->GetNullObject("Other", "", replaceWhole), nullptr);
}

TEST_F(ComponentsTest, TheOwnerIsTheObjectAboveTheComponentsGroup)
{
    auto inGroup = Component(Group("Components", m_Object), "inside");
    auto direct = Component(m_Object, "direct");
    EXPECT_EQ(inGroup->GetComponentOwner(), m_Object.get());
    EXPECT_EQ(direct->GetComponentOwner(), m_Object.get());

    auto shown = Group("Components", Make("shown", "CHierarchyObject", nullptr), false);
    EXPECT_EQ(Component(shown, "c")->GetComponentOwner(), shown.get());

    auto loose = std::static_pointer_cast<CComponent>(
        CComponent::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "loose"));
    EXPECT_EQ(loose->GetComponentOwner(), nullptr);
    EXPECT_TRUE(loose->GetTransformation() == matrix4());

    auto component2D = Make<CComponent2D>("Components_2d", "CComponent2D", m_Object);
    EXPECT_EQ(component2D->GetComponentOwner(), m_Object.get());
    EXPECT_EQ(component2D->GetComponentOwner2D(), nullptr);
    auto owner2D = Make<CHierarchyObject2D>("sprite", "CHierarchyObject2D", nullptr);
    auto attached2D = Make<CComponent2D>("inside", "CComponent2D", Group("Components", owner2D));
    EXPECT_EQ(attached2D->GetComponentOwner2D(), owner2D.get());
    owner2D->SetPosition(vec2{5, 7});
    EXPECT_TRUE(attached2D->GetTransformation() == owner2D->GetTransformation());
    EXPECT_FALSE(attached2D->GetTransformation() == matrix4());
}

TEST_F(ComponentsTest, OnlyActiveComponentsUpdateAndPreRender)
{
    auto component = Component(m_Object);
    component->Update(0.25f);
    component->PreRender();
    EXPECT_EQ(component->m_Updates, std::vector<float>{0.25f});
    EXPECT_EQ(component->m_PreRenders, 1);

    component->Deactivate();
    component->Update(0.5f);
    component->PreRender();
    EXPECT_EQ(component->m_Updates.size(), 1u);
    EXPECT_EQ(component->m_PreRenders, 1);

    component->Activate();
    component->m_CallBase = false;
    test::ScopedLogCapture capture;
    component->Update(0.5f);
    component->PreRender();
    EXPECT_EQ(capture.Count("ASSERTION FAILED: TestFlag(Component_UpdateSuperCalled)"), 1u);
    EXPECT_EQ(capture.Count("ASSERTION FAILED: TestFlag(Component_PreRenderSuperCalled)"), 1u);
    EXPECT_EQ(component->m_Updates.size(), 2u);
}

TEST_F(ComponentsTest, ComponentsPlayWithTheirOwner)
{
    auto inGroup = Component(Group("Components", m_Object), "inside");
    auto inactive = Component(m_Object, "Components_off");
    inactive->Deactivate();
    m_Hierarchy->BeginPlay();
    EXPECT_TRUE(inGroup->IsPlaying());
    EXPECT_TRUE(inactive->IsPlaying());
    m_Hierarchy->EndPlay(0);
    EXPECT_FALSE(inGroup->IsPlaying());
    EXPECT_FALSE(inactive->IsPlaying());
}
} // namespace
} // namespace ox
