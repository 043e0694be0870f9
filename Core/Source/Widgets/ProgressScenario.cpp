#include "Objects/Scenario.h"
#include "RTTI/ClassFieldImpl.h"
#include "Widgets/ProgressBars.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CProgressScenario, "CProgressScenario", 0)

bool CProgressScenario::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CProgressScenario, m_TargetScenario, "", "Target Scenario"));
    return true;
}
} // namespace ox
