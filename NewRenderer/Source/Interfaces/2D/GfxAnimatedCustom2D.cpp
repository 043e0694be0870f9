#include "Interfaces/2D/GfxAnimatedCustom2D.h"

#include "AnimatedElements/AnimatedElement.h"
#include "Interfaces/2D/GfxCustomGeometry.h"
#include "Interfaces/2D/GfxDrawState.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/RendererTypes.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
// Shared by every animated custom drawable: grown to the largest vertex data
// ever built, freed with the last instance (main thread only).
std::vector<SGfxVertex2D> s_AnimatedScratch;
size_t s_AnimatedInstances = 0;

} // namespace

CGfxAnimatedCustom2D::CGfxAnimatedCustom2D()
{
    ++s_AnimatedInstances;
}

CGfxAnimatedCustom2D::~CGfxAnimatedCustom2D()
{
    if (--s_AnimatedInstances == 0)
        std::vector<SGfxVertex2D>().swap(s_AnimatedScratch);
}

bool CGfxAnimatedCustom2D::Reserve(int32_t primitiveType, uint32_t vertexCount, uint32_t primitiveCount)
{
    m_Geometry.Reserve(primitiveType, vertexCount, primitiveCount);
    return true;
}

bool CGfxAnimatedCustom2D::Begin(int32_t primitiveType)
{
    return m_Geometry.Begin(primitiveType);
}

bool CGfxAnimatedCustom2D::End()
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
    static_cast<IGfxAnimatedCustom2D*>(this)->Clear();
    return false;
}

bool CGfxAnimatedCustom2D::BeginUpdate()
{
    return m_Geometry.BeginUpdate();
}

bool CGfxAnimatedCustom2D::EndUpdate()
{
    if (!m_Geometry.CanEndUpdate() || !CGfxRenderer::GetActiveRenderSystem())
        return false;
    m_Geometry.m_Editing = false;
    m_Dirty = true;
    m_BadIndicesLogged = false;
    return true;
}

void CGfxAnimatedCustom2D::Clear()
{
    m_VertexBinding.Release();
    m_IndexBinding.Release();
    m_Geometry.ClearArrays();
    m_Image.reset();
}

void CGfxAnimatedCustom2D::AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    CGfxAnimatedCustom2D::AddTriangle(a, b, c);
    CGfxAnimatedCustom2D::AddTriangle(a, c, d);
}

bool CGfxAnimatedCustom2D::SetAnimationName(const std::string& name)
{
    m_AnimationName = name;
    m_Dirty = true;
    m_Element = CGfxAnimatedElement::Create(name, false);
    if (!IsLoaded())
        return true;
    if (m_Element)
    {
        m_Element->Load();
        return true;
    }
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    m_Image = renderer ? renderer->CaptureImage(name) : nullptr;
    return true;
}

bool CGfxAnimatedCustom2D::Play(bool looped)
{
    return m_Element && m_Element->Play(looped);
}

bool CGfxAnimatedCustom2D::Stop()
{
    return m_Element && m_Element->Stop();
}

bool CGfxAnimatedCustom2D::Pause()
{
    return m_Element && m_Element->IsPlaying() && !m_Element->IsPaused() && m_Element->Pause();
}

bool CGfxAnimatedCustom2D::Unpause()
{
    return m_Element && m_Element->IsPlaying() && m_Element->IsPaused() && m_Element->Unpause();
}

bool CGfxAnimatedCustom2D::IsPlaying() const
{
    return m_Element && m_Element->IsPlaying();
}

bool CGfxAnimatedCustom2D::IsPaused() const
{
    return m_Element && m_Element->IsPaused();
}

bool CGfxAnimatedCustom2D::IsLooped() const
{
    return m_Element && m_Element->IsLooped();
}

bool CGfxAnimatedCustom2D::SetLooped(bool looped)
{
    return m_Element && m_Element->SetLooped(looped);
}

