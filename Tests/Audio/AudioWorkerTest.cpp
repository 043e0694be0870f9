#include "Audio2/AudioFile.h"
#include "Audio2/DecoderBase.h"
#include "Audio2/WaveFormat.h"
#include "AudioTestSupport.h"
#include "LogCapture.h"
#include "Threading/Thread.h"
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

using namespace ox;
using namespace ox::test;

namespace
{
// Silence for files that begin with "BOOM"; a read on another thread than
// the one that opened it (the worker's refill) throws.
class CThrowingDecoder final : public cDecoderBase
{
public:
    std::shared_ptr<IDecoder> Clone() override { return std::make_shared<CThrowingDecoder>(); }
    bool Probe(const std::shared_ptr<IAudioFile>& file) override
    {
        char magic[4] = {};
        int position = file->GetPosition();
        bool accepted = file->Read(magic, 4) == 4 && std::memcmp(magic, "BOOM", 4) == 0;
        file->SetPosition(position);
        return accepted;
    }
    bool Init(const std::shared_ptr<IAudioFile>&) override
    {
        m_Owner = GetCurrentThreadId();
        m_Format.wFormatTag = WAVE_FORMAT_PCM;
        m_Format.nChannels = 2;
        m_Format.nSamplesPerSec = 44100;
        m_Format.wBitsPerSample = 16;
        m_Format.nBlockAlign = 4;
        m_Format.nAvgBytesPerSec = 176400;
        return true;
    }
    void Close() override {}
    bool Read(void* destination, uint32_t bytes, uint32_t& delivered) override
    {
        if (GetCurrentThreadId() != m_Owner)
            throw std::runtime_error("decoder exploded");
        std::memset(destination, 0, bytes);
        delivered = bytes;
        m_Position += bytes;
        return true;
    }
    bool Seek(uint32_t position) override
    {
        m_Position = position;
        return position < GetSize();
    }
    uint32_t GetPosition() override { return m_Position; }
    uint32_t GetSize() override { return 4000000; }
    const WAVEFORMATEX* GetFormat() override { return &m_Format; }
    std::string GetName() override { return "throwing"; }

private:
    WAVEFORMATEX m_Format;
    uint32_t m_Owner = 0;
    uint32_t m_Position = 0;
};

std::shared_ptr<cDSAudioSystem> StartSystem(std::shared_ptr<IAudioOutput> output)
{
    SDSAudioOptions options;
    options.m_Output = std::move(output);
    cDSAudioSystem::SetDefaultOptions(options);
    auto system = std::make_shared<cDSAudioSystem>();
    system->SetSelf(system);
    return system;
}

// A tenth of a second of 44.1 kHz 16-bit stereo, loaded and playing.
std::shared_ptr<ISoundControler> PlayTenth(cDSAudioSystem& system, const TempFolder& folder)
{
    std::shared_ptr<ISoundControler> controller =
        system.LoadSound(folder.Write("tenth.wav", MakeWave(std::vector<uint8_t>(17640, 9))), false);
    if (controller && !controller->Play())
        controller.reset();
    return controller;
}

template <class TCondition> bool WaitFor(TCondition condition, uint32_t milliseconds)
{
    for (uint32_t waited = 0; waited < milliseconds; waited += 10)
    {
        if (condition())
            return true;
        Sleep(10);
    }
    return condition();
}
} // namespace

TEST(AudioWorkerTest, TheWorkerPlaysASoundToItsEndOnSdlsDummyDriver)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempFolder folder;
    ScopedLogCapture log;
    std::shared_ptr<cDSAudioSystem> system = StartSystem(nullptr);
    ASSERT_TRUE(system->Initialize(nullptr));
    EXPECT_EQ(log.Count("Working thread created ... OK"), 1u);
    EXPECT_FALSE(system->Initialize(nullptr)); // a system is current already
    system->FadeOut(0.0f);
    system->FadeIn(0.5f); // the worker ramps the master volume while this thread reads it
    std::shared_ptr<ISoundControler> controller = PlayTenth(*system, folder);
    ASSERT_TRUE(controller);
    EXPECT_TRUE(WaitFor([&] { return system->GetVolume() == 1.0f && !controller->IsPlaying(); }, 5000));
    controller.reset();
    EXPECT_TRUE(WaitFor(
        [&]
        {
            ScopedLock lock(system->GetLock());
            return system->GetBufferCount() == 0;
        },
        2000));
    EXPECT_TRUE(system->Deinitialize());
    EXPECT_EQ(log.Count("Deinitialize of Direct Sound audio system ... OK"), 1u);
    cDSAudioSystem::SetDefaultOptions({});
}

TEST(AudioWorkerTest, AnExceptionInAPassWritesACrashReportAndEndsTheWorker)
{
    TempFolder folder;
    char previous[4096];
    ASSERT_TRUE(getcwd(previous, sizeof(previous)));
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    std::shared_ptr<cDSAudioSystem> system =
        StartSystem(std::make_shared<NullAudioOutput>(NullAudioOutput::EPacing::KernelClock));
    ASSERT_TRUE(system->Initialize(nullptr));
    system->RegisterDecoder(std::make_shared<CThrowingDecoder>());
    std::string path = folder.Write("boom.bin", {'B', 'O', 'O', 'M'});
    std::shared_ptr<ISoundControler> controller = system->LoadSound(path, true);
    ASSERT_TRUE(controller);
    controller->Play();
    fs::path report = folder.Path() / "Out" / "AudioCrash000.txt";
    EXPECT_TRUE(WaitFor([&] { return fs::exists(report) && fs::file_size(report) > 0; }, 5000));
    EXPECT_TRUE(system->Deinitialize());
    EXPECT_NE(ReadBytes(report).size(), 0u);
    EXPECT_EQ(chdir(previous), 0);
    cDSAudioSystem::SetDefaultOptions({});
}

TEST(AudioWorkerTest, AnAudioSubsystemThatCannotStartIsReported)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ScopedLogCapture log;
    std::shared_ptr<cDSAudioSystem> system = StartSystem(nullptr);
    EXPECT_FALSE(system->Initialize(nullptr));
    EXPECT_EQ(log.Count("Can't load direct sound dll"), 1u);
    EXPECT_FALSE(cAudioSystem::GetCurrent());
    EXPECT_FALSE(system->LoadSound("anything.wav", false));
    cDSAudioSystem::SetDefaultOptions({});
}

TEST(AudioWorkerTest, WithoutADeviceSoundsPlayToTheirEndOnTheClock)
{
    // SDL's audio starts, but its disk driver cannot open a device in a folder that does not exist.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/nonexistent-ox-audio/out.raw", 1);
    TempFolder folder;
    ScopedLogCapture log;
    std::shared_ptr<cDSAudioSystem> system = StartSystem(nullptr);
    ASSERT_TRUE(system->Initialize(nullptr));
    EXPECT_EQ(log.Count("Can't create Direct Sound object"), 1u);
    EXPECT_TRUE(dynamic_cast<NullAudioOutput*>(system->GetOutput()));
    std::shared_ptr<ISoundControler> controller = PlayTenth(*system, folder);
    ASSERT_TRUE(controller);
    EXPECT_TRUE(WaitFor([&] { return !controller->IsPlaying(); }, 5000));
    EXPECT_TRUE(system->Deinitialize());
    unsetenv("SDL_DISKAUDIOFILE");
    cDSAudioSystem::SetDefaultOptions({});
}
