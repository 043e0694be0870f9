#include "Interfaces/2D/GfxShaderCustom2D.h"

#include "Interfaces/2D/GfxCustomGeometry.h"
#include "Interfaces/2D/GfxDrawState.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/ShaderVariables.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <cstring>

namespace ox
{
namespace
{
constexpr uint32_t kPositionOffset = 0;
constexpr uint32_t kColorOffset = 12;
constexpr uint32_t kTexCoordOffset = 16;
constexpr uint32_t kTexCoord2Offset = 24;

} // namespace

CGfxShaderCustom2D::CGfxShaderCustom2D() : m_Variables(NewShaderVariables(true)) {}

bool CGfxShaderCustom2D::Reserve(int32_t primitiveType, uint32_t, uint32_t vertexCount)
{
    m_PrimitiveType = primitiveType;
    m_Store.resize(size_t{vertexCount} * static_cast<size_t>(m_Stride), 0);
    // A smaller store must not leave counts or cursors past its end.
    for (uint32_t* count :
         {&m_VertexCount, &m_VertexCursor, &m_ColorCursor, &m_TexCoordCursor, &m_TexCoord2Cursor})
        *count = std::min(*count, vertexCount);
    return true;
}

void CGfxShaderCustom2D::Begin(int32_t primitiveType)
{
    if (m_Defining)
        return;
    if (primitiveType == 1 || primitiveType == 2)
        m_PrimitiveType = primitiveType;
    m_Store.clear();
    m_Indices.clear();
    m_PrimitiveCount = m_VertexCount = 0;
    m_VertexCursor = m_ColorCursor = m_TexCoordCursor = m_TexCoord2Cursor = 0;
    m_Defining = true;
}

void CGfxShaderCustom2D::End()
{
    if (!m_Defining)
        return;
    m_Defining = false;
    m_Dirty = true;
    m_BadIndicesLogged = false;
}

void CGfxShaderCustom2D::Clear()
{
    m_VertexBinding.Release();
    m_IndexBinding.Release();
    m_Store.clear();
    m_Indices.clear();
    for (std::shared_ptr<CGfxImage>& image : m_Images)
        image.reset();
    m_PrimitiveCount = m_VertexCount = 0;
}

void CGfxShaderCustom2D::WriteAttribute(uint32_t& cursor, uint32_t offset, const void* data, size_t size)
{
    if (!m_Defining)
        return;
    const size_t stride = static_cast<size_t>(m_Stride);
    if (cursor >= m_VertexCount)
    {
        m_Store.resize(m_Store.size() + stride, 0);
        ++m_VertexCount;
    }
    std::memcpy(m_Store.data() + size_t{cursor} * stride + offset, data, size);
    ++cursor;
}

void CGfxShaderCustom2D::AddVertex(float x, float y, float z)
{
    const float position[3] = {x, y, z};
    WriteAttribute(m_VertexCursor, kPositionOffset, position, sizeof(position));
}

void CGfxShaderCustom2D::AddColor(const color& value)
{
    const uint32_t packed = PackColor(value);
    WriteAttribute(m_ColorCursor, kColorOffset, &packed, sizeof(packed));
}

void CGfxShaderCustom2D::AddTexCoord(float u, float v)
{
    const float pair[2] = {u, v};
    WriteAttribute(m_TexCoordCursor, kTexCoordOffset, pair, sizeof(pair));
}

void CGfxShaderCustom2D::AddTexCoord2(float u, float v)
{
    const float pair[2] = {u, v};
    WriteAttribute(m_TexCoord2Cursor, kTexCoord2Offset, pair, sizeof(pair));
}

void CGfxShaderCustom2D::AddIndex(uint32_t index)
{
    if (!m_Defining)
        return;
    m_Indices.push_back(index);
    m_PrimitiveCount = static_cast<uint32_t>(m_Indices.size() / IndicesPerPrimitive());
}

void CGfxShaderCustom2D::AddTriangle(uint32_t a, uint32_t b, uint32_t c)
{
    if (!m_Defining)
        return;
    m_Indices.insert(m_Indices.end(), {a, b, c});
    m_PrimitiveCount = static_cast<uint32_t>(m_Indices.size() / IndicesPerPrimitive());
}

void CGfxShaderCustom2D::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

bool CGfxShaderCustom2D::SetTextureName(uint8_t slot, const std::string& name)
{
    if (slot >= SLOT_COUNT)
        return false;
    m_ImageNames[slot] = name;
    m_Dirty = true;
    if (IsLoaded())
        RenewImages();
    return true;
}

const std::string& CGfxShaderCustom2D::GetTextureName(uint8_t slot) const
{
    static const std::string s_Empty;
    return slot < SLOT_COUNT ? m_ImageNames[slot] : s_Empty;
}

void CGfxShaderCustom2D::SetTextureRepeat(uint8_t slot, bool repeat)
{
    if (slot < SLOT_COUNT)
        m_Repeat[slot] = repeat ? 1 : 0;
}

void CGfxShaderCustom2D::SetMatrix4Array(const std::string& name, const matrix4* values, uint32_t count)
{
    if (m_Variables)
        m_Variables->SetMatrix4Array(name, values, count);
}

void CGfxShaderCustom2D::SetMatrix3Array(const std::string& name, const float* values, uint32_t count)
{
    if (m_Variables)
        m_Variables->SetMatrix3Array(name, values, count);
}

void CGfxShaderCustom2D::SetFloatArray(const std::string& name, const float* values, uint32_t count)
{
    if (m_Variables)
        m_Variables->SetFloatArray(name, values, count);
}

void CGfxShaderCustom2D::SetIntArray(const std::string& name, const int* values, uint32_t count)
{
    if (m_Variables)
        m_Variables->SetIntArray(name, values, count);
}

void CGfxShaderCustom2D::SetMatrixFlipY(const std::string& name)
{
    if (m_Variables)
        m_Variables->SetMatrixFlipY(name);
}

void CGfxShaderCustom2D::RenewImages()
{
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    for (uint8_t slot = 0; slot < SLOT_COUNT; ++slot)
        m_Images[slot] = renderer && !m_ImageNames[slot].empty()
                             ? renderer->CaptureImage(m_ImageNames[slot])
                             : nullptr;
}

bool CGfxShaderCustom2D::OnLoad()
{
    if (CGfxRenderer::GetInstance())
    {
        RenewImages();
        if (!m_Variables)
            m_Variables = NewShaderVariables(true);
    }
    m_Dirty = true;
    return true;
}

bool CGfxShaderCustom2D::OnUnload()
{
    for (std::shared_ptr<CGfxImage>& image : m_Images)
        image.reset();
    m_VertexBinding.Release();
    m_IndexBinding.Release();
    return true;
}

void CGfxShaderCustom2D::OnReleaseBuffers()
{
    m_IndexBinding.Release();
    m_VertexBinding.Release();
    m_IndexBinding.MarkDirty();
    m_VertexBinding.MarkDirty();
    m_Variables.reset();
}

void CGfxShaderCustom2D::OnRestoreBuffers()
{
    if (IsLoaded())
        _UpdateVB();
    if (std::shared_ptr<IShaderVarsSet> fresh = NewShaderVariables(true))
        m_Variables = std::move(fresh);
}

bool CGfxShaderCustom2D::OnForceReloadVB()
{
    m_VertexBinding.Release();
    _UpdateVB();
    return true;
}

bool CGfxShaderCustom2D::PreRender(IRenderer&)
{
    if (!m_Store.empty() && m_Dirty)
        _UpdateVB();
    return true;
}

bool CGfxShaderCustom2D::_UpdateVB()
{
    if (m_Store.empty() || m_PrimitiveCount == 0 || m_VertexCount == 0)
        return true;
    if (!CGfxRenderer::GetActiveRenderSystem())
        return false;
    if (!PrepareGeometryBindings("CGfxShaderCustom2D::_UpdateVB", m_Indices.data(), m_Indices.size(),
                                 m_VertexCount, VERTEX_TYPE, m_VertexBinding, m_IndexBinding,
                                 m_BadIndicesLogged))
        return false;
    if (!m_VertexBinding.LoadToBuffer(0, m_VertexCount, m_Store.data()))
        return false;
    if (!m_Indices.empty() &&
        !LoadRebasedIndices(m_IndexBinding, m_Indices.data(), static_cast<uint32_t>(m_Indices.size()),
                            static_cast<uint32_t>(m_VertexBinding.GetStart())))
        return false;
    m_Dirty = false;
    return true;
}

bool CGfxShaderCustom2D::Render(IRenderer& r)
{
    if (m_Store.empty() || m_PrimitiveCount == 0)
        return true;
    if (!m_VertexBinding.IsValid() || !m_IndexBinding.IsValid() || r.IsFixedPipeline())
        return false;
    CGfxShaderDrawState saved(r);
    // The blend factors only: the shader decides about the alpha test and
    // the colour fill.
    ApplyAlphaMode(r, GetAlphaMode(), GetColor(), false);
    SGfxShaderSlot slots[SLOT_COUNT];
    for (uint8_t p = 0; p < SLOT_COUNT; ++p)
    {
        const int wrap = m_Repeat[p] ? 0 : 1;
        slots[p] = {m_Images[p].get(), wrap, wrap};
    }
    BindShaderSlots(r, slots, SLOT_COUNT, m_Variables.get());
    r.EnableZBuffer(m_ZBuffer);
    r.EnableZWrite(m_ZWrite);
    r.SetCullMode(m_CullMode);
    r.SetDrawMode(m_Wireframe ? 1 : 2);
    r.SetWorldMatrix(GetWorldTransform());
    r.SetCustomShaderName(m_ShaderName);
    r.SetShaderVariables(m_Variables);
    r.SetVertexBuffer(m_VertexBinding.GetBuffer());
    r.SetIndexBuffer(m_IndexBinding.GetBuffer());
    r.RenderIndexed(m_PrimitiveType, m_VertexBinding.GetStart(), m_VertexBinding.GetCount(),
                    m_IndexBinding.GetStart(), static_cast<int>(m_PrimitiveCount));
    return true;
}
} // namespace ox
