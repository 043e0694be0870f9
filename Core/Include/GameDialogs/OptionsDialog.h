#pragma once

// The game's settings dialog: audio volumes, gamma and render scale with
// their confirmation sub-dialogs, cursor, full screen, HD, voice-overs,
// tutorials, left-handed mode, vibrations and the difficulty choice. Every
// change applies at once and goes into the active profile; Cancel puts back
// what was in force when the dialog was shown, OK keeps it and saves the
// profiles.

#include "GameObjects/Dialog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class CHierarchyObject2D;
class CPredefinedGameDifficulty;
class CScrollBar;

class COptionsDialog : public CDialog
{
    OX_RTTI_CLASS(COptionsDialog, CDialog)
public:
    COptionsDialog();
    ~COptionsDialog() override;

    // Restores the values of the opening without closing the dialog (the
    // script function "Cancel"; the dialog base's Cancel is the close event).
    virtual void RestoreSettings();
    virtual void OnCancelClick();
    virtual void OnOKClick();
    virtual void OnChangeDifficultyClick();
    virtual void UpdateDifficulty();
    virtual void OnCancelDificultyDialog();

    void OnMusicVolumeChange();
    void OnSoundVolumeChange();
    void OnGammaChange();
    void OnVoiceoversVolumeChange();
    void OnVoiceoversVolumeSteady();
    void OnResetSettings();
    void OnResetGamma();
    void OnAcceptGamma();
    void OnCancelGamma();
    void OnRenderScaleChange();
    void OnRenderScaleReset();
    void OnRenderScaleAccept();
    void OnRenderScaleCancel();
    void OnCursorChecked(bool checked);
    void OnDifficultyChecked(bool checked);
    void OnVoiceoversChecked(bool checked);
    void OnFullscreenChecked(bool checked);
    void OnSetAspectCorrectionChecked(bool checked);
    void OnTutorialEnabledChecked(bool checked);
    void OnLeftHandedChecked(bool checked);
    void OnHDChecked(bool checked);
    void OnVibrationsChecked(bool checked);

    void ActualizeGUI();
    bool IsHDAvailable() const;
    bool CanEnableHD() const;
    void UpdateNeedRestartInfo();
    void HideAspectCorrection();
    int32_t GetPendingDifficultyLevel() const { return m_PendingLevel; }

    void Update(float deltaTime) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs) override;
    bool CheckTriggerConnections(const std::shared_ptr<ITriggerConnectionReporter>& reporter) override;
    void LeaveLocation() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    void Show() override;
    void OnAccept() override;
    void OnCancel() override { RestoreSettings(); }
    bool CanAcceptWithEnter() const override { return true; }
    bool ReverseButtons() override;

private:
    bool InProject() const;
    // Writes a boolean option into a check box or toggle button silently.
    static void SetBox(const reference_ptr<CWidget>& widget, bool state);
    void ConnectPendingDialog();
    void DisconnectPendingDialog();

    reference_ptr<CScrollBar> m_MusicBar;
    reference_ptr<CScrollBar> m_SoundBar;
    reference_ptr<CScrollBar> m_VoiceoversBar;
    reference_ptr<CDialog> m_GammaDialog;
    reference_ptr<CScrollBar> m_GammaBar;
    reference_ptr<CWidget> m_GammaReset;
    reference_ptr<CDialog> m_RenderScaleDialog;
    reference_ptr<CScrollBar> m_RenderScaleBar;
    reference_ptr<CWidget> m_RenderScaleReset;
    reference_ptr<CWidget> m_FullscreenBox;
    reference_ptr<CWidget> m_AspectBox;
    reference_ptr<CHierarchyObject2D> m_AspectParent;
    reference_ptr<CWidget> m_CursorBox;
    reference_ptr<CWidget> m_ExpertBox;
    reference_ptr<CWidget> m_ChangeDifficultyButton;
    reference_ptr<CWidget> m_DifficultyLabel;
    std::string m_CasualText;
    std::string m_AdvancedText;
    std::string m_ExpertText;
    reference_ptr<CWidget> m_VoiceoversBox;
    reference_ptr<CWidget> m_VibrationsBox;
    reference_ptr<CWidget> m_TutorialBox;
    reference_ptr<CWidget> m_LeftHandedBox;
    reference_ptr<CWidget> m_HDBox;
    reference_ptr<CWidget> m_NeedRestartInfo;
    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;
    reference_ptr<CDialog> m_ResetDialog;
    reference_ptr<CDialog> m_CantEnableHDDialog;
    std::string m_VoiceOver;

    // The values in force when the dialog was shown.
    std::shared_ptr<CDialog> m_PendingDialog;
    float m_MusicVolume = 0.0f;
    float m_SoundVolume = 0.0f;
    float m_VoiceoversVolume = 0.0f;
    float m_Gamma = 0.0f;
    float m_RenderScale = 1.0f;
    bool m_CustomCursor = false;
    bool m_VoiceoversOn = false;
    int32_t m_LevelAtShow = 1;
    int32_t m_PendingLevel = 1;
    // Whether a difficulty dialog chose the pending level since the show.
    bool m_LevelChosen = false;
    std::shared_ptr<CPredefinedGameDifficulty> m_Predefined;
    int32_t m_WindowMode = 0;
    bool m_AspectCorrection = false;
    bool m_TutorialsOn = false;
    bool m_LeftHanded = false;
    bool m_HD = false;
    bool m_Vibrations = false;
};
} // namespace ox
