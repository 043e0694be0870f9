#pragma once

// What every back end shares: all render, stage and transform state as plain
// values with dirty bits (a back end sends only what is dirty when it draws),
// the resource list and the table of named textures, the render statistics,
// the texture stack, the blob pool, the renderer lock and texture loading.

#include "LowLevel/Renderer.h"

#include "Helpers/BlobAllocator.h"
#include "Threading/Mutex.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IRendererRes;
class cShader;
class cVertexShader;
class cPixelShader;

namespace CommonHelpers
{
struct sCachedShader;
struct sCachedCustomShader;
struct sCustomShaderSource;
struct sShaderStateDesc;
} // namespace CommonHelpers

// Dirty bits of the common state.
enum eRendererDirty : uint32_t
{
    RD_WORLD = 0x1,
    RD_VIEW = 0x2,
    RD_PROJECTION = 0x4,
    RD_VIEWPORT = 0x8,
    RD_SCISSOR = 0x10,
    RD_RASTER = 0x100,
    RD_BLEND = 0x200,
    RD_DEPTH = 0x400,
    RD_STAGES = 0x1000,
    RD_BUFFERS = 0x2000,
    RD_GAMMA = 0x20000,
    RD_SHADER = 0x40000,
    RD_SHADER_INPUTS = 1u << 28,
    RD_OVERDRAW = 1u << 29,
};

// Fills the matrix that maps pixels of a width x height target to clip space
// ((0, 0) to the top-left corner); false when a size is not positive.
bool CreateOrthoProjection(matrix4& out, float width, float height);
// The same with a depth mapping from A and B (q = B / (A - B)).
bool CreateOrthoProjection(matrix4& out, float width, float height, float A, float B);

class cRendererCommon : public IRenderer
{
public:
    cRendererCommon();
    ~cRendererCommon() override;

