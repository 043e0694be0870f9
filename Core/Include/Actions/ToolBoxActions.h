#pragma once

// The actions that show and hide a tool box, at once or animated. Showing
// and hiding are the controls'; here are the two classes and their members.

#include "Actions/ActionLogic.h"
#include "RTTI/ReferencePtr.h"

namespace ox
{
class CToolBox;

class CShowToolBoxAction : public CActionLogic
{
    OX_RTTI_CLASS(CShowToolBoxAction, CActionLogic)
private:
    reference_ptr<CToolBox> m_TargetToolBox;
    bool m_Instant = false;
};

class CHideToolBoxAction : public CActionLogic
{
    OX_RTTI_CLASS(CHideToolBoxAction, CActionLogic)
private:
    reference_ptr<CToolBox> m_TargetToolBox;
    bool m_Instant = false;
};
} // namespace ox
