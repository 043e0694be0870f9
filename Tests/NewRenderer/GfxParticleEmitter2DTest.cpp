#include "Interfaces/2D/GfxParticleEmitter2D.h"
#include "Interfaces/GfxRenderer.h"
#include "LowLevel/Buffers.h"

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

class GfxParticleEmitter2DTest : public ox::test::NullGfxRendererFixture<CDrawRecorder>
{
protected:
    void SetUp() override
    {
        CDrawRecorder::s_Calls.clear();
        ASSERT_NO_FATAL_FAILURE(StartRenderer());
        m_Handle = std::static_pointer_cast<IGfxParticleEmitter2D>(m_Renderer->CreateParticleEmitter2D());
        ASSERT_TRUE(m_Handle);
        m_Emitter = m_Handle->AsParticleEmitter2D();
    }
    void TearDown() override
    {
        m_Emitter = nullptr;
        m_Handle.reset();
        StopRenderer();
    }
    static std::vector<SGfxParticle2D> Particles(size_t n)
    {
        std::vector<SGfxParticle2D> list(n);
        for (size_t i = 0; i < n; ++i)
        {
            list[i].x = float(i);
            list[i].width = list[i].height = 2.0f;
        }
        return list;
    }
    void Show(size_t n)
    {
        m_Handle->SetParticles(Particles(n));
        if (!m_Handle->IsLoaded())
            m_Handle->Load();
        m_Emitter->PreRender(*m_LowLevel);
    }

    std::shared_ptr<IGfxParticleEmitter2D> m_Handle;
    CGfxParticleEmitter2D* m_Emitter = nullptr;
};

TEST_F(GfxParticleEmitter2DTest, CapacityFollowsTheListInStepsOfThirty)
{
    EXPECT_EQ(CGfxParticleEmitter2D::CapacityFor(0), 30u);
    Show(29);
    EXPECT_EQ(m_Emitter->GetVertexBinding().GetCount(), 120);
    EXPECT_EQ(m_Emitter->GetIndexBinding().GetCount(), 180);
    Show(30);
    EXPECT_EQ(m_Emitter->GetVertexBinding().GetCount(), 240);
    EXPECT_EQ(m_Emitter->GetIndexBinding().GetCount(), 360);
    Show(29);
    EXPECT_EQ(m_Emitter->GetVertexBinding().GetCount(), 120);
    const std::vector<uint32_t> indices = ReadIndices(m_Emitter->GetIndexBinding());
    ASSERT_EQ(indices.size(), 180u);
    const uint32_t s = static_cast<uint32_t>(m_Emitter->GetVertexBinding().GetStart());
    EXPECT_EQ(indices[174], s + 116);
    EXPECT_EQ(indices[178], s + 119);
}

TEST_F(GfxParticleEmitter2DTest, CornersAreRotatedAboutTheCentre)
{
    SGfxParticle2D p;
    p.x = 10.0f;
    p.y = 20.0f;
    p.width = 4.0f;
    p.height = 2.0f;
    m_Handle->SetParticles({p});
    m_Handle->Load();
    m_Emitter->PreRender(*m_LowLevel);
    const std::vector<SGfxVertex2D>& v = m_Emitter->GetBuiltVertices();
    ASSERT_EQ(v.size(), 4u);
    const float expected[4][2] = {{8, 19}, {12, 19}, {8, 21}, {12, 21}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_EQ(v[i].z, 0.0f);
    }
    EXPECT_EQ(v[1].u, 1.0f);
    EXPECT_EQ(v[2].v, 1.0f);

    p.rotation = 3.14159265f / 2.0f;
    m_Handle->SetParticles({p});
    m_Emitter->PreRender(*m_LowLevel);
    EXPECT_NEAR(v[0].x, 11.0f, 1e-5f);
    EXPECT_NEAR(v[0].y, 18.0f, 1e-5f);
    // What was built is what the buffer holds.
    EXPECT_EQ(ReadVertices<SGfxVertex2D>(m_Emitter->GetVertexBinding())[0].x, v[0].x);
}

