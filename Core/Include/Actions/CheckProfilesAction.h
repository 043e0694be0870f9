#pragma once

// The start-up action of a main menu: it warns once when the machine has no
// sound device, then runs the profile box's profile check. Each step that
// opens a dialog waits for it to hide before the next step runs.

#include "Actions/ActionLogic.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class CDialog;
struct SEventCallInfo;

class CCheckProfilesAction : public CActionLogic
{
    OX_RTTI_CLASS(CCheckProfilesAction, CActionLogic)
public:
    bool DoFireAction() override;
    // The dialog that was waited for has hidden: the steps go on.
    void CurrentDialogHiden(const SEventCallInfo& info);
    // The project's dialog of that class; logs "Failed to find dialog: %s!"
    // when there is none.
    std::shared_ptr<CDialog> FindDialogType(const std::string& className) const;

private:
    void RunSteps();
    // Each answers whether it opened a dialog to wait for.
    bool RunSoundCardStep();
    bool RunProfileStep();

    bool m_CreateDefaultProfile = false;
    int32_t m_Step = 0;
    bool m_SoundWarningShown = false;
};
} // namespace ox
