#include "LogCapture.h"

#include "Interfaces/GfxImageDesc.h"
#include "Interfaces/GfxRenderTarget.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/GfxScene.h"
#include "Interfaces/GfxViewport.h"
#include "LowLevel/Null/NullRenderer.h"
#include "LowLevel/RenderTarget.h"
#include "LowLevel/Texture.h"

#include "Interfaces/2D/GfxImage2D.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace ox;
using ox::test::ScopedLogCapture;

// A device back end whose Init fails.
class CFailingRenderer final : public cNullRenderer
{
public:
    bool Init(const OsData&, int, int) override { return false; }
};

// A device back end with a fixed list of display modes.
class CModesRenderer final : public cNullRenderer
{
public:
    bool GetDisplayModes(std::vector<sDisplayMode>& modes) override
    {
        modes = {{0, 60, 1600, 900},
                 {0, 60, 1920, 1080},
                 {1, 60, 1920, 1080},
                 {0, 60, 2560, 1440},
                 {0, 60, 1920, 1200}};
        return true;
    }
};

class GfxRendererTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (m_Renderer)
            static_cast<CGfxRenderer&>(*m_Renderer).Finalize();
        cRendererFactory::SetDeviceBackEnd(nullptr);
    }

    void Start(ERendererKind kind = ERendererKind::Null, bool depth = false)
    {
        SGfxRendererStartup startup;
        startup.m_Kind = kind;
        startup.m_UseDepthBuffer = depth;
        m_Renderer = CGfxRenderer::CreateInstance(startup);
        ASSERT_TRUE(m_Renderer);
    }

    static bool Logged(ScopedLogCapture& log, const std::string& message)
    {
        for (const auto& entry : log.Entries())
            if (entry.message == message)
                return true;
        return false;
    }

    std::shared_ptr<IGfxRenderer> m_Renderer;
};

TEST_F(GfxRendererTest, AFailingDeviceLeavesARunningNullBackEnd)
{
    cRendererFactory::SetDeviceBackEnd([] { return std::make_shared<CFailingRenderer>(); });
    ScopedLogCapture log;
    Start(ERendererKind::Direct3D9);
    EXPECT_TRUE(Logged(log, "RenderSystem failed to init!"));
    IRenderer* system = CGfxRenderer::GetActiveRenderSystem();
    ASSERT_TRUE(system);
    EXPECT_STREQ(system->GetName(), "Null");
    EXPECT_TRUE(m_Renderer->GetMainWindow()->IsValid());
    EXPECT_TRUE(m_Renderer->GetMainWindow()->GetOverlayEnabled());
}

TEST_F(GfxRendererTest, SecondInstanceIsRefusedAndTheFirstKeepsWorking)
{
    Start();
    EXPECT_FALSE(CGfxRenderer::CreateInstance(SGfxRendererStartup{}));
    EXPECT_EQ(CGfxRenderer::GetInstance(), m_Renderer.get());
    EXPECT_EQ(m_Renderer->NextId(), 0);
    EXPECT_EQ(m_Renderer->NextId(), 1);
    EXPECT_EQ(m_Renderer->CalculateHash(15, 0xFFFFF), 16777215u);
}

TEST_F(GfxRendererTest, AutomaticKindFollowsTheShaderModel)
{
    EXPECT_EQ(ToRendererType(ERendererKind::Automatic, eShaderModel::SM_4_0), eRendererType::RT_DIRECT3D11);
    EXPECT_EQ(ToRendererType(ERendererKind::Automatic, eShaderModel::SM_2_0), eRendererType::RT_DIRECT3D9);
    EXPECT_EQ(ToRendererType(ERendererKind::GNMX, eShaderModel::SM_2_0), eRendererType::RT_DIRECT3D9);
    EXPECT_EQ(ToRendererType(ERendererKind::Direct3D10, eShaderModel::SM_2_0), eRendererType::RT_DIRECT3D10);
}

