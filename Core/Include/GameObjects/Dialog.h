#pragma once

// The base of every dialog. This holds only what the hierarchy's dialog
// stack asks of a dialog so far: showing and hiding (with a fade that ends at
// the next update), the accept and cancel sequences, and its events.

#include "HierarchyAndObjects/ObjectRoles.h"
#include "Widgets/Widget.h"

namespace ox
{
class CDialog : public CWidget, public IDialogRole
{
    OX_RTTI_CLASS(CDialog, CWidget)
public:
    // Through the hierarchy's dialog host.
    void ShowDialog(float fade, bool keepLowerVisible);
    void HideDialog(bool cancel, float fade, bool keepLowerHidden);

    void InvokeShowAnim(float fade) override;
    void InvokeHideAnim(float fade) override;
    bool IsAnimating() const override { return m_Animating; }
    void Accept() override;
    void Cancel() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const { return GetColor().a; }
    void Update(float deltaTime) override;
    // A permanent dialog comes back when the game returns from the background.
    bool IsPermanentDialog() const { return m_PermanentDialog; }
    void SetPermanentDialog(bool permanent) { m_PermanentDialog = permanent; }

protected:
    virtual void OnAccept() {}
    virtual void OnCancel() {}

private:
    // Closing: off the stack once the hide has finished.
    void Close();

    bool m_Animating = false;
    bool m_Hiding = false;
    bool m_PermanentDialog = false;
};
} // namespace ox
