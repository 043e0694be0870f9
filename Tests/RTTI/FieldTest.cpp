// Field descriptors: every value type through fields, values and variants,
// editor attributes, flags, vectors and the binary forms.

#include "AllTypesObject.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/Value.h"
#include "RTTI/ValueText.h"
#include "RTTI/Variant.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ox
{
OX_RTTI_IMPLEMENT(CFieldTestAll, "CFieldTestAll", 0)

bool CFieldTestAll::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Bool, "", "Bool"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Char, "", "Char"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Byte, "", "Byte"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Short, "", "Short"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_UShort, "", "UShort"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Int, "", "Int"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_UInt, "", "UInt"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Int64, "", "Int64"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_UInt64, "", "UInt64"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Float, "", "Float"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Double, "", "Double"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_String, "", "String"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Guid, "", "Guid"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Vec2, "", "Vec2"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Vec2i, "", "Vec2i"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Vec3, "", "Vec3"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Color, "", "Color"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Quaternion, "", "Quaternion"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Matrix3, "", "Matrix3"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Matrix4, "", "Matrix4"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Ref, "", "Ref"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Ints, "", "Ints"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Strings, "", "Strings"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Floats, "", "Floats"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Refs, "", "Refs"));
    type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_FileName, "Render Channels", "All"))
        << FieldFlags{CFF_TEXT | CFF_TEXT3};
    auto bits =
        type->AddField(OX_RTTI_FIELD(type, CFieldTestAll, m_Flags, "", "Flags") << FieldFlags{CFF_BITFIELD});
    type->AddField(
        cClassFlagFieldImpl<unsigned int>::CreateInBits(MakeFieldKey(type->GetName(), "", "FlagA"), bits));
    type->AddField(
        cClassFlagFieldImpl<unsigned int>::CreateInBits(MakeFieldKey(type->GetName(), "", "FlagB"), bits));
    type->AddField(cClassSimpleFieldImpl<vec2>::CreateNew(MakeFieldKey(type->GetName(), "", "Linked"),
                                                          FS_LINKED,
                                                          uint16_t(offsetof(CFieldTestAll, m_pLinked)), 0));
    return true;
}

namespace
{
class FieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_Type = CFieldTestAll::GetStaticTypeInfo();
        m_A = m_Type->CreateInstance(VELL_GUID(), "a");
        m_B = m_Type->CreateInstance(VELL_GUID(), "b");
        ASSERT_TRUE(m_A && m_B);
    }

    std::shared_ptr<CClassField> Field(const char* name)
    {
        std::shared_ptr<CClassField> field = m_Type->FindMemberByName("", name);
        EXPECT_TRUE(field) << name;
        return field;
    }

    // The binary form of one field of m_A.
    std::vector<uint8_t> Binary(CClassField& field, uint32_t& written)
    {
        auto stream = Util::CreateMemoryStream();
        auto writer = Util::CreateStreamWriter(stream, false);
        written = field.SaveToBinary(m_A.get(), *writer);
        return std::vector<uint8_t>(stream->GetData(), stream->GetData() + stream->GetSize());
    }

    uint32_t ReadBinary(CClassField& field, const std::vector<uint8_t>& bytes, CRttiClass* into)
    {
        auto stream = Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, nullptr);
        auto reader = Util::CreateStreamReader(stream, false);
        return field.SetFromBinary(into, *reader);
    }

    std::shared_ptr<CClassTypeInfo> m_Type;
    std::shared_ptr<CRttiClass> m_A;
    std::shared_ptr<CRttiClass> m_B;
};

struct SRoundTrip
{
    const char* field;
    const char* text;     // set through FromString
    const char* expected; // ToString afterwards
    uint32_t binaryBytes;
};

