#include "Audio/SoundActions.h"
#include "Audio/SoundContainer.h"
#include <algorithm>

namespace ox
{
bool CSoundActionPlay::Execute(float dt)
{
    if (!m_Started)
    {
        m_Container.ExecutePlay();
        m_Started = true;
    }
    m_ChildrenPlaying = m_Container.UpdateChildren(dt);
    return m_ChildrenPlaying;
}

bool CSoundActionWait::Execute(float dt)
{
    m_Remaining -= dt;
    return m_Remaining > 0.0f;
}

bool CSoundModifier::Apply(float dt)
{
    m_Remaining -= dt;
    float t = m_Total > 0.0f ? std::min((m_Total - m_Remaining) / m_Total, 1.0f) : 1.0f;
    Set(m_Start + (m_Target - m_Start) * t);
    return m_Remaining > 0.0f;
}

void CSoundModifierFade::Set(float value)
{
    m_Container.SetVolume(value);
}

void CSoundModifierMovePan::Set(float value)
{
    m_Container.SetPan(value);
}
} // namespace ox
