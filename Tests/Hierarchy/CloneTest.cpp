// Cloning in the XML and direct stream forms, and objects made from the
// project's templates.

#include "FunctionInfo/Trigger.h"
#include "HierarchyAndObjects/GuidReplacer.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "LogCapture.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/ReferencePtr.h"
#include "RTTI/TriggerDefImpl.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace ox
{
// A reference, a trigger, a function to connect it to, and location visits.
class CCloneTestNode : public CHierarchyObject
{
    OX_RTTI_CLASS(CCloneTestNode, CHierarchyObject)
public:
    void Ping() { ++m_Pings; }
    void EnterLocation() override
    {
        ++m_Entered;
        CHierarchyObject::EnterLocation();
    }
    void LeaveOutOfSave() { SetStateFlag(OSF_NOT_SAVED, true); }

    reference_ptr<CHierarchyObject> m_Target;
    int m_Pings = 0;
    int m_Entered = 0;
};

OX_RTTI_IMPLEMENT(CCloneTestNode, "CCloneTestNode", 0)

bool CCloneTestNode::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CCloneTestNode, m_Target, "", "Target"));
    type->AddFunction(MakeFunctionDef("Ping", &CCloneTestNode::Ping));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnPing"));
    return true;
}

namespace
{
enum class EClone
{
    Xml,
    Binary,
};

std::string CloneName(const ::testing::TestParamInfo<EClone>& info)
{
    return info.param == EClone::Xml ? "Xml" : "Binary";
}

// root: lamp, shelf, door: handle (refers to lamp), knob (refers to handle
// and pings it), temp (left out of saves)
class CloneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_Scene = CHierarchy::Create("scene");
        m_Root = m_Scene->GetRoot();
        m_Lamp = Make("lamp", m_Root);
        m_Shelf = Make("shelf", m_Root);
        m_Door = Make("door", m_Root);
        m_Handle = Make("handle", m_Door);
        m_Knob = Make("knob", m_Door);
        Make("temp", m_Door)->LeaveOutOfSave();
        m_Handle->m_Target =
            reference_ptr<CHierarchyObject>(std::static_pointer_cast<CHierarchyObject>(m_Lamp));
        m_Knob->m_Target =
            reference_ptr<CHierarchyObject>(std::static_pointer_cast<CHierarchyObject>(m_Handle));
        ASSERT_TRUE(m_Knob->ConnectTriggerTo("OnPing", m_Handle, "Ping"));
    }

    std::shared_ptr<CCloneTestNode> Make(const std::string& name,
                                         const std::shared_ptr<CHierarchyObject>& parent)
    {
        return std::dynamic_pointer_cast<CCloneTestNode>(
            m_Scene->CreateObject(name, CCloneTestNode::GetStaticTypeInfoRaw(), parent));
    }

    std::shared_ptr<CCloneTestNode> Clone(EClone form, const std::shared_ptr<CHierarchyObject>& source,
                                          const std::shared_ptr<CHierarchyObject>& parent,
                                          SCloneContext& context)
    {
        std::shared_ptr<CHierarchyObject> copy = form == EClone::Xml
                                                     ? m_Scene->CloneObject(source, parent, context)
                                                     : m_Scene->CloneObjectBinary(source, parent, context);
        return std::dynamic_pointer_cast<CCloneTestNode>(copy);
    }

    std::shared_ptr<CCloneTestNode> Clone(EClone form, const std::shared_ptr<CHierarchyObject>& source,
                                          const std::shared_ptr<CHierarchyObject>& parent)
    {
        SCloneContext context;
        return Clone(form, source, parent, context);
    }

    std::shared_ptr<CHierarchy> m_Scene;
    std::shared_ptr<CHierarchyObject> m_Root;
    std::shared_ptr<CCloneTestNode> m_Lamp;
    std::shared_ptr<CCloneTestNode> m_Shelf;
    std::shared_ptr<CCloneTestNode> m_Door;
    std::shared_ptr<CCloneTestNode> m_Handle;
    std::shared_ptr<CCloneTestNode> m_Knob;
};

class CloneFormTest : public CloneTest, public ::testing::WithParamInterface<EClone>
{
};

INSTANTIATE_TEST_SUITE_P(Forms, CloneFormTest, ::testing::Values(EClone::Xml, EClone::Binary), CloneName);

TEST_P(CloneFormTest, CopiesBesideTheSourceAreNamedClonedThenNumbered)
{
    auto first = Clone(GetParam(), m_Door, m_Root);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetName(), "door_cloned");
    EXPECT_EQ(m_Door->GetName(), "door");
    // The temporary rename fails now, so the record carries "door".
    auto second = Clone(GetParam(), m_Door, m_Root);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetName(), "door_1");
    EXPECT_EQ(m_Door->GetName(), "door");
    EXPECT_EQ(m_Root->GetChildCount(), 5u);

    auto elsewhere = Clone(GetParam(), m_Door, m_Shelf);
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->GetName(), "door") << "unique only among the new siblings";
    EXPECT_EQ(m_Door->GetName(), "door");
}

