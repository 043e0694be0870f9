#include "Interfaces/2D/GfxCustom2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LogCapture.h"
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
using ox::test::ScopedLogCapture;

struct SVertex37
{
    float x, y, z;
    uint32_t color;
    float u, v, u2, v2;
};

class GfxCustom2DTest : public ox::test::NullGfxRendererFixture<CDrawRecorder>
{
protected:
    void SetUp() override
    {
        CDrawRecorder::s_Calls.clear();
        ASSERT_NO_FATAL_FAILURE(StartRenderer());
        m_Custom = std::static_pointer_cast<CGfxCustom2D>(
            std::static_pointer_cast<IGfxCustom2D>(m_Renderer->CreateCustom2D()));
        ASSERT_TRUE(m_Custom);
    }
    void TearDown() override
    {
        m_Custom.reset();
        StopRenderer();
    }
    // Four corners of a unit square and its two triangles.
    void DefineQuad(bool withColours = false)
    {
        ASSERT_TRUE(m_Custom->Begin(1));
        for (const vec2& p : {vec2{0, 0}, vec2{1, 0}, vec2{1, 1}, vec2{0, 1}})
            m_Custom->AddVertex(p);
        if (withColours)
            for (int i = 0; i < 4; ++i)
                m_Custom->AddColor({1.0f, 0.5f, 0.0f, 1.0f});
        m_Custom->AddQuad(0, 1, 2, 3);
    }
    void Build()
    {
        if (!m_Custom->IsLoaded())
            m_Custom->Load();
        m_Custom->PreRender(*m_LowLevel);
    }

    std::shared_ptr<CGfxCustom2D> m_Custom;
};

TEST_F(GfxCustom2DTest, ModesAreRefusedOutOfTurn)
{
    EXPECT_FALSE(m_Custom->End());
    EXPECT_FALSE(m_Custom->EndUpdate());
    EXPECT_TRUE(m_Custom->Begin(1));
    EXPECT_FALSE(m_Custom->Begin(1));
    EXPECT_FALSE(m_Custom->BeginUpdate());
    EXPECT_TRUE(m_Custom->End());
    EXPECT_TRUE(m_Custom->BeginUpdate());
    EXPECT_FALSE(m_Custom->Begin(1));
    EXPECT_FALSE(m_Custom->End());
    EXPECT_TRUE(m_Custom->EndUpdate());
}

