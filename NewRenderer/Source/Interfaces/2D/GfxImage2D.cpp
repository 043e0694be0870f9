#include "Interfaces/2D/GfxImage2D.h"

#include "Helpers/IndexedMesh.h"
#include "Interfaces/2D/GfxDrawState.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderer.h"
#include "LowLevel/Renderer.h"
#include "Resources/GfxImage.h"
#include "Utilities/Log.h"
#include "Utilities/MathOps.h"

#include <algorithm>
#include <vector>

namespace ox
{
namespace
{
// Two triangles clipped by four edges make at most 32 triangles.
constexpr int kClippedVertexCount = 96;
constexpr int kQuadVertexCount = 6;
} // namespace

bool CGfxImage2D::SetImageName(const std::string& name)
{
    if (name == m_ImageName)
    {
        if (m_Element)
            m_Element->Stop();
        return false;
    }
    ReloadImage(name);
    return true;
}

bool CGfxImage2D::SetTextureCoords(const vec2& topLeft, const vec2& topRight, const vec2& bottomLeft,
                                   const vec2& bottomRight)
{
    m_TexCoords[0] = topLeft;
    m_TexCoords[1] = topRight;
    m_TexCoords[2] = bottomLeft;
    m_TexCoords[3] = bottomRight;
    PushTextureRectToElement();
    m_VertexBinding.MarkDirty();
    return true;
}

bool CGfxImage2D::SetTextureRect(float left, float top, float right, float bottom)
{
    if (m_Element)
    {
        const float rect[4] = {left, top, right, bottom};
        m_Element->SetTextureRect(rect);
    }
    m_TexCoords[0] = {left, top};
    m_TexCoords[1] = {right, top};
    m_TexCoords[2] = {left, bottom};
    m_TexCoords[3] = {right, bottom};
    m_VertexBinding.MarkDirty();
    return true;
}

void CGfxImage2D::PushTextureRectToElement()
{
    if (!m_Element)
        return;
    const vec2& a = m_TexCoords[0];
    const vec2& b = m_TexCoords[3];
    const float rect[4] = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    m_Element->SetTextureRect(rect);
}

bool CGfxImage2D::SetTextureRepeated(bool repeat)
{
    m_TextureRepeat = repeat;
    return true;
}

float CGfxImage2D::GetTextureWidth() const
{
    if (m_Element)
        return static_cast<float>(m_Element->GetWidth());
    const std::shared_ptr<IGfxImage> image = GetImage();
    return image ? image->GetWidth() : 0.0f;
}

float CGfxImage2D::GetTextureHeight() const
{
    if (m_Element)
        return static_cast<float>(m_Element->GetHeight());
    const std::shared_ptr<IGfxImage> image = GetImage();
    return image ? image->GetHeight() : 0.0f;
}

bool CGfxImage2D::SetSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
    return true;
}

std::shared_ptr<IGfxImage> CGfxImage2D::GetImage() const
{
    if (m_Image)
        return m_Image;
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    return renderer ? renderer->GetImage(m_ImageName) : nullptr;
}

void CGfxImage2D::SetElementFlag(bool flag)
{
    _SetElementFlag(flag);
}

bool CGfxImage2D::_SetElementFlag(uint8_t flag)
{
    if ((flag != 0) != m_ElementFlag)
    {
        m_ElementFlag = flag != 0;
        ReloadImage(m_ImageName);
    }
    return true;
}

bool CGfxImage2D::_SetColor(const color& value)
{
    if (m_Element)
        m_Element->SetColor(value);
    m_VertexBinding.MarkDirty();
    return CGfxObject2D::_SetColor(value);
}

void CGfxImage2D::_Update(float deltaTime)
{
    if (m_Element)
        m_Element->Update(deltaTime);
}

bool CGfxImage2D::_SetAVSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer)
{
    return m_Element && m_Element->SetAVSyncTimer(timer);
}

bool CGfxImage2D::_EnableClipping(bool enable)
{
    CGfxObject2D::_EnableClipping(enable);
    if (enable)
        UpdateResources(); // grows the binding to the clipped capacity
    return true;
}

bool CGfxImage2D::OnLoad()
{
    UpdateResources();
    return true;
}

bool CGfxImage2D::OnUnload()
{
    UpdateResources();
    return true;
}

void CGfxImage2D::OnReleaseBuffers()
{
    if (m_Element)
        m_Element->ReleaseDeviceData();
    m_VertexBinding.Release();
    m_VertexBinding.MarkDirty();
}

void CGfxImage2D::OnRestoreBuffers()
{
    if (m_Element)
        m_Element->RestoreDeviceData();
    UpdateResources();
}

void CGfxImage2D::OnImageChanged(const std::shared_ptr<CGfxImage>& image)
{
    if (image && image == m_Image)
        m_VertexBinding.MarkDirty();
}

bool CGfxImage2D::OnForceReloadVB()
{
    _UpdateVB();
    return true;
}

