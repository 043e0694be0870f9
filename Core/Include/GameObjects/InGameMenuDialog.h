#pragma once

// The pause menu of a running game: continue, options, help and back to the
// main menu (asked first with the back-to-menu question).

#include "GameObjects/Dialog.h"

#include <vector>

namespace ox
{
struct SEventCallInfo;

class CInGameMenuDialog : public CDialog
{
    OX_RTTI_CLASS(CInGameMenuDialog, CDialog)
public:
    void OnContinueClick();
    void OnOptionsClick();
    void OnHelpClick();
    // Shows the back-to-menu question, its "OnAccept" tied to OnQuitToMenu.
    void OnQuitClick();
    void OnShowDialog() {}
    void OnHideDialog() {}
    // A child dialog hid: the menu shows again.
    void OnChildHide(const SEventCallInfo& info);
    // The question was accepted: the menu closes accepted.
    void OnQuitToMenu(const SEventCallInfo& info);
    void OnLoad() override;

private:
    void ShowChild(const char* className);

    std::vector<reference_ptr<CWidget>> m_ContinueWidgets;
    std::vector<reference_ptr<CWidget>> m_OptionsWidgets;
    std::vector<reference_ptr<CWidget>> m_HelpWidgets;
    std::vector<reference_ptr<CWidget>> m_BackToMenuWidgets;
};
} // namespace ox
