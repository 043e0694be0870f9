#include "Helpers/MovieDecoder.h"

#include <gtest/gtest.h>

namespace
{
// A decoder whose file gives a frame rate or none, as the test says.
class FakeMovieDecoder final : public ox::CMovieDecoder
{
public:
    bool DoInitialize(const std::string&) override { return true; }
    std::optional<float> m_Rate;
    bool m_LoadWorks = true;

protected:
    bool DoLoad() override { return m_LoadWorks; }
    bool DoUnload() override { return true; }
    std::optional<float> QueryFrameRate() override { return m_Rate; }
};

TEST(MovieDecoderTest, LoadRefreshesTheCachedFrameRateAndAFailedLoadKeepsIt)
{
    FakeMovieDecoder decoder;
    EXPECT_FALSE(decoder.GetFrameRate().has_value());
    decoder.m_Rate = 25.0f;
    ASSERT_TRUE(decoder.Load());
    EXPECT_EQ(decoder.GetFrameRate(), 25.0f);

    decoder.m_Rate = 30.0f;
    decoder.m_LoadWorks = false;
    EXPECT_FALSE(decoder.Load());
    EXPECT_EQ(decoder.GetFrameRate(), 25.0f);

    decoder.m_Rate.reset();
    decoder.m_LoadWorks = true;
    ASSERT_TRUE(decoder.Load());
    EXPECT_FALSE(decoder.GetFrameRate().has_value());
}

TEST(MovieDecoderTest, DefaultsAreNeutral)
{
    FakeMovieDecoder decoder;
    uint32_t w = 1, h = 1;
    int32_t count = 0;
    EXPECT_FALSE(decoder.LoopsItself());
    EXPECT_TRUE(decoder.IsReady());
    EXPECT_FALSE(decoder.WantsTextureWrap());
    EXPECT_FALSE(decoder.QueryFlag());
    EXPECT_FALSE(decoder.HasOwnTexture());
    EXPECT_EQ(decoder.GetOwnTexture(), nullptr);
    EXPECT_FALSE(decoder.RenderDirect(nullptr));
    EXPECT_FALSE(decoder.RenderShader(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(decoder.GetTextureSize(w, h));
    EXPECT_FALSE(decoder.GetFrameCount(count));
    EXPECT_EQ(count, -1);
}

TEST(MovieDecoderTest, AlphaCompanionNameGoesBeforeTheLastDot)
{
    EXPECT_EQ(ox::MakeAlphaCompanionName("Movies\\intro.webm"), "Movies\\intro_alpha.webm");
    EXPECT_EQ(ox::MakeAlphaCompanionName("a.b.ogv"), "a.b_alpha.ogv");
    EXPECT_EQ(ox::MakeAlphaCompanionName("intro"), "intro_alpha");
    EXPECT_EQ(ox::MakeAlphaCompanionName("v1.0/intro"), "v1.0/intro_alpha");
}

TEST(MovieDecoderTest, AFileNoDecoderAcceptsGivesAnEmptyPointer)
{
    EXPECT_EQ(ox::CreateMovieDecoder("does-not-exist.txt"), nullptr);
    EXPECT_EQ(ox::CreateMovieDecoder(""), nullptr);
}
} // namespace
