#pragma once

// A widget that switches the game to another map. This holds what the
// project's map switching reads and writes of it: its "Target", the "Active"
// and "NoFade" flags, the switch-on-save state and the "AfterEnterTarget"
// trigger. The switcher's own behaviour (clicks, highlight, scenarios)
// completes it.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Widget.h"

namespace ox
{
class CHierarchySwitcher : public CWidget
{
    OX_RTTI_CLASS(CHierarchySwitcher, CWidget)
public:
    static constexpr uint32_t kActiveFlag = 0x2000;
    static constexpr uint32_t kNoFadeFlag = 0x4000000;

    // The entry of the map to switch to (any hierarchy object; the project
    // takes it as its hierarchy entry).
    std::shared_ptr<CHierarchyObject> GetTarget() const { return m_Target.lock(); }
    void SetTarget(const std::shared_ptr<CHierarchyObject>& target)
    {
        m_Target = reference_ptr<CHierarchyObject>(target);
    }
    // The back switcher's target comes from the project.
    void SetBackTarget(const std::shared_ptr<CHierarchyObject>& target) { SetTarget(target); }

    bool IsActive() const { return (GetBoolFields() & kActiveFlag) != 0; }
    void SetActive(bool active);
    bool IsNoFade() const { return (GetBoolFields() & kNoFadeFlag) != 0; }
    void SetNoFade(bool noFade);
    // "Allow Switch On Save" or the mark a script set.
    bool IsSwitchOnSaveAllowed() const { return m_AllowSwitchOnSave || m_SwitchOnSaveFlag; }
    void SetAllowSwitchOnSave(bool allow) { m_AllowSwitchOnSave = allow; }
    void SetSwitchOnSaveFlag() { m_SwitchOnSaveFlag = true; }
    // Whether leaving the page this switcher opened returns to the in-game menu.
    virtual bool ReturnsToInGameMenu() const { return true; }
    // Asks the project to switch to the target at its next frame ("Active"),
    // then fires "OnMove". Nothing happens when the target is the switcher's
    // own map. Also the script function "SwitchToTarget", so
    // that data can connect a button's click or a dialog's answer to it.
    void SwitchToTarget();
    // The highlight that draws the player's eye to the switcher.
    void StartHighlight() { m_Highlighting = true; }
    void StopHighlight() { m_Highlighting = false; }
    bool IsHighlighting() const { return m_Highlighting; }
    // Busy while its own scenario runs.
    bool IsBusy() const { return m_Busy; }
    void SetBusy(bool busy) { m_Busy = busy; }

private:
    reference_ptr<CHierarchyObject> m_Target;
    bool m_AllowSwitchOnSave = false;
    bool m_SwitchOnSaveFlag = false;
    bool m_Highlighting = false;
    bool m_Busy = false;
};
} // namespace ox