    // --- IRenderer: common behaviour -------------------------------------
    bool Shutdown() override;
    void SetCallback(const std::shared_ptr<IRendererCallback>& callback) override { m_Callback = callback; }
    void SetFrontEndFlag(bool flag) override { m_FrontEndFlag = flag; }
    bool IsResetRequired() override { return m_ResetRequired; }
    bool EnableAlphaBlend(bool enable) override;
    bool EnableAlphaTest(bool enable) override;
    bool EnableZBuffer(bool enable) override;
    bool EnableZWrite(bool enable) override;
    bool EnableColorOverride(bool enable) override;
    bool EnableOverdrawView(bool enable) override;
    bool EnableScissorRect(bool enable) override;
    int SetDrawMode(int mode) override;
    int SetCullMode(int mode) override;
    int SetAlphaTestFunc(int func) override;
    float SetAlphaTestRef(float ref) override;
    int SetTextureWrapU(uint8_t Stage, int wrap) override;
    int SetTextureWrapV(uint8_t Stage, int wrap) override;
    int SetTextMinFilter(uint8_t Stage, int filter) override;
    int SetTextMagFilter(uint8_t Stage, int filter) override;
    int SetColorArg(uint8_t Stage, uint8_t ArgNum, int arg) override;
    int SetAlphaArg(uint8_t Stage, uint8_t ArgNum, int arg) override;
    const color& SetStageConstColor(uint8_t Stage, const color& value) override;
    bool EnableStage(uint8_t Stage, bool enable) override;
    int SetColorOp(uint8_t Stage, int op) override;
    int SetAlphaOp(uint8_t Stage, int op) override;
    uint8_t SetTexCoordsIndex(uint8_t Stage, uint8_t index) override;
    const matrix4& SetViewMatrix(const matrix4& matrix) override;
    const matrix4& SetProjectionMatrix(const matrix4& matrix) override;
    const matrix4& SetWorldMatrix(const matrix4& matrix) override;
    const color& SetBlendColor(const color& value) override;
    const color& SetClearColor(const color& value) override;
    void SetTexture(uint8_t Stage, std::shared_ptr<cTexture> texture) override;
    std::shared_ptr<cRenderTarget> SetRenderTarget(std::shared_ptr<cRenderTarget> target) override;
    std::shared_ptr<cRenderTarget> SetSecondaryTarget(std::shared_ptr<cRenderTarget> target) override;
    recti SetViewport(const recti& viewport) override;
    recti SetViewport(int x, int y, int width, int height) override;
    recti SetScissorRect(const recti& rect) override;
    recti SetScissorRect(int x, int y, int width, int height) override;
    void ResetViewport() override;
    int SetSrcBlend(int factor) override;
    int SetDstBlend(int factor) override;
    int SetBlendOp(int op) override;
    void SetTextureMemoryBudget(uint32_t bytes) override;
    const color& SetOverrideColor(const color& value) override;
    float SetOverdrawFactor(float factor) override;
    float SetGamma(float gamma) override;
    const std::string& SetCustomShaderName(const std::string& name) override;
    std::shared_ptr<IShaderVarsSet> SetShaderVariables(std::shared_ptr<IShaderVarsSet> variables) override;
    std::shared_ptr<IShaderVarsSet> CreateShaderVarsSet() override;
    const color& GetBlendColor() override { return m_BlendColor; }
    const color& GetOverrideColor() override { return m_OverrideColor; }
    const matrix4& GetViewMatrix() override { return m_ViewMatrix; }
    const matrix4& GetProjectionMatrix() override { return m_ProjectionMatrix; }
    const matrix4& GetWorldMatrix() override { return m_WorldMatrix; }
    eRendererType GetRendererType() override { return m_RendererType; }
    int GetDrawMode() override { return m_DrawMode; }
    int GetCullMode() override { return m_CullMode; }
    int GetMaxTextureSize() override { return m_MaxTextureSize; }
    float GetAlphaTestRef() override { return m_AlphaTestRef; }
    const recti& GetViewport() override { return m_Viewport; }
    void GetViewport(int& x, int& y, int& width, int& height) override;
    const recti& GetScissorRect() override { return m_ScissorRect; }
    void GetScissorRect(int& x, int& y, int& width, int& height) override;
    int GetSrcBlend() override { return m_SrcBlend; }
    int GetDstBlend() override { return m_DstBlend; }
    int GetBlendOp() override { return m_BlendOp; }
    std::shared_ptr<cRenderTarget> GetDefaultRenderTarget() override { return m_DefaultRenderTarget; }
    std::shared_ptr<cRenderTarget> GetRenderTarget() override { return m_CurrentRenderTarget; }
    std::shared_ptr<cRenderTarget> GetSecondaryTarget() override { return m_SecondaryTarget; }
    float GetOverdrawFactor() override { return m_OverdrawFactor; }
    float GetGamma() override { return m_Gamma; }
    bool GetVSync() override { return m_VSync; }
    bool IsFullScreen() override { return m_FullScreen; }
    bool HasSmallVertexBufferLimit() override { return false; }
    bool IsReservedCapability() override { return m_ReservedCapability; }
    bool IsFixedPipeline() override { return false; }
    bool IsDepthBufferUsed() override { return m_DepthBufferUsed; }
    const std::string& GetCustomShaderName() override;
    std::shared_ptr<IShaderVarsSet> GetShaderVariables() override { return m_ShaderVariables.lock(); }
    bool IsMatrixFlipRequired() override { return false; }
    bool IsAlphaBlendEnabled() override { return m_AlphaBlend; }
    bool IsAlphaTestEnabled() override { return m_AlphaTest; }
    bool IsScissorRectEnabled() override { return m_ScissorTest; }
    bool IsZBufferEnabled() override { return m_DepthTest; }
    bool IsZWriteEnabled() override { return m_DepthWrite; }
    bool IsOverdrawViewEnabled() override { return m_OverdrawView; }
    bool IsStageEnabled(uint8_t Stage) override;
    bool GetFrontEndFlag() override { return m_FrontEndFlag; }
    int GetAlphaTestFunc() override { return m_AlphaTestFunc; }
    int GetTextureWrapU(uint8_t Stage) override;
    int GetTextureWrapV(uint8_t Stage) override;
    int GetTextMinFilter(uint8_t Stage) override;
    int GetTextMagFilter(uint8_t Stage) override;
    int GetColorOp(uint8_t Stage) override;
    int GetAlphaOp(uint8_t Stage) override;
    uint8_t GetTexCoordsIndex(uint8_t Stage) override;
    const color& GetStageConstColor(uint8_t Stage) override;
    int GetColorArg(uint8_t Stage, uint8_t Arg) override;
    int GetAlphaArg(uint8_t Stage, uint8_t Arg) override;
    const color& GetClearColor() override { return m_ClearColor; }
    const sRenderStatistics& GetRenderStatistics() override { return m_LastRenderStats; }
    uint32_t GetTextureMemoryBudget() override { return m_CurRenderStats.m_TextureBudget; }
    bool IsNonPow2Supported() override { return m_NonPow2Supported; }
    void ClearTextureStack() override;
    bool BeginFrame() override { return true; }
    bool EndFrame() override { return true; }
    bool BeginScene() override { return true; }
    bool EndScene() override;
    bool SetVertexBuffer(std::shared_ptr<cVertexBuffer> buffer) override;
    bool SetIndexBuffer(std::shared_ptr<cIndexBuffer> buffer) override;
    std::shared_ptr<cTexture> LoadTexture(const char* name) override;
    std::shared_ptr<cTexture> FindTexture(const char* name) override;
    std::shared_ptr<IRendererRes> CreateReservedResource(int) override { return {}; }
    bool GrabFrame(int, int) override { return false; }
    bool PaintGrabbedFrame() override { return false; }
    void LogTextures() override;
    bool ReservedQuery(int, int) override { return false; }
    void ReservedHookA() override {}
    void ReservedHookB() override {}
    void* AllocBlob(int size, int alignment) override;
    void FreeBlob(void* pointer) override;
    void Lock() override { m_Lock.Lock(); }
    void Unlock() override { m_Lock.Unlock(); }

