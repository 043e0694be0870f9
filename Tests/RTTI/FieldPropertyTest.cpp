// Field properties: the editor's view of one field of one object, for single
// values and vectors: edits and their notification, typed and text access,
// descriptions, comparison, copying, and objects that are gone.

#include "SchemaAndProperty/FieldProperty.h"
#include "LogCapture.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/ReferencePtr.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/ValueText.h"
#include "RTTI/Variant.h"
#include "RttiTestSupport.h"
#include "SchemaAndProperty/PropertySelection.h"
#include "SchemaAndProperty/VectorFieldProperty.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace ox
{
// Targets of object references: a family and an unrelated class.
class CPropTestTarget : public CRttiClass
{
    OX_RTTI_CLASS(CPropTestTarget, CRttiClass)
};

class CPropTestTargetChild : public CPropTestTarget
{
    OX_RTTI_CLASS(CPropTestTargetChild, CPropTestTarget)
};

class CPropTestUnrelated : public CRttiClass
{
    OX_RTTI_CLASS(CPropTestUnrelated, CRttiClass)
};

// One field of each kind a property treats differently; records the changes
// it is told about.
class CPropTestObject : public CRttiClass
{
    OX_RTTI_CLASS(CPropTestObject, CRttiClass)
public:
    void OnPropertyChange(const CClassField& field) override { m_Changes.push_back(field.GetFullName()); }

    int m_Int = 5;
    int m_Other = 5;
    float m_Float = 0.0f;
    float m_Angle = 0.0f;
    double m_Double = 0.0;
    bool m_Bool = false;
    std::string m_File;
    std::string m_Text;
    vec2 m_Vec2;
    VELL_GUID m_Guid;
    matrix4 m_Matrix;
    reference_ptr<CPropTestTarget> m_Target;
    uint32_t m_Bits = 0;
    std::vector<int> m_Ints;
    std::vector<float> m_Floats;
    std::vector<reference_ptr<CPropTestTarget>> m_Targets;

    std::vector<std::string> m_Changes;
};

OX_RTTI_IMPLEMENT(CPropTestTarget, "CPropTestTarget", 0)
OX_RTTI_IMPLEMENT(CPropTestTargetChild, "CPropTestTargetChild", 0)
OX_RTTI_IMPLEMENT(CPropTestUnrelated, "CPropTestUnrelated", 0)
OX_RTTI_IMPLEMENT(CPropTestObject, "CPropTestObject", 0)

bool CPropTestTarget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CPropTestTargetChild::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CPropTestUnrelated::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CPropTestObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_Int, "Numbers", "Int"))
        << FieldCategory{"Basics"} << FieldDescription{"An integer"};
    type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_Other, "Numbers", "Other"));
    type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_Float, "", "Float"));
    type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_Angle, "", "Angle")) << FieldFlags{CFF_ANGLE};
    type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_Double, "", "Double"));
    type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_Bool, "", "Bool")) << FieldFlags{CFF_HIDDEN};
    auto file = type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_File, "", "File"))
                << FieldFlags{CFF_FILENAME} << FieldFileFilter{"*.png"};
    file->SetExtraText("extra");
    auto text = type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_Text, "", "Text"))
                << FieldFlags{CFF_TEXT};
    text->SetLabelCallback([](const void* object, const CClassField&)
                           { return "Text of " + static_cast<const CPropTestObject*>(object)->m_File; });
    type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_Vec2, "", "Vec2"));
    type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_Guid, "", "Guid"));
    type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_Matrix, "", "Matrix"));
    type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_Target, "", "Target"));
    auto bits =
        type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_Bits, "", "Bits") << FieldFlags{CFF_BITFIELD});
    type->AddField(
        cClassFlagFieldImpl<unsigned int>::CreateInBits(MakeFieldKey(type->GetName(), "", "Flag"), bits));
    type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_Ints, "", "Ints"));
    type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_Floats, "", "Floats"));
    type->AddField(OX_RTTI_FIELD(type, CPropTestObject, m_Targets, "", "Targets"));
    return true;
}