// Every value type: text form, binary form, copy and comparison through the
// field, and the same text through a bound variant and a detached value.
TEST_F(FieldTest, EveryValueTypeRoundTripsThroughTextBinaryVariantAndValue)
{
    const SRoundTrip rows[] = {
        {"Bool", "TRUE", "1", 1},
        {"Char", "-1", "-1", 1},
        {"Byte", "200", "200", 1},
        {"Short", "32767", "32767", 2},
        {"UShort", "0xFFFF", "65535", 2},
        {"Int", "0x1F", "31", 4},
        {"UInt", "-1", "-1", 4},
        {"Int64", "-5000000000", "-5000000000", 8},
        {"UInt64", "12", "12", 8},
        {"Float", "2.5", "2.5", 4},
        {"Double", "0.1234567", "0.123457", 8},
        {"String", std::string(200, 'x').c_str(), nullptr, 202},
        {"Guid", "1:2:3:4:5:6:7:8:9:10:11", "1:2:3:4:5:6:7:8:9:10:11", 20},
        {"Vec2", "1:2:3", "1:2", 8},
        {"Vec2i", "-3:4", "-3:4", 8},
        {"Vec3", "1:2.5:-3", "1:2.5:-3", 12},
        {"Color", "1:0.5:0.25:1", "1:0.5:0.25:1", 4},
        {"Quaternion", "0:0:1:0", "0:0:1:0", 16},
        {"Matrix3", "1:2:3:4:5:6:7:8:9", "1:2:3:4:5:6:7:8:9", 36},
        {"Matrix4", "1:0:0:0:0:2:0:0:0:0:3:0:0:0:0:4", "1:0:0:0:0:2:0:0:0:0:3:0:0:0:0:4", 64},
        {"Ref", "1:2:3:4:5:6:7:8:9:10:11", "1:2:3:4:5:6:7:8:9:10:11", 20},
        {"Ints", "3|1|2", "3|1|2", 16},
        {"Strings", "a||b", "a||b", 4 + 2 + 1 + 2},
        {"Floats", "1|2", "1|2", 12},
    };
    const std::string longText(200, 'x');
    for (const SRoundTrip& row : rows)
    {
        SCOPED_TRACE(row.field);
        std::shared_ptr<CClassField> field = Field(row.field);
        ASSERT_TRUE(field);
        const std::string text = std::string(row.field) == "String" ? longText : row.text;
        const std::string expected = row.expected ? row.expected : text;
        ASSERT_TRUE(field->FromString(m_A.get(), text));
        std::string out;
        ASSERT_TRUE(field->ToString(m_A.get(), out));
        EXPECT_EQ(out, expected);

        uint32_t written = 0;
        const std::vector<uint8_t> bytes = Binary(*field, written);
        EXPECT_EQ(written, row.binaryBytes);
        EXPECT_EQ(bytes.size(), row.binaryBytes);
        EXPECT_FALSE(field->IsValueEqual(m_A.get(), m_B.get()));
        EXPECT_EQ(ReadBinary(*field, bytes, m_B.get()), row.binaryBytes);
        // The colour's byte form is lossy; everything else comes back exactly.
        if (std::string(row.field) != "Color")
        {
            EXPECT_TRUE(field->IsValueEqual(m_A.get(), m_B.get()));
        }

        ASSERT_TRUE(field->ResetToDefault(m_B.get()));
        EXPECT_TRUE(field->CopyValue(m_B.get(), m_A.get()));
        EXPECT_TRUE(field->IsValueEqual(m_A.get(), m_B.get()));

        std::shared_ptr<IValue> value = field->CreateValue();
        ASSERT_TRUE(value);
        if (!field->IsVector())
        {
            ASSERT_TRUE(value->SetValue(field->GetValuePtr(m_A.get())));
            std::string valueText;
            EXPECT_TRUE(value->ToString(valueText));
            EXPECT_EQ(valueText, expected);

            VariantStorage storage;
            ASSERT_TRUE(field->BindVariant(m_A.get(), storage));
            std::string variantText;
            EXPECT_TRUE(storage.Get().Cast(variantText));
            EXPECT_EQ(variantText, expected);
            EXPECT_TRUE(field->IsEqualToVariant(m_A.get(), static_cast<const CVariant&>(storage.Get())));
            EXPECT_TRUE(field->SetFromVariant(m_B.get(), static_cast<const CVariant&>(storage.Get()), 0));
            EXPECT_TRUE(field->IsValueEqual(m_A.get(), m_B.get()));
        }
    }
}

TEST_F(FieldTest, BinaryFormsAreByteExact)
{
    auto* object = static_cast<CFieldTestAll*>(m_A.get());
    uint32_t written = 0;
    object->m_String = std::string(200, 'y');
    std::vector<uint8_t> bytes = Binary(*Field("String"), written);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0x80);
    EXPECT_EQ(bytes[1], 0xC8);
    object->m_String.clear();
    EXPECT_EQ(Binary(*Field("String"), written), std::vector<uint8_t>{0});

    // Colour components are cut, not rounded; components above 1 are clamped.
    object->m_Color = {1.0f, 0.5f, 0.25f, 1.0f};
    EXPECT_EQ(Binary(*Field("Color"), written), (std::vector<uint8_t>{63, 127, 255, 255}));
    object->m_Color = {2.0f, -1.0f, 0.0f, 1.0f};
    EXPECT_EQ(Binary(*Field("Color"), written), (std::vector<uint8_t>{0, 0, 255, 255}));
    ReadBinary(*Field("Color"), {63, 127, 255, 255}, m_B.get());
    const color read = static_cast<CFieldTestAll*>(m_B.get())->m_Color;
    EXPECT_NEAR(read.g, 0.498f, 0.001f);
    EXPECT_NEAR(read.b, 0.247f, 0.001f);

    object->m_Floats = {1.0f, 2.0f};
    bytes = Binary(*Field("Floats"), written);
    EXPECT_EQ(written, 12u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{2, 0, 0, 0}));
}