    // --- Added for the back ends -------------------------------------------
    virtual uint32_t GetSupportedTextureFormats() { return m_SupportedTextureFormats; }
    virtual bool IsHardwareTnL() { return m_HardwareTnL; }
    virtual bool IsVSyncSupported() { return m_VSyncSupported; }
    virtual bool SupportsLowResCursor() { return m_LowResCursor; }
    virtual bool SupportsColorCursor() { return m_ColorCursor; }
    virtual bool SupportsDXT();
    virtual bool SupportsPVRTC();
    virtual bool SupportsETC1();
    virtual bool SupportsRGBA8888();
    virtual bool SupportsARGB8888();
    virtual std::shared_ptr<IRendererRes> CreateReservedResourceA(int, int, int) { return {}; }
    virtual std::shared_ptr<IRendererRes> CreateReservedResourceB(int, int, int) { return {}; }
    virtual std::shared_ptr<cShader> CreateShader(std::shared_ptr<cVertexShader>,
                                                  std::shared_ptr<cPixelShader>)
    {
        return {};
    }
    virtual void* GetStageTextureHandle(uint8_t Stage);
    virtual void PurgeExpiredResources();
    virtual std::shared_ptr<cVertexShader> CreateVertexShaderFromCache(std::shared_ptr<IStream>)
    {
        return {};
    }
    virtual std::shared_ptr<cPixelShader> CreatePixelShaderFromCache(std::shared_ptr<IStream>) { return {}; }
    virtual bool IsShaderCompilerAvailable() { return false; }
    virtual bool CreateStateShader(const CommonHelpers::sShaderStateDesc&, const char*, const char*,
                                   CommonHelpers::sCachedShader&)
    {
        return false;
    }
    virtual bool BuildStateShader(const CommonHelpers::sShaderStateDesc&, CommonHelpers::sCachedShader&)
    {
        return false;
    }
    virtual bool CreateCustomShader(const std::string&, const char*, const char*,
                                    CommonHelpers::sCachedCustomShader&)
    {
        return false;
    }
    virtual void BindStateShaderVariables(CommonHelpers::sCachedShader&) {}
    // Makes the cached entry for the description current (building or
    // borrowing one on a miss) and activates its shader; false when a new
    // pair had to be built and building failed.
    bool SelectAndSetStateShader(const CommonHelpers::sShaderStateDesc& desc);
    // Makes the custom shader of that name current (empty name: none). A
    // name that is neither cached nor a source drops the current one, so that
    // state shaders draw, and is logged once.
    void SetCustomShader(const char* name, const std::shared_ptr<IShaderVarsSet>& variables);
    // Remembers the shader to draw with (dirty bit 0x40000 when it changed).
    void SetActiveShader(const std::shared_ptr<cShader>& shader);

    // A resource reports that its data was created (bFree false) or released.
    void OnTextureDataChange(cTexture* texture, bool bFree);
    void OnVetexBufferDataChange(cVertexBuffer* buffer, bool bFree);
    void OnIndexBufferDataChange(cIndexBuffer* buffer, bool bFree);
    // "##DYN##RES##" and a number of at least four digits.
    std::string GetDynamicResourceName();
    void EndFrameStatistics();
    static void SetCommitFlags(uint32_t bits);
    static void ClearCommitFlags(uint32_t bits);
    static uint32_t GetCommitFlags();

