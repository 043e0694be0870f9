// Console command lines: tokenizer, class and function resolution, overload
// choice, argument aliases and the current object.

#include "RTTI/RttiCmdLine.h"
#include "LogCapture.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/RttiCommon.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
namespace
{
std::vector<std::string> g_Calls;

void Record(std::string text)
{
    g_Calls.push_back(std::move(text));
}
} // namespace

// Named "exec" through its alias: the class of function-only commands.
class CCmdTestExec : public CRttiClass
{
    OX_RTTI_CLASS(CCmdTestExec, CRttiClass)
public:
    static void Ping(int a, int b) { Record("exec.Ping " + std::to_string(a) + " " + std::to_string(b)); }
    static void Say(const std::string& text) { Record("exec.Say " + text); }
    static std::string Echo(const std::string& text) { return text; }
    static void Quiet() { Record("exec.Quiet"); }
    static void OverOne(int a) { Record("Over1 " + std::to_string(a)); }
    static void OverTwo(int a, int b) { Record("Over2 " + std::to_string(a) + " " + std::to_string(b)); }
    static void Hidden() { Record("exec.Hidden"); }
};

class CCmdTestFoo : public CRttiClass
{
    OX_RTTI_CLASS(CCmdTestFoo, CRttiClass)
public:
    static void Bar(int a, int b) { Record("Foo.Bar " + std::to_string(a) + " " + std::to_string(b)); }
};

class CCmdTestObject : public CRttiClass
{
    OX_RTTI_CLASS(CCmdTestObject, CRttiClass)
public:
    void Ping(int a, int b) { Record("object.Ping " + std::to_string(a) + " " + std::to_string(b)); }
};

OX_RTTI_IMPLEMENT(CCmdTestExec, "CCmdTestExec", 0)
OX_RTTI_IMPLEMENT(CCmdTestFoo, "CCmdTestFoo", 0)
OX_RTTI_IMPLEMENT(CCmdTestObject, "CCmdTestObject", 0)

bool CCmdTestExec::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCmdTestExec;
    type->SetAliasName("exec");
    type->AddFunction(MakeFunctionDef("Ping", &C::Ping, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Say", &C::Say, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Echo", &C::Echo, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Quiet", &C::Quiet, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Over", &C::OverOne, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Over", &C::OverTwo, FF_CONSOLE));
    type->AddFunction(MakeFunctionDef("Hidden", &C::Hidden));
    return true;
}

bool CCmdTestFoo::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(MakeFunctionDef("Bar", &CCmdTestFoo::Bar, FF_CONSOLE));
    return true;
}

bool CCmdTestObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(MakeFunctionDef("Ping", &CCmdTestObject::Ping, FF_CONSOLE));
    return true;
}

namespace
{
class RttiCmdLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        g_Calls.clear();
        m_Services.m_GetCurrentObject = [this] { return m_Current; };
        m_Services.m_GetFileSize = [this](const char* name) -> int64_t
        {
            auto found = m_Files.find(name);
            if (found == m_Files.end())
                return -1;
            return m_ReportedSize >= 0 ? m_ReportedSize : static_cast<int64_t>(found->second.size());
        };
        m_Services.m_ReadFile = [this](const char* name, char* buffer, size_t size)
        {
            auto found = m_Files.find(name);
            if (found == m_Files.end() || found->second.size() < size)
                return false;
            found->second.copy(buffer, size);
            return true;
        };
    }

    bool Run(const std::string& command) { return CRttiCmdLine::ExecuteCommand(command, {}, m_Services); }

    SRttiConsoleServices m_Services;
    std::shared_ptr<CRttiClass> m_Current;
    std::map<std::string, std::string> m_Files;
    int64_t m_ReportedSize = -1;
};

struct STokenCase
{
    const char* text;
    std::vector<std::pair<ERttiTokenKind, std::string>> tokens;
};

std::vector<std::pair<ERttiTokenKind, std::string>> Tokenize(const char* text)
{
    CRttiTokenizer tokenizer(text);
    std::vector<std::pair<ERttiTokenKind, std::string>> tokens;
    SRttiToken token;
    while (tokenizer.NextToken(token))
        tokens.emplace_back(token.m_Kind, token.m_Text);
    return tokens;
}
} // namespace