void CGfxImage2D::ReloadImage(const std::string& name)
{
    m_ImageName = name;
    m_Element = CGfxAnimatedElement::Create(name, m_ElementFlag);
    if (m_Element)
    {
        m_Element->SetColor(GetColor());
        PushTextureRectToElement();
    }
    UpdateResources();
    m_VertexBinding.MarkDirty();
}

void CGfxImage2D::UpdateResources()
{
    if (!IsLoaded() || m_Element)
    {
        m_VertexBinding.Release();
        m_Image.reset();
        if (m_Element && IsLoaded())
            m_Element->Load();
        else if (m_Element)
            m_Element->Unload();
        return;
    }
    const int needed = IsClippingEnabled() ? kClippedVertexCount : kQuadVertexCount;
    if (CGfxRenderer::GetActiveRenderSystem() &&
        (!m_VertexBinding.IsValid() || m_VertexBinding.GetCount() < needed))
    {
        m_VertexBinding.Create(kGfxVertex2DType, needed);
        m_VertexBinding.MarkDirty();
    }
    if (CGfxRenderer* renderer = CGfxRenderer::GetInstance())
        m_Image = renderer->GetImageResource(m_ImageName);
}

bool CGfxImage2D::PreRender(IRenderer& renderer)
{
    if (m_Element)
        m_Element->PreRender(&renderer);
    else if (m_VertexBinding.IsDirty())
        _UpdateVB();
    return true;
}

void CGfxImage2D::_UpdateVB()
{
    if (!m_VertexBinding.IsValid())
        return;
    const uint32_t packed = PackColor(GetColor());
    vec2 uv[4] = {m_TexCoords[0], m_TexCoords[1], m_TexCoords[2], m_TexCoords[3]};
    if (m_Image)
        m_Image->MapUVs(uv, 4);
    const auto corner = [&](float x, float y, const vec2& t)
    { return SGfxVertex2D{x, y, 0.0f, packed, t.x, t.y}; };
    const SGfxVertex2D quad[kQuadVertexCount] = {corner(0, 0, uv[0]), corner(1, 0, uv[1]),
                                                 corner(0, 1, uv[2]), corner(1, 0, uv[1]),
                                                 corner(1, 1, uv[3]), corner(0, 1, uv[2])};
    const SGfxVertex2D* data = quad;
    int vertexCount = kQuadVertexCount;
    m_TriangleCount = 2;
    if (IsClippingEnabled())
    {
        matrix4 inverse;
        Inverse(CreateScale(m_Width, m_Height, 1.0f) * GetWorldTransform(), inverse);
        vec2 clip[4];
        TransformClipQuad(GetClipPoints(), inverse, clip);
        static std::vector<SGfxVertex2D> clipped; // reused (main thread only)
        if (GetClipEdgeCount() == 4 && !ClipQuadOverlapsRect(clip, 0.0f, 0.0f, 1.0f, 1.0f))
            vertexCount = 0;
        else if (ClipTriangleList(quad, 2, clip, GetClipEdgeCount(), clipped))
        {
            vertexCount = std::min(static_cast<int>(clipped.size()), m_VertexBinding.GetCount());
            data = clipped.data();
        }
        m_TriangleCount = vertexCount / 3;
    }
    if (vertexCount > 0 && !m_VertexBinding.LoadToBuffer(0, static_cast<uint32_t>(vertexCount), data))
        OX_LOG_ERROR("CGfxImage2D::_UpdateVB", 0, "Loading vertices to buffer failed!");
    m_VertexBinding.ClearDirty();
}

bool CGfxImage2D::Render(IRenderer& renderer)
{
    if (!m_Element && (m_TriangleCount <= 0 || !m_VertexBinding.IsValid()))
        return true;
    CGfxDrawState saved(renderer);
    renderer.SetWorldMatrix(CreateScale(m_Width, m_Height, 1.0f) * GetWorldTransform());
    renderer.EnableZBuffer(false);
    ApplyAlphaMode(renderer, GetAlphaMode(), GetColor(), true);
    ApplyTextureFiltering(renderer, 0, GetTextureFiltering());
    ApplyAlphaTest(renderer, GetAlphaMode());
    if (m_TextureRepeat)
        for (uint8_t stage : {uint8_t(0), uint8_t(1)})
        {
            renderer.SetTextureWrapU(stage, 0);
            renderer.SetTextureWrapV(stage, 0);
        }
    if (m_Element)
    {
        m_Element->Render(&renderer);
        return true;
    }
    if (m_Image)
    {
        if (m_Image->GetAlphaMaskTexture())
        {
            BindAlphaMask(renderer, m_Image->GetAlphaMaskTexture());
            ApplyTextureFiltering(renderer, 1, GetTextureFiltering());
        }
        std::shared_ptr<cTexture> texture = m_Image->GetTexture();
        if (!texture)
            if (CGfxRenderer* front = CGfxRenderer::GetInstance())
                texture = front->GetPlaceholderTexture();
        renderer.SetTexture(0, texture);
    }
    renderer.SetVertexBuffer(m_VertexBinding.GetBuffer());
    renderer.Render(kPrimitiveTriangleList, m_VertexBinding.GetStart(), m_TriangleCount);
    return true;
}
} // namespace ox
