#include "Audio2/DSSoundBuffer.h"
#include "Audio2/SoundControler.h"
#include "Audio2/VirtualSecondaryBuffer.h"
#include "AudioTestSupport.h"
#include "LogCapture.h"
#include <gtest/gtest.h>
#include <limits>

using namespace ox;
using namespace ox::test;

namespace
{

// The hardware bytes of a buffer.
std::vector<uint8_t> HardwareBytes(cDSSoundBuffer& buffer, uint32_t offset, uint32_t bytes)
{
    uint8_t* data = nullptr;
    uint32_t length = 0;
    EXPECT_TRUE(buffer.GetHardware()->Lock(offset, bytes, data, length));
    return {data, data + length};
}

// 44.1 kHz 16-bit stereo: 4 bytes a frame; the output takes 48,000 frames a second.
uint32_t OutputFramesFor(uint32_t bytes)
{
    return uint32_t(uint64_t(bytes / 4) * 48000 / 44100) + 1;
}
} // namespace

TEST_F(AudioSystemTest, LargeSoundsStreamWhenAskedAndAboveFiveMebibytes)
{
    struct SCase
    {
        uint32_t m_Bytes;
        bool m_Wanted;
        bool m_Streamed;
    };
    for (const SCase& c : {SCase{262144, true, false}, SCase{262145, true, true}, SCase{262145, false, false},
                           SCase{5242880, false, false}, SCase{5242881, false, true}})
    {
        SCOPED_TRACE(c.m_Bytes);
        std::string path = m_Folder.Write("s.wav", MakeWave(std::vector<uint8_t>(c.m_Bytes)));
        std::shared_ptr<ISoundControler> controller = m_System->LoadSound(path, c.m_Wanted);
        ASSERT_TRUE(controller);
        cDSSoundBuffer& buffer = BufferOf(controller);
        EXPECT_EQ(buffer.IsStreamed(), c.m_Streamed);
        EXPECT_EQ(buffer.GetHardwareBytes(), c.m_Streamed ? 262144u : c.m_Bytes + (c.m_Bytes & 1));
        EXPECT_FLOAT_EQ(controller->GetDuration(), float(c.m_Bytes) / 176400.0f);
    }
}

TEST_F(AudioSystemTest, SoundsThatCannotLoadAreReported)
{
    ScopedLogCapture log;
    SWaveLayout mono8;
    mono8.m_Channels = 1;
    mono8.m_Bits = 8;
    std::string tiny = m_Folder.Write("tiny.wav", MakeWave({0x80}, mono8));
    EXPECT_FALSE(m_System->LoadSound(tiny, false));
    EXPECT_EQ(log.Count("Can't load audio file '" + tiny + "'"), 1u);
    std::string junk = m_Folder.Write("junk.wav", std::vector<uint8_t>(100, 7));
    EXPECT_FALSE(m_System->LoadSound(junk, false));
    EXPECT_EQ(log.Count("Can't find decoder for file '" + junk + "'"), 1u);
    // A layout the secondary buffer cannot play (alignment not channels x bits / 8).
    SWaveLayout odd;
    odd.m_Align = 3;
    EXPECT_FALSE(
        m_System->LoadSound(m_Folder.Write("odd.wav", MakeWave(std::vector<uint8_t>(30), odd)), false));
    EXPECT_EQ(m_System->GetBufferCount(), 0u);
}

TEST_F(AudioSystemTest, AnOddSizedSoundGetsAByteOfSilence)
{
    SWaveLayout mono;
    mono.m_Channels = 1;
    std::shared_ptr<ISoundControler> controller = m_System->LoadSound(
        m_Folder.Write("odd.wav", MakeWave(std::vector<uint8_t>(1001, 0x55), mono)), false);
    ASSERT_TRUE(controller);
    cDSSoundBuffer& buffer = BufferOf(controller);
    EXPECT_EQ(buffer.GetHardwareBytes(), 1002u);
    EXPECT_EQ(HardwareBytes(buffer, 1000, 2), (std::vector<uint8_t>{0x55, 0}));
}

