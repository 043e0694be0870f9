#include "Interfaces/2D/GfxCustom2D.h"

#include "Interfaces/2D/GfxCustomGeometry.h"
#include "Interfaces/2D/GfxDrawState.h"
#include "Interfaces/GfxRenderer.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/RendererTypes.h"
#include "Resources/GfxImage.h"
#include "Utilities/Log.h"

#include <cstring>

namespace ox
{
namespace
{
// The 32-byte vertex of type 37.
struct SCustomVertex
{
    float x, y, z;
    uint32_t color;
    float u, v, u2, v2;
};
static_assert(sizeof(SCustomVertex) == 32, "the custom 2-D vertex is 32 bytes");

// Shared by every custom drawable: grown to the largest vertex data ever
// built, freed with the last instance (main thread only).
std::vector<SCustomVertex> s_Scratch;
size_t s_InstanceCount = 0;

template <class T> void Overwrite(std::vector<T>& array, uint32_t& cursor, const T& value)
{
    if (cursor < array.size())
        array[cursor++] = value;
}
} // namespace

CGfxCustom2D::CGfxCustom2D()
{
    ++s_InstanceCount;
}

CGfxCustom2D::~CGfxCustom2D()
{
    if (--s_InstanceCount == 0)
        std::vector<SCustomVertex>().swap(s_Scratch);
}

bool CGfxCustom2D::Reserve(int32_t primitiveType, uint32_t vertexCount, uint32_t primitiveCount)
{
    m_PrimitiveType = primitiveType;
    const auto grow = [](auto& array, size_t size, const auto& fill)
    {
        if (array.size() < size)
            array.resize(size, fill);
    };
    grow(m_Positions, vertexCount, vec3{0.0f, 0.0f, 0.0f});
    grow(m_Colors, vertexCount, color{1.0f, 1.0f, 1.0f, 1.0f});
    grow(m_TexCoords, size_t{vertexCount} * 2, 0.0f);
    grow(m_TexCoords2, size_t{vertexCount} * 2, 0.0f);
    grow(m_Indices, size_t{primitiveCount} * IndicesPerPrimitive(), 0u);
    return true;
}

bool CGfxCustom2D::Begin(int32_t primitiveType)
{
    if (m_Defining || m_Editing)
        return false;
    if (primitiveType == 1 || primitiveType == 2)
        m_PrimitiveType = primitiveType;
    m_Positions.clear();
    m_Colors.clear();
    m_Indices.clear();
    m_TexCoords.clear();
    m_TexCoords2.clear();
    m_PrimitiveCount = 0;
    m_Defining = true;
    return true;
}

bool CGfxCustom2D::End()
{
    if (!m_Defining || m_Editing)
        return false;
    if (m_Colors.empty() || m_Colors.size() == m_Positions.size())
    {
        m_Defining = false;
        m_Dirty = true;
        m_BadIndicesLogged = false;
        return true;
    }
    static_cast<IGfxCustom2D*>(this)->Clear();
    return false;
}

bool CGfxCustom2D::BeginUpdate()
{
    if (m_Defining || m_Editing)
        return false;
    m_VertexCursor = m_IndexCursor = m_ColorCursor = m_TexCoordCursor = m_TexCoord2Cursor = 0;
    m_Editing = true;
    return true;
}

bool CGfxCustom2D::EndUpdate()
{
    if (m_Defining || !m_Editing || !CGfxRenderer::GetActiveRenderSystem())
        return false;
    m_Editing = false;
    m_Dirty = true;
    m_BadIndicesLogged = false;
    return true;
}

void CGfxCustom2D::Clear()
{
    m_VertexBinding.Release();
    m_IndexBinding.Release();
    m_Positions.clear();
    m_Colors.clear();
    m_Indices.clear();
    m_TexCoords.clear();
    m_TexCoords2.clear();
    m_Image.reset();
    m_PrimitiveCount = 0;
}

void CGfxCustom2D::AddVertex(float x, float y, float z)
{
    const vec3 position{x, y, z};
    if (m_Defining)
        m_Positions.push_back(position);
    if (m_Editing)
        Overwrite(m_Positions, m_VertexCursor, position);
}

void CGfxCustom2D::AddColor(const color& value)
{
    if (m_Defining)
        m_Colors.push_back(value);
    if (m_Editing)
        Overwrite(m_Colors, m_ColorCursor, value);
}

void CGfxCustom2D::AddPair(std::vector<float>& pairs, uint32_t& cursor, float u, float v)
{
    if (m_Defining)
        pairs.insert(pairs.end(), {u, v});
    if (m_Editing && size_t{cursor} * 2 < pairs.size())
    {
        pairs[size_t{cursor} * 2] = u;
        pairs[size_t{cursor} * 2 + 1] = v;
        ++cursor;
    }
}

void CGfxCustom2D::AddIndex(uint32_t index)
{
    if (m_Defining)
    {
        m_Indices.push_back(index);
        m_PrimitiveCount = static_cast<uint32_t>(m_Indices.size() / IndicesPerPrimitive());
    }
    if (m_Editing)
        Overwrite(m_Indices, m_IndexCursor, index);
}

void CGfxCustom2D::AddTriangle(uint32_t a, uint32_t b, uint32_t c)
{
    if (m_Defining)
    {
        m_Indices.insert(m_Indices.end(), {a, b, c});
        m_PrimitiveCount = static_cast<uint32_t>(m_Indices.size() / IndicesPerPrimitive());
    }
    if (m_Editing && size_t{m_IndexCursor} + 2 < m_Indices.size())
    {
        m_Indices[m_IndexCursor] = a;
        m_Indices[m_IndexCursor + 1] = b;
        m_Indices[m_IndexCursor + 2] = c;
        m_IndexCursor += 3;
    }
}

void CGfxCustom2D::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    CGfxCustom2D::AddTriangle(a, b, c);
    CGfxCustom2D::AddTriangle(a, c, d);
}

