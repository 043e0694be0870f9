// Screen faders: registration by direction and kind, the choice of a map's
// fader, and the hand-off from a fade-out's end to the "SwitchMap" trigger.

#include "FunctionInfo/Trigger.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "LogCapture.h"
#include "Objects/Scenario.h"
#include "ProjectFixture.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ox
{
namespace
{
class ProjectFadersTest : public test::ProjectFixture
{
protected:
    void SetUp() override
    {
        test::ProjectFixture::SetUp();
        m_Map = CHierarchy::Create("map");
        m_Map->SetOwner(m_Project);
        m_Project->SetCurrentMap(m_Map);
    }

    // A fader in the hierarchy (the current map when none is given).
    std::shared_ptr<CFaderScenario> Fader(const char* name, int direction, int type,
                                          const std::shared_ptr<CHierarchy>& hierarchy = nullptr)
    {
        const std::shared_ptr<CHierarchy>& in = hierarchy ? hierarchy : m_Map;
        auto fader = std::dynamic_pointer_cast<CFaderScenario>(
            in->CreateObject(name, CFaderScenario::GetStaticTypeInfoRaw(), in->GetRoot()));
        EXPECT_TRUE(fader->SetPropertyText("", "Direction", std::to_string(direction)));
        EXPECT_TRUE(fader->SetPropertyText("", "Type", std::to_string(type)));
        return fader;
    }

    size_t SwitchMapConnections() const
    {
        std::shared_ptr<CTrigger> trigger = m_Project->FindTrigger("SwitchMap");
        return trigger ? trigger->GetConnectionCount() : 0;
    }

    static size_t Count(const std::vector<std::string>& messages, const std::string& message)
    {
        return size_t(std::count(messages.begin(), messages.end(), message));
    }

    std::shared_ptr<CHierarchy> m_Map;
};

TEST_F(ProjectFadersTest, RegistrationFillsOneSlotPerDirectionAndKind)
{
    auto first = Fader("first", 1, 0);
    auto second = Fader("second", 1, 0);
    auto odd = Fader("odd", 0, 5);
    test::ScopedLogCapture log;

    first->OnLoad(); // a fader registers itself when it loads
    EXPECT_EQ(m_Project->GetFader(1, 0), first);
    m_Project->RegisterFader(first);
    EXPECT_EQ(log.Messages().size(), 1u) << "registering the holder again logs nothing";

    m_Project->RegisterFader(second);
    EXPECT_EQ(m_Project->GetFader(1, 0), second);
    const std::vector<std::string> messages = log.Messages();
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[1], "Registering of fader scenario will overwrite previous data");
    EXPECT_EQ(messages[2], "  previous: " + first->GetNameAbsolute());
    EXPECT_EQ(messages[3], "  new:      " + second->GetNameAbsolute());
    EXPECT_EQ(messages[4], "Scenario was registered: " + second->GetNameAbsolute());

    // "Type" 5 is reported as registered, but no slot takes it.
    m_Project->RegisterFader(odd);
    EXPECT_EQ(log.Messages().back(), "Scenario was registered: " + odd->GetNameAbsolute());
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_FALSE(m_Project->GetFader(0, kind)) << kind;

    m_Project->UnregisterFader(first);
    EXPECT_EQ(m_Project->GetFader(1, 0), second) << "the table is unchanged";
    const std::vector<std::string> after = log.Messages();
    EXPECT_EQ(after[after.size() - 2], "Try to unregister not registered scenario");
    EXPECT_EQ(after.back(), "  scenario: " + first->GetNameAbsolute());

    m_Project->UnregisterFader(second);
    EXPECT_FALSE(m_Project->GetFader(1, 0));
    EXPECT_EQ(log.Messages().back(), "Scenario was unregistered: " + second->GetNameAbsolute());
}

TEST_F(ProjectFadersTest, KindOfAnEntry)
{
    struct Case
    {
        const CClassTypeInfo* type;
        const char* name;
        int kind;
    };
    const Case cases[] = {
        {CProject_Location::GetStaticTypeInfoRaw(), "Forest", 0},
        {CProject_CutScene::GetStaticTypeInfoRaw(), "Intro", 1},
        {CProject_CutSceneWorkingThread::GetStaticTypeInfoRaw(), "Loading", 1},
        {CProject_StrategyGuide::GetStaticTypeInfoRaw(), "Guide", 1},
        {CProject_Hierarchy::GetStaticTypeInfoRaw(), "mainmenu", 2},
        {CProject_Hierarchy::GetStaticTypeInfoRaw(), "MainMenu", 2},
        {CProject_Location::GetStaticTypeInfoRaw(), "MAINMENU", 2},
        {CProject_Hierarchy::GetStaticTypeInfoRaw(), "mainmenu2", 0},
        {CProject_Hierarchy::GetStaticTypeInfoRaw(), "TheMainMenu", 0},
    };
    for (const Case& c : cases)
    {
        auto entry = std::dynamic_pointer_cast<CProject_Hierarchy>(
            m_Hierarchy->CreateObject(c.name, c.type, m_Project));
        ASSERT_TRUE(entry);
        EXPECT_EQ(CProject::GetFaderKind(entry), c.kind) << c.name;
    }
    EXPECT_EQ(CProject::GetFaderKind(nullptr), 0);
}

TEST_F(ProjectFadersTest, MainMenuFaderServesMainMenuOnly)
{
    auto menuFader = Fader("menuIn", 0, 2);
    m_Project->RegisterFader(menuFader);
    m_Project->PlayFader(0, Make<CProject_Hierarchy>("mainMenu2"));
    EXPECT_FALSE(menuFader->IsPlaying()) << "kind 0 has no fader and no fallback";
    m_Project->PlayFader(0, Make<CProject_Hierarchy>("MAINMENU"));
    EXPECT_TRUE(menuFader->IsPlaying());
}

TEST_F(ProjectFadersTest, FadeOutWithoutFaderArmsTheSwitchAtOnce)
{
    test::ScopedLogCapture log;
    m_Project->PlayFader(1, Make<CProject_Location>("Forest"));
    EXPECT_FALSE(m_Project->IsWaitingForFadeOut());
    EXPECT_EQ(SwitchMapConnections(), 1u);
    const std::vector<std::string> messages = log.Messages();
    EXPECT_EQ(Count(messages, "Call NotifyOnFadeOutEnd"), 1u);
    EXPECT_EQ(Count(messages, "Trigger SwitchMap connected"), 1u);
}

TEST_F(ProjectFadersTest, MapFaderOfAnotherHierarchyIsNotUsedButTheFallbackIs)
{
    auto elsewhere = CHierarchy::Create("structure");
    elsewhere->SetOwner(m_Project);
    auto foreign = Fader("foreign", 1, 0, elsewhere);
    m_Project->RegisterFader(foreign);
    auto entry = Make<CProject_Location>("Forest");

    m_Project->PlayFader(1, entry);
    EXPECT_FALSE(foreign->IsPlaying());
    EXPECT_EQ(SwitchMapConnections(), 1u) << "switched at once";

    m_Project->UnregisterFader(foreign);
    auto fallback = Fader("fallback", 1, 3, elsewhere);
    m_Project->RegisterFader(fallback);
    m_Project->PlayFader(1, entry);
    EXPECT_TRUE(fallback->IsPlaying());
    EXPECT_TRUE(m_Project->IsWaitingForFadeOut());
}

TEST_F(ProjectFadersTest, FadeOutEndArmsTheSwitchOnce)
{
    auto fader = Fader("out", 1, 0);
    m_Project->RegisterFader(fader);
    test::ScopedLogCapture log;

    m_Project->PlayFader(1, Make<CProject_Location>("Forest"));
    EXPECT_TRUE(fader->IsPlaying());
    EXPECT_TRUE(m_Project->IsWaitingForFadeOut());
    EXPECT_EQ(SwitchMapConnections(), 0u);
    EXPECT_EQ(Count(log.Messages(), "Play FadeOut fader"), 1u);

    fader->FastForward(); // the fade-out ends: "OnEnd"
    EXPECT_FALSE(m_Project->IsWaitingForFadeOut());
    EXPECT_EQ(SwitchMapConnections(), 1u);

    // The fader plays again and ends again: its end is no longer connected.
    fader->Play();
    fader->FastForward();
    EXPECT_EQ(Count(log.Messages(), "Trigger SwitchMap connected"), 1u);
    EXPECT_EQ(SwitchMapConnections(), 1u);
}

TEST_F(ProjectFadersTest, FadeInPlaysTheEnteredMapsFader)
{
    auto cutIn = Fader("cutIn", 0, 1);
    auto otherIn = Fader("otherIn", 0, 0);
    m_Project->RegisterFader(cutIn);
    m_Project->RegisterFader(otherIn);
    m_Project->PlayFader(0, Make<CProject_CutScene>("Intro"));
    EXPECT_TRUE(cutIn->IsPlaying());
    EXPECT_FALSE(otherIn->IsPlaying());
    EXPECT_FALSE(m_Project->IsWaitingForFadeOut()) << "a fade-in never waits";
    EXPECT_EQ(SwitchMapConnections(), 0u);
}
} // namespace
} // namespace ox
