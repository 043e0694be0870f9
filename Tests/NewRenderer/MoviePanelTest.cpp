#include "AnimatedElements/MoviePanel.h"
#include "Helpers/MovieDecoder.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IAVSyncTimer.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/Null/NullRenderer.h"
#include "LowLevel/PixelFormat.h"
#include "LowLevel/Texture.h"

#include "LogCapture.h"
#include "NullGfxRendererFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A named namespace: the tests build as one unity batch.
namespace movie_panel_test
{
using namespace ox;

// A decoder of synthetic frames: 25 frames of 100 x 50 in a 128 x 64
// texture; it tells what the panel asked of it.
class CFakeDecoder final : public CMovieDecoder
{
public:
    bool DoInitialize(const std::string&) override { return true; }
    bool GetSize(uint32_t& width, uint32_t& height) override
    {
        width = 100;
        height = 50;
        return true;
    }
    bool GetTextureSize(uint32_t& width, uint32_t& height) override
    {
        width = 128;
        height = 64;
        return true;
    }
    bool GetFrameCount(int32_t& count) override
    {
        count = 25;
        return true;
    }
    bool SupportsShaderRendering() override { return m_Planes; }
    bool HasAlpha() override { return m_Alpha; }
    bool Update(float time, bool absolute, bool) override
    {
        const float next = absolute ? time : m_Time + time;
        m_Calls.push_back("update " + std::to_string(next));
        if (next > m_End)
            return false;
        m_Time = next;
        return true;
    }
    float GetCurrentTime() override { return m_Time; }
    bool Rewind() override
    {
        m_Time = 0.0f;
        m_Calls.push_back("rewind");
        return true;
    }
    bool RenderShader(ITexture* y, ITexture* u, ITexture* v, ITexture* a) override
    {
        m_Calls.push_back(std::string("planes") + (y && u && v ? " yuv" : "") + (a ? " alpha" : ""));
        return true;
    }
    bool RenderStatic(ITexture* texture) override
    {
        m_Calls.push_back(texture ? "picture" : "picture none");
        return true;
    }

    bool m_Planes = false;
    bool m_Alpha = false;
    float m_Time = 0.0f;
    float m_End = 0.25f;
    std::vector<std::string> m_Calls;

protected:
    bool DoLoad() override { return true; }
    bool DoUnload() override { return true; }
};

class CFakeTimer final : public IAVSyncTimer
{
public:
    float GetTime() override { return m_Time; }
    bool IsValid() override { return m_Valid; }
    float m_Time = 0.0f;
    bool m_Valid = true;
};

class MoviePanelTest : public ox::test::NullGfxRendererFixture<cNullRenderer>
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartRenderer()); }
    void TearDown() override
    {
        m_Panel.reset();
        StopRenderer();
    }
    void Make(bool planes, bool alpha)
    {
        m_Decoder = std::make_shared<CFakeDecoder>();
        m_Decoder->m_Planes = planes;
        m_Decoder->m_Alpha = alpha;
        m_Panel = std::make_shared<CGfxMoviePanel>("intro.webm", m_Decoder);
        ASSERT_TRUE(m_Panel->Open("intro.webm"));
        ASSERT_TRUE(m_Panel->Load());
    }

    std::shared_ptr<CFakeDecoder> m_Decoder;
    std::shared_ptr<CGfxMoviePanel> m_Panel;
};

TEST_F(MoviePanelTest, PlanarDecoderGetsOneChannelPlanesOfHalfSizeForUAndV)
{
    ASSERT_NO_FATAL_FAILURE(Make(true, true));
    EXPECT_EQ(m_Panel->GetKind(), 2);
    EXPECT_EQ(m_Panel->GetWidth(), 100u);
    EXPECT_EQ(m_Panel->GetFrameCount(), 25u);
    const uint32_t sizes[4][2] = {{128, 64}, {64, 32}, {64, 32}, {128, 64}};
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(m_Panel->GetTexture(i)) << i;
        EXPECT_EQ(m_Panel->GetTexture(i)->GetInternalFormat(), static_cast<uint32_t>(IF_L8)) << i;
        EXPECT_EQ(m_Panel->GetTexture(i)->GetWidth(), sizes[i][0]) << i;
        EXPECT_EQ(m_Panel->GetTexture(i)->GetHeight(), sizes[i][1]) << i;
    }
    m_Panel->PreRender(m_LowLevel);
    EXPECT_EQ(m_Decoder->m_Calls, (std::vector<std::string>{"update 0.000000", "planes yuv alpha"}));
    // The frame's part of the larger texture.
    const VertexBufferBinding& binding = m_Panel->GetVertexBinding();
    auto* v = static_cast<const SGfxVertex2D*>(binding.GetBuffer()->Lock(binding.GetStart(), 6));
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v[4].u, 100.0f / 128.0f);
    EXPECT_FLOAT_EQ(v[4].v, 50.0f / 64.0f);
    EXPECT_EQ(v[4].x, 1.0f);

    // Drawing composes the planes and puts the stage state back.
    m_LowLevel->SetColorOp(2, static_cast<int>(eColorOp::MODULATE));
    m_Panel->Render(m_LowLevel);
    EXPECT_EQ(m_LowLevel->GetColorOp(2), static_cast<int>(eColorOp::MODULATE));
    EXPECT_FALSE(m_LowLevel->IsStageEnabled(3));
}

