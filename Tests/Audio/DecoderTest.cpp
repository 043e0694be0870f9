#include "Audio2/CrtAudioFile.h"
#include "Audio2/DecoderBase.h"
#include "Audio2/VorbisDecoder.h"
#include "Audio2/WaveDecoder.h"
#include "AudioTestSupport.h"
#include "LogCapture.h"
#include "MemoryAudioFile.h"
#include "Utilities/Utilities.h"
#include <cstring>
#include <gtest/gtest.h>

using namespace ox;
using namespace ox::test;

namespace
{
std::shared_ptr<IAudioFile> Open(const std::string& path)
{
    return cAudioFileSystem().OpenFile(path);
}

// A chunk of the given size (and its pad byte when odd).
std::vector<uint8_t> Chunk(const char* tag, uint32_t size)
{
    std::vector<uint8_t> out;
    PutTag(out, tag);
    PutLE(out, size, 4);
    out.resize(out.size() + size + (size & 1), 0xAB);
    return out;
}

// Accepts every file: shows which decoder the system tries next.
class CAcceptAll final : public cDecoderBase
{
public:
    std::shared_ptr<IDecoder> Clone() override { return std::make_shared<CAcceptAll>(); }
    bool Probe(const std::shared_ptr<IAudioFile>&) override { return true; }
    bool Init(const std::shared_ptr<IAudioFile>&) override { return false; }
    void Close() override {}
    bool Read(void*, uint32_t, uint32_t&) override { return false; }
    bool Seek(uint32_t) override { return false; }
    uint32_t GetPosition() override { return 0; }
    uint32_t GetSize() override { return 0; }
    const WAVEFORMATEX* GetFormat() override { return nullptr; }
    std::string GetName() override { return "accept all"; }
};
} // namespace

TEST_F(AudioSystemTest, WaveFilesTheWaveDecoderCannotPlayGoToTheNextDecoder)
{
    m_System->RegisterDecoder(std::make_shared<CAcceptAll>());
    struct SCase
    {
        const char* m_Name;
        SWaveLayout m_Layout;
    };
    SWaveLayout floating, extensible, noChannels, noRate;
    floating.m_Tag = 3;
    extensible.m_Tag = 0xFFFE;
    noChannels.m_Channels = 0;
    noRate.m_Rate = 0;
    for (const SCase& c : {SCase{"float", floating}, SCase{"extensible", extensible},
                           SCase{"channels", noChannels}, SCase{"rate", noRate}})
    {
        SCOPED_TRACE(c.m_Name);
        std::shared_ptr<IAudioFile> file = Open(m_Folder.Write("a.wav", MakeWave({1, 2, 3, 4}, c.m_Layout)));
        EXPECT_EQ(m_System->FindDecoder(file)->GetName(), "accept all");
    }
    // Alignment and average of 0 are written into the header by hand.
    for (size_t offset : {32u, 28u})
    {
        std::vector<uint8_t> wave = MakeWave({1, 2, 3, 4});
        std::fill(wave.begin() + ptrdiff_t(offset), wave.begin() + ptrdiff_t(offset + (offset == 32 ? 2 : 4)),
                  0);
        std::shared_ptr<IAudioFile> file = Open(m_Folder.Write("z.wav", wave));
        EXPECT_EQ(m_System->FindDecoder(file)->GetName(), "accept all") << offset;
    }
    std::shared_ptr<IAudioFile> good = Open(m_Folder.Write("g.wav", MakeWave({1, 2, 3, 4})));
    EXPECT_EQ(m_System->FindDecoder(good)->GetName(), "Wave Decoder");
    EXPECT_EQ(good->GetPosition(), 0); // probing restores the position
}

TEST(WaveDecoderTest, ChunksBeforeTheDataAreSteppedOverWithinABudget)
{
    TempFolder folder;
    cWaveDecoder decoder;
    std::vector<uint8_t> list = Chunk("LIST", 7);
    EXPECT_TRUE(decoder.Probe(Open(folder.Write("odd.wav", MakeWave({1, 2, 3, 4}, {}, list)))));
    std::vector<uint8_t> many;
    for (int i = 0; i < 127; ++i)
    {
        std::vector<uint8_t> chunk = Chunk("junk", 2);
        many.insert(many.end(), chunk.begin(), chunk.end());
    }
    EXPECT_TRUE(decoder.Probe(Open(folder.Write("127.wav", MakeWave({1, 2, 3, 4}, {}, many)))));
    std::vector<uint8_t> one = Chunk("junk", 2);
    many.insert(many.end(), one.begin(), one.end());
    EXPECT_FALSE(decoder.Probe(Open(folder.Write("128.wav", MakeWave({1, 2, 3, 4}, {}, many)))));
}