TEST_F(AudioSystemTest, FadesRampTheMasterFactorByWorkerPasses)
{
    std::shared_ptr<ISoundControler> controller =
        m_System->LoadSound(m_Folder.Write("a.wav", MakeWave(std::vector<uint8_t>(4000, 1))), false);
    ASSERT_TRUE(controller);
    auto& hardware = *BufferOf(controller).GetHardware();
    m_System->FadeOut(0);
    EXPECT_EQ(m_System->GetFadeFactor(), 0.0f);
    EXPECT_EQ(hardware.GetVolume(), CVirtualSecondaryBuffer::kMinVolume);
    m_System->FadeIn(0);
    EXPECT_EQ(hardware.GetVolume(), 0);

    m_System->FadeOut(2);
    for (int i = 0; i < 499; ++i)
        Pass();
    EXPECT_GT(m_System->GetFadeFactor(), 0.0f);
    Pass();
    EXPECT_NEAR(m_System->GetFadeFactor(), 0.0f, 1e-4f);
    m_System->FadeIn(1);
    for (int i = 0; i < 125; ++i)
        Pass();
    EXPECT_NEAR(m_System->GetFadeFactor(), 0.5f, 0.01f);
    m_System->FadeOut(1); // turns around from where it is
    Pass();
    EXPECT_NEAR(m_System->GetFadeFactor(), 0.496f, 0.01f);

    m_System->SetVolume(2.0f);
    EXPECT_EQ(m_System->GetVolume(), 1.0f);
}

TEST_F(AudioSystemTest, ALoopedStreamContinuesWithItsStartInsideARefillBlock)
{
    const uint32_t total = 262144 + 100000;
    std::vector<uint8_t> sound = CountingFrames(total);
    std::shared_ptr<ISoundControler> controller =
        m_System->LoadSound(m_Folder.Write("loop.wav", MakeWave(sound)), true);
    ASSERT_TRUE(controller);
    controller->SetLooped(true);
    ASSERT_TRUE(controller->Play());
    cDSSoundBuffer& buffer = BufferOf(controller);
    // Play into the second half: the worker refills the first one.
    while (buffer.GetCursor() < 131072 + 1000)
        Pass(1024);
    std::vector<uint8_t> half = HardwareBytes(buffer, 0, 131072);
    EXPECT_TRUE(std::equal(half.begin(), half.begin() + 100000, sound.begin() + 262144));
    EXPECT_TRUE(std::equal(half.begin() + 100000, half.end(), sound.begin()));
    EXPECT_TRUE(controller->IsPlaying());
}

TEST_F(AudioSystemTest, PlayingFromTheLastRingOfAStreamPlaysTheRestOnceThenStops)
{
    const uint32_t total = 600000;
    std::vector<uint8_t> sound = CountingFrames(total);
    std::shared_ptr<ISoundControler> controller =
        m_System->LoadSound(m_Folder.Write("end.wav", MakeWave(sound)), true);
    ASSERT_TRUE(controller);
    const float seconds = 500000.0f / 176400.0f;
    ASSERT_TRUE(controller->PlayFrom(seconds));
    cDSSoundBuffer& buffer = BufferOf(controller);
    std::vector<uint8_t> ring = HardwareBytes(buffer, 0, 262144);
    uint32_t offset = uint32_t(176400.0 * double(seconds));
    uint32_t start = offset - offset % 4; // a whole frame
    ptrdiff_t rest = ptrdiff_t(total - start);
    EXPECT_TRUE(std::equal(ring.begin(), ring.begin() + rest, sound.begin() + start));
    EXPECT_TRUE(std::all_of(ring.begin() + rest, ring.end(), [](uint8_t b) { return b == 0; }));
    // The rest, then silence until the ring has been refilled with silence
    // once more; then the hardware stops at the ring's end.
    uint32_t played = 0;
    while (controller->IsPlaying() && played < OutputFramesFor(600000))
    {
        Pass(1024);
        played += 1024;
    }
    EXPECT_FALSE(controller->IsPlaying());
    EXPECT_GE(played, OutputFramesFor(2 * 262144) - 2048);
    Pass();
    EXPECT_EQ(m_System->GetActiveCount(), 0u);
}

