#include "Interfaces/2D/GfxWideImage2D.h"

#include "Interfaces/2D/GfxDrawState.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxCore.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LowLevel/Renderer.h"
#include "Utilities/Log.h"
#include "Utilities/MathOps.h"

#include <algorithm>
#include <vector>

namespace ox
{
namespace
{
constexpr int kVerticesPerPart = 6;
}

bool CGfxWideImage2D::SetImageName(const std::string& name)
{
    m_ImageName = name;
    UpdateResources();
    m_VertexBinding.MarkDirty();
    return false;
}

bool CGfxWideImage2D::SetTextureRect(float left, float top, float right, float bottom)
{
    m_Visible[0] = left;
    m_Visible[1] = top;
    m_Visible[2] = right;
    m_Visible[3] = bottom;
    m_VertexBinding.MarkDirty();
    return true;
}

bool CGfxWideImage2D::SetSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
    return true;
}

bool CGfxWideImage2D::_SetColor(const color& value)
{
    m_VertexBinding.MarkDirty();
    return CGfxObject2D::_SetColor(value);
}

bool CGfxWideImage2D::OnLoad()
{
    UpdateResources();
    return true;
}

bool CGfxWideImage2D::OnUnload()
{
    UpdateResources();
    return true;
}

void CGfxWideImage2D::OnReleaseBuffers()
{
    m_VertexBinding.Release();
    m_VertexBinding.MarkDirty();
}

void CGfxWideImage2D::OnRestoreBuffers()
{
    UpdateResources();
}

bool CGfxWideImage2D::OnForceReloadVB()
{
    _UpdateVB();
    return true;
}

void CGfxWideImage2D::UpdateResources()
{
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    if (!IsLoaded())
    {
        m_VertexBinding.Release();
        for (std::shared_ptr<CGfxImage>& image : m_PartImages)
            image.reset();
        m_TextureWidth = m_TextureHeight = 0;
        m_ThreeParts = false;
        return;
    }
    if (!renderer)
        return;
    IGfxCore* core = renderer->GetCore();
    const int count = core ? core->GetWideTextureCount(m_ImageName) : 0;
    if (count == 0)
    {
        m_PartImages[0] = renderer->CaptureImage(m_ImageName);
        m_TextureWidth = m_PartImages[0] ? static_cast<uint32_t>(m_PartImages[0]->GetWidth()) : 0;
        m_TextureHeight = m_PartImages[0] ? static_cast<uint32_t>(m_PartImages[0]->GetHeight()) : 0;
        const float whole[4] = {0.0f, 0.0f, static_cast<float>(m_TextureWidth),
                                static_cast<float>(m_TextureHeight)};
        std::copy(whole, whole + 4, m_PartRects[0]);
        m_ThreeParts = false;
    }
    else
    {
        std::string names[3];
        if ((count != 1 && count != 3) || !core->GetWideTextureInfo(m_ImageName, count, names, m_PartRects,
                                                                    m_TextureWidth, m_TextureHeight))
        {
            OX_LOG_ERROR("CGfxWideImage2D::UpdateResources", 0,
                         "Something went really wrong in gathering WideTexture info... %s",
                         m_ImageName.c_str());
            return;
        }
        m_ThreeParts = count == 3;
        for (int part = 0; part < count; ++part)
            m_PartImages[part] = renderer->CaptureImage(names[part]);
    }
    if (CGfxRenderer::GetActiveRenderSystem())
    {
        m_VertexBinding.Create(kGfxVertex2DType, kVerticesPerPart * std::max(count, 1));
        m_VertexBinding.MarkDirty();
    }
}

bool CGfxWideImage2D::PreRender(IRenderer&)
{
    if (m_VertexBinding.IsDirty())
        _UpdateVB();
    return true;
}

