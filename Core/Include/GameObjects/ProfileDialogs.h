#pragma once

// The player-profile dialogs: the profile box that lists the profiles on
// designer-placed labels and lets the player select, activate, create and
// delete them; the dialog that asks for a new profile's name; the question
// before a profile is deleted; the notice listing profiles found damaged.
// Exactly one profile box is registered process-wide; the others and the
// start-up check find it through GetInstance.

#include "GameObjects/QuestionDialogs.h"
#include "RTTI/ReferencePtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CBaseLabel;
class CEditBox;
class CLabel;
class CParticleEffect2D;
class ISoundInstance;
struct SEventCallInfo;

class CProfileDialog : public CDialog
{
    OX_RTTI_CLASS(CProfileDialog, CDialog)
public:
    CProfileDialog();
    ~CProfileDialog() override;

    // The registered profile box; empty when there is none.
    static std::shared_ptr<CProfileDialog> GetInstance();

    // The start-up check: removes damaged profiles (listing them in the
    // corrupted-profiles notice), then, with no profile left, opens the
    // create dialog or, with createDefault, creates one. True when it showed
    // something that takes the profile box's place.
    bool CheckProfiles(const std::shared_ptr<CHierarchy>& destination, bool createDefault);
    // Creates, activates and lists a profile while a slot is free; false
    // when the list is full or the manager refuses the name.
    bool CreateProfile(const std::shared_ptr<CHierarchy>& destination, const std::string& name);
    // Deletes the selected profile; with none left, closes the box and opens
    // the create dialog.
    bool DeleteProfile(const std::shared_ptr<CHierarchy>& destination);
    // Refills the labels; with more profiles than slots it logs "To many
    // profiles! Skipping!" and changes nothing.
    void UpdateProfilesFromManager();
    void SelectProfile(int32_t index);
    void ActivateProfile(int32_t index);
    // A first click selects, a click on the selected slot activates it and
    // closes the box.
    void ClickProfile(int32_t index);
    void RefreshActiveProfileLabel();
    // The slot of the label, or -1.
    int32_t FindProfileLabelIndex(const std::shared_ptr<CRttiClass>& object) const;
    // The smaller of the manager's maximum and the number of label slots.
    int32_t GetProfileSlotCount() const;
    std::string GetSelectedProfileName() const;
    int32_t GetSelectedIndex() const { return m_SelectedIndex; }
    int32_t GetShownProfileCount() const { return m_ProfileCount; }
    bool AreProfilesChecked() const { return m_ProfilesChecked; }

    void ShowCreateNewProfileDialog(const std::shared_ptr<CHierarchy>& destination);
    void ShowQuestionDeleteProfileDialog(const std::shared_ptr<CHierarchy>& destination);
    void ShowInfoListFullDialog(const std::shared_ptr<CHierarchy>& destination);
    void ShowInfoNoProfileSelectedDialog(const std::shared_ptr<CHierarchy>& destination);

    // Script functions.
    void OnProfileLabelClick(const SEventCallInfo& info);
    void OnProfileLabelEnter(const SEventCallInfo& info);
    void OnProfileLabelLeave(const SEventCallInfo& info);
    void OnNewProfileClick(const SEventCallInfo& info);
    void OnDeleteProfileClick(const SEventCallInfo& info);
    void OnSelectProfileClick(const SEventCallInfo& info);
    void OnCorruptedProfilesHide(const SEventCallInfo& info);
    void OnNewProfileDialogHide(const SEventCallInfo& info);
    void OnGamepadSelect(const SEventCallInfo& info);

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Deinitialize(uint32_t reason) override;
    void OnLoad() override;
    void ShowDialog(const std::shared_ptr<CHierarchy>& destination, float fadeTime) override;
    bool GetTextFontName(std::string_view property, int contentKind, std::vector<std::string>& fonts,
                         std::string& text) override;

private:
    std::shared_ptr<CBaseLabel> LabelAt(int32_t index) const;
    // A slot whose label resolves and shows a name.
    bool IsSlotFilled(int32_t index) const;
    int32_t ClampIndex(int32_t index) const;
    void ShowDialogOfType(const char* className, const std::shared_ptr<CHierarchy>& destination);