    // --- Texture stack -----------------------------------------------------
    // Puts a released stackable texture on the stack (the texture deleter).
    void AddToStack(cTexture* pTex);
    // Takes the texture of that name off the stack; empty when there is none.
    std::shared_ptr<cTexture> GetFromStack(const std::string& name);
    // Evicts the oldest stacked textures until bytes more fit the budget.
    void PrepareStackFor(uint32_t bytes);

    // --- Resource ownership -------------------------------------------------
    // Owning pointers with the common deleters and the weak self pointer set.
    static std::shared_ptr<cTexture> MakeTexturePtr(cTexture* texture);
    template <class T> static std::shared_ptr<T> MakeResourcePtr(T* resource)
    {
        std::shared_ptr<T> owner(resource, &cRendererCommon::DeleteResource);
        resource->SetSelf(owner);
        return owner;
    }
    // The shared steps of CreateTexture for every back end: the texture known
    // by that name, else (when searchStack) one waiting on the stack, else the
    // fresh one loaded from the stream (fresh is owned here and dropped when
    // not used).
    std::shared_ptr<cTexture> CreateTextureFromStream(const std::shared_ptr<IStream>& stream,
                                                      const char* name, cTexture* fresh,
                                                      bool searchStack = true);
    // The fresh texture filled from the description under a generated name.
    std::shared_ptr<cTexture> CreateTextureFromDesc(const sTextureDesc& desc, cTexture* fresh);
    // Enters a resource in the resource list (under the lock).
    void RegisterResource(const std::shared_ptr<IRendererRes>& resource);
    // Enters a texture in the named-texture table (under the lock).
    void RegisterNamedTexture(const std::string& name, const std::shared_ptr<cTexture>& texture);

    // Live-object counters of the resource bases.
    enum eLiveKind
    {
        LIVE_TEXTURES,
        LIVE_VERTEX_BUFFERS,
        LIVE_INDEX_BUFFERS,
        LIVE_RENDER_TARGETS,
        LIVE_KIND_COUNT
    };
    void CountLive(eLiveKind kind, int delta) { m_LiveCounts[kind] += delta; }
    // Counts on the active renderer; nothing without one.
    static void CountActiveLive(eLiveKind kind, int delta);
    int GetLiveCount(eLiveKind kind) const { return m_LiveCounts[kind]; }

    uint32_t GetDirtyFlags() const { return m_DirtyFlags; }
    uint32_t GetDirtyStages() const { return m_DirtyStages; }
    void ClearDirtyFlags()
    {
        m_DirtyFlags = 0;
        m_DirtyStages = 0;
    }
    float GetInverseGamma() const { return m_InverseGamma; }
    int GetStageCount() const { return m_StageCount; }
    CommonHelpers::IBlobAlloc* GetBlobAllocator() { return &m_BlobAllocAdapter; }
    size_t GetResourceListSize();

protected:
    static void DeleteResource(IRendererRes* resource);
    static void DeleteTexture(cTexture* texture);

    struct sStageState
    {
        int m_MinFilter = 2;
        int m_MagFilter = 2;
        uint8_t m_TexCoordsIndex = 0;
        int m_ColorOp = 0;
        int m_AlphaOp = 0;
        std::weak_ptr<cTexture> m_Texture;
        int m_WrapU = 1;
        int m_WrapV = 1;
        int m_ColorArgs[2] = {1, 0};
        int m_AlphaArgs[2] = {1, 0};
        color m_ConstColor{1, 1, 1, 1};
        bool m_Enabled = false;
    };

    // Stores a changed stage value and marks the stage dirty.
    template <class T> void SetStageValue(uint8_t Stage, T& member, const T& value)
    {
        if (member == value)
            return;
        member = value;
        m_DirtyFlags |= RD_STAGES;
        m_DirtyStages |= 1u << Stage;
    }
    bool IsStageUsable(uint8_t Stage);
    bool IsStageReadable(uint8_t Stage);

