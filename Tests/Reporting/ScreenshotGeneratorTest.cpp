// The scripted screenshot tour: command timing, the commands and their
// arguments, the end of the script and entering a location.

#include "ScreenshotGenerator/ScreenshotGenerator.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "LogCapture.h"
#include "RttiTestSupport.h"
#include "ScreenshotGenerator/ScreenshotTourServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ox::test
{
// Stands for the game objects' key trigger (this test binary does not link
// them): it records the keys released on it.
class CTourKeyTrigger : public CHierarchyObject
{
    OX_RTTI_CLASS(CTourKeyTrigger, CHierarchyObject)
public:
    bool KeyboardKeyUp(int key) override
    {
        m_Keys.push_back(key);
        return true;
    }
    std::vector<int> m_Keys;
};

// An inventory that records how the tour drives it.
class CTourInventory : public CHierarchyObject, public IScreenshotTourInventory
{
    OX_RTTI_CLASS(CTourInventory, CHierarchyObject)
public:
    bool IsMoving() const override { return m_Moving; }
    void ForceOpen() override { ++m_ForcedOpens; }
    void LockInventory(const std::shared_ptr<CHierarchyObject>& locker) override
    {
        m_Lockers.push_back(locker);
    }
    void Update(float deltaTime) override
    {
        CHierarchyObject::Update(deltaTime);
        m_Updates.push_back(deltaTime);
    }

    bool m_Moving = false;
    int m_ForcedOpens = 0;
    std::vector<std::shared_ptr<CHierarchyObject>> m_Lockers;
    std::vector<float> m_Updates;
};

OX_RTTI_IMPLEMENT(CTourKeyTrigger, "CKeyTrigger", 0)
OX_RTTI_IMPLEMENT(CTourInventory, "CTourInventory", 0)

bool CTourKeyTrigger::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CTourInventory::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
constexpr float kFrame = 0.25f;

class ScreenshotGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureRegistered());
        SScreenshotTourServices& services = ScreenshotTourServices();
        services.m_RunConsoleCommand = [this](const std::string& command)
        {
            m_Events.push_back("console " + command);
            return true;
        };
        services.m_RequestScreenshot = [this] { m_Events.push_back("screenshot"); };
        services.m_IsCursorKindVisible = [this](int32_t kind)
        {
            m_Events.push_back("cursor? " + std::to_string(kind));
            return m_CursorVisible;
        };
        services.m_SetCursorKindVisible = [this](int32_t kind, bool visible)
        { m_Events.push_back("cursor " + std::to_string(kind) + (visible ? " on" : " off")); };
        services.m_CurrentInventory = [this] { return m_Inventory; };

        m_Root = m_Hierarchy->CreateObject("root", "CHierarchyObject", nullptr);
        m_Generator = std::dynamic_pointer_cast<CScreenshotGenerator>(
            m_Hierarchy->CreateObject("tour", "CScreenshotGenerator", m_Root));
        ASSERT_TRUE(m_Generator);
        // What the loader's after-load pass does.
        m_Generator->OnLoad();
        CScreenshotGenerator::SetScriptMode(true);
    }

    void TearDown() override
    {
        CScreenshotGenerator::SetScriptMode(false);
        CScreenshotGenerator::Script().clear();
        ScreenshotTourServices() = SScreenshotTourServices();
    }

    void SetScript(std::initializer_list<const char*> tokens)
    {
        CScreenshotGenerator::Script().assign(tokens.begin(), tokens.end());
    }

    // Updates one frame; the events it caused.
    std::vector<std::string> Frame()
    {
        m_Events.clear();
        m_Generator->Update(kFrame);
        return m_Events;
    }

    // The first frame (from 1) whose events include the text; 0 when none
    // within the limit.
    int FrameOf(const std::string& event, int limit = 100)
    {
        for (int frame = 1; frame <= limit; ++frame)
        {
            for (const std::string& e : Frame())
                if (e == event)
                    return frame;
        }
        return 0;
    }

    std::shared_ptr<CHierarchy> m_Hierarchy = CHierarchy::Create("location");
    std::shared_ptr<CHierarchyObject> m_Root;
    std::shared_ptr<CScreenshotGenerator> m_Generator;
    std::shared_ptr<CHierarchyObject> m_Inventory;
    std::vector<std::string> m_Events;
    bool m_CursorVisible = true;
};