namespace
{
class FieldPropertyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_A = Make();
        m_B = Make();
        ASSERT_TRUE(m_A && m_B);
    }

    static std::shared_ptr<CPropTestObject> Make()
    {
        return std::static_pointer_cast<CPropTestObject>(
            CPropTestObject::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "object"));
    }

    static std::shared_ptr<IProperty> Property(const std::shared_ptr<CPropTestObject>& object,
                                               const char* name, const char* group = "")
    {
        std::shared_ptr<IProperty> property = object->GetProperty(group, name);
        EXPECT_TRUE(property) << name;
        return property;
    }

    std::shared_ptr<CPropTestObject> m_A;
    std::shared_ptr<CPropTestObject> m_B;
};

// ---- Making properties -------------------------------------------------------------

TEST_F(FieldPropertyTest, ObjectsHandOutScalarAndVectorPropertiesOfTheirFields)
{
    auto scalar = Property(m_A, "Int", "Numbers");
    auto vector = Property(m_A, "Ints");
    EXPECT_TRUE(dynamic_cast<cFieldProperty*>(scalar.get()));
    EXPECT_TRUE(dynamic_cast<cVectorFieldProperty*>(vector.get()));
    EXPECT_EQ(scalar->AsFieldProperty(), scalar.get());
    EXPECT_EQ(scalar->GetObject(), m_A);
    EXPECT_EQ(scalar->GetField(), CPropTestObject::GetStaticTypeInfo()->FindMemberByName("Numbers", "Int"));

    EXPECT_FALSE(m_A->GetProperty("", "Int")) << "the group is part of the key";
    EXPECT_FALSE(m_A->GetProperty("", "Missing"));
    EXPECT_FALSE(m_A->GetProperty(std::shared_ptr<CClassField>()));
    EXPECT_FALSE(m_A->GetProperty(m_A->GetPropertyCount()));
    ASSERT_TRUE(m_A->GetProperty(size_t(0)));
    EXPECT_EQ(m_A->GetProperty(size_t(0))->GetName(), "Int");
}

TEST_F(FieldPropertyTest, NoPropertyOverAnObjectOfAnotherClass)
{
    // The field would address memory beyond an object of another class.
    auto other = CPropTestUnrelated::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "other");
    auto field = CPropTestObject::GetStaticTypeInfo()->FindMemberByName("", "Matrix");
    test::ScopedLogCapture log;
    EXPECT_FALSE(other->GetProperty(field));
    EXPECT_EQ(log.Count("ASSERTION FAILED: GetTypeInfoRaw()->IsType( pField->GetScopeClass() )"), 1u);
}

// ---- Edits and notification ---------------------------------------------------------

TEST_F(FieldPropertyTest, AnEqualValueIsNotWrittenNorReported)
{
    auto property = Property(m_A, "Int", "Numbers");
    property->SetValue(5);
    property->SetValue(std::string("5"));
    property->SetValue(5.0);
    EXPECT_TRUE(m_A->m_Changes.empty());

    property->SetValue(7);
    EXPECT_EQ(m_A->m_Int, 7);
    EXPECT_EQ(m_A->m_Changes, std::vector<std::string>{"Numbers.Int"});

    // The comparison is made in the field's type: 7.9 is stored as 7.
    property->SetValue(7.9);
    EXPECT_EQ(m_A->m_Changes.size(), 1u);
}

