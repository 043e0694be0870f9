#include "GameDialogs/OptionsDialog.h"

#include "GameDialogs/ActiveProfile.h"
#include "GameDialogs/DifficultyDialogs.h"
#include "GameDialogs/OptionsServices.h"
#include "GameObjects/DialogProjectRole.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "ProjectObjects/DifficultySettings.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/RttiSystem.h"
#include "Utilities/Log.h"
#include "Widgets/BaseLabel.h"
#include "Widgets/Checkbox.h"
#include "Widgets/ScrollBar.h"
#include "Widgets/ToggleButton.h"

#include <algorithm>

namespace ox
{
namespace
{
constexpr const char* kOptionsLog = "COptionsDialog";
constexpr float kOptionsFade = 0.125f;
constexpr int32_t kExpertModeLevel = 2;

float BarValue(const reference_ptr<CScrollBar>& bar, float fallback)
{
    auto resolved = bar.lock();
    return resolved ? resolved->GetValue() : fallback;
}

void SetBar(const reference_ptr<CScrollBar>& bar, float value)
{
    if (auto resolved = bar.lock())
        resolved->SetValue(value);
}
} // namespace

OX_RTTI_IMPLEMENT(COptionsDialog, "COptionsDialog", 0)

bool COptionsDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = COptionsDialog;
    type->AddField(OX_RTTI_FIELD(type, C, m_MusicBar, "", "Music volume scrollbar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SoundBar, "", "Sound volume scrollbar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_VoiceoversBar, "", "Voiceovers volume scrollbar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_GammaDialog, "", "Gamma dialog"));
    type->AddField(OX_RTTI_FIELD(type, C, m_GammaBar, "", "Gamma scrollbar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_GammaReset, "", "Gamma reset button"));
    type->AddField(OX_RTTI_FIELD(type, C, m_RenderScaleDialog, "", "RenderScale dialog"));
    type->AddField(OX_RTTI_FIELD(type, C, m_RenderScaleBar, "", "RenderScale scrollbar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_RenderScaleReset, "", "RenderScale reset button"));
    type->AddField(OX_RTTI_FIELD(type, C, m_FullscreenBox, "", "Fullscreen checkbox"));
    type->AddField(OX_RTTI_FIELD(type, C, m_AspectBox, "", "Aspect correction checkbox"));
    type->AddField(OX_RTTI_FIELD(type, C, m_AspectParent, "", "Aspect correction parent"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CursorBox, "", "Cursor checkbox"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ExpertBox, "", "Expert mode checkbox"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ChangeDifficultyButton, "", "Change difficulty button"));
    type->AddField(OX_RTTI_FIELD(type, C, m_DifficultyLabel, "", "Current difficulty label"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CasualText, "Difficulty level texts", "Casual")) << FieldFlags{8};
    type->AddField(OX_RTTI_FIELD(type, C, m_AdvancedText, "Difficulty level texts", "Advanced"))
        << FieldFlags{8};
    type->AddField(OX_RTTI_FIELD(type, C, m_ExpertText, "Difficulty level texts", "Expert")) << FieldFlags{8};
    type->AddField(OX_RTTI_FIELD(type, C, m_VoiceoversBox, "", "Voiceovers checkbox"));
    type->AddField(OX_RTTI_FIELD(type, C, m_VibrationsBox, "", "Vibrations checkbox"));
    type->AddField(OX_RTTI_FIELD(type, C, m_TutorialBox, "", "Tutorial enabled checkbox"));
    type->AddField(OX_RTTI_FIELD(type, C, m_LeftHandedBox, "", "Left handed mode checkbox"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HDBox, "", "HD Checkbox"));
    type->AddField(OX_RTTI_FIELD(type, C, m_NeedRestartInfo, "", "Need Restart Info"));
    type->AddField(OX_RTTI_FIELD(type, C, m_OKWidget, "", "OK Widget"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CancelWidget, "", "Cancel Widget"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ResetDialog, "", "Reset Settings Dialog"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CantEnableHDDialog, "", "Can't Enable HD Dialog"));
    type->AddField(OX_RTTI_FIELD(type, C, m_VoiceOver, "Volume change sounds", "Voice over"))
        << FieldFlags{8};

    type->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnCancelClick));
    type->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClick));
    type->AddFunction(MakeFunctionDef("OnChangeDifficultyClick", &C::OnChangeDifficultyClick));
    type->AddFunction(MakeFunctionDef("Cancel", &C::RestoreSettings));
    type->AddFunction(MakeFunctionDef("OnMusicVolumeChange", &C::OnMusicVolumeChange));
    type->AddFunction(MakeFunctionDef("OnSoundVolumeChange", &C::OnSoundVolumeChange));
    type->AddFunction(MakeFunctionDef("OnGammaChange", &C::OnGammaChange));
    type->AddFunction(MakeFunctionDef("OnVoiceoversVolumeChange", &C::OnVoiceoversVolumeChange));
    type->AddFunction(MakeFunctionDef("OnVoiceoversVolumeSteady", &C::OnVoiceoversVolumeSteady));
    type->AddFunction(MakeFunctionDef("OnResetSettings", &C::OnResetSettings));
    type->AddFunction(MakeFunctionDef("OnResetGamma", &C::OnResetGamma));
    type->AddFunction(MakeFunctionDef("OnAcceptGamma", &C::OnAcceptGamma));
    type->AddFunction(MakeFunctionDef("OnCancelGamma", &C::OnCancelGamma));
    type->AddFunction(MakeFunctionDef("OnRenderScaleChange", &C::OnRenderScaleChange));
    type->AddFunction(MakeFunctionDef("OnRenderScaleReset", &C::OnRenderScaleReset));
    type->AddFunction(MakeFunctionDef("OnRenderScaleAccept", &C::OnRenderScaleAccept));
    type->AddFunction(MakeFunctionDef("OnRenderScaleCancel", &C::OnRenderScaleCancel));
    type->AddFunction(MakeFunctionDef("OnCursorChecked", &C::OnCursorChecked));
    type->AddFunction(MakeFunctionDef("OnDifficultyChecked", &C::OnDifficultyChecked));
    type->AddFunction(MakeFunctionDef("OnVoiceoversChecked", &C::OnVoiceoversChecked));
    type->AddFunction(MakeFunctionDef("OnFullscreenChecked", &C::OnFullscreenChecked));
    type->AddFunction(MakeFunctionDef("OnSetAspectCorrectionChecked", &C::OnSetAspectCorrectionChecked));
    type->AddFunction(MakeFunctionDef("OnTutorialEnabledChecked", &C::OnTutorialEnabledChecked));
    type->AddFunction(MakeFunctionDef("OnLeftHandedChecked", &C::OnLeftHandedChecked));
    type->AddFunction(MakeFunctionDef("OnHDChecked", &C::OnHDChecked));
    type->AddFunction(MakeFunctionDef("OnVibrationsChecked", &C::OnVibrationsChecked));
    type->AddFunction(MakeFunctionDef("UpdateDifficulty", &C::UpdateDifficulty));
    type->AddFunction(MakeFunctionDef("OnCancelDificultyDialog", &C::OnCancelDificultyDialog));
    return true;
}

COptionsDialog::COptionsDialog() = default;

COptionsDialog::~COptionsDialog() = default;

bool COptionsDialog::InProject() const
{
    return dynamic_cast<CProject*>(GetDialogProject()) != nullptr;
}

void COptionsDialog::SetBox(const reference_ptr<CWidget>& widget, bool state)
{
    auto resolved = widget.lock();
    if (auto toggle = std::dynamic_pointer_cast<CToggleButton>(resolved))
        toggle->SetToggledSilently(state);
    else if (auto checkbox = std::dynamic_pointer_cast<CCheckbox>(resolved))
        checkbox->SetCheckedSilently(state);
}

// ---- Loading, showing, refreshing ------------------------------------------------------

void COptionsDialog::OnLoad()
{
    CDialog::OnLoad();
    if (IsHierarchyFlagSet())
        return;
    auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
    auto connect = [&](const auto& reference, const char* trigger, const char* function)
    {
        if (auto resolved = reference.lock())
            resolved->ConnectUniqueTriggerTo(trigger, self, function);
    };
    WireButton(m_OKWidget.lock(), "OnOKClick");
    WireButton(m_CancelWidget.lock(), "OnCancelClick");
    connect(m_ResetDialog, "OnAccept", "OnResetSettings");
    connect(m_GammaReset, "OnClick", "OnResetGamma");
    connect(m_GammaDialog, "OnCancel", "OnCancelGamma");
    connect(m_GammaDialog, "OnAccept", "OnAcceptGamma");
    connect(m_RenderScaleReset, "OnClick", "OnRenderScaleReset");
    connect(m_RenderScaleDialog, "OnCancel", "OnRenderScaleCancel");
    connect(m_RenderScaleDialog, "OnAccept", "OnRenderScaleAccept");
    for (const auto& [bar, function] :
         {std::pair{&m_MusicBar, "OnMusicVolumeChange"}, std::pair{&m_SoundBar, "OnSoundVolumeChange"},
          std::pair{&m_VoiceoversBar, "OnVoiceoversVolumeChange"}})
    {
        if (auto resolved = bar->lock())
        {
            resolved->SetRange(0.0f, 1.0f);
            resolved->SetStep(0.1f);
            resolved->ConnectUniqueTriggerTo("On change value", self, function);
        }
    }
    connect(m_VoiceoversBar, "ValueSteady", "OnVoiceoversVolumeSteady");
    // Without its own bar, the sound bar drives the voice-over volume too.
    if (!m_VoiceoversBar.lock())
        connect(m_SoundBar, "On change value", "OnVoiceoversVolumeChange");
    connect(m_GammaBar, "On change value", "OnGammaChange");
    connect(m_RenderScaleBar, "On change value", "OnRenderScaleChange");
    connect(m_CursorBox, "OnCheckboxToggled", "OnCursorChecked");
    connect(m_ExpertBox, "OnCheckboxToggled", "OnDifficultyChecked");
    WireButton(m_ChangeDifficultyButton.lock(), "OnChangeDifficultyClick");
    connect(m_VoiceoversBox, "OnCheckboxToggled", "OnVoiceoversChecked");
    connect(m_FullscreenBox, "OnCheckboxToggled", "OnFullscreenChecked");
    connect(m_AspectBox, "OnCheckboxToggled", "OnSetAspectCorrectionChecked");
    connect(m_TutorialBox, "OnCheckboxToggled", "OnTutorialEnabledChecked");
    connect(m_LeftHandedBox, "OnCheckboxToggled", "OnLeftHandedChecked");
    if (auto hd = m_HDBox.lock())
    {
        hd->SetVisible(IsHDAvailable());
        if (IsHDAvailable())
            hd->ConnectUniqueTriggerTo("OnCheckboxToggled", self, "OnHDChecked");
    }
    connect(m_VibrationsBox, "OnCheckboxToggled", "OnVibrationsChecked");
    ActualizeGUI();
}

void COptionsDialog::Show()
{
    // A hierarchy opened by the tools (its creation flag set) is not a player
    // opening the options: only the running game reports the showing.
    if (!IsHierarchyFlagSet() && OptionsServices().m_ReportOptionsShown)
        OptionsServices().m_ReportOptionsShown();
    if (auto difficulty =
            std::dynamic_pointer_cast<CPlayGameDifficultyDialog>(FindDialogType("CPlayGameDifficultyDialog")))
    {
        if (auto profile = GetActiveDialogProfile())
            difficulty->ApplySettings(profile->GetDifficultySettings());
        difficulty->CommitSettings();
    }
    CDialog::Show();
    ActualizeGUI();
}

void COptionsDialog::ActualizeGUI()
{
    const SOptionsServices& services = OptionsServices();
    if (services.m_GetMusicVolume)
        m_MusicVolume = services.m_GetMusicVolume();
    if (services.m_GetSoundVolume)
        m_SoundVolume = services.m_GetSoundVolume();
    if (services.m_GetVoiceoverVolume)
        m_VoiceoversVolume = services.m_GetVoiceoverVolume();
    if (services.m_GetCustomCursor)
        m_CustomCursor = services.m_GetCustomCursor();
    if (services.m_GetGamma)
        m_Gamma = services.m_GetGamma();
    if (services.m_GetRenderScale)
        m_RenderScale = services.m_GetRenderScale();
    auto manager = CProfileManager::GetInstance();
    auto profile = GetActiveDialogProfile();
    m_LevelAtShow = profile ? profile->GetDifficultyLevel() : 0;
    // The pending level follows the profile until a difficulty dialog picks
    // another one: OK then writes back only what was chosen.
    m_PendingLevel = m_LevelAtShow;
    m_LevelChosen = false;
    m_VoiceoversOn = true;
    m_WindowMode = ProjectServices().m_WindowMode ? ProjectServices().m_WindowMode() : 0;
    m_AspectCorrection = false;
    m_TutorialsOn = true;
    m_LeftHanded = false;
    m_HD = manager && manager->IsHDEnabled() && IsHDSupported();
    m_Vibrations = true;

    // Setting the bars runs their handlers, which store the same values.
    SetBar(m_MusicBar, m_MusicVolume);
    SetBar(m_SoundBar, m_SoundVolume);
    SetBar(m_VoiceoversBar, m_VoiceoversVolume);
    SetBar(m_GammaBar, m_Gamma);
    SetBar(m_RenderScaleBar, m_RenderScale);
    SetBox(m_CursorBox, m_CustomCursor);
    OX_LOG_DEBUG(kOptionsLog, 1, "custom kursor: %i", m_CustomCursor ? 1 : 0);
    SetBox(m_FullscreenBox, m_WindowMode == 1);
    SetBox(m_AspectBox, m_AspectCorrection);
    SetBox(m_HDBox, m_HD);
    if (profile)
    {
        UpdateDifficulty();
        SetBox(m_ExpertBox, m_LevelAtShow == kExpertModeLevel);
        m_VoiceoversOn = profile->AreVoiceoversEnabled();
        SetBox(m_VoiceoversBox, m_VoiceoversOn);
        m_TutorialsOn = profile->AreTutorialsEnabled();
        SetBox(m_TutorialBox, m_TutorialsOn);
        m_LeftHanded = profile->IsLeftHandedMode();
        SetBox(m_LeftHandedBox, m_LeftHanded);
        m_Vibrations = profile->AreVibrationsEnabled();
        SetBox(m_VibrationsBox, m_Vibrations);
    }
    HideAspectCorrection();
    UpdateNeedRestartInfo();
}

void COptionsDialog::HideAspectCorrection()
{
    auto parent = m_AspectParent.lock();
    if (parent && !IsHierarchyFlagSet())
        parent->Hide();
}

bool COptionsDialog::IsHDAvailable() const
{
    return IsHDOptionAvailable();
}

bool COptionsDialog::CanEnableHD() const
{
    return IsHDSupported();
}

void COptionsDialog::UpdateNeedRestartInfo()
{
    auto info = m_NeedRestartInfo.lock();
    if (!info)
        return;
    auto manager = CProfileManager::GetInstance();
    const bool current = OptionsServices().m_CurrentHDState && OptionsServices().m_CurrentHDState();
    info->SetVisible(InProject() && manager && IsHDAvailable() && CanEnableHD() &&
                     current != manager->IsHDEnabled());
}

void COptionsDialog::Update(float deltaTime)
{
    CDialog::Update(deltaTime);
    if (!IsVisible() || IsHierarchyFlagSet() || !InProject())
        return;
    const int mode = ProjectServices().m_WindowMode ? ProjectServices().m_WindowMode() : 0;
    SetBox(m_FullscreenBox, mode == 1);
    HideAspectCorrection();
}

void COptionsDialog::LeaveLocation()
{
    CDialog::LeaveLocation();
    Hide();
}

void COptionsDialog::OnPropertyChange(const CClassField& field)
{
    CDialog::OnPropertyChange(field);
}

bool COptionsDialog::ReverseButtons()
{
    return SwapButtonPositions(m_OKWidget.lock(), m_CancelWidget.lock());
}

// ---- Closing -----------------------------------------------------------------------------

void COptionsDialog::OnOKClick()
{
    PlayClickSound();
    HideDialog(false, kOptionsFade);
}

void COptionsDialog::OnCancelClick()
{
    OnExitClick();
}

void COptionsDialog::RestoreSettings()
{
    auto manager = CProfileManager::GetInstance();
    if (manager && IsHDAvailable() && CanEnableHD())
        manager->SetHDEnabled(m_HD);
    if (auto profile = GetActiveDialogProfile())
    {
        profile->SetMusicVolume(m_MusicVolume);
        profile->SetSoundVolume(m_SoundVolume);
        profile->SetVoiceoversVolume(m_VoiceoversVolume);
        profile->SetCustomCursor(m_CustomCursor);
        if (m_ChangeDifficultyButton.lock())
        {
            if (auto difficulty = std::dynamic_pointer_cast<CPlayGameDifficultyDialog>(
                    FindDialogType("CPlayGameDifficultyDialog")))
                difficulty->OnCancel();
        }
        else
            profile->SetDifficultyLevel(m_LevelAtShow);
        profile->SetTutorialsEnabled(m_TutorialsOn);
        profile->SetLeftHandedMode(m_LeftHanded);
        profile->SetVoiceoversEnabled(m_VoiceoversOn);
        profile->SetVibrationsEnabled(m_Vibrations);
    }
    const SOptionsServices& services = OptionsServices();
    if (services.m_SetMusicVolume)
        services.m_SetMusicVolume(m_MusicVolume);
    if (services.m_SetSoundVolume)
        services.m_SetSoundVolume(m_SoundVolume);
    if (services.m_SetVoiceoverVolume)
        services.m_SetVoiceoverVolume(m_VoiceoversVolume);
    if (services.m_SetCustomCursor)
        services.m_SetCustomCursor(m_CustomCursor);
    if (InProject() && ProjectServices().m_WindowMode && ProjectServices().m_SetWindowMode &&
        ProjectServices().m_WindowMode() != m_WindowMode)
        ProjectServices().m_SetWindowMode(m_WindowMode);
    SetVoiceoversEnabled(m_VoiceoversOn);
}

void COptionsDialog::OnAccept()
{
    auto manager = CProfileManager::GetInstance();
    if (!manager)
        return;
    if (m_ChangeDifficultyButton.lock())
    {
        auto profile = manager->GetActiveProfile();
        if (profile && m_LevelChosen)
            profile->SetDifficultyLevel(m_PendingLevel);
        if (auto difficulty = std::dynamic_pointer_cast<CPlayGameDifficultyDialog>(
                FindDialogType("CPlayGameDifficultyDialog")))
            difficulty->CommitSettings();
    }
    manager->SaveProfiles();
}

// ---- Value handlers ------------------------------------------------------------------------

void COptionsDialog::OnMusicVolumeChange()
{
    const float value = BarValue(m_MusicBar, 0.0f);
    if (!m_MusicBar.lock())
        return;
    if (OptionsServices().m_SetMusicVolume)
        OptionsServices().m_SetMusicVolume(value);
    if (auto profile = GetActiveDialogProfile())
        profile->SetMusicVolume(value);
}

void COptionsDialog::OnSoundVolumeChange()
{
    if (!m_SoundBar.lock())
        return;
    const float value = BarValue(m_SoundBar, 0.0f);
    if (OptionsServices().m_SetSoundVolume)
        OptionsServices().m_SetSoundVolume(value);
    if (auto profile = GetActiveDialogProfile())
        profile->SetSoundVolume(value);
}

void COptionsDialog::OnVoiceoversVolumeChange()
{
    auto bar = m_VoiceoversBar.lock();
    if (!bar)
        bar = m_SoundBar.lock();
    if (!bar)
        return;
    const float value = bar->GetValue();
    if (OptionsServices().m_SetVoiceoverVolume)
        OptionsServices().m_SetVoiceoverVolume(value);
    if (auto profile = GetActiveDialogProfile())
        profile->SetVoiceoversVolume(value);
}

void COptionsDialog::OnVoiceoversVolumeSteady()
{
    if (!m_VoiceOver.empty())
        PlayVoiceover(m_VoiceOver, 1.0f);
}

void COptionsDialog::OnGammaChange()
{
    auto bar = m_GammaBar.lock();
    if (!bar)
        return;
    if (OptionsServices().m_SetGamma)
        OptionsServices().m_SetGamma(bar->GetValue());
    if (auto profile = GetActiveDialogProfile())
        profile->SetGamma(bar->GetValue());
}

void COptionsDialog::OnAcceptGamma()
{
    m_Gamma = BarValue(m_GammaBar, m_Gamma);
}

void COptionsDialog::OnCancelGamma()
{
    SetBar(m_GammaBar, m_Gamma);
    OnGammaChange();
    if (OptionsServices().m_GetGamma)
        m_Gamma = OptionsServices().m_GetGamma();
    SetBar(m_GammaBar, m_Gamma);
}

void COptionsDialog::OnResetGamma()
{
    if (auto* project = dynamic_cast<CProject*>(GetDialogProject()))
    {
        SetBar(m_GammaBar, project->GetDefaultGamma());
        OnGammaChange();
        if (OptionsServices().m_GetGamma)
            m_Gamma = OptionsServices().m_GetGamma();
        SetBar(m_GammaBar, m_Gamma);
    }
}

void COptionsDialog::OnRenderScaleChange()
{
    const float value = BarValue(m_RenderScaleBar, 1.0f);
    if (OptionsServices().m_SetRenderScale)
        OptionsServices().m_SetRenderScale(value);
    if (auto profile = GetActiveDialogProfile())
        profile->SetRenderScale(value);
}

void COptionsDialog::OnRenderScaleAccept()
{
    m_RenderScale = BarValue(m_RenderScaleBar, 1.0f);
}

void COptionsDialog::OnRenderScaleCancel()
{
    SetBar(m_RenderScaleBar, m_RenderScale);
    OnRenderScaleChange();
}

void COptionsDialog::OnRenderScaleReset()
{
    SetBar(m_RenderScaleBar, 1.0f);
    OnRenderScaleChange();
}

void COptionsDialog::OnResetSettings()
{
    if (auto* project = dynamic_cast<CProject*>(GetDialogProject()))
    {
        SetBar(m_MusicBar, project->GetDefaultSoundVolume());
        SetBar(m_SoundBar, project->GetDefaultSoundVolume());
        SetBar(m_GammaBar, project->GetDefaultGamma());
    }
    m_VoiceoversOn = true;
    OnMusicVolumeChange();
    OnSoundVolumeChange();
    OnGammaChange();
    OnRenderScaleReset();
    OnVoiceoversChecked(true);
    m_Vibrations = true;
    OnVibrationsChecked(true);
    ActualizeGUI();
}

// ---- Check boxes ---------------------------------------------------------------------------

void COptionsDialog::OnCursorChecked(bool checked)
{
    if (OptionsServices().m_SetCustomCursor)
        OptionsServices().m_SetCustomCursor(checked);
    if (auto profile = GetActiveDialogProfile())
        profile->SetCustomCursor(checked);
    OX_LOG_INFO(kOptionsLog, 1, "Custom cursor enabled: %i", checked ? 1 : 0);
}

void COptionsDialog::OnDifficultyChecked(bool checked)
{
    const int32_t level = checked ? kExpertModeLevel : 0;
    if (auto profile = GetActiveDialogProfile())
        profile->SetDifficultyLevel(level);
    OX_LOG_INFO(kOptionsLog, 1, "Difficulty changed to: %i", level);
}

void COptionsDialog::OnVoiceoversChecked(bool checked)
{
    if (auto profile = GetActiveDialogProfile())
        profile->SetVoiceoversEnabled(checked);
    SetVoiceoversEnabled(checked);
    OX_LOG_INFO(kOptionsLog, 1, "Voiceovers changed to: %i", checked ? 1 : 0);
}

void COptionsDialog::OnTutorialEnabledChecked(bool checked)
{
    if (auto profile = GetActiveDialogProfile())
        profile->SetTutorialsEnabled(checked);
    OX_LOG_INFO(kOptionsLog, 1, "Tutorial enabled: %i", checked ? 1 : 0);
}

void COptionsDialog::OnLeftHandedChecked(bool checked)
{
    if (auto profile = GetActiveDialogProfile())
        profile->SetLeftHandedMode(checked);
    OX_LOG_INFO(kOptionsLog, 1, "Left handed mode: %i", checked ? 1 : 0);
}

void COptionsDialog::OnVibrationsChecked(bool checked)
{
    if (auto profile = GetActiveDialogProfile())
        profile->SetVibrationsEnabled(checked);
    OX_LOG_INFO(kOptionsLog, 1, "Gamepad vibrations changed to: %i", checked ? 1 : 0);
}

void COptionsDialog::OnSetAspectCorrectionChecked(bool)
{
    if (InProject())
        OX_LOG_INFO(kOptionsLog, 1, "Fullscreen aspect correction not supported!");
}

void COptionsDialog::OnFullscreenChecked(bool checked)
{
    auto* project = dynamic_cast<CProject*>(GetDialogProject());
    if (!project)
        return;
    const int wanted = checked ? 1 : 0;
    std::vector<int> modes;
    if (ProjectServices().m_WindowModes)
        modes = ProjectServices().m_WindowModes();
    if (std::find(modes.begin(), modes.end(), wanted) != modes.end())
    {
        if (ProjectServices().m_SetWindowMode)
            ProjectServices().m_SetWindowMode(wanted);
        OX_LOG_INFO(kOptionsLog, 1, "Fullscreen mode enabled: %i", wanted);
        return;
    }
    if (!checked)
        project->ShowBadScreenSizeInfo();
    SetBox(m_FullscreenBox, !checked);
    OX_LOG_INFO(kOptionsLog, 1, "Switching fullscreen failed");
}

void COptionsDialog::OnHDChecked(bool checked)
{
    if (CanEnableHD())
    {
        if (auto manager = CProfileManager::GetInstance())
            manager->SetHDEnabled(checked);
        UpdateNeedRestartInfo();
        return;
    }
    SetBox(m_HDBox, false);
    auto notice = m_CantEnableHDDialog.lock();
    if (notice && InProject())
        notice->ShowDialog(GetDestination(), kOptionsFade);
}

// ---- Difficulty ----------------------------------------------------------------------------

void COptionsDialog::ConnectPendingDialog()
{
    auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
    m_PendingDialog->ConnectUniqueTriggerTo("OnAccept", self, "UpdateDifficulty");
    m_PendingDialog->ConnectUniqueTriggerTo("OnCancel", self, "OnCancelDificultyDialog");
}

void COptionsDialog::DisconnectPendingDialog()
{
    auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
    m_PendingDialog->DisconnectTriggerFrom("OnAccept", self, "UpdateDifficulty");
    m_PendingDialog->DisconnectTriggerFrom("OnCancel", self, "OnCancelDificultyDialog");
}

void COptionsDialog::OnChangeDifficultyClick()
{
    PlayClickSound();
    if (auto playGame =
            std::dynamic_pointer_cast<CPlayGameDifficultyDialog>(FindDialogType("CPlayGameDifficultyDialog")))
    {
        m_PendingDialog = playGame;
        ConnectPendingDialog();
        playGame->ShowDialog(GetHierarchy(), kOptionsFade);
        playGame->SetOpenedFromOptions(true);
        return;
    }
    if (auto level =
            std::dynamic_pointer_cast<CDifficultyLevelDialog>(FindDialogType("CDifficultyLevelDialog")))
    {
        m_PendingDialog = level;
        level->SetInGame();
        level->SetDifficultyLevel(m_PendingLevel);
        ConnectPendingDialog();
        level->ShowDialog(GetHierarchy(), kOptionsFade);
    }
}

void COptionsDialog::UpdateDifficulty()
{
    if (m_PendingDialog)
    {
        DisconnectPendingDialog();
        if (auto level = std::dynamic_pointer_cast<CDifficultyLevelDialog>(m_PendingDialog))
        {
            m_PendingLevel = level->GetSelectedLevel();
            m_LevelChosen = true;
        }
        else if (auto playGame = std::dynamic_pointer_cast<CPlayGameDifficultyDialog>(m_PendingDialog))
            m_Predefined = playGame->GetChosenDifficulty();
        m_PendingDialog.reset();
    }
    else if (auto profile = GetActiveDialogProfile())
        m_Predefined = FindPredefinedDifficulty(profile->GetDifficultySettings().m_IdText);
    auto label = std::dynamic_pointer_cast<CBaseLabel>(m_DifficultyLabel.lock());
    if (!label)
        return;
    if (m_Predefined)
    {
        label->SetCaption(m_Predefined->GetLevelName());
        return;
    }
    auto* project = dynamic_cast<CProject*>(GetDialogProject());
    auto settings = project ? project->GetDifficultySettings() : nullptr;
    label->SetCaption(settings ? settings->GetCustomLevelName() : std::string("Custom"));
}

void COptionsDialog::OnCancelDificultyDialog()
{
    if (!m_PendingDialog)
        return;
    DisconnectPendingDialog();
    m_PendingDialog.reset();
}

// ---- Editor ------------------------------------------------------------------------------

void COptionsDialog::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs)
{
    CDialog::GatherFontTexts(pairs);
    auto label = std::dynamic_pointer_cast<CBaseLabel>(m_DifficultyLabel.lock());
    if (!label)
    {
        OX_LOG_ERROR(kOptionsLog, 0, "[GatherFontTexts] Unable to get font name for DifficultyLabel in %s!",
                     GetNameAbsolute().c_str());
        return;
    }
    const std::string& font = label->GetFont();
    for (const std::string* text : {&m_CasualText, &m_AdvancedText, &m_ExpertText})
        pairs.emplace_back(font, *text);
    for (const char* name : {"Casual", "Advanced", "Expert"})
        pairs.emplace_back(font, name);
    auto* project = dynamic_cast<CProject*>(GetDialogProject());
    if (auto settings = project ? project->GetDifficultySettings() : nullptr)
    {
        for (const auto& difficulty : settings->GetPredefinedDifficulties())
            pairs.emplace_back(font, difficulty->GetLevelName());
        pairs.emplace_back(font, settings->GetCustomLevelName());
    }
}

bool COptionsDialog::CheckTriggerConnections(const std::shared_ptr<ITriggerConnectionReporter>& reporter)
{
    if (std::dynamic_pointer_cast<CBaseLabel>(m_DifficultyLabel.lock()) && reporter)
    {
        const std::pair<const char*, const std::string*> texts[] = {
            {"Casual", &m_CasualText}, {"Advanced", &m_AdvancedText}, {"Expert", &m_ExpertText}};
        for (const auto& [level, text] : texts)
        {
            if (text->empty())
                reporter->Report("Options Dialog's errors",
                                 GetNameAbsolute() + ": \"" + level + "\" difficulty level text is empty", 0,
                                 GetGUID());
        }
    }
    return CDialog::CheckTriggerConnections(reporter);
}
} // namespace ox
