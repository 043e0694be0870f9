// The graphics renderer's device side: releasing and restoring device
// resources, full screen, the automatic reset and the intermediate texture
// with its overlay copy.

#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/GfxObject.h"
#include "Interfaces/GfxRenderTarget.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/GfxScene.h"
#include "Interfaces/Resources/GfxFont.h"
#include "Interfaces/Resources/GfxImage.h"
#include "Interfaces/Resources/RendererUtils.h"
#include "LowLevel/RenderTarget.h"
#include "LowLevel/Renderer.h"
#include "LowLevelManagers/IndexBufferManager.h"
#include "LowLevelManagers/VertexBufferManager.h"
#include "ResourceManagers/FontManager.h"
#include "ResourceManagers/ImageManager.h"
#include "Utilities/Log.h"
#include "Utilities/MathOps.h"

#include <algorithm>

namespace ox
{
namespace
{
constexpr const char* kIntermediateName = "__FS_TEX__";

const char* BoolText(bool value)
{
    return value ? "true" : "false";
}
} // namespace

bool CGfxRenderer::FreeUnusedResources(bool alsoTextures)
{
    if (m_VertexBufferManager)
        m_VertexBufferManager->FreeUnreferenced();
    if (m_IndexBufferManager)
        m_IndexBufferManager->FreeUnreferenced();
    if (m_RenderSystem && alsoTextures)
    {
        // A budget of 0 empties the texture stack.
        const uint32_t budget = m_RenderSystem->GetTextureMemoryBudget();
        m_RenderSystem->SetTextureMemoryBudget(0);
        m_RenderSystem->SetTextureMemoryBudget(budget);
    }
    return true;
}

void CGfxRenderer::ReleaseDeviceResources()
{
    CGfxObject::ReleaseAllBuffers();
    if (m_ImageManager)
        m_ImageManager->FreeAll();
    if (m_FontManager)
        m_FontManager->FreeAll();
}

void CGfxRenderer::RestoreDeviceResources()
{
    if (m_FontManager)
        m_FontManager->RestoreAll();
    if (m_ImageManager)
        m_ImageManager->RestoreAll();
    CGfxObject::RestoreAllBuffers();
}

bool CGfxRenderer::RefreshFonts()
{
    // Fonts in use re-read their descriptions and rebuild their pages.
    if (m_FontManager)
        m_FontManager->RefreshCaptured();
    return true;
}

bool CGfxRenderer::SetRenderScale(float scale)
{
    // NaN counts as the smallest scale.
    m_RenderScale = scale >= 0.1f ? std::min(scale, 10.0f) : 0.1f;
    return true;
}

bool CGfxRenderer::SetFullScreenSize(int width, int height)
{
    m_FullScreenWidth = width;
    m_FullScreenHeight = height;
    OX_LOG_DEBUG("CGfxRenderer::SetFullScreenSize", 0, "SetFullScreenSize: (%d, %d)", width, height);
    return true;
}

bool CGfxRenderer::SetFullScreen(bool fullScreen)
{
    const char* function = "CGfxRenderer::SetFullScreen";
    OX_LOG_DEBUG(function, 0, "SetFullScreen(%s)", BoolText(fullScreen));
    if (fullScreen == m_FullScreen)
        return true;
    m_FullScreen = fullScreen;
    if (!m_RenderSystem)
        return false;
    m_RenderingAllowed = false;
    if (fullScreen)
        m_RenderSystem->SetFullScreen(true, m_FullScreenWidth, m_FullScreenHeight);
    else
        m_RenderSystem->SetFullScreen(false);
    if (m_RenderSystem->IsFullScreen() != m_FullScreen)
    {
        if (m_RenderSystem->IsResetRequired())
        {
            OX_LOG_WARNING(function, 0, "Renderer require reset");
            m_FullScreen = false;
            // The running back end's own type, not a fixed one.
            if (DoResetRenderer(m_RenderSystem->GetRendererType()) && m_RenderSystem)
            {
                OX_LOG_INFO(function, 0, "Renderer reset succeded");
                m_FullScreen = fullScreen;
                m_RenderSystem->SetFullScreen(fullScreen, m_FullScreenWidth, m_FullScreenHeight);
            }
        }
        if (!m_RenderSystem || m_RenderSystem->IsFullScreen() != m_FullScreen)
        {
            m_FullScreen = m_RenderSystem && m_RenderSystem->IsFullScreen();
            m_RenderingAllowed = true;
            OX_LOG_ERROR(function, 0, "EnableFullscreen failed changing to %s", BoolText(fullScreen));
            return false;
        }
    }
    const std::shared_ptr<cRenderTarget> screen = m_RenderSystem->GetDefaultRenderTarget();
    const int width = screen ? static_cast<int>(screen->GetWidth()) : 0;
    const int height = screen ? static_cast<int>(screen->GetHeight()) : 0;
    if (m_FullScreen)
        OX_LOG_INFO(function, 0, "Changed to fullscreen mode with resolution %dx%d, desired res was %dx%d",
                    width, height, m_FullScreenWidth, m_FullScreenHeight);
    else
        OX_LOG_INFO(function, 0, "Changed to window mode with resolution %dx%d", width, height);
    m_RenderingAllowed = true;
    return true;
}

bool CGfxRenderer::SetScreenTarget(const std::shared_ptr<IGfxRenderTarget>& target)
{
    // Only a render window can stand for the screen.
    m_ScreenTarget = std::dynamic_pointer_cast<IGfxRenderWindow>(target);
    return true;
}

bool CGfxRenderer::EnableIntermediateTexture(bool enable, bool fitToWindow, int width, int height)
{
    const char* function = "CGfxRenderer::EnableIntermediateTexture";
    if (m_IntermediateTexture && (!enable || width != m_DesignWidth || height != m_DesignHeight))
    {
        OX_LOG_DEBUG(function, 0, "## Destroy intermediate texture (%dx%d) ##", m_DesignWidth,
                     m_DesignHeight);
        if (m_IntermediateQuad)
            m_IntermediateQuad->Unload();
        m_IntermediateTexture->ReleaseResources();
        m_IntermediateTexture.reset();
        m_OverlayCopy.reset();
        m_IntermediateQuad.reset();
        m_IntermediateScene.reset();
        m_DesignWidth = m_DesignHeight = 0;
    }
    m_FitToWindow = fitToWindow;
    if (!enable || m_IntermediateTexture)
        return true;
    m_DesignWidth = width;
    m_DesignHeight = height;
    OX_LOG_DEBUG(function, 0, "## Create intermediate texture (%dx%d) fit to window: %d ##", width, height,
                 fitToWindow ? 1 : 0);
    const auto teardown = [&]
    {
        // Keep what was made so far in place for the tear-down.
        EnableIntermediateTexture(false, fitToWindow, width, height);
        return false;
    };
    if (width <= 0 || height <= 0)
    {
        m_DesignWidth = m_DesignHeight = 0;
        return false;
    }
    m_IntermediateTexture = CreateRenderTexture(kIntermediateName, static_cast<uint32_t>(width),
                                                static_cast<uint32_t>(height), 0);
    if (!m_IntermediateTexture || !m_IntermediateTexture->LoadResources())
        return teardown();
    // The quad shows the render texture through an image of its name.
    const CGfxRenderTarget* target = m_IntermediateTexture->AsRenderTarget();
    const std::shared_ptr<cRenderTarget> lowLevel = target ? target->GetLowLevelTarget() : nullptr;
    if (lowLevel)
        RegisterImage(kIntermediateName,
                      CGfxImage::CreateFromTexture(lowLevel->GetColorTexture(), static_cast<float>(width),
                                                   static_cast<float>(height)));
    m_IntermediateQuad = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
    m_OverlayCopy = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
    m_IntermediateScene = std::dynamic_pointer_cast<CGfxScene2D>(CreateScene2D());
    if (!m_IntermediateQuad || !m_OverlayCopy || !m_IntermediateScene)
        return teardown();
    m_IntermediateQuad->SetImageName(kIntermediateName);
    m_IntermediateQuad->Load();
    m_IntermediateQuad->SetRenderGroup(0);
    m_IntermediateQuad->SetAlphaMode(static_cast<EGfxAlphaMode::TYPE>(0));
    m_OverlayCopy->Load();
    m_OverlayCopy->SetRenderGroup(15);
    m_OverlayCopy->SetRenderPriority(2);
    m_OverlayCopy->SetVisible(false);
    m_IntermediateScene->AddObject(m_IntermediateQuad);
    m_IntermediateScene->AddObject(m_OverlayCopy);
    m_IntermediateScene->m_Filtered = false;
    return true;
}

void CGfxRenderer::ServeResetRequest()
{
    const char* function = "CGfxRenderer::Render";
    OX_LOG_WARNING(function, 0, "Auto reset request");
    if (m_RenderSystem && m_RenderSystem->GetRendererType() != eRendererType::RT_NULL)
    {
        DisableRenderer();
        OX_LOG_WARNING(function, 0, "Renderer disabled");
    }
    if (!m_RenderSystem || m_RenderSystem->GetRendererType() == eRendererType::RT_NULL)
    {
        EnableRenderer();
        OX_LOG_WARNING(function, 0, "Renderer enabled");
    }
    // Retried next frame until a real kind runs again.
    if (m_PreferredKind != ERendererKind::Null && m_RendererKind != ERendererKind::Null)
        m_ResetRequested = false;
}

void CGfxRenderer::PrepareIntermediateTexture()
{
    std::shared_ptr<IGfxRenderTarget> screen = m_ScreenTarget.lock();
    if (!screen)
        screen = m_MainWindow;
    const CGfxRenderTarget* screenBase = screen ? screen->AsRenderTarget() : nullptr;
    const std::shared_ptr<IGfxRenderTarget> intermediate = m_IntermediateTexture;
    for (SGfxRenderPass& pass : m_Passes)
        if (screenBase && pass.Target && pass.Target->AsRenderTarget() == screenBase)
            pass.Target = intermediate;
    m_IntermediateTexture->QueueForRender();
    SGfxRenderPass shown;
    shown.Target = m_MainWindow;
    shown.Viewport = m_DefaultViewport;
    shown.Scenes = {m_IntermediateScene};
    m_Passes.push_back(std::move(shown));

    const std::shared_ptr<cRenderTarget> window = m_RenderSystem->GetDefaultRenderTarget();
    const float screenWidth = window ? static_cast<float>(static_cast<uint16_t>(window->GetWidth())) : 0.0f;
    const float screenHeight = window ? static_cast<float>(static_cast<uint16_t>(window->GetHeight())) : 0.0f;
    float width = screenWidth;
    float height = screenHeight;
    if (!m_FitToWindow && m_DesignHeight > 0 && screenHeight > 0.0f)
    {
        // Pillar- or letter-boxed to the design aspect.
        const float aspect = static_cast<float>(m_DesignWidth) / static_cast<float>(m_DesignHeight);
        if (screenWidth / screenHeight > aspect)
            width = static_cast<float>(RoundToInt(screenHeight * aspect));
        else
            height = static_cast<float>(RoundToInt(screenWidth / aspect));
    }
    const int w = static_cast<int>(width * m_RenderScale);
    const int h = static_cast<int>(height * m_RenderScale);
    m_IntermediateQuad->SetSize(static_cast<float>(w), static_cast<float>(h));
    m_IntermediateQuad->SetAbsoluteTransform(CreateTranslation(
        (screenWidth - static_cast<float>(w)) * 0.5f, (screenHeight - static_cast<float>(h)) * 0.5f, 0.0f));
    UpdateOverlayCopy(w, h);
}

void CGfxRenderer::UpdateOverlayCopy(int width, int height)
{
    const std::shared_ptr<IGfxImage2D> source = m_OverlaySource.lock();
    CGfxObject2D* source2D = source ? source->AsObject2D() : nullptr;
    if (!source2D || !source->AsImage2D() || !source->IsVisible() || !m_OverlayCopy || m_DesignWidth <= 0 ||
        m_DesignHeight <= 0)
        return;
    source->SetVisible(false);
    m_OverlayCopy->SetVisible(true);
    const float sx = static_cast<float>(width) / static_cast<float>(m_DesignWidth);
    const float sy = static_cast<float>(height) / static_cast<float>(m_DesignHeight);
    const float ox = m_OverlayOffset[0];
    const float oy = m_OverlayOffset[1];
    m_OverlayCopy->SetAbsoluteTransform(source2D->GetWorldTransform() * CreateTranslation(ox, oy, 0.0f) *
                                        CreateScale(sx, sy, 1.0f) *
                                        CreateTranslation(-sx * ox, -sy * oy, 0.0f));
    m_OverlayCopy->SetAlphaMode(static_cast<EGfxAlphaMode::TYPE>(1));
    m_OverlayCopy->SetColor(source->GetColor());
    m_OverlayCopy->SetImageName(source->GetImageName());
    m_OverlayCopy->SetSize(source->GetWidth(), source->GetHeight());
    m_OverlayCopy->SetFrame(source->GetCurrentFrame());
}

void CGfxRenderer::RestoreOverlaySource()
{
    const std::shared_ptr<IGfxImage2D> source = m_OverlaySource.lock();
    if (source && m_OverlayCopy && m_OverlayCopy->IsVisible())
    {
        source->SetVisible(true);
        m_OverlayCopy->SetVisible(false);
    }
}

bool CGfxRenderer::GrabFrame()
{
    if (!m_RenderSystem)
        return false;
    if (m_IntermediateTexture)
        return m_RenderSystem->GrabFrame(m_DesignWidth, m_DesignHeight);
    return m_RenderSystem->GrabFrame(static_cast<int>(m_MainWindow->GetWidth()),
                                     static_cast<int>(m_MainWindow->GetHeight()));
}
} // namespace ox
