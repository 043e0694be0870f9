#include "AnimatedElements/MoviePanel.h"

#include "Helpers/MovieDecoder.h"
#include "Interfaces/2D/GfxDrawState.h"
#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IAVSyncTimer.h"
#include "LowLevel/PixelFormat.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/Texture.h"
#include "Utilities/Log.h"

#include <cmath>
#include <limits>

namespace ox
{
namespace
{
constexpr uint32_t kTextureUsage = 3;
// The clock runs this far behind the sync timer.
constexpr float kSyncLag = 0.1f;
constexpr float kSyncAheadHold = 0.5f;

// The stage state the movie draw changes, read before and put back after.
class CStageStateSaver
{
public:
    CStageStateSaver(IRenderer& renderer) : m_Renderer(renderer)
    {
        for (uint8_t i = 0; i < kStages; ++i)
            m_Stages[i] = {renderer.IsStageEnabled(i),  renderer.GetTextureWrapU(i),
                           renderer.GetTextureWrapV(i), renderer.GetColorArg(i, 0),
                           renderer.GetAlphaArg(i, 0),  renderer.GetColorOp(i),
                           renderer.GetAlphaOp(i)};
    }
    ~CStageStateSaver()
    {
        for (uint8_t i = 0; i < kStages; ++i)
        {
            const SStage& s = m_Stages[i];
            m_Renderer.SetTextureWrapU(i, s.m_WrapU);
            m_Renderer.SetTextureWrapV(i, s.m_WrapV);
            m_Renderer.SetColorArg(i, 0, s.m_ColorArg);
            m_Renderer.SetAlphaArg(i, 0, s.m_AlphaArg);
            m_Renderer.SetColorOp(i, s.m_ColorOp);
            m_Renderer.SetAlphaOp(i, s.m_AlphaOp);
            m_Renderer.EnableStage(i, s.m_Enabled);
        }
    }
    CStageStateSaver(const CStageStateSaver&) = delete;
    CStageStateSaver& operator=(const CStageStateSaver&) = delete;

private:
    static constexpr uint8_t kStages = 5;
    struct SStage
    {
        bool m_Enabled;
        int m_WrapU, m_WrapV, m_ColorArg, m_AlphaArg, m_ColorOp, m_AlphaOp;
    };
    IRenderer& m_Renderer;
    SStage m_Stages[kStages];
};

void SetStage(IRenderer& renderer, uint8_t stage, eStageArg arg, eColorOp colorOp, eAlphaOp alphaOp)
{
    renderer.SetColorArg(stage, 0, static_cast<int>(arg));
    renderer.SetAlphaArg(stage, 0, static_cast<int>(arg));
    renderer.SetColorOp(stage, static_cast<int>(colorOp));
    renderer.SetAlphaOp(stage, static_cast<int>(alphaOp));
}

void SetArgs(IRenderer& renderer, uint8_t stage, eStageArg arg)
{
    renderer.SetColorArg(stage, 0, static_cast<int>(arg));
    renderer.SetAlphaArg(stage, 0, static_cast<int>(arg));
}

std::shared_ptr<cTexture> MakeTexture(IRenderer& renderer, uint32_t width, uint32_t height, uint32_t format)
{
    sTextureDesc desc;
    desc.m_InternalFormat = format;
    desc.m_Usage = kTextureUsage;
    desc.m_Width = width;
    desc.m_Height = height;
    return renderer.CreateTexture(desc);
}
} // namespace

CGfxMoviePanel::CGfxMoviePanel(const std::string& name, const std::shared_ptr<IMovieDecoder>& decoder)
    : m_Name(name), m_Decoder(decoder)
{
}

CGfxMoviePanel::~CGfxMoviePanel() = default;

bool CGfxMoviePanel::SetAVSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer)
{
    m_SyncTimer = timer;
    return true;
}

float CGfxMoviePanel::GetFrameTime(uint32_t frame) const
{
    return static_cast<float>(frame) * 0.01f * m_TimeScale;
}

