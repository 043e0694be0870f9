#include "LogCapture.h"
#include "MovieMedia.h"

#include "Helpers/OggStreaming.h"

#include <gtest/gtest.h>

namespace
{
using namespace ox;
using namespace ox::test;

class OggDecoderTest : public MovieFixture
{
protected:
    std::unique_ptr<COggDecoder> Open(const std::string& name)
    {
        auto decoder = std::make_unique<COggDecoder>();
        EXPECT_TRUE(decoder->DoInitialize(name)) << name;
        EXPECT_TRUE(decoder->Load()) << name;
        return decoder;
    }
};

TEST(OggLumaTable, MapsVideoRangeToFullAlpha)
{
    const uint8_t* table = COggDecoder::GetLumaToAlphaTable();
    const std::pair<int, int> cases[] = {{0, 0},     {15, 0},    {16, 0},    {17, 1},
                                         {125, 127}, {233, 253}, {234, 255}, {255, 255}};
    for (const auto& [luma, alpha] : cases)
        EXPECT_EQ(table[luma], alpha) << luma;
}

TEST_F(OggDecoderTest, TheoraBesideVorbisPlaysTheTheoraStream)
{
    m_Core.AddMedia("theora_vorbis.ogv");
    std::unique_ptr<COggDecoder> decoder = Open("theora_vorbis.ogv");
    EXPECT_FALSE(decoder->UsesAlpha());
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(decoder->GetSize(width, height));
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 32u);
    ASSERT_TRUE(decoder->GetTextureSize(width, height));
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(decoder->GetFrameRate(), 25.0f);
    int32_t count = 0;
    EXPECT_TRUE(decoder->GetFrameCount(count));
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(decoder->HasAlpha());
    EXPECT_FALSE(decoder->SupportsShaderRendering());

    CPixelTexture texture(64, 32, IF_A8R8G8B8);
    EXPECT_FALSE(decoder->RenderStatic(&texture)); // nothing decoded yet
    ASSERT_TRUE(decoder->Update(0.04f, true, false));
    for (const bool argb : {true, false})
    {
        SCOPED_TRACE(argb ? "ARGB" : "ABGR");
        CPixelTexture colour(64, 32, IF_A8R8G8B8, argb);
        ASSERT_TRUE(decoder->RenderStatic(&colour));
        ExpectBars(colour);
    }
    // Every frame and then the end of the movie.
    float time = 0.04f;
    int frames = 1;
    while (decoder->Update(0.04f, false, false) && frames < 100)
        ++frames, time += 0.04f;
    EXPECT_EQ(frames, 5);
}

TEST_F(OggDecoderTest, AnEarlierTimeRewinds)
{
    m_Core.AddMedia("theora_vorbis.ogv");
    std::unique_ptr<COggDecoder> decoder = Open("theora_vorbis.ogv");
    ASSERT_TRUE(decoder->Update(0.16f, true, false));
    EXPECT_NEAR(decoder->GetCurrentTime(), 0.16f, 0.001f);
    ASSERT_TRUE(decoder->Update(0.08f, true, false));
    EXPECT_NEAR(decoder->GetCurrentTime(), 0.08f, 0.001f);
    CPixelTexture texture(64, 32, IF_A8R8G8B8);
    ASSERT_TRUE(decoder->RenderStatic(&texture));
    ExpectBars(texture);
    ASSERT_TRUE(decoder->Rewind());
    ASSERT_TRUE(decoder->Update(0.0f, false, false));
}

TEST_F(OggDecoderTest, GreyAlphaCompanionGivesTheAlpha)
{
    m_Core.AddMedia("grey_theora.ogv");
    m_Core.AddMedia("grey_theora_alpha.ogv");
    ScopedLogCapture log;
    std::unique_ptr<COggDecoder> decoder = Open("grey_theora.ogv");
    EXPECT_EQ(log.Count("OGV grey_theora.ogv has alpha!"), 1u);
    EXPECT_TRUE(decoder->UsesAlpha());
    ASSERT_TRUE(decoder->Update(0.04f, true, false));
    CPixelTexture texture(65, 33, IF_A8R8G8B8); // one more column and row
    ASSERT_TRUE(decoder->RenderStatic(&texture));
    // Grey (128) is luma 126 in video range: alpha about 128.
    const uint8_t alpha = texture.Pixel(10, 10)[3];
    EXPECT_NEAR(alpha, 128, 6);
    for (const auto& [x, y] : {std::pair{0u, 20u}, {63u, 31u}, {64u, 5u}, {20u, 32u}, {64u, 32u}})
        EXPECT_NEAR(texture.Pixel(x, y)[3], alpha, 3) << x << "," << y;
    EXPECT_TRUE(PixelNear(texture.Pixel(8, 16), true, 255, 0, 0, alpha));
}

