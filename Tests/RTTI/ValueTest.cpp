#include "RTTI/Value.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiClass.h"
#include "RTTI/ValueText.h"
#include "RTTI/ValueTraits.h"
#include "RTTI/Variant.h"

#include "IO/IStream.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;
using GuidMap = std::map<ox::VELL_GUID, ox::VELL_GUID, ox::VellGuidIdentityLess>;

// A memory stream with a writer and a reader over it.
struct SStream
{
    explicit SStream(const Bytes& bytes = {})
        : stream(ox::Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), true, true, "values")),
          writer(ox::Util::CreateStreamWriter(stream, false)),
          reader(ox::Util::CreateStreamReader(stream, false))
    {
    }

    Bytes Contents()
    {
        const uint8_t* data = stream->GetData();
        return data ? Bytes(data, data + stream->GetSize()) : Bytes();
    }

    void Rewind() { stream->Seek(0, ox::STREAM_SEEK_BEGIN); }

    std::shared_ptr<ox::MemoryStream> stream;
    std::shared_ptr<ox::IStreamWriter> writer;
    std::shared_ptr<ox::IStreamReader> reader;
};

ox::VELL_GUID MakeGuid(uint32_t data1, uint32_t word = 0)
{
    ox::VELL_GUID guid;
    guid.m_guid.Data1 = data1;
    guid.m_guid.Data2 = 0xBEEF;
    guid.m_guid.Data3 = 7;
    for (uint8_t i = 0; i < 8; ++i)
        guid.m_guid.Data4[i] = uint8_t(i * 31);
    guid.m_word = word;
    return guid;
}

// A live cache entry for a reference; the target itself is never looked at.
std::shared_ptr<ox::CRttiClass> FakeTarget(const std::shared_ptr<int>& owner)
{
    return std::shared_ptr<ox::CRttiClass>(owner, nullptr);
}

ox::base_reference_ptr MakeReference(const ox::VELL_GUID& guid, const std::shared_ptr<ox::CRttiClass>& target)
{
    ox::base_reference_ptr reference;
    reference.SetGuid(guid);
    reference.SetCache(target);
    return reference;
}

// Everything one value type promises: its text form and parse, its binary
// form (exact byte count, read back), its equality, and that values and
// variants of the type copy, print and parse as the type itself does.
template <class T>
void CheckValueType(const char* name, const T& sample, const std::optional<T>& other, const std::string& text,
                    uint32_t binarySize)
{
    SCOPED_TRACE(name);
    using namespace ox::rtti;

    std::string printed = "previous";
    ToText(sample, printed);
    EXPECT_EQ(printed, text);
    T parsed{};
    FromText(text, parsed);
    EXPECT_TRUE(ValueEqual(parsed, sample));

    SStream stream;
    EXPECT_EQ(WriteBinary(*stream.writer, sample), binarySize);
    EXPECT_EQ(stream.stream->GetSize(), binarySize);
    if (kMaxBinarySize<T> != 0x1FFFFF && kMaxBinarySize<T> != 512)
    {
        EXPECT_EQ(kMaxBinarySize<T>, binarySize);
    }
    stream.Rewind();
    T read{};
    EXPECT_EQ(ReadBinary(*stream.reader, read), binarySize);
    EXPECT_TRUE(ValueEqual(read, sample));

    EXPECT_TRUE(ValueEqual(sample, sample));
    if (other)
    {
        EXPECT_FALSE(ValueEqual(sample, *other));
        EXPECT_FALSE(ValueEqual(*other, sample));
    }

    ox::CSimpleValue<T> value;
    ASSERT_TRUE(value.SetValue(&sample));
    const std::shared_ptr<ox::IValue> clone = value.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetValuePtr(), value.GetValuePtr());
    EXPECT_TRUE(ValueEqual(*static_cast<const T*>(clone->GetValuePtr()), sample));
    std::string valueText;
    EXPECT_TRUE(clone->ToString(valueText));
    EXPECT_EQ(valueText, text);
    ox::CSimpleValue<T> fresh;
    EXPECT_TRUE(fresh.FromString(text));
    EXPECT_TRUE(ValueEqual(*static_cast<const T*>(fresh.GetValuePtr()), sample));

    const ox::CVariantImpl<T> bound(&sample);
    std::string variantText;
    EXPECT_TRUE(bound.Cast(variantText));
    EXPECT_EQ(variantText, text);
    T fromVariant{};
    EXPECT_TRUE(ox::CVariantValImpl<std::string>(text).Cast(fromVariant));
    EXPECT_TRUE(ValueEqual(fromVariant, sample));
}

