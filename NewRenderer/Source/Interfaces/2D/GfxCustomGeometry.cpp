#include "Interfaces/2D/GfxCustomGeometry.h"

#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/ShaderVariables.h"
#include "LowLevelManagers/IndexBufferManager.h"
#include "LowLevelManagers/VertexBufferManager.h"
#include "Utilities/Log.h"

#include <cstdio>
#include <vector>

namespace ox
{
namespace
{
// Reused by every index upload so that rebuilding a mesh of constant size
// allocates nothing (main thread only, like every drawable).
std::vector<uint16_t> s_Indices16;
std::vector<uint32_t> s_Indices32;

template <class T> bool AllBelow(const T* indices, size_t count, uint64_t vertexCount)
{
    for (size_t i = 0; i < count; ++i)
        if (indices[i] >= vertexCount)
            return false;
    return true;
}

// Indices of either width plus base, in the binding's width (16-bit values
// wrap, which the caller has ruled out by the width it chose).
template <class T>
bool LoadRebased(IndexBufferBinding& binding, const T* indices, uint32_t count, uint32_t base)
{
    const std::shared_ptr<cIndexBuffer> buffer = binding.GetBuffer();
    if (!buffer)
        return false;
    if (buffer->GetIndexWidth() == 4)
    {
        s_Indices32.resize(count);
        for (uint32_t i = 0; i < count; ++i)
            s_Indices32[i] = indices[i] + base;
        return binding.LoadToBuffer(0, count, s_Indices32.data());
    }
    s_Indices16.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        s_Indices16[i] = static_cast<uint16_t>(indices[i] + base);
    return binding.LoadToBuffer(0, count, s_Indices16.data());
}

template <class T>
bool PrepareBindings(const char* function, const T* indices, size_t indexCount, size_t vertexCount,
                     uint32_t vertexType, VertexBufferBinding& vertices, IndexBufferBinding& indexBinding,
                     bool& logged)
{
    // An index past the vertices would draw other drawables' vertices from
    // the shared buffer, or read past its end.
    if (!AllBelow(indices, indexCount, vertexCount))
    {
        if (!logged)
            OX_LOG_ERROR(function, 0, "An index is not below the vertex count %u",
                         static_cast<unsigned>(vertexCount));
        logged = true;
        return false;
    }
    const std::shared_ptr<cVertexBuffer> buffer = vertices.GetBuffer();
    if (!buffer || buffer->GetVertexDef()->GetVertexType() != vertexType ||
        vertices.GetCount() != static_cast<int32_t>(vertexCount))
        vertices.Create(vertexType, static_cast<int32_t>(vertexCount));
    if (!vertices.IsValid())
        return false;
    return indexCount == 0 || PrepareIndexBinding(indexBinding, static_cast<int32_t>(indexCount),
                                                  NeedsWideIndices(vertices.GetStart(), vertexCount));
}

std::string SlotName(const char* format, size_t slot)
{
    char name[32];
    std::snprintf(name, sizeof(name), format, static_cast<int>(slot));
    return name;
}
} // namespace

bool NeedsWideIndices(int64_t rangeStart, uint64_t vertexCount)
{
    return static_cast<uint64_t>(rangeStart < 0 ? 0 : rangeStart) + vertexCount > 65536u;
}

bool IndicesWithin(const uint32_t* indices, size_t count, uint64_t vertexCount)
{
    return AllBelow(indices, count, vertexCount);
}

bool IndicesWithin(const uint16_t* indices, size_t count, uint64_t vertexCount)
{
    return AllBelow(indices, count, vertexCount);
}

bool PrepareIndexBinding(IndexBufferBinding& binding, int32_t count, bool wide)
{
    if (binding.IsValid() && binding.GetCount() == count)
    {
        const std::shared_ptr<cIndexBuffer> buffer = binding.GetBuffer();
        if (buffer && (buffer->GetIndexWidth() == 4) == wide)
            return true;
    }
    binding.Create(count, wide);
    return binding.IsValid();
}

bool LoadRebasedIndices(IndexBufferBinding& binding, const uint32_t* indices, uint32_t count, uint32_t base)
{
    return LoadRebased(binding, indices, count, base);
}

bool LoadRebasedIndices(IndexBufferBinding& binding, const uint16_t* indices, uint32_t count, uint32_t base)
{
    return LoadRebased(binding, indices, count, base);
}

bool PrepareGeometryBindings(const char* function, const uint32_t* indices, size_t indexCount,
                             size_t vertexCount, uint32_t vertexType, VertexBufferBinding& vertices,
                             IndexBufferBinding& indexBinding, bool& logged)
{
    return PrepareBindings(function, indices, indexCount, vertexCount, vertexType, vertices, indexBinding,
                           logged);
}

bool PrepareGeometryBindings(const char* function, const uint16_t* indices, size_t indexCount,
                             size_t vertexCount, uint32_t vertexType, VertexBufferBinding& vertices,
                             IndexBufferBinding& indexBinding, bool& logged)
{
    return PrepareBindings(function, indices, indexCount, vertexCount, vertexType, vertices, indexBinding,
                           logged);
}

std::shared_ptr<IShaderVarsSet> NewShaderVariables(bool shadersOnly)
{
    IRenderer* renderer = CGfxRenderer::GetActiveRenderSystem();
    return renderer && !(shadersOnly && renderer->IsFixedPipeline()) ? renderer->CreateShaderVarsSet()
                                                                     : nullptr;
}

std::shared_ptr<cTexture> ImageTexture(const CGfxImage* image)
{
    if (!image)
        return nullptr;
    if (image->GetTexture())
        return image->GetTexture();
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    return renderer ? renderer->GetPlaceholderTexture() : nullptr;
}

matrix3 ImageUVTransform(const CGfxImage& image)
{
    // The mapping is affine: the images of the origin and of the two unit
    // steps give its rows.
    float u0 = 0.0f, v0 = 0.0f, ux = 1.0f, vx = 0.0f, uy = 0.0f, vy = 1.0f;
    image.TransformTexCoord(u0, v0);
    image.TransformTexCoord(ux, vx);
    image.TransformTexCoord(uy, vy);
    matrix3 m;
    m.m[0] = ux - u0;
    m.m[1] = vx - v0;
    m.m[2] = 0.0f;
    m.m[3] = uy - u0;
    m.m[4] = vy - v0;
    m.m[5] = 0.0f;
    m.m[6] = u0;
    m.m[7] = v0;
    m.m[8] = 1.0f;
    return m;
}

CGfxStagesDrawState::CGfxStagesDrawState(IRenderer& r)
    : m_Renderer(r), m_ZBuffer(r.IsZBufferEnabled()), m_ZWrite(r.IsZWriteEnabled()),
      m_AlphaTest(r.IsAlphaTestEnabled()), m_AlphaFunc(r.GetAlphaTestFunc()), m_AlphaRef(r.GetAlphaTestRef()),
      m_SrcBlend(r.GetSrcBlend()), m_DstBlend(r.GetDstBlend()), m_BlendOp(r.GetBlendOp()),
      m_Cull(r.GetCullMode()), m_ConstColor(r.GetStageConstColor(0))
{
    for (uint8_t s = 0; s < 4; ++s)
        m_Stages[s] = {r.IsStageEnabled(s), r.GetColorOp(s),     r.GetAlphaOp(s),     r.GetColorArg(s, 0),
                       r.GetColorArg(s, 1), r.GetAlphaArg(s, 0), r.GetAlphaArg(s, 1), r.GetTexCoordsIndex(s)};
}

CGfxStagesDrawState::~CGfxStagesDrawState()
{
    IRenderer& r = m_Renderer;
    r.EnableZBuffer(m_ZBuffer);
    r.EnableZWrite(m_ZWrite);
    r.EnableAlphaTest(m_AlphaTest);
    r.SetAlphaTestFunc(m_AlphaFunc);
    r.SetAlphaTestRef(m_AlphaRef);
    r.SetSrcBlend(m_SrcBlend);
    r.SetDstBlend(m_DstBlend);
    r.SetBlendOp(m_BlendOp);
    r.SetDrawMode(2);
    r.SetCullMode(m_Cull);
    r.SetStageConstColor(0, m_ConstColor);
    for (uint8_t s = 0; s < 4; ++s)
    {
        const SStage& st = m_Stages[s];
        r.EnableStage(s, st.m_Enabled);
        r.SetTexture(s, nullptr);
        r.SetColorOp(s, st.m_ColorOp);
        r.SetAlphaOp(s, st.m_AlphaOp);
        r.SetColorArg(s, 0, st.m_ColorArg0);
        r.SetColorArg(s, 1, st.m_ColorArg1);
        r.SetAlphaArg(s, 0, st.m_AlphaArg0);
        r.SetAlphaArg(s, 1, st.m_AlphaArg1);
        r.SetTexCoordsIndex(s, st.m_TexCoords);
    }
}

CGfxShaderDrawState::CGfxShaderDrawState(IRenderer& r)
    : m_Renderer(r), m_ZBuffer(r.IsZBufferEnabled()), m_ZWrite(r.IsZWriteEnabled()),
      m_DrawMode(r.GetDrawMode()), m_Cull(r.GetCullMode()), m_SrcBlend(r.GetSrcBlend()),
      m_DstBlend(r.GetDstBlend()), m_BlendOp(r.GetBlendOp()), m_ShaderName(r.GetCustomShaderName()),
      m_Variables(r.GetShaderVariables())
{
    for (uint8_t s = 0; s < STAGE_COUNT; ++s)
        m_Stages[s] = {r.IsStageEnabled(s), r.GetTexCoordsIndex(s), r.GetTextureWrapU(s),
                       r.GetTextureWrapV(s)};
}

CGfxShaderDrawState::~CGfxShaderDrawState()
{
    IRenderer& r = m_Renderer;
    r.SetDrawMode(m_DrawMode);
    r.SetCullMode(m_Cull);
    r.EnableZBuffer(m_ZBuffer);
    r.EnableZWrite(m_ZWrite);
    r.SetSrcBlend(m_SrcBlend);
    r.SetDstBlend(m_DstBlend);
    r.SetBlendOp(m_BlendOp);
    r.SetCustomShaderName(m_ShaderName);
    r.SetShaderVariables(m_Variables);
    for (uint8_t s = 0; s < STAGE_COUNT; ++s)
    {
        const SStage& st = m_Stages[s];
        r.EnableStage(s, st.m_Enabled);
        r.SetTexture(s, nullptr);
        r.SetTexCoordsIndex(s, st.m_TexCoords);
        r.SetTextureWrapU(s, st.m_WrapU);
        r.SetTextureWrapV(s, st.m_WrapV);
    }
}

void BindShaderSlots(IRenderer& renderer, const SGfxShaderSlot* slots, size_t count,
                     IShaderVarsSet* variables)
{
    uint8_t stage = 0;
    for (size_t p = 0; p < count && stage < CGfxShaderDrawState::STAGE_COUNT; ++p)
    {
        const SGfxShaderSlot& slot = slots[p];
        matrix3 transform;
        if (slot.m_Image)
        {
            transform = ImageUVTransform(*slot.m_Image);
            renderer.SetTexture(stage, ImageTexture(slot.m_Image));
            renderer.SetTextureWrapU(stage, slot.m_WrapU);
            renderer.SetTextureWrapV(stage, slot.m_WrapV);
            renderer.EnableStage(stage, true);
            if (variables)
            {
                variables->SetInt(SlotName("Tex%d", p), stage);
                variables->SetMatrix3(SlotName("Tex%dUVTrans", p), transform.m);
            }
        }
        else
            renderer.SetTexture(stage, nullptr);
        ++stage;
        const std::shared_ptr<cTexture> mask = slot.m_Image ? slot.m_Image->GetAlphaTexture() : nullptr;
        if (mask && stage < CGfxShaderDrawState::STAGE_COUNT)
        {
            renderer.EnableStage(stage, true);
            renderer.SetTexture(stage, mask);
            renderer.SetTextureWrapU(stage, slot.m_WrapU);
            renderer.SetTextureWrapV(stage, slot.m_WrapV);
            if (variables)
            {
                variables->SetInt(SlotName("Tex%dA", p), stage);
                variables->SetMatrix3(SlotName("Tex%dAUVTrans", p), transform.m);
            }
            ++stage;
        }
        else if (variables)
        {
            variables->SetInt(SlotName("Tex%dA", p), stage - 1);
            variables->SetMatrix3(SlotName("Tex%dAUVTrans", p), transform.m);
        }
    }
}
} // namespace ox
