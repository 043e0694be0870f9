#include "Audio/SoundInstance.h"
#include "Audio/Sample.h"
#include "Audio/SampleFile.h"
#include "Audio/SoundActions.h"
#include "IO/IStream.h"
#include "SoundTestSupport.h"
#include <gtest/gtest.h>

using namespace ox;
using namespace ox::test;

namespace
{
class SoundInstanceTest : public ::testing::Test, public SoundFixture
{
protected:
    // A playing copy of the definition, its data loaded.
    std::shared_ptr<CSoundInstance> Copy(const std::string& text)
    {
        CSoundInstance definition;
        EXPECT_TRUE(definition.LoadFromXml(ParseXml(text).get()));
        auto copy = std::static_pointer_cast<CSoundInstance>(definition.Clone(false));
        copy->LoadData();
        return copy;
    }
    void Run(CSoundInstance& sound, float dt, int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            m_Device->Advance(dt);
            sound.Update(dt);
        }
    }
};

TEST_F(SoundInstanceTest, NoDelayNoWaitQueuesOnePlay)
{
    auto sound = Copy(R"(<R Delay="0" WaitAfter="0"><CSample><CSampleFile FileName="a.wav"/></CSample></R>)");
    sound->Play();
    ASSERT_EQ(sound->GetActions().size(), 1u);
    EXPECT_TRUE(sound->GetActions().front()->AsPlayAction());
}

TEST_F(SoundInstanceTest, WeightsChooseInProportion)
{
    m_Device->m_Files = {{"a.wav", 1.0f}, {"b.wav", 1.0f}};
    auto sound = Copy(R"(<R><CRandomContainer>
        <CSample Weight="3"><CSampleFile FileName="a.wav"/></CSample>
        <CSample Weight="1"><CSampleFile FileName="b.wav"/></CSample></CRandomContainer></R>)");
    auto random = std::static_pointer_cast<CRandomContainer>(sound->GetChild(0));
    int first = 0;
    for (int i = 0; i < 4000; ++i)
    {
        random->ExecutePlay();
        first += m_Device->CountPlaying("a.wav");
        random->Stop();
    }
    EXPECT_NEAR(first, 3000, 120);
}

TEST_F(SoundInstanceTest, ZeroWeightsPlayNothing)
{
    m_Device->m_Files = {{"a.wav", 1.0f}};
    auto sound = Copy(R"(<R><CRandomContainer><CSample Weight="0"><CSampleFile FileName="a.wav"/></CSample>
        </CRandomContainer></R>)");
    std::static_pointer_cast<CRandomContainer>(sound->GetChild(0))->ExecutePlay();
    EXPECT_EQ(m_Device->CountPlaying("a.wav"), 0);
}

TEST_F(SoundInstanceTest, ASequencePlaysItsChildrenInTurnWithWaits)
{
    m_Device->m_Files = {{"a.wav", 1.0f}, {"b.wav", 1.0f}, {"c.wav", 1.0f}};
    auto sound = Copy(R"(<R><CSequenceContainer WaitAfter="0.5">
        <CSample><CSampleFile FileName="a.wav"/></CSample><CSample><CSampleFile FileName="b.wav"/></CSample>
        <CSample><CSampleFile FileName="c.wav"/></CSample></CSequenceContainer></R>)");
    sound->Play();
    std::vector<std::string> heard;
    int silentSteps = 0;
    for (int i = 0; i < 80 && sound->IsPlaying(); ++i)
    {
        Run(*sound, 0.1f, 1);
        std::string now;
        for (const char* name : {"a.wav", "b.wav", "c.wav"})
            if (m_Device->CountPlaying(name))
                now += name;
        EXPECT_LE(now.size(), 5u) << "two children at once";
        if (now.empty())
            ++silentSteps;
        else if (heard.empty() || heard.back() != now)
            heard.push_back(now);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"a.wav", "b.wav", "c.wav"}));
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_GE(silentSteps, 12); // three waits of 0.5 s (the last after c)
}

TEST_F(SoundInstanceTest, ALoopedContainerDrawsNewDelays)
{
    m_Device->m_Files = {{"a.wav", 0.1f}};
    auto sound = Copy(R"(<R><CSoundContainer DelayMin="1" DelayMax="3" Looped="1">
        <CSample><CSampleFile FileName="a.wav"/></CSample></CSoundContainer></R>)");
    auto container = std::static_pointer_cast<CSoundContainer>(sound->GetChild(0));
    sound->Play();
    Run(*sound, 0.05f, 1); // the instance's queue starts the container
    // A pass begins with a fresh wait: seen right after the update that
    // replayed the container, before any time has run off it.
    std::vector<float> drawn;
    bool waiting = false;
    for (int i = 0; i < 400 && drawn.size() < 3; ++i)
    {
        const auto& actions = container->GetActions();
        bool wait = !actions.empty() && !actions.front()->AsPlayAction();
        if (wait && !waiting)
            drawn.push_back(static_cast<CSoundActionWait&>(*actions.front()).GetRemaining());
        waiting = wait;
        Run(*sound, 0.05f, 1);
    }
    ASSERT_EQ(drawn.size(), 3u);
    for (float d : drawn)
    {
        EXPECT_GE(d, 1.0f - 0.05f);
        EXPECT_LE(d, 3.0f);
    }
    EXPECT_NE(drawn[1], drawn[2]);
    EXPECT_EQ(m_Device->CountPlaying("a.wav"), 0);
}