TEST_F(AudioSystemTest, PlayingAStreamFromItsVeryEndPlaysSilenceThenStops)
{
    const uint32_t total = 705600; // four seconds
    std::vector<uint8_t> sound(total, 0x55);
    std::shared_ptr<ISoundControler> controller =
        m_System->LoadSound(m_Folder.Write("four.wav", MakeWave(sound)), true);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->Play()); // the ring holds the sound's start
    ASSERT_TRUE(controller->PlayFrom(4.0f));
    cDSSoundBuffer& buffer = BufferOf(controller);
    std::vector<uint8_t> ring = HardwareBytes(buffer, 0, 262144);
    EXPECT_TRUE(std::all_of(ring.begin(), ring.end(), [](uint8_t b) { return b == 0; }));
    uint32_t played = 0;
    while (controller->IsPlaying() && played < OutputFramesFor(3 * 262144))
    {
        Pass(1024);
        played += 1024;
    }
    EXPECT_FALSE(controller->IsPlaying());
}

TEST_F(AudioSystemTest, TimesBeforeTheStartOrUndefinedPlayFromTheStart)
{
    std::shared_ptr<ISoundControler> controller =
        m_System->LoadSound(m_Folder.Write("two.wav", MakeWave(std::vector<uint8_t>(352800, 1))), false);
    ASSERT_TRUE(controller);
    for (float seconds : {-1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        SCOPED_TRACE(seconds);
        ASSERT_TRUE(controller->PlayFrom(1.0f));
        EXPECT_EQ(controller->GetPositionBytes(), 176400u);
        ASSERT_TRUE(controller->PlayFrom(seconds));
        EXPECT_EQ(controller->GetPositionBytes(), 0u);
    }
}

TEST_F(AudioSystemTest, ADroppedControllersSoundPlaysOnAndIsReleasedOnceStopped)
{
    std::string path = m_Folder.Write("shot.wav", MakeWave(std::vector<uint8_t>(40000, 3)));
    std::shared_ptr<ISoundControler> controller = m_System->LoadSound(path, false);
    ASSERT_TRUE(controller);
    controller->Play();
    auto hardware = BufferOf(controller).GetHardware();
    controller.reset();
    Pass();
    EXPECT_EQ(m_System->GetBufferCount(), 1u);
    EXPECT_TRUE(hardware->IsPlaying());
    for (int i = 0; i < 20 && m_System->GetBufferCount() > 0; ++i)
        Pass(1024);
    EXPECT_EQ(m_System->GetBufferCount(), 0u);

    // A looped sound nobody can reach any more ends after its pass.
    controller = m_System->LoadSound(path, false);
    controller->SetLooped(true);
    controller->Play();
    controller.reset();
    for (int i = 0; i < 40 && m_System->GetBufferCount() > 0; ++i)
        Pass(1024);
    EXPECT_EQ(m_System->GetBufferCount(), 0u);
}

TEST_F(AudioSystemTest, ControllersDoNothingOnceTheSystemIsGone)
{
    std::shared_ptr<ISoundControler> controller =
        m_System->LoadSound(m_Folder.Write("a.wav", MakeWave(std::vector<uint8_t>(4000, 1))), false);
    ASSERT_TRUE(controller);
    m_System->Deinitialize();
    EXPECT_FALSE(controller->Play());
    EXPECT_FALSE(controller->IsPlaying());
    EXPECT_EQ(controller->GetDuration(), 0.0f);
}
