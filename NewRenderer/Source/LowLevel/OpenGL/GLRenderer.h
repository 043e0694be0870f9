#pragma once

// The OpenGL 3.3 core device back end. OsWinData::Window is an SDL_Window made
// with SDL_WINDOW_OPENGL after SetWindowAttributes. Every draw goes through a
// state shader generated as GLSL from the texture-stage state; state reaches
// GL lazily, compared with a cache of what GL holds. GL is only called on the
// thread that ran Init.

#include "LowLevel/RendererCommon.h"
#include "LowLevel/StateShader.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct SDL_Window;

namespace ox
{
class cGLTexture;
class cGLRenderTarget;
class cGLRenderTexture;
class cGLShader;

class cGLRenderer : public cRendererCommon
{
public:
    cGLRenderer();
    ~cGLRenderer() override;

    // Sets the context attributes (3.3 core, depth 24, stencil 8); call before
    // the window is made.
    static void SetWindowAttributes();

    bool Init(const OsData& window, int width, int height) override;
    bool Shutdown() override;
    const char* GetName() override { return "OpenGL"; }
    bool GetDisplayModes(std::vector<sDisplayMode>& modes) override;
    bool SetFullScreen(bool fullScreen, int width, int height) override;
    bool SetFullScreen(bool fullScreen) override;
    bool SetVSync(bool vsync) override;
    bool IsResetRequired() override { return false; }
    void Clear(bool color, bool depth) override;
    bool BeginScene() override;
    bool EndScene() override;
    void RenderIndexed(int primitive, int minVertex, int vertexCount, int startIndex,
                       int primitiveCount) override;
    void RenderIndexed(int primitive, int firstVertex) override;
    void Render(int primitive, int startVertex, int primitiveCount) override;
    void Render(int primitive) override;
    std::shared_ptr<cVertexDef> GetVertexDef(int vertexType) override;
    std::shared_ptr<cVertexBuffer> CreateVertexBuffer(int vertexType, int usage, int count) override;
    std::shared_ptr<cVertexBuffer> CreateVertexBuffer(std::shared_ptr<cVertexDef> definition, int usage,
                                                      int count) override;
    std::shared_ptr<cIndexBuffer> CreateIndexBuffer(int usage, int count, bool is32Bit) override;
    std::shared_ptr<cRenderTarget> CreateRenderWindow(const OsData& window) override;
    std::shared_ptr<cRenderTarget> CreateRenderTexture(int width, int height, const char* name,
                                                       const char* depthName) override;
    std::shared_ptr<cRenderTarget> CreateRenderTexture(int width, int height, const char* name) override;
    std::shared_ptr<cTexture> CreateTexture(std::shared_ptr<IStream> stream, const char* name) override;
    std::shared_ptr<cTexture> CreateTexture(const sTextureDesc& desc) override;

    bool IsShaderCompilerAvailable() override { return true; }
    bool CreateStateShader(const CommonHelpers::sShaderStateDesc& desc, const char* vertexText,
                           const char* pixelText, CommonHelpers::sCachedShader& entry) override;
    bool BuildStateShader(const CommonHelpers::sShaderStateDesc& desc,
                          CommonHelpers::sCachedShader& entry) override;
    void BindStateShaderVariables(CommonHelpers::sCachedShader& entry) override;
    bool CreateCustomShader(const std::string& name, const char* vertexText, const char* pixelText,
                            CommonHelpers::sCachedCustomShader& entry) override;
    // Compiles and links a pair; custom shaders log their stages as such.
    std::shared_ptr<cShader> CompileShader(const char* vertexText, const char* pixelText,
                                           bool custom = false);
    std::shared_ptr<cVertexShader> CreateVertexShaderFromCache(std::shared_ptr<IStream> stream) override;
    std::shared_ptr<cPixelShader> CreatePixelShaderFromCache(std::shared_ptr<IStream> stream) override;
    // Source files through the renderer's file opener; the profile index is
    // not used (GLSL text names its version).
    std::shared_ptr<cVertexShader> CreateVertexShaderFromFile(const char* path, const char* entryPoint,
                                                              uint8_t profile);
    std::shared_ptr<cPixelShader> CreatePixelShaderFromFile(const char* path, const char* entryPoint,
                                                            uint8_t profile);
    std::shared_ptr<cShader> CreateShader(std::shared_ptr<cVertexShader> vertex,
                                          std::shared_ptr<cPixelShader> pixel) override;
    void* GetStageTextureHandle(uint8_t Stage) override;