ox::matrix4 SampleMatrix4()
{
    ox::matrix4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = float(i) - 7.5f;
    return m;
}

ox::matrix3 SampleMatrix3()
{
    ox::matrix3 m;
    for (int i = 0; i < 9; ++i)
        m.m[i] = float(i) * 0.5f;
    return m;
}

ox::TypeRefPtrBase ClassRefWithGuid(uint32_t data1)
{
    ox::TypeRefPtrBase reference;
    reference.SetTypeGuid(MakeGuid(data1).m_guid);
    return reference;
}
} // namespace

TEST(ValueTypes, EveryTypePrintsParsesStoresComparesAndCopies)
{
    CheckValueType<bool>("bool", true, false, "1", 1);
    CheckValueType<char>("char", -5, 'a', "-5", 1);
    CheckValueType<unsigned char>("unsigned char", 200, 1, "200", 1);
    CheckValueType<short>("short", -30000, 2, "-30000", 2);
    CheckValueType<unsigned short>("unsigned short", 65535, 3, "65535", 2);
    CheckValueType<int>("int", -123456, 4, "-123456", 4);
    CheckValueType<unsigned int>("unsigned int", 0xFFFFFFFFu, 5, "-1", 4);
    CheckValueType<int64_t>("int64", -1234567890123, 6, "-1234567890123", 8);
    CheckValueType<uint64_t>("uint64", UINT64_MAX, 7, "-1", 8);
    CheckValueType<float>("float", 2.5f, 8.0f, "2.5", 4);
    CheckValueType<double>("double", -0.125, 9.0, "-0.125", 8);
    CheckValueType<std::string>("string", "a b:c", std::string("x"), "a b:c", 6);
    CheckValueType<ox::VELL_GUID>("VELL_GUID", MakeGuid(0x80000000), MakeGuid(1),
                                  "-2147483648:48879:7:0:31:62:93:124:155:186:217", 20);
    CheckValueType<ox::vec2>("vec2", {1.5f, -2}, ox::vec2{1.5f, 2}, "1.5:-2", 8);
    CheckValueType<ox::vec2i>("vec2i", {-3, 4}, ox::vec2i{3, 4}, "-3:4", 8);
    CheckValueType<ox::vec3>("vec3", {1, 2.5f, -3}, ox::vec3{1, 2.5f, 3}, "1:2.5:-3", 12);
    // Components that are multiples of 1/255 survive the packed colour word.
    CheckValueType<ox::color>("color", {1, 0.2f, 0, 0.4f}, ox::color{1, 0.2f, 0, 1}, "1:0.2:0:0.4", 4);
    CheckValueType<ox::quaternion>("quaternion", {0, 0.5f, 0, 1}, ox::quaternion{0, 0, 0, 1}, "0:0.5:0:1",
                                   16);
    CheckValueType<ox::matrix3>("matrix3", SampleMatrix3(), ox::matrix3(), "0:0.5:1:1.5:2:2.5:3:3.5:4", 36);
    CheckValueType<ox::matrix4>("matrix4", SampleMatrix4(), ox::matrix4(),
                                "-7.5:-6.5:-5.5:-4.5:-3.5:-2.5:-1.5:-0.5:0.5:1.5:2.5:3.5:4.5:5.5:6.5:7.5",
                                64);
    CheckValueType<ox::base_reference_ptr>("reference", MakeReference(MakeGuid(9), nullptr),
                                           MakeReference(MakeGuid(10), nullptr),
                                           "9:48879:7:0:31:62:93:124:155:186:217", 20);
    // No class is registered here: the class reference and pointer are empty,
    // which prints as the empty name and stores as one zero byte.
    CheckValueType<ox::TypeRefPtrBase>("class reference", ox::TypeRefPtrBase(), ClassRefWithGuid(3), "", 1);
    CheckValueType<ox::CConstClassTypeInfoWeakPtr>("class pointer", {}, std::nullopt, "", 1);
}

