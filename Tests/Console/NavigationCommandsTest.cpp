// Walking the object trees and reading and writing properties and static
// fields from the console.

#include "ConsoleFixture.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/MemberIdentity.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/ValueText.h"

#include <string>

namespace ox
{
// A class with static fields for the static forms of "getp" and "setp".
class CConsoleStatics : public CRttiClass
{
    OX_RTTI_CLASS(CConsoleStatics, CRttiClass)
public:
    static inline float s_Speed = 2.5f;
    static inline int32_t s_Gain = 3;
};

OX_RTTI_IMPLEMENT(CConsoleStatics, "CConsoleStatics", 0)

bool CConsoleStatics::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        cClassSimpleFieldImpl<float>::CreateStatic(MakeFieldKey(type->GetName(), "", "Speed"), &s_Speed));
    type->AddField(cClassSimpleFieldImpl<int32_t>::CreateStatic(
        MakeFieldKey(type->GetName(), "Tuning", "Gain"), &s_Gain));
    return true;
}
} // namespace ox

namespace ox::test
{
namespace
{
class NavigationCommandsTest : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        m_A = Make("A");
        m_A1 = Make("A1", m_A);
        m_A1a = Make("A1a", m_A1);
        m_A2 = Make("A2", m_A);
        m_B = Make("B");
        exec::SetCurrentObject(m_MapRoot);
    }

    std::string Root() const { return m_MapRoot->GetName(); }

    std::shared_ptr<CHierarchyObject> m_A, m_A1, m_A1a, m_A2, m_B;
};
} // namespace

TEST_F(NavigationCommandsTest, LsListsLevelsWithFourBlanksEach)
{
    const std::string heading = "List for '" + m_MapRoot->GetNameAbsolute() + "' from hierarchy 'Map':";
    const std::vector<std::string> three = Lines("ls 3");
    EXPECT_EQ(three, (std::vector<std::string>{heading, "    [01/02] = 'A'", "        [01/02] = 'A1'",
                                               "            [01/01] = 'A1a'", "        [02/02] = 'A2'",
                                               "    [02/02] = 'B'"}));
    const std::vector<std::string> childrenOnly{heading, "    [01/02] = 'A'", "    [02/02] = 'B'"};
    for (const char* line : {"ls", "ls 1", "ls 0", "ls -5"})
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(Lines(line), childrenOnly);
    }
}

TEST_F(NavigationCommandsTest, LsGoesAtMostTwentyOneLevelsDeep)
{
    std::shared_ptr<CHierarchyObject> parent = m_B;
    for (int i = 0; i < 30; ++i)
        parent = Make("n" + std::to_string(i), parent);
    exec::SetCurrentObject(m_B);
    EXPECT_EQ(Lines("ls 50").size(), 1u + 21u);
}

TEST_F(NavigationCommandsTest, CdEntersChildrenParentsRootAndObjectsByGuid)
{
    EXPECT_EQ(Lines("cd A"), std::vector<std::string>{"cd: Entered 'A'"});
    EXPECT_EQ(Lines("cd A1"), std::vector<std::string>{"cd: Entered 'A1'"});
    EXPECT_EQ(Lines("cd .."), std::vector<std::string>{"cd: Returned to 'A'"});
    EXPECT_EQ(Lines("cd nothing"), std::vector<std::string>{"cd: There is no child named 'nothing' in 'A'"});
    EXPECT_EQ(exec::GetCurrentObject(), m_A);
    EXPECT_EQ(Lines("cd ..."), std::vector<std::string>{"cd: Returned to root"});
    EXPECT_EQ(exec::GetCurrentObject(), nullptr);
    // The project has no map: nothing to start from.
    EXPECT_EQ(Lines("ls"), std::vector<std::string>{"There is no object to list from !"});
    EXPECT_TRUE(Lines("cd A").empty());

    exec::SetCurrentObject(m_MapRoot);
    EXPECT_EQ(Lines("cd .."), std::vector<std::string>{"cd: Returned to 'root'"});
    EXPECT_EQ(exec::GetCurrentObject(), nullptr);

    // A GUID in quotes (its colons would cut it) enters from anywhere.
    exec::SetCurrentObject(m_B);
    const std::string guid = GuidToString(m_A1a->GetGUID());
    EXPECT_EQ(Lines("cd \"" + guid + "\""), std::vector<std::string>{"cd: Entered 'A1a'"});

    // The text of a gone object is looked for as a child name.
    const std::string goneGuid = GuidToString(m_A2->GetGUID());
    m_Map->RemoveObject(m_A2);
    m_A2.reset();
    EXPECT_EQ(Lines("cd \"" + goneGuid + "\""),
              std::vector<std::string>{"cd: There is no child named '" + goneGuid + "' in 'A1a'"});
}

TEST_F(NavigationCommandsTest, CdiChecksTheIndexAgainstTheChildren)
{
    EXPECT_EQ(Lines("cdi 0"), std::vector<std::string>{"cdi: Index 0 is out of bounds (1-2)"});
    EXPECT_EQ(Lines("cdi 3"), std::vector<std::string>{"cdi: Index 3 is out of bounds (1-2)"});
    EXPECT_EQ(Lines("cdi 2 3"), std::vector<std::string>{"cdi: Entered 'B'"});
    EXPECT_EQ(Lines("cdi 1"), std::vector<std::string>{"cdi: There are no children in object '" +
                                                       m_B->GetNameAbsolute() + "'"});
    EXPECT_EQ(exec::GetCurrentObject(), m_B);
}