uint32_t CGfxMoviePanel::GetFrameAtTime(float seconds) const
{
    // A frame's own start time, having passed through float, may come back a
    // hair short of it: a thousandth of a frame keeps it on that frame.
    const double frame = static_cast<double>(seconds) * 100.0 / m_TimeScale + 1e-3;
    // A time before the start, or a scale that gives no number, is frame 0.
    if (!(frame > 0.0))
        return 0;
    return frame >= std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                         : static_cast<uint32_t>(frame);
}

bool CGfxMoviePanel::Open(const std::string& name)
{
    if (!m_Decoder || name.empty())
        return false;
    m_DecoderOpen = m_Decoder->Load();
    return m_DecoderOpen;
}

void CGfxMoviePanel::TakeFrameFromDecoder()
{
    if (m_Decoder)
        m_CurrentFrame = GetFrameAtTime(m_Decoder->GetCurrentTime());
}

void CGfxMoviePanel::ReadVideoSizes()
{
    m_VideoKnown = m_Decoder != nullptr;
    m_TextureWidth = m_TextureHeight = m_FrameCount = 0;
    if (!m_Decoder)
        return;
    m_Decoder->GetSize(m_Width, m_Height);
    m_Decoder->GetTextureSize(m_TextureWidth, m_TextureHeight);
    int32_t count = 0;
    m_FrameCount = m_Decoder->GetFrameCount(count) && count > 0 ? static_cast<uint32_t>(count) : 0;
}

void CGfxMoviePanel::CreateDeviceData()
{
    IRenderer* renderer = CGfxRenderer::GetActiveRenderSystem();
    if (!renderer || m_TextureWidth == 0 || m_TextureHeight == 0)
        return;
    m_VertexBinding.Create(kGfxVertex2DType, kGfxQuadVertexCount);
    if (!renderer->IsFixedPipeline() && m_Decoder && m_Decoder->SupportsShaderRendering())
    {
        m_Textures[0] = MakeTexture(*renderer, m_TextureWidth, m_TextureHeight, IF_L8);
        if (m_Decoder->HasAlpha())
            m_Textures[3] = MakeTexture(*renderer, m_TextureWidth, m_TextureHeight, IF_L8);
        m_Textures[1] = MakeTexture(*renderer, m_TextureWidth / 2, m_TextureHeight / 2, IF_L8);
        m_Textures[2] = MakeTexture(*renderer, m_TextureWidth / 2, m_TextureHeight / 2, IF_L8);
        if (!m_Textures[0] || !m_Textures[1] || !m_Textures[2])
            ReleaseTextures();
    }
    if (!m_Textures[0])
        m_Textures[0] = MakeTexture(*renderer, m_TextureWidth, m_TextureHeight, IF_A8R8G8B8);
}

void CGfxMoviePanel::ReleaseTextures()
{
    for (std::shared_ptr<cTexture>& texture : m_Textures)
        texture.reset();
}

bool CGfxMoviePanel::OnLoad()
{
    if (m_Decoder && !m_DecoderOpen)
    {
        m_Decoder = CreateMovieDecoder(m_Name);
        m_DecoderOpen = m_Decoder && m_Decoder->Load();
        if (!m_DecoderOpen)
            m_Decoder.reset();
    }
    ReadVideoSizes();
    CreateDeviceData();
    m_VerticesDirty = m_FrameDirty = true;
    m_FirstFrameDecoded = m_UploadedOnce = false;
    return true;
}

bool CGfxMoviePanel::OnUnload()
{
    ReleaseTextures();
    m_VertexBinding.Release();
    if (m_Decoder)
        m_Decoder->Unload();
    m_DecoderOpen = false;
    return true;
}

void CGfxMoviePanel::ReleaseDeviceData()
{
    ReleaseTextures();
    m_VertexBinding.Release();
    if (m_Decoder)
        m_Decoder->CloseFiles();
}

