#include "Objects/Scenario.h"
#include "RTTI/ClassField.h"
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

void CProgressScenario::OnLoad()
{
    CBaseProgressBar::OnLoad();
    ApplyToScenario();
}

void CProgressScenario::OnPropertyChange(const CClassField& field)
{
    CBaseProgressBar::OnPropertyChange(field);
    if (field.GetName() == "Target Scenario")
        ApplyToScenario();
}

void CProgressScenario::ApplyToScenario()
{
    const std::shared_ptr<CScenario> scenario = m_TargetScenario.lock();
    if (!scenario)
        return;
    const float length = scenario->UpdateTotalTime();
    scenario->SetObjectsProperties(GetProgress() * length);
}
} // namespace ox
