#include "AnimatedElements/StopMotionPanel.h"

#include "Interfaces/2D/GfxDrawState.h"
#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderer.h"
#include "LowLevel/Renderer.h"
#include "Resources/GfxImage.h"
#include "Utilities/Log.h"
#include "Utilities/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ox
{
namespace
{

bool AllFinite(const float* values, int count)
{
    return std::all_of(values, values + count, [](float v) { return std::isfinite(v); });
}

// A span of the image (a fraction of its side) in whole pixels; 0 for an
// empty, reversed or unusable span.
uint32_t PixelsOf(float span, float extent)
{
    const double pixels = std::round(static_cast<double>(span) * extent);
    if (!(pixels > 0.0))
        return 0;
    return pixels >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                         : static_cast<uint32_t>(pixels);
}

// Cuts the span [a, b] (in element space) to 0..1, moving the texture span
// [ta, tb] in the same proportion; false when nothing is left.
bool CutSpan(float& a, float& b, float& ta, float& tb)
{
    if (!(b > 0.0f && a < 1.0f && b > a))
        return false;
    const float length = b - a;
    const float textureLength = tb - ta;
    if (a < 0.0f)
    {
        ta += textureLength * (-a / length);
        a = 0.0f;
    }
    if (b > 1.0f)
    {
        tb -= textureLength * ((b - 1.0f) / length);
        b = 1.0f;
    }
    return true;
}
} // namespace

bool CGfxStopMotionPanel::CheckDescription(const IGfxStopMotionInfo& info, const std::string& name)
{
    const auto refuse = [&](const char* why)
    {
        OX_LOG_ERROR("CGfxStopMotionPanel::Open", 0, "Stop-motion description %s refused: %s", name.c_str(),
                     why);
        return false;
    };
    const std::vector<SGfxStopMotionFrame>& frames = info.GetFrames();
    if (frames.empty())
        return refuse("no frames");
    if (info.GetTextureNames().empty() || info.GetTextureNames()[0].empty())
        return refuse("no image name");
    if (info.GetWidth() < 0 || info.GetHeight() < 0)
        return refuse("negative size");
    for (const SGfxStopMotionFrame& frame : frames)
    {
        if (frame.m_ImageIndex >= info.GetTextureNames().size())
            return refuse("a frame names an image the description does not list");
        if (!std::isfinite(frame.m_Duration) || frame.m_Duration < 0.0f)
            return refuse("a frame duration is negative or not a number");
        if (!AllFinite(frame.m_Rect, 4) || !AllFinite(frame.m_Placement, 4))
            return refuse("a frame rectangle is not a number");
    }
    return true;
}

bool CGfxStopMotionPanel::Open(const std::string& name)
{
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    std::shared_ptr<IGfxStopMotionInfo> info = renderer ? renderer->CreateStopMotionInfo() : nullptr;
    if (!info || !info->Load(name) || !CheckDescription(*info, name))
        return false;
    m_Blend = info->GetBlendFrames();
    m_Frames = info->GetFrames();
    m_TextureNames = info->GetTextureNames();
    m_Width = static_cast<uint32_t>(info->GetWidth());
    m_Height = static_cast<uint32_t>(info->GetHeight());
    const std::shared_ptr<CGfxImage> first = renderer->GetImageResource(m_TextureNames[0]);
    if (!first)
        return false;
    if (m_Width == 0 && m_Height == 0)
    {
        const float* rect = m_Frames[0].m_Rect;
        m_Width = PixelsOf(rect[2] - rect[0], first->GetWidth());
        m_Height = PixelsOf(rect[3] - rect[1], first->GetHeight());
    }
    m_FrameCount = static_cast<uint32_t>(m_Frames.size());
    if (info->GetRandomStart())
    {
        const auto r = static_cast<uint32_t>(Util::Random() * (1.0 / 32768.0) * m_FrameCount);
        std::rotate(m_Frames.begin(), m_Frames.begin() + std::min(r, m_FrameCount - 1), m_Frames.end());
    }
    return true;
}

float CGfxStopMotionPanel::GetFrameTime(uint32_t frame) const
{
    if (frame > m_FrameCount)
        return 0.0f;
    float total = 0.0f;
    for (uint32_t i = 0; i < frame; ++i)
        total += m_Frames[i].m_Duration;
    return total * m_TimeScale;
}

uint32_t CGfxStopMotionPanel::GetFrameAtTime(float seconds) const
{
    for (uint32_t i = 0; i < m_FrameCount; ++i)
    {
        seconds -= ScaledDuration(i);
        if (seconds <= 0.0f)
            return i;
    }
    return 0;
}

std::shared_ptr<CGfxImage> CGfxStopMotionPanel::GetImageOf(uint32_t frame) const
{
    if (frame >= m_FrameCount)
        return nullptr;
    const uint32_t index = m_Frames[frame].m_ImageIndex;
    return index < m_Images.size() ? m_Images[index] : nullptr;
}

std::shared_ptr<CGfxImage> CGfxStopMotionPanel::GetFrameImage() const
{
    return GetImageOf(m_CurrentFrame);
}

void CGfxStopMotionPanel::GetFrameRect(float rect[4]) const
{
    if (m_CurrentFrame >= m_FrameCount)
        return CGfxAnimatedElement::GetFrameRect(rect);
    std::copy_n(m_Frames[m_CurrentFrame].m_Rect, 4, rect);
}

bool CGfxStopMotionPanel::OnSetCurrentFrame(uint32_t frame)
{
    m_Dirty = true;
    m_Accumulated = 0.0f;
    m_CurrentFrame = frame < m_FrameCount ? frame : 0;
    return true;
}

bool CGfxStopMotionPanel::OnTextureRectChanged()
{
    m_Dirty = true;
    return true;
}

bool CGfxStopMotionPanel::OnColorChanged()
{
    m_Dirty = true;
    return true;
}

bool CGfxStopMotionPanel::OnLoad()
{
    m_VertexBinding.Create(kGfxVertex2DType, m_Blend ? 2 * kGfxQuadVertexCount : kGfxQuadVertexCount);
    if (CGfxRenderer* renderer = CGfxRenderer::GetInstance())
    {
        m_Images.clear();
        for (const std::string& name : m_TextureNames)
            m_Images.push_back(renderer->GetImageResource(name));
    }
    m_Dirty = true;
    return true;
}

bool CGfxStopMotionPanel::OnUnload()
{
    ReleaseDeviceData();
    m_Dirty = true;
    return true;
}

void CGfxStopMotionPanel::ReleaseDeviceData()
{
    m_VertexBinding.Release();
    m_Images.clear();
}

bool CGfxStopMotionPanel::OnUpdate(float elapsed)
{
    if (!m_Playing || m_Paused || m_FrameCount == 0)
        return true;
    if (std::isfinite(elapsed))
        m_Accumulated += elapsed;
    if (m_Looped)
    {
        // A whole cycle or more: every frame passes and the sequence wraps,
        // so only the time into the last cycle matters.
        float total = 0.0f;
        for (uint32_t i = 0; i < m_FrameCount; ++i)
            total += ScaledDuration(i);
        if (total > 0.0f && m_Accumulated >= total)
        {
            m_Accumulated = std::fmod(m_Accumulated, total);
            m_HasLooped = true;
            m_FrameChanged = true;
        }
    }
    // At most one cycle per update, so that a looped sequence of zero
    // durations ends its advance.
    for (uint32_t steps = 0; m_Accumulated >= ScaledDuration(m_CurrentFrame); ++steps)
    {
        if (steps == m_FrameCount)
        {
            m_Accumulated = 0.0f;
            break;
        }
        m_FrameChanged = true;
        m_Accumulated -= ScaledDuration(m_CurrentFrame);
        if (++m_CurrentFrame < m_FrameCount)
            continue;
        if (m_Looped)
        {
            m_CurrentFrame = 0;
            m_HasLooped = true;
            continue;
        }
        m_Playing = false;
        m_Accumulated = 0.0f;
        m_HasEnded = true;
        m_CurrentFrame = m_FrameCount - 1;
        break;
    }
    m_Dirty = true;
    // A frame without duration shows nothing of its fade (no 0/0).
    const float duration = ScaledDuration(m_CurrentFrame);
    m_Fraction =
        duration > 0.0f && std::isfinite(duration) ? std::clamp(m_Accumulated / duration, 0.0f, 1.0f) : 0.0f;
    return true;
}

bool CGfxStopMotionPanel::OnPreRender(IRenderer*)
{
    if (m_Dirty || m_VertexBinding.IsDirty())
        UpdateVB();
    return true;
}

bool CGfxStopMotionPanel::BuildQuad(uint32_t frame, uint32_t packedColor, SGfxVertex2D* out) const
{
    const SGfxStopMotionFrame& f = m_Frames[frame];
    float u0 = f.m_Rect[0], v0 = f.m_Rect[1], u1 = f.m_Rect[2], v1 = f.m_Rect[3];
    float x0 = f.m_Placement[2], y0 = f.m_Placement[3];
    float x1 = x0 + f.m_Placement[0], y1 = y0 + f.m_Placement[1];
    const float* t = m_TextureRect;
    bool visible = false;
    if (t[2] - t[0] != 0.0f && t[3] - t[1] != 0.0f)
    {
        visible = t[0] <= t[2] && t[1] <= t[3];
        x0 = (x0 - t[0]) / (t[2] - t[0]);
        x1 = (x1 - t[0]) / (t[2] - t[0]);
        y0 = (y0 - t[1]) / (t[3] - t[1]);
        y1 = (y1 - t[1]) / (t[3] - t[1]);
        visible = visible && CutSpan(x0, x1, u0, u1) && CutSpan(y0, y1, v0, v1);
    }
    vec2 uv[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    if (const std::shared_ptr<CGfxImage> image = GetImageOf(frame))
        image->MapUVs(uv, 4);
    const float corners[4][2] = {
        {uv[0].x, uv[0].y}, {uv[1].x, uv[1].y}, {uv[2].x, uv[2].y}, {uv[3].x, uv[3].y}};
    WriteQuadVertices(out, x0, y0, x1, y1, corners, packedColor);
    return visible;
}

void CGfxStopMotionPanel::UpdateVB()
{
    if (!m_VertexBinding.IsValid() || m_FrameCount == 0)
        return;
    const uint32_t current = m_CurrentFrame < m_FrameCount ? m_CurrentFrame : 0;
    const uint32_t next = (current + 1) % m_FrameCount;
    m_SecondQuad = m_Blend && (m_Looped || current != m_FrameCount - 1) &&
                   m_VertexBinding.GetCount() >= 2 * kGfxQuadVertexCount;
    m_NothingVisible = false;
    SGfxVertex2D vertices[2 * kGfxQuadVertexCount];
    color first = m_Color;
    color second = m_Color;
    if (m_SecondQuad)
    {
        const float f = m_Fraction;
        first.a = m_Color.a * (1.0f - f * f);
        second.a = m_Color.a * (1.0f - (1.0f - f) * (1.0f - f));
    }
    m_NothingVisible = !BuildQuad(current, PackColor(first), vertices);
    // A next frame cut away is left out of the fade.
    if (m_SecondQuad && !BuildQuad(next, PackColor(second), vertices + kGfxQuadVertexCount))
        m_SecondQuad = false;
    const uint32_t count = m_SecondQuad ? 2 * kGfxQuadVertexCount : kGfxQuadVertexCount;
    if (!m_VertexBinding.LoadToBuffer(0, count, vertices))
        OX_LOG_ERROR("CGfxStopMotionPanel::UpdateVB", 0, "Loading vertices to buffer failed!");
    m_Dirty = false;
    m_VertexBinding.ClearDirty();
}

void CGfxStopMotionPanel::DrawFrame(IRenderer& renderer, uint32_t frame, int32_t firstVertex) const
{
    const std::shared_ptr<CGfxImage> image = GetImageOf(frame);
    std::shared_ptr<cTexture> texture = image ? image->GetTexture() : nullptr;
    if (image && !texture)
        if (CGfxRenderer* front = CGfxRenderer::GetInstance())
            texture = front->GetPlaceholderTexture();
    renderer.SetTexture(0, texture);
    if (image && image->GetAlphaMaskTexture())
        BindAlphaMask(renderer, image->GetAlphaMaskTexture());
    renderer.SetVertexBuffer(m_VertexBinding.GetBuffer());
    renderer.Render(kPrimitiveTriangleList, firstVertex, 2);
    renderer.EnableStage(1, false);
}

bool CGfxStopMotionPanel::OnRender(IRenderer* renderer)
{
    if (!renderer || !m_VertexBinding.IsValid() || m_NothingVisible || m_FrameCount == 0)
        return true;
    const uint32_t current = m_CurrentFrame < m_FrameCount ? m_CurrentFrame : 0;
    DrawFrame(*renderer, current, m_VertexBinding.GetStart());
    if (m_SecondQuad)
        DrawFrame(*renderer, (current + 1) % m_FrameCount, m_VertexBinding.GetStart() + kGfxQuadVertexCount);
    return true;
}
} // namespace ox
