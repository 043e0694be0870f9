#pragma once

// Panels whose alpha flickers: the fader between two values at a frequency,
// the thunder fader in random bursts. The flicker itself is the controls';
// here are their members and script functions.

#include "Widgets/Panel.h"

namespace ox
{
class CFader : public CPanel
{
    OX_RTTI_CLASS(CFader, CPanel)
public:
    enum : uint32_t
    {
        ActiveFlag = 0x2000,
    };

    CFader();

    void Reset();
    void StartFader(bool instant);
    void StopFader(bool instant);
    bool IsActive() const { return (m_BoolFields & ActiveFlag) != 0; }

private:
    float m_MinFade = 0.0f;
    float m_MaxFade = 1.0f;
    float m_Randomize = 0.0f;
    float m_Frequency = 1.0f;
    float m_MaxActiveTime = -1.0f;
    float m_PhaseShift = 0.0f;
    float m_DampingTime = 0.0f;
    float m_AmplMultiplier = 0.0f;
};

class CThunderFader : public CPanel
{
    OX_RTTI_CLASS(CThunderFader, CPanel)
public:
    enum : uint32_t
    {
        ActiveFlag = 0x2000,
    };

    CThunderFader();

private:
    float m_MinFade = 0.0f;
    float m_MaxFade = 0.0f;
    float m_MinTimeDown = 0.0f;
    float m_MaxTimeDown = 1.0f;
    float m_MinTimeUp = 0.0f;
    float m_MaxTimeUp = 1.0f;
    float m_MinTransitionTime = 0.0f;
    float m_MaxTransitionTime = 1.0f;
    float m_ChanceToRepeat = 0.0f;
};
} // namespace ox
