#include "AnimatedElements/StopMotionPanel.h"
#include "Interfaces/2D/GfxImage2D.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxCore.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/Null/NullRenderer.h"
#include "Resources/GfxImage.h"
#include "Utilities/Random.h"

#include "LogCapture.h"
#include "NullGfxRendererFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// A named namespace: the tests build as one unity batch.
namespace stop_motion_test
{
using namespace ox;

std::vector<std::string>* g_Draws = nullptr;

class CDrawLoggingRenderer final : public cNullRenderer
{
public:
    void Render(int primitive, int start, int count) override
    {
        if (g_Draws)
            g_Draws->push_back("render " + std::to_string(primitive) + " " + std::to_string(start) + " " +
                               std::to_string(count));
    }
    void SetTexture(uint8_t stage, std::shared_ptr<cTexture> texture) override
    {
        if (g_Draws)
            g_Draws->push_back("texture " + std::to_string(stage) + (texture ? " set" : " none"));
        cNullRenderer::SetTexture(stage, std::move(texture));
    }
};

// The description every reader of the test's core answers with.
struct SDescription : IGfxStopMotionInfo
{
    bool Load(const std::string& name) override { return name.find("missing") == std::string::npos; }
    const std::vector<std::string>& GetTextureNames() const override { return m_Names; }
    const std::vector<SGfxStopMotionFrame>& GetFrames() const override { return m_Frames; }
    bool GetBlendFrames() const override { return m_Blend; }
    bool GetRandomStart() const override { return m_Random; }
    int32_t GetWidth() const override { return m_Width; }
    int32_t GetHeight() const override { return m_Height; }

    std::vector<std::string> m_Names{"Walk"};
    std::vector<SGfxStopMotionFrame> m_Frames;
    bool m_Blend = false;
    bool m_Random = false;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

class CStopMotionCore final : public IGfxCore
{
public:
    std::shared_ptr<IStream> ReadStream(const std::string&) override { return nullptr; }
    bool FileExists(const std::string&) override { return false; }
    std::shared_ptr<IGfxStopMotionInfo> CreateStopMotionInfo() override
    {
        return std::make_shared<SDescription>(m_Description);
    }
    SDescription m_Description;
};

SGfxStopMotionFrame Frame(uint32_t image, float duration, float u0 = 0.0f, float u1 = 1.0f)
{
    SGfxStopMotionFrame frame;
    frame.m_ImageIndex = image;
    frame.m_Duration = duration;
    frame.m_Rect[0] = u0;
    frame.m_Rect[2] = u1;
    return frame;
}

class StopMotionPanelTest : public ox::test::NullGfxRendererFixture<CDrawLoggingRenderer>
{
protected:
    void SetUp() override
    {
        g_Draws = &m_Draws;
        m_Core.m_Description.m_Frames = {Frame(0, 0.1f, 0.0f, 0.5f), Frame(0, 0.2f, 0.5f, 1.0f),
                                         Frame(0, 0.3f)};
        ASSERT_NO_FATAL_FAILURE(StartRenderer(&m_Core));
        m_Renderer->RegisterImage("Walk", CGfxImage::CreateFromTexture(nullptr, 64.0f, 32.0f));
    }
    void TearDown() override
    {
        m_Panel.reset();
        StopRenderer();
        g_Draws = nullptr;
        Util::SetRandomSource(nullptr);
    }

    // Opens and loads a panel over the core's description.
    void Open(const char* name = "anim/walk.vellimage")
    {
        m_Panel = std::make_shared<CGfxStopMotionPanel>();
        ASSERT_TRUE(m_Panel->Open(name));
        ASSERT_TRUE(m_Panel->Load());
    }

    std::vector<SGfxVertex2D> Vertices(int count)
    {
        const VertexBufferBinding& binding = m_Panel->GetVertexBinding();
        auto* data = static_cast<const SGfxVertex2D*>(binding.GetBuffer()->Lock(binding.GetStart(), count));
        return data ? std::vector<SGfxVertex2D>(data, data + count) : std::vector<SGfxVertex2D>{};
    }

    CStopMotionCore m_Core;
    std::vector<std::string> m_Draws;
    std::shared_ptr<CGfxStopMotionPanel> m_Panel;
};

TEST_F(StopMotionPanelTest, OpenTakesTheSizeFromTheFirstFrameAndPlaysOnce)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(m_Panel->GetKind(), 1);
    EXPECT_EQ(m_Panel->GetFrameCount(), 3u);
    EXPECT_EQ(m_Panel->GetWidth(), 32u); // half of the 64-pixel image
    EXPECT_EQ(m_Panel->GetHeight(), 32u);

