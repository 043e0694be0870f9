// The direct stream form of reflected objects: the object record, field
// records of the current and the older kind, trigger records, function
// references with the older text signatures, and reading damaged records.

#include "FunctionInfo/Trigger.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/RangeStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/SignatureText.h"
#include "RTTI/TriggerDefImpl.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox
{
// Custom data: one string, written when it is not empty.
class CStreamTestBase : public CRttiClass
{
    OX_RTTI_CLASS(CStreamTestBase, CRttiClass)
public:
    bool HasCustomData(bool) const override { return !m_Custom.empty(); }
    bool SaveCustomData(IStreamWriter& writer) override
    {
        return writer.Write(m_Custom) == 4 + m_Custom.size();
    }
    bool LoadCustomData(IStreamReader& reader, const SLoadContext&) override
    {
        std::string text;
        if (reader.Read(text) != 4 + text.size())
            return false;
        m_Custom = text;
        return true;
    }

    std::string m_Custom;
};

class CStreamTestSink : public CRttiClass
{
    OX_RTTI_CLASS(CStreamTestSink, CRttiClass)
public:
    void OnValue(int value) { m_Values.push_back(value); }
    void Ping() { ++m_Pings; }
    void Other(int) {}

    std::vector<int> m_Values;
    int m_Pings = 0;
};

// Every value type the fields have, and two triggers.
class CStreamTestAll : public CStreamTestBase
{
    OX_RTTI_CLASS(CStreamTestAll, CStreamTestBase)
public:
    bool m_Bool = false;
    char m_Char = 0;
    unsigned char m_Byte = 0;
    short m_Short = 0;
    unsigned short m_UShort = 0;
    int m_Int = 0;
    unsigned int m_UInt = 0;
    int64_t m_Int64 = 0;
    uint64_t m_UInt64 = 0;
    float m_Float = 0;
    double m_Double = 0;
    std::string m_String;
    VELL_GUID m_Guid;
    vec2 m_Vec2;
    vec2i m_Vec2i;
    vec3 m_Vec3;
    color m_Color;
    quaternion m_Quaternion;
    matrix3 m_Matrix3;
    matrix4 m_Matrix4;
    reference_ptr<CStreamTestSink> m_Ref;
    ClassRefPtr<CStreamTestSink> m_Class;
    std::vector<int> m_Ints;
    std::vector<std::string> m_Strings;
    std::vector<float> m_Floats;
    std::vector<VELL_GUID> m_Guids;
    std::vector<reference_ptr<CStreamTestSink>> m_Refs;
    int m_Grouped = 0;
};

// The same kind of object as an older build declared it ...
class CStreamTestOld : public CStreamTestBase
{
    OX_RTTI_CLASS(CStreamTestOld, CStreamTestBase)
public:
    int m_Removed = 0;
    int m_Kept = 0;
    int m_Retyped = 0;
    std::string m_Tail;
};

// ... and as it is declared now: a field removed, one retyped, one turned
// into a vector, a trigger removed, and fields with long names.
class CStreamTestNew : public CStreamTestBase
{
    OX_RTTI_CLASS(CStreamTestNew, CStreamTestBase)
public:
    int m_Kept = 0;
    float m_Retyped = 0.5f;
    std::string m_Tail;
    std::vector<int> m_Items;
    VELL_GUID m_Owner;
    int m_Grouped = 0;
    int m_Long127 = 0;
    int m_Long300 = 0;
};

namespace
{
const std::string& LongName(size_t length)
{
    static const std::string s_127(127, 'n');
    static const std::string s_300(300, 'm');
    return length == 127 ? s_127 : s_300;
}
} // namespace

OX_RTTI_IMPLEMENT(CStreamTestBase, "CStreamTestBase", 0)
OX_RTTI_IMPLEMENT(CStreamTestSink, "CStreamTestSink", 0)
OX_RTTI_IMPLEMENT(CStreamTestAll, "CStreamTestAll", 0)
OX_RTTI_IMPLEMENT(CStreamTestOld, "CStreamTestOld", 0)
OX_RTTI_IMPLEMENT(CStreamTestNew, "CStreamTestNew", 0)

bool CStreamTestBase::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CStreamTestSink::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(MakeFunctionDef("OnValue", &CStreamTestSink::OnValue));
    type->AddFunction(MakeFunctionDef("Ping", &CStreamTestSink::Ping));
    type->AddFunction(MakeFunctionDef("Other", &CStreamTestSink::Other));
    return true;
}

