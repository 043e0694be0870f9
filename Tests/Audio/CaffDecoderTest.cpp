#include "Audio2/CaffDecoder.h"
#include "Audio2/CrtAudioFile.h"
#include "Audio2/IMA4/IMA4Decoder.h"
#include "AudioTestSupport.h"
#include "LogCapture.h"
#include <cstring>
#include <gtest/gtest.h>

using namespace ox;
using namespace ox::test;

namespace
{
struct SChunk
{
    std::string m_Type;
    std::vector<uint8_t> m_Body;
};

uint64_t GetBE(const uint8_t* p, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | p[i];
    return value;
}

void PutBE(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void SetBE(std::vector<uint8_t>& body, size_t offset, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        body[offset + size_t(i)] = uint8_t(value >> (8 * (bytes - 1 - i)));
}

std::vector<SChunk> ParseCaf(const std::vector<uint8_t>& file)
{
    std::vector<SChunk> chunks;
    for (size_t p = 8; p + 12 <= file.size();)
    {
        size_t size = size_t(GetBE(&file[p + 4], 8));
        chunks.push_back({std::string(file.begin() + ptrdiff_t(p), file.begin() + ptrdiff_t(p + 4)),
                          {file.begin() + ptrdiff_t(p + 12), file.begin() + ptrdiff_t(p + 12 + size)}});
        p += 12 + size;
    }
    return chunks;
}

std::vector<uint8_t> BuildCaf(const std::vector<SChunk>& chunks, uint16_t version = 1, uint16_t flags = 0)
{
    std::vector<uint8_t> out = {'c', 'a', 'f', 'f'};
    PutBE(out, version, 2);
    PutBE(out, flags, 2);
    for (const SChunk& chunk : chunks)
    {
        out.insert(out.end(), chunk.m_Type.begin(), chunk.m_Type.end());
        PutBE(out, chunk.m_Body.size(), 8);
        out.insert(out.end(), chunk.m_Body.begin(), chunk.m_Body.end());
    }
    return out;
}

SChunk* Find(std::vector<SChunk>& chunks, const char* type)
{
    for (SChunk& chunk : chunks)
        if (chunk.m_Type == type)
            return &chunk;
    return nullptr;
}

// A packet table of the given sizes (each below 128: one byte an entry).
std::vector<uint8_t> PacketTable(int64_t packets, int64_t validFrames, const std::vector<uint8_t>& sizes)
{
    std::vector<uint8_t> body;
    PutBE(body, uint64_t(packets), 8);
    PutBE(body, uint64_t(validFrames), 8);
    PutBE(body, 0, 4);
    PutBE(body, 0, 4);
    body.insert(body.end(), sizes.begin(), sizes.end());
    return body;
}

// The PCM bytes of a wave file's "data" chunk.
std::vector<uint8_t> WaveData(const char* name)
{
    std::vector<uint8_t> wave = ReadBytes(Media(name));
    for (size_t p = 12; p + 8 <= wave.size();)
    {
        uint32_t size =
            uint32_t(wave[p + 4] | wave[p + 5] << 8 | wave[p + 6] << 16 | uint32_t(wave[p + 7]) << 24);
        if (std::memcmp(&wave[p], "data", 4) == 0)
            return {wave.begin() + ptrdiff_t(p + 8), wave.begin() + ptrdiff_t(p + 8 + size)};
        p += 8 + size + (size & 1);
    }
    return {};
}

class CaffDecoderTest : public ::testing::Test
{
protected:
    std::shared_ptr<IAudioFile> Write(const std::vector<uint8_t>& bytes)
    {
        return cAudioFileSystem().OpenFile(m_Folder.Write("t" + std::to_string(m_Count++) + ".caf", bytes));
    }
    static std::shared_ptr<IAudioFile> OpenMedia(const char* name)
    {
        return cAudioFileSystem().OpenFile(Media(name).string());
    }
    // Reads the whole sound.
    static std::vector<uint8_t> ReadAll(cCaffDecoder& decoder)
    {
        std::vector<uint8_t> out(decoder.GetSize());
        uint32_t delivered = 0;
        EXPECT_TRUE(decoder.Read(out.data(), uint32_t(out.size()), delivered));
        out.resize(delivered);
        return out;
    }

    TempFolder m_Folder;
    int m_Count = 0;
};
} // namespace

TEST_F(CaffDecoderTest, OnlyVersionOneWithoutFlagsIsAccepted)
{
    std::vector<SChunk> chunks = ParseCaf(ReadBytes(Media("ima4m.caf")));
    cCaffDecoder decoder;
    EXPECT_TRUE(decoder.Probe(Write(BuildCaf(chunks))));
    EXPECT_FALSE(decoder.Probe(Write(BuildCaf(chunks, 2))));
    EXPECT_FALSE(decoder.Probe(Write(BuildCaf(chunks, 1, 1))));
}

TEST_F(CaffDecoderTest, AppleLosslessWithoutAPacketTableIsRefused)
{
    std::vector<SChunk> chunks = ParseCaf(ReadBytes(Media("alac16s.caf")));
    cCaffDecoder decoder;
    std::shared_ptr<IAudioFile> whole = Write(BuildCaf(chunks));
    EXPECT_TRUE(decoder.Probe(whole));
    EXPECT_EQ(whole->GetPosition(), 0);
    std::erase_if(chunks, [](const SChunk& chunk) { return chunk.m_Type == "pakt"; });
    EXPECT_FALSE(decoder.Probe(Write(BuildCaf(chunks))));
}

TEST_F(CaffDecoderTest, AppleLosslessDecodesBitExactToItsSource)
{
    struct SCase
    {
        const char* m_Caf;
        const char* m_Wave;
        uint16_t m_Bits;
        uint16_t m_Channels;
    };
    for (const SCase& c :
         {SCase{"alac16s.caf", "tone16s.wav", 16, 2}, SCase{"alac24m.caf", "tone24m.wav", 24, 1},
          SCase{"alac16s-verbatim.caf", "tone16s.wav", 16, 2}})
    {
        SCOPED_TRACE(c.m_Caf);
        cCaffDecoder decoder;
        std::shared_ptr<IAudioFile> file = OpenMedia(c.m_Caf);
        ASSERT_TRUE(decoder.Probe(file));
        ASSERT_TRUE(decoder.Init(file));
        const WAVEFORMATEX* format = decoder.GetFormat();
        EXPECT_EQ(format->wBitsPerSample, c.m_Bits);
        EXPECT_EQ(format->nChannels, c.m_Channels);
        EXPECT_EQ(format->nBlockAlign, c.m_Bits / 8 * c.m_Channels);
        EXPECT_EQ(format->nSamplesPerSec, 44100u);
        EXPECT_EQ(format->cbSize, 20);
        std::vector<uint8_t> source = WaveData(c.m_Wave);
        EXPECT_EQ(ReadAll(decoder), source);

        // Reads of odd sizes and a seek go on exactly where the last one ended.
        ASSERT_TRUE(decoder.Seek(0));
        std::vector<uint8_t> pieces;
        std::vector<uint8_t> block(7777);
        uint32_t delivered = 1;
        while (delivered > 0 && decoder.Read(block.data(), uint32_t(block.size()), delivered))
            pieces.insert(pieces.end(), block.begin(), block.begin() + delivered);
        EXPECT_EQ(pieces, source);
        uint32_t at = 5000u * format->nBlockAlign;
        ASSERT_TRUE(decoder.Seek(at));
        EXPECT_EQ(decoder.GetPosition(), at);
        ASSERT_TRUE(decoder.Read(block.data(), 999, delivered));
        EXPECT_TRUE(std::equal(block.begin(), block.begin() + 999, source.begin() + at));
        EXPECT_FALSE(decoder.Seek(decoder.GetSize()));
    }
}

TEST_F(CaffDecoderTest, Ima4PacketsDecodeTo64FramesAndClampTheStepIndex)
{
    std::vector<uint8_t> packet(2 * kIma4BlockBytes);
    for (size_t i = 0; i < packet.size(); ++i)
        packet[i] = uint8_t(i * 37 + 11);
    std::vector<int16_t> mono(64 + 1), stereo(128 + 1);
    EXPECT_EQ(DecodeChannelSInt16(1, 0, 1, packet.data(), mono.data(), packet.data() + 34, mono.data() + 64),
              128u);
    uint32_t bytes = 0;
    for (uint32_t channel = 2; channel-- > 0;)
        bytes += DecodeChannelSInt16(2, channel, 1, packet.data(), stereo.data(), packet.data() + 68,
                                     stereo.data() + 128);
    EXPECT_EQ(bytes, 256u);

    std::vector<uint8_t> at100 = packet, at88 = packet;
    at100[1] = uint8_t((at100[1] & 0x80) | 100);
    at88[1] = uint8_t((at88[1] & 0x80) | 88);
    std::vector<int16_t> a(64), b(64);
    DecodeChannelSInt16(1, 0, 1, at100.data(), a.data(), at100.data() + 34, a.data() + 64);
    DecodeChannelSInt16(1, 0, 1, at88.data(), b.data(), at88.data() + 34, b.data() + 64);
    EXPECT_EQ(a, b);
}

TEST_F(CaffDecoderTest, Ima4DecodesCloseToAReferenceDecoder)
{
    cCaffDecoder decoder;
    ASSERT_TRUE(decoder.Init(OpenMedia("ima4s.caf")));
    std::vector<uint8_t> ours = ReadAll(decoder);
    std::vector<uint8_t> reference = ReadBytes(Media("ima4s.ffmpeg.raw"));
    ASSERT_EQ(ours.size(), reference.size());
    int worst = 0;
    for (size_t i = 0; i + 1 < ours.size(); i += 2)
    {
        int a = int16_t(ours[i] | ours[i + 1] << 8), b = int16_t(reference[i] | reference[i + 1] << 8);
        worst = std::max(worst, std::abs(a - b));
    }
    EXPECT_LE(worst, 127);
}

TEST_F(CaffDecoderTest, Ima4SeekStartsAtThePacketAndDropsTheFramesBefore)
{
    std::shared_ptr<IAudioFile> file = OpenMedia("ima4s.caf");
    cCaffDecoder decoder;
    ASSERT_TRUE(decoder.Init(file));
    ASSERT_TRUE(decoder.Seek(100 * 4));
    EXPECT_EQ(decoder.GetPosition(), 400u);
    std::vector<uint8_t> out(16);
    uint32_t delivered = 0;
    ASSERT_TRUE(decoder.Read(out.data(), 16, delivered));
    EXPECT_EQ(delivered, 16u);
    // Packet 1 decoded on its own; its frames 36.. are what the read gives.
    std::vector<uint8_t> bytes = ReadBytes(Media("ima4s.caf"));
    std::vector<SChunk> chunks = ParseCaf(bytes);
    const std::vector<uint8_t>& data = Find(chunks, "data")->m_Body;
    const uint8_t* packet1 = data.data() + 4 + 68;
    std::vector<int16_t> frames(128);
    for (uint32_t channel = 2; channel-- > 0;)
        DecodeChannelSInt16(2, channel, 1, packet1, frames.data(), packet1 + 68, frames.data() + 128);
    EXPECT_EQ(0, std::memcmp(out.data(), frames.data() + 72, 16));
}

TEST_F(CaffDecoderTest, AacPlaysAtTheDecodersRate)
{
    cCaffDecoder decoder;
    ASSERT_TRUE(decoder.Init(OpenMedia("aac44s.caf")));
    EXPECT_EQ(decoder.GetFormat()->nSamplesPerSec, 44100u);
    EXPECT_EQ(decoder.GetFormat()->nChannels, 2);
    std::vector<uint8_t> pcm = ReadAll(decoder);
    EXPECT_GT(pcm.size(), 40000u);
    EXPECT_TRUE(std::any_of(pcm.begin(), pcm.end(), [](uint8_t b) { return b != 0; }));
    decoder.Close();

    ASSERT_TRUE(decoder.Init(OpenMedia("aac22m.caf")));
    EXPECT_EQ(decoder.GetFormat()->nSamplesPerSec, 44100u); // a 22,050 Hz stream decoded at twice its rate
    EXPECT_EQ(decoder.GetFormat()->nAvgBytesPerSec, 88200u);
    // Valid frames less the remainder, two bytes each, doubled with the rate.
    std::vector<SChunk> chunks = ParseCaf(ReadBytes(Media("aac22m.caf")));
    const uint8_t* pakt = Find(chunks, "pakt")->m_Body.data();
    EXPECT_EQ(decoder.GetSize(), (GetBE(pakt + 8, 8) - GetBE(pakt + 20, 4)) * 2 * 2);
    decoder.Close();

    ScopedLogCapture log;
    EXPECT_FALSE(decoder.Init(OpenMedia("aac-badrate.caf")));
    EXPECT_EQ(log.Count("Decoder sample rate != file header sample rate -> 44100 != 32000"), 1u);
}

TEST_F(CaffDecoderTest, TablesAndLayoutsThatDoNotFitTheFileAreRefused)
{
    const std::vector<SChunk> alac = ParseCaf(ReadBytes(Media("alac16s.caf")));
    const std::vector<SChunk> ima4 = ParseCaf(ReadBytes(Media("ima4s.caf")));
    struct SCase
    {
        const char* m_Name;
        const std::vector<SChunk>* m_Base;
        std::function<void(std::vector<SChunk>&)> m_Change;
    };
    const SCase cases[] = {
        {"more packets than table bytes", &alac,
         [](auto& c) {
             Find(c, "pakt")->m_Body = PacketTable(1000, 4096, {10, 10});
         }},
        {"packet table under 24 bytes", &alac, [](auto& c) { Find(c, "pakt")->m_Body.resize(20); }},
        {"packets past the audio data", &alac,
         [](auto& c) {
             Find(c, "pakt")->m_Body = PacketTable(2, 8192, {0x81, 0xFF, 0x7F, 0x81, 0xFF, 0x7F});
         }},
        {"total past 32 bits", &alac,
         [](auto& c) { SetBE(Find(c, "pakt")->m_Body, 8, uint64_t(1) << 40, 8); }},
        {"ima4 zero bytes per packet", &ima4, [](auto& c) { SetBE(Find(c, "desc")->m_Body, 16, 0, 4); }},
        {"ima4 zero channels", &ima4, [](auto& c) { SetBE(Find(c, "desc")->m_Body, 24, 0, 4); }},
        {"ima4 three channels", &ima4,
         [](auto& c)
         {
             SetBE(Find(c, "desc")->m_Body, 24, 3, 4);
             SetBE(Find(c, "desc")->m_Body, 16, 102, 4);
         }},
        {"ima4 zero frames per packet", &ima4, [](auto& c) { SetBE(Find(c, "desc")->m_Body, 20, 0, 4); }},
        {"chunk past the end", &ima4, [](auto& c) { Find(c, "data")->m_Body.resize(3); }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::vector<SChunk> chunks = *c.m_Base;
        c.m_Change(chunks);
        std::vector<uint8_t> bytes = BuildCaf(chunks);
        if (std::string(c.m_Name) == "chunk past the end")
            bytes.resize(bytes.size() - 2);
        cCaffDecoder decoder;
        EXPECT_FALSE(decoder.Init(Write(bytes)));
    }
}

TEST_F(CaffDecoderTest, AnAppleLosslessPacketLargerThanItsBufferStopsTheRead)
{
    std::vector<SChunk> chunks = ParseCaf(ReadBytes(Media("alac16s.caf")));
    // 17,000 bytes: above 4 x 4,096 + 512, still inside the audio data.
    Find(chunks, "pakt")->m_Body = PacketTable(1, 4096, {0x81, 0x84, 0x68});
    cCaffDecoder decoder;
    ASSERT_TRUE(decoder.Init(Write(BuildCaf(chunks))));
    ScopedLogCapture log;
    std::vector<uint8_t> out(1000);
    uint32_t delivered = 0;
    EXPECT_FALSE(decoder.Read(out.data(), 1000, delivered));
    EXPECT_EQ(delivered, 0u);
    EXPECT_EQ(log.Count("ASSERTION FAILED: CurPacketSize <= MaxBytesPerPacket"), 1u);
}