TEST(ValueTypes, ColorWordTruncatesAndClamps)
{
    struct Case
    {
        ox::color value;
        Bytes bytes; // blue, green, red, alpha
    };
    const Case cases[] = {
        {{1, 0.5f, 0.25f, 1}, {63, 127, 255, 255}}, // cut, not rounded
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        // Out of range and NaN: without the clamp 2 * 255 would carry into alpha.
        {{2, -1, NAN, 0.5f}, {0, 0, 255, 127}},
        {{INFINITY, -INFINITY, 1.0001f, 0.999f}, {255, 0, 255, 254}},
    };
    for (const Case& c : cases)
    {
        SStream stream;
        EXPECT_EQ(ox::rtti::WriteBinary(*stream.writer, c.value), 4u);
        EXPECT_EQ(stream.Contents(), c.bytes);
    }

    SStream stream({63, 127, 255, 255});
    ox::color read;
    EXPECT_EQ(ox::rtti::ReadBinary(*stream.reader, read), 4u);
    EXPECT_EQ(read.r, 1.0f);
    EXPECT_NEAR(read.g, 0.498f, 0.0005f);
    EXPECT_NEAR(read.b, 0.247f, 0.0005f);
    EXPECT_EQ(read.a, 1.0f);
}

TEST(ValueTypes, StringsUseACompactLength)
{
    {
        SStream stream;
        EXPECT_EQ(ox::rtti::WriteBinary(*stream.writer, std::string()), 1u);
        EXPECT_EQ(stream.Contents(), Bytes{0});
    }
    const std::string text(200, 'q');
    SStream stream;
    EXPECT_EQ(ox::rtti::WriteBinary(*stream.writer, text), 202u);
    const Bytes bytes = stream.Contents();
    ASSERT_EQ(bytes.size(), 202u);
    EXPECT_EQ(bytes[0], 0x80);
    EXPECT_EQ(bytes[1], 0xC8);
    EXPECT_EQ(bytes[2], 'q');
    stream.Rewind();
    std::string read;
    EXPECT_EQ(ox::rtti::ReadBinary(*stream.reader, read), 202u);
    EXPECT_EQ(read, text);

    // A longer length form than needed still reads.
    SStream padded({0xC0, 0x00, 0x02, 'h', 'i'});
    EXPECT_EQ(ox::rtti::ReadBinary(*padded.reader, read), 5u);
    EXPECT_EQ(read, "hi");
}

TEST(ValueTypes, CutOffOrMalformedBinaryKeepsTheValue)
{
    ox::test::ScopedLogCapture log;
    struct Case
    {
        const char* what;
        Bytes bytes;
        uint32_t consumed;
    };
    const Case strings[] = {
        {"text cut off", {0x05, 'a', 'b'}, 3},
        {"length cut off", {0x80}, 1},
        {"invalid length prefix", {0xF8, 0, 0, 0, 0, 0}, 1},
        {"nothing at all", {}, 0},
    };
    for (const Case& c : strings)
    {
        SStream stream(c.bytes);
        std::string value = "kept";
        EXPECT_EQ(ox::rtti::ReadBinary(*stream.reader, value), c.consumed) << c.what;
        EXPECT_EQ(value, "kept") << c.what;
    }
    EXPECT_GE(log.Entries().size(), 3u);

    SStream vecStream(Bytes(8, 0));
    ox::vec3 vec{1, 2, 3};
    EXPECT_EQ(ox::rtti::ReadBinary(*vecStream.reader, vec), 8u);
    EXPECT_EQ(vec, (ox::vec3{1, 2, 3}));

    SStream guidStream(Bytes(19, 0xEE));
    ox::VELL_GUID guid = MakeGuid(5, 6);
    EXPECT_EQ(ox::rtti::ReadBinary(*guidStream.reader, guid), 19u);
    EXPECT_TRUE(ox::SameRecord(guid, MakeGuid(5, 6)));

    SStream doubleStream(Bytes(5, 0xEE));
    double number = 1.5;
    EXPECT_EQ(ox::rtti::ReadBinary(*doubleStream.reader, number), 5u);
    EXPECT_EQ(number, 1.5);

    SStream matrixStream(Bytes(63, 0));
    ox::matrix4 matrix = SampleMatrix4();
    EXPECT_EQ(ox::rtti::ReadBinary(*matrixStream.reader, matrix), 63u);
    EXPECT_EQ(matrix, SampleMatrix4());
}

