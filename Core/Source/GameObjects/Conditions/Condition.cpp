// Minimal: to be completed by the condition subsystem.

#include "GameObjects/Condition.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CCondition, "CCondition", 0)

bool CCondition::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CCondition::Evaluate()
{
    return true;
}
} // namespace ox
