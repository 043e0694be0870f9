#include "Interfaces/2D/GfxCustom2D.h"
#include "Interfaces/2D/IGfxText2D.h"
#include "Interfaces/GfxFontServices.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/GfxScene.h"
#include "LogCapture.h"
#include "LowLevel/RenderTarget.h"
#include "LowLevel/Renderer.h"

#include "CustomDrawRecorder.h"
#include "NullGfxRendererFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace ox;
using ox::test::CDrawRecorder;
using ox::test::ScopedLogCapture;

const color kWhite{1, 1, 1, 1};

class GfxRendererCommandsTest : public ox::test::NullGfxRendererFixture<CDrawRecorder>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartRenderer());
        m_Renderer->ClearDebugFlags(0xFFFFFFFFu);
    }
    void TearDown() override
    {
        m_Renderer->ClearDebugFlags(0xFFFFFFFFu);
        StopRenderer();
    }
    IGfxText2D& Text(size_t i) const { return *m_Renderer->GetDebugTexts().at(i).m_Text; }
    const matrix4& TransformOf(size_t i) const { return *dynamic_cast<IGfxObject&>(Text(i)).GetTransform(); }
};

TEST_F(GfxRendererCommandsTest, CommandTable)
{
    struct SCase
    {
        const char* command;
        bool answer;
        float gamma, scale;
    };
    const SCase cases[] = {
        {"gamma 20", false, 10.0f, 1.0f},     {"gamma -1", false, 0.0f, 1.0f},
        {"gamma 2.5", false, 2.5f, 1.0f},     {"gamma word", false, 0.0f, 1.0f},
        {"gamma 3 4", false, 3.0f, 1.0f},     {"gamma", false, 3.0f, 1.0f},
        {"renderscale 0", false, 3.0f, 0.1f}, {"RenderScale 50", false, 3.0f, 10.0f},
        {"fpschart", false, 3.0f, 10.0f},     {"logtextures", false, 3.0f, 10.0f},
        {"switch  dx9", false, 3.0f, 10.0f},  {"switch", false, 3.0f, 10.0f},
        {"switch d3d", false, 3.0f, 10.0f},   {"bogus 1", false, 3.0f, 10.0f},
        {"  SWITCH dx9", true, 3.0f, 10.0f},
    };
    ScopedLogCapture log;
    for (const SCase& c : cases)
    {
        EXPECT_EQ(m_Renderer->ExecuteCommand(c.command), c.answer) << c.command;
        EXPECT_FLOAT_EQ(m_Renderer->GetGamma(), c.gamma) << c.command;
        EXPECT_FLOAT_EQ(m_Renderer->GetRenderScale(), c.scale) << c.command;
    }
    EXPECT_EQ(m_Renderer->GetRendererKind(), ERendererKind::Direct3D9);
    EXPECT_TRUE(m_Renderer->IsDebugFlagSet(2));
    for (const std::string& message : log.Messages())
        EXPECT_EQ(message.find("bogus"), std::string::npos);
}

TEST_F(GfxRendererCommandsTest, CommitAndVSyncCommandsLog)
{
    ScopedLogCapture log;
    EXPECT_FALSE(m_Renderer->ExecuteCommand("force_vb_commit_1"));
    EXPECT_FALSE(m_Renderer->ExecuteCommand("force_ib_commit_0"));
    EXPECT_EQ(log.Count("Forced VB commit to 'true'"), 1u);
    EXPECT_EQ(log.Count("Forced IB commit to 'false'"), 1u);
    m_Renderer->ExecuteCommand("force_vb_commit_0");
    m_Renderer->ExecuteCommand("force_ib_commit_1");

    const bool old = m_LowLevel->GetVSync();
    EXPECT_FALSE(m_Renderer->ExecuteCommand("vsync"));
    const std::string from = old ? "enabled" : "disabled", to = old ? "disabled" : "enabled";
    EXPECT_EQ(log.Count("Switching vsync from " + from + " to " + to), 1u);
    // The null back end keeps its state.
    EXPECT_EQ(log.Count("Switch failed"), 1u);
}

TEST_F(GfxRendererCommandsTest, AnySetBitCountsForAToggle)
{
    m_Renderer->SetDebugFlags(1);
    EXPECT_TRUE(m_Renderer->ToggleDebugFlag(3));
    EXPECT_FALSE(m_Renderer->IsDebugFlagSet(3));
    EXPECT_TRUE(m_Renderer->ToggleDebugFlag(3));
    EXPECT_EQ(CGfxRenderer::GetDebugFlags(), 3u);
    EXPECT_TRUE(m_Renderer->SetDebugFlag(1, false));
    EXPECT_EQ(CGfxRenderer::GetDebugFlags(), 2u);
}