TEST(ValueTypes, EqualityIsNumericAndCoversTheWholeRecord)
{
    using ox::rtti::ValueEqual;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(ValueEqual(nan, nan));
    EXPECT_FALSE(ValueEqual(double(nan), double(nan)));
    EXPECT_TRUE(ValueEqual(0.0f, -0.0f));
    EXPECT_TRUE(ValueEqual(ox::vec3{0, 1, 2}, ox::vec3{-0.0f, 1, 2}));
    EXPECT_FALSE(ValueEqual(ox::vec3{nan, 1, 2}, ox::vec3{nan, 1, 2}));
    ox::matrix4 last;
    last.m[15] = 2;
    EXPECT_FALSE(ValueEqual(ox::matrix4(), last));
    EXPECT_TRUE(ValueEqual(ox::matrix4(), ox::matrix4()));
    ox::matrix4 withNan;
    withNan.m[5] = nan;
    EXPECT_FALSE(ValueEqual(withNan, withNan));

    // GUIDs and references compare the counter word too, never the cache.
    EXPECT_FALSE(ValueEqual(MakeGuid(1, 1), MakeGuid(1, 2)));
    const auto owner = std::make_shared<int>(0);
    EXPECT_FALSE(ValueEqual(MakeReference(MakeGuid(1, 1), nullptr), MakeReference(MakeGuid(1, 2), nullptr)));
    EXPECT_TRUE(
        ValueEqual(MakeReference(MakeGuid(1, 1), FakeTarget(owner)), MakeReference(MakeGuid(1, 1), nullptr)));
}

TEST(ValueTypes, ReferenceSettersEmptyTheCache)
{
    const auto owner = std::make_shared<int>(0);
    ox::base_reference_ptr reference = MakeReference(MakeGuid(1, 9), FakeTarget(owner));
    ASSERT_FALSE(reference.GetCache().expired());

    ox::rtti::FromText("1:2:3:4:5:6:7:8:9:10:11", reference);
    EXPECT_EQ(reference.GetGuid().m_guid.Data1, 1u);
    EXPECT_EQ(reference.GetGuid().m_word, 0u);
    EXPECT_TRUE(reference.GetCache().expired());

    SStream stream;
    ox::rtti::WriteBinary(*stream.writer, MakeGuid(3, 4));
    stream.Rewind();
    reference.SetCache(FakeTarget(owner));
    EXPECT_EQ(ox::rtti::ReadBinary(*stream.reader, reference), 20u);
    EXPECT_TRUE(ox::SameRecord(reference.GetGuid(), MakeGuid(3, 4)));
    EXPECT_TRUE(reference.GetCache().expired());

    // The counter word is part of the binary form, not of the text form.
    SStream guidStream;
    ox::rtti::WriteBinary(*guidStream.writer, MakeGuid(3, 4));
    guidStream.Rewind();
    ox::VELL_GUID guid;
    ox::rtti::ReadBinary(*guidStream.reader, guid);
    EXPECT_EQ(guid.m_word, 4u);
}

TEST(ValueTypes, RegisteredClassesGoByName)
{
    ASSERT_TRUE(ox::test::EnsureRegistered());
    const ox::CConstClassTypeInfoPtr type = ox::CRttiClass::GetStaticTypeInfo();
    ASSERT_NE(type, nullptr);
    ASSERT_FALSE(type->GetName().empty());
    const std::string& name = type->GetName();
    const uint32_t binarySize = uint32_t(1 + name.size());

    CheckValueType<ox::TypeRefPtrBase>("class reference", ox::TypeRefPtrBase(type), ox::TypeRefPtrBase(),
                                       name, binarySize);
    CheckValueType<ox::CConstClassTypeInfoWeakPtr>("class pointer", type, ox::CConstClassTypeInfoWeakPtr(),
                                                   name, binarySize);

    // Without a cached description the class is found by its GUID.
    ox::TypeRefPtrBase byGuid;
    byGuid.SetTypeGuid(type->GetTypeGUID());
    std::string text;
    ox::rtti::ToText(byGuid, text);
    EXPECT_EQ(text, name);
}