TEST_F(FieldPropertyTest, SettersConvertToTheFieldsTypeOrWriteNothing)
{
    auto floatProperty = Property(m_A, "Float");
    floatProperty->SetValue(std::string("2.5"));
    EXPECT_FLOAT_EQ(m_A->m_Float, 2.5f);
    floatProperty->SetValue("0.75");
    EXPECT_FLOAT_EQ(m_A->m_Float, 0.75f);
    floatProperty->SetValue(3u);
    EXPECT_FLOAT_EQ(m_A->m_Float, 3.0f);
    m_A->m_Changes.clear();

    // No conversion from a vec2 to a float: nothing is written or reported.
    floatProperty->SetValue(vec2{1.0f, 2.0f});
    EXPECT_FLOAT_EQ(m_A->m_Float, 3.0f);
    EXPECT_TRUE(m_A->m_Changes.empty());

    // Through a variant: the answer tells.
    auto vec2Value = std::make_shared<CVariantValImpl<vec2>>(vec2{1.0f, 2.0f});
    auto floatValue = std::make_shared<CVariantValImpl<float>>(4.0f);
    EXPECT_FALSE(floatProperty->SetValue(vec2Value));
    EXPECT_FALSE(floatProperty->SetValue(std::shared_ptr<CVariant>()));
    EXPECT_TRUE(floatProperty->SetValue(floatValue));
    EXPECT_FLOAT_EQ(m_A->m_Float, 4.0f);
    EXPECT_EQ(m_A->m_Changes.size(), 1u);
    EXPECT_TRUE(floatProperty->SetValue(floatValue)) << "equal: true, without writing";
    EXPECT_EQ(m_A->m_Changes.size(), 1u);
}

struct STextCase
{
    const char* name;
    const char* text;     // given to SetValueString
    const char* readBack; // GetString afterwards
};

// Every kind of single value from its text form, and back.
TEST_F(FieldPropertyTest, SingleValuesFromAndToText)
{
    const STextCase cases[] = {
        {"Float", "2.5", "2.5"},
        {"Double", "-0.125", "-0.125"},
        {"Bool", "true", "1"},
        {"File", "a\\b.png", "a\\b.png"},
        {"Vec2", "1.5:-2", "1.5:-2"},
        {"Guid", "1:2:3:4:5:6:7:8:9:10:11", "1:2:3:4:5:6:7:8:9:10:11"},
        {"Flag", "1", "1"},
        // A text that does not parse gives the type's fallback; the setter
        // still answers true.
        {"Float", "abc", "0"},
    };
    for (const STextCase& entry : cases)
    {
        auto property = Property(m_A, entry.name);
        m_A->m_Changes.clear();
        EXPECT_TRUE(property->SetValueString(entry.text)) << entry.name;
        EXPECT_EQ(property->GetString(), entry.readBack) << entry.name;
        std::string text;
        EXPECT_TRUE(property->AsFieldProperty()->GetValueString(text));
        EXPECT_EQ(text, entry.readBack) << entry.name;
        EXPECT_EQ(m_A->m_Changes, std::vector<std::string>{entry.name});
    }
    EXPECT_EQ(m_A->m_Bits, 1u) << "the flag field sets its bit";
}

TEST_F(FieldPropertyTest, TypedGettersReadThroughTheFieldsConversions)
{
    m_A->m_Int = -3;
    m_A->m_Bool = true;
    m_A->m_Vec2 = {1.0f, 2.0f};
    m_A->m_Guid.m_guid.Data1 = 42;
    m_A->m_Guid.m_word = 3;
    auto intProperty = Property(m_A, "Int", "Numbers");
    EXPECT_EQ(intProperty->GetInt(), -3);
    EXPECT_FLOAT_EQ(intProperty->GetFloat(), -3.0f);
    EXPECT_DOUBLE_EQ(intProperty->GetDouble(), -3.0);
    EXPECT_TRUE(intProperty->GetBool());
    EXPECT_EQ(intProperty->GetString(), "-3");
    EXPECT_EQ(intProperty->GetVec2().x, 0.0f) << "no conversion: zero";

    // A bool offers no number.
    auto boolProperty = Property(m_A, "Bool");
    EXPECT_EQ(boolProperty->GetInt(), 0);
    EXPECT_TRUE(boolProperty->GetBool());
    int untouched = 99;
    boolProperty->GetValue(untouched);
    EXPECT_EQ(untouched, 99);

    vec2 vector;
    Property(m_A, "Vec2")->GetValue(vector);
    EXPECT_EQ(vector, (vec2{1.0f, 2.0f}));
    const VELL_GUID guid = Property(m_A, "Guid")->GetGuid();
    EXPECT_TRUE(SameRecord(guid, m_A->m_Guid));

    // GetVariant owns a copy of the value.
    auto variant = intProperty->GetVariant();
    ASSERT_TRUE(variant);
    m_A->m_Int = 10;
    int copied = 0;
    EXPECT_TRUE(variant->Cast(copied));
    EXPECT_EQ(copied, -3);
}

