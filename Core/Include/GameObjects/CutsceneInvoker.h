#pragma once

// The object that plays a cut scene in a map. Minimal: what the project's back
// key reads of it (playing, the skip settings, the custom skip button) and its
// skip; the scene-interaction subsystem completes it.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "RTTI/ReferencePtr.h"

namespace ox
{
class CWidget;

class CCutsceneInvoker : public CHierarchyObject
{
    OX_RTTI_CLASS(CCutsceneInvoker, CHierarchyObject)
public:
    bool IsCutscenePlaying() const { return m_Playing; }
    void SetCutscenePlaying(bool playing) { m_Playing = playing; }
    bool IsSkipOnBackButton() const { return m_SkipOnBackButton; }
    bool IsShowSkip() const { return m_ShowSkip; }
    bool IsShowBlackbars() const { return m_ShowBlackbars; }
    // Whether the "Custom skip button" exists and is visible.
    bool IsCustomSkipButtonVisible() const;
    // Skips the cut scene: it ends at once.
    void FastForward() override;
    int GetSkipCount() const { return m_Skips; }

private:
    bool m_SkipOnBackButton = false;
    bool m_ShowSkip = false;
    bool m_ShowBlackbars = false;
    reference_ptr<CWidget> m_CustomSkipButton;
    bool m_Playing = false;
    int m_Skips = 0;
};
} // namespace ox