TEST_F(GfxRendererCommandsTest, AtMostEightyTextsBeforeALayout)
{
    for (int i = 0; i < 85; ++i)
        m_Renderer->PrintDebugText("line " + std::to_string(i), kWhite, 1.0f);
    EXPECT_EQ(m_Renderer->GetDebugTextsUsed(), 80u);
    EXPECT_EQ(m_Renderer->GetDebugTexts().size(), 80u);
    EXPECT_EQ(Text(79).GetText(), "line 79");
    m_Renderer->LayoutDebugTexts();
    EXPECT_EQ(m_Renderer->GetDebugTextsUsed(), 0u);
}

TEST_F(GfxRendererCommandsTest, TheColumnIgnoresScaleAnExplicitPositionDoesNot)
{
    m_Renderer->PrintDebugText("column", kWhite, 2.0f);
    m_Renderer->PrintDebugTextAt("placed", kWhite, 20, 30, 2.0f);
    m_Renderer->PrintDebugText("second", kWhite, 1.0f);
    m_Renderer->UpdateDebugTextBackground();
    ASSERT_TRUE(m_Renderer->GetDebugTextBackground());
    EXPECT_TRUE(m_Renderer->GetDebugTextBackground()->IsVisible());
    m_Renderer->LayoutDebugTexts();
    EXPECT_EQ(TransformOf(0).m[0], 1.0f);
    EXPECT_EQ(TransformOf(0).m[12], 10.0f);
    EXPECT_EQ(TransformOf(0).m[13], 10.0f);
    EXPECT_EQ(TransformOf(1).m[0], 2.0f);
    EXPECT_EQ(TransformOf(1).m[12], 20.0f);
    EXPECT_EQ(TransformOf(1).m[13], 30.0f);
    EXPECT_EQ(TransformOf(2).m[13], 10.0f + Text(0).GetFontHeight());

    // A frame without texts hides the pool and the panel.
    m_Renderer->UpdateDebugTextBackground();
    m_Renderer->LayoutDebugTexts();
    EXPECT_FALSE(dynamic_cast<IGfxObject&>(Text(0)).IsVisible());
    EXPECT_FALSE(m_Renderer->GetDebugTextBackground()->IsVisible());
}

TEST_F(GfxRendererCommandsTest, WithoutADebugFontDefinitionTextsMeasureNothingAndItIsSaidOnce)
{
    GfxFontServices().m_LookupFontDefinition = [](const std::string&, SGfxFontDescription&) { return false; };
    ScopedLogCapture log;
    for (int frame = 0; frame < 3; ++frame)
    {
        m_Renderer->PrintDebugText("first", kWhite, 1.0f);
        m_Renderer->PrintDebugText("second", kWhite, 1.0f);
        m_Renderer->UpdateDebugTextBackground();
        m_Renderer->LayoutDebugTexts();
    }
    EXPECT_EQ(Text(0).GetFontHeight(), 0.0f);
    EXPECT_FALSE(m_Renderer->GetFont("OstraDebugFont"));
    const std::vector<std::string> messages = log.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "No definition for font ostradebugfont."), 1);
    GfxFontServices().m_LookupFontDefinition = nullptr;
}

TEST_F(GfxRendererCommandsTest, ZeroFrameTimesChartFiftyFramesASecond)
{
    m_Renderer->CreateFrameChart();
    ASSERT_TRUE(m_Renderer->GetFrameChart());
    m_Renderer->SetDebugFlags(2);
    m_Renderer->UpdateFrameChart();
    EXPECT_FALSE(m_Renderer->GetFrameChart()->IsVisible());
    m_Renderer->SetDebugFlags(1);
    m_Renderer->UpdateFrameChart();
    EXPECT_TRUE(m_Renderer->GetFrameChart()->IsVisible());
    const CGfxCustom2D& chart = *m_Renderer->GetFrameChart()->AsCustom2D();
    ASSERT_EQ(chart.GetPositions().size(), 204u);
    const float width = float(uint16_t(m_LowLevel->GetRenderTarget()->GetWidth()));
    EXPECT_EQ(chart.GetPositions()[0].x, width - 450.0f);
    for (size_t j = 0; j < 200; ++j)
        EXPECT_FLOAT_EQ(chart.GetPositions()[4 + j].y, 375.0f) << j;
    EXPECT_EQ(chart.GetIndices().size(), 6u + 2 * 199);
    EXPECT_EQ(chart.GetIndices()[6], 4u);
    EXPECT_EQ(Text(0).GetText(), "Avg Fps 50");
}

TEST_F(GfxRendererCommandsTest, StatisticsColumnAtTheRightEdge)
{
    m_Renderer->DrawStatistics();
    EXPECT_EQ(m_Renderer->GetDebugTextsUsed(), 0u);
    m_Renderer->SetDebugFlags(1);
    m_Renderer->DrawStatistics();
    ASSERT_EQ(m_Renderer->GetDebugTextsUsed(), 19u);
    const uint16_t x0 = uint16_t(m_LowLevel->GetRenderTarget()->GetWidth() - 280u);
    EXPECT_EQ(Text(0).GetText(), std::string("Renderer : ") + m_LowLevel->GetName());
    EXPECT_EQ(Text(1).GetText(), "Texture usage stats :");
    EXPECT_EQ(Text(18).GetText().rfind("Count  : ", 0), 0u);
    EXPECT_EQ(TransformOf(0).m[12], float(x0));
    EXPECT_EQ(TransformOf(2).m[12], float(uint16_t(x0 + 40)));
    EXPECT_EQ(TransformOf(18).m[13], 270.0f);
}

