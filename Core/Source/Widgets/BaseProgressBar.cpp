#include "Widgets/BaseProgressBar.h"

#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/MemberHandle.h"
#include "UnitInterval.h"
#include "WidgetDeclare.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CBaseProgressBar, "CBaseProgressBar", 0)

namespace
{
MemberHandle s_ValueHandle;
}

bool CBaseProgressBar::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBaseProgressBar;
    s_ValueHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_Value, "", "Value")));
    widgets::AddActionList(type, "OnDone");
    // A pointer to the virtual operation: the override of the object's class runs.
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("SetProgress", &C::SetProgress, 0)),
                       FF_SCRIPT_CALLABLE);
    return true;
}

void CBaseProgressBar::SetProgress(float progress)
{
    m_Value = progress;
    NotifyFieldChanged(s_ValueHandle.Get());
}

void CBaseProgressBar::OnPropertyChange(const CClassField& field)
{
    CWidget::OnPropertyChange(field);
    if (m_CorrectingValue || !s_ValueHandle.Refers(field))
        return;
    if (widgets::KeepWithinUnit(m_Value))
    {
        m_CorrectingValue = true;
        NotifyFieldChanged(s_ValueHandle.Get());
        m_CorrectingValue = false;
    }
    OnProgressChanged();
    if (m_Value == 1.0f)
        FireActions("OnDone");
}
} // namespace ox