void CGfxMoviePanel::RestoreDeviceData()
{
    if (m_Decoder)
        m_Decoder->ReopenFiles();
    CreateDeviceData();
    m_FrameDirty = m_VerticesDirty = true;
    if (m_Textures[0] && m_Decoder && m_Decoder->Update(m_Decoder->GetCurrentTime(), true, true))
        Upload();
}

void CGfxMoviePanel::Upload()
{
    if (!m_Decoder || !m_Textures[0])
        return;
    if (m_Textures[1] && m_Textures[2])
        m_Decoder->RenderShader(m_Textures[0].get(), m_Textures[1].get(), m_Textures[2].get(),
                                m_Textures[3].get());
    else
        m_Decoder->RenderStatic(m_Textures[0].get());
}

void CGfxMoviePanel::UpdateTextures()
{
    if (!m_Textures[0])
        return;
    if (m_Decoder)
    {
        const bool running = m_Playing && !m_Paused;
        if (running || !m_UploadedOnce || m_LastUploadedFrame != m_CurrentFrame)
        {
            Upload();
            m_UploadedOnce = true;
            m_LastUploadedFrame = m_CurrentFrame;
        }
    }
    m_FrameDirty = false;
}

bool CGfxMoviePanel::OnPreRender(IRenderer*)
{
    if (!m_VideoKnown && m_Decoder)
    {
        ReadVideoSizes();
        ReleaseDeviceData();
        RestoreDeviceData();
        m_VerticesDirty = m_FrameDirty = true;
        m_FirstFrameDecoded = m_UploadedOnce = false;
    }
    if (m_VerticesDirty || m_VertexBinding.IsDirty())
        UpdateVB();
    if (!m_FirstFrameDecoded)
    {
        if (m_Decoder && m_Decoder->Update(0.0f, false, false))
        {
            TakeFrameFromDecoder();
            m_FrameDirty = true;
        }
        m_FirstFrameDecoded = true;
    }
    if (m_FrameDirty)
        UpdateTextures();
    return true;
}

void CGfxMoviePanel::SmoothSyncClock(float elapsed, float timerTime)
{
    if (timerTime <= kSyncLag)
    {
        m_SyncClock = 0.0f;
        return;
    }
    const float target = timerTime - kSyncLag;
    const float candidate = m_SyncClock + elapsed;
    const float ahead = candidate - target;
    if (std::fabs(ahead) <= kSyncLag)
        m_SyncClock = candidate;
    else if (ahead > kSyncLag && ahead <= kSyncAheadHold)
        m_SyncClock = std::max(m_SyncClock, target);
    else
        m_SyncClock = target;
}

bool CGfxMoviePanel::OnUpdate(float elapsed)
{
    bool synchronised = false;
    if (m_SyncTimer)
    {
        if (!m_SyncTimer->IsValid())
            m_SyncTimer.reset();
        else
            synchronised = true;
    }
    if (!m_Decoder || !m_Playing || m_Paused || !m_VideoKnown)
        return true;
    float time = elapsed;
    if (m_SyncTimer)
    {
        SmoothSyncClock(elapsed, m_SyncTimer->GetTime());
        time = m_SyncClock;
    }
    if (m_Decoder->Update(time, synchronised, false))
    {
        TakeFrameFromDecoder();
        m_FrameDirty = m_FirstFrameDecoded = true;
    }
    else if (m_Looped)
    {
        if (!m_Decoder->LoopsItself())
        {
            m_Decoder->Rewind();
            m_Decoder->Update(0.0f, false, false);
        }
        m_HasLooped = true;
        TakeFrameFromDecoder();
    }
    else
    {
        m_Playing = m_Paused = false;
        m_HasEnded = true;
    }
    return true;
}

bool CGfxMoviePanel::OnSetCurrentFrame(uint32_t frame)
{
    m_CurrentFrame = frame;
    if (m_Decoder)
    {
        if (m_Decoder->Update(GetFrameTime(frame), true, false))
            Upload();
        else
            OX_LOG_ERROR("CGfxMoviePanel::OnSetCurrentFrame", 0,
                         "OnSetCurrentFrame: Movie Decoder failed to decode movie. Source: %s Frame: %d",
                         m_Name.c_str(), static_cast<int>(frame));
        TakeFrameFromDecoder();
    }
    m_VerticesDirty = true;
    return true;
}

