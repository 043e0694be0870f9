#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/GfxRenderTarget.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/GfxScene.h"
#include "Interfaces/IGfxCore.h"
#include "LowLevel/Null/NullRenderer.h"
#include "Platform/Host.h"
#include "Resources/RenderList.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A named namespace: the tests build as one unity batch.
namespace renderer_device_test
{
using namespace ox;

bool g_LastAllowShaderCompiler = true;
// Whether the device back end reports the Direct3D 9 type (the null back
// end's render textures need the null type).
bool g_ReportDirect3D9 = false;

// A device back end (it reports the Direct3D 9 type) over the null one.
class CDeviceRenderer final : public cNullRenderer
{
public:
    bool Init(const OsData& window, int width, int height) override
    {
        if (const auto* win = dynamic_cast<const OsWinData*>(&window))
            g_LastAllowShaderCompiler = win->AllowShaderCompiler;
        return cNullRenderer::Init(window, width, height);
    }
    eRendererType GetRendererType() override
    {
        return g_ReportDirect3D9 ? eRendererType::RT_DIRECT3D9 : cNullRenderer::GetRendererType();
    }
};

class CSizedHost final : public BaseHost<>
{
public:
    bool ShowAlertDialog(std::function<void(int32_t)>, const std::string&, const std::string&, int,
                         const std::string*) override
    {
        return true;
    }
    int GetClientWidth() override { return 1920; }
    int GetClientHeight() override { return 1080; }
};

class CConfigCore final : public IGfxCore
{
public:
    std::shared_ptr<IStream> ReadStream(const std::string&) override { return nullptr; }
    bool FileExists(const std::string&) override { return false; }
    bool GetConfigBool(const std::string& key, bool& value) override
    {
        if (key != "AllowShaderCompiler")
            return false;
        value = false;
        return true;
    }
};

// Draws nothing and remembers the tag its list handed it.
class CTagDrawable final : public CGfxObject2D
{
public:
    bool Render(IRenderer&) override
    {
        m_Tags.push_back(RenderList::GetDrawingTag());
        return true;
    }
    std::vector<uint32_t> m_Tags;
};

class GfxRendererDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cRendererFactory::SetDeviceBackEnd([] { return std::make_shared<CDeviceRenderer>(); });
        SGfxRendererStartup startup;
        startup.m_Kind = ERendererKind::Direct3D9;
        startup.m_Host = &m_Host;
        startup.m_Core = &m_Core;
        m_Holder = CGfxRenderer::CreateInstance(startup);
        ASSERT_TRUE(m_Holder);
        m_Renderer = static_cast<CGfxRenderer*>(m_Holder.get());
    }
    void TearDown() override
    {
        m_Renderer->Finalize();
        cRendererFactory::SetDeviceBackEnd(nullptr);
    }

    // The translation of the quad's absolute transform.
    vec2 QuadPosition() const
    {
        const matrix4* transform = m_Renderer->GetIntermediateQuad()->GetTransform();
        return {transform->m[12], transform->m[13]};
    }

    CSizedHost m_Host;
    CConfigCore m_Core;
    std::shared_ptr<IGfxRenderer> m_Holder;
    CGfxRenderer* m_Renderer = nullptr;
};

TEST_F(GfxRendererDeviceTest, ConfigurationScaleAndGamma)
{
    EXPECT_FALSE(g_LastAllowShaderCompiler); // the configuration key reached the back end
    m_Renderer->SetRenderScale(20.0f);
    EXPECT_EQ(m_Renderer->GetRenderScale(), 10.0f);
    m_Renderer->SetRenderScale(0.01f);
    EXPECT_FLOAT_EQ(m_Renderer->GetRenderScale(), 0.1f);
    m_Renderer->SetGamma(20.0f);
    EXPECT_EQ(m_Renderer->GetGamma(), 20.0f); // not clamped

    IRenderer* system = CGfxRenderer::GetActiveRenderSystem();
    const uint32_t budget = system->GetTextureMemoryBudget();
    EXPECT_TRUE(m_Renderer->FreeUnusedResources(true));
    EXPECT_EQ(system->GetTextureMemoryBudget(), budget);
}

TEST_F(GfxRendererDeviceTest, AutomaticResetDisablesThenEnables)
{
    g_ReportDirect3D9 = true;
    ox::test::ScopedLogCapture capture;
    m_Renderer->RequestReset();
    EXPECT_TRUE(m_Renderer->Render());
    const std::vector<std::string> lines = capture.Messages();
    const std::vector<std::string> wanted = {"Auto reset request", "Renderer disabled", "Renderer enabled"};
    std::vector<std::string> seen;
    for (const std::string& line : lines)
        if (std::find(wanted.begin(), wanted.end(), line) != wanted.end())
            seen.push_back(line);
    EXPECT_EQ(seen, wanted);
    EXPECT_EQ(m_Renderer->GetRendererKind(), ERendererKind::Direct3D9);
    EXPECT_EQ(CGfxRenderer::GetActiveRenderSystem()->GetRendererType(), eRendererType::RT_DIRECT3D9);
    EXPECT_FALSE(m_Renderer->IsResetRequested());

    EXPECT_TRUE(m_Renderer->DisableRenderer());
    EXPECT_EQ(m_Renderer->GetRendererKind(), ERendererKind::Null);
    EXPECT_TRUE(m_Renderer->EnableRenderer());
    EXPECT_EQ(m_Renderer->GetRendererKind(), ERendererKind::Direct3D9);
    g_ReportDirect3D9 = false;
}

