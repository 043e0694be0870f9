#pragma once

// A script action that restarts the animation of one text icon: the icon's
// record in the project's text-icon registry starts again from its first
// frame at the registry's next update.

#include "Actions/ActionLogic.h"
#include "RTTI/ReferencePtr.h"

namespace ox
{
class CTextIconDefinition;

class CPlayTextIconAnimationAction : public CActionLogic
{
    OX_RTTI_CLASS(CPlayTextIconAnimationAction, CActionLogic)
public:
    void SetIcon(const std::shared_ptr<CTextIconDefinition>& icon);

    // False when the "Icon" reference is empty or its icon is gone; true
    // otherwise, whether or not an animation was restarted (only a published
    // record of the text-icon registry is).
    bool DoFireAction() override;

private:
    reference_ptr<CTextIconDefinition> m_Icon;
};
} // namespace ox