bool CGfxMoviePanel::OnPlay()
{
    if (m_Decoder && m_Decoder->LoopsItself())
        m_Decoder->SetLooped(m_Looped);
    return true;
}

bool CGfxMoviePanel::OnStop()
{
    if (m_Decoder)
    {
        m_Decoder->Rewind();
        TakeFrameFromDecoder();
    }
    return true;
}

bool CGfxMoviePanel::OnColorChanged()
{
    m_VerticesDirty = true;
    return true;
}

void CGfxMoviePanel::UpdateVB()
{
    if (!m_VertexBinding.IsValid() || !m_Textures[0] || m_Textures[0]->GetWidth() == 0 ||
        m_Textures[0]->GetHeight() == 0)
        return;
    // A texture larger than the frame shows only the frame's part.
    const float u1 = static_cast<float>(m_Width) / static_cast<float>(m_Textures[0]->GetWidth());
    const float v1 = static_cast<float>(m_Height) / static_cast<float>(m_Textures[0]->GetHeight());
    const float uv[4][2] = {{0.0f, 0.0f}, {u1, 0.0f}, {0.0f, v1}, {u1, v1}};
    SGfxVertex2D vertices[kGfxQuadVertexCount];
    WriteQuadVertices(vertices, 0.0f, 0.0f, 1.0f, 1.0f, uv, PackColor(m_Color));
    if (!m_VertexBinding.LoadToBuffer(0, kGfxQuadVertexCount, vertices))
        OX_LOG_ERROR("CGfxMoviePanel::UpdateVB", 0, "Loading vertices to buffer failed!");
    m_VerticesDirty = false;
    m_VertexBinding.ClearDirty();
}

bool CGfxMoviePanel::OnRender(IRenderer* renderer)
{
    if (!renderer || !m_VertexBinding.IsValid() || !m_Textures[0] ||
        (m_Decoder && m_Decoder->RenderDirect(renderer)))
        return true;
    CStageStateSaver saved(*renderer);
    const bool planar = m_Textures[1] && m_Textures[2];
    const uint8_t textured = planar ? (m_Textures[3] ? 4 : 3) : 1;
    for (uint8_t stage = 0; stage < textured; ++stage)
        renderer->SetTexture(stage, m_Textures[stage]);
    renderer->SetVertexBuffer(m_VertexBinding.GetBuffer());
    if (m_Clamp)
        for (uint8_t stage = 0; stage < textured; ++stage)
        {
            renderer->SetTextureWrapU(stage, 1);
            renderer->SetTextureWrapV(stage, 1);
        }
    if (planar)
    {
        for (uint8_t stage = 0; stage < 4; ++stage)
            renderer->EnableStage(stage, true);
        SetStage(*renderer, 0, eStageArg::TEXTURE_X_AS_X111, eColorOp::SELARG1, eAlphaOp::SELARG1);
        SetStage(*renderer, 1, eStageArg::TEXTURE_X_AS_1X11, eColorOp::MODULATE, eAlphaOp::MODULATE);
        SetStage(*renderer, 2, eStageArg::TEXTURE_X_AS_11X1, eColorOp::YUV_COMPOSE, eAlphaOp::SELARG2);
        if (m_Textures[3])
        {
            SetStage(*renderer, 3, eStageArg::TEXTURE_X_AS_111X, eColorOp::MODULATE, eAlphaOp::YUV_FIX);
            SetArgs(*renderer, 4, eStageArg::DIFFUSE);
            renderer->EnableStage(4, true);
        }
        else
            SetArgs(*renderer, 3, eStageArg::DIFFUSE);
    }
    renderer->Render(kPrimitiveTriangleList, m_VertexBinding.GetStart(), 2);
    return true;
}
} // namespace ox
