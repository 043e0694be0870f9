#include "Audio/ContainerContent.h"
#include "SoundXml.h"
#include <algorithm>

namespace ox
{
void CContainerContent::SetVolumeFactor(float factor)
{
    m_VolumeFactor = std::clamp(factor, 0.0f, 100.0f);
    SetVolume(m_Volume);
}

void CContainerContent::SetPitchFactor(float factor)
{
    m_PitchFactor = factor;
    SetPitch(m_Pitch);
}

void CContainerContent::SetPanOffset(float offset)
{
    m_PanOffset = std::clamp(offset, -1.0f, 1.0f);
    SetPan(m_Pan);
}

void CContainerContent::CopyCommon(const CContainerContent& source)
{
    m_Pitch = source.m_Pitch;
    m_Pan = source.m_Pan;
    m_Volume = source.m_Volume;
    m_PitchFactor = source.m_PitchFactor;
    m_PanOffset = source.m_PanOffset;
    m_VolumeFactor = source.m_VolumeFactor;
    m_FadeInTime = source.m_FadeInTime;
    m_FadeOutTime = source.m_FadeOutTime;
    m_ForcedEndTime = source.m_ForcedEndTime;
    m_Looped = source.m_Looped;
    m_Playing = false;
    m_FadeInTimeGiven = source.m_FadeInTimeGiven;
    m_FadeOutTimeGiven = source.m_FadeOutTimeGiven;
    m_ForcedEndTimeGiven = source.m_ForcedEndTimeGiven;
    m_Weight = source.m_Weight;
    m_Depth = source.m_Depth;
    m_Index = -1;
}

void CContainerContent::ReadCommon(const IXMLNode& node)
{
    m_Pan = SoundXml::Float(node, "Pan", 0.0f);
    m_Pitch = SoundXml::Float(node, "Pitch", 1.0f);
    m_Volume = SoundXml::Float(node, "Volume", 1.0f);
    m_Weight = SoundXml::Int(node, "Weight", 1);
    m_Looped = SoundXml::Bool(node, "Looped", false);
    m_FadeInTimeGiven = node.HasAttribute("FadeInTime");
    m_FadeInTime = SoundXml::Float(node, "FadeInTime", m_FadeInTime);
    m_FadeOutTimeGiven = node.HasAttribute("FadeOutTime");
    m_FadeOutTime = SoundXml::Float(node, "FadeOutTime", m_FadeOutTime);
    m_ForcedEndTimeGiven = node.HasAttribute("ForcedEndTime");
    m_ForcedEndTime = SoundXml::Float(node, "ForcedEndTime", m_ForcedEndTime);
}

void CContainerContent::WriteCommon(IXMLNode& node) const
{
    SoundXml::Put(node, "Pan", m_Pan);
    SoundXml::Put(node, "Pitch", m_Pitch);
    SoundXml::Put(node, "Volume", m_Volume);
    SoundXml::Put(node, "Weight", int(m_Weight));
    SoundXml::Put(node, "Looped", m_Looped);
}

void CContainerContent::InheritFadeInTime(float seconds)
{
    if (!m_FadeInTimeGiven)
        m_FadeInTime = seconds;
    HandDownTime(ETime::FadeIn, m_FadeInTime);
}

void CContainerContent::InheritFadeOutTime(float seconds)
{
    if (!m_FadeOutTimeGiven)
        m_FadeOutTime = seconds;
    HandDownTime(ETime::FadeOut, m_FadeOutTime);
}

void CContainerContent::InheritForcedEndTime(float seconds)
{
    if (!m_ForcedEndTimeGiven)
        m_ForcedEndTime = seconds;
    HandDownTime(ETime::ForcedEnd, m_ForcedEndTime);
}
} // namespace ox