bool CStreamTestAll::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Bool, "", "Bool"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Char, "", "Char"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Byte, "", "Byte"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Short, "", "Short"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_UShort, "", "UShort"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Int, "", "Int"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_UInt, "", "UInt"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Int64, "", "Int64"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_UInt64, "", "UInt64"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Float, "", "Float"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Double, "", "Double"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_String, "", "String"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Guid, "", "Guid"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Vec2, "", "Vec2"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Vec2i, "", "Vec2i"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Vec3, "", "Vec3"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Color, "", "Color"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Quaternion, "", "Quaternion"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Matrix3, "", "Matrix3"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Matrix4, "", "Matrix4"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Ref, "", "Ref"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Class, "", "Class"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Ints, "", "Ints"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Strings, "", "Strings"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Floats, "", "Floats"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Guids, "", "Guids"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Refs, "", "Refs"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestAll, m_Grouped, "Group", "Grouped"));
    type->AddTriggerDef(MakeTriggerDef<void(int)>("OnValue"));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnPing"));
    return true;
}

bool CStreamTestOld::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CStreamTestOld, m_Removed, "", "Removed"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestOld, m_Kept, "", "Kept"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestOld, m_Retyped, "", "Retyped"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestOld, m_Tail, "", "Tail"));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnGone"));
    type->AddTriggerDef(MakeTriggerDef<void(int)>("OnKept"));
    return true;
}

bool CStreamTestNew::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CStreamTestNew, m_Kept, "", "Kept"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestNew, m_Retyped, "", "Retyped"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestNew, m_Tail, "", "Tail"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestNew, m_Items, "", "Items"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestNew, m_Owner, "", "Owner"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestNew, m_Grouped, "Group", "Grouped"));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestNew, m_Long127, "", LongName(127)));
    type->AddField(OX_RTTI_FIELD(type, CStreamTestNew, m_Long300, "", LongName(300)));
    type->AddTriggerDef(MakeTriggerDef<void(int)>("OnKept"));
    return true;
}

namespace
{
// Hand-built records, little-endian.
class CBytes
{
public:
    CBytes& U8(uint8_t value)
    {
        m_Bytes.push_back(value);
        return *this;
    }
    CBytes& U16(uint16_t value) { return U8(uint8_t(value)).U8(uint8_t(value >> 8)); }
    CBytes& U32(uint32_t value) { return U16(uint16_t(value)).U16(uint16_t(value >> 16)); }
    CBytes& Str(std::string_view text)
    {
        U32(uint32_t(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return *this;
    }
    CBytes& Guid(const VELL_GUID& guid)
    {
        U32(guid.m_guid.Data1).U16(guid.m_guid.Data2).U16(guid.m_guid.Data3);
        m_Bytes.insert(m_Bytes.end(), guid.m_guid.Data4, guid.m_guid.Data4 + 8);
        return U32(guid.m_word);
    }
    CBytes& Raw(const std::vector<uint8_t>& bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A record whose size is patched when it ends.
    CBytes& Begin(uint8_t id, uint8_t version)
    {
        m_Open.push_back(m_Bytes.size());
        return U8(id).U8(version).U32(0);
    }
    CBytes& End()
    {
        const size_t start = m_Open.back();
        m_Open.pop_back();
        const uint32_t size = uint32_t(m_Bytes.size() - start);
        for (int i = 0; i < 4; ++i)
            m_Bytes[start + 2 + i] = uint8_t(size >> (8 * i));
        return *this;
    }
    // A kind-3 field record.
    CBytes& Field(std::string_view name, uint8_t typeCode, const std::vector<uint8_t>& value)
    {
        return Begin(1, 3).U32(0).Str(name).U8(typeCode).Raw(value).End();
    }
    // A kind-1 field record.
    CBytes& LegacyField(std::string_view first, std::string_view second, uint8_t code, uint8_t flags,
                        const std::vector<uint8_t>& value)
    {
        return Begin(1, 1).Str(first).Str(second).Str("ignored").U8(code).U8(flags).Raw(value).End();
    }

    std::vector<uint8_t> m_Bytes;

private:
    std::vector<size_t> m_Open;
};

std::vector<uint8_t> Int32(int32_t value)
{
    return CBytes().U32(uint32_t(value)).m_Bytes;
}

template <class T> std::shared_ptr<T> CreateNumbered(uint32_t id = 0)
{
    VELL_GUID guid;
    guid.m_guid.Data1 = id;
    guid.m_guid.Data2 = 0x5f0e; // this file's objects
    auto object = std::static_pointer_cast<T>(T::GetStaticTypeInfo()->CreateInstance(guid, "object"));
    if (object && id != 0)
        ObjectTable::Register(*object);
    return object;
}

std::shared_ptr<IStreamReader> ReaderOver(const std::vector<uint8_t>& bytes)
{
    auto stream = Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, false, nullptr);
    return Util::CreateStreamReader(stream, false);
}

class StreamFormTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::EnsureRegistered()); }