TEST_F(GfxRendererTest, PlaceholderPixels)
{
    Start();
    auto& renderer = static_cast<CGfxRenderer&>(*m_Renderer);
    std::shared_ptr<cTexture> texture = renderer.GetPlaceholderTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(renderer.GetPlaceholderTexture(), texture);
    EXPECT_EQ(texture->GetWidth(), 32u);
    const std::vector<uint32_t> pixels = MakePlaceholderPixels();
    const uint32_t odd = 0xFF4CFF4C, even = 0xFFFF4C4C, letter = 0xFF7F00CC;
    EXPECT_EQ(pixels[0 * 32 + 0], 0u);
    EXPECT_EQ(pixels[0 * 32 + 1], odd);
    EXPECT_EQ(pixels[0 * 32 + 2], even);
    EXPECT_EQ(pixels[1 * 32 + 2], odd);
    EXPECT_EQ(pixels[3 * 32 + 2], letter);
}

TEST_F(GfxRendererTest, RenderWindowsAndTextures)
{
    {
        // No renderer: no target.
        CGfxRenderWindow window;
        EXPECT_FALSE(window.IsValid());
        EXPECT_EQ(window.GetWidth(), 0u);
        EXPECT_TRUE(window.SetWindowHandle(nullptr));
        EXPECT_FALSE(window.QueueForRender());
    }
    Start(ERendererKind::Null, true);
    std::shared_ptr<IGfxRenderWindow> window = m_Renderer->CreateRenderWindow();
    ASSERT_TRUE(window->IsValid());
    const auto defaultTarget = window->AsRenderWindow()->GetLowLevelTarget();
    EXPECT_TRUE(window->SetWindowHandle(nullptr));
    EXPECT_EQ(window->AsRenderWindow()->GetLowLevelTarget(), defaultTarget);
    EXPECT_TRUE(window->SetRotation(1));
    EXPECT_EQ(window->GetRotation(), 1u);

    std::shared_ptr<IGfxRenderTexture> texture = m_Renderer->CreateRenderTexture("rt", 64, 32, 0);
    EXPECT_FALSE(texture->SetRotation(1));
    EXPECT_EQ(texture->GetRotation(), 0u);
    {
        ScopedLogCapture log;
        ASSERT_TRUE(texture->LoadResources());
        EXPECT_TRUE(Logged(log, "Creating Render Texture (64x32), name: rt"));
    }
    const auto first = texture->AsRenderTexture()->GetLowLevelTarget();
    EXPECT_TRUE(texture->LoadResources());
    EXPECT_EQ(texture->AsRenderTexture()->GetLowLevelTarget(), first);
    EXPECT_EQ(texture->GetWidth(), 64u);

    // A reset drops the low-level targets; windows get new ones, textures
    // wait for their owner.
    CGfxRenderTarget::ReleaseAllTargets();
    EXPECT_FALSE(window->IsValid());
    CGfxRenderTarget::RestoreAllTargets();
    EXPECT_TRUE(window->IsValid());
    EXPECT_EQ(window->GetWindowHandle(), nullptr);
    EXPECT_TRUE(texture->IsLoaded());
    EXPECT_FALSE(texture->IsValid());
    texture->ReleaseResources();
    EXPECT_TRUE(texture->LoadResources());
    EXPECT_TRUE(texture->IsValid());

    EXPECT_TRUE(texture->QueueForRender());
    EXPECT_TRUE(texture->QueueForRender());
    EXPECT_EQ(static_cast<CGfxRenderer&>(*m_Renderer).GetQueuedTargets().size(), 2u);
}

TEST_F(GfxRendererTest, ViewportAndOverlayDefaults)
{
    Start();
    std::shared_ptr<IGfxViewport> viewport = m_Renderer->CreateViewport();
    EXPECT_EQ(viewport->GetX(), 0.0f);
    EXPECT_EQ(viewport->GetWidth(), 1.0f);
    EXPECT_EQ(viewport->GetHeight(), 1.0f);
    EXPECT_TRUE(viewport->GetClearEnabled());
    EXPECT_EQ(viewport->GetClearColor()->a, 1.0f);
    EXPECT_EQ(viewport->GetClearColor()->r, 0.0f);
    EXPECT_FALSE(m_Renderer->GetOverlayScene()->AsScene2D()->m_Filtered);
}
} // namespace