TEST_F(GfxCustom2DTest, QuadWithoutColoursDrawsTwoWhiteTriangles)
{
    DefineQuad();
    EXPECT_EQ(m_Custom->GetIndices(), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    ASSERT_TRUE(m_Custom->End());
    EXPECT_EQ(m_Custom->GetPrimitiveCount(), 2u);
    Build();
    EXPECT_FALSE(m_Custom->IsDirty());

    const VertexBufferBinding& vb = m_Custom->GetVertexBinding();
    const std::vector<SVertex37> vertices = ReadVertices<SVertex37>(vb);
    ASSERT_EQ(vertices.size(), 4u);
    for (const SVertex37& v : vertices)
    {
        EXPECT_EQ(v.color, 0xFFFFFFFFu);
        EXPECT_EQ(v.u, 0.0f);
        EXPECT_EQ(v.v2, 0.0f);
    }
    EXPECT_EQ(vertices[2].x, 1.0f);
    EXPECT_EQ(vertices[2].y, 1.0f);
    const uint32_t s = static_cast<uint32_t>(vb.GetStart());
    EXPECT_EQ(ReadIndices(m_Custom->GetIndexBinding()),
              (std::vector<uint32_t>{s, s + 1, s + 2, s, s + 2, s + 3}));

    ASSERT_TRUE(m_Custom->Render(*m_LowLevel));
    ASSERT_EQ(CDrawRecorder::s_Calls.size(), 1u);
    const ox::test::SDrawCall& call = CDrawRecorder::s_Calls[0];
    EXPECT_TRUE(call.m_Indexed);
    EXPECT_EQ(call.m_Primitive, 1);
    EXPECT_EQ(call.m_FirstVertex, vb.GetStart());
    EXPECT_EQ(call.m_VertexCount, 4);
    EXPECT_EQ(call.m_FirstIndex, m_Custom->GetIndexBinding().GetStart());
    EXPECT_EQ(call.m_PrimitiveCount, 2);

    // A smaller primitive count draws only the first triangle.
    m_Custom->SetPrimitiveCount(1);
    ASSERT_TRUE(m_Custom->Render(*m_LowLevel));
    EXPECT_EQ(CDrawRecorder::s_Calls.back().m_PrimitiveCount, 1);
}

TEST_F(GfxCustom2DTest, ColourCountThatMatchesNothingClearsTheGeometry)
{
    ASSERT_TRUE(m_Custom->Begin(1));
    for (int i = 0; i < 4; ++i)
        m_Custom->AddVertex(float(i), 0.0f);
    for (int i = 0; i < 3; ++i)
        m_Custom->AddColor({1, 1, 1, 1});
    m_Custom->AddTriangle(0, 1, 2);
    EXPECT_FALSE(m_Custom->End());
    EXPECT_TRUE(m_Custom->GetPositions().empty());
    EXPECT_TRUE(m_Custom->GetIndices().empty());
    EXPECT_EQ(m_Custom->GetPrimitiveCount(), 0u);
    // Still defining: a second End with no colours succeeds.
    EXPECT_TRUE(m_Custom->End());
}

TEST_F(GfxCustom2DTest, EditingOverwritesInPlaceAndDropsWhatIsPastTheEnd)
{
    DefineQuad();
    ASSERT_TRUE(m_Custom->End());
    ASSERT_TRUE(m_Custom->BeginUpdate());
    for (int i = 0; i < 5; ++i)
        m_Custom->AddVertex(float(10 + i), 5.0f);
    m_Custom->AddTriangle(3, 2, 1);
    ASSERT_TRUE(m_Custom->EndUpdate());
    ASSERT_EQ(m_Custom->GetPositions().size(), 4u);
    EXPECT_EQ(m_Custom->GetPositions()[3].x, 13.0f);
    EXPECT_EQ(m_Custom->GetIndices(), (std::vector<uint32_t>{3, 2, 1, 0, 2, 3}));
    EXPECT_EQ(m_Custom->GetPrimitiveCount(), 2u);
    EXPECT_TRUE(m_Custom->IsDirty());
}

TEST_F(GfxCustom2DTest, ReservePreparesArraysForEditing)
{
    ASSERT_TRUE(m_Custom->Reserve(1, 3, 1));
    ASSERT_TRUE(m_Custom->BeginUpdate());
    m_Custom->AddVertex(0.0f, 0.0f);
    m_Custom->AddVertex(1.0f, 0.0f);
    m_Custom->AddVertex(0.0f, 1.0f);
    m_Custom->AddTriangle(0, 1, 2);
    ASSERT_TRUE(m_Custom->EndUpdate());
    EXPECT_EQ(m_Custom->GetColors().size(), 3u);
    EXPECT_EQ(m_Custom->GetColors()[2].a, 1.0f);
    // Reserve leaves the primitive count to the caller.
    EXPECT_EQ(m_Custom->GetPrimitiveCount(), 0u);
}

TEST_F(GfxCustom2DTest, VertexColourIsTimesTheDrawableColour)
{
    DefineQuad(true);
    ASSERT_TRUE(m_Custom->End());
    m_Custom->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    Build();
    const std::vector<SVertex37> vertices = ReadVertices<SVertex37>(m_Custom->GetVertexBinding());
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[0].color, 0x7FFF7F00u);
}

TEST_F(GfxCustom2DTest, SeventyThousandPositionsUseWideIndices)
{
    ASSERT_TRUE(m_Custom->Begin(1));
    for (int i = 0; i < 70000; ++i)
        m_Custom->AddVertex(float(i), 0.0f);
    m_Custom->AddTriangle(0, 35000, 69999);
    ASSERT_TRUE(m_Custom->End());
    Build();
    ASSERT_TRUE(m_Custom->GetIndexBinding().IsValid());
    EXPECT_EQ(m_Custom->GetIndexBinding().GetBuffer()->GetIndexWidth(), 4u);
    const uint32_t s = static_cast<uint32_t>(m_Custom->GetVertexBinding().GetStart());
    EXPECT_EQ(ReadIndices(m_Custom->GetIndexBinding()), (std::vector<uint32_t>{s, s + 35000, s + 69999}));
}