    void TearDown() override
    {
        for (const auto& object : m_Registered)
            ObjectTable::Unregister(*object);
    }

    template <class T> std::shared_ptr<T> Live(uint32_t id)
    {
        std::shared_ptr<T> object = CreateNumbered<T>(id);
        m_Registered.push_back(object);
        return object;
    }

    static std::vector<uint8_t> Save(CRttiClass& object)
    {
        auto stream = Util::CreateMemoryStream();
        auto writer = Util::CreateStreamWriter(stream, false);
        uint32_t bytes = 0;
        EXPECT_TRUE(object.Save(*writer, bytes));
        EXPECT_EQ(bytes, stream->GetSize());
        return std::vector<uint8_t>(stream->GetData(), stream->GetData() + stream->GetSize());
    }

    // Loads and checks that the reader stopped at the record's end.
    static bool Load(CRttiClass& object, const std::vector<uint8_t>& bytes, const SLoadContext& context = {})
    {
        auto reader = ReaderOver(bytes);
        uint32_t consumed = 0;
        const bool loaded = object.Load(*reader, context, consumed);
        EXPECT_EQ(consumed, reader->GetStream()->Tell());
        return loaded;
    }

    template <class Write> static std::vector<uint8_t> Written(Write write)
    {
        auto stream = Util::CreateMemoryStream();
        auto writer = Util::CreateStreamWriter(stream, false);
        EXPECT_TRUE(write(*writer));
        return std::vector<uint8_t>(stream->GetData(), stream->GetData() + stream->GetSize());
    }

    std::vector<std::shared_ptr<CRttiClass>> m_Registered;
};

TEST_F(StreamFormTest, GoldenBytesOfRecords)
{
    auto object = CreateNumbered<CStreamTestAll>();
    // Nothing to save: header, two zero counts and an empty custom-data size.
    EXPECT_EQ(Save(*object), (std::vector<uint8_t>{4, 2, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // One field: u32 reserved, the name, the saved type code, the value.
    object->m_Int = 0x01020304;
    const std::vector<uint8_t> withField =
        CBytes().Begin(4, 2).U16(1).U16(0).Field("Int", uint8_t(BT_INT32), {4, 3, 2, 1}).U32(0).End().m_Bytes;
    EXPECT_EQ(Save(*object), withField);
    EXPECT_EQ(withField.size(), 36u);

    // An empty connection, alone and inside a trigger record.
    EXPECT_EQ(Written([](IStreamWriter& writer) { return FunctionBase().SaveToStream(writer); }),
              (std::vector<uint8_t>{5, 2, 7, 0, 0, 0, 1}));
    std::shared_ptr<CTrigger> trigger = object->GetOrCreateTrigger("OnPing");
    ASSERT_TRUE(trigger);
    trigger->AddConnection();
    EXPECT_EQ(Written([&](IStreamWriter& writer) { return trigger->SaveToStream(writer); }),
              (std::vector<uint8_t>{6, 2, 17, 0, 0, 0, 1, 0, 0, 0, 5, 2, 7, 0, 0, 0, 1}));
}

TEST_F(StreamFormTest, BoolFieldsWordIsWrittenOnlyWhenNotZero)
{
    auto object = CreateNumbered<CStreamTestAll>();
    object->BoolFields() = 0x5;
    const std::vector<uint8_t> bytes = Save(*object);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{4, 2, 18, 0, 0, 0, 0, 0, 0, 0x80, 5, 0, 0, 0, 0, 0, 0, 0}));
    auto loaded = CreateNumbered<CStreamTestAll>();
    ASSERT_TRUE(Load(*loaded, bytes));
    EXPECT_EQ(loaded->GetBoolFields(), 0x5u);

    // Without the word the saved object's word was 0: the loaded one's is cleared.
    object->BoolFields() = 0;
    const std::vector<uint8_t> cleared = Save(*object);
    ASSERT_EQ(cleared.size(), 14u);
    EXPECT_EQ(cleared[9] & 0x80, 0);
    ASSERT_TRUE(Load(*loaded, cleared));
    EXPECT_EQ(loaded->GetBoolFields(), 0u);
}

TEST_F(StreamFormTest, EveryFieldTypeRoundTrips)
{
    struct SRow
    {
        const char* field;
        const char* text;
    };
    const SRow rows[] = {
        {"Bool", "1"},
        {"Char", "-7"},
        {"Byte", "200"},
        {"Short", "-32768"},
        {"UShort", "65535"},
        {"Int", "-123456"},
        {"UInt", "-1"},
        {"Int64", "-5000000000"},
        {"UInt64", "5000000000"},
        {"Float", "2.5"},
        {"Double", "0.125"},
        {"String", "some text"},
        {"Guid", "1:2:3:4:5:6:7:8:9:10:11"},
        {"Vec2", "1:-2"},
        {"Vec2i", "-3:4"},
        {"Vec3", "1:2.5:-3"},
        {"Color", "1:0:1:1"},
        {"Quaternion", "0:0:1:0"},
        {"Matrix3", "1:2:3:4:5:6:7:8:9"},
        {"Matrix4", "1:0:0:0:0:2:0:0:0:0:3:0:0:0:0:4"},
        {"Ref", "9:8:7:6:5:4:3:2:1:0:1"},
        {"Class", "CStreamTestSink"},
        {"Ints", "3|1|2"},
        {"Strings", "a||b"},
        {"Floats", "1|2.5"},
        {"Guids", "1:2:3:4:5:6:7:8:9:10:11|0:0:0:0:0:0:0:0:0:0:1"},
        {"Refs", "1:2:3:4:5:6:7:8:9:10:11"},
        {"Group.Grouped", "17"},
    };
    auto saved = CreateNumbered<CStreamTestAll>();
    const CClassTypeInfo& type = *CStreamTestAll::GetStaticTypeInfoRaw();
    for (const SRow& row : rows)
    {
        CClassField* field = type.FindFieldRaw(row.field);
        ASSERT_TRUE(field) << row.field;
        ASSERT_TRUE(field->FromString(saved.get(), row.text)) << row.field;
    }
    saved->m_Custom = "custom";
    const std::vector<uint8_t> bytes = Save(*saved);

    auto loaded = CreateNumbered<CStreamTestAll>();
    ASSERT_TRUE(Load(*loaded, bytes));
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.field);
        CClassField* field = type.FindFieldRaw(row.field);
        EXPECT_TRUE(field->IsValueEqual(saved.get(), loaded.get()));
        std::string savedText;
        std::string loadedText;
        field->ToString(saved.get(), savedText);
        field->ToString(loaded.get(), loadedText);
        EXPECT_EQ(loadedText, savedText);
    }
    EXPECT_EQ(loaded->m_Custom, "custom");
    // What was loaded saves to the same bytes.
    EXPECT_EQ(Save(*loaded), bytes);
}

