#include "RTTI/Variant.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiClass.h"
#include "RTTI/ValueTraits.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The names of the Cast targets the variant accepts, in interface order.
std::string Accepted(const ox::IVariant& variant)
{
    using namespace ox; // the target list names the types unqualified
    std::string names;
#define OX_TEST_TRY_CAST(T)                                                                                  \
    {                                                                                                        \
        T target{};                                                                                          \
        if (variant.Cast(target))                                                                            \
            names += std::string(names.empty() ? "" : " ") + #T;                                             \
    }
    OX_RTTI_CAST_TARGETS(OX_TEST_TRY_CAST)
#undef OX_TEST_TRY_CAST
    return names;
}

template <class T> std::shared_ptr<ox::IVariant> Own(const T& value)
{
    return std::make_shared<ox::CVariantValImpl<T>>(value);
}

// Reads value through a variant as a D; the cast must succeed.
template <class D, class S> D As(const S& value)
{
    D target{};
    EXPECT_TRUE(ox::CVariantImpl<S>(&value).Cast(target));
    return target;
}

ox::VELL_GUID MakeVariantGuid(uint32_t data1, uint32_t word)
{
    ox::VELL_GUID guid;
    guid.m_guid.Data1 = data1;
    guid.m_guid.Data4[7] = 9;
    guid.m_word = word;
    return guid;
}

std::shared_ptr<ox::CRttiClass> FakeVariantTarget(const std::shared_ptr<int>& owner)
{
    return std::shared_ptr<ox::CRttiClass>(owner, nullptr);
}

const char* const kNumberTargets =
    "char std::string bool double float uint64_t int64_t unsigned int int unsigned short short unsigned char";
} // namespace

TEST(Variant, ConversionTable)
{
    const unsigned int flagWord = 4;
    const unsigned short shortFlagWord = 4;
    struct Case
    {
        const char* viewed;
        std::shared_ptr<ox::IVariant> variant;
        std::string accepted;
    };
    const Case cases[] = {
        {"char", Own<char>('x'), kNumberTargets},
        {"unsigned char", Own<unsigned char>(1), kNumberTargets},
        {"short", Own<short>(1), kNumberTargets},
        {"unsigned short", Own<unsigned short>(1), kNumberTargets},
        {"int", Own<int>(1), kNumberTargets},
        {"unsigned int", Own<unsigned int>(1), kNumberTargets},
        {"int64", Own<int64_t>(1), kNumberTargets},
        {"uint64", Own<uint64_t>(1), kNumberTargets},
        {"float", Own<float>(1), kNumberTargets},
        {"double", Own<double>(1), kNumberTargets},
        {"bool", Own<bool>(true), "std::string bool"},
        {"string", Own<std::string>("1"),
         "TypeRefPtrBase CConstClassTypeInfoWeakPtr CConstClassTypeInfoPtr base_reference_ptr VELL_GUID "
         "color "
         "quaternion matrix4 matrix3 vec3 vec2i vec2 char std::string bool double float uint64_t int64_t "
         "unsigned int int unsigned short short unsigned char"},
        {"VELL_GUID", Own(ox::VELL_GUID()), "base_reference_ptr VELL_GUID std::string"},
        {"color", Own(ox::color()), "color std::string"},
        {"quaternion", Own(ox::quaternion()), "quaternion std::string"},
        {"matrix4", Own(ox::matrix4()), "matrix4 std::string"},
        {"matrix3", Own(ox::matrix3()), "matrix3 std::string"},
        {"vec3", Own(ox::vec3()), "vec3 std::string"},
        {"vec2i", Own(ox::vec2i()), "vec2i std::string"},
        {"vec2", Own(ox::vec2()), "vec2 std::string"},
        {"reference", Own(ox::base_reference_ptr()), "base_reference_ptr VELL_GUID std::string"},
        // A class reference also reads as itself, so that an owning copy can
        // set a class-reference field again.
        {"class reference", Own(ox::TypeRefPtrBase()), "TypeRefPtrBase std::string"},
        {"class pointer", Own(ox::CConstClassTypeInfoWeakPtr()), "CConstClassTypeInfoWeakPtr std::string"},
        {"flag", std::make_shared<ox::CFlagVariantImpl<unsigned int>>(&flagWord, 4u), kNumberTargets},
        {"short flag",
         std::make_shared<ox::CFlagVariantImpl<unsigned short>>(&shortFlagWord,
                                                                static_cast<unsigned short>(4)),
         kNumberTargets},
        {"invalid", std::make_shared<ox::CInvalidVariantImpl>(), ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Accepted(*c.variant), c.accepted) << c.viewed;
        EXPECT_EQ(c.variant->IsValid(), c.accepted != "") << c.viewed;
    }
}

