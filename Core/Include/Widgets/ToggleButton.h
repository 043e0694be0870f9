#pragma once

// A button that stays down while it is on. Alone it toggles at each press; as
// a member of a radio group a press turns it on through the group, which
// turns the others off.

#include "Widgets/Button.h"

#include <memory>

namespace ox
{
class CRadioGroup;

class CToggleButton : public CButton
{
    OX_RTTI_CLASS(CToggleButton, CButton)
public:
    CToggleButton();
    ~CToggleButton() override;

    // The radio group calls it when it loads.
    virtual void SetRadioGroup(const std::weak_ptr<CRadioGroup>& group) { m_RadioGroup = group; }
    std::shared_ptr<CRadioGroup> GetRadioGroup() const { return m_RadioGroup.lock(); }
    // With events: "OnButtonToggled", "OnCheckboxToggled" with the new state,
    // then the action list "OnPressedIn" or "OnPressedOut"; nothing when the
    // state does not change.
    virtual void ToggleOn();
    virtual void ToggleOff();
    virtual bool IsToggled() const { return m_Toggled; }
    virtual void SetToggled(bool toggled);
    virtual void Toggle();
    // Without events; they repaint also when the state does not change.
    virtual void SetToggledSilently(bool toggled);
    virtual void ToggleSilently();
    virtual void SetOnSilently();
    virtual void SetOffSilently();

    // "Toggled", or a press held over it, shows the down image; hovered the
    // over image; else the up image.
    void RefreshState() override;
    void OnPropertyChange(const CClassField& field) override;
    void GestureEnd(SGestureEventInfo* gesture) override;
    void MouseButtonDown(int32_t button, const vec2& position) override;
    bool HandleGamepadCommand(int32_t command) override;

private:
    void SetState(bool on);
    // Toggle alone; in a group, Select when off (a member that is on stays on).
    void ToggleByPlayer();

    bool m_Toggled = false;
    std::weak_ptr<CRadioGroup> m_RadioGroup;
};
} // namespace ox
