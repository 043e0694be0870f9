#pragma once

// The actions that open and close a tool box, at once or animated. Both
// answer false when "Target ToolBox" names no tool box.

#include "Actions/ActionLogic.h"
#include "RTTI/ReferencePtr.h"

namespace ox
{
class CToolBox;

class CShowToolBoxAction : public CActionLogic
{
    OX_RTTI_CLASS(CShowToolBoxAction, CActionLogic)
public:
    void SetTarget(const std::shared_ptr<CToolBox>& box, bool instant);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CToolBox> m_TargetToolBox;
    bool m_Instant = false;
};

class CHideToolBoxAction : public CActionLogic
{
    OX_RTTI_CLASS(CHideToolBoxAction, CActionLogic)
public:
    void SetTarget(const std::shared_ptr<CToolBox>& box, bool instant);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CToolBox> m_TargetToolBox;
    bool m_Instant = false;
};
} // namespace ox
