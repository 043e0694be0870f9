#include "RTTI/ValueText.h"

#include "RTTI/ClassRefPtr.h"
#include "RTTI/ReferencePtr.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
int Int(const std::string& text)
{
    return ox::StringToInt(text.data(), text.size());
}

int64_t Int64(const std::string& text)
{
    return ox::StringToInt64(text.data(), text.size());
}
} // namespace

TEST(ValueText, IntegerParsing)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"42", 42},
        {"  \t-17", -17},
        {"+5", 5},
        {"0x1F", 31},
        {"0X1f", 31},
        {" 0x10", 16},
        {"0xFFFFFFFF", -1},
        {"0x100000001", 1}, // hexadecimal is taken modulo 2^32
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},
        {"4294967295", 0}, // does not fit 32 signed bits
        {"12abc", 0},
        {"12 ", 0},
        {"0x", 0},
        {"0x1G", 0},
        {"0x1F ", 0},
        {"-0x1F", 0},
        {"", 0},
        {"   ", 0},
        {"abc", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Int(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(ox::StringToInt(nullptr, 0), 0);
    // The length bounds the text: nothing past it is read.
    EXPECT_EQ(ox::StringToInt("123", 2), 12);

    EXPECT_EQ(Int64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(Int64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(Int64("9223372036854775808"), 0);
    EXPECT_EQ(Int64("0xFFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(Int64("4294967295"), 4294967295);
    EXPECT_EQ(Int64("5x"), 0);
}

TEST(ValueText, NumberFormatting)
{
    EXPECT_EQ(ox::IntToString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(ox::Int64ToString(INT64_MIN), "-9223372036854775808");

    struct Case
    {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1234567, "0.123457"},  {0.1, "0.1"},       {1e20, "1e+20"}, {1e6, "1e+06"},
        {100000, "100000"},       {-3, "-3"},         {2.5, "2.5"},    {0, "0"},
        {1e-5, "1e-05"},          {0.0001, "0.0001"}, {-0.0, "-0"},    {INFINITY, "inf"},
        {1234567, "1.23457e+06"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ox::FloatToString(c.value), c.text) << c.value;
    // A float prints its own value, not the digits of its double expansion.
    EXPECT_EQ(ox::FloatToString(0.1f), "0.1");
}

TEST(ValueText, FloatParsing)
{
    struct Case
    {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"1.5", 1.5}, {"  -2", -2}, {"1e3", 1000}, {".5", 0.5}, {"1.5x", 0},
        {"1.5 ", 0},  {"", 0},      {"abc", 0},    {"1,5", 0},
    };
    for (const Case& c : cases)
    {
        const std::string text = c.text;
        EXPECT_EQ(ox::StringToFloat(text.data(), text.size()), float(c.expected)) << '"' << c.text << '"';
        EXPECT_EQ(ox::StringToDouble(text.data(), text.size()), c.expected) << '"' << c.text << '"';
    }
    // Out of range gives 0: 1e99 is too large for a float, not for a double.
    EXPECT_EQ(ox::StringToFloat("1e99", 4), 0.0f);
    EXPECT_EQ(ox::StringToDouble("1e99", 4), 1e99);
    EXPECT_EQ(ox::StringToDouble("1e999", 5), 0.0);
}

TEST(ValueText, BoolForms)
{
    EXPECT_EQ(ox::BoolToString(true), "1");
    EXPECT_EQ(ox::BoolToString(false), "0");

    struct Case
    {
        const char* text;
        bool ok;
        bool value;
    };
    const Case cases[] = {
        {"TRUE", true, true}, {"  false", true, false}, {"True", true, true},    {"1", true, true},
        {"0", true, false},   {"yes", false, false},    {"true ", false, false}, {"", false, false},
        {"2", false, false},  {"01", false, false},     {"truex", false, false},
    };
    for (const Case& c : cases)
    {
        const std::string text = c.text;
        bool value = !c.value; // a failed parse leaves it as it was
        EXPECT_EQ(ox::StringToBool(text.data(), text.size(), value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : !c.value) << '"' << c.text << '"';
    }
}

TEST(ValueText, GuidForm)
{
    ox::VELL_GUID guid;
    guid.m_guid.Data1 = 0x80000001;
    guid.m_guid.Data2 = 0xFFFF;
    guid.m_guid.Data3 = 2;
    for (int i = 0; i < 8; ++i)
        guid.m_guid.Data4[i] = uint8_t(250 + i % 6);
    guid.m_word = 77;
    const std::string text = ox::GuidToString(guid);
    // Data1 prints signed, the rest unsigned; the counter word is not written.
    EXPECT_EQ(text, "-2147483647:65535:2:250:251:252:253:254:255:250:251");

    const ox::VELL_GUID back = ox::StringToGuid(text.data(), text.size());
    EXPECT_TRUE(ox::SameIdentity(back, guid));
    EXPECT_EQ(back.m_word, 0u);

    struct Case
    {
        const char* text;
        bool empty;
    };
    const Case cases[] = {
        {"1:2:3:4:5:6:7:8:9:10", true},   // ten numbers
        {"1:2:3:4:5:6:7:8:9:10:", true},  // an empty eleventh
        {"1:2:3:4:5:6:7:8:9:x:11", true}, // one that is not a number
        {"", true},
        {"1:2:3:4:5:6:7:8:9:10:11:junk", false}, // text after the eleventh is ignored
        {"0x10:2:3:4:5:6:7:8:9:10:11", false},
    };
    for (const Case& c : cases)
    {
        const std::string caseText = c.text;
        EXPECT_EQ(ox::StringToGuid(caseText.data(), caseText.size()).IsEmpty(), c.empty)
            << '"' << c.text << '"';
    }

    // Each number is cut to its field's width.
    const std::string wide = "1:65537:-1:256:257:0:0:0:0:0:0";
    const ox::VELL_GUID cut = ox::StringToGuid(wide.data(), wide.size());
    EXPECT_EQ(cut.m_guid.Data2, 1);
    EXPECT_EQ(cut.m_guid.Data3, 0xFFFF);
    EXPECT_EQ(cut.m_guid.Data4[0], 0);
    EXPECT_EQ(cut.m_guid.Data4[1], 1);
}

TEST(ValueText, CompositeFormsAndFallbacks)
{
    EXPECT_EQ(ox::Vec2ToString({1.5f, -2.0f}), "1.5:-2");
    EXPECT_EQ(ox::PointToString({3, -4}), "3:-4");
    EXPECT_EQ(ox::Vec3ToString({1.0f, 2.5f, -3.0f}), "1:2.5:-3");
    EXPECT_EQ(ox::ColorToString({1.0f, 0.5f, 0.25f, 0.0f}), "1:0.5:0.25:0");
    EXPECT_EQ(ox::QuaternionToString({0.0f, 0.0f, 0.0f, 1.0f}), "0:0:0:1");
    EXPECT_EQ(ox::Matrix3ToString(ox::matrix3()), "1:0:0:0:1:0:0:0:1");
    EXPECT_EQ(ox::Matrix4ToString(ox::matrix4()), "1:0:0:0:0:1:0:0:0:0:1:0:0:0:0:1");

    auto vec2 = [](const std::string& t) { return ox::StringToVec2(t.data(), t.size()); };
    auto point = [](const std::string& t) { return ox::StringToPoint(t.data(), t.size()); };
    auto vec3 = [](const std::string& t) { return ox::StringToVec3(t.data(), t.size()); };
    auto color = [](const std::string& t) { return ox::StringToColor(t.data(), t.size()); };
    auto quat = [](const std::string& t) { return ox::StringToQuaternion(t.data(), t.size()); };
    auto mat3 = [](const std::string& t) { return ox::StringToMatrix3(t.data(), t.size()); };
    auto mat4 = [](const std::string& t) { return ox::StringToMatrix4(t.data(), t.size()); };

    EXPECT_EQ(vec2("1:2:3"), (ox::vec2{1, 2}));
    EXPECT_EQ(vec2(" 1: 2"), (ox::vec2{1, 2}));
    EXPECT_EQ(vec2("1"), (ox::vec2{0, 0}));
    EXPECT_EQ(vec2("1:"), (ox::vec2{0, 0}));
    EXPECT_EQ(vec2("1 :2"), (ox::vec2{0, 0}));
    EXPECT_EQ(vec2(""), (ox::vec2{0, 0}));
    EXPECT_EQ(point("7:-8"), (ox::vec2i{7, -8}));
    EXPECT_EQ(point("0x10:1"), (ox::vec2i{16, 1}));
    EXPECT_EQ(point("1.5:2"), (ox::vec2i{0, 0}));
    EXPECT_EQ(vec3("1:2:3"), (ox::vec3{1, 2, 3}));
    EXPECT_EQ(vec3("1::3"), (ox::vec3{1, 0, 3})); // an empty middle component reads as 0
    EXPECT_EQ(vec2(":5"), (ox::vec2{0, 5}));
    EXPECT_EQ(vec2("1.5: 2"), (ox::vec2{1.5f, 2}));
    EXPECT_EQ(vec2("1.5 : 2"), (ox::vec2{0, 0}));
    EXPECT_EQ(vec3("1:2:"), (ox::vec3{0, 0, 0}));
    EXPECT_EQ(color("1:2:3:4:5"), (ox::color{1, 2, 3, 4}));
    EXPECT_EQ(color("0.1:0.2:0.3:0.4"), (ox::color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(color("1:2:3"), (ox::color{0, 0, 0, 0}));
    EXPECT_EQ(quat("1:2:3:4"), (ox::quaternion{1, 2, 3, 4}));
    EXPECT_EQ(quat("1:2:3"), (ox::quaternion{0, 0, 0, 1}));
    EXPECT_EQ(quat("a:b:c:d"), (ox::quaternion{0, 0, 0, 1}));
    EXPECT_EQ(mat3("1:2:3:4:5:6:7:8"), ox::matrix3());
    ox::matrix3 nine;
    for (int i = 0; i < 9; ++i)
        nine.m[i] = float(i + 1);
    EXPECT_EQ(mat3("1:2:3:4:5:6:7:8:9"), nine);
    EXPECT_EQ(mat4("1:2:3"), ox::matrix4());
    const ox::matrix4 zero = mat4("0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0");
    for (float component : zero.m)
        EXPECT_EQ(component, 0.0f);

    // Written forms read back.
    const ox::matrix4 sample = mat4("1:-2:3.5:4:5:6:7:8:9:10:11:12:13:14:15:0.25");
    EXPECT_EQ(mat4(ox::Matrix4ToString(sample)), sample);
}

TEST(ValueText, WidthsAssignFormsAndConverters)
{
    // A uint with all bits set goes as -1 and comes back; its unsigned text is out of range.
    EXPECT_EQ(ox::IntToString(static_cast<int>(0xFFFFFFFFu)), "-1");
    EXPECT_EQ(static_cast<unsigned>(Int("-1")), 0xFFFFFFFFu);
    EXPECT_EQ(Int("4294967295"), 0);
    // Narrow targets keep the low bits.
    EXPECT_EQ(static_cast<unsigned char>(Int("300")), 44);
    EXPECT_EQ(static_cast<unsigned char>(Int("0x1FF")), 255);
    EXPECT_EQ(ox::FloatToStringByValue(1234567.0f), "1.23457e+06");
    EXPECT_EQ(ox::StringToFloat("1.23457e+06", 11), 1234570.0f);
    EXPECT_EQ(ox::DoubleFromString("0.5", 3), 0.5);

    std::string pin = "previous text";
    ox::IntToStringAssign(pin, -12);
    EXPECT_EQ(pin, "-12");
    ox::BoolToStringAssign(pin, true);
    EXPECT_EQ(pin, "1");
    ox::FloatToStringAssign(pin, 0.1);
    EXPECT_EQ(pin, "0.1");
    ox::Vec2ToStringAssign(pin, {1, 2});
    EXPECT_EQ(pin, "1:2");
    ox::VELL_GUID top;
    top.m_guid.Data1 = 0x80000000u;
    ox::GuidToStringAssign(pin, top);
    EXPECT_EQ(pin, "-2147483648:0:0:0:0:0:0:0:0:0:0");
    EXPECT_TRUE(ox::SameIdentity(ox::StringToGuid(pin.data(), pin.size()), top));

    struct Case
    {
        const char* text;
        bool value;
    };
    for (const Case& c : {Case{"TRUE", true}, Case{" 1", true}, Case{"true ", false}, Case{"yes", false},
                          Case{"on", false}, Case{"", false}})
    {
        bool slot = !c.value;
        EXPECT_TRUE(ox::ParseBoolInto(c.text, &slot));
        EXPECT_EQ(slot, c.value) << '"' << c.text << '"';
        EXPECT_EQ(ox::StringToBool(c.text, std::strlen(c.text)), c.value) << '"' << c.text << '"';
    }
    bool slot = true;
    EXPECT_TRUE(ox::ParseBoolInto(nullptr, &slot));
    EXPECT_FALSE(slot);

    const ox::base_reference_ptr reference = ox::StringToReference(pin.data(), pin.size());
    EXPECT_TRUE(ox::SameIdentity(reference.GetGuid(), top));
    EXPECT_TRUE(reference.GetCache().expired());
    EXPECT_TRUE(ox::StringToReference("1:2:3", 5).IsEmpty());
}

TEST(ValueText, ClassTypeNames)
{
    ASSERT_TRUE(ox::test::EnsureRegistered());
    const ox::TypeRefPtrBase type = ox::StringToClassType("CRttiClass", 10);
    EXPECT_FALSE(type.IsEmpty());
    EXPECT_EQ(ox::ClassTypeToString(type), "CRttiClass");
    EXPECT_TRUE(ox::StringToClassType("NoSuchClass", 11).IsEmpty());
    EXPECT_EQ(ox::ClassTypeToString(ox::TypeRefPtrBase()), "");
}