TEST(ValueTypes, UnknownClassNames)
{
    // By text a name that no class has gives an empty reference.
    ox::TypeRefPtrBase reference = ClassRefWithGuid(42);
    ox::rtti::FromText("NoSuchClassAnywhere", reference);
    EXPECT_TRUE(reference.IsEmpty());

    // From binary data it leaves the reference as it was, and says so.
    ox::test::ScopedLogCapture log;
    const std::string name = "NoSuchClassAnywhere";
    Bytes bytes{uint8_t(name.size())};
    bytes.insert(bytes.end(), name.begin(), name.end());
    reference = ClassRefWithGuid(42);
    SStream stream(bytes);
    EXPECT_EQ(ox::rtti::ReadBinary(*stream.reader, reference), bytes.size());
    EXPECT_TRUE(ox::rtti::ValueEqual(reference, ClassRefWithGuid(42)));
    EXPECT_FALSE(log.Entries().empty());

    // An empty name changes nothing.
    SStream empty({0});
    EXPECT_EQ(ox::rtti::ReadBinary(*empty.reader, reference), 1u);
    EXPECT_TRUE(ox::rtti::ValueEqual(reference, ClassRefWithGuid(42)));

    ox::CConstClassTypeInfoWeakPtr type;
    ox::rtti::FromText("NoSuchClassAnywhere", type);
    EXPECT_TRUE(type.expired());
    std::string text = "previous";
    ox::rtti::ToText(type, text);
    EXPECT_EQ(text, "");
}

// --- Values --------------------------------------------------------------------------------

namespace
{
std::vector<int> Ints(ox::IValue& value)
{
    return *static_cast<std::vector<int>*>(value.GetValuePtr());
}

std::string Text(const ox::IValue& value)
{
    std::string text = "previous";
    EXPECT_TRUE(value.ToString(text));
    return text;
}
} // namespace

TEST(VectorValue, TextJoinsWithBarsAndSkipsEmptyPieces)
{
    ox::CVectorValue<int> ints;
    EXPECT_EQ(Text(ints), "");
    struct Case
    {
        std::string text;
        std::vector<int> elements;
    };
    const Case cases[] = {
        {"", {}},
        {"|1||2|", {1, 2}},
        {"1|x|3", {1, 0, 3}},                // a piece that does not parse takes the fallback
        {std::string("1|2\0|3", 6), {1, 2}}, // the text ends at a zero character
        {"|||", {}},
        {" 7|0x10", {7, 16}},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(ints.PushBackString("99")); // cleared by FromString
        EXPECT_TRUE(ints.FromString(c.text));
        EXPECT_EQ(Ints(ints), c.elements) << '"' << c.text << '"';
    }
    ints.FromString("1|-2|3");
    EXPECT_EQ(Text(ints), "1|-2|3");

    ox::CVectorValue<std::string> strings;
    const std::vector<std::string> withEmpty = {"a", "", "b"};
    strings.SetValue(&withEmpty);
    EXPECT_EQ(Text(strings), "a||b");
    strings.FromString(Text(strings));
    EXPECT_EQ(*static_cast<std::vector<std::string>*>(strings.GetValuePtr()),
              (std::vector<std::string>{"a", "b"}));

    ox::CVectorValue<ox::vec2> vectors;
    vectors.FromString("1:2|3:4:5|6");
    EXPECT_EQ(Text(vectors), "1:2|3:4|0:0");
}

