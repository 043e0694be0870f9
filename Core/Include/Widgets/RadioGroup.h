#pragma once

// An invisible widget that gathers the toggle buttons and check boxes below
// it into one group when it is loaded: at most one of its toggle buttons is
// on, and checking one of its check boxes unchecks the others. Membership is
// fixed at load; the group keeps its toggle buttons alive, not its boxes.

#include "Widgets/Widget.h"

#include <memory>
#include <vector>

namespace ox
{
class CCheckbox;
class CToggleButton;

class CRadioGroup : public CWidget
{
    OX_RTTI_CLASS(CRadioGroup, CWidget)
public:
    ~CRadioGroup() override;

    // Gathers the group's descendants; after it at most the first toggle
    // button that was on stays on. The lists are emptied first, so loading
    // again does not list a button twice.
    void OnLoad() override;
    // Empties the toggle-button list (the check boxes stay).
    void Deinitialize(uint32_t reason) override;
    // Turns the button on (when off) and every other member that is on off,
    // in list order, then runs "OnSelectionChanged" (also when nothing
    // changed).
    void Select(const std::shared_ptr<CToggleButton>& button);
    // Unchecks every other live check box of the group, in list order.
    void UncheckOthers(const std::shared_ptr<CCheckbox>& keep);
    // Turns every toggle button off; check boxes stay, no "OnSelectionChanged".
    void Reset();

    const std::vector<std::shared_ptr<CToggleButton>>& GetToggleButtons() const { return m_ToggleButtons; }
    const std::vector<std::weak_ptr<CCheckbox>>& GetCheckboxes() const { return m_Checkboxes; }

private:
    std::vector<std::shared_ptr<CToggleButton>> m_ToggleButtons;
    std::vector<std::weak_ptr<CCheckbox>> m_Checkboxes;
};
} // namespace ox
