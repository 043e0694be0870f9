#include "Interfaces/2D/GfxAnimatedCustom2D.h"
#include "AnimatedElements/AnimatedElement.h"
#include "AnimatedElements/StopMotionInfo.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxCore.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LogCapture.h"

#include "AtlasImageCore.h"
#include "CustomDrawRecorder.h"
#include "NullGfxRendererFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace ox;
using ox::test::CDrawRecorder;
using ox::test::ReadIndices;
using ox::test::ReadVertices;

// Two frames of 0.1 s, on the left and right halves of two images.
struct SWalk : IGfxStopMotionInfo
{
    bool Load(const std::string&) override { return true; }
    const std::vector<std::string>& GetTextureNames() const override { return m_Names; }
    const std::vector<SGfxStopMotionFrame>& GetFrames() const override { return m_Frames; }
    bool GetBlendFrames() const override { return false; }
    bool GetRandomStart() const override { return false; }
    int32_t GetWidth() const override { return 0; }
    int32_t GetHeight() const override { return 0; }
    std::vector<std::string> m_Names{"A", "B"};
    std::vector<SGfxStopMotionFrame> m_Frames;
};

class CWalkCore final : public ox::test::CAtlasImageCore
{
public:
    std::shared_ptr<IGfxStopMotionInfo> CreateStopMotionInfo() override
    {
        auto walk = std::make_shared<SWalk>();
        for (uint32_t i = 0; i < 2; ++i)
        {
            SGfxStopMotionFrame frame;
            frame.m_ImageIndex = i;
            frame.m_Duration = 0.1f;
            walk->m_Frames.push_back(frame);
        }
        return walk;
    }
};

class GfxAnimatedCustom2DTest : public ox::test::NullGfxRendererFixture<CDrawRecorder>
{
protected:
    void SetUp() override
    {
        CDrawRecorder::s_Calls.clear();
        const float left[4] = {0.0f, 0.0f, 0.5f, 1.0f}, right[4] = {0.5f, 0.0f, 1.0f, 1.0f};
        m_Core.AddImage("A", left, 8, 8);
        m_Core.AddImage("B", right, 8, 8);
        ASSERT_NO_FATAL_FAILURE(StartRenderer(&m_Core));
        m_Handle = std::static_pointer_cast<IGfxAnimatedCustom2D>(m_Renderer->CreateAnimatedCustom2D());
        ASSERT_TRUE(m_Handle);
        m_Drawable = m_Handle->AsAnimatedCustom2D();
    }
    void TearDown() override
    {
        m_Drawable = nullptr;
        m_Handle.reset();
        StopRenderer();
    }
    void DefineQuad()
    {
        ASSERT_TRUE(m_Handle->Begin(1));
        for (const vec2& p : {vec2{0, 0}, vec2{1, 0}, vec2{1, 1}, vec2{0, 1}})
            m_Handle->AddVertex(p);
        for (const vec2& t : {vec2{0, 0}, vec2{1, 0}, vec2{1, 1}, vec2{0, 1}})
            m_Handle->AddTexCoord(t.x, t.y);
        m_Handle->AddQuad(0, 1, 2, 3);
        ASSERT_TRUE(m_Handle->End());
    }

    CWalkCore m_Core;
    std::shared_ptr<IGfxAnimatedCustom2D> m_Handle;
    CGfxAnimatedCustom2D* m_Drawable = nullptr;
};

TEST_F(GfxAnimatedCustom2DTest, IndicesKeepTheirLowSixteenBits)
{
    ASSERT_TRUE(m_Handle->Begin(1));
    const uint32_t large = 70000;
    m_Handle->AddIndex(static_cast<uint16_t>(large));
    EXPECT_EQ(m_Drawable->GetIndices(), std::vector<uint16_t>{4464});
}

TEST_F(GfxAnimatedCustom2DTest, QuadWithoutColoursBuildsWhite)
{
    ASSERT_TRUE(m_Handle->Begin(1));
    for (const vec2& p : {vec2{0, 0}, vec2{1, 0}, vec2{1, 1}, vec2{0, 1}})
        m_Handle->AddVertex(p);
    m_Handle->AddQuad(0, 1, 2, 3);
    ASSERT_TRUE(m_Handle->End());
    EXPECT_EQ(m_Handle->GetPrimitiveCount(), 2u);
    m_Handle->Load();
    m_Drawable->PreRender(*m_LowLevel);
    const std::vector<SGfxVertex2D> v = ReadVertices<SGfxVertex2D>(m_Drawable->GetVertexBinding());
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[3].color, 0xFFFFFFFFu);
    EXPECT_EQ(v[3].u, 0.0f);
    const uint32_t s = uint32_t(m_Drawable->GetVertexBinding().GetStart());
    EXPECT_EQ(ReadIndices(m_Drawable->GetIndexBinding()),
              (std::vector<uint32_t>{s, s + 1, s + 2, s, s + 2, s + 3}));
    ASSERT_TRUE(m_Drawable->Render(*m_LowLevel));
    EXPECT_EQ(CDrawRecorder::s_Calls.at(0).m_PrimitiveCount, 2);
}

