#include "Interfaces/2D/GfxCustomMesh.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LogCapture.h"
#include "LowLevel/Buffers.h"

#include "AtlasImageCore.h"
#include "CustomDrawRecorder.h"
#include "NullGfxRendererFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace ox;
using ox::test::CDrawRecorder;
using ox::test::CRecordingVars;
using ox::test::ReadIndices;

class GfxCustomMeshTest : public ox::test::NullGfxRendererFixture<CDrawRecorder>
{
protected:
    void SetUp() override
    {
        CDrawRecorder::s_Calls.clear();
        ASSERT_NO_FATAL_FAILURE(StartRenderer(&m_Core));
        m_Handle = m_Renderer->CreateCustomMesh();
        ASSERT_TRUE(m_Handle);
        m_Mesh = m_Handle->AsCustomMesh();
    }
    void TearDown() override
    {
        m_Mesh = nullptr;
        m_Handle.reset();
        StopRenderer();
    }
    // n vertices of the 24-byte type along x, and the given indices.
    void Fill(uint32_t n, const std::vector<uint16_t>& indices)
    {
        ASSERT_TRUE(m_Mesh->CreateVertices(static_cast<int>(kGfxVertex2DType), n));
        std::vector<SGfxVertex2D> vertices(n);
        for (uint32_t i = 0; i < n; ++i)
            vertices[i].x = float(i);
        ASSERT_TRUE(m_Mesh->SetVertices(vertices.data(), sizeof(SGfxVertex2D), 0, n));
        ASSERT_TRUE(m_Mesh->CreateIndices(false, static_cast<uint32_t>(indices.size())));
        if (!indices.empty())
        {
            ASSERT_TRUE(m_Mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0));
        }
    }
    std::shared_ptr<CGfxImage> RegisterImage(const char* name, bool masked)
    {
        const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        m_Core.AddImage(name, whole, 8, 8, masked);
        return m_Renderer->CaptureImage(name);
    }

    ox::test::CAtlasImageCore m_Core;
    std::shared_ptr<IGfxCustomMesh> m_Handle;
    CGfxCustomMesh* m_Mesh = nullptr;
};

TEST_F(GfxCustomMeshTest, NewMeshDefaults)
{
    ASSERT_EQ(static_cast<IGfxObject*>(static_cast<CGfxObject*>(m_Mesh))->AsCustomMesh(), m_Mesh);
    EXPECT_EQ(m_Handle->AsMeshBase(), m_Mesh);
    EXPECT_EQ(m_Handle->AsCustom2D(), nullptr);
    EXPECT_EQ(m_Handle->GetPrimitiveType(), 1);
    EXPECT_EQ(m_Handle->GetCullMode(), 2);
    EXPECT_FALSE(m_Handle->IsZBufferEnabled());
    EXPECT_FALSE(m_Handle->IsZWriteEnabled());
    EXPECT_FALSE(m_Handle->IsWireframe());
    EXPECT_EQ(m_Mesh->GetSlotCount(), 0u);
    const vec3* bounds = m_Handle->GetBounds();
    EXPECT_EQ(bounds[0].x, 1.0f);
    EXPECT_EQ(bounds[1].x, -1.0f);
}

TEST_F(GfxCustomMeshTest, PrimitiveTypeAndCount)
{
    for (const auto& [given, stored] :
         std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {3, 1}, {7, 1}, {2, 2}})
    {
        m_Handle->SetPrimitiveType(given);
        EXPECT_EQ(m_Handle->GetPrimitiveType(), stored) << given;
    }
    Fill(9, {});
    m_Handle->SetPrimitiveType(1);
    EXPECT_EQ(m_Mesh->GetPrimitiveCount(), 3u);
    m_Handle->SetPrimitiveType(2);
    EXPECT_EQ(m_Mesh->GetPrimitiveCount(), 4u);
    ASSERT_TRUE(m_Handle->CreateIndices(true, 8));
    EXPECT_EQ(m_Mesh->GetPrimitiveCount(), 4u);
    m_Handle->SetPrimitiveType(1);
    EXPECT_EQ(m_Mesh->GetPrimitiveCount(), 2u);
}

TEST_F(GfxCustomMeshTest, TextureSlotsGrowUpToFour)
{
    EXPECT_TRUE(m_Handle->SetTexture(3, "a"));
    EXPECT_EQ(m_Mesh->GetSlotCount(), 4u);
    EXPECT_EQ(m_Handle->GetTexture(3), "a");
    EXPECT_EQ(m_Handle->GetTexture(0), "");
    EXPECT_FALSE(m_Handle->SetTexture(4, "b"));
    EXPECT_FALSE(m_Handle->SetTextureWrapU(4, 1));
    EXPECT_EQ(m_Mesh->GetSlotCount(), 4u);
    EXPECT_EQ(m_Handle->GetTexture(7), "");
    EXPECT_EQ(m_Handle->GetTextureWrapV(7), 0);
}

