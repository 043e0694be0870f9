// Class hot reload of hierarchy objects: registering a changed script class
// replaces its live objects by objects of the new class that keep GUID, name,
// place, values, connections and children.

#include "FunctionInfo/Trigger.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/ScriptDeclarations.h"
#include "LogCapture.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ScriptClassDesc.h"
#include "RTTI/ScriptClassTypeInfo.h"
#include "RTTI/TriggerDefImpl.h"
#include "RTTI/ValueText.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ox
{
// The native base of the reloaded script classes: a native field, a function,
// a trigger, change notifications, and (when asked) a child of its own made
// at construction.
class CHotReloadNode : public CHierarchyObject
{
    OX_RTTI_CLASS(CHotReloadNode, CHierarchyObject)
public:
    void Ping() { ++m_Pings; }
    void Construct() override
    {
        CHierarchyObject::Construct();
        if (s_MakeChild && GetTypeInfoRaw()->IsScriptClass())
            CreateChildObject("CHotReloadNode", "Made");
    }
    void OnPropertyChange(const CClassField& field) override
    {
        m_Changed.push_back(field.GetName());
        CHierarchyObject::OnPropertyChange(field);
    }

    static inline bool s_MakeChild = false;
    int m_Hits = 0;
    int m_Pings = 0;
    std::vector<std::string> m_Changed;
};
OX_RTTI_IMPLEMENT(CHotReloadNode, "CHotReloadNode", 0)
bool CHotReloadNode::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CHotReloadNode, m_Hits, "", "Hits"));
    type->AddFunction(MakeFunctionDef("Ping", &CHotReloadNode::Ping));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnPing"));
    return true;
}

namespace
{
GUID Id(uint32_t value)
{
    GUID guid;
    guid.Data1 = 0x48520000u + value;
    return guid;
}

SScriptFieldDecl Field(uint32_t id, const std::string& name, const std::string& type,
                       const std::string& defaultValue = "")
{
    SScriptFieldDecl field;
    field.m_GUID = Id(id);
    field.m_Name = name;
    field.m_TypeName = type;
    field.m_DefaultValue = defaultValue;
    return field;
}

std::unique_ptr<SScriptClassDesc> Decl(uint32_t id, const std::string& name)
{
    auto declaration = std::make_unique<SScriptClassDesc>();
    declaration->m_GUID = Id(id);
    declaration->m_Name = name;
    declaration->m_SuperName = "CHotReloadNode";
    return declaration;
}

bool Register(std::unique_ptr<SScriptClassDesc> declaration)
{
    std::vector<std::unique_ptr<SScriptClassDesc>> list;
    list.push_back(std::move(declaration));
    return CRTTISystem::Get()->_RegisterScriptClasses(std::move(list));
}

std::vector<std::string> ChildNames(const CHierarchyObject& object)
{
    std::vector<std::string> names;
    for (CHierarchyObject* child : object.GetChildren())
        names.push_back(child->GetName());
    return names;
}

std::string Text(const CRttiClass& object, const char* name)
{
    std::string text;
    object.GetPropertyText("", name, text);
    return text;
}

class HotReloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        CHotReloadNode::s_MakeChild = false;
        m_Scene = CHierarchy::Create("hotreload");
        m_Parent = Node("parent", m_Scene->GetRoot());
    }
    void TearDown() override { CHotReloadNode::s_MakeChild = false; }

    std::shared_ptr<CHotReloadNode> Node(const std::string& name,
                                         const std::shared_ptr<CHierarchyObject>& parent,
                                         std::string_view className = "CHotReloadNode")
    {
        return std::dynamic_pointer_cast<CHotReloadNode>(m_Scene->CreateObject(name, className, parent));
    }

    std::shared_ptr<CHotReloadNode> Current(const VELL_GUID& guid)
    {
        return std::dynamic_pointer_cast<CHotReloadNode>(m_Scene->FindObjectByGuid(guid));
    }

    std::shared_ptr<CHierarchy> m_Scene;
    std::shared_ptr<CHotReloadNode> m_Parent;
};
} // namespace

