#include "GameObjects/QuestionDialogs.h"

#include "GameObjects/DialogProjectRole.h"
#include "GameObjects/DialogServices.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/TriggerDefImpl.h"
#include "Utilities/Log.h"
#include "Widgets/Label.h"
#include "Widgets/SimpleLabels.h"

namespace ox
{
namespace
{
constexpr float kAnswerFade = 0.125f;
} // namespace

OX_RTTI_IMPLEMENT(CQuestionDialog, "CQuestionDialog", 0)
OX_RTTI_IMPLEMENT(CInfoDialog, "CInfoDialog", 0)
OX_RTTI_IMPLEMENT(CCustomInfoDialog, "CCustomInfoDialog", 0)
OX_RTTI_IMPLEMENT(CMGHelpDialog, "CMGHelpDialog", 0)
OX_RTTI_IMPLEMENT(CBonusChapterUnlockedDialog, "CBonusChapterUnlockedDialog", 0)
OX_RTTI_IMPLEMENT(CExtrasUnlockedDialog, "CExtrasUnlockedDialog", 0)
OX_RTTI_IMPLEMENT(CPlayGameContentDialog, "CPlayGameContentDialog", 0)
OX_RTTI_IMPLEMENT(CPlayingModeDialog, "CPlayingModeDialog", 0)
OX_RTTI_IMPLEMENT(CQuestionQuitDialog, "CQuestionQuitDialog", 0)

#define OX_MARKER_DIALOG_IMPLEMENT(Class)                                                                    \
    OX_RTTI_IMPLEMENT(Class, #Class, 0)                                                                      \
    bool Class::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)                                      \
    {                                                                                                        \
        return true;                                                                                         \
    }
OX_MARKER_DIALOG_IMPLEMENT(CQuestionBackToMenuDialog)
OX_MARKER_DIALOG_IMPLEMENT(CQuestionSkipMinigameDialog)
OX_MARKER_DIALOG_IMPLEMENT(CQuestionSkipTutorialDialog)
OX_MARKER_DIALOG_IMPLEMENT(CInfoBadProfileNameDialog)
OX_MARKER_DIALOG_IMPLEMENT(CInfoBadScreenSizeDialog)
OX_MARKER_DIALOG_IMPLEMENT(CInfoListFullDialog)
OX_MARKER_DIALOG_IMPLEMENT(CInfoNoProfileSelectedDialog)
OX_MARKER_DIALOG_IMPLEMENT(CInfoNoSoundCardDialog)
OX_MARKER_DIALOG_IMPLEMENT(CMoreInfoDialog)
OX_MARKER_DIALOG_IMPLEMENT(CHelpDialog)
OX_MARKER_DIALOG_IMPLEMENT(CCollectibleDialog)
OX_MARKER_DIALOG_IMPLEMENT(CExtrasDialog)
#undef OX_MARKER_DIALOG_IMPLEMENT

// ---- Question ----------------------------------------------------------------------------

bool CQuestionDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CQuestionDialog;
    type->AddField(OX_RTTI_FIELD(type, C, m_OKWidget, "", "OK Widget"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CancelWidget, "", "Cancel Widget"));
    type->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnCancelClick));
    type->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClick));
    return true;
}

void CQuestionDialog::OnOKClick()
{
    PlayClickSound();
    HideDialog(false, kAnswerFade);
}

void CQuestionDialog::OnCancelClick()
{
    OnExitClick();
}

void CQuestionDialog::OnLoad()
{
    CDialog::OnLoad();
    if (IsHierarchyFlagSet())
        return;
    WireButton(m_OKWidget.lock(), "OnOKClick");
    WireButton(m_CancelWidget.lock(), "OnCancelClick");
}

bool CQuestionDialog::ReverseButtons()
{
    return SwapButtonPositions(m_OKWidget.lock(), m_CancelWidget.lock());
}

bool CQuestionQuitDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CQuestionQuitDialog::OnAccept()
{
    if (const auto& quit = DialogServices().m_PostQuit)
        quit();
}