namespace
{
TEST_F(GfxRendererTest, SwitchingRebuildsDrawablesOnTheNewRenderer)
{
    cRendererFactory::SetDeviceBackEnd([] { return std::make_shared<cNullRenderer>(); });
    Start(ERendererKind::Null);
    auto& renderer = static_cast<CGfxRenderer&>(*m_Renderer);
    auto image = std::make_shared<CGfxImage2D>();
    image->CGfxObject2D::Load();
    ASSERT_TRUE(image->GetVertexBinding().IsValid());

    ScopedLogCapture log;
    EXPECT_TRUE(renderer.SwitchRenderer(ERendererKind::Direct3D9));
    const std::vector<std::string> expected = {
        "Switching low level renderer ...", "Rederer resources freed",
        "Low level renderer finalized",     "New low level renderer initialized OK",
        "New rederer resources loaded",     "Vertex data reloaded"};
    std::vector<std::string> seen;
    for (const auto& entry : log.Entries())
        if (entry.function == "CGfxRenderer::DoResetRenderer")
            seen.push_back(entry.message);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(renderer.GetRendererKind(), ERendererKind::Direct3D9);
    EXPECT_TRUE(image->GetVertexBinding().IsValid());
    EXPECT_FALSE(image->GetVertexBinding().IsDirty());

    // The null kind keeps the preferred one; switching to the current kind
    // changes nothing.
    EXPECT_TRUE(renderer.SwitchRenderer(ERendererKind::Null));
    EXPECT_EQ(renderer.GetPreferredKind(), ERendererKind::Direct3D9);
    EXPECT_TRUE(renderer.SwitchRenderer(ERendererKind::Null));
    image.reset();
}

TEST_F(GfxRendererTest, AFailingSwitchLeavesANullPlaceholderAndAnswersFalse)
{
    Start(ERendererKind::Null);
    auto& renderer = static_cast<CGfxRenderer&>(*m_Renderer);
    cRendererFactory::SetDeviceBackEnd([] { return std::make_shared<CFailingRenderer>(); });
    ScopedLogCapture log;
    EXPECT_FALSE(renderer.SwitchRenderer(ERendererKind::Direct3D9));
    EXPECT_TRUE(Logged(log, "Renderer initialized failed - attempt to create null as placeholder"));
    EXPECT_TRUE(
        Logged(log, "Placeholder renderer initialized ok, but reset operation is still considered failure"));
    ASSERT_TRUE(CGfxRenderer::GetActiveRenderSystem());
    EXPECT_STREQ(CGfxRenderer::GetActiveRenderSystem()->GetName(), "Null");
    EXPECT_EQ(renderer.GetRendererKind(), ERendererKind::Null);
}
TEST_F(GfxRendererTest, DisplayModeAndVSync)
{
    cRendererFactory::SetDeviceBackEnd([] { return std::make_shared<CModesRenderer>(); });
    Start(ERendererKind::Direct3D9);
    int width = 0, height = 0;
    EXPECT_TRUE(m_Renderer->FindDisplayMode(1920, 1080, 0, width, height));
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    EXPECT_TRUE(m_Renderer->FindDisplayMode(4000, 4000, 0, width, height));
    EXPECT_EQ(width, 2560);
    EXPECT_FALSE(m_Renderer->FindDisplayMode(1000, 800, 0, width, height));

    const bool vsync = m_Renderer->GetVSync();
    EXPECT_FALSE(m_Renderer->SetVSync(vsync));
    EXPECT_TRUE(m_Renderer->SetVSync(!vsync));
    EXPECT_EQ(m_Renderer->GetVSync(), !vsync);
}
} // namespace

namespace
{
TEST_F(GfxRendererTest, GroupMasksImagesFromMemoryAndTextureSizes)
{
    Start();
    auto& renderer = static_cast<CGfxRenderer&>(*m_Renderer);
    EXPECT_EQ(renderer.GetGroupMask(1), 0xFFFFFFFFu);
    renderer.SetGroupMask(0, 5);
    renderer.AddGroupMaskBits(0, 8);
    renderer.RemoveGroupMaskBits(0, 1);
    EXPECT_EQ(renderer.GetGroupMask(0), 12u);
    renderer.SetGroupMask(2, 7);
    EXPECT_EQ(renderer.GetGroupMask(2), 0u);

    int width = -1, height = -1;
    EXPECT_FALSE(renderer.GetTextureSize("no such picture", width, height));
    const std::vector<uint32_t> pixels(8 * 4, 0xFF00FF00);
    EXPECT_TRUE(renderer.CreateImageFromPixels("made", pixels.data(), 8, 4));
    ASSERT_TRUE(renderer.GetTextureSize("made", width, height));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 4);
    // The name holds an image already.
    EXPECT_FALSE(renderer.CreateImageFromPixels("made", pixels.data(), 8, 4));
    EXPECT_EQ(ToInternalFormat(EGfxImageFormat::DXT5), static_cast<uint32_t>(IF_DXT5));
    EXPECT_EQ(ToInternalFormat(static_cast<EGfxImageFormat>(11)), 17u);

