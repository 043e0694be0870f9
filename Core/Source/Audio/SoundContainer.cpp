#include "Audio/SoundContainer.h"
#include "Audio/Sample.h"
#include "Audio/SampleFile.h"
#include "Audio/SoundActions.h"
#include "Audio/SoundWorkLog.h"
#include "SoundXml.h"
#include "Utilities/Random.h"
#include <algorithm>
#include <cstring>

namespace ox
{
float DrawSoundRange(float low, float high)
{
    return low + float(Util::Random()) * (1.0f / 32768.0f) * (high - low);
}

CSoundContainer::CSoundContainer() = default;
CSoundContainer::~CSoundContainer() = default;

std::shared_ptr<ISoundComponent> CSoundContainer::GetChild(uint32_t index) const
{
    return index < m_Contents.size() ? m_Contents[index] : nullptr;
}

void CSoundContainer::AppendWait(float seconds)
{
    m_Actions.push_back(std::make_shared<CSoundActionWait>(seconds));
}

void CSoundContainer::AppendPlay()
{
    m_Actions.push_back(std::make_shared<CSoundActionPlay>(*this));
}

void CSoundContainer::QueuePass()
{
    m_Actions.clear();
    SoundWorkDebug(m_Index, m_Depth, "%s::Play()", GetTypeName());
    m_Playing = true;
    std::string noted;
    char text[64];
    float delay = DrawSoundRange(m_DelayMin, m_DelayMax);
    if (delay > 0.0f)
    {
        AppendWait(delay);
        snprintf(text, sizeof text, " wait before play = %f", double(delay));
        noted += text;
    }
    AppendPlay();
    float wait = DrawSoundRange(m_WaitAfterMin, m_WaitAfterMax);
    if (wait != 0.0f)
    {
        AppendWait(wait);
        snprintf(text, sizeof text, " wait after play = %f", double(wait));
        noted += text;
    }
    if (!noted.empty())
        SoundWorkDebug(m_Index, m_Depth, "%s", noted.c_str());
}

void CSoundContainer::Play()
{
    if (!m_Playing)
        QueuePass();
}

void CSoundContainer::Stop()
{
    m_Actions.clear();
    for (auto& child : m_Contents)
        child->Stop();
    m_Playing = false;
}

void CSoundContainer::ForceEnd()
{
    SoundWorkDebug(m_Index, m_Depth, "CSoundContainer::ForceEnd()");
    for (auto& child : m_Contents)
        child->ForceEnd();
    m_Looped = false;
    // The children sounding now fade out; every wait and later play goes.
    std::shared_ptr<CSoundAction> keep;
    if (!m_Actions.empty() && m_Actions.front()->AsPlayAction() && m_Actions.front()->IsActive())
        keep = m_Actions.front();
    m_Actions.clear();
    if (keep)
        m_Actions.push_back(std::move(keep));
}

void CSoundContainer::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 100.0f);
    for (auto& child : m_Contents)
        child->SetVolumeFactor(m_VolumeFactor * m_Volume);
}

void CSoundContainer::SetPitch(float pitch)
{
    m_Pitch = pitch;
    for (auto& child : m_Contents)
        child->SetPitchFactor(m_PitchFactor * m_Pitch);
}

void CSoundContainer::SetPan(float pan)
{
    m_Pan = std::clamp(pan, -1.0f, 1.0f);
    for (auto& child : m_Contents)
        child->SetPanOffset(PanCombine(m_Pan, m_PanOffset));
}

void CSoundContainer::CollectSoundObjects(std::vector<std::shared_ptr<ISoundLow>>& out)
{
    for (auto& child : m_Contents)
        child->CollectSoundObjects(out);
}

void CSoundContainer::CollectFileNames(std::vector<std::string>& out) const
{
    for (const auto& child : m_Contents)
        child->CollectFileNames(out);
}

void CSoundContainer::FadeVolume(float target, float seconds)
{
    std::erase_if(m_Modifiers, [](const auto& modifier) { return !modifier->IsPanModifier(); });
    m_Modifiers.push_back(std::make_shared<CSoundModifierFade>(*this, m_Volume, target, seconds));
}

