// Minimal: to be completed by the action subsystem.

#include "Actions/ActionLogic.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CActionLogic, "CActionLogic", 0)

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
