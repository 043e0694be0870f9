#pragma once

// The dialogs that choose how hard the game is: the level dialog (casual,
// advanced, expert) and the play-game difficulty dialog that edits the whole
// difficulty settings record, either by picking one of the project's
// predefined difficulties or by moving its controls. They read the project's
// difficulty settings object, so they sit above the project objects.

#include "GameObjects/QuestionDialogs.h"
#include "Profile/DifficultySettingsRecord.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CCheckbox;
class CLabel;
class CPredefinedGameDifficulty;
class CProject_DifficultySettings;
class CScrollBar;
struct SEventCallInfo;

class CDifficultyLevelDialog : public CDialog
{
    OX_RTTI_CLASS(CDifficultyLevelDialog, CDialog)
public:
    static constexpr int32_t kCasual = 0;
    static constexpr int32_t kAdvanced = 1;
    static constexpr int32_t kExpert = 3;

    // The options dialog opens the dialog in game: it then writes nothing
    // itself and runs "OnAcceptInGame" on OK.
    virtual void SetInGame() { m_InGame = true; }
    virtual void SetDifficultyLevel(int32_t level) { m_SelectedLevel = level; }
    virtual void OnCancelClick();
    virtual void OnOKClick();
    int32_t GetSelectedLevel() const { return m_SelectedLevel; }
    bool IsInGame() const { return m_InGame; }

    void OnCasualChecked(bool) { OnCasualClick(); }
    void OnAdvancedChecked(bool) { OnAdvancedClick(); }
    void OnExpertChecked(bool) { OnExpertClick(); }
    void OnCasualClick() { SelectLevel(kCasual); }
    void OnAdvancedClick() { SelectLevel(kAdvanced); }
    void OnExpertClick() { SelectLevel(kExpert); }

    // A check box gets its checked state, a toggle button its pressed state:
    // with their events, or silently. Any other widget is refused (false).
    static bool ChangeWidgetState(const std::shared_ptr<CWidget>& widget, bool state);
    static bool ChangeWidgetStateNoTriggers(const std::shared_ptr<CWidget>& widget, bool state);

    void OnLoad() override;
    void Show() override;
    void HideDialog(bool cancel, float fadeTime) override;
    void OnExitClick() override;
    bool ReverseButtons() override;

private:
    void SelectLevel(int32_t level);
    // The slot (0..2) of a level number; -1 for a number with no box.
    static int SlotOf(int32_t level);

    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;
    // The three widgets of a role, in the order casual, advanced, expert.
    std::array<reference_ptr<CWidget>*, 3> Checkboxes()
    {
        return {&m_CasualCheckbox, &m_AdvancedCheckbox, &m_ExpertCheckbox};
    }
    std::array<reference_ptr<CWidget>*, 3> CustomInputs()
    {
        return {&m_CasualInput, &m_AdvancedInput, &m_ExpertInput};
    }
    std::array<reference_ptr<CWidget>*, 3> DescriptionLabels()
    {
        return {&m_CasualLabel, &m_AdvancedLabel, &m_ExpertLabel};
    }

    reference_ptr<CWidget> m_CasualCheckbox;
    reference_ptr<CWidget> m_AdvancedCheckbox;
    reference_ptr<CWidget> m_ExpertCheckbox;
    reference_ptr<CWidget> m_CasualInput;
    reference_ptr<CWidget> m_AdvancedInput;
    reference_ptr<CWidget> m_ExpertInput;
    reference_ptr<CWidget> m_CasualLabel;
    reference_ptr<CWidget> m_AdvancedLabel;
    reference_ptr<CWidget> m_ExpertLabel;
    int32_t m_SelectedLevel = 0;
    bool m_InGame = false;
};

// One entry of the play-game dialog's predefined buttons: the widget that
// picks a predefined difficulty and the widget shown while it is picked.
class CPredefinedDifficultyButton : public CHierarchyObject
{
    OX_RTTI_CLASS(CPredefinedDifficultyButton, CHierarchyObject)
public:
    std::shared_ptr<CWidget> GetActivateButton() const { return m_ActivateButton.lock(); }
    std::shared_ptr<CPredefinedGameDifficulty> GetDifficulty() const;
    std::shared_ptr<CWidget> GetRepresentation() const { return m_Representation.lock(); }

private:
    reference_ptr<CWidget> m_ActivateButton;
    reference_ptr<CPredefinedGameDifficulty> m_Difficulty;
    reference_ptr<CWidget> m_Representation;
};

class CPlayGameDifficultyDialog : public CQuestionDialog
{
    OX_RTTI_CLASS(CPlayGameDifficultyDialog, CQuestionDialog)
public:
    // The four time settings and the four 0..1 settings, in control order.
    enum ETime : int
    {
        TimeGlimmer,
        TimeMinigameSkip,
        TimeHOHint,
        TimeHint,
        TimeCount
    };
    enum ELevel : int
    {
        LevelMinigame,
        LevelHO,
        LevelComments,
        LevelCount
    };

