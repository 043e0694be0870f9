#include "Widgets/ToggleButton.h"

#include "RTTI/TriggerDefImpl.h"
#include "WidgetDeclare.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CToggleButton, "CToggleButton", 0)

bool CToggleButton::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CToggleButton;
    type->AddField(OX_RTTI_FIELD(type, C, m_Toggled, "", "Toggled"));
    widgets::AddActionList(type, "OnPressedIn");
    widgets::AddActionList(type, "OnPressedOut");
    type->AddTriggerDef(MakeTriggerDef<void()>("OnButtonToggled"));
    type->AddTriggerDef(MakeTriggerDef<void(bool)>("OnCheckboxToggled"));
    return true;
}

void CToggleButton::ToggleOn()
{
    SetToggled(true);
}

void CToggleButton::ToggleOff()
{
    SetToggled(false);
}

void CToggleButton::SetToggled(bool toggled)
{
    if (m_Toggled == toggled)
        return;
    m_Toggled = toggled;
    FireTrigger("OnButtonToggled");
    widgets::FireBoolTrigger(*this, "OnCheckboxToggled", toggled);
}
} // namespace ox
