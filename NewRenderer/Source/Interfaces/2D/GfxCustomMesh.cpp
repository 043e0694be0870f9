#include "Interfaces/2D/GfxCustomMesh.h"

#include "Interfaces/2D/GfxCustomGeometry.h"
#include "Interfaces/2D/GfxDrawState.h"
#include "Interfaces/GfxRenderer.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/Renderer.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ox
{
bool CGfxDataBlock::Resize(uint32_t size)
{
    if (m_Data && size == m_Size)
        return true;
    Free();
    m_Data.reset(new (std::nothrow) uint8_t[size]);
    if (!m_Data)
        return false;
    m_Size = size;
    return true;
}

void CGfxDataBlock::Free()
{
    m_Data.reset();
    m_Size = 0;
}

bool CGfxDataBlock::HoldsRange(uint32_t elementSize, uint32_t first, uint32_t count) const
{
    const uint64_t offset = uint64_t{elementSize} * first;
    return m_Data && offset < m_Size && offset + uint64_t{elementSize} * count <= m_Size;
}

void CGfxCustomMesh::UpdatePrimitiveCount()
{
    const uint32_t n = m_IndexCount != 0 ? m_IndexCount : m_VertexCount;
    const int type = GetStoredPrimitiveType();
    m_PrimitiveCount = type == 1 ? n / 3 : type == 2 ? n / 2 : 0;
}

void CGfxCustomMesh::ResetBounds()
{
    m_Bounds[0] = {1.0f, 0.0f, 0.0f};
    m_Bounds[1] = {-1.0f, 0.0f, 0.0f};
}

bool CGfxCustomMesh::SetPrimitiveType(int type)
{
    CGfxMeshBase::SetPrimitiveType(type);
    UpdatePrimitiveCount();
    return true;
}

bool CGfxCustomMesh::SetTexture(uint8_t slot, const std::string& imageName)
{
    m_VerticesDirty = true;
    return CGfxMeshBase::SetTexture(slot, imageName);
}

bool CGfxCustomMesh::CreateVertices(int vertexType, uint32_t count)
{
    IRenderer* renderer = CGfxRenderer::GetActiveRenderSystem();
    const std::shared_ptr<cVertexDef> definition = renderer ? renderer->GetVertexDef(vertexType) : nullptr;
    if (!definition)
        return false;
    m_VertexSize = definition->GetStride();
    m_VertexCount = count;
    m_VertexType = vertexType;
    m_VerticesDirty = true;
    m_BadIndicesLogged = false;
    ResetBounds();
    const uint64_t bytes = uint64_t{count} * m_VertexSize;
    if (bytes > UINT32_MAX || !m_Vertices.Resize(static_cast<uint32_t>(bytes)))
        m_Vertices.Free();
    m_VertexBinding.Release();
    UpdatePrimitiveCount();
    return true;
}

bool CGfxCustomMesh::CreateIndices(bool is32Bit, uint32_t count)
{
    m_Is32Bit = is32Bit;
    m_IndexCount = count;
    m_IndicesDirty = true;
    m_BadIndicesLogged = false;
    const uint64_t bytes = uint64_t{count} * (is32Bit ? 4u : 2u);
    if (count == 0 || bytes > UINT32_MAX || !m_Indices.Resize(static_cast<uint32_t>(bytes)))
        m_Indices.Free();
    m_IndexBinding.Release();
    UpdatePrimitiveCount();
    return true;
}

void CGfxCustomMesh::CalculateBounds()
{
    const uint8_t* data = m_Vertices.GetData();
    if (!data || m_VertexCount == 0 || m_VertexSize < sizeof(vec3) ||
        uint64_t{m_VertexCount} * m_VertexSize > m_Vertices.GetSize())
    {
        ResetBounds();
        return;
    }
    for (uint32_t i = 0; i < m_VertexCount; ++i)
    {
        vec3 p;
        std::memcpy(&p, data + size_t{i} * m_VertexSize, sizeof(p));
        if (i == 0)
        {
            m_Bounds[0] = m_Bounds[1] = p;
            continue;
        }
        m_Bounds[0] = {std::min(m_Bounds[0].x, p.x), std::min(m_Bounds[0].y, p.y),
                       std::min(m_Bounds[0].z, p.z)};
        m_Bounds[1] = {std::max(m_Bounds[1].x, p.x), std::max(m_Bounds[1].y, p.y),
                       std::max(m_Bounds[1].z, p.z)};
    }
}

bool CGfxCustomMesh::SetVertices(const void* source, uint32_t vertexSize, uint32_t first, uint32_t count)
{
    if (!source || !m_Vertices.HoldsRange(vertexSize, first, count))
        return false;
    std::memcpy(m_Vertices.GetData() + size_t{vertexSize} * first, source, size_t{vertexSize} * count);
    m_VerticesDirty = true;
    return true;
}

bool CGfxCustomMesh::SetIndices(const uint16_t* source, uint32_t count, uint32_t first)
{
    if (!source || !m_Indices.HoldsRange(2, first, count))
        return false;
    std::memcpy(m_Indices.GetData() + size_t{first} * 2, source, size_t{count} * 2);
    m_IndicesDirty = true;
    m_BadIndicesLogged = false;
    UnlockIndices();
    return true;
}

bool CGfxCustomMesh::SetIndices(const uint32_t* source, uint32_t count, uint32_t first)
{
    if (!source || !m_Indices.HoldsRange(4, first, count))
        return false;
    std::memcpy(m_Indices.GetData() + size_t{first} * 4, source, size_t{count} * 4);
    m_IndicesDirty = true;
    m_BadIndicesLogged = false;
    UnlockIndices();
    return true;
}

void* CGfxCustomMesh::LockVertices(uint32_t vertexSize, uint32_t first, uint32_t count)
{
    if (!m_Vertices.HoldsRange(vertexSize, first, count))
        return nullptr;
    m_VerticesDirty = true;
    return m_Vertices.GetData() + size_t{vertexSize} * first;
}

bool CGfxCustomMesh::LockIndices(uint32_t*& indices, uint32_t first, uint32_t count)
{
    if (!m_Indices.HoldsRange(4, first, count))
        return false;
    indices = reinterpret_cast<uint32_t*>(m_Indices.GetData() + size_t{first} * 4);
    m_IndicesDirty = true;
    m_BadIndicesLogged = false;
    return true;
}

bool CGfxCustomMesh::LockIndices(uint16_t*& indices, uint32_t first, uint32_t count)
{
    if (!m_Indices.HoldsRange(2, first, count))
        return false;
    indices = reinterpret_cast<uint16_t*>(m_Indices.GetData() + size_t{first} * 2);
    m_IndicesDirty = true;
    m_BadIndicesLogged = false;
    return true;
}

bool CGfxCustomMesh::OnLoad()
{
    CGfxMeshBase::OnLoad();
    m_VerticesDirty = m_IndicesDirty = true;
    return true;
}

void CGfxCustomMesh::OnReleaseBuffers()
{
    m_VertexBinding.Release();
    m_IndexBinding.Release();
    m_VerticesDirty = m_IndicesDirty = true;
    CGfxMeshBase::OnReleaseBuffers();
}

void CGfxCustomMesh::OnRestoreBuffers()
{
    CGfxMeshBase::OnRestoreBuffers();
    if (IsLoaded())
        _UpdateBuffers();
}

bool CGfxCustomMesh::OnForceReloadVB()
{
    m_VertexBinding.Release();
    m_VerticesDirty = true;
    _UpdateBuffers();
    return true;
}

bool CGfxCustomMesh::PreRender(IRenderer&)
{
    if (m_VerticesDirty || m_IndicesDirty)
        _UpdateBuffers();
    return true;
}

bool CGfxCustomMesh::_UpdateBuffers()
{
    if ((!m_VerticesDirty && !m_IndicesDirty) || !CGfxRenderer::GetActiveRenderSystem())
        return false;
    if (m_VerticesDirty && m_Vertices.GetData() && m_VertexCount != 0)
    {
        const std::shared_ptr<cVertexBuffer> buffer = m_VertexBinding.GetBuffer();
        if (!buffer || static_cast<int>(buffer->GetVertexDef()->GetVertexType()) != m_VertexType ||
            m_VertexBinding.GetCount() != static_cast<int32_t>(m_VertexCount))
        {
            // Uploaded indices hold the start of the previous range.
            m_VertexBinding.Create(static_cast<uint32_t>(m_VertexType), static_cast<int32_t>(m_VertexCount));
            m_IndicesDirty = true;
        }
        if (m_VertexBinding.IsValid() && m_VertexBinding.LoadToBuffer(0, m_VertexCount, m_Vertices.GetData()))
            m_VerticesDirty = false;
    }
    if (m_IndicesDirty && m_Indices.GetData() && m_IndexCount != 0)
        UploadIndices();
    return true;
}

bool CGfxCustomMesh::UploadIndices()
{
    const uint8_t* data = m_Indices.GetData();
    const uint32_t width = m_Is32Bit ? 4u : 2u;
    if (uint64_t{m_IndexCount} * width > m_Indices.GetSize() || !m_VertexBinding.IsValid())
        return false;
    // An index past the vertices would draw other drawables' vertices from
    // the shared buffer, or read past its end.
    const bool within =
        m_Is32Bit ? IndicesWithin(reinterpret_cast<const uint32_t*>(data), m_IndexCount, m_VertexCount)
                  : IndicesWithin(reinterpret_cast<const uint16_t*>(data), m_IndexCount, m_VertexCount);
    if (!within)
    {
        if (!m_BadIndicesLogged)
            OX_LOG_ERROR("CGfxCustomMesh::_UpdateBuffers", 0, "An index is not below the vertex count %u",
                         m_VertexCount);
        m_BadIndicesLogged = true;
        return false;
    }
    // Absolute 16-bit indices would wrap past 65,535: such a range takes a
    // 32-bit binding whatever the user's width.
    const int32_t base = std::max(m_VertexBinding.GetStart(), 0);
    const bool wide = m_Is32Bit || NeedsWideIndices(base, m_VertexCount);
    if (!PrepareIndexBinding(m_IndexBinding, static_cast<int32_t>(m_IndexCount), wide))
        return false;
    const bool loaded = m_Is32Bit
                            ? LoadRebasedIndices(m_IndexBinding, reinterpret_cast<const uint32_t*>(data),
                                                 m_IndexCount, static_cast<uint32_t>(base))
                            : LoadRebasedIndices(m_IndexBinding, reinterpret_cast<const uint16_t*>(data),
                                                 m_IndexCount, static_cast<uint32_t>(base));
    if (loaded)
        m_IndicesDirty = false;
    return loaded;
}

bool CGfxCustomMesh::Render(IRenderer& r)
{
    if (!m_VertexBinding.IsValid())
        return false;
    const bool indexed = m_IndexCount > 0;
    // Drawing with indices that were refused or never uploaded would read
    // whatever the shared buffer holds there.
    if (indexed && (m_IndicesDirty || !m_IndexBinding.IsValid()))
        return false;
    CGfxShaderDrawState saved(r);
    ApplyAlphaMode(r, GetAlphaMode(), GetColor(), false);
    BindSlots(r);
    r.EnableZBuffer(IsZBufferEnabled());
    r.EnableZWrite(IsZWriteEnabled());
    r.SetCullMode(GetCullMode());
    r.SetDrawMode(IsWireframe() ? 1 : 2);
    r.SetWorldMatrix(GetWorldTransform());
    r.SetCustomShaderName(GetCustomShaderName());
    r.SetShaderVariables(GetVariables());
    r.SetVertexBuffer(m_VertexBinding.GetBuffer());
    if (indexed)
    {
        r.SetIndexBuffer(m_IndexBinding.GetBuffer());
        r.RenderIndexed(GetStoredPrimitiveType(), m_VertexBinding.GetStart(), m_VertexBinding.GetCount(),
                        m_IndexBinding.GetStart(), static_cast<int>(m_PrimitiveCount));
    }
    else
        r.Render(GetStoredPrimitiveType(), m_VertexBinding.GetStart(), static_cast<int>(m_PrimitiveCount));
    return true;
}
} // namespace ox