// ---- Descriptions ----------------------------------------------------------------------

TEST_F(FieldPropertyTest, DescriptionsComeFromTheField)
{
    auto intProperty = Property(m_A, "Int", "Numbers");
    EXPECT_EQ(intProperty->GetName(), "Int");
    EXPECT_EQ(intProperty->GetGroup(), "Numbers");
    EXPECT_EQ(intProperty->GetFullName(), "Numbers.Int");
    EXPECT_EQ(intProperty->GetCategory(), "Basics");
    EXPECT_EQ(intProperty->GetDescription(), "An integer");
    EXPECT_EQ(intProperty->GetObjectClassName(), "CPropTestObject");
    EXPECT_EQ(intProperty->GetBasicType(), unsigned(BT_INT32));
    EXPECT_FALSE(intProperty->IsVector());
    EXPECT_EQ(intProperty->GetDisplayName(), "Int");

    auto file = Property(m_A, "File");
    EXPECT_TRUE(file->IsFilename());
    EXPECT_FALSE(file->IsText());
    EXPECT_EQ(file->GetFileFilter(), "*.png");
    EXPECT_EQ(file->GetExtraText(), "extra");
    EXPECT_TRUE(Property(m_A, "Text")->IsText());
    EXPECT_TRUE(Property(m_A, "Bool")->IsHidden());
    EXPECT_TRUE(Property(m_A, "Bool")->HasFlags(CFF_HIDDEN | CFF_ANGLE));
    EXPECT_FALSE(file->IsHidden());
    EXPECT_TRUE(Property(m_A, "Ints")->IsVector());

    // A label computed for the object.
    m_A->m_File = "cover";
    EXPECT_EQ(Property(m_A, "Text")->GetDisplayName(), "Text of cover");

    // Editor attributes: a reference has no precision (255), floats step by 0.01.
    EXPECT_EQ(Property(m_A, "Target")->GetPrecision(), 255);
    EXPECT_FLOAT_EQ(Property(m_A, "Float")->GetStep(), 0.01f);
    EXPECT_EQ(Property(m_A, "Float")->GetMin(), -FLT_MAX);
    EXPECT_FALSE(file->HasDropDownList());
    EXPECT_FALSE(file->SetValueFromDropDownList(0));
}

TEST_F(FieldPropertyTest, AnglesAreShownInDegrees)
{
    // Radians to degrees with pi itself: 1 radian shows as 57.29578.
    EXPECT_FLOAT_EQ(Property(m_A, "Angle")->GetDisplayScale(), static_cast<float>(180.0 / std::numbers::pi));
    EXPECT_NEAR(Property(m_A, "Angle")->GetDisplayScale(), 57.29578f, 1e-4f);
    EXPECT_EQ(Property(m_A, "Float")->GetDisplayScale(), 1.0f);
}

TEST_F(FieldPropertyTest, ReferenceFieldsKnowWhichClassesTheyAccept)
{
    auto target = Property(m_A, "Target");
    EXPECT_EQ(target->GetReferencedClass(), CPropTestTarget::GetStaticTypeInfo());
    EXPECT_TRUE(target->CanReferenceClass(CPropTestTarget::GetStaticTypeInfo()));
    EXPECT_TRUE(target->CanReferenceClass(CPropTestTargetChild::GetStaticTypeInfo()));
    EXPECT_FALSE(target->CanReferenceClass(CPropTestUnrelated::GetStaticTypeInfo()));
    EXPECT_FALSE(target->CanReferenceClass(CRttiClass::GetStaticTypeInfo()));
    EXPECT_FALSE(target->CanReferenceClass(nullptr));

    auto notReference = Property(m_A, "Int", "Numbers");
    EXPECT_FALSE(notReference->CanReferenceClass(CPropTestTarget::GetStaticTypeInfo()));
    EXPECT_FALSE(notReference->GetReferencedClass());
}

// ---- Comparison, defaults, copies ----------------------------------------------------------

