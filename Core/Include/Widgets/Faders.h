#pragma once

// Panels whose own alpha is animated: the fader flickers smoothly between two
// levels (three sine waves, optionally damped and time-limited), the thunder
// fader flashes like lightning (dark holds, rises, bright holds, falls, and a
// chance to flash again at once).

#include "Widgets/Panel.h"

#include <cstdint>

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

    // The running time starts again (and with it the damping).
    void Reset();
    void StartFader(bool reset);
    void StopFader(bool reset);
    bool IsActive() const { return (m_BoolFields & ActiveFlag) != 0; }
    float GetTime() const { return m_Time; }
    float GetAmplMultiplier() const { return m_AmplMultiplier; }

    // Plain setters for the trigger-fader action: no clamping, the
    // normaliser stays.
    void SetActive(bool active);
    void SetMinFade(float value) { m_MinFade = value; }
    void SetMaxFade(float value) { m_MaxFade = value; }
    void SetDampingTime(float value) { m_DampingTime = value; }

    // Draws the two random phases and computes the normaliser.
    void OnLoad() override;
    void OnCreate(bool loaded) override;
    // "Min Fade", "Max Fade" and "Randomize" are kept within 0..1.
    void OnPropertyChange(const CClassField& field) override;
    void Update(float deltaTime) override;

private:
    void Prepare();
    void UpdateAmplMultiplier();

    float m_MinFade = 0.0f;
    float m_MaxFade = 1.0f;
    float m_Randomize = 0.0f;
    float m_Frequency = 1.0f;
    float m_MaxActiveTime = -1.0f;
    float m_PhaseShift = 0.0f;
    float m_DampingTime = 0.0f;
    float m_AmplMultiplier = 0.0f;
    float m_Time = 0.0f;
    float m_Phase1 = 0.0f;
    float m_Phase2 = 0.0f;
};

class CThunderFader : public CPanel
{
    OX_RTTI_CLASS(CThunderFader, CPanel)
public:
    enum : uint32_t
    {
        ActiveFlag = 0x2000,
    };
    enum EState : int32_t
    {
        StateDark = 1,
        StateBright = 2,
        StateRise = 3,
        StateFall = 4,
    };

    CThunderFader();

    virtual void SetActive(bool active);
    bool IsActive() const { return (m_BoolFields & ActiveFlag) != 0; }
    int32_t GetState() const { return m_State; }
    float GetRemaining() const { return m_Remaining; }

    // Starts in the dark hold.
    void OnLoad() override;
    void OnCreate(bool loaded) override;
    // "Min Fade", "Max Fade" and "Chance to Repeat" are kept within 0..1.
    void OnPropertyChange(const CClassField& field) override;
    void Update(float deltaTime) override;

private:
    // The state that follows the current one (after a fall: a draw).
    int32_t NextState() const;
    // Enters the state with the part of the frame the old one left over and
    // answers the alpha it starts with.
    float EnterState(int32_t state, float overshoot);

    float m_MinFade = 0.0f;
    float m_MaxFade = 0.0f;
    float m_MinTimeDown = 0.0f;
    float m_MaxTimeDown = 1.0f;
    float m_MinTimeUp = 0.0f;
    float m_MaxTimeUp = 1.0f;
    float m_MinTransitionTime = 0.0f;
    float m_MaxTransitionTime = 1.0f;
    float m_ChanceToRepeat = 0.0f;
    int32_t m_State = StateDark;
    float m_Remaining = 0.0f;
    float m_Total = 0.0f;
};
} // namespace ox
