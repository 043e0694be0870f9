#pragma once

// The small dialogs: questions (OK and Cancel), information notices (OK),
// the custom notice whose texts come from data, the minigame help, the
// unlock notices, the content choice, the playing-mode choice and the
// classes that exist only so that code finds a dialog of each kind by name.

#include "GameObjects/Dialog.h"

#include <string>

namespace ox
{
class CDynamicLabel;
class CLabel;

// A yes/no question: OK closes it accepted, Cancel cancelled.
class CQuestionDialog : public CDialog
{
    OX_RTTI_CLASS(CQuestionDialog, CDialog)
public:
    // Click sound, then an accepted close.
    virtual void OnOKClick();
    // Click sound, then a cancelled close.
    virtual void OnCancelClick();
    void OnLoad() override;
    bool ReverseButtons() override;
    std::shared_ptr<CWidget> GetOKWidget() const { return m_OKWidget.lock(); }
    std::shared_ptr<CWidget> GetCancelWidget() const { return m_CancelWidget.lock(); }

protected:
    // The unlock notices: the profile's mark set and saved when there is an
    // active profile; after an accepted close (the mark cleared, so that the
    // second Hide of a faded close asks for nothing), the loading screen;
    // a missing one is logged under the caller's function name.
    static void MarkNoticeShown(bool extras);
    void StartLoadingScreen(bool& accepted, const reference_ptr<CHierarchyObject>& screen,
                            const char* function);

private:
    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;
};

// A notice with one OK button; Enter accepts it as it is.
class CInfoDialog : public CDialog
{
    OX_RTTI_CLASS(CInfoDialog, CDialog)
public:
    bool CanAcceptWithEnter() const override { return true; }
    // Click sound, an accepted close, then "OnInfoOK".
    virtual void OnOKClick();
    void OnLoad() override;

private:
    reference_ptr<CWidget> m_OKWidget;
};

// A notice whose title and text an action sets, with an optional second
// button that only reports itself ("OnInfoCancel").
class CCustomInfoDialog : public CInfoDialog
{
    OX_RTTI_CLASS(CCustomInfoDialog, CInfoDialog)
public:
    virtual void OnCancelClick();
    // False when the label does not resolve.
    bool SetTitle(const std::string& text);
    bool SetInfo(const std::string& text);
    std::shared_ptr<CLabel> GetTitleLabel() const;
    std::shared_ptr<CLabel> GetInfoLabel() const;
    void OnLoad() override;
    void Hide() override;

private:
    reference_ptr<CWidget> m_CancelWidget;
    reference_ptr<CLabel> m_TitleLabel;
    reference_ptr<CLabel> m_InfoLabel;
};

// The help of the running minigame; shows an empty text until minigames
// report their help.
class CMGHelpDialog : public CInfoDialog
{
    OX_RTTI_CLASS(CMGHelpDialog, CInfoDialog)
public:
    void ShowDialog(const std::shared_ptr<CHierarchy>& destination, float fadeTime) override;

private:
    reference_ptr<CDynamicLabel> m_ContextLabel;
};

// The notices that newly opened content waits: showing one marks the
// profile, accepting it starts its loading screen once it has hidden.
class CBonusChapterUnlockedDialog : public CQuestionDialog
{
    OX_RTTI_CLASS(CBonusChapterUnlockedDialog, CQuestionDialog)
public:
    void ShowDialog(const std::shared_ptr<CHierarchy>& destination, float fadeTime) override;
    void OnAccept() override { m_Accepted = true; }
    void Hide() override;

private:
    reference_ptr<CHierarchyObject> m_LoadingScreen;
    bool m_Accepted = false;
};

class CExtrasUnlockedDialog : public CQuestionDialog
{
    OX_RTTI_CLASS(CExtrasUnlockedDialog, CQuestionDialog)
public:
    void ShowDialog(const std::shared_ptr<CHierarchy>& destination, float fadeTime) override;
    void OnAccept() override { m_Accepted = true; }
    void Hide() override;

private:
    reference_ptr<CHierarchyObject> m_LoadingScreen;
    bool m_Accepted = false;
};

// Asks which of the two game contents to play; the triggers carry the answer.
class CPlayGameContentDialog : public CDialog
{
    OX_RTTI_CLASS(CPlayGameContentDialog, CDialog)
public:
    virtual void OnSEClick();
    virtual void OnCEClick();
    void OnLoad() override;

private:
    void Choose(const char* trigger);

    reference_ptr<CWidget> m_SEWidget;
    reference_ptr<CWidget> m_CEWidget;
};

// A two-button choice whose answers data wires to the dialog's events.
class CPlayingModeDialog : public CDialog
{
    OX_RTTI_CLASS(CPlayingModeDialog, CDialog)
public:
    virtual void OnCancelClick();
    virtual void OnOKClick();
    void OnLoad() override;
    bool ReverseButtons() override;

private:
    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;
};

// The question whether to leave the game: accepting ends the application.
class CQuestionQuitDialog : public CQuestionDialog
{
    OX_RTTI_CLASS(CQuestionQuitDialog, CQuestionDialog)
public:
    void OnAccept() override;
};

#define OX_MARKER_DIALOG(Class, Base)                                                                        \
    class Class : public Base                                                                                \
    {                                                                                                        \
        OX_RTTI_CLASS(Class, Base)                                                                           \
    };
OX_MARKER_DIALOG(CQuestionBackToMenuDialog, CQuestionDialog)
OX_MARKER_DIALOG(CQuestionSkipMinigameDialog, CQuestionDialog)
OX_MARKER_DIALOG(CQuestionSkipTutorialDialog, CQuestionDialog)
OX_MARKER_DIALOG(CInfoBadProfileNameDialog, CInfoDialog)
OX_MARKER_DIALOG(CInfoBadScreenSizeDialog, CInfoDialog)
OX_MARKER_DIALOG(CInfoListFullDialog, CInfoDialog)
OX_MARKER_DIALOG(CInfoNoProfileSelectedDialog, CInfoDialog)
OX_MARKER_DIALOG(CInfoNoSoundCardDialog, CInfoDialog)
OX_MARKER_DIALOG(CMoreInfoDialog, CDialog)
OX_MARKER_DIALOG(CHelpDialog, CDialog)
OX_MARKER_DIALOG(CCollectibleDialog, CDialog)
OX_MARKER_DIALOG(CExtrasDialog, CDialog)
#undef OX_MARKER_DIALOG
} // namespace ox