TEST_F(MoviePanelTest, PictureDecoderGetsOneArgbTexture)
{
    ASSERT_NO_FATAL_FAILURE(Make(false, false));
    ASSERT_TRUE(m_Panel->GetTexture(0));
    EXPECT_EQ(m_Panel->GetTexture(0)->GetInternalFormat(), static_cast<uint32_t>(IF_A8R8G8B8));
    EXPECT_FALSE(m_Panel->GetTexture(1));
    m_Panel->PreRender(m_LowLevel);
    m_Panel->PreRender(m_LowLevel); // the same frame, stopped: no second upload
    EXPECT_EQ(m_Decoder->m_Calls, (std::vector<std::string>{"update 0.000000", "picture"}));
}

TEST_F(MoviePanelTest, PlaysToTheEndOrLoops)
{
    ASSERT_NO_FATAL_FAILURE(Make(false, false));
    EXPECT_TRUE(m_Panel->Play(false));
    m_Panel->Update(0.1f);
    EXPECT_EQ(m_Panel->GetCurrentFrame(), 10u);
    m_Panel->Update(0.2f); // past the end
    EXPECT_TRUE(m_Panel->HasEnded());
    EXPECT_FALSE(m_Panel->IsPlaying());

    EXPECT_TRUE(m_Panel->Play(true));
    m_Decoder->m_Calls.clear();
    m_Panel->Update(0.2f);
    m_Panel->Update(0.2f);
    EXPECT_TRUE(m_Panel->HasLooped());
    EXPECT_EQ(m_Panel->GetCurrentFrame(), 0u);
    EXPECT_EQ(m_Decoder->m_Calls.back(), "update 0.000000");
    EXPECT_TRUE(m_Panel->Stop());
    EXPECT_EQ(m_Decoder->m_Calls.back(), "rewind");

    EXPECT_FLOAT_EQ(m_Panel->GetFrameTime(50), 0.5f);
    EXPECT_EQ(m_Panel->GetFrameAtTime(0.123f), 12u);
    m_Panel->SetAnimationDuration(0.0f);
    EXPECT_EQ(m_Panel->GetTimeScale(), 1.0f);
    m_Panel->SetAnimationDuration(0.5f); // 25 frames of 0.01 s
    EXPECT_FLOAT_EQ(m_Panel->GetTimeScale(), 2.0f);
}

TEST_F(MoviePanelTest, AFailedSeekIsLoggedAndKeepsTheDecoderTime)
{
    ASSERT_NO_FATAL_FAILURE(Make(false, false));
    m_Panel->SetCurrentFrame(20);
    EXPECT_EQ(m_Panel->GetCurrentFrame(), 20u);
    ox::test::ScopedLogCapture capture;
    m_Panel->SetCurrentFrame(90);
    EXPECT_EQ(m_Panel->GetCurrentFrame(), 20u);
    const auto entry =
        capture.Find("OnSetCurrentFrame: Movie Decoder failed to decode movie. Source: intro.webm Frame: 90");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->letter, 'e'); // level E
    EXPECT_EQ(entry->function, "CGfxMoviePanel::OnSetCurrentFrame");
}

TEST_F(MoviePanelTest, SyncClockHoldsWhenAheadAndJumpsWhenBehind)
{
    CGfxMoviePanel panel("intro.webm", nullptr);
    panel.SmoothSyncClock(0.02f, 0.05f);
    EXPECT_EQ(panel.GetSyncClock(), 0.0f);
    panel.SmoothSyncClock(0.0f, 1.1f); // far behind: jump to 1.0
    EXPECT_FLOAT_EQ(panel.GetSyncClock(), 1.0f);
    panel.SmoothSyncClock(0.3f, 1.1f); // 0.3 ahead: hold
    EXPECT_FLOAT_EQ(panel.GetSyncClock(), 1.0f);
    panel.SmoothSyncClock(0.05f, 1.1f); // within 0.1: run on
    EXPECT_FLOAT_EQ(panel.GetSyncClock(), 1.05f);
    panel.SmoothSyncClock(0.0f, 1.35f); // behind by 0.2: jump
    EXPECT_FLOAT_EQ(panel.GetSyncClock(), 1.25f);

    // A timer drives absolute decodes; an invalid one is dropped.
    ASSERT_NO_FATAL_FAILURE(Make(false, false));
    auto timer = std::make_shared<CFakeTimer>();
    timer->m_Time = 0.5f;
    m_Decoder->m_End = 1.0f;
    EXPECT_TRUE(m_Panel->SetAVSyncTimer(timer));
    m_Panel->Play(false);
    m_Decoder->m_Calls.clear();
    m_Panel->Update(0.016f);
    EXPECT_EQ(m_Decoder->m_Calls, (std::vector<std::string>{"update 0.400000"})); // the clock jumps to 0.4
    timer->m_Valid = false;
    m_Panel->Update(0.05f);
    EXPECT_EQ(m_Decoder->m_Calls.back(), "update 0.450000"); // relative again
}

TEST_F(MoviePanelTest, WithoutDecoderNothingIsMadeAndEveryCallAnswersTrue)
{
    CGfxMoviePanel panel("intro.webm", nullptr);
    EXPECT_FALSE(panel.Open("intro.webm"));
    EXPECT_TRUE(panel.Load());
    EXPECT_FALSE(panel.GetTexture(0));
    EXPECT_TRUE(panel.PreRender(m_LowLevel));
    EXPECT_TRUE(panel.Render(m_LowLevel));
    EXPECT_TRUE(panel.Play(true));
    EXPECT_TRUE(panel.Update(1.0f));
    EXPECT_EQ(CGfxAnimatedElement::Create("intro.avi", false), nullptr); // no decoder accepts it
}
} // namespace movie_panel_test