// A small mesh whose range starts high in the shared buffer needs wide
// indices: 16 bits would wrap onto the start of the buffer.
TEST_F(GfxCustom2DTest, RangeStartingHighUsesWideIndices)
{
    VertexBufferBinding pool, filler;
    ASSERT_TRUE(pool.Create(CGfxCustom2D::VERTEX_TYPE, 70000));
    pool.Release();
    ASSERT_TRUE(filler.Create(CGfxCustom2D::VERTEX_TYPE, 65534));
    DefineQuad();
    ASSERT_TRUE(m_Custom->End());
    Build();
    ASSERT_EQ(m_Custom->GetVertexBinding().GetStart(), 65534);
    ASSERT_EQ(m_Custom->GetIndexBinding().GetBuffer()->GetIndexWidth(), 4u);
    EXPECT_EQ(ReadIndices(m_Custom->GetIndexBinding()),
              (std::vector<uint32_t>{65534, 65535, 65536, 65534, 65536, 65537}));

    // Moved back low, the mesh rebuilds with a 16-bit binding rather than
    // loading into the wide one.
    filler.Release();
    CGfxObject::ForceReloadVB();
    ASSERT_FALSE(m_Custom->IsDirty());
    EXPECT_EQ(m_Custom->GetIndexBinding().GetBuffer()->GetIndexWidth(), 2u);
    const uint32_t s = static_cast<uint32_t>(m_Custom->GetVertexBinding().GetStart());
    EXPECT_EQ(ReadIndices(m_Custom->GetIndexBinding()),
              (std::vector<uint32_t>{s, s + 1, s + 2, s, s + 2, s + 3}));
}

TEST_F(GfxCustom2DTest, IndexPastTheVerticesRefusesTheBuildOnce)
{
    ASSERT_TRUE(m_Custom->Begin(1));
    m_Custom->AddVertex(0.0f, 0.0f);
    m_Custom->AddVertex(1.0f, 0.0f);
    m_Custom->AddVertex(0.0f, 1.0f);
    m_Custom->AddTriangle(0, 1, 3);
    ASSERT_TRUE(m_Custom->End());
    ScopedLogCapture log;
    Build();
    m_Custom->PreRender(*m_LowLevel);
    EXPECT_TRUE(m_Custom->IsDirty());
    EXPECT_FALSE(m_Custom->GetVertexBinding().IsValid());
    EXPECT_EQ(log.Count("An index is not below the vertex count 3"), 1u);
    EXPECT_FALSE(m_Custom->Render(*m_LowLevel));
    EXPECT_TRUE(CDrawRecorder::s_Calls.empty());
}

TEST_F(GfxCustom2DTest, ClearDropsGeometryAndFirstImageOnly)
{
    m_Renderer->RegisterImage("a", CGfxImage::CreateFromTexture(nullptr, 1.0f, 1.0f));
    m_Renderer->RegisterImage("b", CGfxImage::CreateFromTexture(nullptr, 1.0f, 1.0f));
    m_Custom->SetImageName("a");
    m_Custom->SetSecondImageName("b");
    DefineQuad();
    ASSERT_TRUE(m_Custom->End());
    Build();
    ASSERT_TRUE(m_Custom->GetImage());
    m_Custom->Clear();
    EXPECT_FALSE(m_Custom->GetImage());
    EXPECT_TRUE(m_Custom->GetSecondImage());
    EXPECT_FALSE(m_Custom->GetVertexBinding().IsValid());
    EXPECT_TRUE(m_Custom->Render(*m_LowLevel));
    EXPECT_TRUE(CDrawRecorder::s_Calls.empty());
}

TEST_F(GfxCustom2DTest, BothImageFlagsKeepATransparentDrawableRenderable)
{
    m_Custom->Load();
    m_Custom->SetColor({1, 1, 1, 0});
    EXPECT_FALSE(m_Custom->IsRenderable());
    m_Custom->EnableSecondImage(true);
    EXPECT_TRUE(m_Custom->IsRenderable());
}

TEST_F(GfxCustom2DTest, DrawRestoresTheStateItChanged)
{
    DefineQuad();
    ASSERT_TRUE(m_Custom->End());
    m_Custom->SetAlphaMode(EGfxAlphaMode::ADDITIVE);
    m_Custom->SetWireframe(true);
    m_Custom->SetCullMode(0);
    m_Custom->EnableZBuffer(true);
    Build();
    m_LowLevel->SetCullMode(1);
    const int src = m_LowLevel->GetSrcBlend(), dst = m_LowLevel->GetDstBlend();
    const bool alphaTest = m_LowLevel->IsAlphaTestEnabled(), zbuffer = m_LowLevel->IsZBufferEnabled();
    const bool stage1 = m_LowLevel->IsStageEnabled(1);
    ASSERT_TRUE(m_Custom->Render(*m_LowLevel));
    EXPECT_EQ(m_LowLevel->GetCullMode(), 1);
    EXPECT_EQ(m_LowLevel->GetDrawMode(), 2);
    EXPECT_EQ(m_LowLevel->GetSrcBlend(), src);
    EXPECT_EQ(m_LowLevel->GetDstBlend(), dst);
    EXPECT_EQ(m_LowLevel->IsAlphaTestEnabled(), alphaTest);
    EXPECT_EQ(m_LowLevel->IsZBufferEnabled(), zbuffer);
    EXPECT_EQ(m_LowLevel->IsStageEnabled(1), stage1);
}
} // namespace
