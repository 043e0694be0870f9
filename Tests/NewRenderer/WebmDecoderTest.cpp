#include "LogCapture.h"
#include "MovieMedia.h"

#include "AnimatedElements/MoviePanel.h"
#include "Helpers/WebmDecoder.h"
#include "LowLevel/PixelFormat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace ox;
using namespace ox::test;

class WebmDecoderTest : public MovieFixture
{
protected:
    // A loaded decoder of a served file.
    std::unique_ptr<CWebmDecoder> Open(const std::string& name)
    {
        auto decoder = std::make_unique<CWebmDecoder>();
        EXPECT_TRUE(decoder->DoInitialize(name)) << name;
        EXPECT_TRUE(decoder->Load()) << name;
        return decoder;
    }
};

TEST_F(WebmDecoderTest, Vp8BarsInBothByteOrders)
{
    m_Core.AddMedia("bars_vp8.webm");
    std::unique_ptr<CWebmDecoder> decoder = Open("bars_vp8.webm");
    uint32_t width = 0, height = 0;
    int32_t count = 0;
    ASSERT_TRUE(decoder->GetSize(width, height));
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 32u);
    EXPECT_TRUE(decoder->GetFrameCount(count));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(decoder->GetFrameRate(), 25.0f);
    EXPECT_FALSE(decoder->HasAlpha());
    EXPECT_TRUE(decoder->SupportsShaderRendering());

    CPixelTexture texture(64, 32, IF_A8R8G8B8);
    EXPECT_FALSE(decoder->RenderStatic(&texture)); // nothing decoded yet
    ASSERT_TRUE(decoder->Update(0.0f, true, false));
    for (const bool argb : {true, false})
    {
        SCOPED_TRACE(argb ? "ARGB" : "ABGR");
        CPixelTexture colour(64, 32, IF_A8R8G8B8, argb);
        ASSERT_TRUE(decoder->RenderStatic(&colour));
        ExpectBars(colour);
    }
    CPixelTexture grey(64, 32, IF_L8);
    CPixelTexture small(32, 32, IF_A8R8G8B8);
    EXPECT_FALSE(decoder->RenderStatic(&grey));
    EXPECT_FALSE(decoder->RenderStatic(&small));
    EXPECT_EQ(small.m_Locks, 0);
}

TEST_F(WebmDecoderTest, Vp9AlphaComesFromBlockAdditionalOne)
{
    m_Core.AddMedia("bars_vp9_alpha.webm");
    std::unique_ptr<CWebmDecoder> decoder = Open("bars_vp9_alpha.webm");
    EXPECT_TRUE(decoder->HasAlpha());
    ASSERT_TRUE(decoder->Update(0.04f, true, false));
    CPixelTexture texture(64, 32, IF_A8R8G8B8);
    ASSERT_TRUE(decoder->RenderStatic(&texture));
    ExpectBars(texture, 255, 0);

    CPixelTexture y(64, 32, IF_L8), u(32, 16, IF_L8), v(32, 16, IF_L8), alpha(64, 32, IF_L8);
    ASSERT_TRUE(decoder->RenderShader(&y, &u, &v, &alpha));
    EXPECT_NEAR(*alpha.Pixel(8, 16), 255, 8);
    EXPECT_NEAR(*alpha.Pixel(56, 16), 0, 8);
}

TEST_F(WebmDecoderTest, AlphaCompanionOfAnotherSizeIsIgnored)
{
    m_Core.AddMedia("sized_vp8.webm");
    m_Core.AddMedia("sized_vp8_alpha.webm");
    ScopedLogCapture log;
    std::unique_ptr<CWebmDecoder> decoder = Open("sized_vp8.webm");
    EXPECT_EQ(log.Count("Alpha source sized_vp8_alpha.webm has other size than color source sized_vp8.webm. "
                        "Ignoring alpha!"),
              1u);
    EXPECT_FALSE(decoder->HasAlpha());
    ASSERT_TRUE(decoder->Update(0.0f, true, false));
    CPixelTexture texture(64, 32, IF_A8R8G8B8);
    ASSERT_TRUE(decoder->RenderStatic(&texture));
    ExpectBars(texture);
}