TEST_F(StreamFormTest, TriggersAndConnectionsRoundTrip)
{
    auto sink = Live<CStreamTestSink>(1);
    auto source = CreateNumbered<CStreamTestAll>();
    ASSERT_TRUE(source->ConnectTriggerTo("OnValue", sink, "OnValue"));
    ASSERT_TRUE(source->ConnectTriggerTo("OnValue", sink, "OnValue"));
    ASSERT_TRUE(source->ConnectUniqueTriggerTo("OnPing", sink, "Ping"));
    ASSERT_TRUE(source->ConnectUniqueTriggerTo("OnPing", sink, "Ping"));
    const std::vector<uint8_t> bytes = Save(*source);

    auto loaded = CreateNumbered<CStreamTestAll>();
    SLoadContext context;
    context.m_CounterWord = 5;
    ASSERT_TRUE(Load(*loaded, bytes, context));
    ASSERT_TRUE(loaded->FindTrigger("OnValue"));
    ASSERT_TRUE(loaded->FindTrigger("OnPing"));
    EXPECT_EQ(loaded->FindTrigger("OnValue")->GetConnectionCount(), 2u);
    EXPECT_EQ(loaded->FindTrigger("OnPing")->GetConnectionCount(), 1u);
    std::shared_ptr<FunctionBase> connection = loaded->FindTrigger("OnValue")->GetConnection(0);
    EXPECT_EQ(connection->GetTarget().m_word, 5u); // the loading hierarchy's counter word
    EXPECT_EQ(connection->GetFunctionName(), "OnValue");

    auto typed = std::dynamic_pointer_cast<CTriggerImpl<void(int)>>(loaded->FindTrigger("OnValue"));
    ASSERT_TRUE(typed);
    typed->Fire(7);
    EXPECT_EQ(sink->m_Values, (std::vector<int>{7, 7}));
    EXPECT_EQ(loaded->FireTrigger("OnPing"), TR_CALLED);
    EXPECT_EQ(sink->m_Pings, 1);

    // Loading replaces the connections a trigger had; a replaced GUID leads
    // to the other object.
    auto other = Live<CStreamTestSink>(2);
    std::map<VELL_GUID, VELL_GUID, VellGuidIdentityLess> replacer{{sink->GetGUID(), other->GetGUID()}};
    context.m_GuidReplacer = &replacer;
    ASSERT_TRUE(Load(*loaded, bytes, context));
    EXPECT_EQ(loaded->FindTrigger("OnValue")->GetConnectionCount(), 2u);
    typed->Fire(3);
    EXPECT_EQ(other->m_Values, (std::vector<int>{3, 3}));
}

