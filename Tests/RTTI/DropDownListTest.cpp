// Value lists of enumerated properties: typed entries, matching a property's
// current value, and the class-family lists.

#include "SchemaAndProperty/DropDownList.h"
#include "LogCapture.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/TypeInfo.h"
#include "RTTI/ValueText.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ox
{
// The family: CDdlTestBase has a hidden subclass (with a visible subclass of
// its own) and a deprecated subclass (whose subclass inherits the mark).
class CDdlTestBase : public CRttiClass
{
    OX_RTTI_CLASS(CDdlTestBase, CRttiClass)
public:
    int m_Mode = 0;
    double m_Ratio = 0.0;
    std::string m_Label;
    VELL_GUID m_Target;
};

class CDdlTestHidden : public CDdlTestBase
{
    OX_RTTI_CLASS(CDdlTestHidden, CDdlTestBase)
};

class CDdlTestUnderHidden : public CDdlTestHidden
{
    OX_RTTI_CLASS(CDdlTestUnderHidden, CDdlTestHidden)
};

class CDdlTestOld : public CDdlTestBase
{
    OX_RTTI_CLASS(CDdlTestOld, CDdlTestBase)
};

class CDdlTestOldChild : public CDdlTestOld
{
    OX_RTTI_CLASS(CDdlTestOldChild, CDdlTestOld)
};

OX_RTTI_IMPLEMENT(CDdlTestBase, "CDdlTestBase", 0)
OX_RTTI_IMPLEMENT(CDdlTestHidden, "CDdlTestHidden", CF_HIDDEN_IN_LISTS)
OX_RTTI_IMPLEMENT(CDdlTestUnderHidden, "CDdlTestUnderHidden", 0)
OX_RTTI_IMPLEMENT(CDdlTestOld, "CDdlTestOld", CF_DEPRECATED)
OX_RTTI_IMPLEMENT(CDdlTestOldChild, "CDdlTestOldChild", 0)

bool CDdlTestBase::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CDdlTestBase, m_Mode, "", "Mode"));
    type->AddField(OX_RTTI_FIELD(type, CDdlTestBase, m_Ratio, "Shape", "Ratio"));
    type->AddField(OX_RTTI_FIELD(type, CDdlTestBase, m_Label, "", "Label"));
    type->AddField(OX_RTTI_FIELD(type, CDdlTestBase, m_Target, "", "Target"));
    return true;
}

bool CDdlTestHidden::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CDdlTestUnderHidden::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CDdlTestOld::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CDdlTestOldChild::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
const char* const kNotFound = "Property value not found in DDL!";

// Entries as (value text, caption) pairs.
using EntryList = std::vector<std::pair<std::string, std::string>>;

VELL_GUID MakeGuid(uint32_t data1, uint32_t word)
{
    VELL_GUID guid;
    guid.m_guid.Data1 = data1;
    guid.m_guid.Data4[7] = 0x5A;
    guid.m_word = word;
    return guid;
}

class DropDownListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_Holder = CDdlTestBase::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "ddl");
        ASSERT_TRUE(m_Holder);
        m_Object = static_cast<CDdlTestBase*>(m_Holder.get());
    }

    std::shared_ptr<CClassField> Field(const char* group, const char* name)
    {
        return CDdlTestBase::GetStaticTypeInfo()->FindMemberByName(group, name);
    }

    static EntryList ReadEntries(const IDropDownList& list)
    {
        EntryList entries;
        for (size_t i = 0; i < list.GetCount(); ++i)
            entries.emplace_back(list.GetStringValue(i), list.GetCaption(i));
        return entries;
    }

    std::shared_ptr<CRttiClass> m_Holder;
    CDdlTestBase* m_Object = nullptr;
};

