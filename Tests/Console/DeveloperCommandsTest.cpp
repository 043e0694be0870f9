// The class-word commands: achievements, memory, Synergy, sound, renderer.

#include "Audio/SoundManager.h"
#include "Audio2/AudioSystem.h"
#include "Console/CommandClasses.h"
#include "ConsoleFixture.h"
#include "FeaturePack/IFeaturePack.h"
#include "Input/NewInput.h"
#include "Interfaces/GfxRenderer.h"
#include "Network/Socket.h"
#include "RttiTestSupport.h"

#include <chrono>
#include <thread>

#include <string>

namespace ox::test
{
namespace
{
struct SAchievementCalls
{
    std::vector<std::string> m_Calls;
    std::vector<SConsoleAchievement> m_List;
    EConsoleAchievementList m_State = CAL_LISTED;
};
SAchievementCalls g_Achievements;

class CFakeFeaturePack final : public IFeaturePack
{
public:
    std::shared_ptr<IReportingService> GetReportingService() override { return nullptr; }
};

class DeveloperCommandsTest : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        g_Achievements = SAchievementCalls();
        SConsoleServices& services = ConsoleServices();
        services.m_CompleteAllAchievements = [](CProject&) { g_Achievements.m_Calls.push_back("complete"); };
        services.m_ClearAchievements = [](CProject&) { g_Achievements.m_Calls.push_back("clear"); };
        services.m_ClearGlobalAchievements = [] { g_Achievements.m_Calls.push_back("global"); };
        services.m_ListAchievements = [](CProject&, std::vector<SConsoleAchievement>& out)
        {
            out = g_Achievements.m_List;
            return g_Achievements.m_State;
        };
        // Only Steam (4) has an achievement service.
        services.m_UnlockProviderAchievements = [](IFeaturePack&, int32_t provider)
        {
            g_Achievements.m_Calls.push_back("unlock " + std::to_string(provider));
            return provider == 4;
        };
        services.m_ResetProviderAchievements = [](IFeaturePack&, int32_t provider)
        {
            g_Achievements.m_Calls.push_back("reset " + std::to_string(provider));
            return provider == 4;
        };
    }

    void GiveFeaturePack() { m_Core->SetFeaturePack(std::make_shared<CFakeFeaturePack>()); }
};

using Strings = std::vector<std::string>;
} // namespace

TEST_F(DeveloperCommandsTest, AchievementsClearLocallyGloballyAndPerProvider)
{
    EXPECT_EQ(Lines("achiev.clr"), Strings{"Cannot clear achievements. Feature Pack does not exists."});
    EXPECT_EQ(g_Achievements.m_Calls, (Strings{"clear", "global", "clear"}));

    g_Achievements.m_Calls.clear();
    EXPECT_EQ(Lines("achiev.clear local"),
              Strings{"Cannot clear achievements. Feature Pack does not exists."});
    EXPECT_EQ(g_Achievements.m_Calls, Strings{"clear"});

    GiveFeaturePack();
    g_Achievements.m_Calls.clear();
    EXPECT_TRUE(Lines("achiev.clear").empty());
    EXPECT_EQ(g_Achievements.m_Calls, (Strings{"clear", "global", "clear", "reset 0", "reset 2", "reset 1",
                                               "reset 3", "reset 4", "reset 5", "reset 6", "reset 7"}));
    g_Achievements.m_Calls.clear();
    Run("achiev.clear STEAM");
    EXPECT_EQ(g_Achievements.m_Calls, Strings{"reset 4"});
}