TEST_F(FieldTest, ComparisonsFollowNumbersAndWholeRecords)
{
    auto* a = static_cast<CFieldTestAll*>(m_A.get());
    auto* b = static_cast<CFieldTestAll*>(m_B.get());
    a->m_Float = std::numeric_limits<float>::quiet_NaN();
    b->m_Float = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Field("Float")->IsValueEqual(a, b));
    a->m_Float = 0.0f;
    b->m_Float = -0.0f;
    EXPECT_TRUE(Field("Float")->IsValueEqual(a, b));

    VELL_GUID guid;
    guid.m_guid.Data1 = 9;
    guid.m_word = 1;
    a->m_Ref.SetGuid(guid);
    guid.m_word = 2;
    b->m_Ref.SetGuid(guid);
    EXPECT_FALSE(Field("Ref")->IsValueEqual(a, b));
    a->m_Ints = {1, 2};
    b->m_Ints = {2, 1};
    EXPECT_FALSE(Field("Ints")->IsValueEqual(a, b));
}

TEST_F(FieldTest, ReferencesTakeTheCounterWordAndFindTheirTarget)
{
    auto* a = static_cast<CFieldTestAll*>(m_A.get());
    VELL_GUID guid;
    guid.m_guid.Data1 = 4242;
    m_B->SetGUID(guid);
    ASSERT_TRUE(ObjectTable::Register(*m_B));
    ASSERT_TRUE(Field("Ref")->FromString(a, GuidToString(guid), 5));
    EXPECT_EQ(a->m_Ref.GetGuid().m_word, 5u);
    EXPECT_TRUE(a->m_Ref.GetCache().expired());
    EXPECT_EQ(a->m_Ref.lock(), m_B);
    EXPECT_TRUE(Field("Ref")->IsReferenceTo(a, *m_B) == false); // the counter words differ
    // A reference locked as another class yields empty.
    reference_ptr<CFieldTestAll> typed;
    typed.SetGuid(m_B->GetGUID());
    EXPECT_EQ(typed.lock(), m_B);
    GuidMap map;
    VELL_GUID mapped;
    mapped.m_guid.Data1 = 7;
    map[guid] = mapped;
    Field("Ref")->RemapReferences(a, map);
    EXPECT_EQ(a->m_Ref.GetGuid().m_guid.Data1, 7u);
    ObjectTable::Unregister(*m_B);
}

TEST_F(FieldTest, InitFieldSetsEditorDefaultsByType)
{
    struct SCase
    {
        const char* field;
        float step;
        int precision;
        uint32_t variantKind;
    };
    const SCase cases[] = {
        {"Float", 0.01f, 2, 3},
        {"Double", 0.01f, 2, 4},
        {"Int", 1.0f, 0, 2},
        {"Vec2", 0.1f, 2, 8},
        {"Color", 0.1f, 2, 11},
        {"Char", 0.0f, 0, 0},
        {"String", 0.0f, 0, 6},
        {"Matrix4", 0.0f, 0, 0},
        {"Ints", 1.0f, 0, 0x82},
        // References keep the undeclared step and precision.
        {"Refs", FLT_MAX, -1, 0x87},
        {"Ref", FLT_MAX, -1, 7},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.field);
        auto field = Field(c.field);
        ASSERT_TRUE(field);
        EXPECT_FLOAT_EQ(field->GetStep(), c.step);
        EXPECT_EQ(field->GetPrecision(), c.precision);
        EXPECT_EQ(field->GetVariantKind(), c.variantKind);
    }
    // Text flags pick the string's editor; the combined name keys the field.
    auto all = m_Type->FindMemberByName("Render Channels", "All");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->GetFullName(), "Render Channels.All");
    EXPECT_EQ(all->GetVariantKind(), 14u);
    Field("Int") << FieldFlags{CFF_FILENAME};
    EXPECT_EQ(Field("Int")->GetFlags() & CFF_FILENAME, 0u);
    EXPECT_EQ(Field("Ints")->GetFlags() & CFF_0x20, uint32_t(CFF_0x20));
    EXPECT_EQ(Field("Ref")->GetBasicType(), uint32_t(BT_OBJECT_REFERENCE));
}

TEST_F(FieldTest, ValueInitialisationTestLooksForTheFillByte)
{
    auto* a = static_cast<CFieldTestAll*>(m_A.get());
    std::memset(&a->m_Int, 0xFE, sizeof(int));
    EXPECT_FALSE(Field("Int")->IsValueInitialized(a));
    reinterpret_cast<unsigned char*>(&a->m_Int)[0] = 0xFF;
    EXPECT_TRUE(Field("Int")->IsValueInitialized(a));
    EXPECT_TRUE(Field("String")->IsValueInitialized(a));
    EXPECT_TRUE(Field("Ints")->IsValueInitialized(a));
    EXPECT_TRUE(Field("Ref")->IsValueInitialized(a));
}

