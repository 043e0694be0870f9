#include "Audio/SampleFile.h"
#include "Audio/SoundServices.h"
#include "Audio/SoundWorkLog.h"
#include "Audio2/AudioDevice.h"
#include "Audio2/SoundObjects.h"
#include "FileSystem/IFileSystem.h"
#include "SoundXml.h"
#include <algorithm>

namespace ox
{
float PanCombine(float pan, float offset)
{
    return (1.0f + std::clamp(pan, -1.0f, 0.0f)) * (1.0f + std::clamp(offset, -1.0f, 0.0f)) -
           (1.0f - std::clamp(pan, 0.0f, 1.0f)) * (1.0f - std::clamp(offset, 0.0f, 1.0f));
}

CSampleFile::CSampleFile()
{
    CreateSoundObject();
}

CSampleFile::CSampleFile(const CSampleFile& source, bool share)
    : m_FileName(source.m_FileName), m_Duration(source.m_Duration), m_Pitch(source.m_Pitch),
      m_Pan(source.m_Pan), m_Volume(source.m_Volume), m_PitchFactor(source.m_PitchFactor),
      m_PanOffset(source.m_PanOffset), m_VolumeFactor(source.m_VolumeFactor),
      m_MasterVolume(source.m_MasterVolume), m_Looped(source.m_Looped), m_FadeTarget(0.0f),
      m_FadeInTime(source.m_FadeInTime), m_FadeOutTime(source.m_FadeOutTime),
      m_ForcedEndTime(source.m_ForcedEndTime), m_FadeInTimeGiven(source.m_FadeInTimeGiven),
      m_FadeOutTimeGiven(source.m_FadeOutTimeGiven), m_ForcedEndTimeGiven(source.m_ForcedEndTimeGiven),
      m_Depth(source.m_Depth), m_Index(source.m_Index)
{
    SetFileName(m_FileName);
    if (share && source.m_Sound)
        m_Sound = source.m_Sound->Clone();
}

CSampleFile::~CSampleFile()
{
    if (m_Sound)
        m_Sound->Unload();
}

bool CSampleFile::CreateSoundObject()
{
    const auto& deviceOf = SoundServices().m_AudioDevice;
    if (auto device = deviceOf ? deviceOf() : nullptr)
        m_Sound = device->CreateSound();
    return m_Sound != nullptr;
}

void CSampleFile::SetFileName(const std::string& name)
{
    m_FileName = name;
    size_t dot = name.rfind('.');
    if (dot != std::string::npos)
    {
        // The four characters from the dot become ".caf": a twin made for the
        // platforms that play it best is preferred when it exists.
        std::string candidate =
            name.substr(0, dot) + ".caf" + (dot + 4 < name.size() ? name.substr(dot + 4) : "");
        IFileSystem* files = SoundServices().m_FileSystem;
        if (files && files->FileExists(candidate))
            m_FileName = candidate;
    }
    if (!m_Sound)
        CreateSoundObject();
}

void CSampleFile::LoadData()
{
    if (!m_Sound)
        CreateSoundObject();
    if (m_Sound && !m_FileName.empty() && !m_Sound->Load(m_FileName))
        SoundWorkError(m_Index, m_Depth, "Can't load sample file '%s'", m_FileName.c_str());
    SetVolume(m_Volume);
    SetPan(m_Pan);
    SetPitch(m_Pitch);
    SetLooped(m_Looped);
    m_Fading = false;
    if (m_Sound)
        m_Duration = m_Sound->GetDuration();
}

void CSampleFile::UnloadData()
{
    if (!m_Sound)
        return;
    m_Fading = m_Started = m_IsPaused = false;
    m_Sound->Unload();
}

void CSampleFile::StartFade(float from, float to, float seconds)
{
    m_FadeStart = from;
    m_FadeTarget = to;
    m_FadeRemaining = m_FadeTotal = seconds;
    m_Fading = true;
}

void CSampleFile::Play()
{
    if (IsPlaying())
        return;
    if (!m_Sound)
    {
        SoundWorkDebug(m_Index, m_Depth, "Can't play '%s' - there is no sample loaded", m_FileName.c_str());
        return;
    }
    float volume = m_VolumeFactor * m_Volume;
    if (m_FadeInTime != 0.0f)
    {
        StartFade(0.0f, volume, m_FadeInTime);
        volume = 0.0f;
    }
    SoundWorkDebug(m_Index, m_Depth, "CSampleFile::Play sample='%s' , vol=%f , pitch=%f , pan=%f",
                   m_FileName.c_str(), double(m_Volume), double(m_Pitch), double(m_Pan));
    m_Sound->SetVolume(m_MasterVolume * volume);
    SetPan(m_Pan);
    SetPitch(m_Pitch);
    SetLooped(m_Looped);
    m_Sound->Resume();
    m_Started = true;
    m_IsPaused = false;
}

void CSampleFile::Stop()
{
    if (m_Sound)
        m_Sound->Stop();
    m_Fading = m_Started = m_IsPaused = false;
}

bool CSampleFile::IsPlaying() const
{
    return m_IsPaused || m_Started;
}

void CSampleFile::SetPaused(bool paused)
{
    if (!IsPlaying() || m_IsPaused == paused)
        return;
    m_IsPaused = paused;
    if (!m_Sound)
        return;
    if (paused)
        m_Sound->Pause();
    else
        m_Sound->Resume();
}

void CSampleFile::ForceEnd()
{
    if (IsPlaying() && (!m_Sound || m_Sound->IsPlaying()))
    {
        SoundWorkDebug(m_Index, m_Depth, "CSampleFile::ForceEnd()");
        SetLooped(false);
        if (m_Fading && m_FadeRemaining <= m_ForcedEndTime && m_FadeTarget <= 0.0f)
            return; // already fading to silence at least as fast
        float current = m_VolumeFactor * m_Volume;
        if (m_Fading && m_FadeTotal > 0.0f)
        {
            float t = std::min((m_FadeTotal - m_FadeRemaining) / m_FadeTotal, 1.0f);
            current = m_FadeStart + (m_FadeTarget - m_FadeStart) * t;
        }
        StartFade(current, 0.0f, m_ForcedEndTime);
        return;
    }
    m_IsPaused = m_Started = m_Looped = false;
    if (m_Sound)
        m_Sound->Stop();
}

void CSampleFile::FadeVolume(float target, float seconds)
{
    float t = std::clamp(target, 0.0f, 1.0f);
    StartFade(m_VolumeFactor * m_Volume, m_VolumeFactor * t, seconds);
    m_Volume = t;
}

void CSampleFile::Update(float dt)
{
    if (!IsPlaying() || !m_Sound)
        return;
    if (!m_Looped && !m_Fading && m_FadeOutTime > 0.0f &&
        m_Sound->GetPosition() > m_Sound->GetDuration() - m_FadeOutTime)
        StartFade(m_VolumeFactor * m_Volume, 0.0f, m_FadeOutTime);
    m_Started = m_Fading || m_Sound->IsPlaying();
    if (!m_Fading)
        return;
    m_FadeRemaining -= dt;
    // A fade of no length takes its target at once (its fraction counts as
    // whole even for a step of 0).
    float t = m_FadeTotal > 0.0f ? (m_FadeTotal - m_FadeRemaining) / m_FadeTotal : 1.0f;
    float value = m_FadeTarget;
    if (t >= 1.0f)
        m_Fading = false;
    else
        value = m_FadeStart + (m_FadeTarget - m_FadeStart) * t;
    m_Sound->SetVolume(m_MasterVolume * value);
    if (!m_Fading && value == 0.0f)
        m_Sound->Stop();
}

void CSampleFile::ApplyVolume()
{
    if (m_Sound)
        m_Sound->SetVolume(m_VolumeFactor * m_Volume * m_MasterVolume);
}

void CSampleFile::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void CSampleFile::SetPitch(float pitch)
{
    m_Pitch = std::clamp(pitch, 0.5f, 2.0f);
    if (m_Sound)
        m_Sound->SetPitch(std::clamp(m_PitchFactor * m_Pitch, 0.5f, 2.0f));
}

void CSampleFile::SetPan(float pan)
{
    m_Pan = std::clamp(pan, -1.0f, 1.0f);
    if (m_Sound)
        m_Sound->SetPan(PanCombine(m_Pan, m_PanOffset));
}

void CSampleFile::SetLooped(bool looped)
{
    m_Looped = looped;
    if (m_Sound)
        m_Sound->SetLooped(looped);
}

void CSampleFile::SetVolumeFactor(float factor)
{
    m_VolumeFactor = std::clamp(factor, 0.0f, 1.0f);
    SetVolume(m_Volume);
}

void CSampleFile::SetPitchFactor(float factor)
{
    m_PitchFactor = std::clamp(factor, 0.5f, 2.0f);
    SetPitch(m_Pitch);
}

void CSampleFile::SetPanOffset(float offset)
{
    m_PanOffset = std::clamp(offset, -1.0f, 1.0f);
    SetPan(m_Pan);
}

void CSampleFile::InheritFadeInTime(float seconds)
{
    if (!m_FadeInTimeGiven)
        m_FadeInTime = seconds;
}

void CSampleFile::InheritFadeOutTime(float seconds)
{
    if (!m_FadeOutTimeGiven)
        m_FadeOutTime = seconds;
}

void CSampleFile::InheritForcedEndTime(float seconds)
{
    if (!m_ForcedEndTimeGiven)
        m_ForcedEndTime = seconds;
}

void CSampleFile::SetMasterVolume(float volume)
{
    m_MasterVolume = volume;
    if (m_Sound && IsPlaying() && !m_Fading)
        ApplyVolume();
}

void CSampleFile::CollectFileNames(std::vector<std::string>& out) const
{
    if (!m_FileName.empty())
        out.push_back(m_FileName);
}

void CSampleFile::CollectSoundObjects(std::vector<std::shared_ptr<ISoundLow>>& out)
{
    if (m_FileName.empty())
        return;
    if (!m_Sound)
        LoadData();
    if (m_Sound)
        out.push_back(m_Sound);
}

bool CSampleFile::LoadFromXml(const IXMLNode* node)
{
    if (!node)
        return false;
    m_Pan = SoundXml::Float(*node, "Pan", 0.0f);
    m_Pitch = SoundXml::Float(*node, "Pitch", 1.0f);
    m_Volume = SoundXml::Float(*node, "Volume", 1.0f);
    std::string name = node->GetAttribute("FileName");
    m_Looped = SoundXml::Bool(*node, "Looped", false);
    m_FadeInTimeGiven = node->HasAttribute("FadeInTime");
    m_FadeInTime = SoundXml::Float(*node, "FadeInTime", 0.0f);
    m_FadeOutTimeGiven = node->HasAttribute("FadeOutTime");
    m_FadeOutTime = SoundXml::Float(*node, "FadeOutTime", 0.0f);
    m_ForcedEndTimeGiven = node->HasAttribute("ForcedEndTime");
    m_ForcedEndTime = SoundXml::Float(*node, "ForcedEndTime", 2.0f);
    if (name.find('.') == std::string::npos)
    {
        SoundWorkError(m_Index, m_Depth,
                       "CSampleFile: Attribute FileName value \"%s\" does not have extension.", name.c_str());
        return false;
    }
    SetFileName(name);
    SetVolume(m_Volume);
    SetPan(m_Pan);
    SetPitch(m_Pitch);
    SetLooped(m_Looped);
    return true;
}

bool CSampleFile::SaveToXml(IXMLNode* node) const
{
    if (!node)
        return false;
    SoundXml::Put(*node, "Pan", m_Pan);
    SoundXml::Put(*node, "Pitch", m_Pitch);
    SoundXml::Put(*node, "Volume", m_Volume);
    node->SetAttribute("FileName", m_FileName);
    SoundXml::Put(*node, "Looped", m_Looped);
    return true;
}
} // namespace ox
