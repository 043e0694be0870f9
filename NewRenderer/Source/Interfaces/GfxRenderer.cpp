#include "Interfaces/GfxRenderer.h"

#include "FileSystem/GfxFileSystem.h"
#include "Helpers/FontInfo.h"
#include "Helpers/GfxFile.h"
#include "Interfaces/2D/GfxImage2D.h"
#include "Interfaces/2D/GfxText2D.h"
#include "Interfaces/2D/GfxWideImage2D.h"
#include "Interfaces/GfxFontServices.h"
#include "Interfaces/GfxObject.h"
#include "Interfaces/GfxRenderTarget.h"
#include "Interfaces/GfxScene.h"
#include "Interfaces/GfxViewport.h"
#include "Interfaces/IGfxCore.h"
#include "Interfaces/Resources/GfxFont.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/Texture.h"
#include "LowLevelManagers/IndexBufferManager.h"
#include "LowLevelManagers/VertexBufferManager.h"
#include "Platform/Host.h"
#include "ResourceManagers/FontManager.h"
#include "ResourceManagers/ImageManager.h"
#include "Resources/RenderList.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <vector>

namespace ox
{
CGfxRenderer* CGfxRenderer::s_Instance = nullptr;

namespace
{
constexpr uint32_t TEXTURE_MEMORY_BUDGET = 0x3F00000;

// Columns of the placeholder's lettering points, rows 1 to 5 of its
// seven-row band.
const std::vector<int> kLettering[5] = {
    {2, 6, 9, 10, 15, 16, 17, 18, 19, 21, 22, 23, 25, 29},
    {2, 3, 6, 8, 11, 17, 21, 26, 28},
    {2, 4, 6, 8, 11, 17, 21, 22, 27},
    {2, 5, 6, 8, 11, 17, 21, 26, 28},
    {2, 6, 9, 10, 17, 21, 22, 23, 25, 29},
};

bool IsLetteringPoint(int row, int column)
{
    if (row < 2 || row > 29)
        return false;
    const int bandRow = (row - 2) % 7;
    if (bandRow < 1 || bandRow > 5)
        return false;
    for (int c : kLettering[bandRow - 1])
        if (c == column)
            return true;
    return false;
}

uint32_t Argb(float r, float g, float b, float a)
{
    const auto byte = [](float v) { return static_cast<uint32_t>(v * 255.0f); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}
} // namespace

eRendererType ToRendererType(ERendererKind kind, eShaderModel minimumModel)
{
    switch (kind)
    {
    case ERendererKind::Null:
        return eRendererType::RT_NULL;
    case ERendererKind::Direct3D9:
        return eRendererType::RT_DIRECT3D9;
    case ERendererKind::OpenGL:
        return eRendererType::RT_OPENGL;
    case ERendererKind::Direct3D10:
        return eRendererType::RT_DIRECT3D10;
    case ERendererKind::Direct3D11:
        return eRendererType::RT_DIRECT3D11;
    default:
        return minimumModel >= eShaderModel::SM_4_0 ? eRendererType::RT_DIRECT3D11
                                                    : eRendererType::RT_DIRECT3D9;
    }
}

std::vector<uint32_t> MakePlaceholderPixels()
{
    std::vector<uint32_t> pixels(32 * 32);
    for (int r = 0; r < 32; ++r)
    {
        for (int c = 0; c < 32; ++c)
        {
            uint32_t& pixel = pixels[static_cast<size_t>(r * 32 + c)];
            if (IsLetteringPoint(r, c))
                pixel = Argb(0.5f, 0.0f, 0.8f, 1.0f);
            else if ((r + c) % 5 == 0)
                pixel = 0;
            else if ((r + c) % 2 == 1)
                pixel = Argb(0.3f, 1.0f, 0.3f, 1.0f);
            else
                pixel = Argb(1.0f, 0.3f, 0.3f, 1.0f);
        }
    }
    return pixels;
}

std::shared_ptr<IGfxRenderer> CGfxRenderer::CreateInstance(const SGfxRendererStartup& startup)
{
    auto renderer = std::make_shared<CGfxRenderer>();
    if (!renderer->Initialize(renderer, startup))
        return nullptr;
    return renderer;
}

IRenderer* CGfxRenderer::GetActiveRenderSystem()
{
    return s_Instance ? s_Instance->m_RenderSystem.get() : nullptr;
}

CGfxRenderer::CGfxRenderer()
    : m_ImageManager(std::make_unique<CGfxImageManager>()), m_FontManager(std::make_unique<CGfxFontManager>())
{
}

CGfxRenderer::~CGfxRenderer()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool CGfxRenderer::Initialize(const std::shared_ptr<CGfxRenderer>& self, const SGfxRendererStartup& startup)
{
    if (s_Instance)
        return false;
    m_Self = self;
    s_Instance = this;
    CGfxResource::SetRendererFinalizing(false);
    m_Host = startup.m_Host;
    m_Core = startup.m_Core;
    m_RendererKind = m_PreferredKind = startup.m_Kind;
    m_MinShaderModel = startup.m_MinShaderModel;
    m_UseDepthBuffer = startup.m_UseDepthBuffer;
    m_AllowShaderCompiler = startup.m_AllowShaderCompiler;
    if (m_Core)
        m_Core->GetConfigBool("AllowShaderCompiler", m_AllowShaderCompiler);

    m_FileSystem = std::make_shared<CGfxFileSystem>();
    CGfxFileSystem::SetInstance(m_FileSystem);
    // The low-level renderer's texture files come through the renderer file
    // system.
    SetGfxFileOpener(
        [](const char* name, bool flag) -> std::shared_ptr<IStream>
        {
            const std::shared_ptr<CGfxFileSystem> files = CGfxFileSystem::GetInstance();
            const std::shared_ptr<CGfxStream> stream = files && name ? files->Open(name, flag) : nullptr;
            return stream ? stream->m_Stream : nullptr;
        });
    m_VertexBufferManager = std::make_shared<CGfxVertexBufferManager>();
    CGfxVertexBufferManager::SetInstance(m_VertexBufferManager);
    m_IndexBufferManager = std::make_shared<CGfxIndexBufferManager>();
    CGfxIndexBufferManager::SetInstance(m_IndexBufferManager);

    m_RenderSystem = startup.m_RenderSystem
                         ? startup.m_RenderSystem
                         : cRendererFactory::CreateRenderer(ToRendererType(m_RendererKind, m_MinShaderModel),
                                                            m_MinShaderModel);
    if (!m_RenderSystem)
    {
        OX_LOG_ERROR("CGfxRenderer::Initialize", 0, "RenderSystem failed to create!");
        return false;
    }
    if (!InitLowLevelRenderer())
    {
        // The game goes on without a device.
        m_RenderSystem = cRendererFactory::CreateRenderer(eRendererType::RT_NULL, m_MinShaderModel);
        if (!m_RenderSystem || !InitLowLevelRenderer())
        {
            OX_LOG_ERROR("CGfxRenderer::Initialize", 0, "RenderSystem failed to init!");
            return false;
        }
    }

    m_VertexBufferManager->SetRenderer(m_RenderSystem.get());
    m_IndexBufferManager->SetRenderer(m_RenderSystem.get());

    m_MainWindow = std::make_shared<CGfxRenderWindow>();
    m_MainWindow->SetSelf(m_MainWindow);
    m_MainWindow->SetOverlayEnabled(true);
    m_DefaultViewport = std::make_shared<CGfxViewport>();
    m_OverlayScene = std::make_shared<CGfxScene2D>();
    m_OverlayScene->m_Filtered = false;
    m_PreviousCounter = Util::GetPerformanceCounter();
    CreateFrameChart();
    PublishPlaceholderImage();
    return true;
}

void CGfxRenderer::PublishPlaceholderImage()
{
    if (const std::shared_ptr<cTexture> texture = m_ImageManager ? GetPlaceholderTexture() : nullptr)
        m_ImageManager->RegisterImage("__NO_TEX__", CGfxImage::CreateFromTexture(texture, 32, 32));
}

bool CGfxRenderer::InitLowLevelRenderer()
{
    m_RenderSystem->SetCallback(m_Self.lock());
    OsWinData window;
    window.UseDepthBuffer = m_UseDepthBuffer;
    window.AllowShaderCompiler = m_AllowShaderCompiler;
    window.ShaderModel = m_MinShaderModel;
    window.Window = m_Host ? m_Host->GetWindowHandle() : nullptr;
    m_RenderSystem->SetFrontEndFlag(m_FrontEndFlag);
    const int width = m_Host ? m_Host->GetClientWidth() : 0;
    const int height = m_Host ? m_Host->GetClientHeight() : 0;
    if (!m_RenderSystem->Init(window, width, height))
    {
        OX_LOG_ERROR("CGfxRenderer::InitLowLevelRenderer", 0, "RenderSystem failed to init!");
        m_RenderSystem.reset();
        return false;
    }
    m_RenderSystem->SetTextureMemoryBudget(TEXTURE_MEMORY_BUDGET);
    m_RenderSystem->SetVSync(m_VSync);
    m_LowLevelReady = true;
    return true;
}

bool CGfxRenderer::Finalize()
{
    const char* function = "CGfxRenderer::Finalize";
    // Captures dropped from now on must not touch a device that is going away.
    CGfxResource::SetRendererFinalizing(true);
    OX_LOG_INFO(function, 0, "Destroying Renderer internals...");
    if (m_IntermediateQuad)
        m_IntermediateQuad->Unload();
    if (m_IntermediateTexture)
        m_IntermediateTexture->ReleaseResources();
    if (m_OverlayCopy)
        m_OverlayCopy->Unload();
    m_QueuedTargets.clear();
    m_ScreenTarget.reset();
    m_OverlaySource.reset();
    m_IntermediateTexture.reset();
    m_IntermediateQuad.reset();
    m_OverlayCopy.reset();
    m_BlurQuad.reset();
    m_OverdrawLegend.reset();
    m_FrameChart.reset();
    m_SizeProbe.reset();
    m_PlaceholderTexture.reset();
    OX_LOG_INFO(function, 0, "...OK");
    // Font pages capture images: the fonts go first.
    m_FontManager.reset();
    OX_LOG_INFO(function, 0, "...OK");
    m_ImageManager.reset();
    OX_LOG_INFO(function, 0, "...OK");
    OX_LOG_INFO(function, 0, "Destroying Renderer FileSystem...");
    SetGfxFileOpener(nullptr);
    m_FileSystem.reset();
    OX_LOG_INFO(function, 0, "...OK");
    OX_LOG_INFO(function, 0, "Destroying IndexBufferManager...");
    m_IndexBufferManager.reset();
    OX_LOG_INFO(function, 0, "...OK");
    OX_LOG_INFO(function, 0, "Destroying VertexBufferManager...");
    m_VertexBufferManager.reset();
    OX_LOG_INFO(function, 0, "...OK");
    OX_LOG_INFO(function, 0, "Shutting down RenderSystem...");
    if (m_RenderSystem)
        m_RenderSystem->Shutdown();
    OX_LOG_INFO(function, 0, "...OK");
    OX_LOG_INFO(function, 0, "Destroying RenderSystem...");
    m_RenderSystem.reset();
    OX_LOG_INFO(function, 0, "...OK");
    m_OverlayScene.reset();
    m_IntermediateScene.reset();
    OX_LOG_INFO(function, 0, "Renderer finalized cleanly");
    if (s_Instance == this)
        s_Instance = nullptr;
    return true;
}

std::shared_ptr<IGfxObject2D> CGfxRenderer::CreateImage2D()
{
    return std::static_pointer_cast<IGfxImage2D>(std::make_shared<CGfxImage2D>());
}

std::shared_ptr<IGfxObject2D> CGfxRenderer::CreateWideImage2D()
{
    return std::static_pointer_cast<IGfxWideImage2D>(std::make_shared<CGfxWideImage2D>());
}

std::shared_ptr<IGfxObject2D> CGfxRenderer::CreateText2D()
{
    return std::static_pointer_cast<IGfxText2D>(std::make_shared<CGfxText2D>());
}

std::shared_ptr<IGfxFont> CGfxRenderer::GetFont(const std::string& name)
{
    return GetFontResource(name);
}

bool CGfxRenderer::PurgeImages()
{
    // Only images: a font's entry stays so its instance is not loaded again.
    if (m_ImageManager)
        m_ImageManager->PurgeUnused();
    return true;
}

std::shared_ptr<CGfxFont> CGfxRenderer::GetFontResource(const std::string& name)
{
    return m_FontManager ? m_FontManager->GetLocked(name) : nullptr;
}

std::shared_ptr<IGfxImage> CGfxRenderer::GetImage(const std::string& name)
{
    return m_ImageManager ? m_ImageManager->GetLocked(name) : nullptr;
}

std::shared_ptr<CGfxImage> CGfxRenderer::CaptureImage(const std::string& name)
{
    const std::shared_ptr<CGfxResource> handle =
        m_ImageManager ? m_ImageManager->CaptureByName(name) : nullptr;
    // Shares the capture's control block: holding the pointer holds the capture.
    return handle ? std::shared_ptr<CGfxImage>(handle, handle->AsImage()) : nullptr;
}

void CGfxRenderer::AddFontInfo(CFontInfo* font)
{
    if (!font)
        return;
    std::lock_guard lock(m_FontLock);
    m_FontInfos.push_back(font);
}

void CGfxRenderer::RemoveFontInfo(CFontInfo* font)
{
    std::lock_guard lock(m_FontLock);
    m_FontInfos.erase(std::remove(m_FontInfos.begin(), m_FontInfos.end(), font), m_FontInfos.end());
}

bool CGfxRenderer::SetFontRecords(const std::vector<CharacterOverride>& records)
{
    bool ok = true;
    {
        std::lock_guard lock(m_FontLock);
        m_FontRecords = records;
        for (CFontInfo* font : m_FontInfos)
            ok = font->OverrideCharacters(m_FontRecords) && ok;
    }
    // Outside the lock: the fonts it syncs may register font information.
    if (m_FontManager)
        m_FontManager->SyncAllInstances();
    return ok;
}

bool CGfxRenderer::LookupFontDefinition(const std::string& name, SGfxFontDescription& description)
{
    const SGfxFontServices& services = GfxFontServices();
    return services.m_LookupFontDefinition && services.m_LookupFontDefinition(name, description);
}

std::vector<CharacterOverride> CGfxRenderer::GetFontRecords()
{
    std::lock_guard lock(m_FontLock);
    return m_FontRecords;
}

std::shared_ptr<CGfxImage> CGfxRenderer::RegisterImage(const std::string& name,
                                                       const std::shared_ptr<CGfxImage>& image)
{
    return m_ImageManager ? m_ImageManager->RegisterImage(name, image) : nullptr;
}

std::shared_ptr<IGfxStopMotionInfo> CGfxRenderer::CreateStopMotionInfo()
{
    return m_Core ? m_Core->CreateStopMotionInfo() : nullptr;
}

std::shared_ptr<IGfxViewport> CGfxRenderer::CreateViewport()
{
    return std::make_shared<CGfxViewport>();
}

std::shared_ptr<IGfxScene2D> CGfxRenderer::CreateScene2D()
{
    return std::make_shared<CGfxScene2D>();
}

std::shared_ptr<IGfxRenderWindow> CGfxRenderer::CreateRenderWindow()
{
    auto window = std::make_shared<CGfxRenderWindow>();
    window->SetSelf(window);
    return window;
}

std::shared_ptr<IGfxRenderTexture> CGfxRenderer::CreateRenderTexture(const std::string& name, uint32_t width,
                                                                     uint32_t height, uint32_t flags)
{
    auto texture =
        std::make_shared<CGfxRenderTexture>(name, width, height, (flags & 1) != 0, m_UseDepthBuffer);
    texture->SetSelf(texture);
    return texture;
}

uint32_t CGfxRenderer::CalculateHash(uint32_t group, uint32_t priority)
{
    return ox::CalculateHash(group, priority);
}

std::shared_ptr<IGfxScene2D> CGfxRenderer::GetOverlayScene()
{
    return m_OverlayScene;
}

std::shared_ptr<IGfxRenderWindow> CGfxRenderer::GetMainWindow()
{
    return m_MainWindow;
}

bool CGfxRenderer::SwitchRenderer(ERendererKind kind)
{
    if (kind == m_RendererKind && m_RenderSystem)
        return true;
    if (!DoResetRenderer(ToRendererType(kind, m_MinShaderModel)))
        return false;
    m_RendererKind = kind;
    if (kind != ERendererKind::Null)
        m_PreferredKind = kind;
    return true;
}

bool CGfxRenderer::SetVSync(bool vsync)
{
    if (vsync == m_VSync || !m_RenderSystem)
        return false;
    m_VSync = vsync;
    m_RenderSystem->SetVSync(vsync);
    return true;
}

bool CGfxRenderer::FindDisplayMode(int maxWidth, int maxHeight, int adapter, int& width, int& height)
{
    std::vector<sDisplayMode> modes;
    if (!m_RenderSystem || !m_RenderSystem->GetDisplayModes(modes) || modes.empty())
        return false;
    std::stable_sort(modes.begin(), modes.end(),
                     [](const sDisplayMode& a, const sDisplayMode& b)
                     { return a.m_Width != b.m_Width ? a.m_Width > b.m_Width : a.m_Height > b.m_Height; });
    for (const sDisplayMode& mode : modes)
        if (mode.m_Width <= static_cast<uint32_t>(std::max(maxWidth, 0)) &&
            mode.m_Height <= static_cast<uint32_t>(std::max(maxHeight, 0)) && mode.m_Adapter == adapter)
        {
            width = static_cast<int>(mode.m_Width);
            height = static_cast<int>(mode.m_Height);
            return true;
        }
    return false;
}

void CGfxRenderer::FreeRendererResources()
{
    CGfxObject::ReleaseAllBuffers();
    ReleaseDebugOutput();
    if (m_FontManager)
        m_FontManager->FreeAll();
    if (m_ImageManager)
        m_ImageManager->FreeAll();
    m_PlaceholderTexture.reset();
    m_BlurQuad.reset();
    CGfxRenderTarget::ReleaseAllTargets();
    m_IndexBufferManager->Clear();
    m_VertexBufferManager->Clear();
}

bool CGfxRenderer::DoResetRenderer(eRendererType type)
{
    const char* function = "CGfxRenderer::DoResetRenderer";
    const bool wasFullScreen = m_FullScreen;
    if (wasFullScreen)
        SetFullScreen(false);
    OX_LOG_INFO(function, 0, "Switching low level renderer ...");
    FreeRendererResources();
    OX_LOG_INFO(function, 0, "Rederer resources freed");
    if (m_RenderSystem)
    {
        m_RenderSystem->Shutdown();
        m_RenderSystem.reset();
    }
    m_VertexBufferManager->SetRenderer(nullptr);
    m_IndexBufferManager->SetRenderer(nullptr);
    OX_LOG_INFO(function, 0, "Low level renderer finalized");
    m_FullScreen = false;
    m_LowLevelReady = false;
    m_RenderSystem = cRendererFactory::CreateRenderer(type, m_MinShaderModel);
    if (!m_RenderSystem)
        return false;
    bool placeholder = false;
    if (!InitLowLevelRenderer())
    {
        OX_LOG_ERROR(function, 0, "Renderer initialized failed - attempt to create null as placeholder");
        placeholder = true;
        m_RenderSystem = cRendererFactory::CreateRenderer(eRendererType::RT_NULL, m_MinShaderModel);
        if (!m_RenderSystem || !InitLowLevelRenderer())
            return false;
    }
    m_VertexBufferManager->SetRenderer(m_RenderSystem.get());
    m_IndexBufferManager->SetRenderer(m_RenderSystem.get());
    OX_LOG_INFO(function, 0, "New low level renderer initialized OK");
    RefreshFonts();
    CGfxRenderTarget::RestoreAllTargets();
    if (m_ImageManager)
    {
        m_ImageManager->RestoreAll();
        m_ImageManager->UnbindByName("__NO_TEX__");
        PublishPlaceholderImage();
    }
    if (m_FontManager)
        m_FontManager->RestoreAll();
    CGfxObject::RestoreAllBuffers();
    CreateFrameChart();
    OX_LOG_INFO(function, 0, "New rederer resources loaded");
    if (m_IntermediateTexture)
    {
        OX_LOG_DEBUG(function, 0, "## Recreate intermediate texture ##");
        const int width = m_DesignWidth;
        const int height = m_DesignHeight;
        EnableIntermediateTexture(false, m_FitToWindow, width, height);
        EnableIntermediateTexture(true, m_FitToWindow, width, height);
    }
    CGfxObject::ForceReloadVB();
    OX_LOG_INFO(function, 0, "Vertex data reloaded");
    if (wasFullScreen)
        SetFullScreen(true);
    if (placeholder)
    {
        OX_LOG_ERROR(function, 0,
                     "Placeholder renderer initialized ok, but reset operation is still considered failure");
        return false;
    }
    return true;
}

void CGfxRenderer::OnRendererEvent(int event)
{
    // The device was reset: fonts rebuild their glyph pages and captured ones
    // take a changed description (images hold no device data of their own);
    // every drawable rebuilds its buffers.
    if (event != 1 || !m_LowLevelReady)
        return;
    if (m_FontManager)
    {
        m_FontManager->SyncAllInstances();
        m_FontManager->RefreshCaptured();
    }
    if (m_ImageManager)
        m_ImageManager->RefreshCaptured();
    CGfxObject::ReleaseAllBuffers();
    CGfxObject::RestoreAllBuffers();
}

std::shared_ptr<cTexture> CGfxRenderer::GetPlaceholderTexture()
{
    if (m_PlaceholderTexture || !m_RenderSystem)
        return m_PlaceholderTexture;
    const std::vector<uint32_t> pixels = MakePlaceholderPixels();
    sTextureDesc desc;
    desc.m_Data = pixels.data();
    desc.m_DataSize = static_cast<uint32_t>(pixels.size() * sizeof(uint32_t));
    desc.m_InternalFormat = IF_A8R8G8B8;
    desc.m_Usage = 2;
    desc.m_Width = 32;
    desc.m_Height = 32;
    m_PlaceholderTexture = m_RenderSystem->CreateTexture(desc);
    return m_PlaceholderTexture;
}

void CGfxRenderer::QueueTargetForRender(const std::shared_ptr<CGfxRenderTarget>& target)
{
    m_QueuedTargets.push_back(target);
}
} // namespace ox
