#include "Interfaces/2D/GfxShaderCustom2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LowLevel/Buffers.h"

#include "AtlasImageCore.h"
#include "CustomDrawRecorder.h"
#include "NullGfxRendererFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using namespace ox;
using ox::test::CDrawRecorder;
using ox::test::CRecordingVars;
using ox::test::ReadIndices;

class GfxShaderCustom2DTest : public ox::test::NullGfxRendererFixture<CDrawRecorder>
{
protected:
    void SetUp() override
    {
        CDrawRecorder::s_Calls.clear();
        ASSERT_NO_FATAL_FAILURE(StartRenderer(&m_Core));
        m_Custom = std::static_pointer_cast<CGfxShaderCustom2D>(m_Renderer->CreateShaderCustom2D());
        ASSERT_TRUE(m_Custom);
    }
    void TearDown() override
    {
        m_Custom.reset();
        StopRenderer();
    }
    uint32_t ColorOf(uint32_t vertex) const
    {
        uint32_t packed = 0;
        std::memcpy(&packed, m_Custom->GetVertexStore().data() + vertex * 32 + 12, 4);
        return packed;
    }
    void DefineTriangle()
    {
        m_Custom->Begin(1);
        m_Custom->AddVertex(0.0f, 0.0f);
        m_Custom->AddVertex(1.0f, 0.0f);
        m_Custom->AddVertex(0.0f, 1.0f);
        m_Custom->AddTriangle(0, 1, 2);
        m_Custom->End();
    }
    std::shared_ptr<CGfxImage> RegisterImage(const char* name, bool masked)
    {
        const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        m_Core.AddImage(name, whole, 8, 8, masked);
        return m_Renderer->CaptureImage(name);
    }
    CRecordingVars& Vars() { return static_cast<CRecordingVars&>(*m_Custom->GetVariables()); }

    ox::test::CAtlasImageCore m_Core;
    std::shared_ptr<CGfxShaderCustom2D> m_Custom;
};

TEST_F(GfxShaderCustom2DTest, EachAttributeWritesItsOwnVertex)
{
    m_Custom->Begin(1);
    m_Custom->AddColor({1, 0, 0, 1});
    EXPECT_EQ(m_Custom->GetVertexCount(), 1u);
    m_Custom->AddVertex(1.0f, 2.0f);
    m_Custom->AddVertex(3.0f, 4.0f);
    m_Custom->AddVertex(5.0f, 6.0f);
    m_Custom->End();
    EXPECT_EQ(m_Custom->GetVertexCount(), 3u);
    EXPECT_EQ(ColorOf(0), 0xFFFF0000u);
    EXPECT_EQ(ColorOf(1), 0u);
    EXPECT_EQ(ColorOf(2), 0u);
    float x = 0.0f;
    std::memcpy(&x, m_Custom->GetVertexStore().data() + 32, 4);
    EXPECT_EQ(x, 3.0f);
    // Outside the defining mode nothing is written.
    m_Custom->AddVertex(9.0f, 9.0f);
    EXPECT_EQ(m_Custom->GetVertexCount(), 3u);
}

// Shrinking the store lowers the count and cursors with it, so later writes
// and the build stay inside it.
TEST_F(GfxShaderCustom2DTest, ReserveThatShrinksLowersTheVertexCount)
{
    m_Custom->Begin(1);
    for (int i = 0; i < 4; ++i)
        m_Custom->AddVertex(float(i), 0.0f);
    ASSERT_TRUE(m_Custom->Reserve(1, 0, 2));
    EXPECT_EQ(m_Custom->GetVertexCount(), 2u);
    EXPECT_EQ(m_Custom->GetVertexStore().size(), 64u);
    m_Custom->AddVertex(7.0f, 0.0f);
    EXPECT_EQ(m_Custom->GetVertexCount(), 3u);
    EXPECT_EQ(m_Custom->GetVertexStore().size(), 96u);
}