void CSoundContainer::MovePan(float target, float seconds)
{
    std::erase_if(m_Modifiers, [](const auto& modifier) { return modifier->IsPanModifier(); });
    m_Modifiers.push_back(std::make_shared<CSoundModifierMovePan>(*this, m_Pan, target, seconds));
}

void CSoundContainer::StopLooping()
{
    m_Looped = false;
    for (auto& child : m_Contents)
        child->StopLooping();
}

void CSoundContainer::Update(float dt)
{
    for (size_t i = m_Modifiers.size(); i-- > 0;)
        if (!m_Modifiers[i]->Apply(dt))
            m_Modifiers.erase(m_Modifiers.begin() + std::ptrdiff_t(i));
    if (m_Actions.empty())
    {
        m_Playing = false;
        return;
    }
    m_Playing = true;
    // The action is held while it runs: a child's end may replay this
    // container, which refills the queue.
    std::shared_ptr<CSoundAction> action = m_Actions.front();
    if (!action->Execute(dt) && !m_Actions.empty() && m_Actions.front() == action)
        m_Actions.pop_front();
    m_Playing = !m_Actions.empty();
    if (!m_Playing)
        ReplayIfLooped();
}

void CSoundContainer::ReplayIfLooped()
{
    if (m_Looped)
        Play();
}

bool CSoundContainer::UpdateChildren(float dt)
{
    bool any = false;
    for (auto& child : m_Contents)
    {
        child->Update(dt);
        any = any || child->IsPlaying();
    }
    return any;
}

void CSoundContainer::ExecutePlay()
{
    SoundWorkDebug(m_Index, m_Depth, "CSoundContainer::ExecutePlay() on %d samples", int(m_Contents.size()));
    for (auto& child : m_Contents)
        child->Play();
}

void CSoundContainer::LoadData()
{
    for (auto& child : m_Contents)
        child->LoadData();
}

void CSoundContainer::UnloadData()
{
    for (auto& child : m_Contents)
        child->UnloadData();
}

void CSoundContainer::SetPaused(bool paused)
{
    for (auto& child : m_Contents)
        child->SetPaused(paused);
}

void CSoundContainer::SetMasterVolume(float volume)
{
    for (auto& child : m_Contents)
        child->SetMasterVolume(volume);
}

void CSoundContainer::SetIndex(int16_t index)
{
    m_Index = index;
    for (auto& child : m_Contents)
        child->SetIndex(index);
}

std::shared_ptr<CSoundContainer> CSoundContainer::MakeEmpty() const
{
    return std::make_shared<CSoundContainer>();
}

void CSoundContainer::CopyContainer(CSoundContainer& copy, bool share) const
{
    copy.CopyCommon(*this);
    copy.m_DelayMin = m_DelayMin;
    copy.m_DelayMax = m_DelayMax;
    copy.m_WaitAfterMin = m_WaitAfterMin;
    copy.m_WaitAfterMax = m_WaitAfterMax;
    for (const auto& child : m_Contents)
        copy.m_Contents.push_back(child->Clone(share));
}

std::shared_ptr<ISoundInstance> CSoundContainer::Clone(bool share) const
{
    auto copy = MakeEmpty();
    CopyContainer(*copy, share);
    return copy;
}

namespace
{
std::shared_ptr<CContainerContent> MakeNode(const char* name)
{
    if (!std::strcmp(name, "CSoundContainer"))
        return std::make_shared<CSoundContainer>();
    if (!std::strcmp(name, "CRandomContainer"))
        return std::make_shared<CRandomContainer>();
    if (!std::strcmp(name, "CSequenceContainer"))
        return std::make_shared<CSequenceContainer>();
    if (!std::strcmp(name, "CSample"))
        return std::make_shared<CSample>();
    return nullptr;
}
} // namespace

