#pragma once

// The base of every dialog. This holds only what the hierarchy's dialog
// stack and the project ask of a dialog so far: showing and hiding (with a fade that ends at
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
    // Showing or hiding, or closing: the dialog takes no key now.
    bool IsBusy() const { return m_Animating || m_Hiding; }
    // Whether Enter closes the dialog, and whether the back key does.
    virtual bool ClosesOnEnter() const { return false; }
    virtual bool ClosesByBack() const { return true; }
    // "Pausing Game": the game stands still while the dialog is open.
    bool IsPausingGame() const { return m_PausingGame; }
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
    bool m_PausingGame = false;
};

// A dialog that asks a question; Enter gives its stored answer.
class CQuestionDialog : public CDialog
{
    OX_RTTI_CLASS(CQuestionDialog, CDialog)
public:
    // Runs the stored answer action, when there is one, and hides the dialog.
    void AnswerEnter();
    void SetAnswerAction(const std::shared_ptr<CHierarchyObject>& action) { m_AnswerAction = action; }

private:
    std::weak_ptr<CHierarchyObject> m_AnswerAction;
};

// The question whether to leave the game.
class CQuestionQuitDialog : public CQuestionDialog
{
    OX_RTTI_CLASS(CQuestionQuitDialog, CQuestionDialog)
};

// The dialog that makes a new profile; the back key cancels it.
class CCreateNewProfileDialog : public CDialog
{
    OX_RTTI_CLASS(CCreateNewProfileDialog, CDialog)
public:
    // Empties the name box and confirms.
    void CancelByBack() { ++m_BackCancels; }
    int GetBackCancelCount() const { return m_BackCancels; }

private:
    int m_BackCancels = 0;
};

// The in-game menu (the project's default "In Game Menu Class Name").
class CInGameMenuDialog : public CDialog
{
    OX_RTTI_CLASS(CInGameMenuDialog, CDialog)
};
} // namespace ox