TEST_F(DropDownListTest, CreateAcceptsOnlyTheValueTypes)
{
    for (uint32_t code = BT_INT16; code <= BT_OBJECT_REFERENCE; ++code)
    {
        auto list = CDropDownList::Create(code);
        ASSERT_TRUE(list) << code;
        EXPECT_EQ(list->GetType(), code);
        EXPECT_EQ(list->GetCount(), 0u);
    }
    const std::pair<uint32_t, const char*> refused[] = {{BT_CHAR, "char"}, {BT_BOOL, "bool"},
                                                        {BT_VEC2, "vec2"}, {BT_INT64, "int64"},
                                                        {20, "20"},        {1000, "1000"}};
    for (const auto& [code, name] : refused)
    {
        test::ScopedLogCapture capture;
        EXPECT_EQ(CDropDownList::Create(code), nullptr) << code;
        EXPECT_EQ(CDropDownList::MakeShared(code), nullptr) << code;
        EXPECT_EQ(capture.Count(std::string("Creaing DDL with unsupported type: ") + name), 2u) << code;
        EXPECT_EQ(capture.Count("ASSERTION FAILED: false"), 2u) << code;
    }
    EXPECT_TRUE(CDropDownList::MakeShared(BT_STRING));
}

TEST_F(DropDownListTest, EntriesKeepValueTextAndCaptionTogether)
{
    auto ints = CDropDownList::Create(BT_INT32);
    ASSERT_TRUE(ints->AddInt(7, "Seven"));
    ASSERT_TRUE(ints->AddInt(-3, "Minus three"));
    EXPECT_EQ(ints->GetCount(), 2u);
    EXPECT_EQ(ints->GetIntValue(0), 7);
    EXPECT_EQ(ints->GetStringValue(0), "7");
    EXPECT_EQ(ints->GetCaption(0), "Seven");
    EXPECT_EQ(ints->GetIntValue(1), -3);
    EXPECT_EQ(ints->GetStringValue(1), "-3");

    auto doubles = CDropDownList::Create(BT_DOUBLE);
    ASSERT_TRUE(doubles->AddFloat(0.25, "Quarter"));
    EXPECT_EQ(doubles->GetFloatValue(0), 0.25);
    EXPECT_EQ(doubles->GetStringValue(0), "0.25");

    auto guids = CDropDownList::Create(BT_OBJECT_REFERENCE);
    const VELL_GUID guid = MakeGuid(12, 4);
    ASSERT_TRUE(guids->AddGuid(guid, "Target"));
    EXPECT_TRUE(SameRecord(guids->GetGuidValue(0), guid));
    EXPECT_EQ(guids->GetStringValue(0), GuidToString(guid));

    // A string list holds text only: the typed reads give nothing.
    auto strings = CDropDownList::Create(BT_STRING);
    ASSERT_TRUE(strings->AddString("left", "Left side"));
    EXPECT_EQ(strings->GetStringValue(0), "left");
    EXPECT_EQ(strings->GetCaption(0), "Left side");
    EXPECT_EQ(strings->GetIntValue(0), 0);
    EXPECT_EQ(strings->GetFloatValue(0), 0.0);
    EXPECT_TRUE(strings->GetGuidValue(0).IsEmpty());
}

TEST_F(DropDownListTest, ValuesOfAnotherTypeAreRefusedSoEntriesStayAligned)
{
    auto doubles = CDropDownList::Create(BT_FLOAT);
    ASSERT_TRUE(doubles->AddFloat(1.5, "A"));
    test::ScopedLogCapture capture;
    EXPECT_FALSE(doubles->AddInt(2, "B"));
    EXPECT_FALSE(doubles->AddString("x", "C"));
    EXPECT_FALSE(doubles->AddGuid(MakeGuid(1, 0), "D"));
    EXPECT_EQ(capture.Count("Cannot add an integer value to a DDL of type float"), 1u);
    ASSERT_TRUE(doubles->AddFloat(2.5, "E"));
    EXPECT_EQ(doubles->GetCount(), 2u);
    EXPECT_EQ(doubles->GetCaption(1), "E");
    EXPECT_EQ(doubles->GetFloatValue(1), 2.5);
    EXPECT_EQ(doubles->GetStringValue(1), "2.5");

    auto ints = CDropDownList::Create(BT_UINT16);
    EXPECT_FALSE(ints->AddFloat(1.0, "F"));
    EXPECT_EQ(ints->GetCount(), 0u);
}