TEST_F(FieldPropertyTest, PropertiesCompareOnlyTheSameField)
{
    auto a = Property(m_A, "Int", "Numbers");
    auto b = Property(m_B, "Int", "Numbers");
    auto otherField = Property(m_A, "Other", "Numbers"); // also 5
    EXPECT_TRUE(a->AsFieldProperty()->IsEqualTo(b));
    EXPECT_TRUE(a->AsFieldProperty()->IsEqualTo(a));
    EXPECT_FALSE(a->AsFieldProperty()->IsEqualTo(otherField));
    m_B->m_Int = 6;
    EXPECT_FALSE(a->AsFieldProperty()->IsEqualTo(b));

    EXPECT_FALSE(a->AsFieldProperty()->IsEqualTo(nullptr));
    EXPECT_FALSE(a->AsFieldProperty()->IsEqualTo(std::make_shared<CPropertySelection>(b)));

    // Vectors never compare equal, not even with themselves.
    auto ints = Property(m_A, "Ints");
    EXPECT_FALSE(ints->AsFieldProperty()->IsEqualTo(ints));

    // Neither does a matrix holding NaN.
    m_A->m_Matrix.m[3] = std::numeric_limits<float>::quiet_NaN();
    auto matrix = Property(m_A, "Matrix");
    EXPECT_FALSE(matrix->AsFieldProperty()->IsEqualTo(matrix));
}

TEST_F(FieldPropertyTest, DefaultIsTheValueOfTheDefaultObject)
{
    auto property = Property(m_A, "Int", "Numbers");
    EXPECT_TRUE(property->IsDefault());
    property->SetValue(1);
    EXPECT_FALSE(property->IsDefault());
}

TEST_F(FieldPropertyTest, CopyGoesThroughTheTextFormAndNotifiesOnRequest)
{
    m_A->m_Double = 0.1234567891;
    auto source = Property(m_A, "Double");
    auto target = Property(m_B, "Double");
    EXPECT_TRUE(target->AsFieldProperty()->CopyFrom(*source->AsFieldProperty(), false));
    EXPECT_DOUBLE_EQ(m_B->m_Double, 0.123457) << "six significant digits";
    EXPECT_TRUE(m_B->m_Changes.empty());

    m_A->m_Double = 2.0;
    EXPECT_TRUE(target->AsFieldProperty()->CopyFrom(*source->AsFieldProperty(), true));
    EXPECT_DOUBLE_EQ(m_B->m_Double, 2.0);
    EXPECT_EQ(m_B->m_Changes, std::vector<std::string>{"Double"});

    m_A->m_Double = 3.0;
    m_A.reset();
    EXPECT_FALSE(target->AsFieldProperty()->CopyFrom(*source->AsFieldProperty(), true));
    EXPECT_DOUBLE_EQ(m_B->m_Double, 2.0);
}

TEST_F(FieldPropertyTest, ReferencesAreRemappedThroughTheProperty)
{
    VELL_GUID from;
    from.m_guid.Data1 = 1;
    VELL_GUID to;
    to.m_guid.Data1 = 2;
    m_A->m_Target.SetGuid(from);
    Property(m_A, "Target")->AsFieldProperty()->RemapReferences({{from, to}});
    EXPECT_EQ(m_A->m_Target.GetGuid().m_guid.Data1, 2u);
}

// ---- Objects that are gone --------------------------------------------------------------------

