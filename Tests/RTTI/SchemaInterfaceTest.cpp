// The object interfaces: a reflected object answers property and class
// questions through ISchema and IProperties alone.

#include "AllTypesObject.h"
#include "LogCapture.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RttiTestSupport.h"
#include "SchemaAndProperty/Property.h"
#include "SchemaAndProperty/Schema.h"

#include <gtest/gtest.h>

namespace ox
{
namespace
{
class SchemaInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_Object = CFieldTestAll::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "all");
        ASSERT_TRUE(m_Object);
    }

    std::shared_ptr<CRttiClass> m_Object;
};

TEST_F(SchemaInterfaceTest, PropertiesAreReachedThroughTheInterface)
{
    IProperties& properties = *m_Object;
    const CClassTypeInfo& type = *CFieldTestAll::GetStaticTypeInfo();
    ASSERT_EQ(properties.GetPropertyCount(), type.GetFieldsCount());

    // The editor kind of each field by index: int32 2, text 6, vector of
    // int32 0x82, an out-of-range index 0.
    struct SKind
    {
        const char* name;
        uint32_t kind;
    } kinds[] = {{"Int", 2}, {"String", 6}, {"Ints", 0x82}};
    for (const SKind& k : kinds)
    {
        const size_t index = type.FindLocalField(k.name)->GetIndex();
        EXPECT_EQ(properties.GetPropertyType(index), k.kind) << k.name;
        ASSERT_TRUE(properties.GetProperty(index)) << k.name;
        EXPECT_EQ(properties.GetProperty(index)->GetName(), k.name);
    }
    EXPECT_EQ(properties.GetPropertyType(type.GetFieldsCount()), 0u);

    properties.GetProperty("", "Int")->SetValue(42);
    EXPECT_EQ(static_cast<CFieldTestAll&>(*m_Object).m_Int, 42);
    EXPECT_FALSE(properties.GetProperty("", "NoSuchField"));

    ISchema& schema = *m_Object;
    EXPECT_STREQ(schema.GetClassName(), "CFieldTestAll");
    EXPECT_EQ(schema.GetTypeInfo(), CFieldTestAll::GetStaticTypeInfo());
    EXPECT_TRUE(schema.HasPropertyGroup("Render Channels"));
}

TEST_F(SchemaInterfaceTest, GetPropertyRawIsForTheEditorOnly)
{
    test::ScopedLogCapture log;
    IProperties& properties = *m_Object;
    EXPECT_EQ(properties.GetPropertyRaw(0), nullptr);
    EXPECT_EQ(log.Count("ASSERTION FAILED: false && \"GetPropertyRaw can be used only in editor mode!\""),
              1u);
}
} // namespace
} // namespace ox
