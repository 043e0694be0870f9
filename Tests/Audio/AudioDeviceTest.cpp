#include "Audio2/Audio2Device.h"
#include "Audio2/Audio2Sound.h"
#include "AudioTestSupport.h"
#include "LogCapture.h"
#include <gtest/gtest.h>

using namespace ox;
using namespace ox::test;

namespace
{
// The core is only recorded by the device; tests hand in a stand-in.
CVell* CoreStandIn()
{
    static char standIn;
    return reinterpret_cast<CVell*>(&standIn);
}

class AudioDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder.Write("second.wav", MakeWave(std::vector<uint8_t>(176400, 1))); // one second
        m_Folder.Write("junk.wav", std::vector<uint8_t>(64, 7));                 // no decoder takes it
        m_Files = MakeEngineFileSystem(m_Folder.Path());
        SDSAudioOptions options;
        options.m_Output = std::make_shared<NullAudioOutput>();
        options.m_StartWorker = false;
        cDSAudioSystem::SetDefaultOptions(options);
    }
    void TearDown() override
    {
        CAudio2Device::DestroyInstance();
        cDSAudioSystem::SetDefaultOptions({});
    }

    TempFolder m_Folder;
    std::shared_ptr<CFileSystem> m_Files;
};

// Records the fades the mute bookkeeping asks for.
class CFadeRecorder final : public CAudioDeviceCommon
{
public:
    bool Initialize(std::shared_ptr<IFileSystem>) override { return true; }
    bool Shutdown() override { return true; }
    std::shared_ptr<ISoundLow> CreateSound() override { return {}; }
    std::shared_ptr<IMusicLow> CreateMusic() override { return {}; }
    void SetMasterVolume(float) override {}
    float GetMasterVolume() override { return 1.0f; }
    void Suspend() override {}
    void Resume() override {}
    bool GetSoundInfo(const std::string&, SSoundInfo&) override { return false; }
    void FadeOut(float seconds) override { m_Fades.push_back(-seconds); }
    void FadeIn(float seconds) override { m_Fades.push_back(seconds); }
    std::vector<float> m_Fades; // fade-outs negative
};
} // namespace

TEST_F(AudioDeviceTest, KindTwoIsANullDeviceAndOnlyOneDeviceExists)
{
    EXPECT_FALSE(CAudio2Device::CreateInstance(nullptr, CoreStandIn(), 2));
    EXPECT_FALSE(CAudio2Device::CreateInstance(m_Files, nullptr, 2));
    ASSERT_TRUE(CAudio2Device::CreateInstance(m_Files, CoreStandIn(), 2));
    std::shared_ptr<IAudioDevice> device = CAudio2Device::GetInstance();
    ASSERT_TRUE(std::dynamic_pointer_cast<CNullDevice>(device));
    EXPECT_FALSE(CAudio2Device::CreateInstance(m_Files, CoreStandIn(), 0));
    EXPECT_EQ(CAudio2Device::GetInstance(), device);
    std::shared_ptr<ISoundLow> sound = device->CreateSound();
    EXPECT_TRUE(sound->IsLoaded());
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->GetDuration(), 0.0f);
    EXPECT_EQ(sound->GetVolume(), 1.0f);
    EXPECT_TRUE(device->CreateMusic());
    SSoundInfo info;
    EXPECT_FALSE(device->GetSoundInfo("second.wav", info));
    CAudio2Device::DestroyInstance();
    EXPECT_FALSE(CAudio2Device::GetInstance());
}

TEST(AudioDeviceMuteTest, TheFirstSourceSetsTheFadeOutAndTheLongestUnmuteTheFadeIn)
{
    CFadeRecorder device;
    int a = 0, b = 0, never = 0;
    device.Mute(&a, 1.0f);
    device.Mute(&b, 3.0f);
    device.Unmute(&a, 2.0f);
    EXPECT_EQ(device.m_Fades, (std::vector<float>{-1.0f}));
    device.Unmute(&b, 0.5f);
    EXPECT_EQ(device.m_Fades, (std::vector<float>{-1.0f, 2.0f}));
    device.Unmute(&never, 0.0f); // nothing muted: a fade-in all the same
    EXPECT_EQ(device.m_Fades.size(), 3u);
    device.Mute(&a, 0.5f); // the fade-out seconds were reset by the last unmute
    EXPECT_EQ(device.m_Fades.back(), -0.5f);
}

