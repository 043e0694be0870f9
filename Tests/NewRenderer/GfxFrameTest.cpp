#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/GfxRenderTarget.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/GfxScene.h"
#include "Interfaces/GfxViewport.h"
#include "LowLevel/Null/NullRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace ox;

std::vector<std::string>* g_Log = nullptr;

// The null back end, telling what the frame asked of it.
class CLoggingRenderer final : public cNullRenderer
{
public:
    recti SetViewport(int x, int y, int width, int height) override
    {
        if (g_Log)
            g_Log->push_back("viewport " + std::to_string(x) + " " + std::to_string(y) + " " +
                             std::to_string(width) + " " + std::to_string(height));
        return cNullRenderer::SetViewport(x, y, width, height);
    }
    bool EnableOverdrawView(bool enable) override
    {
        if (g_Log)
            g_Log->push_back(enable ? "overdraw on" : "overdraw off");
        return cNullRenderer::EnableOverdrawView(enable);
    }
    float SetOverdrawFactor(float factor) override
    {
        if (g_Log)
            g_Log->push_back("factor " + std::to_string(factor));
        return cNullRenderer::SetOverdrawFactor(factor);
    }
};

class CNamedDrawable final : public CGfxObject2D
{
public:
    explicit CNamedDrawable(std::string name) : m_Name(std::move(name)) {}
    int m_Prepared = 0;

    bool PreRender(IRenderer&) override
    {
        ++m_Prepared;
        return true;
    }
    bool Render(IRenderer&) override
    {
        g_Log->push_back(m_Name);
        return true;
    }

private:
    std::string m_Name;
};

class GfxFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Log = &m_Log;
        cRendererFactory::SetDeviceBackEnd([] { return std::make_shared<CLoggingRenderer>(); });
        SGfxRendererStartup startup;
        startup.m_Kind = ERendererKind::Direct3D9;
        m_Holder = CGfxRenderer::CreateInstance(startup);
        ASSERT_TRUE(m_Holder);
        m_Renderer = static_cast<CGfxRenderer*>(m_Holder.get());
        m_Renderer->GetMainWindow()->Resize(1025, 768);
    }
    void TearDown() override
    {
        // The flag word outlives the renderer.
        m_Renderer->ClearDebugFlags(~0u);
        m_Renderer->Finalize();
        cRendererFactory::SetDeviceBackEnd(nullptr);
        g_Log = nullptr;
    }

    std::shared_ptr<IGfxObject2D> Add(const std::shared_ptr<IGfxScene2D>& scene, const char* name,
                                      uint32_t group, uint32_t priority)
    {
        auto drawable = std::make_shared<CNamedDrawable>(name);
        drawable->SetRenderGroup(group);
        drawable->SetRenderPriority(priority);
        drawable->Load();
        scene->AddObject(std::static_pointer_cast<IGfxObject2D>(drawable));
        m_Drawables.push_back(drawable);
        return drawable;
    }

    std::vector<std::string> Drawn() const
    {
        std::vector<std::string> out;
        for (const auto& line : m_Log)
            if (line.rfind("viewport", 0) != 0 && line.rfind("overdraw", 0) != 0 &&
                line.rfind("factor", 0) != 0)
                out.push_back(line);
        return out;
    }

    std::vector<std::string> m_Log;
    std::shared_ptr<IGfxRenderer> m_Holder;
    CGfxRenderer* m_Renderer = nullptr;
    std::vector<std::shared_ptr<CNamedDrawable>> m_Drawables;
};

TEST_F(GfxFrameTest, DrawsByKeyWithinTheRequestsRange)
{
    auto scene = m_Renderer->CreateScene2D();
    Add(scene, "late", 7, 9);
    Add(scene, "early", 7, 1);
    Add(scene, "group8", 8, 0);
    Add(scene, "group6", 6, 0);
    SGfxRenderPass pass;
    pass.Scenes = {scene};
    pass.MinKey = 0x700000;
    pass.MaxKey = 0x7FFFFF;
    ASSERT_TRUE(m_Renderer->AddRenderPass(pass));
    EXPECT_FALSE(m_Renderer->AddRenderPass(SGfxRenderPass{}));
    EXPECT_TRUE(m_Renderer->Render());
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"early", "late"}));
    // Prepared once, drawn or not.
    for (const auto& drawable : m_Drawables)
        EXPECT_EQ(drawable->m_Prepared, 1);

    // The requests last one frame.
    m_Log.clear();
    EXPECT_TRUE(m_Renderer->Render());
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(GfxFrameTest, RequestsGroupByViewportAndMapItToPixels)
{
    auto scene = m_Renderer->CreateScene2D();
    Add(scene, "a", 7, 0);
    auto left = m_Renderer->CreateViewport();
    left->SetRect(0.0f, 0.0f, 0.5f, 1.0f);
    auto other = m_Renderer->CreateViewport();
    SGfxRenderPass pass;
    pass.Scenes = {scene};
    pass.Viewport = left;
    m_Renderer->AddRenderPass(pass);
    pass.Viewport = other;
    pass.MinKey = 1; // not merged with the first
    m_Renderer->AddRenderPass(pass);
    pass.Viewport = left;
    pass.MinKey = 2;
    m_Renderer->AddRenderPass(pass);
    m_Renderer->Render();
    std::vector<std::string> viewports;
    for (const auto& line : m_Log)
        if (line.rfind("viewport", 0) == 0)
            viewports.push_back(line);
    // V1, V2, V1: two groups, the first covering both V1 requests.
    EXPECT_EQ(viewports, (std::vector<std::string>{"viewport 0 0 513 768", "viewport 0 0 1025 768"}));
}