    // Only render textures are read back; the size is the low-level one.
    std::vector<uint32_t> read;
    EXPECT_FALSE(renderer.ReadTargetPixels(m_Renderer->GetMainWindow(), width, height, read));
    std::shared_ptr<IGfxRenderTexture> texture = m_Renderer->CreateRenderTexture("readback", 16, 8, 0);
    ASSERT_TRUE(texture->LoadResources());
    renderer.ReadTargetPixels(texture, width, height, read);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(read.size(), 128u);
    // Only a render window stands for the screen.
    EXPECT_TRUE(renderer.SetScreenTarget(texture));
    EXPECT_FALSE(renderer.GetScreenTarget());
    const std::shared_ptr<IGfxRenderWindow> window = m_Renderer->CreateRenderWindow();
    renderer.SetScreenTarget(window);
    EXPECT_EQ(renderer.GetScreenTarget(), window);
    renderer.SetScreenTarget(nullptr);
    EXPECT_FALSE(renderer.GetScreenTarget());

    EXPECT_FALSE(renderer.GetFullScreenResolution(width, height));
    EXPECT_FALSE(renderer.SetFrontEndFlag(true));
    EXPECT_TRUE(renderer.SetFrontEndFlag(false));
    // A null font information is not registered (the records reach no one).
    renderer.AddFontInfo(nullptr);
    EXPECT_TRUE(renderer.SetFontRecords({}));
}

TEST_F(GfxRendererTest, FinalizeLogsEachStepInOrder)
{
    Start();
    ScopedLogCapture log;
    EXPECT_TRUE(static_cast<CGfxRenderer&>(*m_Renderer).Finalize());
    m_Renderer.reset();
    const std::vector<std::string> expected = {"Destroying Renderer internals...",
                                               "...OK",
                                               "...OK",
                                               "...OK",
                                               "Destroying Renderer FileSystem...",
                                               "...OK",
                                               "Destroying IndexBufferManager...",
                                               "...OK",
                                               "Destroying VertexBufferManager...",
                                               "...OK",
                                               "Shutting down RenderSystem...",
                                               "...OK",
                                               "Destroying RenderSystem...",
                                               "...OK",
                                               "Renderer finalized cleanly"};
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries())
        if (entry.function == "CGfxRenderer::Finalize")
            lines.push_back(entry.message);
    EXPECT_EQ(lines, expected);
}
} // namespace

namespace
{
TEST_F(GfxRendererTest, TheFrameChartIsMadeAtStartAndAgainByEverySwitch)
{
    cRendererFactory::SetDeviceBackEnd([] { return std::make_shared<cNullRenderer>(); });
    Start(ERendererKind::Null);
    auto& renderer = static_cast<CGfxRenderer&>(*m_Renderer);
    const auto chartsInOverlay = [&]
    {
        size_t count = 0;
        for (CGfxObject* object : m_Renderer->GetOverlayScene()->AsScene2D()->GetObjects())
            count += renderer.GetFrameChart() && object == renderer.GetFrameChart()->AsObject();
        return count;
    };
    const std::shared_ptr<IGfxObject2D> first = renderer.GetFrameChart();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetRenderPriority(), 65000u);
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_EQ(chartsInOverlay(), 1u);
    const size_t overlayObjects = m_Renderer->GetOverlayScene()->AsScene2D()->GetObjects().size();

    renderer.PrintDebugText("line", color(1, 1, 1, 1), 1.0f);
    ASSERT_TRUE(renderer.SwitchRenderer(ERendererKind::Direct3D9));
    ASSERT_TRUE(renderer.GetFrameChart());
    EXPECT_NE(renderer.GetFrameChart(), first);
    EXPECT_EQ(chartsInOverlay(), 1u);
    // The old chart left the overlay scene; the debug texts were dropped.
    EXPECT_EQ(m_Renderer->GetOverlayScene()->AsScene2D()->GetObjects().size(), overlayObjects);
    EXPECT_EQ(renderer.GetDebugTextsUsed(), 0u);
}
} // namespace
