#include "Audio/SoundInstance.h"
#include "Audio/Sample.h"
#include "Audio/SoundWorkLog.h"
#include "SoundXml.h"

namespace ox
{
CSoundInstance::CSoundInstance() : m_LiveCount(std::make_shared<int32_t>(1)) {}

CSoundInstance::~CSoundInstance()
{
    --*m_LiveCount;
}

std::shared_ptr<CSoundContainer> CSoundInstance::MakeEmpty() const
{
    return std::make_shared<CSoundInstance>();
}

std::shared_ptr<ISoundInstance> CSoundInstance::Clone(bool share) const
{
    auto copy = std::make_shared<CSoundInstance>();
    CopyContainer(*copy, share);
    copy->m_LiveCount = m_LiveCount; // the copy's own counter goes with it
    ++*m_LiveCount;
    copy->m_Name = m_Name;
    copy->m_UserPaused = m_UserPaused;
    copy->m_Ambient = m_Ambient;
    copy->m_ForceEnded = m_ForceEnded;
    copy->m_Voiceover = m_Voiceover;
    copy->m_MasterVolume = m_MasterVolume;
    copy->m_AmbientVolume = m_AmbientVolume;
    copy->m_GroupID = m_GroupID;
    return copy;
}

void CSoundInstance::Play()
{
    LogToDebugStream("W:[%d,%d]%*c CSoundInstance::Play() file = '%s'", m_Index, m_Depth, int(m_Depth), ' ',
                     m_Name.c_str());
    CSoundContainer::Play();
}

void CSoundInstance::ForceEnd()
{
    m_ForceEnded = true;
    CSoundContainer::ForceEnd();
}

void CSoundInstance::Update(float dt)
{
    if (m_UserPaused || !IsPlaying())
        return;
    CSoundContainer::Update(dt);
    if (!IsPlaying() && m_Looped)
        Play();
}

void CSoundInstance::SetPaused(bool paused)
{
    // A sound the user paused stays paused when the global pause ends.
    if (paused || !m_UserPaused)
        CSoundContainer::SetPaused(paused);
}

void CSoundInstance::SetUserPaused(bool paused)
{
    m_UserPaused = paused;
    CSoundContainer::SetPaused(paused);
}

void CSoundInstance::HandDownMasterVolume()
{
    CSoundContainer::SetMasterVolume(m_AmbientVolume * m_MasterVolume);
}

void CSoundInstance::SetMasterVolume(float volume)
{
    m_MasterVolume = volume;
    HandDownMasterVolume();
}

void CSoundInstance::SetAmbientVolume(float volume)
{
    if (m_Ambient)
        m_AmbientVolume = volume;
    HandDownMasterVolume();
}

bool CSoundInstance::LoadFromXml(const IXMLNode* node)
{
    if (!CSoundContainer::LoadFromXml(node))
        return false;
    // The root's volume, pan and pitch become the base factors of the whole
    // tree; its own values start neutral for control while it plays.
    m_Looped = SoundXml::Bool(*node, "Looped", false);
    m_Ambient = SoundXml::Bool(*node, "Ambient", false);
    m_VolumeFactor = SoundXml::Float(*node, "Volume", 1.0f);
    m_PanOffset = SoundXml::Float(*node, "Pan", 0.0f);
    m_PitchFactor = SoundXml::Float(*node, "Pitch", 1.0f);
    m_Volume = 1.0f;
    m_Pan = 0.0f;
    m_Pitch = 1.0f;
    SetPan(0.0f);
    SetPitch(1.0f);
    SetVolume(1.0f);
    return true;
}

bool CSoundInstance::SaveToXml(IXMLNode* node) const
{
    if (!CSoundContainer::SaveToXml(node))
        return false;
    SoundXml::Put(*node, "Looped", m_Looped);
    SoundXml::Put(*node, "Ambient", m_Ambient);
    return true;
}

bool CSoundInstance::CreateFromFile(const std::string& name)
{
    m_Contents.clear();
    auto sample = std::make_shared<CSample>();
    sample->SetDepth(1);
    sample->SetIndex(m_Index);
    sample->SetFile(name);
    sample->InheritFadeInTime(m_FadeInTime);
    sample->InheritFadeOutTime(m_FadeOutTime);
    sample->InheritForcedEndTime(m_ForcedEndTime);
    m_Contents.push_back(sample);
    SetPan(m_Pan);
    SetPitch(m_Pitch);
    SetVolume(m_Volume);
    m_Looped = false;
    m_Ambient = false;
    m_Volume = 1.0f;
    m_Pan = 0.0f;
    m_Pitch = 1.0f;
    SetPan(0.0f);
    SetPitch(1.0f);
    SetVolume(1.0f);
    return true;
}
} // namespace ox
