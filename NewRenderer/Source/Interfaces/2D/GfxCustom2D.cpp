#include "Interfaces/2D/GfxCustom2D.h"

#include "Interfaces/2D/GfxCustomGeometry.h"
#include "Interfaces/2D/GfxDrawState.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/RendererTypes.h"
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
    m_Geometry.Reserve(primitiveType, vertexCount, primitiveCount);
    return true;
}

bool CGfxCustom2D::Begin(int32_t primitiveType)
{
    return m_Geometry.Begin(primitiveType);
}

bool CGfxCustom2D::End()
{
    if (!m_Geometry.CanEnd())
        return false;
    if (m_Geometry.ColorsMatch())
    {
        m_Geometry.m_Defining = false;
        m_Dirty = true;
        m_BadIndicesLogged = false;
        return true;
    }
    static_cast<IGfxCustom2D*>(this)->Clear();
    return false;
}

bool CGfxCustom2D::BeginUpdate()
{
    return m_Geometry.BeginUpdate();
}

bool CGfxCustom2D::EndUpdate()
{
    if (!m_Geometry.CanEndUpdate() || !CGfxRenderer::GetActiveRenderSystem())
        return false;
    m_Geometry.m_Editing = false;
    m_Dirty = true;
    m_BadIndicesLogged = false;
    return true;
}

void CGfxCustom2D::Clear()
{
    m_VertexBinding.Release();
    m_IndexBinding.Release();
    m_Geometry.ClearArrays();
    m_Image.reset();
}

void CGfxCustom2D::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    CGfxCustom2D::AddTriangle(a, b, c);
    CGfxCustom2D::AddTriangle(a, c, d);
}

std::shared_ptr<CGfxImage> CGfxCustom2D::AcquireImage(const std::string& name) const
{
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    return renderer && !name.empty() ? renderer->CaptureImage(name) : nullptr;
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
    if (!m_Geometry.m_Positions.empty() && m_Dirty)
        _UpdateVB();
    return true;
}

void CGfxCustom2D::_UpdateVB()
{
    const std::vector<vec3>& positions = m_Geometry.m_Positions;
    const std::vector<uint32_t>& indices = m_Geometry.m_Indices;
    if (positions.empty())
    {
        m_Dirty = false;
        return;
    }
    const size_t n = positions.size();
    if (!m_Geometry.FillDefaults() || !CGfxRenderer::GetActiveRenderSystem())
        return;
    if (!PrepareGeometryBindings("CGfxCustom2D::_UpdateVB", indices.data(), indices.size(), n, VERTEX_TYPE,
                                 m_VertexBinding, m_IndexBinding, m_BadIndicesLogged))
        return;

    if (s_Scratch.size() < n)
        s_Scratch.resize(n);
    const color& tint = GetColor();
    const std::vector<float>& first = m_Geometry.m_Coords[0];
    const std::vector<float>& second = m_Geometry.m_Coords[1];
    for (size_t i = 0; i < n; ++i)
    {
        const vec3& p = positions[i];
        s_Scratch[i] = {p.x,           p.y,
                        p.z,           PackColor(m_Geometry.TintedColor(i, tint)),
                        first[i * 2],  first[i * 2 + 1],
                        second[i * 2], second[i * 2 + 1]};
        SCustomVertex& out = s_Scratch[i];
        if (m_Image)
            m_Image->TransformTexCoord(out.u, out.v);
        if (m_SecondImage)
            m_SecondImage->TransformTexCoord(out.u2, out.v2);
    }
    const uint32_t base = static_cast<uint32_t>(m_VertexBinding.GetStart());
    if (!indices.empty() &&
        !LoadRebasedIndices(m_IndexBinding, indices.data(), static_cast<uint32_t>(indices.size()), base))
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
    if (!m_Image || !m_Image->GetAlphaTexture())
        return 1;
    r.EnableStage(1, true);
    r.SetTexture(1, m_Image->GetAlphaTexture());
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
    const std::shared_ptr<cTexture>& mask = m_SecondImage->GetAlphaTexture();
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
    if (m_Geometry.m_Positions.empty())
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
    r.RenderIndexed(m_Geometry.m_PrimitiveType, m_VertexBinding.GetStart(), m_VertexBinding.GetCount(),
                    m_IndexBinding.GetStart(), static_cast<int>(m_Geometry.m_PrimitiveCount));
    return true;
}
} // namespace ox