TEST(Variant, NumbersConvertLikeTheLanguageAndSaturateFloats)
{
    EXPECT_EQ(As<unsigned char>(-1), 255);
    EXPECT_EQ(As<uint64_t>(-1), UINT64_MAX);
    EXPECT_TRUE(As<bool>(-1));
    EXPECT_FALSE(As<bool>(0));
    EXPECT_EQ(As<double>(0xFFFFFFFFu), 4294967295.0);
    EXPECT_EQ(As<int64_t>(0xFFFFFFFFu), 4294967295);     // zero-extended
    EXPECT_EQ(As<int64_t>(char(-1)), -1);                // sign-extended
    EXPECT_EQ(As<unsigned int>(short(-2)), 0xFFFFFFFEu); // sign-extended, then the bits
    EXPECT_EQ(As<int>(static_cast<unsigned char>(255)), 255);
    EXPECT_EQ(As<short>(70000), 70000 - 65536);           // the low 16 bits
    EXPECT_EQ(As<int>(int64_t(0x123456789)), 0x23456789); // the low 32 bits
    EXPECT_EQ(As<double>(UINT64_MAX), 18446744073709551616.0);
    EXPECT_EQ(As<float>(0.1), 0.1f);

    EXPECT_EQ(As<int>(-2.7f), -2);
    EXPECT_FALSE(As<bool>(0.0f));
    EXPECT_FALSE(As<bool>(-0.0));
    EXPECT_TRUE(As<bool>(0.5));
    EXPECT_EQ(As<unsigned char>(300.7), 44); // through int, then the low byte
    EXPECT_EQ(As<char>(-1.5f), char(-1));
    EXPECT_EQ(As<unsigned int>(3e9), 3000000000u);
    EXPECT_EQ(As<uint64_t>(1e19), 10000000000000000000u);

    // Beyond the target's range the result saturates, NaN reads as 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(As<int>(1e10), INT32_MAX);
    EXPECT_EQ(As<int>(-1e10f), INT32_MIN);
    EXPECT_EQ(As<int>(2147483647.9), INT32_MAX);
    EXPECT_EQ(As<int>(-2147483648.9), INT32_MIN);
    EXPECT_EQ(As<int>(nan), 0);
    EXPECT_EQ(As<unsigned int>(-2.7), 0u);
    EXPECT_EQ(As<unsigned int>(5e9f), UINT32_MAX);
    EXPECT_EQ(As<int64_t>(1e30), INT64_MAX);
    EXPECT_EQ(As<int64_t>(-1e30f), INT64_MIN);
    EXPECT_EQ(As<int64_t>(9223372036854775808.0), INT64_MAX);
    EXPECT_EQ(As<uint64_t>(18446744073709551616.0), UINT64_MAX);
    EXPECT_EQ(As<uint64_t>(-1.0), 0u);
    EXPECT_EQ(As<uint64_t>(float(INFINITY)), UINT64_MAX);
    EXPECT_EQ(As<short>(nan), 0);
    EXPECT_EQ(As<unsigned char>(1e20f), 255); // int saturates at 0x7FFFFFFF
}