TEST_F(WebmDecoderTest, AlphaCompanionOfTheSameSizeGivesTheAlpha)
{
    // The grey companion (served under the movie's companion name) of the
    // same size as the bars.
    m_Core.AddMedia("sized_vp8.webm", "movie.webm");
    const std::vector<std::string> grey = WebmFrames(ReadMediaFile("sized_vp8_alpha.webm"));
    ASSERT_FALSE(grey.empty());
    // A companion track header claiming the movie's size makes it match; the
    // decoded grey frames are smaller, so no alpha is written from them.
    m_Core.m_Files["movie_alpha.webm"] = MakeWebm("V_VP8", 64, 32, grey);
    std::unique_ptr<CWebmDecoder> decoder = Open("movie.webm");
    EXPECT_TRUE(decoder->HasAlpha());
    ASSERT_TRUE(decoder->Update(0.0f, true, false));
    CPixelTexture texture(64, 32, IF_A8R8G8B8);
    ASSERT_TRUE(decoder->RenderStatic(&texture));
    ExpectBars(texture);

    // A companion of the movie's own frames: its luma is the alpha.
    m_Core.AddMedia("sized_vp8.webm", "bars_alpha.webm");
    m_Core.AddMedia("sized_vp8.webm", "bars.webm");
    decoder = Open("bars.webm");
    ASSERT_TRUE(decoder->Update(0.0f, true, false));
    ASSERT_TRUE(decoder->RenderStatic(&texture));
    // Luma of red is about 81, of white 235: expanded from video range.
    EXPECT_NEAR(texture.Pixel(8, 16)[3], (81 - 16) * 255 / 219, 12);
    EXPECT_NEAR(texture.Pixel(56, 16)[3], 255, 8);
}

TEST_F(WebmDecoderTest, CodecIdsMustMatchWhole)
{
    const std::vector<std::string> frames = WebmFrames(ReadMediaFile("bars_vp8.webm"));
    ASSERT_EQ(frames.size(), 5u);
    for (const char* codec : {"V_VP90", "V_VP", "v_vp8", "V_VP8\x01"})
    {
        SCOPED_TRACE(codec);
        m_Core.m_Files["odd.webm"] = MakeWebm(codec, 64, 32, frames);
        CWebmDecoder decoder;
        ASSERT_TRUE(decoder.DoInitialize("odd.webm"));
        EXPECT_FALSE(decoder.Load());
    }
    m_Core.m_Files["huge.webm"] = MakeWebm("V_VP8", 8193, 32, frames);
    CWebmDecoder huge;
    ASSERT_TRUE(huge.DoInitialize("huge.webm"));
    EXPECT_FALSE(huge.Load());
}

TEST_F(WebmDecoderTest, UpdatePastTheEndAndWithClamp)
{
    m_Core.AddMedia("big_vp8.webm");
    // The last frame decoded in order, for comparison.
    std::unique_ptr<CWebmDecoder> reference = Open("big_vp8.webm");
    ASSERT_TRUE(reference->Update(0.08f, true, false));
    CPixelTexture expected(1000, 500, IF_A8R8G8B8);
    ASSERT_TRUE(reference->RenderStatic(&expected));

    std::unique_ptr<CWebmDecoder> decoder = Open("big_vp8.webm");
    EXPECT_FALSE(decoder->Update(10.0f, true, false));
    ASSERT_TRUE(decoder->Rewind());
    ASSERT_TRUE(decoder->Update(0.04f, true, false));
    const uint32_t before = decoder->GetDecodeCount();
    EXPECT_EQ(before, 2u);
    ASSERT_TRUE(decoder->Update(10.0f, true, true));
    EXPECT_EQ(decoder->GetDecodeCount() - before, 3u); // again from the first entry
    EXPECT_FLOAT_EQ(decoder->GetCurrentTime(), 10.0f);
    CPixelTexture shown(1000, 500, IF_A8R8G8B8);
    ASSERT_TRUE(decoder->RenderStatic(&shown));
    EXPECT_EQ(shown.m_Pixels, expected.m_Pixels);
}

TEST_F(WebmDecoderTest, RelativeUpdatesDecodeOnlyNewEntries)
{
    m_Core.AddMedia("bars_vp8.webm");
    std::unique_ptr<CWebmDecoder> decoder = Open("bars_vp8.webm");
    ASSERT_TRUE(decoder->Update(0.04f, false, false));
    EXPECT_EQ(decoder->GetDecodeCount(), 2u); // the entries at 0 and 40 ms
    ASSERT_TRUE(decoder->Update(0.04f, false, false));
    EXPECT_EQ(decoder->GetDecodeCount(), 3u);
    ASSERT_TRUE(decoder->Update(0.001f, false, false));
    EXPECT_EQ(decoder->GetDecodeCount(), 4u);
    // An earlier time rewinds and decodes from the first entry.
    ASSERT_TRUE(decoder->Update(0.0f, true, false));
    EXPECT_EQ(decoder->GetDecodeCount(), 5u);
    EXPECT_FLOAT_EQ(decoder->GetCurrentTime(), 0.0f);
}

