// The registry's map of renamed classes, read from "aliasmap.txt".

#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "RTTI/AliasMapFile.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/RttiSystem.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ox
{
class CAliasTestLamp : public CRttiClass
{
    OX_RTTI_CLASS(CAliasTestLamp, CRttiClass)
};

class CAliasTestDoor : public CRttiClass
{
    OX_RTTI_CLASS(CAliasTestDoor, CRttiClass)
};

OX_RTTI_IMPLEMENT(CAliasTestLamp, "CAliasTestLamp", 0)
OX_RTTI_IMPLEMENT(CAliasTestDoor, "CAliasTestDoor", 0)

bool CAliasTestLamp::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CAliasTestDoor::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
class AliasMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        CRTTISystem::Get()->SetDataFileOpener(
            [this](const std::string& name) -> std::shared_ptr<IStreamReader>
            {
                ++m_Opened[name];
                auto found = m_Files.find(name);
                if (found == m_Files.end())
                    return nullptr;
                const std::string& text = found->second;
                return Util::CreateStreamReader(
                    Util::CreateMemoryStream(text.data(), uint32_t(text.size()), false, true, nullptr),
                    false);
            });
    }
    void TearDown() override
    {
        CRTTISystem::Get()->SetDataFileOpener(nullptr);
        CRTTISystem::Get()->LoadAliasMap();
    }

    static std::string Found(const char* name)
    {
        auto type = CRTTISystem::Get()->FindTypeByName(name, false);
        return type ? type->GetName() : std::string();
    }

    std::map<std::string, std::string> m_Files;
    std::map<std::string, int> m_Opened;
};

TEST_F(AliasMapTest, LoadCustomTypesResolvesOldClassNamesFromTheFile)
{
    m_Files["aliasmap.txt"] = "// classes renamed since the first release\n"
                              "CAliasTestOldLamp = CAliasTestLamp\n"
                              "\"CAliasTest Door\" = CAliasTestDoor /* quoted: it holds a blank */\n"
                              "CAliasTestGone = CAliasTestNoSuchClass\n";
    EXPECT_EQ(Found("CAliasTestOldLamp"), "");
    test::ScopedLogCapture log;
    ASSERT_TRUE(CRTTISystem::Get()->LoadCustomTypes());
    EXPECT_EQ(m_Opened["aliasmap.txt"], 1);
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_EQ(Found("CAliasTestOldLamp"), "CAliasTestLamp");
    EXPECT_EQ(Found("CAliasTest Door"), "CAliasTestDoor");
    // An alias to a class that does not exist finds nothing; so does an
    // alias looked up with other letter case (the map is exact).
    EXPECT_EQ(Found("CAliasTestGone"), "");
    EXPECT_EQ(Found("caliastestoldlamp"), "");
    // The built-in rename table still comes first and registered names win.
    EXPECT_EQ(Found("CAliasTestLamp"), "CAliasTestLamp");

    // A reload after the file is gone forgets the aliases.
    m_Files.clear();
    ASSERT_TRUE(CRTTISystem::Get()->LoadCustomTypes());
    EXPECT_EQ(Found("CAliasTestOldLamp"), "");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AliasMapTest, AMalformedEntryIsReportedAndEndsTheMap)
{
    struct SCase
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"CAliasTestOldLamp = CAliasTestLamp\nCAliasTestOldDoor CAliasTestDoor\nCAliasTestX = "
         "CAliasTestDoor\n",
         "\"aliasmap.txt\", line 2: expected \"=\" in an entry name = value, found 'CAliasTestDoor'; this "
         "entry "
         "and the ones after it are ignored"},
        {"CAliasTestOldLamp = CAliasTestLamp\n\n42 = CAliasTestDoor\n",
         "\"aliasmap.txt\", line 3: expected a name in an entry name = value, found '42'; this entry and the "
         "ones after it are ignored"},
        {"CAliasTestOldLamp = CAliasTestLamp\nCAliasTestX =",
         "\"aliasmap.txt\", line 2: expected a value in an entry name = value, found the end of the file; "
         "this "
         "entry and the ones after it are ignored"},
    };
    for (const SCase& c : cases)
    {
        m_Files["aliasmap.txt"] = c.text;
        test::ScopedLogCapture log;
        CRTTISystem::Get()->LoadAliasMap();
        EXPECT_EQ(log.Count(c.message), 1u) << c.text;
        EXPECT_EQ(Found("CAliasTestOldLamp"), "CAliasTestLamp") << c.text;
        EXPECT_EQ(Found("CAliasTestX"), "") << c.text;
    }
}

TEST_F(AliasMapTest, AnOversizedFileIsNotRead)
{
    m_Files["aliasmap.txt"] = "CAliasTestOldLamp = CAliasTestLamp\n";
    CRTTISystem::Get()->LoadAliasMap();
    m_Files["aliasmap.txt"] = "CAliasTestOldDoor = CAliasTestDoor\n" + std::string(kMaxAliasMapFileSize, ' ');
    test::ScopedLogCapture log;
    CRTTISystem::Get()->LoadAliasMap();
    EXPECT_EQ(log.Count("\"aliasmap.txt\" has 1048611 bytes, more than the 1048576 allowed; it is not read"),
              1u);
    // What was read before stays in force.
    EXPECT_EQ(Found("CAliasTestOldDoor"), "");
    EXPECT_EQ(Found("CAliasTestOldLamp"), "CAliasTestLamp");
}
} // namespace
} // namespace ox