TEST_F(ScreenshotGeneratorTest, WaitThenSnap)
{
    SetScript({"wait", "2.5", "snap"});
    EXPECT_EQ(CScreenshotGenerator::GetCurrent(), m_Generator);
    EXPECT_EQ(m_Generator->GetWaitTimer(), 1.0f);
    // 1 s of initial pause (4 frames), then the wait runs in frame 5 ...
    for (int frame = 1; frame <= 4; ++frame)
        Frame();
    EXPECT_EQ(CScreenshotGenerator::Script().size(), 3u);
    Frame();
    EXPECT_EQ(CScreenshotGenerator::Script().size(), 1u);
    EXPECT_EQ(m_Generator->GetWaitTimer(), 2.5f);
    // ... the screenshot 2.5 s (10 frames) later, and "exit" in the next frame.
    EXPECT_EQ(FrameOf("screenshot"), 11);
    EXPECT_EQ(Frame(), std::vector<std::string>{"console exit"});
}

TEST_F(ScreenshotGeneratorTest, ExitFollowsTheLastTokenEvenAfterAWait)
{
    SetScript({"wait", "5"});
    EXPECT_EQ(FrameOf("console exit"), 6);
    // It keeps asking to quit until the process ends.
    EXPECT_EQ(Frame(), std::vector<std::string>{"console exit"});
}

TEST_F(ScreenshotGeneratorTest, CommandsAreAtLeastAPauseApart)
{
    SetScript({"snap", "snap"});
    const int first = FrameOf("screenshot");
    EXPECT_EQ(first, 5);
    // 0.1 s of pause: one frame of 0.25 s passes before the next command.
    EXPECT_EQ(FrameOf("screenshot"), 2);
}

TEST_F(ScreenshotGeneratorTest, WaitArgument)
{
    struct SCase
    {
        std::vector<std::string> m_Script;
        float m_Wait;
    };
    const SCase cases[] = {
        {{"2.5"}, 2.5f}, {{"30"}, 10.0f}, {{"ten"}, 1.0f}, {{""}, 1.0f},
        {{}, 1.0f},      {{"nan"}, 1.0f}, {{"0"}, 0.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Script.empty() ? "<missing>" : c.m_Script.front());
        CScreenshotGenerator::Script().assign(c.m_Script.begin(), c.m_Script.end());
        EXPECT_TRUE(CScreenshotGenerator::ExecuteCommand("wait"));
        EXPECT_EQ(m_Generator->GetWaitTimer(), c.m_Wait);
        EXPECT_TRUE(CScreenshotGenerator::Script().empty());
    }
}

TEST_F(ScreenshotGeneratorTest, PressReleasesFunctionKeysOnKeyTriggers)
{
    auto first =
        std::dynamic_pointer_cast<CTourKeyTrigger>(m_Hierarchy->CreateObject("a", "CKeyTrigger", m_Root));
    auto second =
        std::dynamic_pointer_cast<CTourKeyTrigger>(m_Hierarchy->CreateObject("b", "CKeyTrigger", first));
    ASSERT_TRUE(first && second);
    struct SCase
    {
        const char* m_Name;
        bool m_Result;
        int m_Key; // 0: nothing pressed
    };
    const SCase cases[] = {
        {"F13", true, 94}, {"f13", true, 94}, {"F24", true, 105}, {"F12", false, 0}, {"F25", false, 0},
        {"X", false, 0},   {"F", false, 0},   {"F1x", false, 0},  {"", false, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        first->m_Keys.clear();
        second->m_Keys.clear();
        SetScript({c.m_Name});
        ScopedLogCapture log;
        EXPECT_EQ(CScreenshotGenerator::ExecuteCommand("press"), c.m_Result);
        EXPECT_EQ(log.Count(std::string("Virtually pressing key : ") + c.m_Name), 1u);
        const std::vector<int> expected = c.m_Key ? std::vector<int>{c.m_Key} : std::vector<int>{};
        EXPECT_EQ(first->m_Keys, expected);
        EXPECT_EQ(second->m_Keys, expected);
    }
}

TEST_F(ScreenshotGeneratorTest, UnknownTokenIsLoggedAndSkipped)
{
    SetScript({"bogus", "snap"});
    ScopedLogCapture log;
    for (int frame = 1; frame <= 5; ++frame)
        Frame();
    const std::unique_ptr<LogEntry> error = log.Find("There is no command function for command: bogus");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->letter, 'e');
    // After the pause the next token is taken as a command, not as an argument.
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Frame(), std::vector<std::string>{"screenshot"});
}

TEST_F(ScreenshotGeneratorTest, GoToSwitchesTheMapByCheat)
{
    SetScript({"Castle Gate"});
    ScopedLogCapture log;
    EXPECT_TRUE(CScreenshotGenerator::ExecuteCommand("goto"));
    EXPECT_EQ(m_Events, std::vector<std::string>{"console map \"Castle Gate\""});
    EXPECT_EQ(log.Count("Switching map by cheat: Castle Gate"), 1u);
}

