#include "LogCapture.h"
#include "TextureFiles.h"

#include "Helpers/GfxFile.h"
#include "LowLevel/Null/NullRenderer.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/RendererCommon.h"

#include <gtest/gtest.h>

namespace
{
using namespace ox;
using ox::test::ScopedLogCapture;

class RendererFactoryTest : public ::testing::Test
{
protected:
    void TearDown() override { cRendererFactory::SetDeviceBackEnd(nullptr); }
};

TEST_F(RendererFactoryTest, Direct3D11FallsThroughTheDirect3D10LineToTheDevice)
{
    std::shared_ptr<IRenderer> device = std::make_shared<cNullRenderer>();
    cRendererFactory::SetDeviceBackEnd([device] { return device; });
    ScopedLogCapture log;
    EXPECT_EQ(cRendererFactory::CreateRenderer(eRendererType::RT_DIRECT3D11, eShaderModel::SM_2_0), device);
    const auto messages = log.Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "D3D11 renderer usage was not selected for this cocfiguration");
    EXPECT_EQ(messages[1], "D3D10 renderer usage was not selected for this cocfiguration");
}

TEST_F(RendererFactoryTest, OtherTypesNeedShaderModel2Or3ForTheDevice)
{
    ScopedLogCapture log;
    std::shared_ptr<IRenderer> renderer =
        cRendererFactory::CreateRenderer(eRendererType::RT_OPENGL, eShaderModel::SM_4_0);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->GetRendererType(), eRendererType::RT_NULL);
    EXPECT_EQ(log.Count("Directx 9 doesn't support required shader model (Shader Model 4.0), skipping..."),
              1u);
    EXPECT_EQ(log.Count("Created Null renderer"), 1u);
    EXPECT_EQ(GetActiveRenderer(), nullptr); // the factory never initialises
}

TEST_F(RendererFactoryTest, MissingDeviceBackEndFailsWithTheRequestedName)
{
    ScopedLogCapture log;
    EXPECT_FALSE(cRendererFactory::CreateRenderer(eRendererType(7), eShaderModel::SM_2_0));
    EXPECT_FALSE(cRendererFactory::CreateRenderer(eRendererType::RT_DIRECT3D9, eShaderModel::SM_4_0));
    EXPECT_EQ(log.Count("Failed to create unknown renderer"), 1u);
    EXPECT_EQ(log.Count("Failed to create DirectX 9 renderer"), 1u);
    EXPECT_STREQ(GetShaderModelName(eShaderModel(9)), "unknown");
}

TEST(ActiveRendererTest, SetByInitClearedByShutdown)
{
    auto renderer = std::make_shared<cNullRenderer>();
    EXPECT_EQ(GetActiveRenderer(), nullptr);
    renderer->Init(OsWinData{}, 64, 64);
    EXPECT_EQ(GetActiveRenderer(), renderer.get());
    renderer->Shutdown();
    EXPECT_EQ(GetActiveRenderer(), nullptr);
}

class RendererCommonTest : public ::testing::Test
{
protected:
    test::CNullRendererScope m_Renderer;
};

TEST_F(RendererCommonTest, FreshStateIsAllDirtyWithItsDefaults)
{
    cNullRenderer fresh;
    EXPECT_EQ(fresh.GetDirtyFlags(), 0xFFFFFFFFu);
    EXPECT_EQ(fresh.GetDirtyStages(), 0xFFFFFFFFu);
    EXPECT_TRUE(fresh.IsAlphaBlendEnabled());
    EXPECT_EQ(fresh.GetSrcBlend(), 4);
    EXPECT_EQ(fresh.GetDstBlend(), 5);
    EXPECT_FALSE(fresh.IsZBufferEnabled());
    EXPECT_TRUE(fresh.IsZWriteEnabled());
    EXPECT_TRUE(fresh.IsStageEnabled(0));
    EXPECT_FALSE(fresh.IsStageEnabled(1));
    // MODULATE of TEXTURE and CURRENT, for colour and alpha.
    EXPECT_EQ(fresh.GetColorOp(0), int(eColorOp::MODULATE));
    EXPECT_EQ(fresh.GetColorArg(0, 0), int(eStageArg::TEXTURE));
    EXPECT_EQ(fresh.GetColorArg(0, 1), int(eStageArg::CURRENT));
    EXPECT_EQ(fresh.GetAlphaOp(0), int(eAlphaOp::MODULATE));
    EXPECT_EQ(fresh.GetAlphaArg(0, 0), int(eStageArg::TEXTURE));
    EXPECT_EQ(fresh.GetAlphaArg(0, 1), int(eStageArg::CURRENT));
    EXPECT_EQ(fresh.GetTextureMemoryBudget(), 32u << 20);
}

TEST_F(RendererCommonTest, SettersMarkOnlyChangesAndAnswerThePreviousValue)
{
    m_Renderer->ClearDirtyFlags();
    EXPECT_EQ(m_Renderer->SetCullMode(0), 2);
    EXPECT_EQ(m_Renderer->GetDirtyFlags(), uint32_t(RD_RASTER));
    m_Renderer->ClearDirtyFlags();
    EXPECT_EQ(m_Renderer->SetCullMode(0), 0);
    EXPECT_EQ(m_Renderer->GetDirtyFlags(), 0u);

    EXPECT_EQ(m_Renderer->SetBlendColor({1, 0, 0, 1}), (color{0, 0, 0, 0}));
    EXPECT_EQ(m_Renderer->GetDirtyFlags(), uint32_t(RD_BLEND));
    EXPECT_EQ(m_Renderer->SetBlendColor({1, 0, 0, 1}), (color{1, 0, 0, 1}));

    m_Renderer->ClearDirtyFlags();
    EXPECT_EQ(m_Renderer->SetTextureWrapU(3, 0), 1);
    EXPECT_EQ(m_Renderer->GetDirtyFlags(), uint32_t(RD_STAGES));
    EXPECT_EQ(m_Renderer->GetDirtyStages(), 1u << 3);
    m_Renderer->SetClearColor({0, 1, 0, 1}); // no dirty bit of its own
    EXPECT_EQ(m_Renderer->GetDirtyFlags(), uint32_t(RD_STAGES));
}