TEST(VectorValue, ElementOperations)
{
    ox::CVectorValue<int> value;
    const std::vector<int> start = {10, 20, 30};
    ASSERT_TRUE(value.SetValue(&start));
    EXPECT_EQ(value.GetSize(), 3u);

    EXPECT_FALSE(value.MoveForward(2)); // the last element
    EXPECT_FALSE(value.MoveBack(0));
    EXPECT_TRUE(value.MoveForward(0));
    EXPECT_EQ(Ints(value), (std::vector<int>{20, 10, 30}));
    EXPECT_TRUE(value.MoveBack(2));
    EXPECT_EQ(Ints(value), (std::vector<int>{20, 30, 10}));

    EXPECT_TRUE(value.InsertEmpty(3)); // at the count: appends
    EXPECT_TRUE(value.InsertString(0, "5"));
    EXPECT_TRUE(value.SetElementString(1, "0x21"));
    EXPECT_EQ(Ints(value), (std::vector<int>{5, 33, 30, 10, 0}));
    std::string element;
    EXPECT_TRUE(value.GetElementString(1, element));
    EXPECT_EQ(element, "33");
    EXPECT_TRUE(value.Erase(1));
    EXPECT_TRUE(value.PopBack());
    const int seven = 7;
    EXPECT_TRUE(value.PushBack(&seven));
    EXPECT_TRUE(value.Insert(1, &seven));
    EXPECT_TRUE(value.SetElement(0, &seven));
    int read = 0;
    EXPECT_TRUE(value.GetElement(3, &read));
    EXPECT_EQ(read, 10);
    EXPECT_EQ(Ints(value), (std::vector<int>{7, 7, 30, 10, 7}));
    EXPECT_TRUE(value.Resize(2));
    EXPECT_EQ(Ints(value), (std::vector<int>{7, 7}));
}

TEST(VectorValue, IndicesOutOfRangeChangeNothing)
{
    const std::vector<int> start = {1, 2};
    const int element = 9;
    std::string text = "untouched";
    int read = -1;
    const std::function<bool(ox::IValue&)> operations[] = {
        [&](ox::IValue& v) { return v.GetElementString(2, text); },
        [&](ox::IValue& v) { return v.InsertEmpty(3); },
        [&](ox::IValue& v) { return v.InsertString(3, "4"); },
        [&](ox::IValue& v) { return v.SetElementString(2, "4"); },
        [&](ox::IValue& v) { return v.Erase(2); },
        [&](ox::IValue& v) { return v.MoveForward(1); },
        [&](ox::IValue& v) { return v.MoveForward(0xFFFFFFFFu); },
        [&](ox::IValue& v) { return v.MoveBack(2); },
        [&](ox::IValue& v) { return v.GetElement(2, &read); },
        [&](ox::IValue& v) { return v.Insert(3, &element); },
        [&](ox::IValue& v) { return v.SetElement(2, &element); },
        [&](ox::IValue& v) { return v.SetElement(0, nullptr); },
        [&](ox::IValue& v) { return v.PushBack(nullptr); },
        [&](ox::IValue& v) { return v.GetElement(0, nullptr); },
        [&](ox::IValue& v) { return v.SetValue(nullptr); },
    };
    for (size_t i = 0; i < std::size(operations); ++i)
    {
        ox::CVectorValue<int> value;
        value.SetValue(&start);
        EXPECT_FALSE(operations[i](value)) << "operation " << i;
        EXPECT_EQ(Ints(value), start) << "operation " << i;
    }
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(read, -1);

    ox::CVectorValue<int> empty;
    EXPECT_FALSE(empty.PopBack());
    EXPECT_EQ(empty.GetSize(), 0u);
}

TEST(VectorValue, NewElementsTakeTheTypeDefault)
{
    ox::CVectorValue<ox::quaternion> quaternions;
    quaternions.Resize(1);
    quaternions.InsertEmpty(0);
    EXPECT_EQ(Text(quaternions), "0:0:0:0|0:0:0:0");

    ox::CVectorValue<ox::matrix4> matrices;
    matrices.Resize(1);
    EXPECT_EQ(static_cast<std::vector<ox::matrix4>*>(matrices.GetValuePtr())->at(0), ox::matrix4());
    // matrix3 has no default of its own; the identity is chosen, as for matrix4.
    ox::CVectorValue<ox::matrix3> matrices3;
    matrices3.Resize(1);
    EXPECT_EQ(static_cast<std::vector<ox::matrix3>*>(matrices3.GetValuePtr())->at(0), ox::matrix3());

    ox::CVectorValue<ox::base_reference_ptr> references;
    references.Resize(1);
    EXPECT_TRUE(static_cast<std::vector<ox::base_reference_ptr>*>(references.GetValuePtr())->at(0).IsEmpty());
}