    sStageState m_Stages[MAX_MULTITEXTURES];
    int m_SrcBlend = 4;
    int m_DstBlend = 5;
    int m_DrawMode = 2;
    int m_CullMode = 2;
    int m_BlendOp = 0;
    uint32_t m_DirtyFlags = 0xFFFFFFFFu;
    uint32_t m_DirtyStages = 0xFFFFFFFFu;
    bool m_AlphaBlend = true;
    bool m_AlphaTest = false;
    bool m_VSync = false;
    bool m_ColorOverride = false;
    bool m_DepthTest = false;
    bool m_DepthWrite = true;
    bool m_OverdrawView = false;
    bool m_ScissorTest = false;
    color m_BlendColor{0, 0, 0, 0};
    color m_ClearColor{0, 0, 0, 1};
    color m_OverrideColor{1, 1, 1, 1};
    float m_AlphaTestRef = 0.0f;
    float m_OverdrawFactor = 0.9f;
    float m_Gamma = 1.0f;
    float m_InverseGamma = 1.0f;
    int m_AlphaTestFunc = 7;
    std::weak_ptr<cVertexBuffer> m_VertexBuffer;
    std::weak_ptr<cIndexBuffer> m_IndexBuffer;
    std::weak_ptr<cShader> m_ActiveShader;
    std::weak_ptr<IShaderVarsSet> m_ShaderVariables;
    recti m_Viewport;
    recti m_ScissorRect;
    matrix4 m_ProjectionMatrix;
    matrix4 m_WorldMatrix;
    matrix4 m_ViewMatrix;

    sRenderStatistics m_CurRenderStats;
    sRenderStatistics m_LastRenderStats;
    int m_StageCount = 1;
    int m_MaxTextureSize = 1024;
    int m_MaxRenderTargets = 1;
    int m_DynamicNameCounter = 0;
    int m_FrameCounter = 0;
    bool m_NonPow2Supported = false;
    bool m_InScene = false;
    bool m_FullScreen = false;
    bool m_HardwareTnL = true;
    bool m_LowResCursor = false;
    bool m_ColorCursor = false;
    bool m_VSyncSupported = true;
    bool m_OverdrawViewAllowed = true;
    bool m_ReservedCapability = false;
    bool m_ResetRequired = false;
    bool m_FrontEndFlag = false;
    bool m_DepthBufferUsed = false;
    uint32_t m_SupportedTextureFormats = 0;
    eRendererType m_RendererType = eRendererType::RT_NULL;
    eShaderModel m_ShaderModel = eShaderModel::SM_2_0;

    std::shared_ptr<cRenderTarget> m_DefaultRenderTarget;
    std::shared_ptr<cRenderTarget> m_CurrentRenderTarget;
    std::shared_ptr<cRenderTarget> m_SecondaryTarget;
    float m_TargetSize[2] = {0, 0};
    float m_InvTargetSize[2] = {0, 0};
    std::vector<std::weak_ptr<IRendererRes>> m_Resources;
    std::map<int, std::shared_ptr<cVertexDef>> m_VertexDefs;
    std::map<std::string, std::weak_ptr<cTexture>> m_NamedResources;
    std::map<std::string, cTexture*> m_TextureStackIndex;
    cTexture* m_TexturesStack = nullptr;
    cTexture* m_TexturesStackTail = nullptr;
    std::shared_ptr<CommonHelpers::sCachedShader> m_CurrentStateShader;
    std::shared_ptr<CommonHelpers::sCachedShader> m_DefaultTemplateShader;
    std::shared_ptr<CommonHelpers::sCachedShader> m_OverdrawShader;
    std::vector<std::shared_ptr<CommonHelpers::sCachedShader>> m_StateShaderCache;
    std::string m_CustomShaderName;
    std::shared_ptr<CommonHelpers::sCachedCustomShader> m_CurrentCustomShader;
    std::vector<std::shared_ptr<CommonHelpers::sCachedCustomShader>> m_CustomShaderCache;
    std::vector<std::shared_ptr<CommonHelpers::sCustomShaderSource>> m_CustomShaderSources;
    std::vector<std::string> m_UnknownCustomShaders; // logged once each
    std::atomic<int> m_LiveCounts[LIVE_KIND_COUNT] = {};
    std::weak_ptr<IRendererCallback> m_Callback;
    Mutex m_Lock;
    BlobAllocator m_BlobPool;
    CommonHelpers::IBlobAlloc m_BlobAllocAdapter;

private:
    // What changed colour and matrix setters answer: the value before the call.
    color m_PreviousBlendColor;
    color m_PreviousClearColor;
    color m_PreviousOverrideColor;
    color m_PreviousStageConstColor;
    matrix4 m_PreviousViewMatrix;
    matrix4 m_PreviousProjectionMatrix;
    matrix4 m_PreviousWorldMatrix;
};

// The active renderer as the common state (every back end derives from it).
cRendererCommon* GetActiveRendererCommon();
} // namespace ox