TEST_F(GfxCustomMeshTest, CopiesAreCheckedAgainstTheBlock)
{
    ASSERT_TRUE(m_Handle->CreateVertices(static_cast<int>(kGfxVertex2DType), 10));
    ASSERT_EQ(m_Handle->GetVertexSize(), 24u);
    std::vector<uint8_t> source(24 * 11, 0);
    struct SCase
    {
        uint32_t size, first, count;
        bool ok;
    };
    const SCase cases[] = {
        {24, 0, 10, true},
        {24, 0, 11, false},
        {24, 10, 0, false},
        {12, 0, 20, true},
        // 24 x 0x0AAAAAAB is 8 more than 2^32: it must not wrap into range.
        {24, 0x0AAAAAABu, 1, false},
        {24, 1, 0xFFFFFFFFu, false},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(m_Handle->SetVertices(source.data(), c.size, c.first, c.count), c.ok)
            << c.size << " " << c.first << " " << c.count;
        EXPECT_EQ(m_Handle->LockVertices(c.size, c.first, c.count) != nullptr, c.ok);
    }
    EXPECT_FALSE(m_Handle->SetVertices(nullptr, 24, 0, 1));
    uint16_t* indices = nullptr;
    EXPECT_FALSE(m_Handle->LockIndices(indices, 0, 1));
    ASSERT_TRUE(m_Handle->CreateIndices(false, 6));
    EXPECT_TRUE(m_Handle->LockIndices(indices, 0, 6));
    uint32_t* wide = nullptr;
    EXPECT_TRUE(m_Handle->LockIndices(wide, 0, 3));
    EXPECT_FALSE(m_Handle->LockIndices(wide, 0, 4));
}

TEST_F(GfxCustomMeshTest, IndicesFollowTheVertexRange)
{
    VertexBufferBinding front, middle;
    ASSERT_TRUE(front.Create(kGfxVertex2DType, 40));
    ASSERT_TRUE(middle.Create(kGfxVertex2DType, 60));
    Fill(3, {0, 1, 2});
    m_Handle->Load();
    m_Mesh->PreRender(*m_LowLevel);
    ASSERT_EQ(m_Mesh->GetVertexBinding().GetStart(), 100);
    EXPECT_EQ(ReadIndices(m_Mesh->GetIndexBinding()), (std::vector<uint32_t>{100, 101, 102}));
    uint16_t* own = nullptr;
    ASSERT_TRUE(m_Handle->LockIndices(own, 0, 3));
    EXPECT_EQ(own[2], 2);

    middle.Release();
    CGfxObject::ForceReloadVB();
    ASSERT_EQ(m_Mesh->GetVertexBinding().GetStart(), 40);
    EXPECT_EQ(ReadIndices(m_Mesh->GetIndexBinding()), (std::vector<uint32_t>{40, 41, 42}));
}

// A 16-bit mesh whose range ends past 65,536 is uploaded through a 32-bit
// binding: rebased 16-bit values would wrap onto the buffer's start.
TEST_F(GfxCustomMeshTest, SixteenBitMeshHighInTheBufferUploadsWide)
{
    VertexBufferBinding pool, filler;
    ASSERT_TRUE(pool.Create(kGfxVertex2DType, 70000));
    pool.Release();
    ASSERT_TRUE(filler.Create(kGfxVertex2DType, 65534));
    Fill(3, {0, 1, 2});
    m_Handle->Load();
    m_Mesh->PreRender(*m_LowLevel);
    ASSERT_EQ(m_Mesh->GetVertexBinding().GetStart(), 65534);
    EXPECT_EQ(m_Mesh->GetIndexBinding().GetBuffer()->GetIndexWidth(), 4u);
    EXPECT_EQ(ReadIndices(m_Mesh->GetIndexBinding()), (std::vector<uint32_t>{65534, 65535, 65536}));
}

TEST_F(GfxCustomMeshTest, IndexPastTheVerticesIsNeverDrawn)
{
    Fill(3, {0, 1, 3});
    m_Handle->Load();
    ox::test::ScopedLogCapture log;
    m_Mesh->PreRender(*m_LowLevel);
    m_Mesh->PreRender(*m_LowLevel);
    EXPECT_TRUE(m_Mesh->AreIndicesDirty());
    EXPECT_EQ(log.Count("An index is not below the vertex count 3"), 1u);
    EXPECT_FALSE(m_Mesh->Render(*m_LowLevel));
    EXPECT_TRUE(CDrawRecorder::s_Calls.empty());
}