TEST_F(SoundInstanceTest, FadeReachesHalfwayAndKeepsThePanMove)
{
    m_Device->m_Files = {{"a.wav", 10.0f}};
    auto sound = Copy(R"(<R><CSample><CSampleFile FileName="a.wav"/></CSample></R>)");
    sound->Play();
    sound->MovePan(1.0f, 4.0f);
    sound->FadeVolume(0.0f, 2.0f);
    Run(*sound, 0.25f, 4);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.5f);
    sound->FadeVolume(1.0f, 1.0f); // replaces the fade only
    Run(*sound, 0.25f, 4);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound->GetPan(), 0.5f);
    Run(*sound, 0.25f, 8);
    EXPECT_FLOAT_EQ(sound->GetPan(), 1.0f);
}

TEST_F(SoundInstanceTest, AFadeEndsOnItsTarget)
{
    m_Device->m_Files = {{"a.wav", 10.0f}};
    auto sound = Copy(R"(<R><CSample><CSampleFile FileName="a.wav"/></CSample></R>)");
    sound->Play();
    sound->SetVolume(1.0f);
    sound->FadeVolume(0.5f, 0.45f);
    Run(*sound, 0.1f, 6);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.5f);
    sound->FadeVolume(0.2f, 0.0f); // no length: the target at the next update
    Run(*sound, 0.1f, 1);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.2f);
}

TEST_F(SoundInstanceTest, ForceEndDuringTheDelayEndsSilently)
{
    m_Device->m_Files = {{"a.wav", 1.0f}};
    auto sound = Copy(R"(<R Delay="2"><CSample><CSampleFile FileName="a.wav"/></CSample></R>)");
    sound->Play();
    Run(*sound, 0.5f, 1);
    sound->ForceEnd();
    EXPECT_TRUE(sound->IsForceEnded());
    Run(*sound, 0.5f, 1);
    EXPECT_FALSE(sound->IsPlaying());
    Run(*sound, 0.5f, 6);
    EXPECT_EQ(m_Device->CountPlaying("a.wav"), 0);
}

TEST_F(SoundInstanceTest, AUserPauseSurvivesTheGlobalResume)
{
    m_Device->m_Files = {{"a.wav", 5.0f}};
    auto sound = Copy(R"(<R><CSample><CSampleFile FileName="a.wav"/></CSample></R>)");
    sound->Play();
    Run(*sound, 0.1f, 1);
    sound->SetUserPaused(true);
    sound->SetPaused(true);
    sound->SetPaused(false);
    EXPECT_EQ(m_Device->CountPlaying("a.wav"), 0);
    sound->SetUserPaused(false);
    EXPECT_EQ(m_Device->CountPlaying("a.wav"), 1);
}

TEST_F(SoundInstanceTest, OnlyAmbientSoundsFollowTheAmbientVolume)
{
    m_Device->m_Files = {{"a.wav", 5.0f}};
    for (bool ambient : {true, false})
    {
        auto sound = Copy(std::string(R"(<R Ambient=")") + (ambient ? "1" : "0") +
                          R"("><CSample><CSampleFile FileName="a.wav"/></CSample></R>)");
        sound->SetMasterVolume(0.8f);
        sound->SetAmbientVolume(0.5f);
        sound->Play();
        Run(*sound, 0.01f, 1);
        auto sample = std::static_pointer_cast<CSample>(sound->GetChild(0));
        float volume = sample->GetFiles()[0]->GetSoundObject()->GetVolume();
        EXPECT_FLOAT_EQ(volume, ambient ? 0.4f : 0.8f) << ambient;
    }
}

TEST_F(SoundInstanceTest, WritesThePlayLineToTheDebugStream)
{
    auto stream = Util::CreateMemoryStream("debug");
    Manager().SetDebugStream(stream);
    auto sound = Copy(R"(<R><CSample><CSampleFile FileName="a.wav"/></CSample></R>)");
    sound->SetName("door.snd");
    sound->SetIndex(7);
    sound->Play();
    std::string text(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
    EXPECT_NE(text.find("W:[7,0]  CSoundInstance::Play() file = 'door.snd'\r\n"), std::string::npos) << text;
}
} // namespace
