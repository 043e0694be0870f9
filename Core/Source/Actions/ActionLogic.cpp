// Minimal: to be completed by the action subsystem.

#include "Actions/ActionLogic.h"

namespace ox
{
// Actions are no bases of script classes and stay out of the visual-scripting
// editor's class lists; their subclasses inherit both bits.
OX_RTTI_IMPLEMENT(CActionLogic, "CActionLogic", CF_NOT_SCRIPTABLE | 0x20)

bool CActionLogic::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CActionLogic::FireAction()
{
    return DoFireAction();
}

bool CActionLogic::DoFireAction()
{
    return false;
}
} // namespace ox