TEST(RttiTokenizerTest, SplitsTextIntoTokens)
{
    const ERttiTokenKind W = RTK_WORD;
    const ERttiTokenKind N = RTK_NUMBER;
    const ERttiTokenKind P = RTK_PUNCTUATION;
    const STokenCase cases[] = {
        {"Foo.Bar 1 2", {{W, "Foo"}, {P, "."}, {W, "Bar"}, {N, "1"}, {N, "2"}}},
        {"-5", {{N, "-5"}}},
        {"- 5", {{P, "-"}, {N, "5"}}},
        {"a-b", {{W, "a"}, {P, "-"}, {W, "b"}}},
        {"0x1F 2.5 3f 7.", {{N, "0x1F"}, {N, "2.5"}, {N, "3f"}, {N, "7"}, {P, "."}}},
        {"true FALSE trueX true.", {{N, "true"}, {N, "FALSE"}, {W, "trueX"}, {N, "true"}, {P, "."}}},
        {"<<= ... .. :: @", {{P, "<<="}, {P, "..."}, {P, ".."}, {P, "::"}, {P, "@"}}},
        {"\"a b:c\" \"\" x", {{W, "a b:c"}, {W, ""}, {W, "x"}}},
        {"\"q\\\"x\\n\\z\"", {{W, "q\"x\n"}}},
        {"a // note\nb /* c \n d */ e", {{W, "a"}, {W, "b"}, {W, "e"}}},
        {"\"open\nnext", {{W, "open"}, {W, "next"}}},
        {"word\\", {}}, // a backslash at the end is malformed
        {"Door-2 \"Door-2\"", {{W, "Door"}, {P, "-"}, {N, "2"}, {W, "Door-2"}}},
        // Characters before the opening quote belong to the quoted word.
        {"ab\"c d\"e", {{W, "abc d"}, {W, "e"}}},
        {"\xC3\xA9t\xC3\xA9 x", {{W, "\xC3\xA9t\xC3\xA9"}, {W, "x"}}},
    };
    for (const STokenCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Tokenize(c.text), c.tokens);
    }
}

TEST(RttiTokenizerTest, NumbersCarryTheirValuesAndPushBackRepeats)
{
    CRttiTokenizer tokenizer("-0x10 -2.5 Name");
    SRttiToken token;
    ASSERT_TRUE(tokenizer.NextToken(token));
    EXPECT_EQ(token.m_IntValue, -16);
    ASSERT_TRUE(tokenizer.NextToken(token));
    EXPECT_DOUBLE_EQ(token.m_FloatValue, -2.5);
    ASSERT_TRUE(tokenizer.NextToken(token));
    tokenizer.PushBack(token);
    SRttiToken again;
    ASSERT_TRUE(tokenizer.NextToken(again));
    EXPECT_EQ(again.m_Text, "Name");
    EXPECT_FALSE(tokenizer.NextToken(again));

    // Out-of-range numbers keep their text and give no undefined value.
    CRttiTokenizer large("-0x8000000000000000 123456789012345678901234.5");
    ASSERT_TRUE(large.NextToken(token));
    EXPECT_EQ(token.m_Text, "-0x8000000000000000");
    ASSERT_TRUE(large.NextToken(token));
    EXPECT_EQ(token.m_Text, "123456789012345678901234.5");
}

TEST(RttiTokenizerTest, ZeroCharacterEndsTheText)
{
    std::string text("a\0b", 3);
    CRttiTokenizer tokenizer(text);
    SRttiToken token;
    ASSERT_TRUE(tokenizer.NextToken(token));
    EXPECT_EQ(token.m_Text, "a");
    EXPECT_FALSE(tokenizer.NextToken(token));
}

TEST_F(RttiCmdLineTest, ExplicitClassFormsCallTheStaticFunction)
{
    EXPECT_TRUE(Run("CCmdTestFoo.Bar 1 2"));
    EXPECT_TRUE(Run("CCmdTestFoo::Bar 3 -4"));
    EXPECT_TRUE(Run("::Ping 5 6"));
    EXPECT_TRUE(Run(". Ping 7 8"));
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"Foo.Bar 1 2", "Foo.Bar 3 -4", "exec.Ping 5 6", "exec.Ping 7 8"}));
}

TEST_F(RttiCmdLineTest, MinusFollowedBySpaceIsItsOwnArgument)
{
    EXPECT_TRUE(Run("Ping -5 2"));
    EXPECT_TRUE(Run("Ping - 5"));
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"exec.Ping -5 2", "exec.Ping 0 5"}));
}

TEST_F(RttiCmdLineTest, MalformedOrUnknownCommandsFail)
{
    test::ScopedLogCapture log;
    EXPECT_FALSE(Run(""));
    EXPECT_FALSE(Run("::"));
    EXPECT_FALSE(Run("CCmdTestFoo::"));
    EXPECT_FALSE(Run("CCmdTestExec:: \"\"")); // an empty command word matches no alias-less function
    EXPECT_FALSE(Run("NoSuchClass.Bar 1"));
    EXPECT_EQ(log.Count("There is no class named 'NoSuchClass'"), 1u);
    EXPECT_FALSE(Run("CCmdTestFoo.Nothing"));
    EXPECT_EQ(log.Count("There is no static function named 'Nothing' in 'CCmdTestFoo'"), 1u);
    EXPECT_FALSE(Run("Hidden")); // declared without the console flag
    EXPECT_EQ(log.Count("There is no static function named 'Hidden' in 'exec'"), 1u);
    EXPECT_FALSE(Run("CCmdTestFoo.Bar 1")); // too few arguments
    EXPECT_EQ(
        log.Count("There is no static function named 'Bar' in 'CCmdTestFoo' that match given parameters"),
        1u);
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(RttiCmdLineTest, BestFittingOverloadIsTriedFirst)
{
    EXPECT_TRUE(Run("Over 1 2"));
    EXPECT_TRUE(Run("Over 3"));
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"Over2 1 2", "Over1 3"}));
}

