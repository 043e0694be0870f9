// Schema and property selection: the properties that several selected objects
// share, queries answered by the first object and edits applied to all.

#include "SchemaAndProperty/PropertySelection.h"
#include "LogCapture.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/Variant.h"
#include "RttiTestSupport.h"
#include "SchemaAndProperty/SchemaSelection.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace ox
{
// A family: B and C derive from A; D is unrelated.
class CSelTestA : public CRttiClass
{
    OX_RTTI_CLASS(CSelTestA, CRttiClass)
public:
    void OnPropertyChange(const CClassField& field) override { m_Changes.push_back(field.GetName()); }

    int m_Size = 1;
    std::string m_Label;
    std::vector<int> m_List;
    std::vector<std::string> m_Changes;
};

class CSelTestB : public CSelTestA
{
    OX_RTTI_CLASS(CSelTestB, CSelTestA)
public:
    float m_Speed = 0.0f;
    bool m_Fast = false;
};

class CSelTestC : public CSelTestA
{
    OX_RTTI_CLASS(CSelTestC, CSelTestA)
public:
    double m_Weight = 0.0;
};

class CSelTestD : public CRttiClass
{
    OX_RTTI_CLASS(CSelTestD, CRttiClass)
public:
    int m_Size = 1;
};

OX_RTTI_IMPLEMENT(CSelTestA, "CSelTestA", 0)
OX_RTTI_IMPLEMENT(CSelTestB, "CSelTestB", 0)
OX_RTTI_IMPLEMENT(CSelTestC, "CSelTestC", 0)
OX_RTTI_IMPLEMENT(CSelTestD, "CSelTestD", 0)

bool CSelTestA::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CSelTestA, m_Size, "Layout", "Size"));
    type->AddField(OX_RTTI_FIELD(type, CSelTestA, m_Label, "", "Label"));
    type->AddField(OX_RTTI_FIELD(type, CSelTestA, m_List, "", "List"));
    return true;
}

bool CSelTestB::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CSelTestB, m_Speed, "Motion", "Speed"));
    type->AddField(OX_RTTI_FIELD(type, CSelTestB, m_Fast, "Motion", "Fast"));
    return true;
}

bool CSelTestC::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CSelTestC, m_Weight, "", "Weight"));
    return true;
}

bool CSelTestD::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CSelTestD, m_Size, "Layout", "Size"));
    return true;
}

namespace
{
class PropertySelectionTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::EnsureRegistered()); }

    template <class T> static std::shared_ptr<T> Make()
    {
        return std::static_pointer_cast<T>(T::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "object"));
    }

    static std::vector<std::string> Names(const CSchemaSelection& schema)
    {
        std::vector<std::string> names;
        for (unsigned i = 0; i < schema.GetPropertiesCount(); ++i)
            names.push_back(schema.GetProperty(i)->GetFullName());
        return names;
    }

    CSchemaSelection m_Schema;
};

TEST_F(PropertySelectionTest, OneObjectShowsAllItsProperties)
{
    auto b = Make<CSelTestB>();
    m_Schema.AddObject(b);
    EXPECT_EQ(m_Schema.GetClassName(), "CSelTestB");
    EXPECT_EQ(Names(m_Schema),
              (std::vector<std::string>{"Layout.Size", "Label", "List", "Motion.Speed", "Motion.Fast"}));
    EXPECT_EQ(m_Schema.GetProperty(0)->GetPropertiesCount(), 1u);
    EXPECT_TRUE(m_Schema.HasGroup("Motion"));
    EXPECT_TRUE(m_Schema.FindProperty("Motion", "Speed"));
    EXPECT_FALSE(m_Schema.FindProperty("", "Speed"));
    EXPECT_FALSE(m_Schema.GetProperty(99));
}