TEST_F(NavigationCommandsTest, PropertiesOfTheCurrentObject)
{
    exec::SetCurrentObject(m_A);
    const std::vector<std::string> listed = Lines("listp");
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[0], "List of properties for 'A' (CHierarchyObject2D): ");
    EXPECT_EQ(listed[1].rfind("  [00/", 0), 0u);

    EXPECT_EQ(Lines("getp Pos"), std::vector<std::string>{"getp: There is no property 'Pos' in 'A' object"});
    EXPECT_EQ(Lines("getp Transformation Pos"),
              std::vector<std::string>{"getp: There is no property 'Transformation.Pos' in 'A' object"});
    EXPECT_EQ(Lines("setp Transformation Position \"3:4\""),
              (std::vector<std::string>{"setp: Old value = '0:0'", "setp: New value = '3:4'"}));
    EXPECT_EQ(Lines("getp Transformation Position"),
              std::vector<std::string>{"getp: value of 'Transformation.Position'= '3:4'"});

    // Three colour components do not read: the colour's default.
    const std::vector<std::string> colour = Lines("setp Color \"1:0:0\"");
    ASSERT_EQ(colour.size(), 2u);
    EXPECT_EQ(colour[1], "setp: New value = '0:0:0:0'");

    // Unquoted, 1:2 is three words: the static form runs and refuses ":".
    EXPECT_TRUE(Lines("setp Color 1:2").empty());

    exec::SetCurrentObject(nullptr);
    EXPECT_EQ(Lines("getp Color"), std::vector<std::string>{"getp: There is no current object"});
    EXPECT_EQ(Lines("listp"), std::vector<std::string>{"listp: There is no current object"});
    EXPECT_EQ(Lines("getallp"), std::vector<std::string>{"getallp: There is no current object"});
}

TEST_F(NavigationCommandsTest, StaticFieldsOfAClass)
{
    struct SCase
    {
        const char* m_Line;
        std::vector<std::string> m_Lines;
    };
    const SCase cases[] = {
        {"getp CConsoleStatics.Speed", {"getp: value of '.Speed'= '2.5'"}},
        {"getp CConsoleStatics.Tuning Gain", {"getp: value of 'Tuning.Gain'= '3'"}},
        {"setp CConsoleStatics.Speed 4", {"setp: Old value = '2.5'", "setp: New value = '4'"}},
        {"getp CNoSuch.Speed", {"getp: there is no class 'CNoSuch'"}},
        {"setp CConsoleStatics.Nothing 1", {"setp: there is no field '.Nothing' in class 'CConsoleStatics'"}},
        {"getp CHierarchyObject2D.Color", {"getp: field '.Color' is not static"}},
        {"getp CConsoleStatics : Speed", {}},
        {"getallp CConsoleStatics",
         {"getallp: value of 'Speed'= '4'", "getallp: value of 'Tuning.Gain'= '3'"}},
        {"getallp CNoSuch", {"getp: there is no class 'CNoSuch'"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Line);
        EXPECT_EQ(Lines(c.m_Line), c.m_Lines);
    }
    EXPECT_EQ(CConsoleStatics::s_Speed, 4.0f);
}

TEST_F(NavigationCommandsTest, CreateMakesObjectsOfCreatableClassesOnly)
{
    exec::SetCurrentObject(m_B);
    EXPECT_EQ(Lines("create CHierarchyObject2D"),
              std::vector<std::string>{"create: Instance of class 'CHierarchyObject2D' with name "
                                       "'_NEW_DYNAMIC_OBJECT_' has been created"});
    EXPECT_TRUE(m_B->FindChild("_NEW_DYNAMIC_OBJECT_"));
    EXPECT_EQ(exec::GetCurrentObject(), m_B);

    struct SCase
    {
        const char* m_Line;
        const char* m_Message;
    };
    const SCase refusals[] = {
        {"create exec", "create: Class 'exec' is abstract !"},
        {"create sound", "create: Class 'sound' is abstract !"},
        {"create CBaseLabel", "create: Class 'CBaseLabel' is abstract !"},
        {"create CNoSuch x", "create: There is no class named 'CNoSuch'"},
    };
    for (const SCase& c : refusals)
    {
        SCOPED_TRACE(c.m_Line);
        EXPECT_EQ(Lines(c.m_Line), std::vector<std::string>{c.m_Message});
    }
    EXPECT_EQ(m_B->GetChildCount(), 1u);

    exec::SetCurrentObject(nullptr); // and the project has no map
    EXPECT_EQ(Lines("create CHierarchyObject2D"),
              std::vector<std::string>{
                  "create: Can't create instance of class 'CHierarchyObject2D' - There is no root object !"});
}

TEST_F(NavigationCommandsTest, RmRemovesTheCurrentANamedOrAnIndexedObject)
{
    exec::SetCurrentObject(nullptr);
    EXPECT_EQ(Lines("rm"), std::vector<std::string>{"rm: There is no current object"});
    exec::SetCurrentObject(m_A);
    EXPECT_EQ(Lines("rm A1"), std::vector<std::string>{"rm: Erasing 'A1'"});
    EXPECT_EQ(Lines("rmi 1"), std::vector<std::string>{"rm: Erasing 'A2'"});
    EXPECT_EQ(m_A->GetChildCount(), 0u);
    EXPECT_EQ(Lines("rm"), std::vector<std::string>{"rm: Erasing 'A'"});
    // The stored GUID stays; the object is simply not found any more.
    EXPECT_EQ(exec::GetCurrentObject(), nullptr);
    EXPECT_EQ(m_MapRoot->GetChildCount(), 1u);
}
} // namespace ox::test
