#pragma once

// A button that stays on or off. In a radio group at most one is on.

#include "Widgets/Button.h"

#include <memory>

namespace ox
{
class CRadioGroup;

class CToggleButton : public CButton
{
    OX_RTTI_CLASS(CToggleButton, CButton)
public:
    void SetRadioGroup(const std::weak_ptr<CRadioGroup>& group) { m_RadioGroup = group; }
    std::shared_ptr<CRadioGroup> GetRadioGroup() const { return m_RadioGroup.lock(); }
    bool IsToggled() const { return m_Toggled; }
    // Each fires "OnButtonToggled" and "OnCheckboxToggled" with the new state
    // when the state changes.
    void ToggleOn();
    void ToggleOff();

private:
    void SetToggled(bool toggled);

    bool m_Toggled = false;
    std::weak_ptr<CRadioGroup> m_RadioGroup;
};
} // namespace ox
