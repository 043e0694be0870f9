#include "Widgets/ToggleButton.h"

#include "RTTI/TriggerDefImpl.h"
#include "WidgetDeclare.h"
#include "Widgets/RadioGroup.h"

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

CToggleButton::CToggleButton() = default;
CToggleButton::~CToggleButton() = default;

void CToggleButton::SetState(bool on)
{
    SetPressedState(on);
    m_Toggled = on;
    RefreshState();
}

void CToggleButton::ToggleOn()
{
    if (m_Toggled)
        return;
    SetState(true);
    FireTrigger("OnButtonToggled");
    widgets::FireBoolTrigger(*this, "OnCheckboxToggled", true);
    FireActions("OnPressedIn");
}

void CToggleButton::ToggleOff()
{
    if (!m_Toggled)
        return;
    SetState(false);
    FireTrigger("OnButtonToggled");
    widgets::FireBoolTrigger(*this, "OnCheckboxToggled", false);
    FireActions("OnPressedOut");
}

void CToggleButton::SetToggled(bool toggled)
{
    if (toggled)
        ToggleOn();
    else
        ToggleOff();
}

void CToggleButton::Toggle()
{
    SetToggled(!m_Toggled);
}

void CToggleButton::SetToggledSilently(bool toggled)
{
    if (toggled)
        SetOnSilently();
    else
        SetOffSilently();
}

void CToggleButton::ToggleSilently()
{
    SetToggledSilently(!m_Toggled);
}

void CToggleButton::SetOnSilently()
{
    SetState(true);
}

void CToggleButton::SetOffSilently()
{
    SetState(false);
}

void CToggleButton::RefreshState()
{
    std::shared_ptr<IGfxImage2D> chosen;
    if (m_Toggled || (IsPressed() && IsHovered()))
        chosen = GetDownImage();
    else if (IsHovered())
        chosen = GetOverImage();
    else
        chosen = GetUpImage();
    ShowStateImage(chosen);
}

void CToggleButton::OnPropertyChange(const CClassField& field)
{
    CButton::OnPropertyChange(field);
    // In the editor the look follows "Toggled"; in a game the toggle
    // operations repaint.
    if (field.GetName() == "Toggled" && IsHierarchyFlagSet())
    {
        SetPressedState(m_Toggled);
        SetHovered(m_Toggled);
        RefreshState();
    }
}

void CToggleButton::ToggleByPlayer()
{
    const std::shared_ptr<CRadioGroup> group = m_RadioGroup.lock();
    if (!group)
        Toggle();
    else if (!m_Toggled)
        group->Select(std::static_pointer_cast<CToggleButton>(GetSelf()));
}

void CToggleButton::MouseButtonDown(int32_t button, const vec2& position)
{
    CWidget::MouseButtonDown(button, position);
    if (button != 1)
        return;
    if (IsHovered())
    {
        BeginPress();
        RefreshState();
    }
    ToggleByPlayer();
}

void CToggleButton::GestureEnd(SGestureEventInfo* gesture)
{
    CButton::GestureEnd(gesture);
    if (IsTouchPress(gesture))
        ToggleByPlayer();
}

bool CToggleButton::HandleGamepadCommand(int32_t command)
{
    const bool handled = CButton::HandleGamepadCommand(command);
    if (command == 3)
    {
        Toggle();
        return true;
    }
    return handled;
}
} // namespace ox
