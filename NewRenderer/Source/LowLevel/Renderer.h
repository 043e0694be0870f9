#pragma once

// The contract between the renderer front end and a graphics back end. The
// front end creates one IRenderer through cRendererFactory, initialises it for
// its window, sets render state, binds resources and draws through it. Every
// setter stores the value and answers the previous one; nothing reaches a
// device before the next draw.

#include "LowLevel/PixelFormat.h"
#include "LowLevel/RendererTypes.h"

#include "KernelNamespace.h"
#include "Utilities/MathTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OX_KERNEL_NS
{
class IStream;
}

namespace ox
{
class cTexture;
class cVertexBuffer;
class cIndexBuffer;
class cVertexDef;
class cRenderTarget;
class IRendererRes;
class IShaderVarsSet;

class IRenderer
{
public:
    virtual ~IRenderer() = default;

    virtual bool Init(const OsData& window, int width, int height) = 0;
    virtual bool Shutdown() = 0;
    virtual void SetCallback(const std::shared_ptr<IRendererCallback>& callback) = 0;
    virtual void SetFrontEndFlag(bool flag) = 0;
    virtual bool IsResetRequired() = 0;
    virtual bool GetDisplayModes(std::vector<sDisplayMode>& modes) = 0;
    virtual bool SetFullScreen(bool fullScreen, int width, int height) = 0;
    virtual bool SetFullScreen(bool fullScreen) = 0;
    virtual bool SetVSync(bool vsync) = 0;
    virtual bool EnableAlphaBlend(bool enable) = 0;
    virtual bool EnableAlphaTest(bool enable) = 0;
    virtual bool EnableZBuffer(bool enable) = 0;
    virtual bool EnableZWrite(bool enable) = 0;
    virtual bool EnableColorOverride(bool enable) = 0;
    virtual bool EnableOverdrawView(bool enable) = 0;
    virtual bool EnableScissorRect(bool enable) = 0;
    virtual int SetDrawMode(int mode) = 0;
    virtual int SetCullMode(int mode) = 0;
    virtual int SetAlphaTestFunc(int func) = 0;
    virtual float SetAlphaTestRef(float ref) = 0;
    virtual int SetTextureWrapU(uint8_t Stage, int wrap) = 0;
    virtual int SetTextureWrapV(uint8_t Stage, int wrap) = 0;
    virtual int SetTextMinFilter(uint8_t Stage, int filter) = 0;
    virtual int SetTextMagFilter(uint8_t Stage, int filter) = 0;
    virtual int SetColorArg(uint8_t Stage, uint8_t ArgNum, int arg) = 0;
    virtual int SetAlphaArg(uint8_t Stage, uint8_t ArgNum, int arg) = 0;
    virtual const color& SetStageConstColor(uint8_t Stage, const color& value) = 0;
    virtual bool EnableStage(uint8_t Stage, bool enable) = 0;
    virtual int SetColorOp(uint8_t Stage, int op) = 0;
    virtual int SetAlphaOp(uint8_t Stage, int op) = 0;
    virtual uint8_t SetTexCoordsIndex(uint8_t Stage, uint8_t index) = 0;
    virtual const matrix4& SetViewMatrix(const matrix4& matrix) = 0;
    virtual const matrix4& SetProjectionMatrix(const matrix4& matrix) = 0;
    virtual const matrix4& SetWorldMatrix(const matrix4& matrix) = 0;
    virtual const color& SetBlendColor(const color& value) = 0;
    virtual const color& SetClearColor(const color& value) = 0;
    virtual void SetTexture(uint8_t Stage, std::shared_ptr<cTexture> texture) = 0;
    virtual std::shared_ptr<cRenderTarget> SetRenderTarget(std::shared_ptr<cRenderTarget> target) = 0;
    virtual std::shared_ptr<cRenderTarget> SetSecondaryTarget(std::shared_ptr<cRenderTarget> target) = 0;
    virtual recti SetViewport(const recti& viewport) = 0;
    virtual recti SetViewport(int x, int y, int width, int height) = 0;
    virtual recti SetScissorRect(const recti& rect) = 0;
    virtual recti SetScissorRect(int x, int y, int width, int height) = 0;
    virtual void ResetViewport() = 0;
    virtual int SetSrcBlend(int factor) = 0;
    virtual int SetDstBlend(int factor) = 0;
    virtual int SetBlendOp(int op) = 0;
    virtual void SetTextureMemoryBudget(uint32_t bytes) = 0;
    virtual const color& SetOverrideColor(const color& value) = 0;
    virtual float SetOverdrawFactor(float factor) = 0;
    virtual float SetGamma(float gamma) = 0;
    virtual const std::string& SetCustomShaderName(const std::string& name) = 0;
    virtual std::shared_ptr<IShaderVarsSet> SetShaderVariables(std::shared_ptr<IShaderVarsSet> variables) = 0;
    virtual std::shared_ptr<IShaderVarsSet> CreateShaderVarsSet() = 0;
    virtual const color& GetBlendColor() = 0;
    virtual const color& GetOverrideColor() = 0;
    virtual const matrix4& GetViewMatrix() = 0;
    virtual const matrix4& GetProjectionMatrix() = 0;
    virtual const matrix4& GetWorldMatrix() = 0;
    virtual eRendererType GetRendererType() = 0;
    virtual const char* GetName() = 0;
    virtual int GetDrawMode() = 0;
    virtual int GetCullMode() = 0;
    virtual int GetMaxTextureSize() = 0;
    virtual float GetAlphaTestRef() = 0;
    virtual const recti& GetViewport() = 0;
    virtual void GetViewport(int& x, int& y, int& width, int& height) = 0;
    virtual const recti& GetScissorRect() = 0;
    virtual void GetScissorRect(int& x, int& y, int& width, int& height) = 0;
    virtual int GetSrcBlend() = 0;
    virtual int GetDstBlend() = 0;
    virtual int GetBlendOp() = 0;
    virtual std::shared_ptr<cRenderTarget> GetDefaultRenderTarget() = 0;
    virtual std::shared_ptr<cRenderTarget> GetRenderTarget() = 0;
    virtual std::shared_ptr<cRenderTarget> GetSecondaryTarget() = 0;
    virtual float GetOverdrawFactor() = 0;
    virtual float GetGamma() = 0;
    virtual bool GetVSync() = 0;
    virtual bool IsFullScreen() = 0;
    virtual bool HasSmallVertexBufferLimit() = 0;
    virtual bool IsReservedCapability() = 0;
    virtual bool IsFixedPipeline() = 0;
    virtual bool IsDepthBufferUsed() = 0;
    virtual const std::string& GetCustomShaderName() = 0;
    virtual std::shared_ptr<IShaderVarsSet> GetShaderVariables() = 0;
    virtual bool IsMatrixFlipRequired() = 0;
    virtual bool IsAlphaBlendEnabled() = 0;
    virtual bool IsAlphaTestEnabled() = 0;
    virtual bool IsScissorRectEnabled() = 0;
    virtual bool IsZBufferEnabled() = 0;
    virtual bool IsZWriteEnabled() = 0;
    virtual bool IsOverdrawViewEnabled() = 0;
    virtual bool IsStageEnabled(uint8_t Stage) = 0;
    virtual bool GetFrontEndFlag() = 0;
    virtual int GetAlphaTestFunc() = 0;
    virtual int GetTextureWrapU(uint8_t Stage) = 0;
    virtual int GetTextureWrapV(uint8_t Stage) = 0;
    virtual int GetTextMinFilter(uint8_t Stage) = 0;
    virtual int GetTextMagFilter(uint8_t Stage) = 0;
    virtual int GetColorOp(uint8_t Stage) = 0;
    virtual int GetAlphaOp(uint8_t Stage) = 0;
    virtual uint8_t GetTexCoordsIndex(uint8_t Stage) = 0;
    virtual const color& GetStageConstColor(uint8_t Stage) = 0;
    virtual int GetColorArg(uint8_t Stage, uint8_t Arg) = 0;
    virtual int GetAlphaArg(uint8_t Stage, uint8_t Arg) = 0;
    virtual const color& GetClearColor() = 0;
    virtual const sRenderStatistics& GetRenderStatistics() = 0;
    virtual uint32_t GetTextureMemoryBudget() = 0;
    virtual bool IsNonPow2Supported() = 0;
    virtual void ClearTextureStack() = 0;
    virtual void Clear(bool color, bool depth) = 0;
    virtual bool BeginFrame() = 0;
    virtual bool EndFrame() = 0;
    virtual bool BeginScene() = 0;
    virtual bool EndScene() = 0;
    virtual bool SetVertexBuffer(std::shared_ptr<cVertexBuffer> buffer) = 0;
    virtual bool SetIndexBuffer(std::shared_ptr<cIndexBuffer> buffer) = 0;
    virtual void RenderIndexed(int primitive, int minVertex, int vertexCount, int startIndex,
                               int primitiveCount) = 0;
    virtual void RenderIndexed(int primitive, int firstVertex) = 0;
    virtual void Render(int primitive, int startVertex, int primitiveCount) = 0;
    virtual void Render(int primitive) = 0;
    virtual std::shared_ptr<cVertexDef> GetVertexDef(int vertexType) = 0;
    virtual std::shared_ptr<cVertexBuffer> CreateVertexBuffer(int vertexType, int usage, int count) = 0;
    virtual std::shared_ptr<cVertexBuffer> CreateVertexBuffer(std::shared_ptr<cVertexDef> definition,
                                                              int usage, int count) = 0;
    virtual std::shared_ptr<cIndexBuffer> CreateIndexBuffer(int usage, int count, bool is32Bit) = 0;
    virtual std::shared_ptr<cRenderTarget> CreateRenderWindow(const OsData& window) = 0;
    // The depth name is ignored unless a back end overrides this form.
    virtual std::shared_ptr<cRenderTarget> CreateRenderTexture(int width, int height, const char* name,
                                                               const char* /*depthName*/)
    {
        return CreateRenderTexture(width, height, name);
    }
    virtual std::shared_ptr<cRenderTarget> CreateRenderTexture(int width, int height, const char* name) = 0;
    virtual std::shared_ptr<cTexture> CreateTexture(std::shared_ptr<IStream> stream, const char* name) = 0;
    virtual std::shared_ptr<cTexture> LoadTexture(const char* name) = 0;
    virtual std::shared_ptr<cTexture> FindTexture(const char* name) = 0;
    virtual std::shared_ptr<cTexture> CreateTexture(const sTextureDesc& desc) = 0;
    virtual std::shared_ptr<IRendererRes> CreateReservedResource(int) = 0;
    virtual bool GrabFrame(int width, int height) = 0;
    virtual bool PaintGrabbedFrame() = 0;
    virtual void LogTextures() = 0;
    virtual bool ReservedQuery(int, int) = 0;
    virtual void ReservedHookA() = 0;
    virtual void ReservedHookB() = 0;
    virtual void* AllocBlob(int size, int alignment) = 0;
    virtual void FreeBlob(void* pointer) = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;

    // Sets how the OpenGL back end reports driver messages (0 off, 1 errors,
    // 2 warnings too); only logs a warning when no OpenGL back end registered.
    static void SetGlErrorHandlingLevel(int level);
    // The OpenGL back end's receiver of the level (set when it registers).
    static void SetGlErrorHandler(std::function<void(int)> handler);
};

// The initialised renderer, or null. Read by resources on any thread.
IRenderer* GetActiveRenderer();
void SetActiveRenderer(IRenderer* renderer);

class cRendererFactory
{
public:
    // Creates the device back end; empty when its system library is missing.
    using DeviceBackEndCreator = std::function<std::shared_ptr<IRenderer>()>;

    // Never calls Init. Empty only when the device back end cannot be made.
    static std::shared_ptr<IRenderer> CreateRenderer(eRendererType type, eShaderModel minimumModel);
    // The device back end registers itself here; without it every request
    // for the device fails as when its library is missing.
    static void SetDeviceBackEnd(DeviceBackEndCreator creator);
};
} // namespace ox
