#include "Interfaces/2D/GfxAnimatedCustom2D.h"

#include "AnimatedElements/AnimatedElement.h"
#include "Interfaces/2D/GfxCustomGeometry.h"
#include "Interfaces/2D/GfxDrawState.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderer.h"
#include "LowLevel/Buffers.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/RendererTypes.h"
#include "Resources/GfxImage.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
// Shared by every animated custom drawable: grown to the largest vertex data
// ever built, freed with the last instance (main thread only).
std::vector<SGfxVertex2D> s_AnimatedScratch;
size_t s_AnimatedInstances = 0;

template <class T> void OverwriteAt(std::vector<T>& array, uint32_t& cursor, const T& value)
{
    if (cursor < array.size())
        array[cursor++] = value;
}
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
    m_PrimitiveType = primitiveType;
    if (m_Positions.size() < vertexCount)
        m_Positions.resize(vertexCount, vec3{0.0f, 0.0f, 0.0f});
    if (m_Colors.size() < vertexCount)
        m_Colors.resize(vertexCount, color{1.0f, 1.0f, 1.0f, 1.0f});
    if (m_TexCoords.size() < size_t{vertexCount} * 2)
        m_TexCoords.resize(size_t{vertexCount} * 2, 0.0f);
    const size_t indices = size_t{primitiveCount} * IndicesPerPrimitive();
    if (m_Indices.size() < indices)
        m_Indices.resize(indices, 0);
    return true;
}

bool CGfxAnimatedCustom2D::Begin(int32_t primitiveType)
{
    if (m_Defining || m_Editing)
        return false;
    if (primitiveType == 1 || primitiveType == 2)
        m_PrimitiveType = primitiveType;
    m_Positions.clear();
    m_Colors.clear();
    m_Indices.clear();
    m_TexCoords.clear();
    m_PrimitiveCount = 0;
    m_Defining = true;
    return true;
}

bool CGfxAnimatedCustom2D::End()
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
    static_cast<IGfxAnimatedCustom2D*>(this)->Clear();
    return false;
}

bool CGfxAnimatedCustom2D::BeginUpdate()
{
    if (m_Defining || m_Editing)
        return false;
    m_VertexCursor = m_IndexCursor = m_ColorCursor = m_TexCoordCursor = 0;
    m_Editing = true;
    return true;
}

bool CGfxAnimatedCustom2D::EndUpdate()
{
    if (m_Defining || !m_Editing || !CGfxRenderer::GetActiveRenderSystem())
        return false;
    m_Editing = false;
    m_Dirty = true;
    m_BadIndicesLogged = false;
    return true;
}

void CGfxAnimatedCustom2D::Clear()
{
    m_VertexBinding.Release();
    m_IndexBinding.Release();
    m_Positions.clear();
    m_Colors.clear();
    m_Indices.clear();
    m_TexCoords.clear();
    m_Image.reset();
    m_PrimitiveCount = 0;
}

void CGfxAnimatedCustom2D::AddVertex(float x, float y, float z)
{
    const vec3 position{x, y, z};
    if (m_Defining)
        m_Positions.push_back(position);
    if (m_Editing)
        OverwriteAt(m_Positions, m_VertexCursor, position);
}

void CGfxAnimatedCustom2D::AddColor(const color& value)
{
    if (m_Defining)
        m_Colors.push_back(value);
    if (m_Editing)
        OverwriteAt(m_Colors, m_ColorCursor, value);
}

void CGfxAnimatedCustom2D::AddTexCoord(float u, float v)
{
    if (m_Defining)
        m_TexCoords.insert(m_TexCoords.end(), {u, v});
    if (m_Editing && size_t{m_TexCoordCursor} * 2 < m_TexCoords.size())
    {
        m_TexCoords[size_t{m_TexCoordCursor} * 2] = u;
        m_TexCoords[size_t{m_TexCoordCursor} * 2 + 1] = v;
        ++m_TexCoordCursor;
    }
}

void CGfxAnimatedCustom2D::AddIndex(uint16_t index)
{
    if (m_Defining)
    {
        m_Indices.push_back(index);
        m_PrimitiveCount = static_cast<uint32_t>(m_Indices.size() / IndicesPerPrimitive());
    }
    if (m_Editing)
        OverwriteAt(m_Indices, m_IndexCursor, index);
}