    EXPECT_FALSE(m_Panel->Stop()); // not playing
    EXPECT_TRUE(m_Panel->Play(false));
    EXPECT_FALSE(m_Panel->Play(true)); // no restart
    EXPECT_FALSE(m_Panel->IsLooped());
    m_Panel->Update(0.05f);
    EXPECT_EQ(m_Panel->GetCurrentFrame(), 0u);
    EXPECT_FALSE(m_Panel->HasFrameChanged());
    EXPECT_FLOAT_EQ(m_Panel->GetFraction(), 0.5f);
    // Over several frames in one call, and past the end of a run that does not loop.
    m_Panel->Update(0.3f);
    EXPECT_EQ(m_Panel->GetCurrentFrame(), 2u);
    EXPECT_TRUE(m_Panel->HasFrameChanged());
    m_Panel->Update(5.0f);
    EXPECT_EQ(m_Panel->GetCurrentFrame(), 2u);
    EXPECT_TRUE(m_Panel->HasEnded());
    EXPECT_FALSE(m_Panel->IsPlaying());
    m_Panel->Update(0.0f);
    EXPECT_FALSE(m_Panel->HasEnded()); // the flags tell of the last update only
}

TEST_F(StopMotionPanelTest, LoopsWrapAndZeroDurationsEndTheAdvance)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    m_Panel->Play(true);
    m_Panel->Update(0.65f); // one cycle (0.6 s) and 0.05 s into frame 0
    EXPECT_TRUE(m_Panel->HasLooped());
    EXPECT_EQ(m_Panel->GetCurrentFrame(), 0u);
    EXPECT_NEAR(m_Panel->GetFraction(), 0.5f, 1e-4f);
    m_Panel->Update(0.1f);
    EXPECT_EQ(m_Panel->GetCurrentFrame(), 1u);
    EXPECT_FALSE(m_Panel->HasLooped());

    // Every frame without duration: one cycle per update, no 0/0.
    m_Core.m_Description.m_Frames = {Frame(0, 0.0f), Frame(0, 0.0f)};
    ASSERT_NO_FATAL_FAILURE(Open());
    m_Panel->Play(true);
    m_Panel->Update(0.5f);
    EXPECT_TRUE(m_Panel->HasLooped());
    EXPECT_EQ(m_Panel->GetFraction(), 0.0f);
}

TEST_F(StopMotionPanelTest, FrameTimesFramesAtTimesAndDuration)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FLOAT_EQ(m_Panel->GetFrameTime(2), 0.3f);
    EXPECT_FLOAT_EQ(m_Panel->GetFrameTime(3), 0.6f);
    EXPECT_EQ(m_Panel->GetFrameTime(4), 0.0f); // past the count
    EXPECT_EQ(m_Panel->GetFrameAtTime(0.25f), 1u);
    EXPECT_EQ(m_Panel->GetFrameAtTime(9.0f), 0u);
    m_Panel->SetAnimationDuration(0.0f);
    EXPECT_EQ(m_Panel->GetTimeScale(), 1.0f);
    m_Panel->SetAnimationDuration(1.2f);
    EXPECT_FLOAT_EQ(m_Panel->GetTimeScale(), 2.0f);
    EXPECT_FLOAT_EQ(m_Panel->GetFrameTime(1), 0.2f);

    m_Panel->SetCurrentFrame(1);
    float rect[4];
    m_Panel->GetFrameRect(rect);
    EXPECT_EQ(rect[0], 0.5f);
    m_Panel->SetCurrentFrame(3); // at the count: back to the start
    EXPECT_EQ(m_Panel->GetCurrentFrame(), 0u);
}

TEST_F(StopMotionPanelTest, OpenRefusesBrokenDescriptions)
{
    struct SCase
    {
        const char* what;
        void (*spoil)(SDescription&);
    };
    const SCase cases[] = {
        {"no frames", [](SDescription& d) { d.m_Frames.clear(); }},
        {"no image name", [](SDescription& d) { d.m_Names.clear(); }},
        {"frame image outside the names", [](SDescription& d) { d.m_Frames[1].m_ImageIndex = 1; }},
        {"negative duration", [](SDescription& d) { d.m_Frames[0].m_Duration = -1.0f; }},
        {"NaN duration", [](SDescription& d) { d.m_Frames[0].m_Duration = std::nanf(""); }},
        {"infinite rectangle", [](SDescription& d) { d.m_Frames[2].m_Rect[3] = INFINITY; }},
        {"negative size", [](SDescription& d) { d.m_Width = -4; }},
        {"unknown first image", [](SDescription& d) { d.m_Names[0] = "Nobody"; }},
    };
    const SDescription good = m_Core.m_Description;
    for (const SCase& c : cases)
    {
        m_Core.m_Description = good;
        c.spoil(m_Core.m_Description);
        CGfxStopMotionPanel panel;
        EXPECT_FALSE(panel.Open("walk.vellimage")) << c.what;
    }
    m_Core.m_Description = good;
    EXPECT_FALSE(CGfxStopMotionPanel().Open("missing.vellimage")); // the reader's load fails
}

TEST_F(StopMotionPanelTest, RandomStartRotatesTheFrames)
{
    m_Core.m_Description.m_Random = true;
    Util::SetRandomSource([] { return 16384; }); // half the range: frame 1 of 3
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FLOAT_EQ(m_Panel->GetFrames()[0].m_Duration, 0.2f);
    EXPECT_FLOAT_EQ(m_Panel->GetFrames()[2].m_Duration, 0.1f);
}