TEST_F(GfxAnimatedCustom2DTest, AFrameChangeRebuildsTheVertices)
{
    DefineQuad();
    ASSERT_TRUE(m_Handle->SetAnimationName("walk.vellimage"));
    ASSERT_TRUE(m_Drawable->GetElement());
    EXPECT_FALSE(m_Drawable->GetElement()->IsLoaded());
    m_Handle->Load();
    EXPECT_TRUE(m_Drawable->GetElement()->IsLoaded());
    ASSERT_TRUE(m_Handle->Play(true));
    m_Drawable->PreRender(*m_LowLevel);
    ASSERT_EQ(m_Drawable->GetBuildCount(), 1u);
    // Frame 0 shows image A: u 1 maps to the middle of its page.
    EXPECT_FLOAT_EQ(ReadVertices<SGfxVertex2D>(m_Drawable->GetVertexBinding())[1].u, 0.5f);

    m_Handle->Update(0.05f);
    m_Drawable->PreRender(*m_LowLevel);
    EXPECT_EQ(m_Drawable->GetBuildCount(), 1u);
    m_Handle->Update(0.06f);
    ASSERT_EQ(m_Handle->GetCurrentFrame(), 1);
    m_Drawable->PreRender(*m_LowLevel);
    EXPECT_EQ(m_Drawable->GetBuildCount(), 2u);
    EXPECT_FLOAT_EQ(ReadVertices<SGfxVertex2D>(m_Drawable->GetVertexBinding())[1].u, 1.0f);
    EXPECT_FLOAT_EQ(ReadVertices<SGfxVertex2D>(m_Drawable->GetVertexBinding())[0].u, 0.5f);
}

TEST_F(GfxAnimatedCustom2DTest, PauseAndUnpauseFollowThePlayState)
{
    EXPECT_FALSE(m_Handle->Play(false));
    EXPECT_EQ(m_Handle->GetFrameCount(), 0);
    EXPECT_EQ(m_Handle->GetFrameTime(1), 0.0f);
    EXPECT_FALSE(m_Handle->SetFrame(1));
    EXPECT_FALSE(m_Handle->Pause());

    m_Handle->SetAnimationName("walk.vellimage");
    m_Handle->Load();
    EXPECT_EQ(m_Handle->GetFrameCount(), 2);
    EXPECT_FALSE(m_Handle->Pause());
    EXPECT_FALSE(m_Handle->IsPaused());
    ASSERT_TRUE(m_Handle->Play(false));
    EXPECT_FALSE(m_Handle->Unpause());
    EXPECT_TRUE(m_Handle->Pause());
    EXPECT_TRUE(m_Handle->IsPaused());
    EXPECT_FALSE(m_Handle->Pause());
    EXPECT_TRUE(m_Handle->Unpause());
    EXPECT_FALSE(m_Handle->IsPaused());
    EXPECT_TRUE(m_Handle->IsPlaying());
}

TEST_F(GfxAnimatedCustom2DTest, ColourFillKeepsItsConstantColourAfterTheDraw)
{
    DefineQuad();
    m_Handle->SetAnimationName("A");
    m_Handle->SetAlphaMode(EGfxAlphaMode::COLOR_FILL);
    m_Handle->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    m_Handle->Load();
    m_Drawable->PreRender(*m_LowLevel);
    const int arg = m_LowLevel->GetColorArg(0, 0);
    ASSERT_TRUE(m_Drawable->Render(*m_LowLevel));
    EXPECT_EQ(m_LowLevel->GetColorArg(0, 0), arg);
    EXPECT_EQ(m_LowLevel->GetStageConstColor(0).g, 1.0f);
    EXPECT_FALSE(m_LowLevel->IsStageEnabled(1));
}

TEST_F(GfxAnimatedCustom2DTest, ClearKeepsTheAnimation)
{
    DefineQuad();
    m_Handle->SetAnimationName("walk.vellimage");
    m_Handle->Load();
    m_Drawable->PreRender(*m_LowLevel);
    m_Handle->Clear();
    EXPECT_TRUE(m_Drawable->GetElement());
    EXPECT_FALSE(m_Drawable->GetVertexBinding().IsValid());
    EXPECT_TRUE(m_Drawable->Render(*m_LowLevel));
    EXPECT_TRUE(CDrawRecorder::s_Calls.empty());
}

TEST_F(GfxAnimatedCustom2DTest, IndexPastTheVerticesIsRefused)
{
    ASSERT_TRUE(m_Handle->Begin(1));
    m_Handle->AddVertex(0.0f, 0.0f);
    m_Handle->AddTriangle(0, 0, 1);
    ASSERT_TRUE(m_Handle->End());
    ox::test::ScopedLogCapture log;
    m_Handle->Load();
    m_Drawable->PreRender(*m_LowLevel);
    m_Drawable->PreRender(*m_LowLevel);
    EXPECT_TRUE(m_Drawable->IsDirty());
    EXPECT_EQ(log.Count("An index is not below the vertex count 1"), 1u);
    EXPECT_FALSE(m_Drawable->Render(*m_LowLevel));
}
} // namespace
