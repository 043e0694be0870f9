// Member handles: a change handler learns which declared field changed.

#include "RTTI/MemberHandle.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/RttiSystem.h"
#include "RttiTestSupport.h"
#include "SchemaAndProperty/Property.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox
{
class CHandleTestShape : public CRttiClass
{
    OX_RTTI_CLASS(CHandleTestShape, CRttiClass)
public:
    static MemberHandle s_Width;
    static MemberHandle s_Height;
    // Never assigned: stands for a declaration that was not reached.
    static MemberHandle s_Unassigned;

    void OnPropertyChange(const CClassField& field) override
    {
        if (s_Width.Refers(field))
            m_Changes.push_back("width");
        else if (s_Height.Refers(field))
            m_Changes.push_back("height");
        else
            m_Changes.push_back("other");
    }

    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 0;
    std::vector<std::string> m_Changes;
};

// Declares a field of the same name as the shape's "Width".
class CHandleTestOther : public CRttiClass
{
    OX_RTTI_CLASS(CHandleTestOther, CRttiClass)
public:
    int m_Width = 0;
};

MemberHandle CHandleTestShape::s_Width;
MemberHandle CHandleTestShape::s_Height;
MemberHandle CHandleTestShape::s_Unassigned;

OX_RTTI_IMPLEMENT(CHandleTestShape, "CHandleTestShape", 0)
OX_RTTI_IMPLEMENT(CHandleTestOther, "CHandleTestOther", 0)

bool CHandleTestShape::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_Width.Assign(type->AddField(OX_RTTI_FIELD(type, CHandleTestShape, m_Width, "", "Width")));
    s_Height.Assign(type->AddField(OX_RTTI_FIELD(type, CHandleTestShape, m_Height, "Size", "Height")));
    type->AddField(OX_RTTI_FIELD(type, CHandleTestShape, m_Depth, "", "Depth"));
    return true;
}

bool CHandleTestOther::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CHandleTestOther, m_Width, "", "Width"));
    return true;
}

namespace
{
class MemberHandleTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::EnsureRegistered()); }
};

TEST_F(MemberHandleTest, ChangeHandlerTellsTheEditedFieldApart)
{
    auto object = std::static_pointer_cast<CHandleTestShape>(
        CHandleTestShape::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "shape"));
    ASSERT_TRUE(object);

    object->GetProperty("Size", "Height")->SetValue(3);
    object->GetProperty("", "Width")->SetValue(5);
    object->GetProperty("", "Depth")->SetValue(7);

    EXPECT_EQ(object->m_Changes, (std::vector<std::string>{"height", "width", "other"}));
    EXPECT_EQ(CHandleTestShape::s_Width.Get(), object->FindPropertyField("", "Width"));
}

TEST_F(MemberHandleTest, RefersOnlyToTheAssignedDescriptor)
{
    auto otherWidth = CHandleTestOther::GetStaticTypeInfo()->FindLocalField("Width");
    ASSERT_TRUE(otherWidth);
    EXPECT_FALSE(CHandleTestShape::s_Width.Refers(*otherWidth));

    // Serial numbers start at 0: an unassigned handle must not take the
    // first field ever declared for its own.
    std::shared_ptr<CClassField> first;
    for (size_t i = 0, count = CRTTISystem::Get()->GetTypesCount(); i < count && !first; ++i)
    {
        auto type = std::dynamic_pointer_cast<CClassTypeInfo>(CRTTISystem::Get()->GetTypeByIndex(i));
        for (size_t f = 0; type && f < type->GetFieldsCount() && !first; ++f)
        {
            if (type->GetField(f)->GetSerialNumber() == 0)
                first = type->GetField(f);
        }
    }
    ASSERT_TRUE(first);
    EXPECT_FALSE(CHandleTestShape::s_Unassigned.Refers(*first));
    EXPECT_FALSE(CHandleTestShape::s_Unassigned.Get());

    MemberHandle failed;
    failed.Assign(nullptr);
    EXPECT_FALSE(failed.Refers(*first));
}
} // namespace
} // namespace ox