TEST_F(DeveloperCommandsTest, AchievementsGainEitherTheGamesOrThePlatforms)
{
    EXPECT_EQ(Lines("achiev.gain steam"), Strings{"gain: Feature Pack does not exists."});
    GiveFeaturePack();
    g_Achievements.m_Calls.clear();
    EXPECT_EQ(Lines("achiev.gain Steam"), Strings{"gain: All achievements for 'Steam' collected"});
    EXPECT_EQ(g_Achievements.m_Calls, Strings{"unlock 4"});

    g_Achievements.m_Calls.clear();
    EXPECT_TRUE(Lines("achiev.gain xbox").empty());
    EXPECT_TRUE(Lines("achiev.gain facebook").empty()); // no service: skipped silently
    EXPECT_EQ(g_Achievements.m_Calls, Strings{"unlock 2"});

    g_Achievements.m_Calls.clear();
    EXPECT_EQ(Lines("achiev.gain"), Strings{"gain: All achievements collected"});
    EXPECT_EQ(g_Achievements.m_Calls, Strings{"complete"});

    // Without a project nothing happens.
    g_Achievements.m_Calls.clear();
    ScopedLogCapture log;
    ExecuteConsoleLine("achiev.gain", nullptr);
    ExecuteConsoleLine("achiev.clear", nullptr);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_TRUE(g_Achievements.m_Calls.empty());
}

TEST_F(DeveloperCommandsTest, AchievementsList)
{
    g_Achievements.m_List = {{true, false, 0.5f, "First"}, {false, true, 1.0f, "Second"}};
    const Strings listed{"Listing achievements : ",
                         "  [01/02] = IsValid = 1 , IsCompleted = 0 , Progress = 0.500000 , Name = First",
                         "  [02/02] = IsValid = 0 , IsCompleted = 1 , Progress = 1.000000 , Name = Second"};
    EXPECT_EQ(Lines("achiev.list"), listed);
    EXPECT_EQ(Lines("achievlog"), listed);
    g_Achievements.m_List.clear();
    EXPECT_EQ(Lines("achiev.list"), Strings{"Listing achievements : "});
    g_Achievements.m_State = CAL_NO_CONTAINER;
    EXPECT_EQ(Lines("achiev.list"), Strings{"GetContainer returned null !"});
    g_Achievements.m_State = CAL_NO_SETTINGS;
    EXPECT_EQ(Lines("achiev.list"), Strings{"GetProjectAchievements returned null !"});
}