TEST_F(HotReloadTest, TheNewObjectKeepsIdentityPlaceValuesConnectionsAndChildren)
{
    auto version = [](bool second)
    {
        auto declaration = Decl(1, "HrtWidget");
        declaration->m_Fields.push_back(Field(2, "Count", "int32", "1"));
        declaration->m_Fields.push_back(Field(3, "Label", "string"));
        declaration->m_Fields.push_back(Field(4, "Numbers", "int32"));
        declaration->m_Fields.back().m_DeclFlags = SFD_VECTOR;
        if (second)
            declaration->m_Fields.push_back(Field(5, "Added", "int32", "9"));
        else
            declaration->m_Fields.push_back(Field(6, "Dropped", "float", "1"));
        return declaration;
    };
    ASSERT_TRUE(Register(version(false)));
    auto first = Node("first", m_Parent);
    auto widget = Node("widget", m_Parent, "HrtWidget");
    auto last = Node("last", m_Parent);
    ASSERT_TRUE(first && widget && last);
    auto childA = Node("a", widget);
    auto childB = Node("b", widget);
    ASSERT_TRUE(widget->SetPropertyText("", "Count", "42"));
    ASSERT_TRUE(widget->SetPropertyText("", "Label", "kept"));
    ASSERT_TRUE(widget->SetPropertyText("", "Numbers", "3|1|4"));
    ASSERT_TRUE(widget->SetPropertyText("", "Dropped", "7"));
    widget->m_Hits = 5;
    ASSERT_TRUE(widget->ConnectTriggerTo("OnPing", first, "Ping"));
    const VELL_GUID guid = widget->GetGUID();
    const size_t objects = m_Scene->GetObjectCount();
    CClassTypeInfo* oldClass = widget->GetTypeInfoRaw();

    ASSERT_TRUE(Register(version(true)));

    std::shared_ptr<CHotReloadNode> now = Current(guid);
    ASSERT_TRUE(now);
    EXPECT_NE(now, widget);
    EXPECT_EQ(now->GetTypeInfo(), FindClassByName("HrtWidget", false));
    EXPECT_NE(now->GetTypeInfoRaw(), oldClass);
    EXPECT_EQ(ObjectTable::Find(guid), now);
    EXPECT_EQ(m_Scene->GetObjectCount(), objects);
    EXPECT_EQ(now->GetName(), "widget");
    EXPECT_EQ(ChildNames(*m_Parent), (std::vector<std::string>{"first", "widget", "last"}));
    EXPECT_EQ(m_Parent->GetChildRaw(1), now.get());
    EXPECT_EQ(ChildNames(*now), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(childA->GetParentRaw(), now.get());
    EXPECT_EQ(childB->GetParentRaw(), now.get());

    EXPECT_EQ(Text(*now, "Count"), "42");
    EXPECT_EQ(Text(*now, "Label"), "kept");
    EXPECT_EQ(Text(*now, "Numbers"), "3|1|4");
    EXPECT_EQ(Text(*now, "Added"), "9");
    EXPECT_FALSE(now->FindPropertyField("", "Dropped"));
    EXPECT_EQ(now->m_Hits, 5);
    for (const char* name : {"Count", "Label", "Numbers", "Hits"})
        EXPECT_NE(std::find(now->m_Changed.begin(), now->m_Changed.end(), name), now->m_Changed.end())
            << name;

    EXPECT_EQ(now->FireTrigger("OnPing"), TR_CALLED);
    EXPECT_EQ(first->m_Pings, 1);
    EXPECT_FALSE(widget->IsAlive());
    EXPECT_EQ(widget->GetParentRaw(), nullptr);
}

TEST_F(HotReloadTest, AnObjectOfTheNewClassComesBackUnchanged)
{
    ASSERT_TRUE(Register(Decl(10, "HrtSame")));
    auto object = Node("same", m_Parent, "HrtSame");
    ASSERT_TRUE(object);
    EXPECT_EQ(m_Scene->ExecuteHotReload(object, object->GetTypeInfo()), object);
    EXPECT_EQ(object->HotReload(object->GetTypeInfo()), object);
    EXPECT_EQ(m_Scene->GetTableEntry(object->GetGUID()), object);
}

TEST_F(HotReloadTest, ListChildrenTheNewClassDoesNotTakeLeaveTheTree)
{
    auto version = [](const char* event)
    {
        auto declaration = Decl(20, "HrtEvents");
        SScriptEventDecl declared;
        declared.m_GUID = Id(21);
        declared.m_Name = event;
        declaration->m_Events.push_back(declared);
        return declaration;
    };
    ASSERT_TRUE(Register(version("OnOpened")));
    auto object = Node("events", m_Parent, "HrtEvents");
    ASSERT_TRUE(object);
    auto opened = Node("OnOpened", object); // the list of the event the new class drops
    auto closed = Node("OnClosed", object); // named like the event the new class adds
    auto plain = Node("plain", object);
    const VELL_GUID guid = object->GetGUID();

    test::ScopedLogCapture log;
    ASSERT_TRUE(Register(version("OnClosed")));
    auto now = Current(guid);
    ASSERT_TRUE(now && now != object);
    EXPECT_EQ(ChildNames(*now), std::vector<std::string>{"plain"});
    EXPECT_EQ(
        log.Count("Child OnClosed (HrtEvents) can't be moved to new class besause there is event with same "
                  "name in HrtEvents"),
        1u);
    // Both stay in the hierarchy, without a parent.
    for (const auto& child : {opened, closed})
    {
        EXPECT_EQ(child->GetParentRaw(), nullptr) << child->GetName();
        EXPECT_EQ(m_Scene->GetTableEntry(child->GetGUID()), child) << child->GetName();
    }
}

TEST_F(HotReloadTest, AChildThatCannotMoveDoesNotStopTheReload)
{
    auto version = [](const char* defaultValue)
    {
        auto declaration = Decl(30, "HrtMaker");
        declaration->m_Fields.push_back(Field(31, "Value", "int32", defaultValue));
        return declaration;
    };
    ASSERT_TRUE(Register(version("1")));
    auto object = Node("maker", m_Parent, "HrtMaker");
    ASSERT_TRUE(object);
    auto made = Node("Made", object);
    made->m_Hits = 11;
    auto other = Node("other", object);
    const VELL_GUID guid = object->GetGUID();

    // The new object makes a child named like one the old object has.
    CHotReloadNode::s_MakeChild = true;
    test::ScopedLogCapture log;
    ASSERT_TRUE(Register(version("2")));
    auto now = Current(guid);
    ASSERT_TRUE(now && now != object);
    EXPECT_EQ(ChildNames(*now), (std::vector<std::string>{"Made", "Made_1", "other"}));
    EXPECT_NE(now->GetChildRaw(0), made.get());
    EXPECT_EQ(log.Count("Child Made of maker is kept as Made_1: the new object has a child of that name"),
              1u);
    // The old child and its data stay in the tree.
    EXPECT_EQ(made->GetParentRaw(), now.get());
    EXPECT_EQ(made->GetName(), "Made_1");
    EXPECT_EQ(m_Scene->GetTableEntry(made->GetGUID()), made);
    EXPECT_EQ(made->m_Hits, 11);
}

TEST_F(HotReloadTest, AReplacementThatCannotBeMadeKeepsTheOldObject)
{
    ASSERT_TRUE(Register(Decl(40, "HrtKept")));
    auto object = Node("kept", m_Parent, "HrtKept");
    ASSERT_TRUE(object);
    auto child = Node("child", object);
    object->m_Hits = 3;

    // A class that is no hierarchy object, and one whose set-up failed.
    auto broken = Decl(41, "HrtBroken");
    broken->m_Fields.push_back(Field(42, "Bad", "NoSuchType"));
    std::shared_ptr<CScriptClassTypeInfo> uninitialised = CScriptClassTypeInfo::Create(std::move(broken));
    {
        test::ScopedLogCapture quiet;
        ASSERT_FALSE(CRTTISystem::Get()->_RegisterType(uninitialised, true));
    }
    const std::shared_ptr<CClassTypeInfo> replacements[] = {CRttiClass::GetStaticTypeInfo(), uninitialised};
    for (const auto& replacement : replacements)
    {
        test::ScopedLogCapture log;
        EXPECT_FALSE(m_Scene->ExecuteHotReload(object, replacement)) << replacement->GetName();
        EXPECT_EQ(log.Count("Hot reload of object kept (class 'HrtKept') failed!"), 1u)
            << replacement->GetName();
        EXPECT_EQ(m_Scene->FindObjectByGuid(object->GetGUID()), object);
        EXPECT_EQ(ObjectTable::Find(object->GetGUID()), object);
        EXPECT_EQ(m_Parent->GetChildRaw(0), object.get());
        EXPECT_EQ(child->GetParentRaw(), object.get());
        EXPECT_TRUE(object->IsAlive());
        EXPECT_EQ(object->m_Hits, 3);
    }
    CRTTISystem::Get()->UnregisterType(uninitialised, true);
}

TEST_F(HotReloadTest, TheRegistryReportsObjectsItCouldNotHandOver)
{
    auto version = [](const char* defaultValue)
    {
        auto declaration = Decl(50, "HrtOrphan");
        declaration->m_Fields.push_back(Field(51, "Value", "int32", defaultValue));
        return declaration;
    };
    ASSERT_TRUE(Register(version("1")));
    auto placed = Node("placed", m_Parent, "HrtOrphan");
    auto orphan = Node("orphan", m_Parent, "HrtOrphan");
    ASSERT_TRUE(placed && orphan);
    ASSERT_TRUE(orphan->SetPropertyText("", "Value", "8"));
    // Cut off the tree: it has no place among siblings to hand over.
    m_Parent->RemChild(*orphan);
    orphan->SetParent(nullptr);

    test::ScopedLogCapture log;
    EXPECT_FALSE(Register(version("2")));
    EXPECT_EQ(log.Count("Hot reload of object 'orphan' of class 'HrtOrphan' failed!"), 1u);
    EXPECT_NE(Current(placed->GetGUID()), placed);
    EXPECT_EQ(Current(orphan->GetGUID()), orphan);
    EXPECT_EQ(Text(*orphan, "Value"), "8");
    // The old class still answers class tests.
    EXPECT_TRUE(orphan->IsType(CHotReloadNode::GetStaticTypeInfoRaw()));
}

TEST_F(HotReloadTest, ReferencesToAReloadedClassKeepTheirTargets)
{
    auto target = [](const char* defaultValue)
    {
        auto declaration = Decl(60, "HrtTarget");
        declaration->m_Fields.push_back(Field(61, "Value", "int32", defaultValue));
        return declaration;
    };
    ASSERT_TRUE(Register(target("1")));
    auto holder = Decl(62, "HrtHolder");
    holder->m_Fields.push_back(Field(63, "Target", "HrtTarget"));
    ASSERT_TRUE(Register(std::move(holder)));
    auto pointed = Node("pointed", m_Parent, "HrtTarget");
    auto holding = Node("holding", m_Parent, "HrtHolder");
    ASSERT_TRUE(pointed && holding);
    ASSERT_TRUE(holding->SetPropertyText("", "Target", GuidToString(pointed->GetGUID())));
    const std::string reference = Text(*holding, "Target");

    ASSERT_TRUE(Register(target("2")));
    auto nowHolding = Current(holding->GetGUID());
    auto nowPointed = Current(pointed->GetGUID());
    ASSERT_TRUE(nowHolding && nowPointed);
    EXPECT_NE(nowHolding, holding); // re-created as a dependent class
    EXPECT_NE(nowPointed, pointed);
    EXPECT_EQ(Text(*nowHolding, "Target"), reference);
}

TEST_F(HotReloadTest, DeclarationObjectsMakeTheRecordsOfAClass)
{
    auto field = std::dynamic_pointer_cast<CScriptFieldDeclaration>(
        m_Scene->CreateObject("Speed", "CScriptFieldDeclaration", m_Parent));
    ASSERT_TRUE(field);
    std::string text;
    const std::pair<const char*, const char*> defaults[] = {
        {"Precision", "6"}, {"Step", "0.01"}, {"Is Vector", "0"},  {"Access Type", "0"},  {"Flags", "0"},
        {"Group", ""},      {"Type", ""},     {"Description", ""}, {"Default Value", ""},
    };
    for (const auto& [name, value] : defaults)
    {
        ASSERT_TRUE(field->GetPropertyText("", name, text)) << name;
        EXPECT_EQ(text, value) << name;
    }
    SScriptClassDesc declaration;
    EXPECT_FALSE(field->AppendTo(declaration)); // no type yet
    ASSERT_TRUE(field->SetPropertyText("", "Type", "float"));
    ASSERT_TRUE(field->SetPropertyText("", "Group", "Motion"));
    ASSERT_TRUE(field->SetPropertyText("", "Is Vector", "1"));
    ASSERT_TRUE(field->SetPropertyText("Field Flags", "Hidden", "1"));
    ASSERT_TRUE(field->SetPropertyText("Field Flags", "Disable Serialize", "1"));
    ASSERT_TRUE(field->GetPropertyText("", "Flags", text));
    EXPECT_EQ(text, std::to_string(CFF_HIDDEN | CFF_DISABLE_SERIALIZE));
    ASSERT_TRUE(field->AppendTo(declaration));
    ASSERT_EQ(declaration.m_Fields.size(), 1u);
    EXPECT_EQ(declaration.m_Fields[0].m_Name, "Speed");
    EXPECT_EQ(declaration.m_Fields[0].m_Group, "Motion");
    EXPECT_EQ(declaration.m_Fields[0].m_DeclFlags, static_cast<uint32_t>(SFD_VECTOR));
    EXPECT_TRUE(SameIdentity(declaration.m_Fields[0].m_GUID, field->GetGUID().GetInternalGUID()));

    // Choosing "bool" clears "Is Vector".
    ASSERT_TRUE(field->SetPropertyText("", "Type", "bool"));
    field->NotifyFieldChanged(field->FindPropertyField("", "Type"));
    EXPECT_FALSE(field->IsVector());

    auto event = std::dynamic_pointer_cast<CScriptOstraEventDeclaration>(
        m_Scene->CreateObject("OnArrive", "CScriptOstraEventDeclaration", m_Parent));
    ASSERT_TRUE(event && event->AppendTo(declaration));
    ASSERT_EQ(declaration.m_Events.size(), 1u);
    EXPECT_EQ(declaration.m_Events[0].m_Name, "OnArrive");
    // Older data names the event declaration class by its former name.
    EXPECT_EQ(FindClassByName("CScriptEventDeclaration", false),
              CScriptOstraEventDeclaration::GetStaticTypeInfo());
}
} // namespace ox