TEST_F(WebmDecoderTest, TextureEdgesRepeatTheFramesLastColumnAndRow)
{
    m_Core.AddMedia("big_vp8.webm");
    std::unique_ptr<CWebmDecoder> decoder = Open("big_vp8.webm");
    ASSERT_TRUE(decoder->Update(0.0f, true, false));
    CPixelTexture texture(1024, 512, IF_A8R8G8B8);
    ASSERT_TRUE(decoder->RenderStatic(&texture));
    for (const uint32_t y : {0u, 250u, 499u})
        EXPECT_EQ(0, std::memcmp(texture.Pixel(1000, y), texture.Pixel(999, y), 4)) << y;
    EXPECT_EQ(0, std::memcmp(texture.Pixel(0, 500), texture.Pixel(0, 499), 1001 * 4));
    EXPECT_EQ(texture.Pixel(1001, 10)[0], 0xCD); // nothing past the copies
    EXPECT_EQ(texture.Pixel(0, 501)[0], 0xCD);

    CPixelTexture y(1024, 512, IF_L8), u(512, 256, IF_L8), v(512, 256, IF_L8), alpha(1024, 512, IF_L8);
    ASSERT_TRUE(decoder->RenderShader(&y, &u, &v, &alpha));
    EXPECT_EQ(*y.Pixel(1000, 7), *y.Pixel(999, 7));
    EXPECT_EQ(0, std::memcmp(y.Pixel(0, 500), y.Pixel(0, 499), 1001));
    EXPECT_EQ(*u.Pixel(500, 3), *u.Pixel(499, 3));
    EXPECT_EQ(0, std::memcmp(v.Pixel(0, 250), v.Pixel(0, 249), 501));
    // Without an alpha source the alpha texture is opaque, edges included.
    EXPECT_EQ(*alpha.Pixel(0, 0), 255);
    EXPECT_EQ(*alpha.Pixel(1000, 500), 255);
    EXPECT_EQ(*alpha.Pixel(1001, 500), 0xCD);

    CPixelTexture colour(1024, 512, IF_A8R8G8B8);
    EXPECT_FALSE(decoder->RenderShader(&y, &u, &colour, nullptr));
    CPixelTexture smallU(499, 250, IF_L8);
    EXPECT_FALSE(decoder->RenderShader(&y, &smallU, &v, nullptr));
}

TEST_F(WebmDecoderTest, ACorruptFrameIsLoggedAndThePreviousImageStays)
{
    std::string bytes = ReadMediaFile("bars_vp8.webm");
    {
        CMemoryEbmlStream stream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        MatroskaParser parser(&stream);
        TrackEntry track;
        std::vector<FrameIndexEntry> index;
        ASSERT_EQ(parser.ParseHeaders(), 0);
        ASSERT_EQ(LoadVideoTrack(parser, track, index), 0);
        const FrameRange& second = index[1].m_Frames[0];
        bytes.replace(size_t(second.m_Offset), size_t(second.m_Size), size_t(second.m_Size), '\xFF');
    }
    m_Core.m_Files["corrupt.webm"] = bytes;
    std::unique_ptr<CWebmDecoder> decoder = Open("corrupt.webm");
    ScopedLogCapture log;
    ASSERT_TRUE(decoder->Update(0.04f, true, false));
    bool logged = false;
    for (const std::string& message : log.Messages())
        logged = logged || message.rfind("CWebmDecoder error: Failed to decode frame, ", 0) == 0;
    EXPECT_TRUE(logged);
    CPixelTexture texture(64, 32, IF_A8R8G8B8);
    ASSERT_TRUE(decoder->RenderStatic(&texture));
    ExpectBars(texture);
}

TEST_F(WebmDecoderTest, ReaderRefusesPositionsTheStreamsCannotSeekTo)
{
    m_Core.AddMedia("bars_vp8.webm");
    CWebmDecoder::MkvReader reader;
    uint8_t bytes[200] = {};
    EXPECT_EQ(reader.read(0, bytes, 4), Matroska::kReadFailed); // not open
    ASSERT_TRUE(reader.Open("bars_vp8.webm"));
    EXPECT_EQ(reader.read(0, bytes, 4), 0);
    EXPECT_EQ(bytes[0], 0x1A);
    EXPECT_EQ(reader.read(1ull << 32, bytes, 4), Matroska::kReadFailed);
    EXPECT_EQ(reader.read((1ull << 32) + 0, bytes, 1), Matroska::kReadFailed);
    EXPECT_EQ(reader.read(0x7FFFFFFE, bytes, 4), Matroska::kReadFailed);
    EXPECT_EQ(reader.read(ReadMediaFile("bars_vp8.webm").size() - 100, bytes, 200), Matroska::kReadFailed);
}