TEST_F(GfxParticleEmitter2DTest, ColourIsTimesTheDrawableColourAndRebuiltOnChange)
{
    SGfxParticle2D p;
    p.red = 1.0f;
    p.green = 0.5f;
    p.blue = 0.0f;
    m_Handle->SetParticles({p});
    m_Handle->Load();
    m_Emitter->PreRender(*m_LowLevel);
    EXPECT_EQ(m_Emitter->GetBuiltVertices()[0].color, 0xFFFF7F00u);
    m_Handle->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    EXPECT_TRUE(m_Emitter->GetVertexBinding().IsDirty());
    m_Emitter->PreRender(*m_LowLevel);
    EXPECT_EQ(m_Emitter->GetBuiltVertices()[3].color, 0x7FFF7F00u);
}

TEST_F(GfxParticleEmitter2DTest, IndicesAreAbsoluteInTheSharedBuffer)
{
    VertexBufferBinding filler;
    ASSERT_TRUE(filler.Create(kGfxVertex2DType, 120));
    Show(1);
    ASSERT_EQ(m_Emitter->GetVertexBinding().GetStart(), 120);
    const std::vector<uint32_t> indices = ReadIndices(m_Emitter->GetIndexBinding());
    EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.begin() + 6),
              (std::vector<uint32_t>{120, 121, 122, 121, 123, 122}));
}

// 20,000 particles take 80,040 vertices: 16-bit indices would wrap past
// particle 16,383 and draw its quads from the buffer's start.
TEST_F(GfxParticleEmitter2DTest, TwentyThousandParticlesDrawRight)
{
    Show(20000);
    ASSERT_EQ(m_Emitter->GetIndexBinding().GetBuffer()->GetIndexWidth(), 4u);
    const std::vector<uint32_t> indices = ReadIndices(m_Emitter->GetIndexBinding());
    const uint32_t s = static_cast<uint32_t>(m_Emitter->GetVertexBinding().GetStart());
    const size_t last = 19999 * 6;
    EXPECT_EQ(indices[last], s + 19999 * 4);
    EXPECT_EQ(indices[last + 4], s + 19999 * 4 + 3);
    ASSERT_TRUE(m_Emitter->Render(*m_LowLevel));
    EXPECT_EQ(CDrawRecorder::s_Calls.at(0).m_PrimitiveCount, 40000);
}

TEST_F(GfxParticleEmitter2DTest, EmptyListDrawsNothing)
{
    Show(0);
    EXPECT_TRUE(m_Emitter->GetVertexBinding().IsDirty());
    EXPECT_TRUE(m_Emitter->Render(*m_LowLevel));
    EXPECT_TRUE(CDrawRecorder::s_Calls.empty());
}

TEST_F(GfxParticleEmitter2DTest, AdditiveDrawTestsAlphaAndRestores)
{
    m_Handle->SetAlphaMode(EGfxAlphaMode::ADDITIVE);
    Show(3);
    m_LowLevel->EnableStage(1, true);
    const bool alphaTest = m_LowLevel->IsAlphaTestEnabled();
    const int func = m_LowLevel->GetAlphaTestFunc();
    ASSERT_TRUE(m_Emitter->Render(*m_LowLevel));
    const ox::test::SDrawCall& call = CDrawRecorder::s_Calls.at(0);
    EXPECT_TRUE(call.m_AlphaTest);
    EXPECT_EQ(call.m_Primitive, 1);
    EXPECT_EQ(call.m_PrimitiveCount, 6);
    EXPECT_EQ(m_LowLevel->IsAlphaTestEnabled(), alphaTest);
    EXPECT_EQ(m_LowLevel->GetAlphaTestFunc(), func);
    EXPECT_FALSE(m_LowLevel->IsStageEnabled(1));
}

TEST_F(GfxParticleEmitter2DTest, ResetRebuildsBothBindings)
{
    Show(5);
    CGfxObject::ReleaseAllBuffers();
    EXPECT_FALSE(m_Emitter->Render(*m_LowLevel));
    CGfxObject::RestoreAllBuffers();
    ASSERT_TRUE(m_Emitter->GetIndexBinding().IsValid());
    EXPECT_FALSE(m_Emitter->GetIndexBinding().IsDirty());
    const uint32_t s = static_cast<uint32_t>(m_Emitter->GetVertexBinding().GetStart());
    EXPECT_EQ(ReadIndices(m_Emitter->GetIndexBinding())[4], s + 3);
    EXPECT_TRUE(m_Emitter->Render(*m_LowLevel));
}
} // namespace
