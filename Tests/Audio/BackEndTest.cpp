#include "Audio2/DSSoundBuffer.h"
#include "Audio2/SoftwareMixer.h"
#include "Audio2/SoundControler.h"
#include "Audio2/VirtualSecondaryBuffer.h"
#include "AudioTestSupport.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace ox;
using namespace ox::test;

namespace
{
WAVEFORMATEX Pcm(uint16_t channels, uint32_t rate, uint16_t bits)
{
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = uint16_t(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

// A full-scale 16-bit mono sine of 1 kHz at 48 kHz, looping.
std::shared_ptr<CVirtualSecondaryBuffer> Sine(CSoftwareMixer& mixer)
{
    auto buffer = mixer.CreateBuffer(Pcm(1, 48000, 16), 48000 * 2);
    uint8_t* data = nullptr;
    uint32_t length = 0;
    EXPECT_TRUE(buffer->Lock(0, 96000, data, length));
    for (uint32_t i = 0; i < 48000; ++i)
    {
        auto sample = int16_t(std::lround(32767.0 * std::sin(2.0 * M_PI * 1000.0 * i / 48000.0)));
        data[2 * i] = uint8_t(sample);
        data[2 * i + 1] = uint8_t(uint16_t(sample) >> 8);
    }
    buffer->Unlock();
    buffer->Play(true);
    return buffer;
}

// The peaks of the left and right sides over 4,800 frames.
std::pair<float, float> Peaks(CSoftwareMixer& mixer)
{
    std::vector<float> out(4800 * 2);
    mixer.Render(out.data(), 4800);
    float left = 0, right = 0;
    for (size_t i = 0; i < out.size(); i += 2)
    {
        left = std::max(left, std::abs(out[i]));
        right = std::max(right, std::abs(out[i + 1]));
    }
    return {left, right};
}

} // namespace

TEST(BackEndTest, GainsAndPansBecomeHundredthsOfADecibel)
{
    struct SCase
    {
        float m_Value;
        int32_t m_Volume;
    };
    for (SCase c : {SCase{1.0f, 0}, SCase{0.5f, -693}, SCase{0.0f, -10000}, SCase{0.5f * 0.5f, -1386}})
        EXPECT_EQ(cDSSoundBuffer::GainToHundredthsOfDecibel(c.m_Value), c.m_Volume) << c.m_Value;
    for (SCase c :
         {SCase{0.0f, 0}, SCase{0.5f, 693}, SCase{-0.5f, -693}, SCase{1.0f, 10000}, SCase{-1.0f, -10000}})
        EXPECT_EQ(cDSSoundBuffer::PanToHundredthsOfDecibel(c.m_Value), c.m_Volume) << c.m_Value;
}

TEST(BackEndTest, TheSecondaryBufferTakesOnlyLayoutsItCanPlay)
{
    EXPECT_TRUE(CVirtualSecondaryBuffer::Create(Pcm(2, 44100, 16), 400));
    EXPECT_TRUE(CVirtualSecondaryBuffer::Create(Pcm(1, 100, 8), 400));
    EXPECT_TRUE(CVirtualSecondaryBuffer::Create(Pcm(2, 200000, 32), 400));
    EXPECT_TRUE(CVirtualSecondaryBuffer::Create(Pcm(1, 8000, 24), 300));
    WAVEFORMATEX badAlign = Pcm(2, 44100, 16);
    badAlign.nBlockAlign = 2;
    WAVEFORMATEX badAverage = Pcm(2, 44100, 16);
    badAverage.nAvgBytesPerSec = 1;
    WAVEFORMATEX floating = Pcm(2, 44100, 32);
    floating.wFormatTag = 3;
    for (const WAVEFORMATEX& format : {Pcm(3, 44100, 16), Pcm(0, 44100, 16), Pcm(2, 44100, 12),
                                       Pcm(2, 99, 16), Pcm(2, 200001, 16), badAlign, badAverage, floating})
        EXPECT_FALSE(CVirtualSecondaryBuffer::Create(format, 400));
    auto buffer = CVirtualSecondaryBuffer::Create(Pcm(2, 44100, 16), 400);
    uint8_t* data = nullptr;
    uint32_t length = 0;
    EXPECT_FALSE(buffer->Lock(300, 101, data, length));
    EXPECT_FALSE(buffer->SetVolume(-10001));
    EXPECT_FALSE(buffer->SetPan(10001));
    EXPECT_FALSE(buffer->SetFrequency(99));
    EXPECT_FALSE(buffer->SetFrequency(200001));
}

TEST(BackEndTest, TheMixerAppliesVolumeAndPan)
{
    CSoftwareMixer mixer;
    auto sine = Sine(mixer);
    auto [left, right] = Peaks(mixer);
    EXPECT_NEAR(left, 1.0f, 0.001f);
    EXPECT_NEAR(right, 1.0f, 0.001f);
    sine->SetVolume(-600);
    std::tie(left, right) = Peaks(mixer);
    EXPECT_NEAR(left, 0.501f, 0.001f);
    sine->SetVolume(0);
    sine->SetPan(1000);
    std::tie(left, right) = Peaks(mixer);
    EXPECT_NEAR(left, 0.316f, 0.001f);
    EXPECT_NEAR(right, 1.0f, 0.001f);
    sine->SetPan(-10000);
    std::tie(left, right) = Peaks(mixer);
    EXPECT_NEAR(left, 1.0f, 0.001f);
    EXPECT_EQ(right, 0.0f);
}

TEST(BackEndTest, AOneShotStopsAtItsEndAndTheCursorFollowsTheFrequency)
{
    CSoftwareMixer mixer;
    auto buffer = mixer.CreateBuffer(Pcm(2, 24000, 16), 4000); // 1,000 frames
    buffer->Play(false);
    std::vector<float> out(2 * 1500);
    mixer.Render(out.data(), 1000); // 48 kHz: 500 source frames
    EXPECT_EQ(buffer->GetCurrentPosition(), 2000u);
    EXPECT_TRUE(buffer->IsPlaying());
    mixer.Render(out.data(), 1000);
    EXPECT_FALSE(buffer->IsPlaying());
    buffer->SetFrequency(48000);
    buffer->Play(true);
    mixer.Render(out.data(), 1500);
    EXPECT_EQ(buffer->GetCurrentPosition(), 2000u); // looped round once
    auto duplicate = mixer.DuplicateBuffer(*buffer);
    EXPECT_EQ(duplicate->GetFrequency(), 24000u);
    EXPECT_EQ(duplicate->GetCurrentPosition(), 0u);
    EXPECT_FALSE(duplicate->IsPlaying());

    // Played from its very end, a one-shot ends at once; a looping buffer starts over.
    uint8_t* data = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(buffer->Lock(0, 4000, data, length));
    std::fill(data, data + length, uint8_t(0x40));
    ASSERT_TRUE(buffer->SetCurrentPosition(4000));
    buffer->Play(false);
    mixer.Render(out.data(), 100);
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_TRUE(std::all_of(out.begin(), out.begin() + 200, [](float s) { return s == 0.0f; }));
    ASSERT_TRUE(buffer->SetCurrentPosition(4000));
    buffer->Play(true);
    mixer.Render(out.data(), 500);
    EXPECT_EQ(buffer->GetCurrentPosition(), 2000u);
}

TEST_F(AudioSystemTest, TheMasterVolumeReachesPlayingSoundsAtOnce)
{
    std::shared_ptr<ISoundControler> controller =
        m_System->LoadSound(m_Folder.Write("a.wav", MakeWave(std::vector<uint8_t>(40000, 1))), false);
    ASSERT_TRUE(controller);
    controller->SetVolume(0.5f);
    controller->Play();
    auto& hardware = *BufferOf(controller).GetHardware();
    EXPECT_EQ(hardware.GetVolume(), -693);
    m_System->SetVolume(0.5f);
    EXPECT_EQ(hardware.GetVolume(), -1386);
    m_System->SetVolume(0.00001f); // below the hardware's floor: silence
    EXPECT_EQ(hardware.GetVolume(), CVirtualSecondaryBuffer::kMinVolume);
}

TEST_F(AudioSystemTest, ADuplicatePlaysAtItsOwnFrequency)
{
    std::shared_ptr<ISoundControler> controller =
        m_System->LoadSound(m_Folder.Write("a.wav", MakeWave(std::vector<uint8_t>(40000, 1))), false);
    ASSERT_TRUE(controller);
    std::shared_ptr<ISoundControler> copy = m_System->DuplicateController(controller);
    ASSERT_TRUE(copy);
    EXPECT_EQ(m_System->GetBufferCount(), 2u);
    copy->SetSpeed(2.0f);
    controller->SetSpeed(0.5f);
    EXPECT_EQ(BufferOf(copy).GetHardware()->GetFrequency(), 88200u);
    EXPECT_EQ(BufferOf(controller).GetHardware()->GetFrequency(), 22050u);
    EXPECT_FLOAT_EQ(copy->GetDuration() * 4, controller->GetDuration());
    copy->Play();
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_FALSE(controller->IsPlaying());
}

TEST_F(AudioSystemTest, AStreamedDuplicateHasItsOwnRing)
{
    std::vector<uint8_t> sound = CountingFrames(400000);
    std::shared_ptr<ISoundControler> controller =
        m_System->LoadSound(m_Folder.Write("s.wav", MakeWave(sound)), true);
    ASSERT_TRUE(controller);
    controller->PlayFrom(1.0f);
    std::shared_ptr<ISoundControler> copy = m_System->DuplicateController(controller);
    ASSERT_TRUE(copy);
    cDSSoundBuffer& buffer = BufferOf(copy);
    EXPECT_TRUE(buffer.IsStreamed());
    EXPECT_NE(buffer.GetHardware(), BufferOf(controller).GetHardware());
    uint8_t* data = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(buffer.GetHardware()->Lock(0, 16, data, length));
    EXPECT_TRUE(std::equal(data, data + 16, sound.begin())); // from its own start
}