bool CSoundContainer::LoadFromXml(const IXMLNode* node)
{
    if (!node)
        return false;
    ReadCommon(*node);
    m_Contents.clear();
    float delay = SoundXml::Float(*node, "Delay", 0.0f);
    m_DelayMin = SoundXml::Float(*node, "DelayMin", delay);
    m_DelayMax = SoundXml::Float(*node, "DelayMax", delay);
    float wait = SoundXml::Float(*node, "WaitAfter", 0.0f);
    m_WaitAfterMin = SoundXml::Float(*node, "WaitAfterMin", wait);
    m_WaitAfterMax = SoundXml::Float(*node, "WaitAfterMax", wait);
    if (!(m_DelayMin <= m_DelayMax))
        m_DelayMax = m_DelayMin;
    if (!(m_WaitAfterMin <= m_WaitAfterMax))
        m_WaitAfterMax = m_WaitAfterMin;
    for (uint32_t i = 0; i < node->GetChildCount(); ++i)
    {
        const IXMLNode* element = node->GetChildAt(i);
        auto child = MakeNode(element->GetName());
        if (!child)
        {
            SoundWorkError(m_Index, m_Depth, "Unknown container type '%s' found during load of sound script",
                           element->GetName());
            continue;
        }
        child->SetDepth(int16_t(m_Depth + 1));
        child->SetIndex(m_Index);
        if (!child->LoadFromXml(element))
            return false;
        m_Contents.push_back(child);
        child->InheritFadeInTime(m_FadeInTime);
        child->InheritFadeOutTime(m_FadeOutTime);
        child->InheritForcedEndTime(m_ForcedEndTime);
    }
    SetPan(m_Pan);
    SetPitch(m_Pitch);
    SetVolume(m_Volume);
    return true;
}

bool CSoundContainer::SaveToXml(IXMLNode* node) const
{
    if (!node)
        return false;
    WriteCommon(*node);
    SoundXml::Put(*node, "DelayMin", m_DelayMin);
    SoundXml::Put(*node, "DelayMax", m_DelayMax);
    SoundXml::Put(*node, "WaitAfterMin", m_WaitAfterMin);
    SoundXml::Put(*node, "WaitAfterMax", m_WaitAfterMax);
    for (const auto& child : m_Contents)
    {
        auto element = node->AddChild();
        element->SetName(child->GetTypeName());
        if (!child->SaveToXml(element.get()))
            return false;
    }
    return true;
}

void CRandomContainer::ExecutePlay()
{
    // Weights are signed 32-bit numbers; the sum wraps as such rather than
    // overflowing, and the walk runs wide.
    int64_t sum = 0;
    for (const auto& child : m_Contents)
        sum += child->GetWeight();
    int32_t total = int32_t(uint32_t(uint64_t(sum)));
    if (m_Contents.empty() || total == 0)
        return;
    int64_t r = Util::Random() % total;
    for (size_t i = 0; i < m_Contents.size(); ++i)
    {
        int32_t weight = m_Contents[i]->GetWeight();
        if (r < weight)
        {
            SoundWorkDebug(
                m_Index, m_Depth,
                "CRandomContainer::ExecutePlay() on random sample %d of %d , total weight = %d , sample "
                "weight = %d",
                int(i), int(m_Contents.size()), total, weight);
            m_Contents[i]->Play();
            return;
        }
        r -= weight;
    }
}

std::shared_ptr<CSoundContainer> CRandomContainer::MakeEmpty() const
{
    return std::make_shared<CRandomContainer>();
}

void CSequenceContainer::Play()
{
    if (m_Playing)
        return;
    QueuePass();
    m_NextIndex = 0;
    for (size_t i = 1; i < m_Contents.size(); ++i)
    {
        AppendPlay();
        float gap = DrawSoundRange(m_WaitAfterMin, m_WaitAfterMax);
        if (gap != 0.0f)
            AppendWait(gap);
    }
}

void CSequenceContainer::ExecutePlay()
{
    if (m_NextIndex >= m_Contents.size())
        return;
    SoundWorkDebug(m_Index, m_Depth, "CSequenceContainer::ExecutePlay() on sample %d", int(m_NextIndex));
    m_Contents[m_NextIndex++]->Play();
}

std::shared_ptr<CSoundContainer> CSequenceContainer::MakeEmpty() const
{
    return std::make_shared<CSequenceContainer>();
}
void CSoundContainer::HandDownTime(ETime kind, float seconds)
{
    for (auto& child : m_Contents)
    {
        if (kind == ETime::FadeIn)
            child->InheritFadeInTime(seconds);
        else if (kind == ETime::FadeOut)
            child->InheritFadeOutTime(seconds);
        else
            child->InheritForcedEndTime(seconds);
    }
}
} // namespace ox
