#pragma once

// Panels that play a movie, optionally synchronised with its sound and
// starting a scenario. Playing is the controls'; here are their members.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Panel.h"

#include <string>

namespace ox
{
class CScenario;

class CMoviePanel : public CPanel
{
    OX_RTTI_CLASS(CMoviePanel, CPanel)
private:
    bool m_AVSync = true;
    float m_TimeOffset = 0.0f;
    reference_ptr<CScenario> m_FireTrackScenario;
};

class CMoviePanel2 : public CPanel
{
    OX_RTTI_CLASS(CMoviePanel2, CPanel)
private:
    bool m_AVSync = true;
    float m_TimeOffset = 0.0f;
    bool m_FullscreenMovie = false;
    reference_ptr<CScenario> m_FireTrackScenario;
    std::string m_Soundtrack;
    bool m_SoundtrackContinue = false;
};
} // namespace ox
