#include "AnimatedElements/AnimatedElement.h"

#include "AnimatedElements/MoviePanel.h"
#include "AnimatedElements/StopMotionPanel.h"
#include "Helpers/MovieDecoder.h"

namespace ox
{
namespace
{
// Endings compared as written (case-sensitive).
bool IsMovieName(const std::string& name)
{
    for (const char* ending : {".webm", ".ogv", ".mp4", ".bink", ".avi"})
        if (name.ends_with(ending))
            return true;
    return false;
}
} // namespace

std::shared_ptr<CGfxAnimatedElement> CGfxAnimatedElement::Create(const std::string& name, bool elementFlag)
{
    (void)elementFlag;
    if (name.find(".vellimage") != std::string::npos)
    {
        auto panel = std::make_shared<CGfxStopMotionPanel>();
        if (panel->Open(name))
            return panel;
    }
    if (!IsMovieName(name))
        return nullptr;
    std::shared_ptr<IMovieDecoder> decoder = CreateMovieDecoder(name);
    if (!decoder)
        return nullptr;
    auto panel = std::make_shared<CGfxMoviePanel>(name, decoder);
    panel->SetClamp(decoder->WantsTextureWrap());
    return panel;
}

bool CGfxAnimatedElement::Play(bool looped)
{
    if (m_Playing)
        return false;
    m_Looped = looped;
    m_Playing = true;
    m_Paused = false;
    OnSetCurrentFrame(0);
    return OnPlay();
}

bool CGfxAnimatedElement::Stop()
{
    if (!m_Playing)
        return false;
    m_Playing = false;
    m_Paused = false;
    return OnStop();
}

bool CGfxAnimatedElement::Pause()
{
    if (!m_Playing || m_Paused)
        return false;
    m_Paused = true;
    return true;
}

bool CGfxAnimatedElement::Unpause()
{
    if (!m_Paused)
        return false;
    m_Paused = false;
    return true;
}

bool CGfxAnimatedElement::Load()
{
    if (m_Loaded)
        return false;
    m_Loaded = true;
    return OnLoad();
}

bool CGfxAnimatedElement::Unload()
{
    if (!m_Loaded)
        return false;
    m_Loaded = false;
    return OnUnload();
}

bool CGfxAnimatedElement::Update(float elapsed)
{
    m_HasLooped = false;
    m_HasEnded = false;
    m_FrameChanged = false;
    return OnUpdate(elapsed);
}

bool CGfxAnimatedElement::PreRender(IRenderer* renderer)
{
    return !m_Disabled && OnPreRender(renderer);
}

bool CGfxAnimatedElement::Render(IRenderer* renderer)
{
    return !m_Disabled && OnRender(renderer);
}

bool CGfxAnimatedElement::SetColor(const color& value)
{
    m_Color = value;
    return OnColorChanged();
}

bool CGfxAnimatedElement::SetTextureRect(const float rect[4])
{
    for (int i = 0; i < 4; ++i)
        m_TextureRect[i] = rect[i];
    return OnTextureRectChanged();
}

bool CGfxAnimatedElement::SetCurrentFrame(uint32_t frame)
{
    return OnSetCurrentFrame(frame);
}

bool CGfxAnimatedElement::SetLooped(bool looped)
{
    m_Looped = looped;
    return true;
}

bool CGfxAnimatedElement::SetAVSyncTimer(const std::shared_ptr<IAVSyncTimer>&)
{
    return false;
}

float CGfxAnimatedElement::GetFrameTime(uint32_t) const
{
    return 0.0f;
}

uint32_t CGfxAnimatedElement::GetFrameAtTime(float) const
{
    return 0;
}

void CGfxAnimatedElement::SetAnimationDuration(float seconds)
{
    const float scale = m_TimeScale;
    m_TimeScale = 1.0f;
    const float total = GetFrameTime(m_FrameCount);
    m_TimeScale = scale;
    if (seconds >= 0.0001f && total >= 0.0001f)
        m_TimeScale = seconds / total;
}

std::shared_ptr<CGfxImage> CGfxAnimatedElement::GetFrameImage() const
{
    return nullptr;
}

void CGfxAnimatedElement::GetFrameRect(float rect[4]) const
{
    rect[0] = rect[1] = 0.0f;
    rect[2] = rect[3] = 1.0f;
}

bool CGfxAnimatedElement::OnSetCurrentFrame(uint32_t frame)
{
    m_CurrentFrame = frame;
    return true;
}
} // namespace ox