TEST_F(GfxCustomMeshTest, WithoutIndicesTheDrawIsNotIndexed)
{
    Fill(6, {0, 1, 2});
    ASSERT_TRUE(m_Handle->CreateIndices(false, 0));
    m_Handle->Load();
    m_Mesh->PreRender(*m_LowLevel);
    ASSERT_TRUE(m_Mesh->Render(*m_LowLevel));
    ASSERT_EQ(CDrawRecorder::s_Calls.size(), 1u);
    EXPECT_FALSE(CDrawRecorder::s_Calls[0].m_Indexed);
    EXPECT_EQ(CDrawRecorder::s_Calls[0].m_PrimitiveCount, 2);
}

TEST_F(GfxCustomMeshTest, MaskedImagesTakeTwoStagesEach)
{
    RegisterImage("m0", true);
    RegisterImage("m1", true);
    RegisterImage("plain", false);
    m_Handle->SetTexture(0, "m0");
    m_Handle->SetTexture(1, "m1");
    Fill(3, {0, 1, 2});
    m_Handle->Load();
    m_Mesh->PreRender(*m_LowLevel);
    ASSERT_TRUE(m_Mesh->Render(*m_LowLevel));
    auto& vars = static_cast<CRecordingVars&>(*m_Mesh->GetVariables());
    const std::map<std::string, int> expected = {{"Tex0", 0}, {"Tex0A", 1}, {"Tex1", 2}, {"Tex1A", 3}};
    EXPECT_EQ(vars.m_Ints, expected);

    m_Handle->SetTexture(0, "plain");
    m_Handle->SetTexture(1, "");
    vars.m_Ints.clear();
    ASSERT_TRUE(m_Mesh->Render(*m_LowLevel));
    EXPECT_EQ(vars.m_Ints.at("Tex0"), 0);
    EXPECT_EQ(vars.m_Ints.at("Tex0A"), 0);
    EXPECT_EQ(vars.m_Ints.count("Tex1"), 0u);
}

TEST_F(GfxCustomMeshTest, DrawRestoresTheStateItChanged)
{
    Fill(3, {0, 1, 2});
    m_Handle->SetCustomShaderName("Mesh");
    m_Handle->SetWireframe(true);
    m_Handle->SetCullMode(0);
    m_Handle->EnableZWrite(true);
    m_Handle->SetAlphaMode(EGfxAlphaMode::SUBTRACTIVE);
    m_Handle->SetTextureWrapU(0, 0);
    RegisterImage("plain", false);
    m_Handle->SetTexture(0, "plain");
    m_Handle->Load();
    m_Mesh->PreRender(*m_LowLevel);
    m_LowLevel->SetTextureWrapU(0, 1);
    const int src = m_LowLevel->GetSrcBlend(), op = m_LowLevel->GetBlendOp(),
              draw = m_LowLevel->GetDrawMode();
    const bool zwrite = m_LowLevel->IsZWriteEnabled();
    ASSERT_TRUE(m_Mesh->Render(*m_LowLevel));
    const ox::test::SDrawCall& call = CDrawRecorder::s_Calls.at(0);
    EXPECT_EQ(call.m_ShaderName, "Mesh");
    EXPECT_EQ(call.m_DrawMode, 1);
    EXPECT_EQ(call.m_WrapU[0], 0);
    EXPECT_FALSE(call.m_AlphaTest);
    EXPECT_EQ(m_LowLevel->GetCustomShaderName(), "");
    EXPECT_EQ(m_LowLevel->GetDrawMode(), draw);
    EXPECT_EQ(m_LowLevel->GetCullMode(), 2);
    EXPECT_EQ(m_LowLevel->GetSrcBlend(), src);
    EXPECT_EQ(m_LowLevel->GetBlendOp(), op);
    EXPECT_EQ(m_LowLevel->IsZWriteEnabled(), zwrite);
    EXPECT_EQ(m_LowLevel->GetTextureWrapU(0), 1);
}

TEST_F(GfxCustomMeshTest, BoundsOfOneVertexAreItsPosition)
{
    Fill(1, {});
    const SGfxVertex2D vertex{3.0f, -2.0f, 5.0f, 0, 0, 0};
    ASSERT_TRUE(m_Handle->SetVertices(&vertex, sizeof(vertex), 0, 1));
    m_Handle->CalculateBounds();
    EXPECT_EQ(m_Handle->GetBounds()[0].y, -2.0f);
    EXPECT_EQ(m_Handle->GetBounds()[1].z, 5.0f);
    EXPECT_EQ(m_Handle->GetBounds()[1].x, 3.0f);
}
} // namespace