std::shared_ptr<CGfxImage> CGfxCustom2D::AcquireImage(const std::string& name) const
{
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    return renderer && !name.empty() ? renderer->GetImageResource(name) : nullptr;
}

bool CGfxCustom2D::SetImageName(const std::string& name)
{
    m_ImageName = name;
    m_Dirty = true;
    if (IsLoaded())
        m_Image = AcquireImage(name);
    return true;
}

bool CGfxCustom2D::SetSecondImageName(const std::string& name)
{
    m_SecondImageName = name;
    m_Dirty = true;
    if (IsLoaded())
        m_SecondImage = AcquireImage(name);
    return true;
}

bool CGfxCustom2D::IsRenderable() const
{
    if (m_ImageEnabled && m_SecondImageEnabled)
        return CGfxObject::IsRenderable();
    return CGfxObject2D::IsRenderable();
}

bool CGfxCustom2D::_SetColor(const color& value)
{
    m_Dirty = true;
    return CGfxObject2D::_SetColor(value);
}

bool CGfxCustom2D::OnLoad()
{
    m_Dirty = true;
    if (CGfxRenderer::GetInstance())
    {
        m_Image = AcquireImage(m_ImageName);
        m_SecondImage = AcquireImage(m_SecondImageName);
    }
    return true;
}

bool CGfxCustom2D::OnUnload()
{
    m_Image.reset();
    m_SecondImage.reset();
    m_VertexBinding.Release();
    m_IndexBinding.Release();
    return true;
}

void CGfxCustom2D::OnReleaseBuffers()
{
    m_IndexBinding.Release();
    m_VertexBinding.Release();
    m_IndexBinding.MarkDirty();
    m_VertexBinding.MarkDirty();
}

void CGfxCustom2D::OnRestoreBuffers()
{
    if (IsLoaded())
        _UpdateVB();
}

bool CGfxCustom2D::OnForceReloadVB()
{
    m_VertexBinding.Release();
    _UpdateVB();
    return true;
}

bool CGfxCustom2D::PreRender(IRenderer&)
{
    if (!m_Positions.empty() && m_Dirty)
        _UpdateVB();
    return true;
}