TEST_F(StreamFormTest, ConnectionsToMissingFunctionsStayEmpty)
{
    auto sink = Live<CStreamTestSink>(3);
    auto trigger = CStreamTestAll::GetStaticTypeInfoRaw()->FindTriggerDef("OnValue")->CreateTrigger();
    // A function the class no longer has, then one it has.
    const std::vector<uint8_t> bytes =
        CBytes()
            .Begin(6, 2)
            .U32(2)
            .Begin(5, 2)
            .U8(0)
            .Str("0.void Nope()")
            .Str("CStreamTestSink")
            .Guid(sink->GetGUID())
            .End()
            .Begin(5, 2)
            .U8(0)
            .Str(sink->GetTypeInfoRaw()->FindFunction("OnValue")->GetDecoratedName())
            .Str("CStreamTestSink")
            .Guid(sink->GetGUID())
            .End()
            .End()
            .m_Bytes;
    auto reader = ReaderOver(bytes);
    ASSERT_TRUE(trigger->Load(*reader, SLoadContext()));
    ASSERT_EQ(trigger->GetConnectionCount(), 2u);
    EXPECT_TRUE(trigger->GetConnection(0)->IsEmpty());
    EXPECT_FALSE(trigger->GetConnection(1)->IsEmpty());
    // The empty one saves back as an empty reference.
    const std::vector<uint8_t> saved =
        Written([&](IStreamWriter& writer) { return trigger->SaveToStream(writer); });
    EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 10, saved.begin() + 17),
              (std::vector<uint8_t>{5, 2, 7, 0, 0, 0, 1}));
}

TEST_F(StreamFormTest, WrongTriggerAndFunctionRecordsAreSkippedWhole)
{
    auto trigger = CStreamTestAll::GetStaticTypeInfoRaw()->FindTriggerDef("OnValue")->CreateTrigger();
    trigger->AddConnection();
    // A trigger record of version 1, then a sound one whose second connection
    // is a function record of an unknown version.
    const std::vector<uint8_t> bytes = CBytes()
                                           .Begin(6, 1)
                                           .U32(1)
                                           .Raw({5, 2, 7, 0, 0, 0, 1})
                                           .End()
                                           .Begin(6, 2)
                                           .U32(3)
                                           .Raw({5, 2, 7, 0, 0, 0, 1})
                                           .Begin(5, 3)
                                           .U8(0)
                                           .Str("anything")
                                           .End()
                                           .Raw({5, 2, 7, 0, 0, 0, 1})
                                           .End()
                                           .m_Bytes;
    test::ScopedLogCapture log;
    auto reader = ReaderOver(bytes);
    EXPECT_FALSE(trigger->Load(*reader, SLoadContext()));
    EXPECT_EQ(log.Count("Wrong trigger chunk 6,1"), 1u);
    EXPECT_EQ(trigger->GetConnectionCount(), 0u);
    EXPECT_EQ(reader->GetStream()->Tell(), 17u);
    EXPECT_FALSE(trigger->Load(*reader, SLoadContext()));
    EXPECT_EQ(log.Count("Wrong function chunk 5,3"), 1u);
    EXPECT_EQ(trigger->GetConnectionCount(), 3u);
    EXPECT_EQ(reader->GetStream()->Tell(), bytes.size());
}

TEST_F(StreamFormTest, OldDataLoadsIntoTheClassAsItIsNow)
{
    auto sink = Live<CStreamTestSink>(4);
    auto old = CreateNumbered<CStreamTestOld>();
    old->m_Removed = 1;
    old->m_Kept = 2;
    old->m_Retyped = 3;
    old->m_Tail = "tail";
    old->m_Custom = "custom";
    ASSERT_TRUE(old->ConnectTriggerTo("OnGone", sink, "Ping"));
    ASSERT_TRUE(old->ConnectTriggerTo("OnKept", sink, "OnValue"));
    const std::vector<uint8_t> bytes = Save(*old);

    test::ScopedLogCapture log;
    auto now = CreateNumbered<CStreamTestNew>();
    EXPECT_TRUE(Load(*now, bytes));
    EXPECT_EQ(now->m_Kept, 2);
    EXPECT_EQ(now->m_Retyped, 0.5f);
    EXPECT_EQ(log.Count("Incompatible type for CStreamTestNew::Retyped field - can't load"), 1u);
    EXPECT_EQ(now->m_Tail, "tail");
    EXPECT_EQ(now->m_Custom, "custom");
    std::unique_ptr<test::LogEntry> warning =
        log.Find("Trigger CStreamTestNew::OnGone not found during load");
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->letter, 'w');
    ASSERT_TRUE(now->FindTrigger("OnKept"));
    EXPECT_EQ(now->FindTrigger("OnKept")->GetConnectionCount(), 1u);
    EXPECT_FALSE(now->FindTrigger("OnGone"));
}