// The name is quoted inside a console line: a quotation mark of its own
// would end the argument and run the rest as console text.
TEST_F(ScreenshotGeneratorTest, GoToRefusesQuotesInTheName)
{
    SetScript({"Hall\" ; exit ; \""});
    ScopedLogCapture log;
    EXPECT_FALSE(CScreenshotGenerator::ExecuteCommand("goto"));
    EXPECT_TRUE(m_Events.empty());
    EXPECT_EQ(log.Entries().back().letter, 'e');
    EXPECT_TRUE(CScreenshotGenerator::Script().empty());
}

TEST_F(ScreenshotGeneratorTest, SnapWithoutRenderer)
{
    ScreenshotTourServices().m_RequestScreenshot = nullptr;
    ScopedLogCapture log;
    EXPECT_TRUE(CScreenshotGenerator::ExecuteCommand("snap"));
    EXPECT_EQ(log.Count("Taking screenshot!"), 1u);
    EXPECT_EQ(log.Count("Taking Screenshot failed because there is no GfxRenderer avaliable!"), 1u);
}

TEST_F(ScreenshotGeneratorTest, WithoutCurrentGeneratorPressAndWaitDoNothing)
{
    auto trigger =
        std::dynamic_pointer_cast<CTourKeyTrigger>(m_Hierarchy->CreateObject("a", "CKeyTrigger", m_Root));
    ASSERT_TRUE(trigger);
    m_Hierarchy->RemoveObject(m_Generator);
    m_Generator.reset();
    ASSERT_FALSE(CScreenshotGenerator::GetCurrent());
    SetScript({"F13", "5"});
    EXPECT_FALSE(CScreenshotGenerator::ExecuteCommand("press"));
    EXPECT_TRUE(CScreenshotGenerator::ExecuteCommand("wait"));
    EXPECT_TRUE(trigger->m_Keys.empty());
    EXPECT_TRUE(CScreenshotGenerator::Script().empty());
}

TEST_F(ScreenshotGeneratorTest, MovingInventoryIsUpdatedWhileWaiting)
{
    auto inventory =
        std::dynamic_pointer_cast<CTourInventory>(m_Hierarchy->CreateObject("inv", "CTourInventory", m_Root));
    ASSERT_TRUE(inventory);
    m_Inventory = inventory;
    SetScript({"snap"});
    Frame();
    EXPECT_TRUE(inventory->m_Updates.empty());
    inventory->m_Moving = true;
    Frame();
    EXPECT_EQ(inventory->m_Updates, std::vector<float>{1.0f});
    // No update when the command runs.
    inventory->m_Updates.clear();
    Frame();
    Frame();
    EXPECT_EQ(inventory->m_Updates.size(), 2u);
    EXPECT_EQ(Frame(), std::vector<std::string>{"screenshot"});
    EXPECT_EQ(inventory->m_Updates.size(), 2u);
}

TEST_F(ScreenshotGeneratorTest, EnteringALocationPreparesIt)
{
    auto inventory =
        std::dynamic_pointer_cast<CTourInventory>(m_Hierarchy->CreateObject("inv", "CTourInventory", m_Root));
    m_Inventory = inventory;
    m_Generator->EnterLocation();
    EXPECT_EQ(m_Events, (std::vector<std::string>{"cursor? 2147483647", "cursor 2147483647 off"}));
    EXPECT_EQ(inventory->m_ForcedOpens, 1);
    ASSERT_EQ(inventory->m_Lockers.size(), 1u);
    EXPECT_EQ(inventory->m_Lockers[0], m_Generator);

    // An already hidden cursor is left alone.
    m_Events.clear();
    m_CursorVisible = false;
    m_Generator->EnterLocation();
    EXPECT_EQ(m_Events, std::vector<std::string>{"cursor? 2147483647"});
}

TEST_F(ScreenshotGeneratorTest, ScriptModeOffChangesNothing)
{
    CScreenshotGenerator::SetScriptMode(false);
    auto inventory =
        std::dynamic_pointer_cast<CTourInventory>(m_Hierarchy->CreateObject("inv", "CTourInventory", m_Root));
    inventory->m_Moving = true;
    m_Inventory = inventory;
    SetScript({"snap"});
    for (int frame = 1; frame <= 10; ++frame)
        EXPECT_TRUE(Frame().empty());
    CScreenshotGenerator::Script().clear();
    EXPECT_TRUE(Frame().empty()); // no "exit" either
    m_Generator->EnterLocation();
    EXPECT_TRUE(m_Events.empty());
    EXPECT_EQ(inventory->m_ForcedOpens, 0);
    EXPECT_TRUE(inventory->m_Lockers.empty());
    EXPECT_TRUE(inventory->m_Updates.empty());
    EXPECT_EQ(m_Generator->GetWaitTimer(), 1.0f);
}
} // namespace
} // namespace ox::test