TEST_F(OggDecoderTest, AlphaCompanionsThatDoNotFitAreIgnored)
{
    struct SCase
    {
        const char* m_Companion;
        std::string m_Message;
    };
    const SCase cases[] = {
        {"sized_theora_alpha.ogv",
         "Alpha source movie_alpha.ogv has other size than color source movie.ogv. Ignoring alpha!"},
        {"vorbis_only.ogg", "Failed to parse alpha source movie_alpha.ogv. Ignoring alpha!"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Companion);
        m_Core.AddMedia("sized_theora.ogv", "movie.ogv");
        m_Core.AddMedia(test.m_Companion, "movie_alpha.ogv");
        ScopedLogCapture log;
        std::unique_ptr<COggDecoder> decoder = Open("movie.ogv");
        EXPECT_EQ(log.Count(test.m_Message), 1u);
        EXPECT_FALSE(decoder->UsesAlpha());
        ASSERT_TRUE(decoder->Update(0.04f, true, false));
        CPixelTexture texture(64, 32, IF_A8R8G8B8);
        ASSERT_TRUE(decoder->RenderStatic(&texture));
        ExpectBars(texture);
    }
}

TEST_F(OggDecoderTest, FilesWithoutTheoraAreRefused)
{
    m_Core.AddMedia("vorbis_only.ogg");
    m_Core.AddMedia("bars_vp8.webm");
    COggDecoder vorbis;
    ASSERT_TRUE(vorbis.DoInitialize("vorbis_only.ogg"));
    EXPECT_FALSE(vorbis.Load());
    EXPECT_FALSE(vorbis.Update(0.04f, true, false));
    COggDecoder webm;
    EXPECT_FALSE(webm.DoInitialize("bars_vp8.webm"));
    EXPECT_FALSE(webm.DoInitialize(""));
}

TEST_F(OggDecoderTest, FactoryPicksTheDecoderAndTheFrameRateFollowsTheFile)
{
    m_Core.AddMedia("theora_vorbis.ogv");
    m_Core.AddMedia("bars_vp8.webm");
    m_Core.m_Files["notes.txt"] = "neither kind of movie";
    EXPECT_NE(dynamic_cast<COggDecoder*>(CreateMovieDecoder("theora_vorbis.ogv").get()), nullptr);
    EXPECT_EQ(dynamic_cast<COggDecoder*>(CreateMovieDecoder("bars_vp8.webm").get()), nullptr);
    EXPECT_NE(CreateMovieDecoder("bars_vp8.webm"), nullptr);
    EXPECT_EQ(CreateMovieDecoder("notes.txt"), nullptr);
    EXPECT_EQ(CreateMovieDecoder("missing.webm"), nullptr);

    const std::vector<std::string> frames = WebmFrames(ReadMediaFile("bars_vp8.webm"));
    m_Core.m_Files["movie.webm"] = MakeWebm("V_VP8", 64, 32, frames, 50000000);
    std::shared_ptr<IMovieDecoder> decoder = CreateMovieDecoder("movie.webm");
    ASSERT_TRUE(decoder);
    ASSERT_TRUE(decoder->Load());
    EXPECT_EQ(decoder->GetFrameRate(), 20.0f);
    m_Core.m_Files["movie.webm"] = MakeWebm("V_VP8", 64, 32, frames, 0);
    ASSERT_TRUE(decoder->Load());
    EXPECT_FALSE(decoder->GetFrameRate().has_value());
}
TEST_F(OggDecoderTest, APictureSmallerThanItsFrameFillsTheWholeTexture)
{
    // A 56 x 24 picture in a 64 x 32 frame, at the frame's top-left.
    m_Core.AddMedia("cropped_theora.ogv");
    std::unique_ptr<COggDecoder> decoder = Open("cropped_theora.ogv");
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(decoder->GetSize(width, height));
    EXPECT_EQ(width, 56u);
    EXPECT_EQ(height, 24u);
    ASSERT_TRUE(decoder->GetTextureSize(width, height));
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 32u);
    ASSERT_TRUE(decoder->Update(0.0f, true, false));
    CPixelTexture texture(64, 32, IF_A8R8G8B8);
    ASSERT_TRUE(decoder->RenderStatic(&texture));
    EXPECT_TRUE(PixelNear(texture.Pixel(8, 16), true, 255, 0, 0, 255));
    EXPECT_TRUE(PixelNear(texture.Pixel(52, 16), true, 255, 255, 255, 255));
    // The decoded frame around the picture is written too, so that sampling
    // at the picture's edge never meets a texel left from before.
    for (const auto& [x, y] : {std::pair{56u, 10u}, std::pair{63u, 31u}, std::pair{10u, 24u}})
        EXPECT_EQ(texture.Pixel(x, y)[3], 255) << x << "," << y;
}

} // namespace