int32_t CGfxAnimatedCustom2D::GetFrameCount() const
{
    return m_Element ? static_cast<int32_t>(m_Element->GetFrameCount()) : 0;
}

int32_t CGfxAnimatedCustom2D::GetCurrentFrame() const
{
    return m_Element ? static_cast<int32_t>(m_Element->GetCurrentFrame()) : 0;
}

bool CGfxAnimatedCustom2D::SetFrame(int32_t frame)
{
    return m_Element && frame >= 0 && m_Element->SetCurrentFrame(static_cast<uint32_t>(frame));
}

bool CGfxAnimatedCustom2D::HasLooped() const
{
    return m_Element && m_Element->HasLooped();
}

bool CGfxAnimatedCustom2D::HasEnded() const
{
    return m_Element && m_Element->HasEnded();
}

float CGfxAnimatedCustom2D::GetFrameTime(int32_t frame) const
{
    return m_Element && frame >= 0 ? m_Element->GetFrameTime(static_cast<uint32_t>(frame)) : 0.0f;
}

int32_t CGfxAnimatedCustom2D::GetFrameAtTime(float seconds) const
{
    return m_Element ? static_cast<int32_t>(m_Element->GetFrameAtTime(seconds)) : 0;
}

void CGfxAnimatedCustom2D::SetAnimationDuration(float seconds)
{
    if (m_Element)
        m_Element->SetAnimationDuration(seconds);
}

bool CGfxAnimatedCustom2D::_SetColor(const color& value)
{
    m_Dirty = true;
    CGfxObject2D::_SetColor(value);
    return true;
}

void CGfxAnimatedCustom2D::_Update(float deltaTime)
{
    if (m_Element)
        m_Element->Update(deltaTime);
}

bool CGfxAnimatedCustom2D::OnLoad()
{
    m_Dirty = true;
    if (CGfxRenderer* renderer = CGfxRenderer::GetInstance())
        m_Image = renderer->CaptureImage(m_AnimationName);
    if (m_Element)
        m_Element->Load();
    return true;
}

bool CGfxAnimatedCustom2D::OnUnload()
{
    if (m_Element)
        m_Element->Unload();
    m_Image.reset();
    m_VertexBinding.Release();
    m_IndexBinding.Release();
    return true;
}

void CGfxAnimatedCustom2D::OnReleaseBuffers()
{
    m_IndexBinding.Release();
    m_VertexBinding.Release();
    m_IndexBinding.MarkDirty();
    m_VertexBinding.MarkDirty();
}

void CGfxAnimatedCustom2D::OnRestoreBuffers()
{
    if (IsLoaded())
        _UpdateVB();
}

bool CGfxAnimatedCustom2D::OnForceReloadVB()
{
    m_VertexBinding.Release();
    _UpdateVB();
    return true;
}

std::shared_ptr<CGfxImage> CGfxAnimatedCustom2D::TextureSource() const
{
    return m_Element ? m_Element->GetFrameImage() : m_Image;
}

bool CGfxAnimatedCustom2D::PreRender(IRenderer&)
{
    if (m_Geometry.m_Positions.empty())
        return true;
    if (m_Dirty || (m_Element && m_Element->HasFrameChanged()))
        _UpdateVB();
    return true;
}