TEST_F(AudioDeviceTest, SoundObjectsLoadPlayAndClampTheirSettings)
{
    ASSERT_TRUE(CAudio2Device::CreateInstance(m_Files, CoreStandIn(), 0));
    std::shared_ptr<IAudioDevice> device = CAudio2Device::GetInstance();
    SSoundInfo info;
    ASSERT_TRUE(device->GetSoundInfo("second.wav", info));
    EXPECT_EQ(info.m_Bytes, 176400u);
    EXPECT_EQ(info.m_Channels, 2);
    EXPECT_FLOAT_EQ(info.m_Seconds, 1.0f);

    std::shared_ptr<ISoundLow> sound = device->CreateSound();
    EXPECT_FALSE(sound->Play(0.0f));
    sound->SetVolume(1.5f);
    sound->SetPitch(0.1f);
    sound->SetPan(-3.0f);
    EXPECT_EQ(sound->GetVolume(), 1.0f);
    EXPECT_EQ(sound->GetPitch(), 0.5f);
    EXPECT_EQ(sound->GetPan(), -1.0f);
    EXPECT_FALSE(sound->Load("missing.wav"));
    EXPECT_FALSE(sound->IsLoaded());
    ScopedLogCapture log;
    EXPECT_FALSE(sound->Load("junk.wav"));
    EXPECT_EQ(log.Count("Can't load audio file 'junk.wav'"), 1u);
    EXPECT_FALSE(sound->Play(0.0f));
    ASSERT_TRUE(sound->Load("second.wav"));
    EXPECT_FLOAT_EQ(sound->GetDuration(), 1.0f);
    ASSERT_TRUE(sound->Play(0.0f));
    EXPECT_FLOAT_EQ(sound->GetDuration(), 2.0f); // the stored pitch 0.5 took effect
    sound->SetPitch(2.0f);
    EXPECT_FLOAT_EQ(sound->GetDuration(), 0.5f);
    EXPECT_TRUE(sound->IsPlaying());
    sound->Pause();
    EXPECT_TRUE(sound->IsPaused());
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_TRUE(sound->Resume());
    EXPECT_FALSE(sound->IsPaused());
    EXPECT_TRUE(sound->IsPlaying());

    std::shared_ptr<ISoundLow> copy = sound->Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetPitch(), 1.0f);
    EXPECT_FLOAT_EQ(copy->GetDuration(), 0.5f);
    std::shared_ptr<IMusicLow> music = device->CreateMusic();
    EXPECT_TRUE(music->Load("second.wav"));

    CAudio2Device::DestroyInstance();
    EXPECT_FALSE(sound->Load("second.wav"));
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(sound->Clone());
}

TEST_F(AudioDeviceTest, PausingASilentSoundDoesNothingAndResumePlaysFromTheStart)
{
    ASSERT_TRUE(CAudio2Device::CreateInstance(m_Files, CoreStandIn(), 0));
    std::shared_ptr<ISoundLow> sound = CAudio2Device::GetInstance()->CreateSound();
    ASSERT_TRUE(sound->Load("second.wav"));
    sound->Pause();
    EXPECT_FALSE(sound->IsPaused());
    EXPECT_TRUE(sound->Resume());
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(sound->GetPosition(), 0.0f);
}

TEST_F(AudioDeviceTest, TheDeviceFadesThroughTheAudioSystem)
{
    ASSERT_TRUE(CAudio2Device::CreateInstance(m_Files, CoreStandIn(), 0));
    auto device = std::static_pointer_cast<CAudio2Device>(CAudio2Device::GetInstance());
    auto system = std::static_pointer_cast<cAudioSystem>(device->GetAudioSystem());
    int source = 0;
    device->Mute(&source, 0.0f);
    EXPECT_EQ(system->GetFadeFactor(), 0.0f);
    device->Unmute(&source, 1.0f);
    for (int i = 0; i < 125; ++i)
        system->RunPass();
    EXPECT_NEAR(system->GetFadeFactor(), 0.5f, 0.01f);
    device->SetMasterVolume(0.25f);
    EXPECT_EQ(device->GetMasterVolume(), 0.25f);
}
