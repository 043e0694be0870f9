#include "LowLevel/RendererCommon.h"

#include "LowLevel/Buffers.h"
#include "LowLevel/RenderTarget.h"
#include "LowLevel/Texture.h"

#include "Helpers/GfxFile.h"
#include "IO/IStream.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>

namespace ox
{
namespace
{
std::atomic<uint32_t> g_CommitFlags{0};

// Fixed answers of stage setters and getters for a stage out of range.
constexpr int kStageWrapAnswer = 0;
constexpr int kStageFilterAnswer = 2;
constexpr int kStageArgAnswer = 2;
constexpr int kStageOpAnswer = 1;
const color kStageConstColorAnswer{1, 1, 1, 1};

template <class T> T ChangeState(T& member, T value, uint32_t& dirty, uint32_t bit)
{
    const T previous = member;
    if (!(member == value))
    {
        member = value;
        dirty |= bit;
    }
    return previous;
}
} // namespace

bool CreateOrthoProjection(matrix4& out, float width, float height)
{
    if (!(width > 0) || !(height > 0))
        return false;
    out = matrix4{};
    out.m[0] = 2.0f / width;
    out.m[5] = -2.0f / height;
    out.m[10] = 1.0f;
    out.m[12] = -1.0f;
    out.m[13] = 1.0f;
    out.m[15] = 1.0f;
    return true;
}

bool CreateOrthoProjection(matrix4& out, float width, float height, float A, float B)
{
    if (!CreateOrthoProjection(out, width, height))
        return false;
    const float q = B / (A - B);
    out.m[10] = q;
    out.m[14] = q * A;
    return true;
}

cRendererCommon* GetActiveRendererCommon()
{
    // Every back end derives from the common state.
    return static_cast<cRendererCommon*>(GetActiveRenderer());
}

cRendererCommon::cRendererCommon() : m_BlobAllocAdapter(&m_BlobPool, &m_Lock)
{
    m_Stages[0].m_Enabled = true;
    m_CurRenderStats.m_TextureBudget = 32u << 20;
}

cRendererCommon::~cRendererCommon()
{
    if (GetActiveRenderer() == this)
        SetActiveRenderer(nullptr);
}

bool cRendererCommon::Shutdown()
{
    ClearTextureStack();
    ScopedLock lock(m_Lock);
    m_DefaultTemplateShader.reset();
    m_OverdrawShader.reset();
    m_CurrentStateShader.reset();
    m_CurrentCustomShader.reset();
    m_StateShaderCache.clear();
    m_CustomShaderCache.clear();
    m_CustomShaderSources.clear();

    if (m_DefaultRenderTarget)
        m_DefaultRenderTarget->Free();
    m_DefaultRenderTarget.reset();
    if (m_CurrentRenderTarget)
        m_CurrentRenderTarget->Free();
    m_CurrentRenderTarget.reset();
    m_SecondaryTarget.reset();

    // Freeing may drop resources, whose deleters purge the list: work on a copy.
    std::vector<std::weak_ptr<IRendererRes>> resources;
    resources.swap(m_Resources);
    for (const std::weak_ptr<IRendererRes>& entry : resources)
        if (std::shared_ptr<IRendererRes> resource = entry.lock())
            resource->Free();
    resources.clear();
    m_Resources.clear();

    std::map<int, std::shared_ptr<cVertexDef>> definitions;
    definitions.swap(m_VertexDefs);
    definitions.clear();
    m_NamedResources.clear();

    OX_ASSERT(m_TexturesStack == 0);
    OX_ASSERT(m_TexturesStackTail == 0);

    m_Callback.reset();
    if (GetActiveRenderer() == this)
        SetActiveRenderer(nullptr);
    return true;
}

// --- Render state -----------------------------------------------------------

bool cRendererCommon::EnableAlphaBlend(bool enable)
{
    return ChangeState(m_AlphaBlend, enable, m_DirtyFlags, RD_BLEND);
}

bool cRendererCommon::EnableAlphaTest(bool enable)
{
    return ChangeState(m_AlphaTest, enable, m_DirtyFlags, RD_SHADER_INPUTS);
}

bool cRendererCommon::EnableZBuffer(bool enable)
{
    return ChangeState(m_DepthTest, enable, m_DirtyFlags, RD_DEPTH);
}

bool cRendererCommon::EnableZWrite(bool enable)
{
    return ChangeState(m_DepthWrite, enable, m_DirtyFlags, RD_DEPTH);
}

bool cRendererCommon::EnableColorOverride(bool enable)
{
    return ChangeState(m_ColorOverride, enable, m_DirtyFlags, RD_SHADER_INPUTS);
}

bool cRendererCommon::EnableOverdrawView(bool enable)
{
    if (!m_OverdrawViewAllowed)
        return false;
    if (m_OverdrawView == enable)
        return enable;
    m_DirtyFlags |= RD_OVERDRAW;
    const bool previous = m_OverdrawView;
    m_OverdrawView = enable;
    if (!enable)
    {
        SetClearColor({0, 0, 0, 1});
        EnableColorOverride(false);
        SetOverrideColor({1, 1, 1, 1});
        SetBlendColor({0, 0, 0, 0});
        SetSrcBlend(4);
        SetDstBlend(5);
    }
    return previous;
}

bool cRendererCommon::EnableScissorRect(bool enable)
{
    return ChangeState(m_ScissorTest, enable, m_DirtyFlags, RD_RASTER);
}

int cRendererCommon::SetDrawMode(int mode)
{
    return ChangeState(m_DrawMode, mode, m_DirtyFlags, RD_RASTER);
}

int cRendererCommon::SetCullMode(int mode)
{
    return ChangeState(m_CullMode, mode, m_DirtyFlags, RD_RASTER);
}

int cRendererCommon::SetAlphaTestFunc(int func)
{
    return ChangeState(m_AlphaTestFunc, func, m_DirtyFlags, RD_SHADER_INPUTS);
}

float cRendererCommon::SetAlphaTestRef(float ref)
{
    return ChangeState(m_AlphaTestRef, ref, m_DirtyFlags, RD_SHADER_INPUTS);
}

int cRendererCommon::SetSrcBlend(int factor)
{
    return ChangeState(m_SrcBlend, factor, m_DirtyFlags, RD_BLEND);
}

int cRendererCommon::SetDstBlend(int factor)
{
    return ChangeState(m_DstBlend, factor, m_DirtyFlags, RD_BLEND);
}

int cRendererCommon::SetBlendOp(int op)
{
    return ChangeState(m_BlendOp, op, m_DirtyFlags, RD_BLEND);
}

float cRendererCommon::SetOverdrawFactor(float factor)
{
    const float previous = m_OverdrawFactor;
    m_OverdrawFactor = factor;
    return previous;
}

float cRendererCommon::SetGamma(float gamma)
{
    const float previous = m_Gamma;
    if (gamma == m_Gamma)
        return previous;
    m_Gamma = std::clamp(gamma, 0.1f, 10.0f);
    m_InverseGamma = 1.0f / m_Gamma;
    m_DirtyFlags |= RD_GAMMA;
    return previous;
}

// Colour and matrix setters answer a copy of the value before a change.
#define OX_SET_HELD_VALUE(member, previous, value, bit)                                                      \
    do                                                                                                       \
    {                                                                                                        \
        if (member == value)                                                                                 \
            return member;                                                                                   \
        previous = member;                                                                                   \
        member = value;                                                                                      \
        m_DirtyFlags |= bit;                                                                                 \
        return previous;                                                                                     \
    } while (0)

const matrix4& cRendererCommon::SetViewMatrix(const matrix4& matrix)
{
    OX_SET_HELD_VALUE(m_ViewMatrix, m_PreviousViewMatrix, matrix, RD_VIEW);
}

const matrix4& cRendererCommon::SetProjectionMatrix(const matrix4& matrix)
{
    OX_SET_HELD_VALUE(m_ProjectionMatrix, m_PreviousProjectionMatrix, matrix, RD_PROJECTION);
}

const matrix4& cRendererCommon::SetWorldMatrix(const matrix4& matrix)
{
    OX_SET_HELD_VALUE(m_WorldMatrix, m_PreviousWorldMatrix, matrix, RD_WORLD);
}

const color& cRendererCommon::SetBlendColor(const color& value)
{
    OX_SET_HELD_VALUE(m_BlendColor, m_PreviousBlendColor, value, RD_BLEND);
}

const color& cRendererCommon::SetClearColor(const color& value)
{
    OX_SET_HELD_VALUE(m_ClearColor, m_PreviousClearColor, value, 0);
}

const color& cRendererCommon::SetOverrideColor(const color& value)
{
    OX_SET_HELD_VALUE(m_OverrideColor, m_PreviousOverrideColor, value, RD_SHADER_INPUTS);
}

#undef OX_SET_HELD_VALUE

recti cRendererCommon::SetViewport(const recti& viewport)
{
    return ChangeState(m_Viewport, viewport, m_DirtyFlags, RD_VIEWPORT);
}

recti cRendererCommon::SetViewport(int x, int y, int width, int height)
{
    return SetViewport(recti{x, y, width, height});
}

recti cRendererCommon::SetScissorRect(const recti& rect)
{
    return ChangeState(m_ScissorRect, rect, m_DirtyFlags, RD_SCISSOR);
}

recti cRendererCommon::SetScissorRect(int x, int y, int width, int height)
{
    return SetScissorRect(recti{x, y, width, height});
}

void cRendererCommon::GetViewport(int& x, int& y, int& width, int& height)
{
    x = m_Viewport.x;
    y = m_Viewport.y;
    width = m_Viewport.width;
    height = m_Viewport.height;
}

void cRendererCommon::GetScissorRect(int& x, int& y, int& width, int& height)
{
    x = m_ScissorRect.x;
    y = m_ScissorRect.y;
    width = m_ScissorRect.width;
    height = m_ScissorRect.height;
}

void cRendererCommon::ResetViewport()
{
    if (m_CurrentRenderTarget)
        SetViewport(0, 0, int(m_CurrentRenderTarget->GetWidth()), int(m_CurrentRenderTarget->GetHeight()));
}

std::shared_ptr<cRenderTarget> cRendererCommon::SetRenderTarget(std::shared_ptr<cRenderTarget> target)
{
    std::shared_ptr<cRenderTarget> previous = m_CurrentRenderTarget;
    m_CurrentRenderTarget = (!target || m_InScene) ? m_DefaultRenderTarget : std::move(target);
    return previous;
}

std::shared_ptr<cRenderTarget> cRendererCommon::SetSecondaryTarget(std::shared_ptr<cRenderTarget> target)
{
    std::shared_ptr<cRenderTarget> previous = m_SecondaryTarget;
    m_SecondaryTarget = std::move(target);
    return previous;
}

const std::string& cRendererCommon::SetCustomShaderName(const std::string& name)
{
    if (name != m_CustomShaderName)
    {
        m_CustomShaderName = name;
        m_DirtyFlags |= RD_SHADER;
    }
    static const std::string kEmpty;
    return kEmpty;
}

const std::string& cRendererCommon::GetCustomShaderName()
{
    return m_CustomShaderName;
}

std::shared_ptr<IShaderVarsSet> cRendererCommon::SetShaderVariables(std::shared_ptr<IShaderVarsSet> variables)
{
    std::shared_ptr<IShaderVarsSet> previous = m_ShaderVariables.lock();
    m_ShaderVariables = variables;
    return previous;
}

bool cRendererCommon::SetVertexBuffer(std::shared_ptr<cVertexBuffer> buffer)
{
    if (m_VertexBuffer.lock() != buffer)
        m_DirtyFlags |= RD_BUFFERS;
    m_VertexBuffer = buffer;
    return true;
}

bool cRendererCommon::SetIndexBuffer(std::shared_ptr<cIndexBuffer> buffer)
{
    if (m_IndexBuffer.lock() != buffer)
        m_DirtyFlags |= RD_BUFFERS;
    m_IndexBuffer = buffer;
    return true;
}

// --- Stage state ------------------------------------------------------------

bool cRendererCommon::IsStageUsable(uint8_t Stage)
{
    OX_ASSERT(Stage < MAX_MULTITEXTURES);
    return Stage < MAX_MULTITEXTURES && Stage < m_StageCount;
}

bool cRendererCommon::IsStageReadable(uint8_t Stage)
{
    OX_ASSERT(Stage < MAX_MULTITEXTURES);
    return Stage < MAX_MULTITEXTURES;
}

int cRendererCommon::SetTextureWrapU(uint8_t Stage, int wrap)
{
    if (!IsStageUsable(Stage))
        return kStageWrapAnswer;
    const int previous = m_Stages[Stage].m_WrapU;
    SetStageValue(Stage, m_Stages[Stage].m_WrapU, wrap);
    return previous;
}

int cRendererCommon::SetTextureWrapV(uint8_t Stage, int wrap)
{
    if (!IsStageUsable(Stage))
        return kStageWrapAnswer;
    const int previous = m_Stages[Stage].m_WrapV;
    SetStageValue(Stage, m_Stages[Stage].m_WrapV, wrap);
    return previous;
}

int cRendererCommon::SetTextMinFilter(uint8_t Stage, int filter)
{
    if (!IsStageUsable(Stage))
        return kStageFilterAnswer;
    const int previous = m_Stages[Stage].m_MinFilter;
    SetStageValue(Stage, m_Stages[Stage].m_MinFilter, filter);
    return previous;
}

int cRendererCommon::SetTextMagFilter(uint8_t Stage, int filter)
{
    if (!IsStageUsable(Stage))
        return kStageFilterAnswer;
    const int previous = m_Stages[Stage].m_MagFilter;
    SetStageValue(Stage, m_Stages[Stage].m_MagFilter, filter);
    return previous;
}

int cRendererCommon::SetColorArg(uint8_t Stage, uint8_t ArgNum, int arg)
{
    OX_ASSERT(ArgNum < 2);
    if (!IsStageUsable(Stage) || ArgNum >= 2)
        return kStageArgAnswer;
    const int previous = m_Stages[Stage].m_ColorArgs[ArgNum];
    SetStageValue(Stage, m_Stages[Stage].m_ColorArgs[ArgNum], arg);
    return previous;
}

int cRendererCommon::SetAlphaArg(uint8_t Stage, uint8_t ArgNum, int arg)
{
    OX_ASSERT(ArgNum < 2);
    if (!IsStageUsable(Stage) || ArgNum >= 2)
        return kStageArgAnswer;
    const int previous = m_Stages[Stage].m_AlphaArgs[ArgNum];
    SetStageValue(Stage, m_Stages[Stage].m_AlphaArgs[ArgNum], arg);
    return previous;
}

const color& cRendererCommon::SetStageConstColor(uint8_t Stage, const color& value)
{
    if (!IsStageUsable(Stage))
        return kStageConstColorAnswer;
    color& member = m_Stages[Stage].m_ConstColor;
    if (member == value)
        return member;
    m_PreviousStageConstColor = member;
    SetStageValue(Stage, member, value);
    return m_PreviousStageConstColor;
}

bool cRendererCommon::EnableStage(uint8_t Stage, bool enable)
{
    if (!IsStageUsable(Stage))
        return false;
    const bool previous = m_Stages[Stage].m_Enabled;
    SetStageValue(Stage, m_Stages[Stage].m_Enabled, enable);
    return previous;
}

int cRendererCommon::SetColorOp(uint8_t Stage, int op)
{
    if (!IsStageUsable(Stage))
        return kStageOpAnswer;
    const int previous = m_Stages[Stage].m_ColorOp;
    SetStageValue(Stage, m_Stages[Stage].m_ColorOp, op);
    return previous;
}

int cRendererCommon::SetAlphaOp(uint8_t Stage, int op)
{
    if (!IsStageUsable(Stage))
        return kStageOpAnswer;
    const int previous = m_Stages[Stage].m_AlphaOp;
    SetStageValue(Stage, m_Stages[Stage].m_AlphaOp, op);
    return previous;
}

uint8_t cRendererCommon::SetTexCoordsIndex(uint8_t Stage, uint8_t index)
{
    if (!IsStageUsable(Stage))
        return 0;
    const uint8_t previous = m_Stages[Stage].m_TexCoordsIndex;
    SetStageValue(Stage, m_Stages[Stage].m_TexCoordsIndex, index);
    return previous;
}

void cRendererCommon::SetTexture(uint8_t Stage, std::shared_ptr<cTexture> texture)
{
    if (!IsStageUsable(Stage))
        return;
    sStageState& stage = m_Stages[Stage];
    if (stage.m_Texture.lock() != texture)
    {
        m_DirtyFlags |= RD_STAGES;
        m_DirtyStages |= 1u << Stage;
    }
    stage.m_Texture = texture;
}

bool cRendererCommon::IsStageEnabled(uint8_t Stage)
{
    return IsStageReadable(Stage) ? m_Stages[Stage].m_Enabled : false;
}

int cRendererCommon::GetTextureWrapU(uint8_t Stage)
{
    return IsStageReadable(Stage) ? m_Stages[Stage].m_WrapU : kStageWrapAnswer;
}

int cRendererCommon::GetTextureWrapV(uint8_t Stage)
{
    return IsStageReadable(Stage) ? m_Stages[Stage].m_WrapV : kStageWrapAnswer;
}

int cRendererCommon::GetTextMinFilter(uint8_t Stage)
{
    return IsStageReadable(Stage) ? m_Stages[Stage].m_MinFilter : kStageFilterAnswer;
}

int cRendererCommon::GetTextMagFilter(uint8_t Stage)
{
    return IsStageReadable(Stage) ? m_Stages[Stage].m_MagFilter : kStageFilterAnswer;
}

int cRendererCommon::GetColorOp(uint8_t Stage)
{
    return IsStageReadable(Stage) ? m_Stages[Stage].m_ColorOp : kStageOpAnswer;
}

int cRendererCommon::GetAlphaOp(uint8_t Stage)
{
    return IsStageReadable(Stage) ? m_Stages[Stage].m_AlphaOp : kStageOpAnswer;
}

uint8_t cRendererCommon::GetTexCoordsIndex(uint8_t Stage)
{
    return IsStageReadable(Stage) ? m_Stages[Stage].m_TexCoordsIndex : 0;
}

const color& cRendererCommon::GetStageConstColor(uint8_t Stage)
{
    return IsStageReadable(Stage) ? m_Stages[Stage].m_ConstColor : kStageConstColorAnswer;
}

int cRendererCommon::GetColorArg(uint8_t Stage, uint8_t Arg)
{
    OX_ASSERT(Arg < 2);
    return IsStageReadable(Stage) && Arg < 2 ? m_Stages[Stage].m_ColorArgs[Arg] : kStageArgAnswer;
}

int cRendererCommon::GetAlphaArg(uint8_t Stage, uint8_t Arg)
{
    OX_ASSERT(Arg < 2);
    return IsStageReadable(Stage) && Arg < 2 ? m_Stages[Stage].m_AlphaArgs[Arg] : kStageArgAnswer;
}

void* cRendererCommon::GetStageTextureHandle(uint8_t Stage)
{
    if (Stage >= MAX_MULTITEXTURES)
        return nullptr;
    return m_Stages[Stage].m_Texture.lock().get();
}

// --- Capabilities -----------------------------------------------------------

bool cRendererCommon::SupportsDXT()
{
    const uint32_t all = PF_DXT1 | PF_DXT3 | PF_DXT5;
    return (GetSupportedTextureFormats() & all) == all;
}

bool cRendererCommon::SupportsPVRTC()
{
    const uint32_t all = PF_PVRTC_2_RGB | PF_PVRTC_2_RGBA | PF_PVRTC_4_RGB | PF_PVRTC_4_RGBA;
    return (GetSupportedTextureFormats() & all) == all;
}

bool cRendererCommon::SupportsETC1()
{
    return (GetSupportedTextureFormats() & PF_ETC1_RGB8) != 0;
}

bool cRendererCommon::SupportsRGBA8888()
{
    return (GetSupportedTextureFormats() & PF_RGBA_8888) != 0;
}

bool cRendererCommon::SupportsARGB8888()
{
    return (GetSupportedTextureFormats() & PF_ARGB_8888) != 0;
}

// --- Statistics -------------------------------------------------------------

void cRendererCommon::OnTextureDataChange(cTexture* texture, bool bFree)
{
    ScopedLock lock(m_Lock);
    OX_ASSERT(m_CurRenderStats.m_TexturesStats.m_TotalCount || !bFree);
    const auto size = int32_t(texture->GetDataSize());
    m_CurRenderStats.m_TexturesStats.m_TotalCount += bFree ? -1 : 1;
    m_CurRenderStats.m_TexturesStats.m_TotalMemory += bFree ? -size : size;
    if (!bFree)
        PrepareStackFor(0);
}

void cRendererCommon::OnVetexBufferDataChange(cVertexBuffer* buffer, bool bFree)
{
    ScopedLock lock(m_Lock);
    OX_ASSERT(m_CurRenderStats.m_VBStats.m_TotalCount || !bFree);
    const auto size = int32_t(buffer->GetVertexCount() * buffer->GetStride());
    m_CurRenderStats.m_VBStats.m_TotalCount += bFree ? -1 : 1;
    m_CurRenderStats.m_VBStats.m_TotalMemory += bFree ? -size : size;
}

void cRendererCommon::OnIndexBufferDataChange(cIndexBuffer* buffer, bool bFree)
{
    ScopedLock lock(m_Lock);
    OX_ASSERT(m_CurRenderStats.m_IBStats.m_TotalCount || !bFree);
    const auto size = int32_t(buffer->GetIndexCount() * buffer->GetIndexWidth());
    m_CurRenderStats.m_IBStats.m_TotalCount += bFree ? -1 : 1;
    m_CurRenderStats.m_IBStats.m_TotalMemory += bFree ? -size : size;
}

std::string cRendererCommon::GetDynamicResourceName()
{
    ScopedLock lock(m_Lock);
    return Util::Format("%s%04d", "##DYN##RES##", m_DynamicNameCounter++);
}

void cRendererCommon::EndFrameStatistics()
{
    ScopedLock lock(m_Lock);
    ++m_FrameCounter;
    m_LastRenderStats = m_CurRenderStats;
    m_CurRenderStats.m_DeviceInfoValid = false;
    for (sResourceStats* stats :
         {&m_CurRenderStats.m_TexturesStats, &m_CurRenderStats.m_VBStats, &m_CurRenderStats.m_IBStats})
    {
        stats->m_UsedCount = 0;
        stats->m_UsedMemory = 0;
    }
}

void cRendererCommon::SetCommitFlags(uint32_t bits)
{
    g_CommitFlags |= bits;
}

void cRendererCommon::ClearCommitFlags(uint32_t bits)
{
    g_CommitFlags &= ~bits;
}

uint32_t cRendererCommon::GetCommitFlags()
{
    return g_CommitFlags;
}

// --- Resources --------------------------------------------------------------

void cRendererCommon::CountActiveLive(eLiveKind kind, int delta)
{
    if (cRendererCommon* renderer = GetActiveRendererCommon())
        renderer->CountLive(kind, delta);
}

void cRendererCommon::RegisterResource(const std::shared_ptr<IRendererRes>& resource)
{
    ScopedLock lock(m_Lock);
    m_Resources.push_back(resource);
}

void cRendererCommon::RegisterNamedTexture(const std::string& name, const std::shared_ptr<cTexture>& texture)
{
    ScopedLock lock(m_Lock);
    m_NamedResources[name] = texture;
}

size_t cRendererCommon::GetResourceListSize()
{
    ScopedLock lock(m_Lock);
    return m_Resources.size();
}

void cRendererCommon::PurgeExpiredResources()
{
    ScopedLock lock(m_Lock);
    std::erase_if(m_Resources, [](const std::weak_ptr<IRendererRes>& entry) { return entry.expired(); });
    std::erase_if(m_NamedResources, [](const auto& entry) { return entry.second.expired(); });
}

std::shared_ptr<cTexture> cRendererCommon::FindTexture(const char* name)
{
    if (!name)
        return {};
    ScopedLock lock(m_Lock);
    const auto found = m_NamedResources.find(name);
    return found != m_NamedResources.end() ? found->second.lock() : nullptr;
}

std::shared_ptr<cTexture> cRendererCommon::LoadTexture(const char* name)
{
    if (!name)
        return {};
    if (std::shared_ptr<cTexture> texture = FindTexture(name))
        return texture;
    std::shared_ptr<IStream> stream = GfxOpenFile(name, false);
    if (!stream)
    {
        OX_LOG_ERROR("cRendererCommon::LoadTexture", 0, "Can't open file '%s'", name);
        return {};
    }
    return CreateTexture(std::move(stream), name);
}

void cRendererCommon::LogTextures()
{
    ScopedLock lock(m_Lock);
    const char* const kFunction = "cRendererCommon::LogTextures";
    auto logTexture = [kFunction](cTexture& texture)
    {
        OX_LOG_INFO(kFunction, 0, "   Name : '%s' , Size : %dx%d , Mem = %d KB", texture.GetName().c_str(),
                    int(texture.GetWidth()), int(texture.GetHeight()), int(texture.GetDataSize() / 1024));
    };

    std::vector<std::shared_ptr<cTexture>> textures;
    for (const std::weak_ptr<IRendererRes>& entry : m_Resources)
    {
        std::shared_ptr<IRendererRes> resource = entry.lock();
        if (resource && resource->GetType() == RRT_TEXTURE)
            textures.push_back(std::static_pointer_cast<cTexture>(resource));
    }
    uint64_t memory = 0;
    OX_LOG_INFO(kFunction, 0, "Loaded textures :");
    for (const std::shared_ptr<cTexture>& texture : textures)
        if (texture->IsStackable())
        {
            logTexture(*texture);
            memory += texture->GetDataSize();
        }
    OX_LOG_INFO(kFunction, 0, "   loaded dynamic textures :");
    for (const std::shared_ptr<cTexture>& texture : textures)
        if (!texture->IsStackable())
        {
            logTexture(*texture);
            memory += texture->GetDataSize();
        }
    OX_LOG_INFO(kFunction, 0, "Total %d MB for %d textures :", int(memory >> 20), int(textures.size()));

    OX_LOG_INFO(kFunction, 0, "Textures on stack :");
    uint64_t stackMemory = 0;
    int stackCount = 0;
    for (cTexture* texture = m_TexturesStack; texture; texture = texture->m_NextInList)
    {
        logTexture(*texture);
        stackMemory += texture->GetDataSize();
        ++stackCount;
    }
    OX_LOG_INFO(kFunction, 0, "Total %d MB for %d textures :", int(stackMemory >> 20), stackCount);
}

bool cRendererCommon::EndScene()
{
    ScopedLock lock(m_Lock);
    m_BlobPool.Collect();
    return true;
}

void* cRendererCommon::AllocBlob(int size, int alignment)
{
    if (size <= 0)
        return nullptr;
    ScopedLock lock(m_Lock);
    return m_BlobPool.Allocate(uint32_t(size), alignment);
}

void cRendererCommon::FreeBlob(void* pointer)
{
    ScopedLock lock(m_Lock);
    m_BlobPool.Free(pointer);
}

// --- Deleters ---------------------------------------------------------------

std::shared_ptr<cTexture> cRendererCommon::MakeTexturePtr(cTexture* texture)
{
    std::shared_ptr<cTexture> owner(texture, &cRendererCommon::DeleteTexture);
    texture->SetSelf(owner);
    return owner;
}

void cRendererCommon::DeleteResource(IRendererRes* resource)
{
    cRendererCommon* renderer = GetActiveRendererCommon();
    if (!renderer)
    {
        delete resource;
        return;
    }
    ScopedLock lock(renderer->m_Lock);
    delete resource;
    renderer->PurgeExpiredResources();
}

void cRendererCommon::DeleteTexture(cTexture* texture)
{
    cRendererCommon* renderer = GetActiveRendererCommon();
    if (!renderer)
    {
        delete texture;
        return;
    }
    ScopedLock lock(renderer->m_Lock);
    renderer->PurgeExpiredResources();
    if (texture->IsStackable())
        renderer->AddToStack(texture);
    else
        delete texture;
}

std::shared_ptr<cTexture> cRendererCommon::CreateTextureFromStream(const std::shared_ptr<IStream>& stream,
                                                                   const char* name, cTexture* fresh,
                                                                   bool searchStack)
{
    std::shared_ptr<cTexture> owner = MakeTexturePtr(fresh);
    const std::string textureName = name ? name : (stream ? stream->GetName() : std::string());
    if (std::shared_ptr<cTexture> texture = FindTexture(textureName.c_str()))
        return texture;
    // A texture released earlier waits on the stack: taking it back costs no load.
    std::shared_ptr<cTexture> texture = searchStack ? GetFromStack(textureName) : nullptr;
    if (!texture)
    {
        if (!stream)
            return {};
        texture = owner;
        texture->SetName(textureName);
        if (!texture->Load(stream))
            return {};
    }
    texture->SetStackable(true);
    ScopedLock lock(m_Lock);
    RegisterNamedTexture(textureName, texture);
    RegisterResource(texture);
    return texture;
}

std::shared_ptr<cTexture> cRendererCommon::CreateTextureFromDesc(const sTextureDesc& desc, cTexture* fresh)
{
    std::shared_ptr<cTexture> texture = MakeTexturePtr(fresh);
    if (!texture->Create(desc))
        return {};
    texture->SetName(GetDynamicResourceName());
    ScopedLock lock(m_Lock);
    RegisterNamedTexture(texture->GetName(), texture);
    RegisterResource(texture);
    return texture;
}
} // namespace ox