TEST_F(GfxRendererCommandsTest, DebugLinesLastOneFrame)
{
    m_Renderer->AddDebugLine({0, 0}, {10, 10}, {1, 0, 0, 1});
    m_Renderer->AddDebugLine({5, 0}, {5, 10}, {0, 1, 0, 1});
    m_Renderer->UpdateDebugLines();
    ASSERT_TRUE(m_Renderer->GetDebugLineDrawable());
    const CGfxCustom2D& lines = *m_Renderer->GetDebugLineDrawable()->AsCustom2D();
    EXPECT_EQ(lines.GetPrimitiveType(), 2);
    EXPECT_EQ(lines.GetIndices(), (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(lines.GetColors()[2].g, 1.0f);
    EXPECT_TRUE(m_Renderer->GetDebugLineDrawable()->IsVisible());
    m_Renderer->UpdateDebugLines();
    EXPECT_FALSE(m_Renderer->GetDebugLineDrawable()->IsVisible());
}

TEST_F(GfxRendererCommandsTest, OverdrawLegendHasFifteenSwatches)
{
    m_Renderer->SetDebugFlags(4);
    m_Renderer->UpdateDebugLayers();
    ASSERT_TRUE(m_Renderer->GetOverdrawLegend());
    EXPECT_TRUE(m_Renderer->GetOverdrawLegend()->IsVisible());
    const CGfxCustom2D& legend = *m_Renderer->GetOverdrawLegend()->AsCustom2D();
    ASSERT_EQ(legend.GetPositions().size(), 60u);
    EXPECT_EQ(legend.GetPrimitiveCount(), 30u);
    EXPECT_EQ(legend.GetPositions()[59].x, 750.0f);
    EXPECT_EQ(legend.GetPositions()[59].y, 15.0f);
    float grey = 1.0f;
    for (int k = 0; k < 15; ++k, grey *= 0.87f)
        EXPECT_EQ(legend.GetColors()[size_t(4 * k)].r, grey) << k;
    m_Renderer->ClearDebugFlags(4);
    m_Renderer->UpdateDebugLayers();
    EXPECT_FALSE(m_Renderer->GetOverdrawLegend()->IsVisible());
}
TEST_F(GfxRendererCommandsTest, StartUpMakesTheChartASwitchRebuildsItAndDropsTheDebugOutput)
{
    const std::vector<CGfxObject*>& overlay = m_Renderer->GetOverlayScene()->AsScene2D()->GetObjects();
    const auto inOverlay = [&](const std::shared_ptr<IGfxObject2D>& object)
    { return std::find(overlay.begin(), overlay.end(), object->AsObject()) != overlay.end(); };
    const std::shared_ptr<IGfxObject2D> chart = m_Renderer->GetFrameChart();
    ASSERT_TRUE(chart);
    EXPECT_TRUE(inOverlay(chart));
    EXPECT_EQ(chart->GetRenderPriority(), 65000u);

    m_Renderer->SetDebugFlags(4);
    m_Renderer->AddDebugLine({0, 0}, {1, 1}, kWhite);
    m_Renderer->PrintDebugText("one", kWhite, 1.0f);
    m_Renderer->UpdateDebugLayers();
    ASSERT_TRUE(m_Renderer->GetOverdrawLegend() && m_Renderer->GetDebugLineDrawable());
    const std::shared_ptr<IGfxObject2D> panel = m_Renderer->GetDebugTextBackground();
    m_Renderer->PrintDebugText("two", kWhite, 1.0f);
    m_Renderer->AddDebugLine({0, 0}, {1, 1}, kWhite);

    ASSERT_TRUE(m_Renderer->SwitchRenderer(ERendererKind::Null));
    EXPECT_TRUE(m_Renderer->GetDebugTexts().empty());
    EXPECT_EQ(m_Renderer->GetDebugTextsUsed(), 0u);
    EXPECT_FALSE(m_Renderer->GetOverdrawLegend() || m_Renderer->GetDebugLineDrawable());
    EXPECT_EQ(m_Renderer->GetDebugTextBackground(), panel);
    ASSERT_TRUE(m_Renderer->GetFrameChart());
    EXPECT_NE(m_Renderer->GetFrameChart(), chart);
    EXPECT_TRUE(inOverlay(m_Renderer->GetFrameChart()));
    EXPECT_FALSE(inOverlay(chart));
    // No lines came back: nothing shows them.
    m_Renderer->UpdateDebugLayers();
    EXPECT_FALSE(m_Renderer->GetDebugLineDrawable());
}
} // namespace