TEST_F(GfxFrameTest, FloorKeyAndRemovalByTag)
{
    auto scene = m_Renderer->CreateScene2D();
    Add(scene, "low", 7, 0);
    Add(scene, "high", 7, 5);
    SGfxRenderPass pass;
    pass.Scenes = {scene};
    pass.Tag = 3;
    m_Renderer->AddRenderPass(pass);
    pass.Tag = 4;
    m_Renderer->AddRenderPass(pass);
    EXPECT_EQ(m_Renderer->RemoveRenderPasses(4), 1u);
    EXPECT_TRUE(m_Renderer->RaiseMinRenderKey(7, 1));
    EXPECT_FALSE(m_Renderer->RaiseMinRenderKey(7, 0));
    m_Renderer->Render();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"high"}));
    EXPECT_GE(m_Renderer->GetLastFrameTime(), 0.0f);
}

TEST_F(GfxFrameTest, QueuedTexturesDrawBeforeTheWindowAndTheOverlayOnTop)
{
    auto scene = m_Renderer->CreateScene2D();
    Add(scene, "window", 7, 0);
    auto textureScene = m_Renderer->CreateScene2D();
    Add(textureScene, "texture", 7, 0);
    Add(m_Renderer->GetOverlayScene(), "overlay", 0, 0);
    auto texture = m_Renderer->CreateRenderTexture("rt", 16, 16, 0);
    ASSERT_TRUE(texture->LoadResources());
    SGfxRenderPass pass;
    pass.Scenes = {scene};
    m_Renderer->AddRenderPass(pass);
    pass.Scenes = {textureScene};
    pass.Target = texture;
    m_Renderer->AddRenderPass(pass);
    texture->QueueForRender();
    m_Renderer->Render();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"texture", "window", "overlay"}));
}
TEST_F(GfxFrameTest, DebugOutputRunsWithTheFrame)
{
    auto filteredScene = m_Renderer->CreateScene2D();
    Add(filteredScene, "filtered", 7, 0);
    SGfxRenderPass pass;
    pass.Scenes = {filteredScene};
    m_Renderer->SetDebugFlags(1 | 2 | 4);
    m_Renderer->PrintDebugText("hello", {1, 1, 1, 1}, 1.0f);
    ASSERT_TRUE(m_Renderer->AddRenderPass(pass));
    EXPECT_TRUE(m_Renderer->Render());
    // The filtered list draws in the overdraw view, the overlay's plain list
    // normally.
    const auto at = [&](const std::string& line)
    { return std::find(m_Log.begin(), m_Log.end(), line) - m_Log.begin(); };
    EXPECT_LT(at("overdraw on"), at("filtered"));
    EXPECT_LT(at("factor 0.870000"), at("filtered"));
    EXPECT_LT(at("filtered"), at("overdraw off"));
    ASSERT_TRUE(m_Renderer->GetOverdrawLegend());
    EXPECT_TRUE(m_Renderer->GetOverdrawLegend()->IsVisible());
    ASSERT_TRUE(m_Renderer->GetFrameChart());
    EXPECT_TRUE(m_Renderer->GetFrameChart()->IsVisible());
    // The chart's average and the text printed before the frame were laid
    // out; the statistics took the entries from 0 on.
    EXPECT_EQ(m_Renderer->GetDebugTextsUsed(), 19u);
    ASSERT_GE(m_Renderer->GetDebugTexts().size(), 19u);
    EXPECT_TRUE(m_Renderer->GetDebugTextBackground()->IsVisible());

    // Without the flag nothing draws in the overdraw view.
    m_Renderer->ClearDebugFlags(1 | 2 | 4);
    m_Log.clear();
    ASSERT_TRUE(m_Renderer->AddRenderPass(pass));
    EXPECT_TRUE(m_Renderer->Render());
    EXPECT_EQ(at("overdraw on"), static_cast<std::ptrdiff_t>(m_Log.size()));
    EXPECT_FALSE(m_Renderer->GetOverdrawLegend()->IsVisible());
    EXPECT_FALSE(m_Renderer->GetFrameChart()->IsVisible());
}
} // namespace