TEST(MemExecTest, ByteCountsAreGroupedInThrees)
{
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0 B"},
        {500, "500 B"},
        {1000, "1 000 B"},
        {10485760, "10 485 760 B"},
        {1000000, "1 000 000 B"},
        {18446744073709551615ull, "18 446 744 073 709 551 615 B"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(CMemExec::FormatByteCount(bytes), text);
}

TEST(MemExecTest, LeakAddsToTheTotal)
{
    ASSERT_TRUE(EnsureRegistered());
    ScopedLogCapture log;
    EXPECT_TRUE(ExecuteConsoleLine("mem.leak 0", nullptr));
    EXPECT_TRUE(log.Messages().empty());
    ExecuteConsoleLine("mem.leak 1000", nullptr);
    ExecuteConsoleLine("CMemExec.leak 1000", nullptr);
    EXPECT_EQ(log.Count("leak: attempt to alloc 1 000 B of memory!"), 2u);
    EXPECT_EQ(log.Count("leak: success - memory leaked (total leak = 1 000 B)"), 1u);
    EXPECT_EQ(log.Count("leak: success - memory leaked (total leak = 2 000 B)"), 1u);
    EXPECT_EQ(CMemExec::GetLeakTotal(), 2000u);
}

TEST_F(DeveloperCommandsTest, SoundLoggingTogglesAndSets)
{
    std::shared_ptr<CSoundManager> sounds = m_Core->GetSoundManager();
    ASSERT_TRUE(sounds);
    const bool first = sounds->IsLoggingSoundWork();
    Run("sound.logwork");
    EXPECT_NE(sounds->IsLoggingSoundWork(), first);
    Run("sound.logwork");
    EXPECT_EQ(sounds->IsLoggingSoundWork(), first);
    Run("sound.logwork true");
    EXPECT_TRUE(sounds->IsLoggingSoundWork());
    Run("sound.logwork false");
    EXPECT_FALSE(sounds->IsLoggingSoundWork());
    Run("sound.disablesoundsload");
    EXPECT_TRUE(sounds->IsSoundsLoadDisabled());
    Run("sound.enablesoundsload");
    EXPECT_FALSE(sounds->IsSoundsLoadDisabled());
}

TEST_F(DeveloperCommandsTest, TheConsoleIsOneMuteRequesterWithClampedFades)
{
    std::shared_ptr<cAudioSystem> audio = cAudioSystem::GetCurrent();
    ASSERT_TRUE(audio);
    Run("sound.mute -1"); // at once
    EXPECT_EQ(audio->GetFadeFactor(), 0.0f);
    Run("sound.mute 0");
    Run("sound.unmute 0"); // one unmute withdraws every console mute
    EXPECT_EQ(audio->GetFadeFactor(), 1.0f);

    Run("sound.mute 250"); // kept at 100 s: one pass moves the factor only a little
    audio->RunPass();
    const float slow = audio->GetFadeFactor();
    EXPECT_LT(slow, 1.0f);
    EXPECT_GT(slow, 0.99f);
    Run("sound.unmute nan"); // a NaN fade becomes 0: sound is back at once
    EXPECT_EQ(audio->GetFadeFactor(), 1.0f);
}

TEST_F(DeveloperCommandsTest, RendererCommandsReachTheRenderersInterpreter)
{
    auto* renderer = dynamic_cast<CGfxRenderer*>(m_Core->GetRenderer().get());
    ASSERT_NE(renderer, nullptr);
    Run("renderer.gamma 1.2");
    EXPECT_FLOAT_EQ(renderer->GetGamma(), 1.2f);
    Run("renderer.renderscale 2");
    EXPECT_FLOAT_EQ(renderer->GetRenderScale(), 2.0f);
    EXPECT_TRUE(Contains(Lines("renderer.forceibcommitmode false"), "Forced IB commit to 'false'"));
    EXPECT_TRUE(Contains(Lines("renderer.fvcm 1"), "Forced VB commit to 'true'"));
    Run("renderer.reset");
    EXPECT_TRUE(renderer->IsResetRequested());
}

TEST_F(DeveloperCommandsTest, SynergyConnectsReportsAndDisconnects)
{
    auto* input = dynamic_cast<CNewInput*>(m_Core->GetInput().get());
    ASSERT_NE(input, nullptr);
    std::shared_ptr<ISocket> server = CreateSocket();
    ASSERT_EQ(server->Bind("127.0.0.1", 0), SocketError::Success);
    const std::string port = std::to_string(server->GetPort());

    EXPECT_EQ(Lines("synergy.status"), Strings{"    [synergy] status:         disconnected"});
    EXPECT_TRUE(Lines("synergy.disconnect").empty());

    // The address in quotes: unquoted, its points would cut it into words.
    ScopedLogCapture connectLog;
    Run("synergy.connect \"127.0.0.1\" tester " + port);
    EXPECT_EQ(connectLog.Count("    [synergy] error: failed to connect"), 0u);
    for (int i = 0; i < 200 && !input->GetSynergy().IsConnected(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(input->GetSynergy().IsConnected());
    EXPECT_EQ(Lines("synergy.status"),
              (Strings{"    [synergy] status:         connected", "    [synergy] server address: 127.0.0.1",
                       "    [synergy] server port:    " + port, "    [synergy] client name:    tester"}));
    EXPECT_EQ(Lines("synergy.disconnect"), Strings{"    [synergy] status:         disconnected"});
    EXPECT_FALSE(input->GetSynergy().IsRunning());
    server->Close();
}

TEST(DeveloperCommandsWithoutCoreTest, ManagerCommandsDoNothingWithoutTheirManagers)
{
    ASSERT_TRUE(EnsureRegistered());
    ScopedLogCapture log;
    for (const char* line : {"sound.mute 250", "sound.unmute", "sound.stats", "music.enable",
                             "renderer.vsync", "renderer.setgdl 2"})
    {
        SCOPED_TRACE(line);
        EXPECT_TRUE(ExecuteConsoleLine(line, nullptr));
    }
    EXPECT_TRUE(log.Messages().empty());
    ExecuteConsoleLine("synergy.status", nullptr);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"    [synergy] error: missing IInput instance"});
}
} // namespace ox::test
