// Minimal: to be completed by the scene-object subsystem.

#include "Objects/Scenario.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CScenario, "CScenario", 0)
OX_RTTI_IMPLEMENT(CScenarioEx, "CScenarioEx", 0)

bool CScenario::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CScenarioEx::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