    reference_ptr<CBaseLabel> m_ActiveProfileLabel;
    std::vector<reference_ptr<CBaseLabel>> m_ProfileLabels;
    reference_ptr<CWidget> m_NewProfileButton;
    reference_ptr<CWidget> m_DeleteProfileButton;
    reference_ptr<CWidget> m_SelectProfileButton;
    reference_ptr<CPanel> m_SelectedPanel;
    reference_ptr<CParticleEffect2D> m_OverEffect;
    std::string m_ProfileOverSound;
    std::string m_ProfileClickSound;

    std::vector<std::shared_ptr<CParticleEffect2D>> m_OverEffects;
    std::shared_ptr<ISoundInstance> m_OverSound;
    int32_t m_SelectedIndex = -1;
    int32_t m_ProfileCount = 0;
    bool m_CorruptedPending = false;
    bool m_ProfilesChecked = false;
};

// Asks for a new profile's name. Until a saved profile is active it cannot
// be cancelled, and hiding it while no profile exists creates one.
class CCreateNewProfileDialog : public CDialog
{
    OX_RTTI_CLASS(CCreateNewProfileDialog, CDialog)
public:
    // The dictionary text of "Default Player Name", followed by 1, 2, ...
    // while a profile of that name exists.
    std::string GetDefaultPlayerName() const;
    // An active profile that is not the temporary one.
    static bool HasSavedActiveProfile();
    // The back command while no saved profile is active: an empty name is
    // confirmed, so the default name is used when that is allowed.
    void CreateDefaultProfileIfNeeded();
    bool IsProfileCreated() const { return m_ProfileCreated; }
    std::shared_ptr<CEditBox> GetEditBox() const;

    virtual void OnOKClick();
    void OnLoad() override;
    void Hide() override;
    void ShowDialog(const std::shared_ptr<CHierarchy>& destination, float fadeTime) override;
    void HideDialog(bool cancel, float fadeTime) override;
    bool CanBeCancelled() const override { return HasSavedActiveProfile(); }
    bool ReverseButtons() override;

private:
    std::string m_DefaultPlayerName;
    bool m_UseDefaultPlayerName = true;
    reference_ptr<CEditBox> m_EditBox;
    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;
    color m_InactiveCancelColor{1.0f, 1.0f, 1.0f, 1.0f};

    color m_CancelColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_ProfileCreated = false;
    // Shown and not yet hidden.
    bool m_Shown = false;
    uint32_t m_HideCount = 0;
};

// The question before the selected profile is deleted; its text may name
// the profile ("$(PLAYER_NAME)").
class CQuestionDeleteProfileDialog : public CQuestionDialog
{
    OX_RTTI_CLASS(CQuestionDeleteProfileDialog, CQuestionDialog)
public:
    void ShowDialog(const std::shared_ptr<CHierarchy>& destination, float fadeTime) override;
    // Closes accepted and deletes the selected profile.
    void OnOKClick() override;

private:
    reference_ptr<CLabel> m_QuestionLabel;
    std::string m_DefaultQuestion;
    // The question as written, before translation; taken on first show.
    std::string m_QuestionText;
};

// Lists the profiles that were found damaged and removed.
class CInfoCorruptedProfilesDialog : public CInfoDialog
{
    OX_RTTI_CLASS(CInfoCorruptedProfilesDialog, CInfoDialog)
public:
    void AddProfileName(const std::string& name);
    int32_t GetFilledCount() const { return m_FilledCount; }
    void Hide() override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs) override;

private:
    std::vector<reference_ptr<CLabel>> m_ProfileLabels;
    int32_t m_FilledCount = 0;
};
} // namespace ox