bool CGfxAnimatedCustom2D::_UpdateVB()
{
    const std::vector<vec3>& positions = m_Geometry.m_Positions;
    const std::vector<uint16_t>& indices = m_Geometry.m_Indices;
    if (positions.empty())
    {
        m_Dirty = false;
        return true;
    }
    const size_t n = positions.size();
    if (!m_Geometry.FillDefaults() || !CGfxRenderer::GetActiveRenderSystem())
        return false;
    if (!PrepareGeometryBindings("CGfxAnimatedCustom2D::_UpdateVB", indices.data(), indices.size(), n,
                                 kGfxVertex2DType, m_VertexBinding, m_IndexBinding, m_BadIndicesLogged))
        return false;

    if (s_AnimatedScratch.size() < n)
        s_AnimatedScratch.resize(n);
    const std::shared_ptr<CGfxImage> source = TextureSource();
    const color& tint = GetColor();
    const std::vector<float>& coords = m_Geometry.m_Coords[0];
    for (size_t i = 0; i < n; ++i)
    {
        const vec3& p = positions[i];
        SGfxVertex2D& out = s_AnimatedScratch[i];
        out = {p.x, p.y, p.z, PackColor(m_Geometry.TintedColor(i, tint)), coords[i * 2], coords[i * 2 + 1]};
        if (source)
            source->TransformTexCoord(out.u, out.v);
    }
    if (!m_VertexBinding.LoadToBuffer(0, static_cast<uint32_t>(n), s_AnimatedScratch.data()))
        return false;
    if (!indices.empty() &&
        !LoadRebasedIndices(m_IndexBinding, indices.data(), static_cast<uint32_t>(indices.size()),
                            static_cast<uint32_t>(m_VertexBinding.GetStart())))
        return false;
    ++m_Builds;
    m_Dirty = false;
    return true;
}

bool CGfxAnimatedCustom2D::Render(IRenderer& r)
{
    if (m_Geometry.m_Positions.empty())
        return true;
    if (!m_VertexBinding.IsValid() || !m_IndexBinding.IsValid())
        return false;
    const bool zbuffer = r.IsZBufferEnabled(), alphaTest = r.IsAlphaTestEnabled();
    const int alphaFunc = r.GetAlphaTestFunc();
    const float alphaRef = r.GetAlphaTestRef();
    const int src = r.GetSrcBlend(), dst = r.GetDstBlend(), op = r.GetBlendOp();
    const int colorArg00 = r.GetColorArg(0, 0), colorArg10 = r.GetColorArg(1, 0);
    const int alphaArg10 = r.GetAlphaArg(1, 0), alphaArg11 = r.GetAlphaArg(1, 1);
    const int colorOp1 = r.GetColorOp(1), alphaOp1 = r.GetAlphaOp(1);

    r.SetWorldMatrix(GetWorldTransform());
    r.EnableZBuffer(false);
    // Every mode applies, the multiply included, as the image drawable does.
    ApplyAlphaMode(r, GetAlphaMode(), GetColor(), true);
    ApplyAlphaTest(r, GetAlphaMode());
    const std::shared_ptr<CGfxImage> source = TextureSource();
    if (source && source->GetAlphaTexture())
        BindAlphaMask(r, source->GetAlphaTexture());
    r.SetTexture(0, ImageTexture(source.get()));
    r.SetVertexBuffer(m_VertexBinding.GetBuffer());
    r.SetIndexBuffer(m_IndexBinding.GetBuffer());
    r.RenderIndexed(m_Geometry.m_PrimitiveType, m_VertexBinding.GetStart(), m_VertexBinding.GetCount(),
                    m_IndexBinding.GetStart(), static_cast<int>(m_Geometry.m_PrimitiveCount));

    // Stage 0's constant colour and texture stay as the draw left them.
    r.EnableZBuffer(zbuffer);
    r.EnableAlphaTest(alphaTest);
    r.SetAlphaTestFunc(alphaFunc);
    r.SetAlphaTestRef(alphaRef);
    r.SetSrcBlend(src);
    r.SetDstBlend(dst);
    r.SetBlendOp(op);
    r.EnableStage(1, false);
    r.SetTexture(1, nullptr);
    r.SetColorArg(0, 0, colorArg00);
    r.SetColorArg(1, 0, colorArg10);
    r.SetAlphaArg(1, 0, alphaArg10);
    r.SetAlphaArg(1, 1, alphaArg11);
    r.SetColorOp(1, colorOp1);
    r.SetAlphaOp(1, alphaOp1);
    return true;
}
} // namespace ox