void CGfxWideImage2D::_UpdateVB()
{
    if (!m_VertexBinding.IsValid())
        return;
    const uint32_t packed = PackColor(GetColor());
    const float w = static_cast<float>(m_TextureWidth);
    const float h = static_cast<float>(m_TextureHeight);
    const float left = m_Visible[0] * w, top = m_Visible[1] * h;
    const float right = m_Visible[2] * w, bottom = m_Visible[3] * h;
    std::vector<SGfxVertex2D> vertices;
    for (int part = 0; part < PartCount(); ++part)
    {
        m_PartVisible[part] = false;
        const float* r = m_PartRects[part];
        const float il = std::max(r[0], left), it = std::max(r[1], top);
        const float ir = std::min(r[2], right), ib = std::min(r[3], bottom);
        if (r[2] <= r[0] || r[3] <= r[1] || ir <= il || ib <= it)
            continue;
        vec2 uv[4] = {{(il - r[0]) / (r[2] - r[0]), (it - r[1]) / (r[3] - r[1])},
                      {(ir - r[0]) / (r[2] - r[0]), (it - r[1]) / (r[3] - r[1])},
                      {(il - r[0]) / (r[2] - r[0]), (ib - r[1]) / (r[3] - r[1])},
                      {(ir - r[0]) / (r[2] - r[0]), (ib - r[1]) / (r[3] - r[1])}};
        if (!(uv[0].x < uv[3].x) || !(uv[0].y < uv[3].y))
            continue;
        if (m_PartImages[part])
            m_PartImages[part]->TransformTexCoords(uv, 4);
        const float x0 = w * (il - left) / (right - left), x1 = w * (ir - left) / (right - left);
        const float y0 = h * (it - top) / (bottom - top), y1 = h * (ib - top) / (bottom - top);
        const auto corner = [&](float x, float y, const vec2& t)
        { return SGfxVertex2D{x, y, 0.0f, packed, t.x, t.y}; };
        vertices.insert(vertices.end(),
                        {corner(x0, y0, uv[0]), corner(x1, y0, uv[1]), corner(x0, y1, uv[2]),
                         corner(x1, y0, uv[1]), corner(x1, y1, uv[3]), corner(x0, y1, uv[2])});
        m_PartVisible[part] = true;
    }
    vertices.resize(static_cast<size_t>(kVerticesPerPart * PartCount()));
    const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(vertices.size()),
                                              static_cast<uint32_t>(m_VertexBinding.GetCount()));
    if (!m_VertexBinding.LoadToBuffer(0, count, vertices.data()))
        OX_LOG_ERROR("CGfxWideImage2D::_UpdateVB", 0, "Loading vertices to buffer failed!");
    m_VertexBinding.ClearDirty();
}

bool CGfxWideImage2D::Render(IRenderer& renderer)
{
    if (!m_VertexBinding.IsValid() || m_TextureWidth == 0 || m_TextureHeight == 0)
        return false;
    CGfxDrawState saved(renderer);
    renderer.SetWorldMatrix(CreateScale(m_Width / static_cast<float>(m_TextureWidth),
                                        m_Height / static_cast<float>(m_TextureHeight), 1.0f) *
                            GetWorldTransform());
    renderer.EnableZBuffer(false);
    // The multiply mode is not one the wide image honours.
    if (GetAlphaMode() != EGfxAlphaMode::MULTIPLY)
        ApplyAlphaMode(renderer, GetAlphaMode(), GetColor(), true);
    ApplyAlphaTest(renderer, GetAlphaMode());
    renderer.SetVertexBuffer(m_VertexBinding.GetBuffer());
    int drawn = 0;
    for (int part = 0; part < PartCount(); ++part)
    {
        if (!m_PartVisible[part])
            continue;
        const std::shared_ptr<CGfxImage>& image = m_PartImages[part];
        if (image && image->GetAlphaTexture())
            BindAlphaMask(renderer, image->GetAlphaTexture());
        renderer.SetTexture(0, image ? image->GetTexture() : nullptr);
        renderer.Render(kPrimitiveTriangleList, m_VertexBinding.GetStart() + kVerticesPerPart * drawn, 2);
        ++drawn;
    }
    return true;
}
} // namespace ox
