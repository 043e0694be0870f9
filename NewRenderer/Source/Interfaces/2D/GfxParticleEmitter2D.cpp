#include "Interfaces/2D/GfxParticleEmitter2D.h"

#include "Interfaces/2D/GfxCustomGeometry.h"
#include "Interfaces/2D/GfxDrawState.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LowLevel/Renderer.h"
#include "Utilities/Log.h"

#include <cmath>

namespace ox
{
namespace
{
// The quad pattern of a capacity, relative to the range's first vertex.
std::vector<uint32_t> s_QuadPattern;
} // namespace

bool CGfxParticleEmitter2D::_SetImageName(const std::string& name)
{
    m_ImageName = name;
    m_VertexBinding.MarkDirty();
    if (IsLoaded())
    {
        CGfxRenderer* renderer = CGfxRenderer::GetInstance();
        m_Image = renderer ? renderer->CaptureImage(name) : nullptr;
    }
    return true;
}

bool CGfxParticleEmitter2D::_SetParticles(const std::vector<SGfxParticle2D>& particles)
{
    m_Particles = particles;
    m_VertexBinding.MarkDirty();
    return true;
}

bool CGfxParticleEmitter2D::_SetColor(const color& value)
{
    CGfxObject2D::_SetColor(value);
    m_VertexBinding.MarkDirty();
    return true;
}

void CGfxParticleEmitter2D::CreateBindings(uint32_t capacity)
{
    m_VertexBinding.Create(kGfxVertex2DType, static_cast<int32_t>(capacity * 4));
    // The indices are absolute: a range ending past 65,536 vertices needs
    // 32-bit ones (16-bit would wrap onto the buffer's start).
    const bool wide =
        m_VertexBinding.IsValid() && NeedsWideIndices(m_VertexBinding.GetStart(), capacity * 4u);
    m_IndexBinding.Create(static_cast<int32_t>(capacity * 6), wide);
    m_IndexBinding.MarkDirty();
}

bool CGfxParticleEmitter2D::OnLoad()
{
    if (CGfxRenderer* renderer = CGfxRenderer::GetInstance())
    {
        if (CGfxRenderer::GetActiveRenderSystem())
            CreateBindings(CapacityFor(m_Particles.size()));
        m_Image = renderer->CaptureImage(m_ImageName);
    }
    m_VertexBinding.MarkDirty();
    m_IndexBinding.MarkDirty();
    return true;
}

bool CGfxParticleEmitter2D::OnUnload()
{
    m_VertexBinding.Release();
    m_IndexBinding.Release();
    m_Image.reset();
    return true;
}

void CGfxParticleEmitter2D::OnReleaseBuffers()
{
    m_VertexBinding.Release();
    m_IndexBinding.Release();
    m_VertexBinding.MarkDirty();
    m_IndexBinding.MarkDirty();
}

void CGfxParticleEmitter2D::OnRestoreBuffers()
{
    if (!IsLoaded())
        return;
    _UpdateVB();
    _UpdateIB();
}

bool CGfxParticleEmitter2D::OnForceReloadVB()
{
    m_VertexBinding.Release();
    m_VertexBinding.MarkDirty();
    return true;
}

bool CGfxParticleEmitter2D::PreRender(IRenderer&)
{
    if (m_Particles.empty())
        return true;
    if (m_VertexBinding.IsDirty())
        _UpdateVB();
    if (m_IndexBinding.IsDirty())
        _UpdateIB();
    return true;
}

bool CGfxParticleEmitter2D::_UpdateVB()
{
    const uint32_t current =
        m_VertexBinding.IsValid() ? static_cast<uint32_t>(m_VertexBinding.GetCount()) / 4 : 0;
    const uint32_t capacity = CapacityFor(m_Particles.size());
    if (current != capacity)
        CreateBindings(capacity);
    if (!m_VertexBinding.IsValid())
    {
        OX_LOG_ERROR("CGfxParticleEmitter2D::_UpdateVB", 0, "Cannot create VB for particle emitter!");
        return false;
    }
    const color& tint = GetColor();
    m_Vertices.resize(m_Particles.size() * 4);
    SGfxVertex2D* out = m_Vertices.data();
    for (const SGfxParticle2D& p : m_Particles)
    {
        const float a = p.width / 2.0f, b = p.height / 2.0f;
        const float c = static_cast<float>(std::cos(static_cast<double>(p.rotation)));
        const float s = static_cast<float>(std::sin(static_cast<double>(p.rotation)));
        const uint32_t packed =
            PackColor({p.red * tint.r, p.green * tint.g, p.blue * tint.b, p.alpha * tint.a});
        vec2 uv[4] = {{p.left, p.top}, {p.right, p.top}, {p.left, p.bottom}, {p.right, p.bottom}};
        if (m_Image)
            m_Image->TransformTexCoords(uv, 4);
        out[0] = {p.x - a * c + b * s, p.y - a * s - b * c, 0.0f, packed, uv[0].x, uv[0].y};
        out[1] = {p.x + a * c + b * s, p.y + a * s - b * c, 0.0f, packed, uv[1].x, uv[1].y};
        out[2] = {p.x - a * c - b * s, p.y - a * s + b * c, 0.0f, packed, uv[2].x, uv[2].y};
        out[3] = {p.x + a * c - b * s, p.y + a * s + b * c, 0.0f, packed, uv[3].x, uv[3].y};
        out += 4;
    }
    if (!m_Particles.empty() &&
        !m_VertexBinding.LoadToBuffer(0, static_cast<uint32_t>(m_Vertices.size()), m_Vertices.data()))
    {
        OX_LOG_ERROR("CGfxParticleEmitter2D::_UpdateVB", 0, "Loading vertices to buffer failed!");
        return false;
    }
    m_VertexBinding.ClearDirty();
    return true;
}

bool CGfxParticleEmitter2D::_UpdateIB()
{
    if (!m_IndexBinding.IsValid())
        return false;
    const uint32_t quads = static_cast<uint32_t>(m_IndexBinding.GetCount()) / 6;
    if (s_QuadPattern.size() != size_t{quads} * 6)
    {
        s_QuadPattern.resize(size_t{quads} * 6);
        for (uint32_t i = 0; i < quads; ++i)
        {
            const uint32_t v = 4 * i;
            const uint32_t quad[6] = {v, v + 1, v + 2, v + 1, v + 3, v + 2};
            std::copy(quad, quad + 6, s_QuadPattern.begin() + size_t{i} * 6);
        }
    }
    const uint32_t start = static_cast<uint32_t>(std::max(m_VertexBinding.GetStart(), 0));
    if (!LoadRebasedIndices(m_IndexBinding, s_QuadPattern.data(), quads * 6, start))
    {
        OX_LOG_ERROR("CGfxParticleEmitter2D::_UpdateIB", 0, "Loading indices to buffer failed!");
        return false;
    }
    m_IndexBinding.ClearDirty();
    return true;
}

bool CGfxParticleEmitter2D::Render(IRenderer& r)
{
    if (m_Particles.empty())
        return true;
    if (!m_VertexBinding.IsValid() || !m_IndexBinding.IsValid())
        return false;
    CGfxDrawState saved(r);
    r.SetWorldMatrix(GetWorldTransform());
    r.EnableZBuffer(false);
    ApplyAlphaMode(r, GetAlphaMode(), GetColor(), true);
    ApplyAlphaTest(r, GetAlphaMode());
    if (m_Image && m_Image->GetAlphaTexture())
        BindAlphaMask(r, m_Image->GetAlphaTexture());
    r.SetTexture(0, ImageTexture(m_Image.get()));
    r.SetVertexBuffer(m_VertexBinding.GetBuffer());
    r.SetIndexBuffer(m_IndexBinding.GetBuffer());
    r.RenderIndexed(kPrimitiveTriangleList, m_VertexBinding.GetStart(), m_VertexBinding.GetCount(),
                    m_IndexBinding.GetStart(), static_cast<int>(m_Particles.size() * 2));
    return true;
}
} // namespace ox