TEST_F(StreamFormTest, LegacyObjectAndFieldRecordsLoad)
{
    auto sink = Live<CStreamTestSink>(5);
    VELL_GUID owner;
    owner.m_guid.Data1 = 77;
    owner.m_word = 3;
    const std::vector<uint8_t> ownerBytes = CBytes().Guid(owner).m_Bytes;
    const std::vector<uint8_t> bytes =
        CBytes()
            .Begin(4, 1)
            .U16(7)
            .LegacyField("", "Kept", 0, 0, Int32(11))         // code 0: an int
            .LegacyField("", "Items", 0, 0, Int32(12))        // a single int into a vector
            .LegacyField("", "Tail", 4, 0x04, {0})            // marked as not to be loaded
            .LegacyField("", "Owner", 12, 0, ownerBytes)      // code 12: kind 1 (a GUID)
            .LegacyField("Grouped", "Group", 0, 0, Int32(13)) // name before group
            .LegacyField("", "Retyped", 0, 0, Int32(14))      // an int into a float field
            .Field("Kept", uint8_t(BT_INT32), Int32(15))      // a current record in an old object
            .U16(2)
            .Str("OnGone")
            .Raw({6, 2, 17, 0, 0, 0, 1, 0, 0, 0, 5, 2, 7, 0, 0, 0, 1})
            .Str("OnKept")
            .Begin(6, 2)
            .U32(1)
            .Begin(5, 1)
            .U8(0)
            .Str("void CStreamTestSink::OnValue(int32,)")
            .Guid(sink->GetGUID())
            .End()
            .End()
            .End()
            .m_Bytes;

    test::ScopedLogCapture log;
    auto now = CreateNumbered<CStreamTestNew>();
    now->BoolFields() = 0x3; // older records have no word: it stays
    now->m_Tail = "default";
    EXPECT_TRUE(Load(*now, bytes));
    EXPECT_EQ(now->m_Kept, 15);
    EXPECT_EQ(now->m_Items, (std::vector<int>{12}));
    EXPECT_EQ(now->m_Tail, "default");
    EXPECT_TRUE(SameRecord(now->m_Owner, owner));
    EXPECT_EQ(now->m_Grouped, 13);
    EXPECT_EQ(now->m_Retyped, 0.5f);
    EXPECT_EQ(log.Count("Incompatible type for CStreamTestNew::Retyped field - can't load"), 1u);
    EXPECT_EQ(log.Count("Trigger CStreamTestNew::OnGone not found during load"), 1u);
    EXPECT_EQ(now->GetBoolFields(), 0x3u);
    ASSERT_TRUE(now->FindTrigger("OnKept"));
    ASSERT_EQ(now->FindTrigger("OnKept")->GetConnectionCount(), 1u);
    EXPECT_EQ(now->FindTrigger("OnKept")->GetConnection(0)->GetFunctionName(), "OnValue");
}

TEST_F(StreamFormTest, LongFieldNamesLoad)
{
    auto object = CreateNumbered<CStreamTestNew>();
    object->m_Long127 = 127;
    object->m_Long300 = 300;
    const std::vector<uint8_t> bytes = Save(*object);
    auto loaded = CreateNumbered<CStreamTestNew>();
    ASSERT_TRUE(Load(*loaded, bytes));
    EXPECT_EQ(loaded->m_Long127, 127);
    EXPECT_EQ(loaded->m_Long300, 300);
}

// Every field record is read from its own bytes only: one of unexpected
// length, of an unknown id, or for a field the class lacks, does not shift
// the records after it.
TEST_F(StreamFormTest, FieldRecordsOfUnexpectedShapeDoNotShiftTheNextOnes)
{
    const std::vector<uint8_t> bytes = CBytes()
                                           .Begin(4, 2)
                                           .U16(6)
                                           .U16(0)
                                           .Field("Gone", uint8_t(BT_INT32), Int32(1))
                                           .Field("Kept", uint8_t(BT_INT32), {1, 0, 0, 0, 0xEE, 0xEE})
                                           .Field("Retyped", uint8_t(BT_FLOAT), {0, 0})
                                           .Begin(7, 3)
                                           .U32(0)
                                           .End()
                                           .Begin(1, 3)
                                           .U32(0) // cut off inside its name
                                           .End()
                                           .Field("Tail", uint8_t(BT_STRING), {3, 'e', 'n', 'd'})
                                           .U32(0)
                                           .End()
                                           .m_Bytes;
    test::ScopedLogCapture log;
    auto object = CreateNumbered<CStreamTestNew>();
    EXPECT_FALSE(Load(*object, bytes));
    EXPECT_EQ(object->m_Kept, 1);
    EXPECT_EQ(object->m_Retyped, 0.5f);
    EXPECT_EQ(log.Count("Wrong file chunk 7,3"), 1u);
    EXPECT_EQ(object->m_Tail, "end");
}