TEST_F(StopMotionPanelTest, CrossFadeBuildsTwoQuadsAndDrawsBoth)
{
    m_Core.m_Description.m_Blend = true;
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(m_Panel->GetVertexBinding().GetCount(), 12);
    m_Panel->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    m_Panel->Play(false);
    m_Panel->Update(0.025f); // a quarter of frame 0
    m_Panel->PreRender(m_LowLevel);
    ASSERT_TRUE(m_Panel->HasSecondQuad());
    const std::vector<SGfxVertex2D> v = Vertices(12);
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].color >> 24, 239u); // 1 - 0.25^2
    EXPECT_EQ(v[6].color >> 24, 111u); // 1 - 0.75^2
    EXPECT_FLOAT_EQ(v[1].u, 0.5f);     // frame 0 shows the left half
    EXPECT_FLOAT_EQ(v[6].u, 0.5f);     // frame 1 the right half
    m_Draws.clear();
    m_Panel->Render(m_LowLevel);
    const int start = m_Panel->GetVertexBinding().GetStart();
    EXPECT_EQ(m_Draws,
              (std::vector<std::string>{"texture 0 set", "render 1 " + std::to_string(start) + " 2",
                                        "texture 0 set", "render 1 " + std::to_string(start + 6) + " 2"}));

    // The last frame of a run that does not loop fades into nothing.
    m_Panel->SetCurrentFrame(2);
    m_Panel->PreRender(m_LowLevel);
    EXPECT_FALSE(m_Panel->HasSecondQuad());
}

TEST_F(StopMotionPanelTest, TextureRectangleCutsAndHidesTheQuad)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const float leftHalf[4] = {0.0f, 0.0f, 0.5f, 1.0f};
    m_Panel->SetTextureRect(leftHalf);
    m_Panel->PreRender(m_LowLevel);
    ASSERT_FALSE(m_Panel->IsNothingVisible());
    // The frame spans 0..2 in the element's view and is cut at 1, its
    // texture (0..0.5 of the image) in the same proportion.
    const std::vector<SGfxVertex2D> v = Vertices(6);
    EXPECT_FLOAT_EQ(v[1].x, 1.0f);
    EXPECT_FLOAT_EQ(v[1].u, 0.25f);

    for (const auto& rect :
         {std::vector<float>{0.3f, 0.0f, 0.3f, 1.0f}, std::vector<float>{0.8f, 0.0f, 0.2f, 1.0f},
          std::vector<float>{2.0f, 0.0f, 3.0f, 1.0f}})
    {
        m_Panel->SetTextureRect(rect.data());
        m_Panel->PreRender(m_LowLevel);
        EXPECT_TRUE(m_Panel->IsNothingVisible()) << rect[0] << " " << rect[2];
        m_Draws.clear();
        m_Panel->Render(m_LowLevel);
        EXPECT_TRUE(m_Draws.empty());
    }
}

TEST_F(StopMotionPanelTest, ImageDrawableForwardsToItsElement)
{
    m_Core.m_Description.m_Frames[2].m_ImageIndex = 1;
    m_Core.m_Description.m_Names.push_back("Unknown"); // drawn untextured
    auto image = std::make_shared<CGfxImage2D>();
    EXPECT_FALSE(image->Play(false)); // no element yet
    EXPECT_EQ(image->GetAnimationKind(), 0);
    // ".vellimage" anywhere wins over a movie ending.
    ASSERT_TRUE(image->SetImageName("walk.vellimage.webm"));
    EXPECT_EQ(image->GetAnimationKind(), 1);
    EXPECT_TRUE(image->HasImage());
    EXPECT_FLOAT_EQ(image->GetTextureWidth(), 32.0f);
    ASSERT_TRUE(image->Load());
    EXPECT_FALSE(image->GetVertexBinding().IsValid()); // the element holds the vertices
    EXPECT_TRUE(image->Play(true));
    EXPECT_TRUE(image->IsPlaying());
    image->Update(0.35f);
    EXPECT_EQ(image->GetCurrentFrame(), 2);
    EXPECT_TRUE(image->Pause());
    image->Update(1.0f);
    EXPECT_EQ(image->GetCurrentFrame(), 2);
    EXPECT_TRUE(image->Unpause());

    image->PreRender(*m_LowLevel);
    m_Draws.clear();
    image->Render(*m_LowLevel);
    ASSERT_FALSE(m_Draws.empty());
    EXPECT_EQ(m_Draws.front(), "texture 0 none");

    // The same name again stops the element.
    EXPECT_FALSE(image->SetImageName("walk.vellimage.webm"));
    EXPECT_FALSE(image->IsPlaying());
    // A description that cannot be read, with no movie decoder: no element.
    EXPECT_TRUE(image->SetImageName("missing.vellimage"));
    EXPECT_EQ(image->GetAnimationKind(), 0);
}
} // namespace stop_motion_test