TEST(WaveDecoderTest, ReadsAndSeeksInsideTheData)
{
    TempFolder folder;
    std::vector<uint8_t> data = CountingFrames(400);
    cWaveDecoder decoder;
    ASSERT_TRUE(decoder.Init(Open(folder.Write("a.wav", MakeWave(data)))));
    EXPECT_EQ(decoder.GetSize(), 400u);
    EXPECT_EQ(decoder.GetFormat()->nBlockAlign, 4);
    EXPECT_FALSE(decoder.Seek(400));
    EXPECT_TRUE(decoder.Seek(399));
    EXPECT_TRUE(decoder.Seek(100));
    std::vector<uint8_t> out(1000);
    uint32_t delivered = 0;
    EXPECT_TRUE(decoder.Read(out.data(), 1000, delivered));
    EXPECT_EQ(delivered, 300u);
    EXPECT_TRUE(std::equal(data.begin() + 100, data.end(), out.begin()));
    EXPECT_FALSE(decoder.Read(out.data(), 1, delivered)); // at the end
}

TEST(WaveDecoderTest, ATruncatedFileDeliversWhatItHas)
{
    TempFolder folder;
    std::vector<uint8_t> wave = MakeWave(CountingFrames(400));
    wave.resize(wave.size() - 100);
    ScopedLogCapture log;
    cWaveDecoder decoder;
    ASSERT_TRUE(decoder.Init(Open(folder.Write("cut.wav", wave))));
    EXPECT_EQ(log.Count("ASSERTION FAILED: m_SoundDataPos+m_SoundBytes <= (uint)pFile->GetSize()"), 1u);
    std::vector<uint8_t> out(400);
    uint32_t delivered = 0;
    EXPECT_TRUE(decoder.Read(out.data(), 400, delivered));
    EXPECT_EQ(delivered, 300u);
}

TEST(VorbisDecoderTest, ReadsTheWholeSoundAndSeeks)
{
    cVorbisDecoder decoder;
    EXPECT_FALSE(decoder.Probe(Open(Media("tone16s.wav").string())));
    std::shared_ptr<IAudioFile> file = Open(Media("tone.ogg").string());
    ASSERT_TRUE(decoder.Probe(file));
    EXPECT_EQ(file->GetPosition(), 0);
    ASSERT_TRUE(decoder.Init(file));
    EXPECT_EQ(decoder.GetSize(), 44100u); // 22,050 mono frames
    const WAVEFORMATEX* format = decoder.GetFormat();
    EXPECT_EQ(format->nSamplesPerSec, 22050u);
    EXPECT_EQ(format->nBlockAlign, 2);
    EXPECT_EQ(format->cbSize, 20);
    std::vector<uint8_t> out(100000);
    uint32_t delivered = 0;
    ScopedLogCapture log;
    EXPECT_TRUE(decoder.Read(out.data(), uint32_t(out.size()), delivered));
    EXPECT_EQ(delivered, 44100u);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(decoder.Seek(decoder.GetPosition()));
    EXPECT_TRUE(decoder.Seek(2000));
    EXPECT_EQ(decoder.GetPosition(), 2000u);
}

TEST(VorbisDecoderTest, AStreamThatEndsEarlyReadsAsCompleteWithAWarning)
{
    std::vector<uint8_t> bytes = ReadBytes(Media("noise.ogg"));
    auto file = std::make_shared<CMemoryAudioFile>(bytes.data(), bytes.size());
    cVorbisDecoder decoder;
    ASSERT_TRUE(decoder.Init(file));
    file->Cut(file->GetSize() * 3 / 5); // the stream ends before its announced length
    std::vector<uint8_t> out(decoder.GetSize());
    uint32_t delivered = 0;
    ScopedLogCapture log;
    EXPECT_TRUE(decoder.Read(out.data(), decoder.GetSize(), delivered));
    EXPECT_LT(delivered, decoder.GetSize());
    auto entry = log.Find(Util::Format("Undecoded bytes count: %d", int(decoder.GetSize() - delivered)));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->letter, 'w');
}

TEST(DecoderBaseTest, ThePoolLendsFreedBlocksAndKeepsAtMostHalfAMebibyte)
{
    cWaveDecoder keepsThePoolAlive;
    void* large = cDecoderBase::AllocBuffer(5000);
    cDecoderBase::FreeBuffer(large);
    EXPECT_EQ(cDecoderBase::AllocBuffer(1000), large);
    cDecoderBase::FreeBuffer(large);
    size_t pooled = cDecoderBase::GetPooledBytes();
    size_t alive = cDecoderBase::GetBlocksAlive();
    void* huge = cDecoderBase::AllocBuffer(600000);
    EXPECT_EQ(cDecoderBase::GetBlocksAlive(), alive + 1);
    cDecoderBase::FreeBuffer(huge);
    EXPECT_EQ(cDecoderBase::GetPooledBytes(), pooled);
    EXPECT_EQ(cDecoderBase::GetBlocksAlive(), alive);
    cDecoderBase::FreeBuffer(nullptr);
}