TEST_P(CloneFormTest, TheCopyGetsItsOwnGuidsAndReferencesInsideFollowIt)
{
    SCloneContext context;
    context.m_WantReplacer = true;
    auto copy = Clone(GetParam(), m_Door, m_Root, context);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetChildCount(), 2u) << "the child left out of saves is not copied";
    auto handle = std::dynamic_pointer_cast<CCloneTestNode>(copy->GetChild(0));
    auto knob = std::dynamic_pointer_cast<CCloneTestNode>(copy->GetChild(1));
    ASSERT_TRUE(handle);
    ASSERT_TRUE(knob);
    EXPECT_FALSE(SameIdentity(copy->GetGUID(), m_Door->GetGUID()));
    EXPECT_FALSE(SameIdentity(handle->GetGUID(), m_Handle->GetGUID()));

    EXPECT_EQ(knob->m_Target.lock(), handle);
    EXPECT_EQ(handle->m_Target.lock(), m_Lamp) << "outside the copy nothing changes";
    EXPECT_EQ(m_Knob->m_Target.lock(), m_Handle) << "the source is untouched";
    EXPECT_EQ(knob->FireTrigger("OnPing"), TR_CALLED);
    EXPECT_EQ(handle->m_Pings, 1);
    EXPECT_EQ(m_Handle->m_Pings, 0);

    ASSERT_TRUE(context.m_Replacer);
    EXPECT_TRUE(SameIdentity(context.m_Replacer->Map(m_Door->GetGUID()), copy->GetGUID()));
    EXPECT_TRUE(SameIdentity(context.m_Replacer->Map(m_Knob->GetGUID()), knob->GetGUID()));
}

TEST_P(CloneFormTest, TheCopyStartsOnlyWhereItsParentPlays)
{
    auto idle = Clone(GetParam(), m_Door, m_Shelf);
    ASSERT_TRUE(idle);
    for (CHierarchyObject* object : {static_cast<CHierarchyObject*>(idle.get()), idle->GetChildRaw(0)})
    {
        EXPECT_TRUE(object->WasConstructed()) << object->GetName();
        EXPECT_FALSE(object->IsPlaying()) << object->GetName();
    }
    EXPECT_EQ(idle->m_Entered, 0);

    m_Scene->BeginPlay();
    m_Scene->EnterLocation();
    auto playing = Clone(GetParam(), m_Door, m_Shelf);
    ASSERT_TRUE(playing);
    for (CHierarchyObject* object : {static_cast<CHierarchyObject*>(playing.get()), playing->GetChildRaw(1)})
    {
        EXPECT_TRUE(object->WasConstructed()) << object->GetName();
        EXPECT_TRUE(object->IsPlaying()) << object->GetName();
    }
    EXPECT_EQ(playing->m_Entered, 1);
    EXPECT_EQ(std::dynamic_pointer_cast<CCloneTestNode>(playing->GetChild(1))->m_Entered, 1);
}

TEST_P(CloneFormTest, NothingToCloneOrNowhereToPutIt)
{
    EXPECT_FALSE(Clone(GetParam(), nullptr, m_Root));
    EXPECT_FALSE(Clone(GetParam(), m_Door, nullptr));
    EXPECT_EQ(m_Root->GetChildCount(), 3u);
}

class TemplateTest : public CloneTest
{
protected:
    void SetUp() override
    {
        CloneTest::SetUp();
        m_ProjectHierarchy = CHierarchy::Create("project");
        m_Project = std::dynamic_pointer_cast<CProject>(
            m_ProjectHierarchy->CreateObject("project", CProject::GetStaticTypeInfoRaw(), nullptr));
        ASSERT_TRUE(m_Project);
        m_Templates = CHierarchy::Create("templates");
        auto chest = m_Templates->CreateObject("Chest", "CCloneTestNode", nullptr);
        m_Templates->CreateObject("Lid", "CCloneTestNode", chest);
        m_Templates->CreateObject("Chest_Extras", "CCloneTestNode", nullptr);
        m_Project->SetTemplateHierarchy(m_Templates);
    }

    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CHierarchy> m_Templates;
};

TEST_F(TemplateTest, TheCopyTakesTheRequestedNameWhenItIsFree)
{
    m_Scene->SetOwner(m_Project);
    auto box = m_Scene->CreateFromTemplate("box", "Chest", m_Shelf);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetName(), "box");
    EXPECT_EQ(box->GetParent(), m_Shelf);
    EXPECT_TRUE(box->FindChild("Lid"));
    EXPECT_EQ(m_Templates->FindObject("Chest")->GetName(), "Chest") << "the template is untouched";

    auto taken = m_Scene->CreateFromTemplate("box", "Chest", m_Shelf);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->GetName(), "Chest") << "a sibling has the name already";

    auto content = std::dynamic_pointer_cast<CProject_GameContent>(
        m_ProjectHierarchy->CreateObject("extras", "CProject_GameContent", m_Project));
    ASSERT_TRUE(content);
    content->SetGameContentType(CProject_GameContent::Extras);
    m_Project->SetCurrentGameContent(content);
    auto extras = m_Scene->CreateFromTemplate("extra", "Chest", m_Shelf);
    ASSERT_TRUE(extras);
    EXPECT_FALSE(extras->FindChild("Lid")) << "the current content kind picks the template";
    auto bare = m_Scene->CreateFromTemplate("bare", "Chest", m_Shelf, 0);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->FindChild("Lid"));
}

TEST_F(TemplateTest, FailuresAreReported)
{
    struct SCase
    {
        bool owner;
        bool parent;
        const char* templateName;
        const char* message;
    };
    const SCase cases[] = {
        {true, false, "Chest", "No parent in CreateFromTemplate!"},
        {false, true, "Chest", "No Project in CreateFromTemplate!"},
        {true, true, "Crate", "Unable to find template Crate!"},
    };
    for (const SCase& c : cases)
    {
        m_Scene->SetOwner(c.owner ? std::static_pointer_cast<CHierarchyObject>(m_Project) : nullptr);
        test::ScopedLogCapture log;
        EXPECT_FALSE(m_Scene->CreateFromTemplate("box", c.templateName, c.parent ? m_Shelf : nullptr))
            << c.message;
        EXPECT_EQ(log.Count(c.message), 1u) << c.message;
    }
    EXPECT_EQ(m_Shelf->GetChildCount(), 0u);
}
} // namespace
} // namespace ox
