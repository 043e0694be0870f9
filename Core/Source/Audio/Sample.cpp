#include "Audio/Sample.h"
#include "Audio/SampleFile.h"
#include "SoundXml.h"
#include "XMLParser/IXMLNode.h"
#include <algorithm>

namespace ox
{
CSample::~CSample() = default;

void CSample::Play()
{
    if (!m_Files.empty())
        m_Files.front()->Play();
}

void CSample::Stop()
{
    if (!m_Files.empty())
        m_Files.front()->Stop();
}

void CSample::ForceEnd()
{
    for (auto& file : m_Files)
        file->ForceEnd();
}

bool CSample::IsPlaying() const
{
    return std::any_of(m_Files.begin(), m_Files.end(), [](const auto& file) { return file->IsPlaying(); });
}

void CSample::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 100.0f);
    // The unclamped product goes down: the file clamps it to 0..1.
    for (auto& file : m_Files)
        file->SetVolumeFactor(m_VolumeFactor * volume);
}

void CSample::SetPitch(float pitch)
{
    m_Pitch = pitch;
    for (auto& file : m_Files)
        file->SetPitchFactor(m_PitchFactor * m_Pitch);
}

void CSample::SetPan(float pan)
{
    m_Pan = std::clamp(pan, -1.0f, 1.0f);
    for (auto& file : m_Files)
        file->SetPanOffset(PanCombine(m_Pan, m_PanOffset));
}

void CSample::CollectSoundObjects(std::vector<std::shared_ptr<ISoundLow>>& out)
{
    for (auto& file : m_Files)
        file->CollectSoundObjects(out);
}

void CSample::CollectFileNames(std::vector<std::string>& out) const
{
    for (const auto& file : m_Files)
        file->CollectFileNames(out);
}

void CSample::FadeVolume(float target, float seconds)
{
    for (auto& file : m_Files)
        file->FadeVolume(target, seconds);
}

void CSample::MovePan(float target, float)
{
    SetPan(target);
}

void CSample::StopLooping()
{
    for (auto& file : m_Files)
        file->SetLooped(false);
}

void CSample::Update(float dt)
{
    for (auto& file : m_Files)
        file->Update(dt);
}

void CSample::LoadData()
{
    for (auto& file : m_Files)
        file->LoadData();
}

void CSample::UnloadData()
{
    for (auto& file : m_Files)
        file->UnloadData();
}

void CSample::SetPaused(bool paused)
{
    for (auto& file : m_Files)
        file->SetPaused(paused);
}

void CSample::SetMasterVolume(float volume)
{
    for (auto& file : m_Files)
        file->SetMasterVolume(volume);
}

void CSample::SetIndex(int16_t index)
{
    m_Index = index;
    for (auto& file : m_Files)
        file->SetIndex(index);
}

std::shared_ptr<ISoundInstance> CSample::Clone(bool share) const
{
    auto copy = std::make_shared<CSample>();
    copy->CopyCommon(*this);
    for (const auto& file : m_Files)
        copy->m_Files.push_back(std::make_shared<CSampleFile>(*file, share));
    return copy;
}

bool CSample::LoadFromXml(const IXMLNode* node)
{
    if (!node)
        return false;
    ReadCommon(*node);
    m_Files.clear();
    for (uint32_t i = 0; i < node->GetChildCount(); ++i)
    {
        auto file = std::make_shared<CSampleFile>();
        file->SetDepth(int16_t(m_Depth + 1));
        file->SetIndex(m_Index);
        if (!file->LoadFromXml(node->GetChildAt(i)))
            return false;
        m_Files.push_back(std::move(file));
    }
    return true;
}

bool CSample::SaveToXml(IXMLNode* node) const
{
    if (!node)
        return false;
    WriteCommon(*node);
    for (const auto& file : m_Files)
    {
        auto child = node->AddChild();
        child->SetName("CSampleFile");
        if (!file->SaveToXml(child.get()))
            return false;
    }
    return true;
}

bool CSample::SetFile(const std::string& name)
{
    if (name.empty())
        return false;
    m_Files.clear();
    auto file = std::make_shared<CSampleFile>();
    file->SetFileName(name);
    file->SetVolume(m_Volume);
    file->SetPan(m_Pan);
    file->SetPitch(m_Pitch);
    file->SetLooped(m_Looped);
    file->SetDepth(int16_t(m_Depth + 1));
    file->SetIndex(m_Index);
    m_Files.push_back(std::move(file));
    return true;
}
void CSample::HandDownTime(ETime kind, float seconds)
{
    for (auto& file : m_Files)
    {
        if (kind == ETime::FadeIn)
            file->InheritFadeInTime(seconds);
        else if (kind == ETime::FadeOut)
            file->InheritFadeOutTime(seconds);
        else
            file->InheritForcedEndTime(seconds);
    }
}
} // namespace ox