    void OnGlimmerTimeChange() { OnTimeChange(TimeGlimmer); }
    void OnMGSkipTimeChange() { OnTimeChange(TimeMinigameSkip); }
    void OnHoHintTimeChange() { OnTimeChange(TimeHOHint); }
    void OnHintTimeChange() { OnTimeChange(TimeHint); }
    void OnHOPunishSeverityChange();
    void OnMGDifficultyChange() { OnLevelChange(LevelMinigame); }
    void OnHODifficultyChange() { OnLevelChange(LevelHO); }
    void OnAddCommentsChange() { OnLevelChange(LevelComments); }
    void OnScrollBarChange();
    void OnHOSparklesCBClicked(bool enabled);
    void OnTutorialCBClicked(bool enabled);
    void OnShowActionsCBClicked(bool enabled);
    void OnHintAndSkipCBChanged(bool enabled);
    void OnGlimmeringCBChanged(bool enabled);
    void OnCustomClicked();
    void OnDifficultyButtonClicked(const SEventCallInfo& info);

    // The options dialog hands in the active profile's record.
    void ApplySettings(const SDifficultySettings& settings);
    // The options dialog's accept: what is shown becomes the saved copy.
    void CommitSettings() { m_SavedSettings = m_Settings; }
    const SDifficultySettings& GetSettings() const { return m_Settings; }
    const SDifficultySettings& GetSavedSettings() const { return m_SavedSettings; }
    std::shared_ptr<CPredefinedGameDifficulty> GetChosenDifficulty() const { return m_Chosen; }
    void SetOpenedFromOptions(bool opened) { m_OpenedFromOptions = opened; }

    void UpdateScrollBars();
    void UpdateCheckboxes();
    void ClampPredefinedDifficulties();

    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& out) override;
    void Deinitialize(uint32_t reason) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    void ShowDialog(const std::shared_ptr<CHierarchy>& destination, float fadeTime) override;
    void OnAccept() override;
    void OnCancel() override;

private:
    // The members of one time setting and of one 0..1 setting.
    struct STimeControl
    {
        reference_ptr<CScrollBar>& m_Bar;
        float m_Min;
        float m_Max;
        reference_ptr<CLabel>& m_Label;
        float& m_Value;
    };
    struct SLevelControl
    {
        reference_ptr<CScrollBar>& m_Bar;
        const std::vector<std::string>& m_Texts;
        reference_ptr<CLabel>& m_Label;
        float& m_Value;
    };
    STimeControl Time(int which);
    SLevelControl Level(int which);

    void OnTimeChange(int which);
    void OnLevelChange(int which);
    void ConnectScrollBars();
    void ConnectCheckboxes();
    void SelectPredefined(const std::shared_ptr<CPredefinedGameDifficulty>& difficulty);
    void SelectCustom();
    std::vector<std::shared_ptr<CPredefinedDifficultyButton>> GetButtons() const;
    std::shared_ptr<CProject_DifficultySettings> GetProjectDifficultySettings(bool logMissing) const;

    std::string m_TimeSuffix;
    reference_ptr<CScrollBar> m_GlimmerBar;
    float m_MinGlimmerTime = 6.0f;
    float m_MaxGlimmerTime = 20.0f;
    reference_ptr<CLabel> m_GlimmerLabel;
    reference_ptr<CCheckbox> m_GlimmeringEnabled;
    reference_ptr<CScrollBar> m_MGSkipBar;
    float m_MinMGSkipTime = 5.0f;
    float m_MaxMGSkipTime = 120.0f;
    reference_ptr<CLabel> m_MGSkipLabel;
    reference_ptr<CScrollBar> m_MGDifficultyBar;
    std::vector<std::string> m_MGDifficultyLevels;
    reference_ptr<CLabel> m_MGDifficultyLabel;
    reference_ptr<CScrollBar> m_HOHintBar;
    float m_MinHOHintTime = 5.0f;
    float m_MaxHOHintTime = 60.0f;
    reference_ptr<CLabel> m_HOHintLabel;
    reference_ptr<CScrollBar> m_PunishBar;
    reference_ptr<CLabel> m_PunishLabel;
    reference_ptr<CScrollBar> m_HODifficultyBar;
    std::vector<std::string> m_HODifficultyLevels;
    reference_ptr<CLabel> m_HODifficultyLabel;
    reference_ptr<CScrollBar> m_HintBar;
    float m_MinHintTime = 5.0f;
    float m_MaxHintTime = 90.0f;
    reference_ptr<CLabel> m_HintLabel;
    reference_ptr<CScrollBar> m_CommentsBar;
    std::vector<std::string> m_CommentsLevels;
    reference_ptr<CLabel> m_CommentsLabel;
    reference_ptr<CCheckbox> m_SparklesCheckbox;
    reference_ptr<CCheckbox> m_TutorialCheckbox;
    reference_ptr<CCheckbox> m_ShowActionsCheckbox;
    reference_ptr<CCheckbox> m_HintAndSkipCheckbox;
    reference_ptr<CWidget> m_CustomButton;
    reference_ptr<CWidget> m_CustomRepresentation;

    SDifficultySettings m_Settings;
    SDifficultySettings m_SavedSettings;
    std::shared_ptr<CPredefinedGameDifficulty> m_Chosen;
    bool m_OpenedFromOptions = false;
};

// Looks up the predefined difficulty whose GUID text the record holds in the
// engine's object table; empty when none is found or the object is of
// another class.
std::shared_ptr<CPredefinedGameDifficulty> FindPredefinedDifficulty(const std::string& idText);
} // namespace ox