// ---- Information -------------------------------------------------------------------------

bool CInfoDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CInfoDialog, m_OKWidget, "", "OK Widget"));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnInfoOK"));
    type->AddFunction(MakeFunctionDef("OnOKClick", &CInfoDialog::OnOKClick));
    return true;
}

void CInfoDialog::OnOKClick()
{
    PlayClickSound();
    HideDialog(false, kAnswerFade);
    FireTrigger("OnInfoOK");
}

void CInfoDialog::OnLoad()
{
    CDialog::OnLoad();
    if (!IsHierarchyFlagSet())
        WireButton(m_OKWidget.lock(), "OnOKClick");
}

bool CCustomInfoDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCustomInfoDialog;
    type->AddField(OX_RTTI_FIELD(type, C, m_CancelWidget, "", "Cancel Widget"));
    type->AddField(OX_RTTI_FIELD(type, C, m_TitleLabel, "", "Title Label"));
    type->AddField(OX_RTTI_FIELD(type, C, m_InfoLabel, "", "Info Label"));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnInfoCancel"));
    type->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnCancelClick));
    return true;
}

void CCustomInfoDialog::OnCancelClick()
{
    FireTrigger("OnInfoCancel");
}

std::shared_ptr<CLabel> CCustomInfoDialog::GetTitleLabel() const
{
    return m_TitleLabel.lock();
}

std::shared_ptr<CLabel> CCustomInfoDialog::GetInfoLabel() const
{
    return m_InfoLabel.lock();
}

bool CCustomInfoDialog::SetTitle(const std::string& text)
{
    std::shared_ptr<CLabel> label = m_TitleLabel.lock();
    if (!label)
        return false;
    label->SetCaption(text);
    return true;
}

bool CCustomInfoDialog::SetInfo(const std::string& text)
{
    std::shared_ptr<CLabel> label = m_InfoLabel.lock();
    if (!label)
        return false;
    label->SetCaption(text);
    return true;
}

void CCustomInfoDialog::OnLoad()
{
    CInfoDialog::OnLoad();
    if (!IsHierarchyFlagSet())
        WireButton(m_CancelWidget.lock(), "OnCancelClick");
}

void CCustomInfoDialog::Hide()
{
    if (std::shared_ptr<CWidget> cancel = m_CancelWidget.lock())
        cancel->Hide();
    CInfoDialog::Hide();
}

bool CMGHelpDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CMGHelpDialog, m_ContextLabel, "", "Context Dynamic Label"));
    return true;
}

void CMGHelpDialog::ShowDialog(const std::shared_ptr<CHierarchy>& destination, float)
{
    CInfoDialog::ShowDialog(destination, kAnswerFade);
    // No minigame reports its help yet: the help is empty.
    if (std::shared_ptr<CDynamicLabel> label = m_ContextLabel.lock())
        label->SetCaption(std::string());
}

// ---- Unlock notices ----------------------------------------------------------------------

bool CBonusChapterUnlockedDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CBonusChapterUnlockedDialog, m_LoadingScreen, "",
                                 "Bonus Chapter Loading Screen"));
    return true;
}

bool CExtrasUnlockedDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        OX_RTTI_FIELD(type, CExtrasUnlockedDialog, m_LoadingScreen, "", "Bonus Chapter Loading Screen"));
    return true;
}

void CQuestionDialog::MarkNoticeShown(bool extras)
{
    const std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    const std::shared_ptr<CProfile> profile = manager ? manager->GetActiveProfile() : nullptr;
    if (!profile)
        return;
    if (extras)
        profile->SetExtrasNotifyShown();
    else
        profile->SetCEContentNotifyShown();
    manager->SaveProfiles();
}