TEST_F(WebmDecoderTest, UnloadAndFilesAroundADeviceLoss)
{
    m_Core.AddMedia("bars_vp8.webm");
    std::unique_ptr<CWebmDecoder> decoder = Open("bars_vp8.webm");
    decoder->CloseFiles();
    EXPECT_TRUE(decoder->Update(0.0f, true, false)); // no open reader: nothing to do
    EXPECT_TRUE(decoder->ReopenFiles());
    ASSERT_TRUE(decoder->Update(0.0f, true, false));
    CPixelTexture texture(64, 32, IF_A8R8G8B8);
    EXPECT_TRUE(decoder->RenderStatic(&texture));
    decoder->Unload();
    EXPECT_FALSE(decoder->RenderStatic(&texture));
    int32_t count = 0;
    EXPECT_FALSE(decoder->GetFrameCount(count));
    ASSERT_TRUE(decoder->Load());
    ASSERT_TRUE(decoder->Update(0.0f, true, false));
    EXPECT_TRUE(decoder->RenderStatic(&texture));
}
} // namespace

namespace
{
TEST_F(WebmDecoderTest, AKeyFrameAboveThePlayableSizeIsNotDecoded)
{
    // A VP8 key frame header announcing 10000 x 10000 pixels.
    const std::string frame =
        ByteString({0x50, 0x01, 0x00, 0x9D, 0x01, 0x2A, 0x10, 0x27, 0x10, 0x27}) + std::string(32, '\0');
    m_Core.m_Files["huge.webm"] = MakeWebm("V_VP8", 64, 32, {frame});
    std::unique_ptr<CWebmDecoder> decoder = Open("huge.webm");
    ScopedLogCapture log;
    ASSERT_TRUE(decoder->Update(0.0f, true, false));
    EXPECT_EQ(
        log.Count("CWebmDecoder error: Failed to decode frame, frame larger than the largest playable size"),
        1u);
    CPixelTexture texture(64, 32, IF_A8R8G8B8);
    EXPECT_FALSE(decoder->RenderStatic(&texture));
}
TEST_F(WebmDecoderTest, AMoviePanelPlaysAFileThroughTheFactorysDecoder)
{
    m_Core.AddMedia("bars_vp8.webm");
    const std::shared_ptr<CGfxAnimatedElement> element = CGfxAnimatedElement::Create("bars_vp8.webm", false);
    auto* panel = dynamic_cast<CGfxMoviePanel*>(element.get());
    ASSERT_NE(panel, nullptr);
    auto* decoder = dynamic_cast<CWebmDecoder*>(panel->GetDecoder().get());
    ASSERT_NE(decoder, nullptr);
    ASSERT_TRUE(panel->Open("bars_vp8.webm"));
    ASSERT_TRUE(panel->Load());
    EXPECT_EQ(panel->GetWidth(), 64u);
    EXPECT_EQ(panel->GetFrameCount(), 5u);
    // The WebM decoder writes planes: Y, U and V textures of one channel.
    const uint32_t sizes[3][2] = {{64, 32}, {32, 16}, {32, 16}};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(panel->GetTexture(i)) << i;
        EXPECT_EQ(panel->GetTexture(i)->GetInternalFormat(), static_cast<uint32_t>(IF_L8)) << i;
        EXPECT_EQ(panel->GetTexture(i)->GetWidth(), sizes[i][0]) << i;
        EXPECT_EQ(panel->GetTexture(i)->GetHeight(), sizes[i][1]) << i;
    }
    EXPECT_FALSE(panel->GetTexture(3)); // no alpha
    EXPECT_TRUE(panel->PreRender(m_LowLevel));
    EXPECT_TRUE(panel->Render(m_LowLevel));
    const uint32_t decodedFirst = decoder->GetDecodeCount();
    EXPECT_EQ(decodedFirst, 1u);

    // Frames every 0.04 s: the first at or after 0.09 s is the fourth (0.12 s).
    ASSERT_TRUE(panel->Play(false));
    panel->Update(0.09f);
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_FLOAT_EQ(decoder->GetCurrentTime(), 0.09f);
    EXPECT_EQ(panel->GetCurrentFrame(), 9u);
    EXPECT_TRUE(panel->PreRender(m_LowLevel));
    EXPECT_EQ(decoder->GetDecodeCount(), decodedFirst + 3); // only the entries after the first
    CPixelTexture picture(64, 32, IF_A8R8G8B8);
    ASSERT_TRUE(decoder->RenderStatic(&picture));
    ExpectBars(picture);

    // Past the last frame the movie ends; looped it starts again.
    panel->Update(0.2f);
    EXPECT_TRUE(panel->HasEnded());
    EXPECT_FALSE(panel->IsPlaying());
    ASSERT_TRUE(panel->Play(true));
    panel->Update(0.3f);
    EXPECT_TRUE(panel->HasLooped());
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_EQ(decoder->GetCurrentTime(), 0.0f);
    EXPECT_TRUE(panel->Unload());
}

} // namespace
