#include "Audio2/Audio2Sound.h"
#include "Audio2/AudioSystem.h"
#include "Audio2/SoundControler.h"
#include <algorithm>

namespace ox
{
bool CAudio2Sound::Load(const std::string& name)
{
    std::shared_ptr<IAudioSystem> system = m_AudioSystem.lock();
    if (!system)
        return false;
    m_Controller = system->LoadSound(name, m_Streaming);
    if (!m_Controller)
        return false;
    m_Duration = m_Controller->GetDuration();
    return true;
}

void CAudio2Sound::PushSettings()
{
    m_Controller->SetVolume(m_Volume);
    m_Controller->SetSpeed(m_Pitch);
    m_Duration = m_Controller->GetDuration();
    m_Controller->SetPan(m_Pan);
}

bool CAudio2Sound::Play(float start)
{
    if (!m_Controller)
        return false;
    m_Paused = false;
    m_Controller->SetLooped(m_Looped);
    m_Controller->PlayFrom(start);
    PushSettings();
    return true;
}

bool CAudio2Sound::Resume()
{
    if (!m_Controller)
        return false;
    m_Controller->SetLooped(m_Looped);
    if (m_Paused)
        m_Controller->PlayFrom(m_PausedPosition);
    else
        m_Controller->Play();
    PushSettings();
    m_Paused = false;
    return true;
}

void CAudio2Sound::Stop()
{
    m_Paused = false;
    if (m_Controller)
        m_Controller->Stop();
}

void CAudio2Sound::Pause()
{
    if (!m_Controller || m_Paused || !m_Controller->IsPlaying())
        return;
    m_PausedPosition = m_Controller->GetPosition();
    m_Paused = true;
    m_Controller->Stop();
}

bool CAudio2Sound::IsPlaying()
{
    return m_Controller && m_Controller->IsPlaying();
}

bool CAudio2Sound::IsLooped()
{
    return m_Controller && m_Controller->IsLooped();
}

float CAudio2Sound::GetPosition()
{
    return m_Controller ? m_Controller->GetPosition() : 0.0f;
}

void CAudio2Sound::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_Controller)
        m_Controller->SetVolume(m_Volume);
}

void CAudio2Sound::SetPitch(float pitch)
{
    m_Pitch = std::clamp(pitch, 0.5f, 2.0f);
    if (!m_Controller)
        return;
    m_Controller->SetSpeed(m_Pitch);
    m_Duration = m_Controller->GetDuration();
}

void CAudio2Sound::SetPan(float pan)
{
    m_Pan = std::clamp(pan, -1.0f, 1.0f);
    if (m_Controller)
        m_Controller->SetPan(m_Pan);
}

void CAudio2Sound::SetLooped(bool looped)
{
    m_Looped = looped;
    if (m_Controller)
        m_Controller->SetLooped(looped);
}

std::shared_ptr<ISoundLow> CAudio2Sound::Clone()
{
    std::shared_ptr<IAudioSystem> system = m_AudioSystem.lock();
    if (!system || !m_Controller)
        return {};
    std::shared_ptr<ISoundControler> controller = system->DuplicateController(m_Controller);
    if (!controller)
        return {};
    auto copy = std::make_shared<CAudio2Sound>(m_AudioSystem);
    copy->m_Controller = controller;
    copy->m_Duration = m_Duration;
    copy->m_Streaming = m_Streaming;
    return copy;
}
} // namespace ox