TEST_F(PropertySelectionTest, ObjectsOfSiblingClassesShareTheBasesProperties)
{
    auto b = Make<CSelTestB>();
    auto c = Make<CSelTestC>();
    m_Schema.AddObject(b);
    m_Schema.AddObject(c);
    EXPECT_EQ(m_Schema.GetTypeInfo(), CSelTestA::GetStaticTypeInfo());
    EXPECT_EQ(Names(m_Schema), (std::vector<std::string>{"Layout.Size", "Label", "List"}));
    for (unsigned i = 0; i < m_Schema.GetPropertiesCount(); ++i)
    {
        auto selection = m_Schema.GetProperty(i);
        ASSERT_EQ(selection->GetPropertiesCount(), 2u);
        EXPECT_EQ(selection->GetProperty(0)->GetObject(), b);
        EXPECT_EQ(selection->GetProperty(1)->GetObject(), c);
    }
    EXPECT_FALSE(m_Schema.HasGroup("Motion"));

    // Deselecting C brings B's own properties back, in B's order.
    m_Schema.RemoveObject(c);
    EXPECT_EQ(m_Schema.GetClassName(), "CSelTestB");
    EXPECT_EQ(Names(m_Schema),
              (std::vector<std::string>{"Layout.Size", "Label", "List", "Motion.Speed", "Motion.Fast"}));
    for (unsigned i = 0; i < m_Schema.GetPropertiesCount(); ++i)
        EXPECT_EQ(m_Schema.GetProperty(i)->GetPropertiesCount(), 1u) << i;

    // Edits no longer reach the deselected object.
    m_Schema.FindProperty("Layout", "Size")->SetValue(8);
    EXPECT_EQ(b->m_Size, 8);
    EXPECT_EQ(c->m_Size, 1);
}

TEST_F(PropertySelectionTest, UnrelatedObjectsShareOnlyTheRootClass)
{
    auto a = Make<CSelTestA>();
    auto d = Make<CSelTestD>();
    m_Schema.AddObject(a);
    m_Schema.AddObject(d);
    EXPECT_EQ(m_Schema.GetClassName(), "CRttiClass");
    EXPECT_FALSE(m_Schema.FindProperty("Layout", "Size")) << "same name, different fields";

    m_Schema.RemoveObject(d);
    EXPECT_EQ(m_Schema.GetClassName(), "CSelTestA");
    ASSERT_TRUE(m_Schema.FindProperty("Layout", "Size"));
    EXPECT_EQ(m_Schema.FindProperty("Layout", "Size")->GetPropertiesCount(), 1u);
}

TEST_F(PropertySelectionTest, SelectionMembershipAndEmptying)
{
    auto a = Make<CSelTestA>();
    m_Schema.AddObject(a);
    m_Schema.AddObject(a);
    m_Schema.AddObject(nullptr);
    EXPECT_EQ(m_Schema.GetObjectCount(), 1u);

    // An object that is gone is dropped when met.
    auto b = Make<CSelTestB>();
    m_Schema.AddObject(b);
    b.reset();
    EXPECT_FALSE(m_Schema.GetObject(1));
    m_Schema.AddObject(Make<CSelTestA>());
    EXPECT_EQ(m_Schema.GetObjectCount(), 2u);

    m_Schema.RemoveObject(a);
    m_Schema.Clear();
    EXPECT_EQ(m_Schema.GetObjectCount(), 0u);
    EXPECT_EQ(m_Schema.GetPropertiesCount(), 0u);
    EXPECT_FALSE(m_Schema.GetTypeInfo());
    EXPECT_EQ(m_Schema.GetClassName(), "");
    EXPECT_EQ(m_Schema.GetFunctionCount(), 0u);
    EXPECT_FALSE(m_Schema.CallFunction("log", {}, nullptr));
    m_Schema.Sync();
}