TEST_F(FieldPropertyTest, APropertyOutlivesItsObject)
{
    auto property = Property(m_A, "Int", "Numbers");
    auto other = Property(m_B, "Int", "Numbers");
    auto text = Property(m_A, "File");
    EXPECT_TRUE(property->AsFieldProperty()->IsValid());
    m_A.reset();

    EXPECT_FALSE(property->AsFieldProperty()->IsValid());
    EXPECT_FALSE(property->GetObject());
    EXPECT_EQ(property->GetName(), "Int");
    EXPECT_EQ(property->GetDisplayName(), "Int");
    EXPECT_EQ(property->GetObjectClassName(), "");
    EXPECT_EQ(text->GetExtraText(), "");
    EXPECT_EQ(text->GetFileFilter(), "*.png");
    int untouched = 99;
    property->GetValue(untouched);
    EXPECT_EQ(untouched, 99);
    EXPECT_EQ(property->GetInt(), 0);
    EXPECT_FALSE(property->GetVariant());
    property->SetValue(3); // nothing to write to
    EXPECT_FALSE(property->SetValue(std::make_shared<CVariantValImpl<int>>(3)));
    EXPECT_FALSE(property->IsDefault());
    std::string value = "kept";
    EXPECT_FALSE(property->AsFieldProperty()->GetValueString(value));
    EXPECT_EQ(value, "kept");
    EXPECT_FALSE(property->AsFieldProperty()->IsEqualTo(other));
    EXPECT_FALSE(other->AsFieldProperty()->IsEqualTo(property));
    property->NotifyChanged();
}

// ---- Vector properties -------------------------------------------------------------------------

TEST_F(FieldPropertyTest, VectorsFromAndToText)
{
    auto ints = Property(m_A, "Ints");
    EXPECT_TRUE(ints->SetValueString("1|2|3"));
    EXPECT_EQ(m_A->m_Ints, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m_A->m_Changes, std::vector<std::string>{"Ints"});
    EXPECT_EQ(ints->GetString(), "1|2|3");
    EXPECT_EQ(ints->GetVecSize(), 3u);

    // Every piece is an element, the empty one included.
    EXPECT_TRUE(ints->SetValueString(""));
    EXPECT_EQ(m_A->m_Ints, std::vector<int>{0});

    // The single-value access is not offered.
    EXPECT_EQ(ints->GetInt(), 0);
    EXPECT_FALSE(ints->GetVariant());
}

TEST_F(FieldPropertyTest, VectorElementEditsNotifyOnlyWhenTheyChangeSomething)
{
    m_A->m_Ints = {10, 20, 30};
    auto ints = Property(m_A, "Ints");
    auto changes = [&] { return m_A->m_Changes.size(); };

    EXPECT_TRUE(ints->InsertEmptyVecElement(3));
    EXPECT_EQ(m_A->m_Ints, (std::vector<int>{10, 20, 30, 0}));
    EXPECT_EQ(changes(), 1u);
    EXPECT_FALSE(ints->MoveForwardVecElement(3)) << "the last element has no next";
    EXPECT_FALSE(ints->MoveBackVecElement(0));
    EXPECT_FALSE(ints->EraseVecElement(4));
    EXPECT_FALSE(ints->SetVecElement(7, std::string("1")));
    EXPECT_FALSE(ints->InsertEmptyVecElement(9));
    EXPECT_EQ(changes(), 1u);

    EXPECT_TRUE(ints->MoveForwardVecElement(0));
    EXPECT_TRUE(ints->MoveBackVecElement(3));
    EXPECT_EQ(m_A->m_Ints, (std::vector<int>{20, 10, 0, 30}));
    EXPECT_TRUE(ints->SetVecElement(2, std::string("7")));
    EXPECT_TRUE(ints->AsFieldProperty()->InsertVecElement(0, std::string("5")));
    EXPECT_TRUE(ints->EraseVecElement(1));
    EXPECT_EQ(m_A->m_Ints, (std::vector<int>{5, 10, 7, 30}));
    std::string element;
    EXPECT_TRUE(ints->GetVecElement(3, element));
    EXPECT_EQ(element, "30");
    EXPECT_TRUE(ints->PopVecElement());
    EXPECT_TRUE(ints->ResizeVector(1));
    EXPECT_EQ(m_A->m_Ints, std::vector<int>{5});
    EXPECT_EQ(changes(), 8u);
    EXPECT_TRUE(ints->PopVecElement());
    EXPECT_FALSE(ints->PopVecElement()) << "empty";
    EXPECT_EQ(changes(), 9u);
}

