#include "Interfaces/2D/GfxObject2D.h"

#include "Interfaces/IGfxOwner.h"
#include "Utilities/MathOps.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ox
{
namespace
{
uint32_t PackChannel(float value)
{
    // !(value > 0) also catches NaN.
    const float clamped = !(value > 0.0f) ? 0.0f : std::min(value, 1.0f);
    return static_cast<uint32_t>(clamped * 255.0f);
}
} // namespace

uint32_t PackColor(const color& value)
{
    return PackChannel(value.a) << 24 | PackChannel(value.r) << 16 | PackChannel(value.g) << 8 |
           PackChannel(value.b);
}

bool CGfxObject2D::SetClipPolygon(const vec2 points[4], int edgeCount)
{
    bool same = edgeCount == m_ClipEdgeCount;
    for (int i = 0; i < 4 && same; ++i)
        same = points[i].x == m_ClipPoints[i].x && points[i].y == m_ClipPoints[i].y;
    if (same)
        return true;
    std::copy(points, points + 4, m_ClipPoints);
    m_ClipEdgeCount = edgeCount;
    if (m_ClippingEnabled)
        _InvalidateVertices();
    return true;
}

void CGfxObject2D::OnTransformChanged()
{
    // The clip quadrilateral is in world space: a moved drawable clips anew.
    if (m_ClippingEnabled)
        _InvalidateVertices();
}

bool CGfxObject2D::IsRenderable() const
{
    if (!CGfxObject::IsRenderable())
        return false;
    const bool blends = m_AlphaMode == EGfxAlphaMode::DEFAULT || m_AlphaMode == EGfxAlphaMode::ADDITIVE;
    return !(blends && m_Color.a < 0.01f);
}

matrix4 CGfxObject2D::GetWorldTransform() const
{
    const matrix4& own = *CGfxObject::GetTransform();
    if (!IsAbsoluteTransform())
        if (const std::shared_ptr<IGfxOwner> owner = CGfxObject::GetOwner())
            return own * owner->GetTransformation();
    return own;
}

void CGfxObject2D::TransformClipQuad(const vec2 in[4], const matrix4& matrix, vec2 out[4])
{
    const float* m = matrix.m;
    for (int i = 0; i < 4; ++i)
    {
        const float x = in[i].x;
        const float y = in[i].y;
        const float w = x * m[3] + y * m[7] + m[15];
        out[i] = {(x * m[0] + y * m[4] + m[12]) / w, (x * m[1] + y * m[5] + m[13]) / w};
    }
    if (m[0] < 0.0f)
    {
        std::swap(out[0], out[1]);
        std::swap(out[2], out[3]);
    }
    if (m[5] < 0.0f)
    {
        std::swap(out[0], out[3]);
        std::swap(out[1], out[2]);
    }
}

bool CGfxObject2D::ClipQuadOverlapsRect(const vec2 quad[4], float left, float top, float right, float bottom)
{
    float minX = quad[0].x, maxX = quad[0].x, minY = quad[0].y, maxY = quad[0].y;
    for (int i = 1; i < 4; ++i)
    {
        minX = std::min(minX, quad[i].x);
        maxX = std::max(maxX, quad[i].x);
        minY = std::min(minY, quad[i].y);
        maxY = std::max(maxY, quad[i].y);
    }
    const float width = std::min(maxX, right) - std::max(minX, left);
    const float height = std::min(maxY, bottom) - std::max(minY, top);
    return width > 0.0f && height > 0.0f;
}

bool CGfxObject2D::_SetColor(const color& value)
{
    m_Color = value;
    return true;
}

bool CGfxObject2D::_SetAlphaMode(EGfxAlphaMode::TYPE mode)
{
    m_AlphaMode = mode;
    return true;
}

bool CGfxObject2D::_SetTextureFiltering(EGfxTextureFiltering::TYPE filtering)
{
    m_TextureFiltering = filtering;
    return true;
}

bool CGfxObject2D::_EnableClipping(bool enable)
{
    if (enable != m_ClippingEnabled)
    {
        m_ClippingEnabled = enable;
        _InvalidateVertices();
    }
    return true;
}
} // namespace ox