TEST_F(FieldTest, FlagFieldsShareOneWord)
{
    auto* a = static_cast<CFieldTestAll*>(m_A.get());
    auto flagA = Field("FlagA");
    auto flagB = Field("FlagB");
    EXPECT_EQ(flagA->GetFlagMask(), 1u);
    EXPECT_EQ(flagB->GetFlagMask(), 2u);
    EXPECT_FALSE(flagA->IsBinStorageAllowed());
    ASSERT_TRUE(flagB->FromString(a, "true"));
    EXPECT_EQ(a->m_Flags, 2u);
    std::string text;
    flagB->ToString(a, text);
    EXPECT_EQ(text, "1");
    // Copying one flag leaves the word's other bits.
    auto* b = static_cast<CFieldTestAll*>(m_B.get());
    b->m_Flags = 1;
    flagB->CopyValue(b, a);
    EXPECT_EQ(b->m_Flags, 3u);
    // The temporary bools come from a ring of sixteen.
    void* first = flagA->GetValuePtr(a);
    for (int i = 0; i < 15; ++i)
        flagA->GetValuePtr(a);
    EXPECT_EQ(flagA->GetValuePtr(a), first);
    VariantStorage storage;
    ASSERT_TRUE(flagB->BindVariant(a, storage));
    int asInt = 0;
    EXPECT_TRUE(storage.Get().Cast(asInt));
    EXPECT_EQ(asInt, 1);
}

TEST_F(FieldTest, LinkedFieldWithoutTargetHasNoValue)
{
    auto linked = Field("Linked");
    auto* a = static_cast<CFieldTestAll*>(m_A.get());
    uint32_t written = 0;
    EXPECT_EQ(Binary(*linked, written), std::vector<uint8_t>(8, 0));
    vec2 value{1, 2};
    EXPECT_FALSE(linked->SetValue(a, &value, 0));
    vec2 target;
    a->m_pLinked = &target;
    EXPECT_TRUE(linked->SetValue(a, &value, 0));
    EXPECT_EQ(target, value);
    a->m_pLinked = nullptr;
}

TEST_F(FieldTest, VectorTextAndElementOperations)
{
    auto ints = Field("Ints");
    auto* a = static_cast<CFieldTestAll*>(m_A.get());
    // Every piece is an element, empty ones included.
    ints->FromString(a, "1||2");
    EXPECT_EQ(a->m_Ints, (std::vector<int>{1, 0, 2}));
    ints->FromString(a, "");
    EXPECT_EQ(a->m_Ints, (std::vector<int>{0}));
    a->m_Ints = {3, 1, 2};
    EXPECT_FALSE(ints->MoveForward(a, 2));
    EXPECT_FALSE(ints->MoveBack(a, 0));
    EXPECT_TRUE(ints->MoveForward(a, 0));
    EXPECT_EQ(a->m_Ints, (std::vector<int>{1, 3, 2}));
    EXPECT_TRUE(ints->InsertEmpty(a, 3));
    EXPECT_EQ(a->m_Ints.back(), 0);
    EXPECT_FALSE(ints->InsertEmpty(a, 9));
    EXPECT_FALSE(ints->Erase(a, 9));
    EXPECT_FALSE(ints->SetElementString(a, 9, "1", 0));
    std::string text;
    EXPECT_FALSE(ints->GetElementString(a, 9, text));
    a->m_Ints.clear();
    EXPECT_FALSE(ints->PopBack(a));
    auto strings = Field("Strings");
    strings->FromString(a, "x|y");
    EXPECT_EQ(a->m_Strings, (std::vector<std::string>{"x", "y"}));
}

TEST_F(FieldTest, StoredVectorCountIsBoundedByTheStream)
{
    auto ints = Field("Ints");
    // A count of 12000 is reported but read when the bytes are there.
    std::vector<uint8_t> bytes = {0xE0, 0x2E, 0, 0};
    bytes.resize(4 + 12000 * 4, 0);
    test::ScopedLogCapture capture;
    EXPECT_EQ(ReadBinary(*ints, bytes, m_B.get()), 4u + 48000u);
    EXPECT_EQ(static_cast<CFieldTestAll*>(m_B.get())->m_Ints.size(), 12000u);
    EXPECT_EQ(capture.Count("ASSERTION FAILED: count < 10000 && \"Size < 10000\""), 1u);
    // A corrupt count never allocates beyond what the stream holds.
    EXPECT_EQ(ReadBinary(*ints, {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}, m_B.get()), 4u);
    EXPECT_EQ(static_cast<CFieldTestAll*>(m_B.get())->m_Ints.size(), 12000u);
}
} // namespace
} // namespace ox
