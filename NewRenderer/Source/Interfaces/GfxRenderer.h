#pragma once

// The graphics renderer the engine talks to: one per process. It owns the
// low-level renderer (the null back end stands in when the chosen one fails),
// the buffer managers, the main window with its default viewport and the
// overlay scene, and hands out scenes, targets and drawables.

#include "Interfaces/IGfxRenderer.h"
#include "LowLevel/RendererTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class IHost;
class IRenderer;
class cTexture;
class CGfxRenderTarget;
class CGfxRenderWindow;
class CGfxViewport;
class CGfxScene2D;
class CGfxVertexBufferManager;
class CGfxIndexBufferManager;

// The engine's renderer choice (saved in configurations by number).
enum class ERendererKind : int32_t
{
    Null = 0,
    Direct3D9 = 1,
    OpenGL = 2,
    Unused = 3,
    Automatic = 4,
    Direct3D9SL = 5,
    GLSL = 6,
    Direct3D10 = 7,
    Direct3D11 = 8,
    GNMX = 9,
};

// The low-level type made for a kind; the automatic choice depends on the
// minimum shader model.
eRendererType ToRendererType(ERendererKind kind, eShaderModel minimumModel);

// The 32x32 ARGB stand-in for missing textures: a checker of two colours
// with transparent diagonals and a lettered band.
std::vector<uint32_t> MakePlaceholderPixels();

struct SGfxRendererStartup
{
    IHost* m_Host = nullptr;
    ERendererKind m_Kind = ERendererKind::Null;
    eShaderModel m_MinShaderModel = eShaderModel::SM_2_0;
    bool m_UseDepthBuffer = false;
    bool m_AllowShaderCompiler = true;
};

class CGfxRenderer final : public IGfxRenderer, public IRendererCallback
{
public:
    CGfxRenderer() = default;
    ~CGfxRenderer() override;
    CGfxRenderer(const CGfxRenderer&) = delete;
    CGfxRenderer& operator=(const CGfxRenderer&) = delete;

    // Empty when initialisation failed.
    static std::shared_ptr<IGfxRenderer> CreateInstance(const SGfxRendererStartup& startup);
    static CGfxRenderer* GetInstance() { return s_Instance; }
    // The instance's low-level renderer, or null.
    static IRenderer* GetActiveRenderSystem();

    bool Initialize(const std::shared_ptr<CGfxRenderer>& self, const SGfxRendererStartup& startup);
    bool Finalize();

    std::shared_ptr<IGfxViewport> CreateViewport() override;
    std::shared_ptr<IGfxScene2D> CreateScene2D() override;
    std::shared_ptr<IGfxRenderWindow> CreateRenderWindow() override;
    std::shared_ptr<IGfxRenderTexture> CreateRenderTexture(const std::string& name, uint32_t width,
                                                           uint32_t height, uint32_t flags) override;
    // The drawables of the later renderer work answer empty until they exist.
    std::shared_ptr<IGfxObject2D> CreateImage2D() override { return nullptr; }
    std::shared_ptr<IGfxObject2D> CreateText2D() override { return nullptr; }
    std::shared_ptr<IGfxObject2D> CreateCustom2D() override { return nullptr; }
    std::shared_ptr<IGfxObject2D> CreateParticleEmitter2D() override { return nullptr; }
    std::shared_ptr<IGfxObject2D> CreateWideImage2D() override { return nullptr; }
    std::shared_ptr<IGfxObject2D> CreateAnimatedCustom2D() override { return nullptr; }
    uint32_t CalculateHash(uint32_t group, uint32_t priority) override;
    std::shared_ptr<IGfxScene2D> GetOverlayScene() override;
    std::shared_ptr<IGfxRenderWindow> GetMainWindow() override;
    int NextId() override { return m_NextId++; }
    void SetNextId(int id) override { m_NextId = id; }

    void OnRendererEvent(int event) override;

    ERendererKind GetRendererKind() const { return m_RendererKind; }
    const std::shared_ptr<IRenderer>& GetRenderSystem() const { return m_RenderSystem; }
    const std::shared_ptr<CGfxViewport>& GetDefaultViewport() const { return m_DefaultViewport; }
    bool IsUsingDepthBuffer() const { return m_UseDepthBuffer; }
    // The 32x32 stand-in for missing textures, made on first use.
    std::shared_ptr<cTexture> GetPlaceholderTexture();
    void QueueTargetForRender(const std::shared_ptr<CGfxRenderTarget>& target);
    const std::vector<std::weak_ptr<CGfxRenderTarget>>& GetQueuedTargets() const { return m_QueuedTargets; }

private:
    bool InitLowLevelRenderer();

    std::weak_ptr<CGfxRenderer> m_Self;
    IHost* m_Host = nullptr;
    ERendererKind m_RendererKind = ERendererKind::Null;
    ERendererKind m_PreferredKind = ERendererKind::Null;
    eShaderModel m_MinShaderModel = eShaderModel::SM_2_0;
    std::shared_ptr<IRenderer> m_RenderSystem;
    std::shared_ptr<CGfxVertexBufferManager> m_VertexBufferManager;
    std::shared_ptr<CGfxIndexBufferManager> m_IndexBufferManager;
    std::vector<std::weak_ptr<CGfxRenderTarget>> m_QueuedTargets;
    bool m_FrontEndFlag = false;
    bool m_UseDepthBuffer = false;
    bool m_AllowShaderCompiler = true;
    bool m_VSync = true;
    std::shared_ptr<CGfxScene2D> m_OverlayScene;
    std::shared_ptr<CGfxRenderWindow> m_MainWindow;
    std::shared_ptr<CGfxViewport> m_DefaultViewport;
    std::shared_ptr<cTexture> m_PlaceholderTexture;
    int m_NextId = 0;
    bool m_LowLevelReady = false;

    static CGfxRenderer* s_Instance;
};
} // namespace ox