void CQuestionDialog::StartLoadingScreen(bool& accepted, const reference_ptr<CHierarchyObject>& screen,
                                         const char* function)
{
    if (!accepted)
        return;
    accepted = false;
    IDialogProjectRole* project = GetDialogProject();
    if (!project)
        return;
    std::shared_ptr<CHierarchyObject> entry = screen.lock();
    const std::shared_ptr<CClassTypeInfo> type = FindClassByName("CProject_CutSceneWorkingThread", false);
    if (entry && type && entry->IsType(type.get()))
    {
        project->RequestLoadingScreen(entry);
        return;
    }
    OX_LOG_ERROR(function, 1, "BonusChapterUnlockedDialog can't find CutsceneWorkingThread! Aborting...");
}

void CBonusChapterUnlockedDialog::ShowDialog(const std::shared_ptr<CHierarchy>& destination, float fadeTime)
{
    CQuestionDialog::ShowDialog(destination, fadeTime);
    m_Accepted = false;
    MarkNoticeShown(false);
}

void CBonusChapterUnlockedDialog::Hide()
{
    CQuestionDialog::Hide();
    StartLoadingScreen(m_Accepted, m_LoadingScreen, "ox::CBonusChapterUnlockedDialog::Hide");
}

void CExtrasUnlockedDialog::ShowDialog(const std::shared_ptr<CHierarchy>& destination, float fadeTime)
{
    CQuestionDialog::ShowDialog(destination, fadeTime);
    m_Accepted = false;
    MarkNoticeShown(true);
}

void CExtrasUnlockedDialog::Hide()
{
    CQuestionDialog::Hide();
    StartLoadingScreen(m_Accepted, m_LoadingScreen, "ox::CExtrasUnlockedDialog::Hide");
}

// ---- Content and playing-mode choices ----------------------------------------------------

bool CPlayGameContentDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPlayGameContentDialog;
    type->AddField(OX_RTTI_FIELD(type, C, m_SEWidget, "", "SE Widget")) << FieldFlags{CFF_HIDDEN};
    type->AddField(OX_RTTI_FIELD(type, C, m_CEWidget, "", "CE Widget")) << FieldFlags{CFF_HIDDEN};
    type->AddFunction(MakeFunctionDef("OnSEClick", &C::OnSEClick));
    type->AddFunction(MakeFunctionDef("OnCEClick", &C::OnCEClick));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnSEClick"));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnCEClick"));
    return true;
}

void CPlayGameContentDialog::Choose(const char* trigger)
{
    PlayClickSound();
    FireTrigger(trigger);
    HideDialog(false, kAnswerFade);
}

void CPlayGameContentDialog::OnSEClick()
{
    Choose("OnSEClick");
}

void CPlayGameContentDialog::OnCEClick()
{
    Choose("OnCEClick");
}

void CPlayGameContentDialog::OnLoad()
{
    CDialog::OnLoad();
    // In edit mode the references stay as saved: only the wiring is skipped.
    if (IsHierarchyFlagSet())
        return;
    WireButton(m_SEWidget.lock(), "OnSEClick", false);
    WireButton(m_CEWidget.lock(), "OnCEClick", false);
}

bool CPlayingModeDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPlayingModeDialog;
    type->AddField(OX_RTTI_FIELD(type, C, m_OKWidget, "", "OK Widget"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CancelWidget, "", "Cancel Widget"));
    type->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnCancelClick));
    type->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClick));
    return true;
}

void CPlayingModeDialog::OnOKClick()
{
    PlayClickSound();
    HideDialog(false, kAnswerFade);
}

void CPlayingModeDialog::OnCancelClick()
{
    OnExitClick();
}

void CPlayingModeDialog::OnLoad()
{
    CDialog::OnLoad();
    if (IsHierarchyFlagSet())
        return;
    WireButton(m_OKWidget.lock(), "OnOKClick");
    WireButton(m_CancelWidget.lock(), "OnCancelClick");
}

bool CPlayingModeDialog::ReverseButtons()
{
    return SwapButtonPositions(m_OKWidget.lock(), m_CancelWidget.lock());
}
} // namespace ox
