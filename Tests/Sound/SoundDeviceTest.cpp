#include "Audio/Sample.h"
#include "Audio/SampleFile.h"
#include "Audio/SoundInstance.h"
#include "Audio2/Audio2Device.h"
#include "AudioTestSupport.h"
#include "SoundTestSupport.h"
#include <gtest/gtest.h>

using namespace ox;
using namespace ox::test;

namespace
{
// The sound manager over the real audio device on the null output, without
// the worker.
class SoundDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder.Write("second.wav", MakeWave(std::vector<uint8_t>(176400, 1))); // one second
        m_Files = MakeEngineFileSystem(m_Folder.Path());
        SDSAudioOptions options;
        options.m_Output = std::make_shared<NullAudioOutput>();
        options.m_StartWorker = false;
        cDSAudioSystem::SetDefaultOptions(options);
        static char coreStandIn;
        ASSERT_TRUE(CAudio2Device::CreateInstance(m_Files, reinterpret_cast<CVell*>(&coreStandIn), 0));
        SoundServices() = {};
        SoundServices().m_FileSystem = m_Files.get();
        SoundServices().m_AudioDevice = [] { return CAudio2Device::GetInstance(); };
        CSoundManager::CreateInstance();
    }
    void TearDown() override
    {
        CSoundManager::DestroyInstance();
        SoundServices() = {};
        CAudio2Device::DestroyInstance();
        cDSAudioSystem::SetDefaultOptions({});
    }

    TempFolder m_Folder;
    std::shared_ptr<CFileSystem> m_Files;
};

TEST_F(SoundDeviceTest, PlaysASampleThroughTheDevice)
{
    auto manager = CSoundManager::GetInstance();
    auto sound = std::dynamic_pointer_cast<CSoundInstance>(manager->PlaySample("second.wav").lock());
    ASSERT_TRUE(sound);
    manager->Update(0.01f);
    auto sample = std::dynamic_pointer_cast<CSample>(sound->GetChild(0));
    ASSERT_TRUE(sample);
    const auto& file = *sample->GetFiles().front();
    EXPECT_FLOAT_EQ(file.GetDuration(), 1.0f);
    ASSERT_TRUE(file.GetSoundObject());
    EXPECT_TRUE(file.GetSoundObject()->IsPlaying());
    EXPECT_TRUE(sound->IsPlaying());
    SoundServices().m_GatherSoundFiles = [](const std::string&, std::vector<std::string>& names, bool)
    {
        names = {"second.wav", "absent.wav"};
        return true;
    };
    EXPECT_EQ(manager->GetSampleDurations("any.snd"), (std::vector<float>{1.0f, 0.0f}));
}
} // namespace