TEST_F(StreamFormTest, BrokenFramingFailsCleanly)
{
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t consumed;
    };
    const std::vector<uint8_t> wrongClass = CBytes().Begin(4, 3).U32(0xABCDEF).End().m_Bytes;
    const SCase cases[] = {
        {"another class version", wrongClass, 10},
        {"size smaller than the header", {4, 2, 5, 0, 0, 0, 0, 0}, 6},
        {"size past the stream", {4, 2, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}, 6},
        {"field record smaller than its header",
         CBytes().Begin(4, 2).U16(1).U16(0).Raw({1, 3, 3, 0, 0, 0}).U32(0).End().m_Bytes, 20},
        {"field record past the object",
         CBytes().Begin(4, 2).U16(1).U16(0).Raw({1, 3, 100, 0, 0, 0}).U32(0).End().m_Bytes, 20},
        {"more fields than records", CBytes().Begin(4, 2).U16(60000).U16(0).U32(0).End().m_Bytes, 14},
        {"trigger record past the object",
         CBytes().Begin(4, 2).U16(0).U16(1).Str("OnKept").Raw({6, 2, 200, 0, 0, 0}).U32(0).End().m_Bytes, 30},
        {"custom data past the object", CBytes().Begin(4, 2).U16(0).U16(0).U32(1000).End().m_Bytes, 14},
        {"bytes after the custom data", CBytes().Begin(4, 2).U16(0).U16(0).U32(0).U8(0).End().m_Bytes, 15},
    };
    test::ScopedLogCapture log;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = c.bytes;
        // A sound record follows: the reader must be able to go on with it.
        const size_t next = bytes.size();
        bytes.insert(bytes.end(), {4, 2, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        auto object = CreateNumbered<CStreamTestNew>();
        auto reader = ReaderOver(bytes);
        uint32_t consumed = 0;
        EXPECT_FALSE(object->Load(*reader, SLoadContext(), consumed));
        EXPECT_EQ(consumed, c.consumed);
        if (consumed == next)
        {
            EXPECT_TRUE(object->Load(*reader, SLoadContext(), consumed));
            EXPECT_EQ(consumed, 14u);
        }
    }
    EXPECT_EQ(log.Count("Wrong class chunk 4,3"), 1u);
}

TEST_F(StreamFormTest, TruncatedAndFlippedRecordsNeverCrash)
{
    auto sink = Live<CStreamTestSink>(6);
    auto saved = CreateNumbered<CStreamTestAll>();
    saved->m_Int = 5;
    saved->m_String = "text";
    saved->m_Ints = {1, 2, 3};
    saved->m_Custom = "custom";
    saved->BoolFields() = 1;
    ASSERT_TRUE(saved->ConnectTriggerTo("OnValue", sink, "OnValue"));
    const std::vector<uint8_t> bytes = Save(*saved);
    ASSERT_GT(bytes.size(), 100u);

    test::ScopedLogCapture log; // keeps the expected errors out of the output
    auto object = CreateNumbered<CStreamTestAll>();
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        EXPECT_FALSE(Load(*object, cut));
        // The same through a stream that is not read in place.
        auto memory = Util::CreateMemoryStream(cut.data(), uint32_t(cut.size()), false, false, nullptr);
        auto range = Util::CreateRangeStream(memory, 0, uint32_t(cut.size()), nullptr, true);
        if (range)
        {
            auto reader = Util::CreateStreamReader(range, false);
            uint32_t consumed = 0;
            EXPECT_FALSE(object->Load(*reader, SLoadContext(), consumed));
            EXPECT_LE(consumed, length);
        }
    }
    for (size_t offset = 0; offset < bytes.size(); ++offset)
    {
        for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)})
        {
            std::vector<uint8_t> damaged = bytes;
            damaged[offset] ^= flip;
            auto reader = ReaderOver(damaged);
            uint32_t consumed = 0;
            object->Load(*reader, SLoadContext(), consumed);
            EXPECT_LE(consumed, damaged.size());
        }
    }
}