TEST_F(FieldPropertyTest, RawElementAccessChecksTheBasicType)
{
    m_A->m_Floats = {1.0f};
    auto floats = Property(m_A, "Floats");
    const int asInt = 4;
    const float asFloat = 2.5f;
    EXPECT_FALSE(floats->SetVecElement(0, &asInt, BT_INT32));
    EXPECT_FALSE(floats->InsertVecElement(0, &asInt, BT_INT32));
    EXPECT_TRUE(m_A->m_Changes.empty());
    EXPECT_TRUE(floats->SetVecElement(0, &asFloat, BT_FLOAT));
    EXPECT_TRUE(floats->InsertVecElement(1, &asFloat, BT_FLOAT));
    EXPECT_EQ(m_A->m_Floats, (std::vector<float>{2.5f, 2.5f}));
    EXPECT_EQ(m_A->m_Changes.size(), 2u);

    float read = 0.0f;
    int readInt = 0;
    EXPECT_TRUE(floats->GetVecElement(1, &read, BT_FLOAT));
    EXPECT_EQ(read, 2.5f);
    EXPECT_FALSE(floats->GetVecElement(1, &readInt, BT_INT32));

    // The GUID forms need a vector of object references.
    VELL_GUID untouched;
    untouched.m_guid.Data1 = 5;
    EXPECT_FALSE(floats->GetVecElement(0, untouched));
    EXPECT_EQ(untouched.m_guid.Data1, 5u);
    EXPECT_FALSE(floats->SetVecElement(0, untouched));
    EXPECT_FALSE(floats->InsertVecElement(0, untouched));
}

TEST_F(FieldPropertyTest, ReferenceElementsTakeTheObjectsCounterWord)
{
    // The counter word of the object's GUID: the hierarchy it lives in.
    VELL_GUID own;
    own.m_guid.Data1 = 100;
    own.m_word = 7;
    m_A->SetGUID(own);
    VELL_GUID id;
    id.m_guid.Data1 = 12;
    id.m_word = 1;

    auto targets = Property(m_A, "Targets");
    EXPECT_TRUE(targets->InsertVecElement(0, id));
    EXPECT_TRUE(targets->InsertEmptyVecElement(1));
    ASSERT_EQ(m_A->m_Targets.size(), 2u);
    EXPECT_EQ(m_A->m_Targets[0].GetGuid().m_guid.Data1, 12u);
    EXPECT_EQ(m_A->m_Targets[0].GetGuid().m_word, 7u);

    id.m_guid.Data1 = 13;
    EXPECT_TRUE(targets->SetVecElement(1, id));
    VELL_GUID read;
    EXPECT_TRUE(targets->GetVecElement(1, read));
    EXPECT_EQ(read.m_guid.Data1, 13u);
    EXPECT_EQ(read.m_word, 7u);
    EXPECT_EQ(m_A->m_Changes.size(), 3u);
}

TEST_F(FieldPropertyTest, VectorOperationsFailOnceTheObjectIsGone)
{
    m_A->m_Ints = {1, 2};
    auto ints = Property(m_A, "Ints");
    m_A.reset();
    const int value = 1;
    std::string text;
    VELL_GUID guid;
    int element = 0;
    EXPECT_EQ(ints->GetVecSize(), 0u);
    EXPECT_EQ(ints->GetString(), "");
    EXPECT_FALSE(ints->SetValueString("1|2"));
    EXPECT_FALSE(ints->GetVecElement(0, text));
    EXPECT_FALSE(ints->GetVecElement(0, guid));
    EXPECT_FALSE(ints->GetVecElement(0, &element, BT_INT32));
    EXPECT_FALSE(ints->SetVecElement(0, std::string("1")));
    EXPECT_FALSE(ints->SetVecElement(0, &value, BT_INT32));
    EXPECT_FALSE(ints->InsertVecElement(0, &value, BT_INT32));
    EXPECT_FALSE(ints->AsFieldProperty()->InsertVecElement(0, std::string("1")));
    EXPECT_FALSE(ints->InsertEmptyVecElement(0));
    EXPECT_FALSE(ints->EraseVecElement(0));
    EXPECT_FALSE(ints->MoveForwardVecElement(0));
    EXPECT_FALSE(ints->MoveBackVecElement(1));
    EXPECT_FALSE(ints->ResizeVector(3));
    EXPECT_FALSE(ints->PopVecElement());
}
} // namespace
} // namespace ox