void CGfxAnimatedCustom2D::AddTriangle(uint16_t a, uint16_t b, uint16_t c)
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
    m_Image = renderer ? renderer->GetImageResource(name) : nullptr;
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
        m_Image = renderer->GetImageResource(m_AnimationName);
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
    if (m_Positions.empty())
        return true;
    if (m_Dirty || (m_Element && m_Element->HasFrameChanged()))
        _UpdateVB();
    return true;
}

bool CGfxAnimatedCustom2D::_UpdateVB()
{
    if (m_Positions.empty())
    {
        m_Dirty = false;
        return true;
    }
    const size_t n = m_Positions.size();
    if (m_Colors.empty())
        m_Colors.assign(n, color{1.0f, 1.0f, 1.0f, 1.0f});
    if (m_TexCoords.empty())
        m_TexCoords.assign(n * 2, 0.0f);
    if (m_Colors.size() != n || m_TexCoords.size() != n * 2 || !CGfxRenderer::GetActiveRenderSystem())
        return false;
    // An index past the vertices would draw other drawables' vertices from
    // the shared buffer, or read past its end.
    if (!IndicesWithin(m_Indices.data(), m_Indices.size(), n))
    {
        if (!m_BadIndicesLogged)
            OX_LOG_ERROR("CGfxAnimatedCustom2D::_UpdateVB", 0, "An index is not below the vertex count %u",
                         static_cast<unsigned>(n));
        m_BadIndicesLogged = true;
        return false;
    }
    const std::shared_ptr<cVertexBuffer> buffer = m_VertexBinding.GetBuffer();
    if (!buffer || buffer->GetVertexDef()->GetVertexType() != kGfxVertex2DType ||
        m_VertexBinding.GetCount() != static_cast<int32_t>(n))
        m_VertexBinding.Create(kGfxVertex2DType, static_cast<int32_t>(n));
    if (!m_VertexBinding.IsValid())
        return false;
    // Rebased 16-bit indices would wrap past 65,535: such a range takes a
    // 32-bit binding.
    const bool wide = NeedsWideIndices(m_VertexBinding.GetStart(), n);
    if (!m_Indices.empty() &&
        !PrepareIndexBinding(m_IndexBinding, static_cast<int32_t>(m_Indices.size()), wide))
        return false;

    if (s_AnimatedScratch.size() < n)
        s_AnimatedScratch.resize(n);
    const std::shared_ptr<CGfxImage> source = TextureSource();
    const color& tint = GetColor();
    for (size_t i = 0; i < n; ++i)
    {
        const color& c = m_Colors[i];
        SGfxVertex2D& out = s_AnimatedScratch[i];
        out = {m_Positions[i].x,   m_Positions[i].y,
               m_Positions[i].z,   PackColor({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}),
               m_TexCoords[i * 2], m_TexCoords[i * 2 + 1]};
        if (source)
            source->MapUV(out.u, out.v);
    }
    if (!m_VertexBinding.LoadToBuffer(0, static_cast<uint32_t>(n), s_AnimatedScratch.data()))
        return false;
    if (!m_Indices.empty() &&
        !LoadRebasedIndices(m_IndexBinding, m_Indices.data(), static_cast<uint32_t>(m_Indices.size()),
                            static_cast<uint32_t>(m_VertexBinding.GetStart())))
        return false;
    ++m_Builds;
    m_Dirty = false;
    return true;
}

bool CGfxAnimatedCustom2D::Render(IRenderer& r)
{
    if (m_Positions.empty())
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
    if (source && source->GetAlphaMaskTexture())
        BindAlphaMask(r, source->GetAlphaMaskTexture());
    r.SetTexture(0, ImageTexture(source.get()));
    r.SetVertexBuffer(m_VertexBinding.GetBuffer());
    r.SetIndexBuffer(m_IndexBinding.GetBuffer());
    r.RenderIndexed(m_PrimitiveType, m_VertexBinding.GetStart(), m_VertexBinding.GetCount(),
                    m_IndexBinding.GetStart(), static_cast<int>(m_PrimitiveCount));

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