TEST_F(GfxShaderCustom2DTest, BuildsRebasedIndicesAndDrawsWithTheShader)
{
    m_Custom->SetShaderName("Glow");
    DefineTriangle();
    m_Custom->SetCullMode(0);
    m_Custom->Load();
    m_Custom->PreRender(*m_LowLevel);
    ASSERT_FALSE(m_Custom->IsDirty());
    const uint32_t s = static_cast<uint32_t>(m_Custom->GetVertexBinding().GetStart());
    EXPECT_EQ(ReadIndices(m_Custom->GetIndexBinding()), (std::vector<uint32_t>{s, s + 1, s + 2}));
    ASSERT_TRUE(m_Custom->Render(*m_LowLevel));
    ASSERT_EQ(CDrawRecorder::s_Calls.size(), 1u);
    EXPECT_EQ(CDrawRecorder::s_Calls[0].m_ShaderName, "Glow");
    EXPECT_EQ(CDrawRecorder::s_Calls[0].m_CullMode, 0);
    EXPECT_EQ(CDrawRecorder::s_Calls[0].m_PrimitiveCount, 1);
    EXPECT_EQ(m_LowLevel->GetCustomShaderName(), "");
    EXPECT_EQ(m_LowLevel->GetCullMode(), 2);

    m_Custom->SetPrimitiveCount(0);
    EXPECT_TRUE(m_Custom->Render(*m_LowLevel));
    EXPECT_EQ(CDrawRecorder::s_Calls.size(), 1u);
}

TEST_F(GfxShaderCustom2DTest, SlotsTellTheShaderWhereEachImageIs)
{
    RegisterImage("masked", true);
    RegisterImage("plain", false);
    EXPECT_FALSE(m_Custom->SetTextureName(4, "plain"));
    m_Custom->SetTextureName(0, "masked");
    m_Custom->SetTextureName(2, "plain");
    DefineTriangle();
    m_Custom->Load();
    m_Custom->PreRender(*m_LowLevel);
    ASSERT_TRUE(m_Custom->Render(*m_LowLevel));
    const std::map<std::string, int> expected = {{"Tex0", 0}, {"Tex0A", 1}, {"Tex1A", 2},
                                                 {"Tex2", 3}, {"Tex2A", 3}, {"Tex3A", 4}};
    EXPECT_EQ(Vars().m_Ints, expected);
    EXPECT_EQ(Vars().m_Matrices3.count("Tex1UVTrans"), 0u);
    EXPECT_EQ(Vars().m_Matrices3.at("Tex3AUVTrans"), (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    const ox::test::SDrawCall& call = CDrawRecorder::s_Calls.at(0);
    EXPECT_TRUE(call.m_StageEnabled[0]);
    EXPECT_TRUE(call.m_StageEnabled[1]);
    EXPECT_TRUE(call.m_StageEnabled[3]);
}

TEST_F(GfxShaderCustom2DTest, RepeatFlagWrapsOnlyItsSlotsStages)
{
    RegisterImage("a", false);
    RegisterImage("b", true);
    m_Custom->SetTextureName(0, "a");
    m_Custom->SetTextureName(1, "b");
    m_Custom->SetTextureRepeat(1, true);
    EXPECT_TRUE(m_Custom->IsTextureRepeat(1));
    EXPECT_FALSE(m_Custom->IsTextureRepeat(9));
    DefineTriangle();
    m_Custom->Load();
    m_Custom->PreRender(*m_LowLevel);
    ASSERT_TRUE(m_Custom->Render(*m_LowLevel));
    const ox::test::SDrawCall& call = CDrawRecorder::s_Calls.at(0);
    EXPECT_EQ(call.m_WrapU[0], 1);
    EXPECT_EQ(call.m_WrapU[1], 0);
    EXPECT_EQ(call.m_WrapU[2], 0);
}

TEST_F(GfxShaderCustom2DTest, VariablesAreGoneAfterARendererReset)
{
    m_Custom->Load();
    const float value = 2.0f;
    m_Custom->SetFloat("Strength", &value);
    const std::shared_ptr<IShaderVarsSet> before = m_Custom->GetVariables();
    ASSERT_EQ(Vars().m_Floats, std::vector<std::string>{"Strength"});
    CGfxObject::ReleaseAllBuffers();
    EXPECT_FALSE(m_Custom->GetVariables());
    CGfxObject::RestoreAllBuffers();
    ASSERT_TRUE(m_Custom->GetVariables());
    EXPECT_NE(m_Custom->GetVariables(), before);
    EXPECT_TRUE(Vars().m_Floats.empty());
}
} // namespace
