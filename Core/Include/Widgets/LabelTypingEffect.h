#pragma once

// The typing effect: a label's laid-out lines appear code point by code point
// over a duration, and the label can hide itself a display time after the
// start. The lines keep the layout of the full text, so the reveal never
// rewraps.

#include "Widgets/LabelEffect.h"

#include <string>
#include <vector>

namespace ox
{
class CLabelTypingEffect : public CLabelEffect
{
public:
    // duration <= 0 shows everything at once; displayTime <= 0 never hides.
    CLabelTypingEffect(std::string text, float duration, float displayTime);

    // Shows every line in full; hides the label when its countdown was still pending.
    void Stop(CBaseLabel& label) override;
    // Not revealing any more and no countdown pending.
    bool IsFinished(CBaseLabel& label) override;
    void Update(CBaseLabel& label, float deltaTime) override;
    // Saves the label's line texts and shows the first step.
    void Start(CBaseLabel& label) override;

    bool IsRunning() const { return m_Running; }
    float GetHideCountdown() const { return m_HideCountdown; }
    float GetDisplayTime() const { return m_DisplayTime; }

private:
    void Step(CBaseLabel& label, float deltaTime);

    std::string m_Text;
    float m_Duration = 1.0f;
    float m_DisplayTime = 10.0f;
    float m_HideCountdown = 0.0f;
    bool m_Running = false;
    float m_Elapsed = 0.0f;
    std::vector<std::string> m_LineTexts;
};
} // namespace ox