TEST_F(DropDownListTest, ReadsPastTheLastEntryGiveDefaults)
{
    for (uint32_t code = BT_INT16; code <= BT_OBJECT_REFERENCE; ++code)
    {
        auto list = CDropDownList::Create(code);
        ASSERT_TRUE(list);
        list->AddInt(5, "i");
        list->AddFloat(5.0, "f");
        list->AddString("s", "s");
        list->AddGuid(MakeGuid(5, 5), "g");
        ASSERT_EQ(list->GetCount(), 1u) << code;
        for (size_t index : {size_t(1), size_t(1000), SIZE_MAX})
        {
            EXPECT_EQ(list->GetCaption(index), "") << code;
            EXPECT_EQ(list->GetStringValue(index), "") << code;
            EXPECT_EQ(list->GetIntValue(index), 0) << code;
            EXPECT_EQ(list->GetFloatValue(index), 0.0) << code;
            EXPECT_TRUE(list->GetGuidValue(index).IsEmpty()) << code;
        }
    }
}

TEST_F(DropDownListTest, ClearEmptiesEveryVectorAndKeepsTheType)
{
    auto list = CDropDownList::Create(BT_INT16);
    list->AddInt(1, "One");
    list->AddInt(2, "Two");
    list->Clear();
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_EQ(list->GetType(), uint32_t(BT_INT16));
    EXPECT_EQ(list->GetIntValue(0), 0);
    // The first entry after clearing is entry 0 in every vector.
    ASSERT_TRUE(list->AddInt(9, "Nine"));
    EXPECT_EQ(list->GetIntValue(0), 9);
    EXPECT_EQ(list->GetStringValue(0), "9");
    m_Object->m_Mode = 9;
    EXPECT_EQ(list->GetItemIndex(*m_Object, Field("", "Mode")), 0);
}

TEST_F(DropDownListTest, ItemIndexMatchesTheCurrentValueByType)
{
    auto ints = CDropDownList::Create(BT_INT32);
    ints->AddInt(3, "Three");
    ints->AddInt(7, "Seven");
    ints->AddInt(7, "Seven again");
    m_Object->m_Mode = 7;
    EXPECT_EQ(ints->GetItemIndex(*m_Object, Field("", "Mode")), 1);

    // Text lists compare the value as text.
    auto strings = CDropDownList::Create(BT_STRING);
    strings->AddString("left", "Left");
    strings->AddString("right", "Right");
    m_Object->m_Label = "right";
    EXPECT_EQ(strings->GetItemIndex(*m_Object, Field("", "Label")), 1);
    m_Object->m_Label = "Right";
    test::ScopedLogCapture capture;
    EXPECT_EQ(strings->GetItemIndex(*m_Object, Field("", "Label")), -1);
    EXPECT_EQ(capture.Count(kNotFound), 1u);
}

TEST_F(DropDownListTest, DoublesMatchOnlyExactly)
{
    for (uint32_t code : {uint32_t(BT_FLOAT), uint32_t(BT_DOUBLE)})
    {
        auto list = CDropDownList::Create(code);
        list->AddFloat(0.5, "Half");
        list->AddFloat(0.1, "Tenth");
        m_Object->m_Ratio = 0.1;
        EXPECT_EQ(list->GetItemIndex(*m_Object, Field("Shape", "Ratio")), 1) << code;
        // Both neighbours differ from 0.1 in the last bit only.
        for (double near : {std::nextafter(0.1, 1.0), std::nextafter(0.1, 0.0)})
        {
            m_Object->m_Ratio = near;
            test::ScopedLogCapture capture;
            EXPECT_EQ(list->GetItemIndex(*m_Object, Field("Shape", "Ratio")), -1) << code;
            EXPECT_EQ(capture.Count(kNotFound), 1u) << code;
        }
    }
}

TEST_F(DropDownListTest, GuidsMatchOnAllTwentyBytes)
{
    auto list = CDropDownList::Create(BT_GUID);
    list->AddGuid(MakeGuid(40, 1), "First");
    list->AddGuid(MakeGuid(41, 1), "Second");
    m_Object->m_Target = MakeGuid(41, 1);
    EXPECT_EQ(list->GetItemIndex(*m_Object, Field("", "Target")), 1);
    // Same identity, another counter word: not the same value.
    m_Object->m_Target = MakeGuid(41, 2);
    test::ScopedLogCapture capture;
    EXPECT_EQ(list->GetItemIndex(*m_Object, Field("", "Target")), -1);
    EXPECT_EQ(capture.Count(kNotFound), 1u);
}