TEST(Variant, TextInAndOut)
{
    EXPECT_EQ(As<std::string>(true), "1");
    EXPECT_EQ(As<std::string>(false), "0");
    EXPECT_EQ(As<std::string>(char(-1)), "-1");
    EXPECT_EQ(As<std::string>(short(32767)), "32767");
    EXPECT_EQ(As<std::string>(0.1), "0.1");
    EXPECT_EQ(As<std::string>(1e20), "1e+20");
    EXPECT_EQ(As<std::string>(ox::vec3{1, 2.5f, -3}), "1:2.5:-3");
    EXPECT_EQ(As<std::string>(int64_t(-5000000000)), "-5000000000");
    EXPECT_EQ(As<std::string>(MakeVariantGuid(1, 5)), "1:0:0:0:0:0:0:0:0:0:9");

    const std::string abc = "12abc";
    EXPECT_EQ(As<int>(abc), 0);
    EXPECT_TRUE(As<bool>(std::string(" true")));
    EXPECT_FALSE(As<bool>(std::string("yes")));
    EXPECT_EQ(As<char>(std::string("0x1F")), 31);
    EXPECT_EQ(As<unsigned char>(std::string("300")), 44);
    EXPECT_EQ(As<unsigned int>(std::string("-1")), UINT32_MAX);
    EXPECT_EQ(As<unsigned int>(std::string("4294967295")), UINT32_MAX);
    EXPECT_EQ(As<unsigned int>(std::string("0xFFFFFFFE")), UINT32_MAX - 1);
    EXPECT_EQ(As<unsigned int>(std::string("4294967296")), 0u);
    EXPECT_EQ(As<uint64_t>(std::string("-1")), UINT64_MAX);
    EXPECT_EQ(As<double>(std::string("0.1234567")), 0.1234567);
    EXPECT_EQ(As<ox::quaternion>(std::string("1:2")), (ox::quaternion{0, 0, 0, 1}));
    EXPECT_EQ(As<ox::matrix3>(std::string("1:2")), ox::matrix3());

    // Class names that no class has.
    ox::TypeRefPtrBase classRef;
    classRef.SetTypeGuid(MakeVariantGuid(3, 0).m_guid);
    EXPECT_TRUE(ox::CVariantValImpl<std::string>("NoSuchClassAnywhere").Cast(classRef));
    EXPECT_TRUE(classRef.IsEmpty());
    EXPECT_EQ(As<ox::CConstClassTypeInfoPtr>(std::string("NoSuchClassAnywhere")), nullptr);
    EXPECT_TRUE(As<ox::CConstClassTypeInfoWeakPtr>(std::string("NoSuchClassAnywhere")).expired());
}

TEST(Variant, ClassNames)
{
    ASSERT_TRUE(ox::test::EnsureRegistered());
    const ox::CConstClassTypeInfoPtr type = ox::CRttiClass::GetStaticTypeInfo();
    const std::string& name = type->GetName();

    EXPECT_EQ(As<ox::CConstClassTypeInfoPtr>(name), type);
    EXPECT_EQ(As<ox::CConstClassTypeInfoWeakPtr>(name).lock(), type);
    const ox::TypeRefPtrBase reference = As<ox::TypeRefPtrBase>(name);
    EXPECT_TRUE(ox::SameIdentity(reference.GetTypeGuid(), type->GetTypeGUID()));
    EXPECT_EQ(As<std::string>(reference), name);
    EXPECT_EQ(As<std::string>(ox::CConstClassTypeInfoWeakPtr(type)), name);

    // An owning copy of a class reference sets a class reference again.
    const std::shared_ptr<ox::CVariant> clone = ox::CVariantImpl<ox::TypeRefPtrBase>(&reference).Clone();
    ox::TypeRefPtrBase copy;
    ASSERT_TRUE(clone->Cast(copy));
    EXPECT_TRUE(ox::rtti::ValueEqual(copy, reference));
}