TEST_F(GfxRendererDeviceTest, IntermediateQuadKeepsTheDesignAspect)
{
    ASSERT_TRUE(m_Renderer->EnableIntermediateTexture(true, false, 1024, 768));
    const std::shared_ptr<IGfxImage2D> quad = m_Renderer->GetIntermediateQuad();
    ASSERT_TRUE(quad);
    EXPECT_TRUE(quad->HasImage()); // the quad shows the render texture's image
    ASSERT_TRUE(m_Renderer->Render());
    EXPECT_EQ(quad->GetWidth(), 1440.0f);
    EXPECT_EQ(quad->GetHeight(), 1080.0f);
    EXPECT_EQ(QuadPosition().x, 240.0f);
    EXPECT_EQ(QuadPosition().y, 0.0f);

    m_Renderer->SetRenderScale(0.5f);
    m_Renderer->Render();
    EXPECT_EQ(quad->GetWidth(), 720.0f);
    EXPECT_EQ(quad->GetHeight(), 540.0f);
    EXPECT_EQ(QuadPosition().x, 600.0f);
    EXPECT_EQ(QuadPosition().y, 270.0f);

    // The same size keeps the texture; another size makes it anew; off
    // drops it.
    ASSERT_TRUE(m_Renderer->EnableIntermediateTexture(true, false, 1024, 768));
    EXPECT_EQ(m_Renderer->GetIntermediateQuad(), quad);
    ASSERT_TRUE(m_Renderer->EnableIntermediateTexture(true, true, 800, 600));
    EXPECT_NE(m_Renderer->GetIntermediateQuad(), quad);
    m_Renderer->SetRenderScale(1.0f);
    m_Renderer->Render();
    EXPECT_EQ(m_Renderer->GetIntermediateQuad()->GetWidth(), 1920.0f); // fit to window
    ASSERT_TRUE(m_Renderer->EnableIntermediateTexture(false, true, 800, 600));
    EXPECT_FALSE(m_Renderer->HasIntermediateTexture());
}

TEST_F(GfxRendererDeviceTest, ScreenRequestsDrawIntoTheIntermediateTexture)
{
    ASSERT_TRUE(m_Renderer->EnableIntermediateTexture(true, false, 1024, 768));
    const std::shared_ptr<IGfxScene2D> scene = m_Renderer->CreateScene2D();
    auto drawable = std::make_shared<CTagDrawable>();
    drawable->Load();
    scene->AddObject(std::static_pointer_cast<IGfxObject2D>(drawable));
    scene->SetShaderMod(1);
    SGfxRenderPass pass;
    pass.Scenes = {scene};
    ASSERT_TRUE(m_Renderer->AddRenderPass(pass));
    ASSERT_TRUE(m_Renderer->Render());
    EXPECT_EQ(drawable->m_Tags, std::vector<uint32_t>{1}); // drawn once, into the texture

    // A modifier of 2 or more reaches the drawables as 0.
    scene->SetShaderMod(2);
    m_Renderer->AddRenderPass(pass);
    m_Renderer->Render();
    EXPECT_EQ(drawable->m_Tags, (std::vector<uint32_t>{1, 0}));
}

TEST_F(GfxRendererDeviceTest, FullScreenFollowsTheBackEndAndSurvivesASwitch)
{
    m_Renderer->SetFullScreenSize(1280, 720);
    ox::test::ScopedLogCapture capture;
    EXPECT_TRUE(m_Renderer->SetFullScreen(true));
    EXPECT_TRUE(m_Renderer->IsFullScreen());
    EXPECT_TRUE(CGfxRenderer::GetActiveRenderSystem()->IsFullScreen());
    EXPECT_EQ(capture.Count("Changed to fullscreen mode with resolution 1280x720, desired res was 1280x720"),
              1u);

    // A switch leaves full screen, switches, and enters it again.
    EXPECT_TRUE(m_Renderer->SwitchRenderer(ERendererKind::OpenGL));
    EXPECT_TRUE(m_Renderer->IsFullScreen());
    EXPECT_TRUE(CGfxRenderer::GetActiveRenderSystem()->IsFullScreen());

    EXPECT_TRUE(m_Renderer->SetFullScreen(false));
    // Once on leaving for the switch, once now.
    EXPECT_EQ(capture.Count("Changed to window mode with resolution 1280x720"), 2u);
    EXPECT_TRUE(m_Renderer->SetFullScreen(false)); // unchanged
}
} // namespace renderer_device_test