TEST_F(DropDownListTest, ItemIndexOfAPropertyThatCannotBeReadIsMinusOne)
{
    auto ints = CDropDownList::Create(BT_INT32);
    ints->AddInt(0, "Zero");
    test::ScopedLogCapture capture;
    EXPECT_EQ(ints->GetItemIndex(*m_Object, nullptr), -1);
    EXPECT_EQ(capture.Count("Search for index in DDL without a property"), 1u);
    // The object's class has no such field: its value must not be taken for
    // the 0 of the first entry.
    CRttiClass plain;
    EXPECT_EQ(ints->GetItemIndex(plain, Field("", "Mode")), -1);
    EXPECT_EQ(capture.Count("Cannot read property 'Mode' of class 'CRttiClass' to search the DDL"), 1u);
    EXPECT_EQ(capture.Count(kNotFound), 0u);
}

TEST_F(DropDownListTest, ClassFamilyOfALeafHoldsNoneAndTheClass)
{
    auto list = CDropDownList::Create(BT_STRING);
    ASSERT_TRUE(FillDropDownListWithClasses(list.get(), "CDdlTestUnderHidden"));
    EXPECT_EQ(ReadEntries(*list),
              (EntryList{{"...", "..."}, {"CDdlTestUnderHidden", "CDdlTestUnderHidden"}}));
}

TEST_F(DropDownListTest, ClassFamilySkipsHiddenClassesAndMarksDeprecatedOnes)
{
    const EntryList none = {{"...", "..."}};
    const EntryList hiddenBranch = {{"CDdlTestUnderHidden", "CDdlTestUnderHidden"}};
    const EntryList oldBranch = {{"CDdlTestOld", "CDdlTestOld [DEPRECATED]"},
                                 {"CDdlTestOldChild", "CDdlTestOldChild [DEPRECATED]"}};

    // A hidden class itself is left out, its subclass is not.
    auto list = CDropDownList::Create(BT_STRING);
    ASSERT_TRUE(FillDropDownListWithClasses(list.get(), "CDdlTestHidden"));
    EntryList expected = none;
    expected.insert(expected.end(), hiddenBranch.begin(), hiddenBranch.end());
    EXPECT_EQ(ReadEntries(*list), expected);

    // Each subclass is followed by its own subtree; the order of the two
    // branches is the registry's.
    list->Clear();
    ASSERT_TRUE(FillDropDownListWithClasses(list.get(), "CDdlTestBase"));
    EntryList first = none;
    first.push_back({"CDdlTestBase", "CDdlTestBase"});
    EntryList second = first;
    first.insert(first.end(), hiddenBranch.begin(), hiddenBranch.end());
    first.insert(first.end(), oldBranch.begin(), oldBranch.end());
    second.insert(second.end(), oldBranch.begin(), oldBranch.end());
    second.insert(second.end(), hiddenBranch.begin(), hiddenBranch.end());
    const EntryList actual = ReadEntries(*list);
    EXPECT_TRUE(actual == first || actual == second) << ::testing::PrintToString(actual);
}

TEST_F(DropDownListTest, ClassFamilyNeedsAStringListAndAKnownClass)
{
    auto list = CDropDownList::Create(BT_STRING);
    test::ScopedLogCapture capture;
    EXPECT_FALSE(FillDropDownListWithClasses(nullptr, "CDdlTestBase"));
    EXPECT_FALSE(FillDropDownListWithClasses(list.get(), "CDdlTestNoSuchClass"));
    EXPECT_FALSE(FillDropDownListWithClasses(list.get(), ""));
    EXPECT_EQ(list->GetCount(), 0u);
    auto ints = CDropDownList::Create(BT_INT32);
    EXPECT_FALSE(FillDropDownListWithClasses(ints.get(), "CDdlTestBase"));
    EXPECT_EQ(ints->GetCount(), 0u);
}
} // namespace
} // namespace ox
