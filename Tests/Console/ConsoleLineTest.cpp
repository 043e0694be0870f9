// How a console line reaches a command: the command classes and their
// registration, resolution and its failures, the alias file, and "help".

#include "Console/CommandClasses.h"
#include "ConsoleFixture.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/RttiSystem.h"

#include <string>

namespace ox::test
{
namespace
{
using ConsoleLineTest = ConsoleFixture;

size_t CountConsoleCommands(const CClassTypeInfo& type)
{
    size_t count = 0;
    for (size_t i = 0; i < type.GetFunctionsCount(); ++i)
    {
        std::shared_ptr<CFunctionDef> function = type.GetFunction(i);
        count += function && function->IsStatic() && (function->GetFunctionFlags() & FF_CONSOLE) != 0;
    }
    return count;
}
} // namespace

TEST_F(ConsoleLineTest, CommandClassesRegisterTheirWordsUnderTheirAliases)
{
    struct SCase
    {
        const char* m_Name;
        const char* m_Alias;
        size_t m_Commands;
    };
    const SCase cases[] = {
        {"exec", "", 45},
        {"CAchievementsExec", "achiev", 5},
        {"CMemExec", "mem", 3},
        {"CSynergyExec", "synergy", 5},
        {"CMusicExec", "music", 2},
        {"CRTTISystemExec", "rtti", 2},
        {"CRendererExec", "renderer", 9},
        {"CSoundExec", "sound", 17},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::shared_ptr<CClassTypeInfo> type = FindClassByName(c.m_Name, false);
        ASSERT_TRUE(type);
        EXPECT_EQ(type->GetAliasName(), c.m_Alias);
        EXPECT_EQ(type->GetClassFlags(), 13u);
        EXPECT_EQ(CountConsoleCommands(*type), c.m_Commands);
        if (*c.m_Alias != 0)
        {
            EXPECT_EQ(FindClassByName(c.m_Alias, true), type);
        }
    }
}

TEST_F(ConsoleLineTest, LinesThatNameNothingRunnableLogTheirError)
{
    struct SCase
    {
        const char* m_Line;
        const char* m_Message; // empty: nothing is logged
    };
    const SCase cases[] = {
        {"achiev clr", "There is no static function named 'achiev' in 'exec'"},
        {"renderer.GAMMA 2.2", "There is no static function named 'GAMMA' in 'renderer'"},
        {"cdi", "There is no static function named 'cdi' in 'exec' that match given parameters"},
        {"nosuch.x", "There is no class named 'nosuch'"},
        {"::", ""},
        {"mem.", ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Line);
        ScopedLogCapture log;
        EXPECT_FALSE(Run(c.m_Line));
        const std::vector<std::string> lines = log.Messages();
        if (*c.m_Message == 0)
            EXPECT_TRUE(lines.empty());
        else
            EXPECT_EQ(lines, std::vector<std::string>{c.m_Message});
    }
}

TEST_F(ConsoleLineTest, ClassWordsAliasesAndSeparatorsReachTheSameDescriptor)
{
    ScopedLogCapture log;
    // "mem testfree" is the exec word "mem" with an ignored argument.
    EXPECT_TRUE(Run("mem testfree"));
    const std::unique_ptr<LogEntry> warning = log.Find("Ostra has not been compiled with mem manager");
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->verbosity, 2);

    m_Core->GetRenderer();
    EXPECT_TRUE(Run("renderer.gamma 2.2"));
    EXPECT_TRUE(Run("renderer.gammacorrection 2.2"));
    EXPECT_TRUE(Run("CRendererExec::gamma 2.2"));
    EXPECT_TRUE(Run("renderer.switch null"));
    EXPECT_TRUE(Run("renderer.Switch null"));
}

TEST_F(ConsoleLineTest, AliasFileReplacesArgumentsUpToItsFirstMalformedEntry)
{
    Make("Main Menu");
    Make("5");
    Make("z");
    exec::SetCurrentObject(m_MapRoot);
    WriteGameFile("aliasmap.txt", "start = \"Main Menu\"\nx = 5\ny 7\nz = 9\n");
    const std::string rootName = m_MapRoot->GetName();

    EXPECT_TRUE(Contains(Lines("cd start"), "cd: Entered 'Main Menu'"));
    exec::SetCurrentObject(m_MapRoot);
    EXPECT_TRUE(Contains(Lines("cd x"), "cd: Entered '5'"));
    exec::SetCurrentObject(m_MapRoot);
    // The entry after the one without "=" is not in force.
    EXPECT_TRUE(Contains(Lines("cd z"), "cd: Entered 'z'"));
    // Neither the command word nor the class word is replaced.
    exec::SetCurrentObject(m_MapRoot);
    WriteGameFile("aliasmap.txt", "cd = ls\n");
    EXPECT_TRUE(Contains(Lines("cd z"), "cd: Entered 'z'"));
}