TEST_F(RttiCmdLineTest, FunctionOnlyCommandPrefersTheCurrentObject)
{
    EXPECT_TRUE(Run("Ping 1 2"));
    m_Current = CCmdTestObject::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "");
    ASSERT_NE(m_Current, nullptr);
    EXPECT_TRUE(Run("Ping 3 4"));
    EXPECT_TRUE(Run("Say hi"));                // not a function of the object: falls back to exec
    EXPECT_TRUE(Run("CCmdTestExec.Ping 5 6")); // an explicit class skips the object
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"exec.Ping 1 2", "object.Ping 3 4", "exec.Say hi", "exec.Ping 5 6"}));
}

TEST_F(RttiCmdLineTest, WithACurrentObjectALeadingSeparatorStillTriesItAndFailuresNameItsClass)
{
    m_Current = CCmdTestObject::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "");
    ASSERT_NE(m_Current, nullptr);
    test::ScopedLogCapture log;
    EXPECT_TRUE(Run("::Ping 1 2")); // the separator alone does not type a class
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"object.Ping 1 2"}));
    EXPECT_FALSE(Run("Nothing"));
    EXPECT_EQ(log.Count("There is no static function named 'Nothing' in 'CCmdTestObject'"), 1u);
    EXPECT_FALSE(Run("CCmdTestFoo.Nothing")); // a typed class word names itself
    EXPECT_EQ(log.Count("There is no static function named 'Nothing' in 'CCmdTestFoo'"), 1u);
}

TEST_F(RttiCmdLineTest, ResultTextIsLoggedOnlyWhenNotEmpty)
{
    test::ScopedLogCapture log;
    EXPECT_TRUE(Run("Echo \"a b\""));
    EXPECT_EQ(log.Count("Function 'Echo' returned 'a b'"), 1u);
    const size_t before = log.Entries().size();
    EXPECT_TRUE(Run("Echo \"\""));
    EXPECT_TRUE(Run("Quiet"));
    EXPECT_EQ(log.Entries().size(), before);
}

TEST_F(RttiCmdLineTest, ArgumentsAreReplacedByAliases)
{
    m_Files["aliasmap.txt"] = "// console aliases\n"
                              "hero = \"Knight:Blue\" /* quoted: has punctuation */\n"
                              "x = 1 x = 2\n" // a later entry wins
                              "\"two words\" = replaced\n"
                              "broken 5\n"
                              "after = ignored\n";
    EXPECT_TRUE(Run("Say hero"));
    EXPECT_TRUE(Run("Say \"two words\""));
    EXPECT_TRUE(Run("Ping x x"));
    EXPECT_TRUE(Run("Say after")); // past the malformed entry
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"exec.Say Knight:Blue", "exec.Say replaced", "exec.Ping 2 2",
                                                 "exec.Say after"}));
}

TEST_F(RttiCmdLineTest, OversizedOrUnreadableAliasFileIsIgnored)
{
    std::map<std::string, std::string> aliases;
    CRttiCmdLine::LoadAliasMap(aliases, m_Services);
    EXPECT_TRUE(aliases.empty()); // no file

    m_Files["aliasmap.txt"] = "a = b";
    m_ReportedSize = static_cast<int64_t>(CRttiCmdLine::kMaxAliasFileSize) + 1;
    CRttiCmdLine::LoadAliasMap(aliases, m_Services);
    EXPECT_TRUE(aliases.empty());

    m_ReportedSize = 100; // longer than what can be read
    CRttiCmdLine::LoadAliasMap(aliases, m_Services);
    EXPECT_TRUE(aliases.empty());

    m_ReportedSize = -1;
    CRttiCmdLine::LoadAliasMap(aliases, m_Services);
    EXPECT_EQ(aliases, (std::map<std::string, std::string>{{"a", "b"}}));
}

TEST_F(RttiCmdLineTest, CommandStoresTheConsoleContext)
{
    std::shared_ptr<CRttiClass> context = CCmdTestFoo::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "");
    EXPECT_TRUE(CRttiCmdLine::ExecuteCommand("Quiet", context, m_Services));
    EXPECT_EQ(CRttiCmdLine::GetConsoleContext().lock(), context);
}
} // namespace ox