TEST_F(RendererCommonTest, StagesBeyondTheBackEndAnswerFixedValues)
{
    cNullRenderer oneStage; // not initialised: one stage
    ScopedLogCapture log;
    EXPECT_EQ(oneStage.SetColorOp(5, 3), 1);
    EXPECT_EQ(oneStage.GetColorOp(5), 0);
    EXPECT_EQ(oneStage.SetTextMinFilter(1, 0), 2);
    EXPECT_EQ(oneStage.SetColorArg(0, 2, 5), 2);
    EXPECT_EQ(log.Count("ASSERTION FAILED: ArgNum < 2"), 1u);
    EXPECT_EQ(oneStage.SetTextureWrapV(8, 0), 0);
    EXPECT_EQ(log.Count("ASSERTION FAILED: Stage < MAX_MULTITEXTURES"), 1u);
}

TEST_F(RendererCommonTest, GammaIsClampedWithItsInverse)
{
    EXPECT_FLOAT_EQ(m_Renderer->SetGamma(0.01f), 1.0f);
    EXPECT_FLOAT_EQ(m_Renderer->GetGamma(), 0.1f);
    EXPECT_FLOAT_EQ(m_Renderer->GetInverseGamma(), 10.0f);
    EXPECT_FLOAT_EQ(m_Renderer->SetGamma(20.0f), 0.1f);
    EXPECT_FLOAT_EQ(m_Renderer->GetGamma(), 10.0f);
    EXPECT_FLOAT_EQ(m_Renderer->GetInverseGamma(), 0.1f);
}

TEST_F(RendererCommonTest, OverdrawViewOffRestoresBlendingAndClearColour)
{
    EXPECT_FALSE(m_Renderer->EnableOverdrawView(true));
    m_Renderer->SetSrcBlend(1);
    m_Renderer->SetDstBlend(1);
    m_Renderer->SetClearColor({1, 1, 1, 1});
    EXPECT_TRUE(m_Renderer->EnableOverdrawView(false));
    EXPECT_EQ(m_Renderer->GetSrcBlend(), 4);
    EXPECT_EQ(m_Renderer->GetDstBlend(), 5);
    EXPECT_EQ(m_Renderer->GetClearColor(), (color{0, 0, 0, 1}));
}

TEST_F(RendererCommonTest, DynamicNamesCountWithAtLeastFourDigits)
{
    cNullRenderer renderer;
    EXPECT_EQ(renderer.GetDynamicResourceName(), "##DYN##RES##0000");
    EXPECT_EQ(renderer.GetDynamicResourceName(), "##DYN##RES##0001");
    for (int i = 2; i < 10000; ++i)
        renderer.GetDynamicResourceName();
    EXPECT_EQ(renderer.GetDynamicResourceName(), "##DYN##RES##10000");
}

TEST_F(RendererCommonTest, LogTexturesOfNothingReportsZeroTwice)
{
    ScopedLogCapture log;
    m_Renderer->LogTextures();
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Loaded textures :", "   loaded dynamic textures :",
                                                        "Total 0 MB for 0 textures :", "Textures on stack :",
                                                        "Total 0 MB for 0 textures :"}));
}

TEST_F(RendererCommonTest, LoadTextureOpensThroughTheRendererFiles)
{
    const std::vector<uint8_t> texels(4 * 4 * 4, 0x7F);
    const auto file = test::MakeStex(4, 4, 1, 0, texels);
    SetGfxFileOpener([&file](const char* name, bool) -> std::shared_ptr<IStream>
                     { return std::string(name) == "a.stex" ? test::MakeStream(file, name) : nullptr; });
    ScopedLogCapture log;
    std::shared_ptr<cTexture> texture = m_Renderer->LoadTexture("a.stex");
    ASSERT_TRUE(texture);
    EXPECT_EQ(m_Renderer->LoadTexture("a.stex"), texture);
    EXPECT_FALSE(m_Renderer->LoadTexture("missing.stex"));
    EXPECT_EQ(log.Count("Can't open file 'missing.stex'"), 1u);
    SetGfxFileOpener(nullptr);
}

TEST(OrthoProjectionTest, MapsTheTopLeftPixelToTheTopLeftCorner)
{
    matrix4 matrix;
    ASSERT_TRUE(CreateOrthoProjection(matrix, 800, 600));
    // Row vector (0, 0, 0, 1) times the matrix is its last row.
    EXPECT_FLOAT_EQ(matrix.m[12], -1.0f);
    EXPECT_FLOAT_EQ(matrix.m[13], 1.0f);
    // (800, 600) lands on (1, -1).
    EXPECT_FLOAT_EQ(800 * matrix.m[0] + matrix.m[12], 1.0f);
    EXPECT_FLOAT_EQ(600 * matrix.m[5] + matrix.m[13], -1.0f);
    EXPECT_FALSE(CreateOrthoProjection(matrix, 0, 600));
    EXPECT_FALSE(CreateOrthoProjection(matrix, 800, -1));

    ASSERT_TRUE(CreateOrthoProjection(matrix, 800, 600, 1.0f, 3.0f));
    EXPECT_FLOAT_EQ(matrix.m[10], -1.5f);
    EXPECT_FLOAT_EQ(matrix.m[14], -1.5f);
}
} // namespace
