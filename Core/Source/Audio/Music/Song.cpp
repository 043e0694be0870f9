#include "Audio/Music/Song.h"
#include "Audio/Music/MusicManager.h"
#include "Audio/SoundServices.h"
#include "Audio2/AudioDevice.h"
#include "Audio2/SoundObjects.h"
#include "RTTI/ClassFieldImpl.h"
#include "Utilities/Log.h"
#include "Utilities/Random.h"
#include <algorithm>

namespace ox
{
OX_RTTI_IMPLEMENT(CProject_Song, "CProject_Song", 0)

namespace
{
// Asks the editor for a file and marks the value as a resource path.
constexpr uint32_t kMusicFileFlags = CFF_FILENAME | 0x8000000u;
} // namespace

bool CProject_Song::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CProject_Song, m_FileName, "", "Filename"))
        << FieldDescription{"Music file to play."} << FieldFlags{kMusicFileFlags};
    type->AddField(OX_RTTI_FIELD(type, CProject_Song, m_Volume, "", "Volume"));
    type->AddField(OX_RTTI_FIELD(type, CProject_Song, m_MinDelay, "", "Min Delay"));
    type->AddField(OX_RTTI_FIELD(type, CProject_Song, m_MaxDelay, "", "Max Delay"));
    return true;
}

void CProject_Song::ApplyVolume()
{
    if (m_Sound)
        m_Sound->SetVolume(m_Volume * m_FadeLevel * m_ManagerVolume);
}

bool CProject_Song::Play(bool loop, float fadeIn, float delay, float startPosition)
{
    OX_LOG_INFO("ox::CProject_Song::Play", 0,
                "Play on song %s with fade %f delay %f loop %d start position %f", m_FileName.c_str(), fadeIn,
                delay, loop ? 1 : 0, startPosition);
    if (IsFadingOut())
    {
        m_PendingFade = fadeIn;
        m_PendingDelay = delay;
        m_StartPosition = startPosition;
        m_PendingPlay = true;
        return true;
    }
    if (!m_FileName.empty() && !m_Sound)
        LoadAudioData();
    if (m_Sound)
        m_Sound->SetLooped(loop);
    const float r = float(Util::Random()) / 32768.0f;
    const float total = r * (m_MaxDelay - m_MinDelay) + m_MinDelay + delay;
    if (!m_Sound && total <= 0.0f)
        return false;
    if (total > 0.0f)
    {
        m_RemainingDelay = total;
        m_Waiting = true;
        m_StartPosition = startPosition;
    }
    else
    {
        m_Waiting = false;
        if (m_Sound)
            m_Sound->Play(startPosition);
    }
    if (fadeIn > 0.0f)
    {
        m_Fading = true;
        m_FadeLevel = 0.0f;
        m_FadeSpeed = 1.0f / fadeIn;
    }
    else
    {
        m_Fading = false;
        m_FadeSpeed = 1.0f;
        m_FadeLevel = 1.0f;
    }
    ApplyVolume();
    return true;
}

bool CProject_Song::Stop(float fadeOut)
{
    m_Waiting = false;
    if (!m_Sound)
        return false;
    OX_LOG_INFO("ox::CProject_Song::Stop", 0, "Stop on song %s with fade %f", m_FileName.c_str(), fadeOut);
    if (fadeOut > 0.0f)
    {
        m_Fading = true;
        m_FadeLevel = 1.0f;
        m_FadeSpeed = -1.0f / fadeOut;
    }
    else
    {
        m_Fading = false;
        m_FadeSpeed = 1.0f;
        m_FadeLevel = 0.0f;
        m_Sound->Stop();
    }
    m_PendingPlay = false;
    ApplyVolume();
    return true;
}