TEST(Variant, ReferencesAndIdentifiers)
{
    const auto owner = std::make_shared<int>(0);
    ox::base_reference_ptr reference;
    reference.SetGuid(MakeVariantGuid(1, 1));
    reference.SetCache(FakeVariantTarget(owner));

    // A GUID read as a reference keeps its counter word and has no target yet.
    ASSERT_TRUE(ox::CVariantValImpl<ox::VELL_GUID>(MakeVariantGuid(2, 7)).Cast(reference));
    EXPECT_TRUE(ox::SameRecord(reference.GetGuid(), MakeVariantGuid(2, 7)));
    EXPECT_TRUE(reference.GetCache().expired());

    // A reference read as a reference copies its cache too.
    reference.SetCache(FakeVariantTarget(owner));
    const ox::base_reference_ptr copy = As<ox::base_reference_ptr>(reference);
    EXPECT_TRUE(ox::SameRecord(copy.GetGuid(), MakeVariantGuid(2, 7)));
    EXPECT_FALSE(copy.GetCache().expired());
    EXPECT_TRUE(ox::SameRecord(As<ox::VELL_GUID>(reference), MakeVariantGuid(2, 7)));

    // Text gives the identifier with counter word 0 and no target.
    ASSERT_TRUE(ox::CVariantValImpl<std::string>("5:0:0:0:0:0:0:0:0:0:9").Cast(reference));
    EXPECT_TRUE(ox::SameRecord(reference.GetGuid(), MakeVariantGuid(5, 0)));
    EXPECT_TRUE(reference.GetCache().expired());
}

TEST(Variant, RefusedCastLeavesTheTargetAlone)
{
    ox::vec3 target{7, 8, 9};
    EXPECT_FALSE(ox::CVariantValImpl<ox::vec2>(ox::vec2{1, 2}).Cast(target));
    EXPECT_EQ(target, (ox::vec3{7, 8, 9}));
    int number = 5;
    EXPECT_FALSE(ox::CVariantValImpl<bool>(true).Cast(number));
    EXPECT_EQ(number, 5);
    std::string text = "kept";
    EXPECT_FALSE(ox::CInvalidVariantImpl().Cast(text));
    EXPECT_EQ(text, "kept");
    // A variant bound to nothing refuses instead of reading through null.
    EXPECT_FALSE(ox::CVariantImpl<int>(nullptr).Cast(number));
    EXPECT_EQ(ox::CVariantImpl<int>(nullptr).Clone(), nullptr);
}

TEST(Variant, FlagBits)
{
    struct Case
    {
        unsigned int word;
        unsigned int mask;
        int number;
    };
    const Case cases[] = {{0x0006, 0x0004, 1}, {0x0006, 0x0001, 0}, {0x8000, 0x8001, 1}, {0, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mask);
        const unsigned short shortWord = static_cast<unsigned short>(c.word);
        const ox::CFlagVariantImpl<unsigned int> wide(&c.word, c.mask);
        const ox::CFlagVariantImpl<unsigned short> narrow(&shortWord, static_cast<unsigned short>(c.mask));
        for (const ox::IVariant* variant : std::initializer_list<const ox::IVariant*>{&wide, &narrow})
        {
            int number = -1;
            bool flag = c.number == 0;
            std::string text;
            double real = -1;
            EXPECT_TRUE(variant->Cast(number));
            EXPECT_TRUE(variant->Cast(flag));
            EXPECT_TRUE(variant->Cast(text));
            EXPECT_TRUE(variant->Cast(real));
            EXPECT_EQ(number, c.number);
            EXPECT_EQ(flag, c.number != 0);
            EXPECT_EQ(text, c.number ? "1" : "0");
            EXPECT_EQ(real, c.number);

            // A clone is an owning bool variant holding the bit.
            const std::shared_ptr<ox::CVariant> clone = variant->Clone();
            ASSERT_NE(dynamic_cast<ox::CVariantValImpl<bool>*>(clone.get()), nullptr);
            bool cloned = c.number == 0;
            EXPECT_TRUE(clone->Cast(cloned));
            EXPECT_EQ(cloned, c.number != 0);
        }
    }
}