TEST_F(StreamFormTest, LegacyFunctionRecordsBindThroughTheirTextSignature)
{
    auto sink = Live<CStreamTestSink>(7);
    auto trigger = CStreamTestAll::GetStaticTypeInfoRaw()->FindTriggerDef("OnValue")->CreateTrigger();
    std::shared_ptr<FunctionBase> connection = trigger->AddConnection();
    struct SCase
    {
        const char* text;
        bool loads;
        const char* bound; // the function bound, or null for an empty reference
    };
    const SCase cases[] = {
        {"void CStreamTestSink::OnValue(int32,)", true, "OnValue"},
        {"void CStreamTestSink::Other(int32,) const", true, "Other"},
        {"void CStreamTestSink::Ping()", true, "Ping"},
        {"void CStreamTestSink::Missing(int32,)", true, nullptr},
        {"void CStreamTestSink::OnValue(int32)", false, nullptr},
    };
    test::ScopedLogCapture log;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::vector<uint8_t> body = CBytes().U8(0).Str(c.text).Guid(sink->GetGUID()).m_Bytes;
        const std::vector<uint8_t> record = CBytes().Begin(5, 1).Raw(body).End().m_Bytes;
        auto reader = ReaderOver(record);
        EXPECT_EQ(connection->LoadFromStream(*reader, SLoadContext()), c.loads);
        EXPECT_EQ(connection->IsEmpty(), c.bound == nullptr);
        if (c.bound)
        {
            EXPECT_EQ(connection->GetFunctionName(), c.bound);
        }
        // The body alone.
        auto bodyReader = ReaderOver(body);
        EXPECT_EQ(connection->LoadFromStreamLegacy(*bodyReader, uint32_t(body.size()), SLoadContext()),
                  c.loads);
        EXPECT_EQ(connection->IsEmpty(), c.bound == nullptr);
    }
}

TEST(SignatureTextTest, ParsesTheOlderSignatureForm)
{
    ASSERT_TRUE(test::EnsureRegistered());
    struct SCase
    {
        const char* text;
        bool parses;
        const char* scope;
        const char* name;
        uint32_t args;
    };
    const SCase cases[] = {
        {"void CStreamTestSink::OnValue(int32,)", true, "CStreamTestSink", "OnValue", 1},
        {"void OnValue(int32,)", true, "", "OnValue", 1},
        {"void A::B::Run()", true, "A::B", "Run", 0},
        {"void Run() const", true, "", "Run", 0},
        {"const vec2 * Get(const string *,float,)", true, "", "Get", 2},
        {"void F(int32,int32,int32,int32,int32,int32,int32,int32,int32,int32,)", true, "", "F", 10},
        {"void F(int32,int32,int32,int32,int32,int32,int32,int32,int32,int32,int32,)", false, "", "", 0},
        {"void F(int32)", false, "", "", 0},       // the last argument needs its comma
        {"void A:F(int32,)", false, "", "", 0},    // a lone colon
        {"void A::(int32,)", false, "", "", 0},    // no name
        {"void F int32,", false, "", "", 0},       // no parenthesis
        {"void F(nosuchtype,)", false, "", "", 0}, // not registered
        {"nosuchtype F()", false, "", "", 0},      // not registered
        {"voidF()", false, "", "", 0},             // no return type
        {"void F(int32,) junk", false, "", "", 0}, // trailing text
        {"void F(int32,", false, "", "", 0},       // not closed
        {"", false, "", "", 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        SSignatureText parsed;
        ASSERT_EQ(ParseSignatureText(c.text, parsed), c.parses);
        if (!c.parses)
            continue;
        EXPECT_EQ(parsed.m_Scope, c.scope);
        EXPECT_EQ(parsed.m_Name, c.name);
        ASSERT_TRUE(parsed.m_Type);
        EXPECT_EQ(parsed.m_Type->GetArgsCount(), c.args);
    }
    SSignatureText pointer;
    ASSERT_TRUE(ParseSignatureText("const vec2 * Get(const string *,float,)", pointer));
    EXPECT_EQ(pointer.m_Type->GetSignature().m_Return.m_Qualifier, uint32_t(TQ_CONST | TQ_POINTER));
    EXPECT_EQ(pointer.m_Type->GetSignature().m_Args[0].m_Qualifier, uint32_t(TQ_CONST | TQ_POINTER));
    EXPECT_EQ(pointer.m_Type->GetSignature().m_Args[1].m_Qualifier, 0u);
    // The type of a declared function.
    SSignatureText declared;
    ASSERT_TRUE(ParseSignatureText("void CStreamTestSink::OnValue(int32,)", declared));
    EXPECT_TRUE(declared.m_Type->IsEqual(
        CStreamTestSink::GetStaticTypeInfoRaw()->FindFunction("OnValue")->GetType()));
}
} // namespace
} // namespace ox