TEST(SimpleValue, HasNoElements)
{
    ox::CSimpleValue<int> value;
    EXPECT_EQ(*static_cast<int*>(value.GetValuePtr()), 0);
    const int element = 1;
    int read = 0;
    std::string text;
    EXPECT_EQ(value.GetSize(), 0u);
    EXPECT_FALSE(value.GetElementString(0, text));
    EXPECT_FALSE(value.PushBackString("1"));
    EXPECT_FALSE(value.PopBack());
    EXPECT_FALSE(value.InsertEmpty(0));
    EXPECT_FALSE(value.InsertString(0, "1"));
    EXPECT_FALSE(value.SetElementString(0, "1"));
    EXPECT_FALSE(value.Resize(1));
    EXPECT_FALSE(value.Erase(0));
    EXPECT_FALSE(value.MoveForward(0));
    EXPECT_FALSE(value.MoveBack(1));
    EXPECT_FALSE(value.GetElement(0, &read));
    EXPECT_FALSE(value.PushBack(&element));
    EXPECT_FALSE(value.Insert(0, &element));
    EXPECT_FALSE(value.SetElement(0, &element));
    EXPECT_EQ(*static_cast<int*>(value.GetValuePtr()), 0);

    // Text that does not parse still succeeds, with the fallback.
    ox::CSimpleValue<ox::quaternion> quaternion(ox::quaternion{1, 2, 3, 4});
    EXPECT_TRUE(quaternion.FromString("not a quaternion"));
    EXPECT_EQ(Text(quaternion), "0:0:0:1");
    ox::CSimpleValue<bool> flag(true);
    EXPECT_TRUE(flag.FromString("yes"));
    EXPECT_EQ(Text(flag), "0");
}

TEST(ReferenceValues, RemapTakesTheMappedRecordAndAlwaysDropsTheCache)
{
    const auto owner = std::make_shared<int>(0);
    const std::vector<ox::base_reference_ptr> start = {MakeReference(MakeGuid(1, 11), FakeTarget(owner)),
                                                       MakeReference(MakeGuid(2, 22), FakeTarget(owner))};
    auto references = [](ox::IValue& value)
    { return *static_cast<std::vector<ox::base_reference_ptr>*>(value.GetValuePtr()); };

    ox::CVectorValue<ox::base_reference_ptr> vector;
    vector.SetValue(&start);
    vector.RemapReferences({});
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(ox::SameRecord(references(vector)[i].GetGuid(), start[i].GetGuid()));
        EXPECT_TRUE(references(vector)[i].GetCache().expired());
    }

    vector.SetValue(&start);
    // The map matches on the 16 identity bytes and hands over all 20.
    const GuidMap map = {{MakeGuid(2, 999), MakeGuid(7, 77)}};
    vector.RemapReferences(map);
    EXPECT_TRUE(ox::SameRecord(references(vector)[0].GetGuid(), MakeGuid(1, 11)));
    EXPECT_TRUE(ox::SameRecord(references(vector)[1].GetGuid(), MakeGuid(7, 77)));
    EXPECT_TRUE(references(vector)[1].GetCache().expired());

    ox::CSimpleValue<ox::base_reference_ptr> single(start[1]);
    single.RemapReferences(map);
    EXPECT_TRUE(ox::SameRecord(static_cast<ox::base_reference_ptr*>(single.GetValuePtr())->GetGuid(),
                               MakeGuid(7, 77)));

    // Other types hold no references.
    ox::CSimpleValue<ox::VELL_GUID> guid(MakeGuid(2, 1));
    guid.RemapReferences(map);
    EXPECT_TRUE(ox::SameRecord(*static_cast<ox::VELL_GUID*>(guid.GetValuePtr()), MakeGuid(2, 1)));
}

TEST(ReferenceValues, CloneCopiesRecordAndCacheAndIsIndependent)
{
    const auto owner = std::make_shared<int>(0);
    ox::CSimpleValue<ox::base_reference_ptr> value(MakeReference(MakeGuid(4, 5), FakeTarget(owner)));
    const std::shared_ptr<ox::IValue> clone = value.Clone();
    auto& copied = *static_cast<ox::base_reference_ptr*>(clone->GetValuePtr());
    EXPECT_TRUE(ox::SameRecord(copied.GetGuid(), MakeGuid(4, 5)));
    EXPECT_FALSE(copied.GetCache().expired());

    clone->FromString("9:9:9:9:9:9:9:9:9:9:9");
    EXPECT_TRUE(
        ox::SameRecord(static_cast<ox::base_reference_ptr*>(value.GetValuePtr())->GetGuid(), MakeGuid(4, 5)));
}