TEST(Variant, CloneOwnsACopy)
{
    int value = 3;
    const ox::CVariantImpl<int> bound(&value);
    const std::shared_ptr<ox::CVariant> clone = bound.Clone();
    value = 4;
    EXPECT_EQ(As<int>(value), 4);
    int read = 0;
    ASSERT_TRUE(clone->Cast(read));
    EXPECT_EQ(read, 3);
    EXPECT_EQ(ox::CInvalidVariantImpl().Clone(), nullptr);
}

TEST(Variant, CopyTo)
{
    constexpr unsigned kSize = sizeof(ox::CVariantValImpl<std::string>);
    alignas(std::max_align_t) unsigned char storage[kSize + alignof(std::max_align_t)];

    const ox::CVariantValImpl<std::string> owning(std::string(100, 'z'));
    EXPECT_FALSE(owning.CopyTo(storage, kSize - 1));
    EXPECT_TRUE(owning.CopyTo(nullptr, kSize));
    EXPECT_FALSE(owning.CopyTo(storage + 1, kSize)); // misaligned

    auto* original = new ox::CVariantValImpl<std::string>("copied");
    ASSERT_TRUE(original->CopyTo(storage, kSize));
    delete original;
    auto* copy = std::launder(reinterpret_cast<ox::IVariant*>(storage));
    std::string text;
    EXPECT_TRUE(copy->Cast(text));
    EXPECT_EQ(text, "copied");
    copy->~IVariant();

    // A copy of a bound variant views the same value.
    int value = 1;
    const ox::CVariantImpl<int> bound(&value);
    ASSERT_TRUE(bound.CopyTo(storage, sizeof(ox::CVariantImpl<int>)));
    auto* boundCopy = std::launder(reinterpret_cast<ox::IVariant*>(storage));
    value = 2;
    int read = 0;
    EXPECT_TRUE(boundCopy->Cast(read));
    EXPECT_EQ(read, 2);
    boundCopy->~IVariant();

    const unsigned int word = 1;
    const ox::CFlagVariantImpl<unsigned int> flag(&word, 1u);
    ASSERT_TRUE(flag.CopyTo(storage, kSize));
    auto* flagCopy = std::launder(reinterpret_cast<ox::IVariant*>(storage));
    EXPECT_TRUE(flagCopy->Cast(read));
    EXPECT_EQ(read, 1);
    flagCopy->~IVariant();

    EXPECT_FALSE(ox::CInvalidVariantImpl().CopyTo(storage, kSize));
}

TEST(VariantStorage, HoldsOneVariantAtATime)
{
    ox::VariantStorage storage;
    EXPECT_FALSE(storage.Get().IsValid());

    // Owning variants with heap data are destroyed when replaced (checked by
    // the leak sanitizer).
    storage.Emplace<ox::CVariantValImpl<std::string>>(std::string(200, 'a'));
    std::string text;
    EXPECT_TRUE(storage.Get().Cast(text));
    EXPECT_EQ(text.size(), 200u);

    const ox::matrix4 matrix;
    storage.Emplace<ox::CVariantImpl<ox::matrix4>>(&matrix);
    ox::matrix4 read;
    read.m[0] = 5;
    EXPECT_TRUE(storage.Get().Cast(read));
    EXPECT_EQ(read, matrix);

    storage.Emplace<ox::CVariantValImpl<ox::matrix4>>(matrix);
    storage.Emplace<ox::CInvalidVariantImpl>();
    EXPECT_FALSE(storage.Get().IsValid());
    storage.Emplace<ox::CVariantValImpl<std::string>>(std::string(300, 'b'));
}