// Whether "cd start" follows the alias "start" of a file padded to that size.
bool FollowsAliasFileOfSize(ConsoleFixture& fixture, size_t size)
{
    fixture.Make("Main Menu");
    exec::SetCurrentObject(fixture.m_MapRoot);
    std::string text = "start = \"Main Menu\"\n";
    text.resize(size, ' ');
    fixture.WriteGameFile("aliasmap.txt", text);
    return ConsoleFixture::Contains(fixture.Lines("cd start"), "cd: Entered 'Main Menu'");
}

TEST_F(ConsoleLineTest, AliasFileOfOneMebibyteIsRead)
{
    EXPECT_TRUE(FollowsAliasFileOfSize(*this, 1048576));
}

TEST_F(ConsoleLineTest, AliasFileOverOneMebibyteIsIgnored)
{
    EXPECT_FALSE(FollowsAliasFileOfSize(*this, 1048577));
}

TEST_F(ConsoleLineTest, AnEmptyQuotedWordIsAnArgument)
{
    exec::SetCurrentObject(m_MapRoot);
    EXPECT_EQ(Lines("cd \"\""),
              std::vector<std::string>{"cd: There is no child named '' in '" + m_MapRoot->GetName() + "'"});
}

// No argument conversion refuses a call: an unreadable word is its type's
// default (false, 0:0).
TEST_F(ConsoleLineTest, UnreadableArgumentsRunWithTheTypesDefault)
{
    m_Project->SetCurrentMap(m_Map);
    const struct
    {
        const char* m_Line;
        const char* m_Expected;
    } cases[] = {
        {"renderer.ficm yes", "Forced IB commit to 'false'"},
        {"cdm somewhere", "cdm: There is no active widget under 0:0"},
        {"cdm 7", "cdm: There is no active widget under 0:0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Line);
        ScopedLogCapture log;
        EXPECT_TRUE(Run(c.m_Line));
        EXPECT_TRUE(Contains(log.Messages(), c.m_Expected));
    }
}

TEST_F(ConsoleLineTest, HelpListsTheGlobalCommandsThenTheObjectsThenTheTypes)
{
    const std::vector<std::string> lines = Lines("help");
    ASSERT_GE(lines.size(), 47u);
    EXPECT_EQ(lines[0], "Ostra CE v1.11.8 in-game console help");
    EXPECT_EQ(lines[1], "    available global commands: ");
    EXPECT_EQ(lines[2], "    [00] = cd( string )");
    EXPECT_TRUE(Contains(lines, "    [04] = ls()"));
    EXPECT_TRUE(Contains(lines, "    [05] = ls( int32 )"));
    EXPECT_TRUE(Contains(lines, "    [02] = cdm( vec2 )"));
    EXPECT_TRUE(Contains(lines, "    [13] = getp( string , string )"));
    EXPECT_TRUE(Contains(lines, "    [34] = setgamespeed( float )"));
    EXPECT_EQ(lines[46], "    [44] = vid()");
    EXPECT_EQ(lines.size(), 47u); // no current object, no type word

    exec::SetCurrentObject(Make("A"));
    const std::vector<std::string> withType = Lines("help mem");
    auto objectHeading =
        std::find(withType.begin(), withType.end(), "    available commands for object 'A': ");
    ASSERT_NE(objectHeading, withType.end());
    EXPECT_EQ((objectHeading + 1)->rfind("    [00] = ", 0), 0u);
    auto typeHeading =
        std::find(withType.begin(), withType.end(), "    available static commands for type 'CMemExec': ");
    ASSERT_NE(typeHeading, withType.end());
    EXPECT_EQ(std::vector<std::string>(typeHeading + 1, withType.end()),
              (std::vector<std::string>{"    [00] = testfree()", "    [01] = leak()",
                                        "    [02] = leak( uint64 )"}));

    // A word that names no class ends after the object's list, silently.
    const std::vector<std::string> unknown = Lines("help nosuchclass");
    EXPECT_EQ(unknown.size(), withType.size() - 4);
}
} // namespace ox::test