void CGfxCustom2D::_UpdateVB()
{
    if (m_Positions.empty())
    {
        m_Dirty = false;
        return;
    }
    const size_t n = m_Positions.size();
    if (m_Colors.empty())
        m_Colors.assign(n, color{1.0f, 1.0f, 1.0f, 1.0f});
    if (m_TexCoords.empty())
        m_TexCoords.assign(n * 2, 0.0f);
    if (m_TexCoords2.empty())
        m_TexCoords2.assign(n * 2, 0.0f);
    if (m_Colors.size() != n || m_TexCoords.size() != n * 2 || m_TexCoords2.size() != n * 2)
        return;
    if (!CGfxRenderer::GetActiveRenderSystem())
        return;
    // An index past the vertices would draw other drawables' vertices from
    // the shared buffer, or read past its end.
    if (!IndicesWithin(m_Indices.data(), m_Indices.size(), n))
    {
        if (!m_BadIndicesLogged)
            OX_LOG_ERROR("CGfxCustom2D::_UpdateVB", 0, "An index is not below the vertex count %u",
                         static_cast<unsigned>(n));
        m_BadIndicesLogged = true;
        return;
    }
    const std::shared_ptr<cVertexBuffer> buffer = m_VertexBinding.GetBuffer();
    if (!buffer || buffer->GetVertexDef()->GetVertexType() != VERTEX_TYPE ||
        m_VertexBinding.GetCount() != static_cast<int32_t>(n))
        m_VertexBinding.Create(VERTEX_TYPE, static_cast<int32_t>(n));
    if (!m_VertexBinding.IsValid())
        return;
    const bool wide = NeedsWideIndices(m_VertexBinding.GetStart(), n);
    if (!m_Indices.empty() &&
        !PrepareIndexBinding(m_IndexBinding, static_cast<int32_t>(m_Indices.size()), wide))
        return;

    if (s_Scratch.size() < n)
        s_Scratch.resize(n);
    const color& tint = GetColor();
    for (size_t i = 0; i < n; ++i)
    {
        const color& c = m_Colors[i];
        SCustomVertex& out = s_Scratch[i];
        out.x = m_Positions[i].x;
        out.y = m_Positions[i].y;
        out.z = m_Positions[i].z;
        out.color = PackColor({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
        out.u = m_TexCoords[i * 2];
        out.v = m_TexCoords[i * 2 + 1];
        out.u2 = m_TexCoords2[i * 2];
        out.v2 = m_TexCoords2[i * 2 + 1];
        if (m_Image)
            m_Image->MapUV(out.u, out.v);
        if (m_SecondImage)
            m_SecondImage->MapUV(out.u2, out.v2);
    }
    const uint32_t base = static_cast<uint32_t>(m_VertexBinding.GetStart());
    if (!m_Indices.empty() &&
        !LoadRebasedIndices(m_IndexBinding, m_Indices.data(), static_cast<uint32_t>(m_Indices.size()), base))
        return;
    if (!m_VertexBinding.LoadToBuffer(0, static_cast<uint32_t>(n), s_Scratch.data()))
        return;
    m_Dirty = false;
}

uint8_t CGfxCustom2D::BindFirstImage(IRenderer& r)
{
    if (!m_ImageEnabled)
    {
        r.SetTexture(0, nullptr);
        return 1;
    }
    r.SetTexture(0, ImageTexture(m_Image.get()));
    r.EnableStage(0, true);
    if (!m_Image || !m_Image->GetAlphaMaskTexture())
        return 1;
    r.EnableStage(1, true);
    r.SetTexture(1, m_Image->GetAlphaMaskTexture());
    r.SetTexCoordsIndex(1, 0);
    r.SetAlphaArg(1, 0, static_cast<int>(eStageArg::TEXTURE_R));
    r.SetAlphaArg(1, 1, static_cast<int>(eStageArg::CURRENT));
    r.SetAlphaOp(1, static_cast<int>(eAlphaOp::MODULATE));
    r.SetColorArg(1, 0, static_cast<int>(eStageArg::CURRENT));
    r.SetColorOp(1, static_cast<int>(eColorOp::SELARG1));
    return 2;
}

void CGfxCustom2D::BindSecondImage(IRenderer& r, uint8_t s)
{
    if (!m_SecondImageEnabled || !m_SecondImage)
    {
        r.SetTexture(s, nullptr);
        r.EnableStage(s, false);
        return;
    }
    r.SetTexture(s, ImageTexture(m_SecondImage.get()));
    r.SetColorOp(s, m_SecondColorOp);
    r.SetTexCoordsIndex(s, 1);
    const std::shared_ptr<cTexture>& mask = m_SecondImage->GetAlphaMaskTexture();
    if (!mask)
    {
        r.SetAlphaOp(s, m_SecondAlphaOp);
        r.EnableStage(s, true);
        return;
    }
    r.SetAlphaOp(s, static_cast<int>(eAlphaOp::MODULATE));
    r.SetColorArg(s, 0, static_cast<int>(eStageArg::TEXTURE));
    r.SetColorArg(s, 1, static_cast<int>(eStageArg::CURRENT));
    r.EnableStage(s, true);
    const uint8_t m = static_cast<uint8_t>(s + 1);
    r.EnableStage(m, true);
    r.SetTexture(m, mask);
    r.SetTexCoordsIndex(m, 1);
    r.SetAlphaArg(m, 0, static_cast<int>(eStageArg::TEXTURE_R));
    r.SetAlphaArg(m, 1, static_cast<int>(eStageArg::CURRENT));
    r.SetAlphaOp(m, m_SecondAlphaOp);
    r.SetColorArg(m, 0, static_cast<int>(eStageArg::CURRENT));
    r.SetColorOp(m, static_cast<int>(eColorOp::SELARG1));
}

bool CGfxCustom2D::Render(IRenderer& r)
{
    if (m_Positions.empty())
        return true;
    if (!m_VertexBinding.IsValid() || !m_IndexBinding.IsValid())
        return false;
    CGfxStagesDrawState saved(r);
    r.SetDrawMode(m_Wireframe ? 1 : 2);
    r.SetWorldMatrix(GetWorldTransform());
    r.EnableZBuffer(m_ZBuffer);
    r.EnableZWrite(m_ZWrite);
    // Every mode applies, the colour fill included, as the image drawable does.
    ApplyAlphaMode(r, GetAlphaMode(), GetColor(), true);
    ApplyAlphaTest(r, GetAlphaMode());
    BindSecondImage(r, BindFirstImage(r));
    r.SetVertexBuffer(m_VertexBinding.GetBuffer());
    r.SetIndexBuffer(m_IndexBinding.GetBuffer());
    r.SetCullMode(m_CullMode);
    r.RenderIndexed(m_PrimitiveType, m_VertexBinding.GetStart(), m_VertexBinding.GetCount(),
                    m_IndexBinding.GetStart(), static_cast<int>(m_PrimitiveCount));
    return true;
}
} // namespace ox