    // Test hook: frees what a lost device would lose (render targets and
    // their textures) and rebuilds it as a reset does; the callback hears
    // event 1. GL itself never loses the device.
    void SimulateDeviceReset();

    // Inside the back end.
    // Runs GL work at once on the context's thread; from any other thread the
    // work waits for the next BeginScene.
    void RunOnRenderThread(std::function<void()> work);
    size_t GetPendingDeviceWork();
    std::shared_ptr<cGLTexture> CreateEmptyTexture(uint32_t width, uint32_t height);
    void OnTextureReleased(cTexture* texture);
    void OnRenderTargetReleased(cRenderTarget* target);
    bool HasS3TC() const { return m_HasS3TC; }
    // Chooses the full-screen size for a request from a mode list (widest
    // fitting 60 Hz mode, walked from the end); the request when none fits.
    static void ChooseFullScreenSize(const std::vector<sDisplayMode>& modes, int& width, int& height);
    // Sorts modes: refresh rate descending, then width, then height ascending.
    static void InsertDisplayMode(std::vector<sDisplayMode>& modes, const sDisplayMode& mode);

private:
    bool InitDefaultShaders();
    void ResetDeviceStateCache();
    void ApplyStates();
    void DoSetRenderTarget(const std::shared_ptr<cRenderTarget>& target);
    void DoSetTexture(int stage, const std::shared_ptr<cTexture>& texture);
    void SendViewport();
    void SendScissor();
    void SendCullMode();
    void SendShaderConstants();
    void BindShader(const std::shared_ptr<cShader>& shader);
    bool PrepareDraw();
    bool DrawReady() const { return m_InScene && m_Context; }
    void DrainDeviceWork();

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    uint32_t m_VertexArray = 0;
    bool m_HasS3TC = false;
    std::mutex m_WorkLock;
    std::vector<std::function<void()>> m_DeviceWork;
    std::shared_ptr<cGLRenderTarget> m_BoundTarget;

    // What GL holds.
    struct sDeviceState
    {
        std::weak_ptr<cTexture> m_Texture[8];
        uint8_t m_TextureKind[8] = {3, 3, 3, 3, 3, 3, 3, 3};
        int m_SrcBlend = -1, m_DstBlend = -1, m_BlendOp = -1;
        int m_DrawMode = -1, m_CullMode = -1;
        bool m_AlphaBlend = false, m_DepthTest = false, m_DepthWrite = false, m_ScissorTest = false;
        color m_BlendColor{-1, -1, -1, -1};
        std::weak_ptr<cVertexBuffer> m_VertexBuffer;
        std::weak_ptr<cIndexBuffer> m_IndexBuffer;
        std::weak_ptr<cShader> m_Shader;
        recti m_Viewport{-1, -1, -1, -1};
        recti m_ScissorRect{-1, -1, -1, -1};
        float m_InverseGamma = 1.0f;
        matrix4 m_WorldView;
        matrix4 m_WorldViewProj;
    } m_Device;
    CommonHelpers::sShaderStateDesc m_Desc;
};

namespace GLBackEnd
{
// Registers the back end with the renderer factory: the device back end is
// made when the GL library can be loaded.
void Register();
// The active renderer when it is the OpenGL one, else null (asserted).
cGLRenderer* GetActiveRenderer();
// Quantises a colour channel to a byte as a packed colour does (0.87 -> 221).
float QuantiseChannel(float value);
} // namespace GLBackEnd
} // namespace ox