TEST_F(PropertySelectionTest, QueriesAnswerTheFirstObjectAndEditsReachAll)
{
    auto first = Make<CSelTestA>();
    auto second = Make<CSelTestA>();
    first->m_Size = 3;
    m_Schema.AddObject(first);
    m_Schema.AddObject(second);
    auto size = m_Schema.FindProperty("Layout", "Size");
    ASSERT_TRUE(size);
    EXPECT_TRUE(size->HasDifferentValues());
    EXPECT_EQ(size->GetInt(), 3);
    EXPECT_FALSE(size->IsDefault());
    EXPECT_FALSE(size->GetObject());
    EXPECT_FALSE(size->AsFieldProperty());

    size->SetValue(4);
    EXPECT_EQ(first->m_Size, 4);
    EXPECT_EQ(second->m_Size, 4);
    EXPECT_FALSE(size->HasDifferentValues());
    EXPECT_EQ(first->m_Changes, std::vector<std::string>{"Size"});
    EXPECT_EQ(second->m_Changes, std::vector<std::string>{"Size"});

    EXPECT_TRUE(m_Schema.FindProperty("", "Label")->SetValueString("both"));
    EXPECT_EQ(second->m_Label, "both");

    // A variant goes to the first object only.
    EXPECT_TRUE(size->SetValue(std::make_shared<CVariantValImpl<int>>(9)));
    EXPECT_EQ(first->m_Size, 9);
    EXPECT_EQ(second->m_Size, 4);

    size->SetValue(1);
    EXPECT_TRUE(size->IsDefault());
    size->NotifyChanged();
    EXPECT_EQ(second->m_Changes, (std::vector<std::string>{"Size", "Label", "Size", "Size"}));
}

TEST_F(PropertySelectionTest, ElementEditsAreNotOfferedForSeveralObjects)
{
    auto first = Make<CSelTestA>();
    auto second = Make<CSelTestA>();
    first->m_List = {1, 2};
    m_Schema.AddObject(first);
    m_Schema.AddObject(second);
    auto list = m_Schema.FindProperty("", "List");
    ASSERT_TRUE(list);
    test::ScopedLogCapture log;
    const int value = 3;
    VELL_GUID guid;
    EXPECT_FALSE(list->InsertEmptyVecElement(0));
    EXPECT_FALSE(list->EraseVecElement(0));
    EXPECT_FALSE(list->MoveForwardVecElement(0));
    EXPECT_FALSE(list->MoveBackVecElement(1));
    EXPECT_FALSE(list->ResizeVector(1));
    EXPECT_FALSE(list->PopVecElement());
    EXPECT_FALSE(list->SetVecElement(0, &value, BT_INT32));
    EXPECT_FALSE(list->InsertVecElement(0, guid));
    EXPECT_FALSE(list->GetVecElement(0, guid));
    EXPECT_EQ(log.Count("ASSERTION FAILED: false && \"not implemented\""), 9u);
    EXPECT_EQ(first->m_List, (std::vector<int>{1, 2}));

    // The whole vector is edited like any value; reads come from the first.
    EXPECT_EQ(list->GetVecSize(), 2u);
    std::string element;
    EXPECT_TRUE(list->GetVecElement(1, element));
    EXPECT_EQ(element, "2");
    EXPECT_TRUE(list->SetValueString("5|6"));
    EXPECT_EQ(first->m_List, (std::vector<int>{5, 6}));
    EXPECT_EQ(second->m_List, (std::vector<int>{5, 6}));
}

TEST_F(PropertySelectionTest, AnEmptySelectionAnswersNeutralValues)
{
    CPropertySelection empty(nullptr);
    EXPECT_EQ(empty.GetPropertiesCount(), 0u);
    EXPECT_EQ(empty.GetMin(), -FLT_MAX);
    EXPECT_EQ(empty.GetMax(), FLT_MAX);
    EXPECT_FLOAT_EQ(empty.GetStep(), 0.1f);
    EXPECT_EQ(empty.GetPrecision(), 2);
    EXPECT_EQ(empty.GetDisplayScale(), 1.0f);
    EXPECT_EQ(empty.GetVariantKind(), 1u);
    EXPECT_EQ(empty.GetVecSize(), 0u) << "no elements, rather than a huge count";
    EXPECT_EQ(empty.GetName(), "");
    EXPECT_FALSE(empty.GetField());
    EXPECT_FALSE(empty.HasDifferentValues());
    EXPECT_FALSE(empty.HasDropDownList());
    EXPECT_TRUE(empty.IsDefault());
    EXPECT_TRUE(empty.SetValueString("1"));
    EXPECT_FALSE(empty.SetValue(std::make_shared<CVariantValImpl<int>>(1)));
}
} // namespace
} // namespace ox
