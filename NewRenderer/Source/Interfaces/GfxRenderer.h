#pragma once

// The graphics renderer the engine talks to: one per process. It owns the
// low-level renderer (the null back end stands in when the chosen one fails),
// the buffer managers, the main window with its default viewport and the
// overlay scene, and hands out scenes, targets and drawables.

#include "Helpers/FontRecords.h"
#include "Interfaces/GfxDebugOutput.h"
#include "Interfaces/GfxRenderPass.h"
#include "Interfaces/IGfxRenderer.h"
#include "LowLevel/RendererTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ox
{
class IHost;
class IGfxCore;
class CGfxFileSystem;
class IRenderer;
class cTexture;
class CGfxRenderTarget;
class CGfxRenderWindow;
class CGfxViewport;
class CGfxScene2D;
class CGfxVertexBufferManager;
struct SGfxFontDescription;
class CGfxIndexBufferManager;
class RenderList;
class CGfxImage;
class CGfxImageManager;
class CGfxFont;
class cVertexBuffer;
class IGfxStopMotionInfo;
class IGfxImage2D;
class IGfxRenderTexture;
class CFontInfo;
class CGfxFontManager;
struct SGfxImageDesc;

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

// One tap of the separable blur: a shift in pixels and its weight.
struct SGfxBlurTap
{
    float m_Offset = 0.0f;
    float m_Weight = 0.0f;
};

struct SGfxRendererStartup
{
    IHost* m_Host = nullptr;
    // Configuration and files; none in a headless test without files.
    IGfxCore* m_Core = nullptr;
    ERendererKind m_Kind = ERendererKind::Null;
    eShaderModel m_MinShaderModel = eShaderModel::SM_2_0;
    bool m_UseDepthBuffer = false;
    bool m_AllowShaderCompiler = true;
    // A low-level renderer made already and not yet initialised (the engine
    // core's); empty: the renderer makes one for the kind.
    std::shared_ptr<IRenderer> m_RenderSystem;
};

class CGfxRenderer final : public IGfxRenderer, public IRendererCallback
{
public:
    CGfxRenderer();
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
    std::shared_ptr<IGfxObject2D> CreateImage2D() override;
    std::shared_ptr<IGfxObject2D> CreateText2D() override;
    std::shared_ptr<IGfxObject2D> CreateCustom2D() override;
    std::shared_ptr<IGfxObject2D> CreateParticleEmitter2D() override;
    std::shared_ptr<IGfxObject2D> CreateWideImage2D() override;
    std::shared_ptr<IGfxObject2D> CreateAnimatedCustom2D() override;
    std::shared_ptr<IGfxShaderCustom2D> CreateShaderCustom2D() override;
    std::shared_ptr<IGfxCustomMesh> CreateCustomMesh() override;
    std::shared_ptr<IGfxUI2D> CreateUI2D() override;
    std::shared_ptr<IGfxChart2D> CreateChart2D() override;
    void PrintDebugTextCentered(const vec2& point, const std::string& text, const color& value,
                                float scale) override;
    void PrintDebugText(const std::string& text, const color& value, float scale) override;
    void AddDebugLine(const vec2& from, const vec2& to, const color& value) override;
    bool ClearDebugOutput() override;
    bool SetDebugFlag(uint32_t bits, bool on) override;
    bool SetDebugFlags(uint32_t bits) override;
    bool ClearDebugFlags(uint32_t bits) override;
    bool ToggleDebugFlag(uint32_t bits) override;
    bool IsDebugFlagSet(uint32_t bits) const override;
    // The process-wide word of debug flags.
    static uint32_t GetDebugFlags();

    // ---- Console commands and developer output ----
    // One "renderer" console command; true only for a switch that succeeded.
    bool ExecuteCommand(const std::string& command);
    void PrintDebugTextAt(const std::string& text, const color& value, uint16_t x, uint16_t y, float scale);
    // Step 3 of the frame.
    void UpdateFrameChart();
    // Step 7 of the frame: the text panel, the column, the lines, the
    // statistics and the overdraw legend, in that order.
    void UpdateDebugLayers();
    void UpdateDebugTextBackground();
    void LayoutDebugTexts();
    void UpdateDebugLines();
    void DrawStatistics();
    void CreateOverdrawLegend();
    void CreateFrameChart();
    // What a renderer switch drops: the text pool, the lines, their
    // drawable, the legend and the chart (the text panel stays).
    void ReleaseDebugOutput();
    const std::vector<SGfxDebugText>& GetDebugTexts() const { return m_DebugTexts; }
    uint32_t GetDebugTextsUsed() const { return m_DebugTextsUsed; }
    const std::shared_ptr<IGfxObject2D>& GetFrameChart() const { return m_FrameChart; }
    const std::shared_ptr<IGfxObject2D>& GetOverdrawLegend() const { return m_OverdrawLegend; }
    const std::shared_ptr<IGfxObject2D>& GetDebugLineDrawable() const { return m_DebugLineDrawable; }
    const std::shared_ptr<IGfxObject2D>& GetDebugTextBackground() const { return m_DebugTextBackground; }
    std::shared_ptr<IGfxImage> GetImage(const std::string& name) override;
    // The image of a name, captured (its textures loaded) for as long as the
    // answered pointer or a copy of it lives.
    std::shared_ptr<CGfxImage> CaptureImage(const std::string& name);
    std::shared_ptr<IGfxFont> GetFont(const std::string& name) override;
    bool PurgeImages() override;
    // The font of a name (case ignored) from the engine core's description;
    // empty without one.
    std::shared_ptr<CGfxFont> GetFontResource(const std::string& name);
    CGfxFontManager* GetFontManager() const { return m_FontManager.get(); }
    // The font information objects alive, told of every new list of
    // character overrides (under the font lock).
    void AddFontInfo(CFontInfo* font);
    void RemoveFontInfo(CFontInfo* font);
    // Replaces the character overrides and hands them to every registered
    // font information; false when one of them refused.
    bool SetFontRecords(const std::vector<CharacterOverride>& records);
    std::vector<CharacterOverride> GetFontRecords();
    // The core's font definition of a name; false when it has none.
    static bool LookupFontDefinition(const std::string& name, SGfxFontDescription& description);
    // Publishes an image made at run time under a name; empty when the name
    // holds an image already.
    std::shared_ptr<CGfxImage> RegisterImage(const std::string& name,
                                             const std::shared_ptr<CGfxImage>& image);
    CGfxImageManager* GetImageManager() const { return m_ImageManager.get(); }
    // A stop-motion description reader from the engine core; empty without one.
    std::shared_ptr<IGfxStopMotionInfo> CreateStopMotionInfo();
    bool SwitchRenderer(ERendererKind kind) override;
    bool GetVSync() const override { return m_VSync; }
    bool SetVSync(bool vsync) override;
    bool FindDisplayMode(int maxWidth, int maxHeight, int adapter, int& width, int& height) override;
    ERendererKind GetPreferredKind() const { return m_PreferredKind; }
    uint32_t CalculateHash(uint32_t group, uint32_t priority) override;
    std::shared_ptr<IGfxScene2D> GetOverlayScene() override;
    std::shared_ptr<IGfxRenderWindow> GetMainWindow() override;
    int NextId() override { return m_NextId++; }
    void SetNextId(int id) override { m_NextId = id; }

    // ---- Smaller services ----
    // Two masks kept for the game; an index of 2 or more is ignored (and
    // reads 0).
    void SetGroupMask(uint32_t index, uint32_t mask);
    void AddGroupMaskBits(uint32_t index, uint32_t bits);
    void RemoveGroupMaskBits(uint32_t index, uint32_t bits);
    uint32_t GetGroupMask(uint32_t index) const;
    // A texture made from the description, published under the name; empty
    // without a device, for a texture the device refuses, or when the name
    // holds an image already.
    std::shared_ptr<IGfxImage> CreateImage(const std::string& name, const SGfxImageDesc& desc);
    // 32-bit ARGB pixels, width x height of them.
    std::shared_ptr<IGfxImage> CreateImageFromPixels(const std::string& name, const uint32_t* pixels,
                                                     uint32_t width, uint32_t height);
    // The size of the named image's texture; false when either is 0.
    bool GetTextureSize(const std::string& name, int& width, int& height);
    // Only a render texture can be read; the pixels are 32-bit words.
    bool ReadTargetPixels(const std::shared_ptr<IGfxRenderTarget>& target, int& width, int& height,
                          std::vector<uint32_t>& pixels);
    // Of the last completed frame.
    uint32_t GetUsedTextureMemory();
    void PaintGrabbedFrame();
    std::shared_ptr<IGfxRenderWindow> GetScreenTarget() const;
    void ResizeMainWindow(int width, int height);
    // Only in full screen: the default render target's size.
    bool GetFullScreenResolution(int& width, int& height);
    bool GetDisplayModes(std::vector<sDisplayMode>& modes);
    // Handed to the next low-level renderer before its Init; answers the
    // previous value.
    bool SetFrontEndFlag(bool flag);
    // The start-up record's renderer option: accepted and ignored.
    void SetOption(int32_t option) { (void)option; }
    // The low-level renderer's graphics-API error handling level.
    void SetGlDebugLevel(int level);
    // A DDS, PVR or ETC texture file as the engine's texture container
    // (compressed with LZ4 when asked); false when none of them reads it.
    bool ConvertToStex(const std::string& source, bool compress, std::vector<uint8_t>& output);
    bool ReservedQuery(int a, int b);
    void ReservedHookA();
    void ReservedHookB();

    // ---- Device, switching and the intermediate texture ----
    // The null back end with every resource reloaded into it; enabling goes
    // back to the preferred kind.
    bool DisableRenderer() { return SwitchRenderer(ERendererKind::Null); }
    bool EnableRenderer() { return SwitchRenderer(m_PreferredKind); }
    // The next frame disables and enables the renderer (after a resume).
    bool RequestReset()
    {
        m_ResetRequested = true;
        return true;
    }
    bool IsResetRequested() const { return m_ResetRequested; }
    // Frees unreferenced pool buffers; alsoTextures empties the texture stack.
    bool FreeUnusedResources(bool alsoTextures);
    void ReleaseDeviceResources();
    void RestoreDeviceResources();
    bool RefreshFonts();
    bool IsFullScreen() const { return m_FullScreen; }
    // Keeps the recorded state equal to what the back end really did.
    bool SetFullScreen(bool fullScreen);
    bool SetFullScreenSize(int width, int height);
    // The frame drawn at a fixed design size into "__FS_TEX__" and scaled
    // into the window (the design aspect kept unless fitToWindow).
    bool EnableIntermediateTexture(bool enable, bool fitToWindow, int width, int height);
    bool HasIntermediateTexture() const { return m_IntermediateTexture != nullptr; }
    const std::shared_ptr<IGfxImage2D>& GetIntermediateQuad() const { return m_IntermediateQuad; }
    const std::shared_ptr<IGfxImage2D>& GetOverlayCopy() const { return m_OverlayCopy; }
    // The drawable mirrored at window resolution over the scaled picture.
    void SetOverlaySource(const std::shared_ptr<IGfxImage2D>& source) { m_OverlaySource = source; }
    void SetOverlayOffset(float x, float y)
    {
        m_OverlayOffset[0] = x;
        m_OverlayOffset[1] = y;
    }
    // The render window whose requests go into the intermediate texture;
    // empty: the main window.
    bool SetScreenTarget(const std::shared_ptr<IGfxRenderTarget>& target);
    void RequestFrameGrab() { m_GrabRequest = true; }
    void RequestWindowDraw() { m_WindowDrawRequest = true; }
    bool SetGamma(float gamma)
    {
        m_Gamma = gamma;
        return true;
    }
    float GetGamma() const { return m_Gamma; }
    // Clamped to 0.1..10.
    bool SetRenderScale(float scale);
    float GetRenderScale() const { return m_RenderScale; }

    // A Gaussian of 1 to 9 taps (made odd) whose weights add up to 0.9; a
    // sigma that is not positive gives the centre tap alone.
    static std::vector<SGfxBlurTap> MakeBlurKernel(int taps, float sigma, float spacing);
    // Blurs the rectangle (left, top, right, bottom in pixels) of the named
    // image across into the temporary texture, then down into the
    // destination's rectangle; the renderer state is put back afterwards.
    bool BlurImage(const std::string& name, const float sourceRect[4],
                   const std::shared_ptr<IGfxRenderTexture>& temporary,
                   const std::shared_ptr<IGfxRenderTexture>& destination, const float destRect[4], int taps,
                   float sigma, float spacing);

    void OnRendererEvent(int event) override;

    // ---- The frame ----
    // A request without scenes is refused; empty target and viewport become
    // the main window and the default viewport.
    bool AddRenderPass(const SGfxRenderPass& pass);
    // Answers the number of requests left.
    size_t RemoveRenderPasses(uint8_t tag);
    void ClearRenderPasses() { m_Passes.clear(); }
    // Raises the frame's floor render key; false when it is not higher.
    bool RaiseMinRenderKey(uint32_t group, uint32_t priority);
    // One frame: collect, prepare once, draw the queued targets and the
    // main window, present; the requests and queue are emptied.
    bool Render();
    void DrawTarget(const std::shared_ptr<IGfxRenderTarget>& target);
    void ClearScreen(bool color, bool depth);
    // Seconds.
    float GetLastFrameTime() const;
    int TakeEndSceneTime();

    IGfxCore* GetCore() const { return m_Core; }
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
    // The placeholder texture as the image "__NO_TEX__".
    void PublishPlaceholderImage();
    // Drops every device resource, replaces the low-level renderer and
    // rebuilds; false when the new one failed (a null renderer then runs).
    bool DoResetRenderer(eRendererType type);
    void FreeRendererResources();
    RenderList* GetRenderList(uint32_t minKey);
    void ReleaseRenderList(RenderList* list);
    void EndOfFrame();
    void ServeResetRequest();
    void PrepareIntermediateTexture();
    void UpdateOverlayCopy(int width, int height);
    void RestoreOverlaySource();
    bool GrabFrame();
    // One tap's quad: the unit square with the texture rectangle (u0, v0, u1,
    // v1) and the weight as vertex alpha.
    bool WriteBlurQuad(const float uv[4], float weight);

    static constexpr size_t FRAME_TIME_COUNT = 200;

    std::weak_ptr<CGfxRenderer> m_Self;
    IHost* m_Host = nullptr;
    IGfxCore* m_Core = nullptr;
    ERendererKind m_RendererKind = ERendererKind::Null;
    ERendererKind m_PreferredKind = ERendererKind::Null;
    eShaderModel m_MinShaderModel = eShaderModel::SM_2_0;
    std::shared_ptr<IRenderer> m_RenderSystem;
    std::shared_ptr<CGfxFileSystem> m_FileSystem;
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
    std::unique_ptr<CGfxImageManager> m_ImageManager;
    std::unique_ptr<CGfxFontManager> m_FontManager;
    std::recursive_mutex m_FontLock;
    std::vector<CFontInfo*> m_FontInfos;
    std::vector<CharacterOverride> m_FontRecords;
    int m_NextId = 0;
    std::vector<SGfxRenderPass> m_Passes;
    uint32_t m_MinRenderKey = 0;
    bool m_RenderingAllowed = true;
    float m_Gamma = 1.0f;
    float m_RenderScale = 1.0f;
    bool m_ResetRequested = false;
    bool m_FullScreen = false;
    bool m_FitToWindow = true;
    int m_FullScreenWidth = 0;
    int m_FullScreenHeight = 0;
    int m_DesignWidth = 1024;
    int m_DesignHeight = 768;
    bool m_GrabRequest = false;
    bool m_WindowDrawRequest = false;
    std::weak_ptr<IGfxRenderTarget> m_ScreenTarget;
    std::weak_ptr<IGfxImage2D> m_OverlaySource;
    float m_OverlayOffset[2] = {};
    std::shared_ptr<IGfxRenderTexture> m_IntermediateTexture;
    std::shared_ptr<CGfxScene2D> m_IntermediateScene;
    std::shared_ptr<IGfxImage2D> m_IntermediateQuad;
    std::shared_ptr<IGfxImage2D> m_OverlayCopy;
    std::shared_ptr<cVertexBuffer> m_BlurQuad;
    int m_EndSceneTime = 0;
    int64_t m_PreviousCounter = 0;
    float m_FrameTimes[FRAME_TIME_COUNT] = {};
    size_t m_FrameTimeIndex = 0;
    std::vector<std::unique_ptr<RenderList>> m_RenderLists;
    size_t m_RenderListsUsed = 0;
    bool m_LowLevelReady = false;
    std::vector<SGfxDebugText> m_DebugTexts;
    uint32_t m_DebugTextsUsed = 0;
    std::shared_ptr<IGfxObject2D> m_DebugTextBackground;
    std::vector<SGfxDebugLine> m_DebugLines;
    std::shared_ptr<IGfxObject2D> m_DebugLineDrawable;
    std::shared_ptr<IGfxObject2D> m_OverdrawLegend;
    std::shared_ptr<IGfxObject2D> m_FrameChart;
    uint32_t m_GroupMasks[2] = {0xFFFFFFFF, 0xFFFFFFFF};
    // A hidden image that only measures textures.
    std::shared_ptr<IGfxImage2D> m_SizeProbe;

    static CGfxRenderer* s_Instance;
};
} // namespace ox