void CProject_Song::Update(float deltaTime)
{
    CHierarchyObject::Update(deltaTime);
    if (m_Waiting)
    {
        m_RemainingDelay -= deltaTime;
        if (m_RemainingDelay > 0.0f)
            return;
        m_RemainingDelay = 0.0f;
        m_Waiting = false;
        if (m_Sound)
            m_Sound->Play(m_StartPosition);
    }
    UpdateFade(deltaTime);
}

void CProject_Song::UpdateFade(float deltaTime)
{
    if (!m_Fading || !m_Sound)
        return;
    m_FadeLevel += m_FadeSpeed * deltaTime;
    if (m_FadeSpeed < 0.0f && m_FadeLevel <= 0.0f)
    {
        m_FadeLevel = 0.0f;
        m_Fading = false;
        const bool pending = m_PendingPlay;
        Stop(0.0f);
        if (pending)
        {
            m_PendingPlay = false;
            Play(false, m_PendingFade, m_PendingDelay, m_StartPosition);
        }
    }
    else if (m_FadeSpeed >= 0.0f && m_FadeLevel >= 1.0f)
    {
        m_FadeLevel = 1.0f;
        m_Fading = false;
    }
    ApplyVolume();
}

float CProject_Song::GetTimeLeft() const
{
    if (!m_Sound)
        return m_Waiting ? m_RemainingDelay : 0.0f;
    if (m_Waiting)
        return m_Sound->GetDuration() + m_RemainingDelay - m_StartPosition;
    if (!m_Fading && !m_Sound->IsPlaying() && !m_Sound->IsPaused())
        return 0.0f;
    return m_Sound->GetDuration() - m_Sound->GetPosition();
}

bool CProject_Song::IsPlayingOrWaiting() const
{
    return m_Waiting || (m_Sound && m_Sound->IsPlaying());
}

std::string CProject_Song::GetPlatformFileName() const
{
    std::string name = m_FileName;
    const auto& isPlatform = SoundServices().m_IsPlatform;
    if (isPlatform && isPlatform(2) && name.find(".ogg") != std::string::npos)
        name.replace(name.size() - 3, 3, "caf");
    return name;
}

void CProject_Song::LoadAudioData()
{
    const auto& deviceOf = SoundServices().m_AudioDevice;
    std::shared_ptr<IAudioDevice> device = deviceOf ? deviceOf() : nullptr;
    if (m_FileName.empty() || !device)
        return;
    m_Sound = device->CreateMusic();
    if (!m_Sound)
    {
        OX_LOG_ERROR("ox::CProject_Song::LoadAudioData", 0, "Failed to create music object: %s",
                     m_FileName.c_str());
        return;
    }
    const std::string name = GetPlatformFileName();
    if (!m_Sound->Load(name))
    {
        OX_LOG_ERROR("ox::CProject_Song::LoadAudioData", 0, "Failed to load music: %s", name.c_str());
        m_Sound.reset();
    }
    if (m_Sound && m_ResumeFraction != 0.0f)
        m_Sound->Play(m_Sound->GetDuration() * m_ResumeFraction);
    m_ResumeFraction = 0.0f;
}

void CProject_Song::UnloadAudioData()
{
    m_ResumeFraction = 0.0f;
    if (!m_Sound)
        return;
    const float duration = m_Sound->GetDuration();
    if (m_Sound->IsPlaying() && duration > 0.0f)
        m_ResumeFraction = m_Sound->GetPosition() / duration;
    m_Sound->Stop();
    m_Sound.reset();
}

void CProject_Song::OnLoad()
{
    CHierarchyObject::OnLoad();
    CMusicManager::RegisterSong(std::static_pointer_cast<CProject_Song>(GetSelf()));
}

void CProject_Song::Deinitialize(uint32_t reason)
{
    CMusicManager::UnregisterSong(this);
    CHierarchyObject::Deinitialize(reason);
}

void CProject_Song::OnPropertyChange(const CClassField& field)
{
    CHierarchyObject::OnPropertyChange(field);
    if (field.GetName() == "Volume")
        m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
}
} // namespace ox
