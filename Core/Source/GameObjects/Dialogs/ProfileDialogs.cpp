#include "GameObjects/ProfileDialogs.h"

#include "Audio/ISoundInstance.h"
#include "Effects/ParticleEffect2D.h"
#include "GameObjects/DialogProjectRole.h"
#include "GameObjects/DialogServices.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/SoundByName.h"
#include "Platform/DispatchQueue.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "Widgets/EditBox.h"
#include "Widgets/Label.h"
#include "Widgets/WidgetServices.h"

#include <algorithm>

namespace ox
{
namespace
{
constexpr float kProfileFade = 0.125f;
constexpr const char* kProfileCharsetGroup = "Valid charset for profile name";
constexpr const char* kPlayerNameReference = "$(PLAYER_NAME)";

std::weak_ptr<CProfileDialog>& ProfileBoxInstance()
{
    static std::weak_ptr<CProfileDialog> instance;
    return instance;
}

std::string DictionaryText(const std::string& key)
{
    std::string text;
    WidgetTranslate(key, text);
    return text;
}

void ReportProfileChange()
{
    if (const auto& report = DialogServices().m_ReportEvent)
        report("ce_profilechange()", "");
}
} // namespace

OX_RTTI_IMPLEMENT(CProfileDialog, "CProfileDialog", 0)
OX_RTTI_IMPLEMENT(CCreateNewProfileDialog, "CCreateNewProfileDialog", 0)
OX_RTTI_IMPLEMENT(CQuestionDeleteProfileDialog, "CQuestionDeleteProfileDialog", 0)
OX_RTTI_IMPLEMENT(CInfoCorruptedProfilesDialog, "CInfoCorruptedProfilesDialog", 0)

// ---- Profile box -------------------------------------------------------------------------

bool CProfileDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CProfileDialog;
    type->AddField(OX_RTTI_FIELD(type, C, m_ActiveProfileLabel, "", "Label with active profile name"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ProfileLabels, "", "Profile Labels"));
    type->AddField(OX_RTTI_FIELD(type, C, m_NewProfileButton, "", "New Profile Button"));
    type->AddField(OX_RTTI_FIELD(type, C, m_DeleteProfileButton, "", "Delete Profile Button"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SelectProfileButton, "", "Select Profile Button"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SelectedPanel, "", "Selected Panel"));
    type->AddField(OX_RTTI_FIELD(type, C, m_OverEffect, "", "Over Effect"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ProfileOverSound, "", "Profile Over Sound"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ProfileClickSound, "", "Profile Click Sound"));
    type->AddFunction(MakeFunctionDef("OnProfileLabelClick", &C::OnProfileLabelClick));
    type->AddFunction(MakeFunctionDef("OnProfileLabelEnter", &C::OnProfileLabelEnter));
    type->AddFunction(MakeFunctionDef("OnProfileLabelLeave", &C::OnProfileLabelLeave));
    type->AddFunction(MakeFunctionDef("OnNewProfileClick", &C::OnNewProfileClick));
    type->AddFunction(MakeFunctionDef("OnDeleteProfileClick", &C::OnDeleteProfileClick));
    type->AddFunction(MakeFunctionDef("OnSelectProfileClick", &C::OnSelectProfileClick));
    type->AddFunction(MakeFunctionDef("OnCorruptedProfilesHide", &C::OnCorruptedProfilesHide));
    type->AddFunction(MakeFunctionDef("OnNewProfileDialogHide", &C::OnNewProfileDialogHide));
    type->AddFunction(MakeFunctionDef("OnGamepadSelect", &C::OnGamepadSelect));
    return true;
}

CProfileDialog::CProfileDialog() = default;
CProfileDialog::~CProfileDialog() = default;

std::shared_ptr<CProfileDialog> CProfileDialog::GetInstance()
{
    return ProfileBoxInstance().lock();
}

void CProfileDialog::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CDialog::Initialize(hierarchy);
    if (ProfileBoxInstance().lock())
        OX_LOG_ERROR("ox::CProfileDialog::Initialize", 1, "Instance of ProfileBox already exist!");
    ProfileBoxInstance() = std::dynamic_pointer_cast<CProfileDialog>(GetSelf());
}

void CProfileDialog::Deinitialize(uint32_t reason)
{
    // Only this box's own registration goes: a newer box stays registered.
    if (ProfileBoxInstance().lock().get() == this)
        ProfileBoxInstance().reset();
    CDialog::Deinitialize(reason);
}

std::shared_ptr<CBaseLabel> CProfileDialog::LabelAt(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_ProfileLabels.size())
        return nullptr;
    return m_ProfileLabels[static_cast<size_t>(index)].lock();
}

bool CProfileDialog::IsSlotFilled(int32_t index) const
{
    std::shared_ptr<CBaseLabel> label = LabelAt(index);
    return label && !label->GetCaption().empty();
}

int32_t CProfileDialog::GetProfileSlotCount() const
{
    const std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    const int32_t maximum = manager ? manager->GetMaxProfilesCount() : 10;
    return std::min(maximum, static_cast<int32_t>(m_ProfileLabels.size()));
}

int32_t CProfileDialog::ClampIndex(int32_t index) const
{
    const int32_t clamped = std::min(index, GetProfileSlotCount() - 1);
    return clamped < 0 ? -1 : clamped;
}

int32_t CProfileDialog::FindProfileLabelIndex(const std::shared_ptr<CRttiClass>& object) const
{
    if (!object)
        return -1;
    for (size_t index = 0; index < m_ProfileLabels.size(); ++index)
    {
        if (m_ProfileLabels[index].lock() == object)
            return static_cast<int32_t>(index);
    }
    return -1;
}

std::string CProfileDialog::GetSelectedProfileName() const
{
    const std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    const std::shared_ptr<CProfile> profile = manager ? manager->GetProfile(m_SelectedIndex) : nullptr;
    return profile ? profile->GetName() : std::string();
}

void CProfileDialog::UpdateProfilesFromManager()
{
    const std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    const int32_t count = manager ? manager->GetProfileCount() : 0;
    if (GetProfileSlotCount() < count)
    {
        OX_LOG_ERROR("ox::CProfileDialog::UpdateProfilesFromManager", 1, "To many profiles! Skipping!");
        return;
    }
    m_ProfileCount = count;
    for (int32_t index = 0; index < static_cast<int32_t>(m_ProfileLabels.size()); ++index)
    {
        std::shared_ptr<CBaseLabel> label = LabelAt(index);
        if (!label)
            continue;
        const std::shared_ptr<CProfile> profile = index < count ? manager->GetProfile(index) : nullptr;
        // A player's name is shown as typed, never looked up as a key.
        label->SetTranslatedCaption(profile ? profile->GetName() : std::string());
    }
    const int32_t active = manager ? manager->GetActiveProfileIndex() : -1;
    SelectProfile(active);
    ActivateProfile(active);
    if (manager)
        manager->SaveProfiles();
}

void CProfileDialog::SelectProfile(int32_t index)
{
    m_SelectedIndex = ClampIndex(index);
    std::shared_ptr<CPanel> panel = m_SelectedPanel.lock();
    if (!panel)
        return;
    std::shared_ptr<CBaseLabel> label = LabelAt(m_SelectedIndex);
    if (!label)
    {
        panel->Hide();
        return;
    }
    panel->SetPositionAbsolute(label->GetPositionAbsolute());
    panel->Show();
}

void CProfileDialog::ActivateProfile(int32_t index)
{
    const int32_t slot = ClampIndex(index);
    if (std::shared_ptr<CBaseLabel> active = m_ActiveProfileLabel.lock())
    {
        std::shared_ptr<CBaseLabel> label = LabelAt(slot);
        active->SetTranslatedCaption(label ? label->GetCaption() : std::string());
    }
    const std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    const int32_t previous = manager ? manager->GetActiveProfileIndex() : -1;
    if (manager)
        manager->SetActiveProfile(manager->GetProfile(slot));
    if (slot != previous)
        ReportProfileChange();
}

void CProfileDialog::ClickProfile(int32_t index)
{
    if (index < 0)
    {
        SelectProfile(-1);
        return;
    }
    if (index == m_SelectedIndex)
    {
        ActivateProfile(index);
        HideDialog(false, kProfileFade);
        return;
    }
    SelectProfile(index);
}

void CProfileDialog::RefreshActiveProfileLabel()
{
    std::shared_ptr<CBaseLabel> label = m_ActiveProfileLabel.lock();
    if (!label)
        return;
    const std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    const std::shared_ptr<CProfile> profile = manager ? manager->GetActiveProfile() : nullptr;
    label->SetTranslatedCaption(profile ? profile->GetName() : std::string());
}

void CProfileDialog::OnLoad()
{
    CDialog::OnLoad();
    if (IsHierarchyFlagSet())
        return;
    // The label is filled once loading has finished.
    std::shared_ptr<CProfileDialog> self = std::dynamic_pointer_cast<CProfileDialog>(GetSelf());
    DispatchQueue::Post([self] { self->RefreshActiveProfileLabel(); }, 0);

    std::shared_ptr<CParticleEffect2D> effect = m_OverEffect.lock();
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    m_OverEffects.clear();
    for (const reference_ptr<CBaseLabel>& reference : m_ProfileLabels)
    {
        std::shared_ptr<CBaseLabel> label = reference.lock();
        std::shared_ptr<CParticleEffect2D> copy;
        if (label)
        {
            label->ConnectUniqueTriggerTo("OnClick", GetSelf(), "OnProfileLabelClick");
            label->ConnectUniqueTriggerTo("OnMouseEnter", GetSelf(), "OnProfileLabelEnter");
            label->ConnectUniqueTriggerTo("OnMouseLeave", GetSelf(), "OnProfileLabelLeave");
            label->ConnectUniqueTriggerTo("OnGamepadSelect", GetSelf(), "OnGamepadSelect");
            if (effect && hierarchy)
                copy = std::dynamic_pointer_cast<CParticleEffect2D>(hierarchy->CloneObject(effect, label));
            if (copy)
                copy->SetPosition(vec2{0.0f, 0.0f});
        }
        m_OverEffects.push_back(std::move(copy));
    }
    WireButton(m_NewProfileButton.lock(), "OnNewProfileClick");
    WireButton(m_DeleteProfileButton.lock(), "OnDeleteProfileClick");
    WireButton(m_SelectProfileButton.lock(), "OnSelectProfileClick");
}

void CProfileDialog::ShowDialog(const std::shared_ptr<CHierarchy>& destination, float fadeTime)
{
    UpdateProfilesFromManager();
    if (!m_ProfilesChecked)
    {
        OX_LOG_WARNING("ox::CProfileDialog::ShowDialog", 1,
                       "CheckProfilesAction was not invoked before showing profile box!");
        if (CheckProfiles(destination, false))
            return;
    }
    CDialog::ShowDialog(destination, fadeTime);
}

bool CProfileDialog::GetTextFontName(std::string_view property, int contentKind,
                                     std::vector<std::string>& fonts, std::string& text)
{
    if (property != kProfileCharsetGroup)
        return CDialog::GetTextFontName(property, contentKind, fonts, text);
    for (const reference_ptr<CBaseLabel>& reference : m_ProfileLabels)
    {
        if (std::shared_ptr<CBaseLabel> label = reference.lock())
            fonts.push_back(label->GetFont());
    }
    if (std::shared_ptr<CBaseLabel> label = m_ActiveProfileLabel.lock())
        fonts.push_back(label->GetFont());
    IDialogProjectRole* project = GetDialogProject();
    auto create = std::dynamic_pointer_cast<CCreateNewProfileDialog>(
        project ? project->FindDialog("CCreateNewProfileDialog") : nullptr);
    if (std::shared_ptr<CEditBox> edit = create ? create->GetEditBox() : nullptr)
        fonts.push_back(edit->GetFontName());
    return true;
}

void CProfileDialog::ShowDialogOfType(const char* className, const std::shared_ptr<CHierarchy>& destination)
{
    if (std::shared_ptr<CDialog> dialog = FindDialogType(className))
        dialog->ShowDialog(destination, kProfileFade);
}

void CProfileDialog::ShowCreateNewProfileDialog(const std::shared_ptr<CHierarchy>& destination)
{
    std::shared_ptr<CDialog> dialog = FindDialogType("CCreateNewProfileDialog");
    if (!dialog)
        return;
    dialog->ConnectUniqueTriggerTo("OnHide", GetSelf(), "OnNewProfileDialogHide");
    dialog->ShowDialog(destination, kProfileFade);
}

void CProfileDialog::ShowQuestionDeleteProfileDialog(const std::shared_ptr<CHierarchy>& destination)
{
    ShowDialogOfType("CQuestionDeleteProfileDialog", destination);
}

void CProfileDialog::ShowInfoListFullDialog(const std::shared_ptr<CHierarchy>& destination)
{
    ShowDialogOfType("CInfoListFullDialog", destination);
}

void CProfileDialog::ShowInfoNoProfileSelectedDialog(const std::shared_ptr<CHierarchy>& destination)
{
    ShowDialogOfType("CInfoNoProfileSelectedDialog", destination);
}

void CProfileDialog::OnProfileLabelClick(const SEventCallInfo& info)
{
    const int32_t index = FindProfileLabelIndex(info.GetSender());
    if (!IsSlotFilled(index))
        return;
    ClickProfile(index);
    PlayDialogSound(m_ProfileClickSound);
}

void CProfileDialog::OnProfileLabelEnter(const SEventCallInfo& info)
{
    const int32_t index = FindProfileLabelIndex(info.GetSender());
    if (!IsSlotFilled(index))
        return;
    if (static_cast<size_t>(index) < m_OverEffects.size() && m_OverEffects[static_cast<size_t>(index)])
        m_OverEffects[static_cast<size_t>(index)]->StartEmitters();
    if (!m_ProfileOverSound.empty())
        m_OverSound = PlaySoundByName(m_ProfileOverSound);
}

void CProfileDialog::OnProfileLabelLeave(const SEventCallInfo& info)
{
    if (m_OverSound)
    {
        m_OverSound->Stop();
        m_OverSound.reset();
    }
    const int32_t index = FindProfileLabelIndex(info.GetSender());
    if (IsSlotFilled(index) && static_cast<size_t>(index) < m_OverEffects.size() &&
        m_OverEffects[static_cast<size_t>(index)])
        m_OverEffects[static_cast<size_t>(index)]->StopEmitters();
}

void CProfileDialog::OnGamepadSelect(const SEventCallInfo& info)
{
    const int32_t index = FindProfileLabelIndex(info.GetSender());
    if (IsSlotFilled(index))
        SelectProfile(index);
}

void CProfileDialog::OnNewProfileClick(const SEventCallInfo&)
{
    PlayClickSound();
    if (m_ProfileCount < GetProfileSlotCount())
    {
        HideDialog(false, kProfileFade);
        ShowCreateNewProfileDialog(GetHierarchy());
        return;
    }
    ShowInfoListFullDialog(GetHierarchy());
}

void CProfileDialog::OnDeleteProfileClick(const SEventCallInfo&)
{
    PlayClickSound();
    if (m_SelectedIndex < 0)
        ShowInfoNoProfileSelectedDialog(GetHierarchy());
    else
        ShowQuestionDeleteProfileDialog(GetHierarchy());
}

void CProfileDialog::OnSelectProfileClick(const SEventCallInfo&)
{
    PlayClickSound();
    if (m_SelectedIndex < 0)
    {
        ShowInfoNoProfileSelectedDialog(GetHierarchy());
        return;
    }
    ActivateProfile(m_SelectedIndex);
    HideDialog(false, kProfileFade);
}

void CProfileDialog::OnCorruptedProfilesHide(const SEventCallInfo& info)
{
    std::shared_ptr<CRttiClass> sender = info.GetSender();
    if (sender)
        sender->DisconnectTriggerFrom("OnHide", GetSelf(), "OnCorruptedProfilesHide");
    m_CorruptedPending = false;
    UpdateProfilesFromManager();
    const std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    if (m_ProfileCount != 0)
    {
        if (manager)
            manager->AuthenticatePlayer();
        return;
    }
    auto object = std::dynamic_pointer_cast<CHierarchyObject>(sender);
    ShowCreateNewProfileDialog(object ? object->GetHierarchy() : GetHierarchy());
}

void CProfileDialog::OnNewProfileDialogHide(const SEventCallInfo& info)
{
    std::shared_ptr<CRttiClass> sender = info.GetSender();
    if (sender)
        sender->DisconnectTriggerFrom("OnHide", GetSelf(), "OnNewProfileDialogHide");
    auto create = std::dynamic_pointer_cast<CCreateNewProfileDialog>(sender);
    const std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    if (create && create->IsProfileCreated() && m_ProfileCount == 1 && manager)
        manager->AuthenticatePlayer();
}

bool CProfileDialog::CreateProfile(const std::shared_ptr<CHierarchy>&, const std::string& name)
{
    const std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    if (!manager || m_ProfileCount >= GetProfileSlotCount())
        return false;
    std::shared_ptr<CProfile> profile = manager->CreateNewProfile(name, false);
    if (!profile)
        return false;
    manager->SetActiveProfile(profile);
    ReportProfileChange();
    UpdateProfilesFromManager();
    return true;
}

bool CProfileDialog::DeleteProfile(const std::shared_ptr<CHierarchy>& destination)
{
    if (m_SelectedIndex < 0)
    {
        OX_LOG_INFO("ox::CProfileDialog::DeleteProfile", 1, "No profile selected!");
        return false;
    }
    const std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    if (!manager)
        return false;
    const bool deleted = manager->DeleteProfile(manager->GetProfile(m_SelectedIndex));
    UpdateProfilesFromManager();
    if (m_ProfileCount == 0)
    {
        HideDialog(false, kProfileFade);
        ShowCreateNewProfileDialog(destination);
    }
    return deleted;
}

bool CProfileDialog::CheckProfiles(const std::shared_ptr<CHierarchy>& destination, bool createDefault)
{
    const std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    std::vector<std::shared_ptr<CProfile>> corrupted;
    std::shared_ptr<CInfoCorruptedProfilesDialog> notice;
    const int32_t count = manager ? manager->GetProfileCount() : 0;
    for (int32_t index = 0; index < count; ++index)
    {
        std::shared_ptr<CProfile> profile = manager->GetProfile(index);
        if (!profile || !profile->IsCorrupted())
            continue;
        if (corrupted.empty())
            notice = std::dynamic_pointer_cast<CInfoCorruptedProfilesDialog>(
                FindDialogType("CInfoCorruptedProfilesDialog"));
        if (notice)
            notice->AddProfileName(
                Util::Format("%s %d", DictionaryText("CORRUPTED_PROFILE_NAME").c_str(), index + 1));
        corrupted.push_back(std::move(profile));
    }
    for (const std::shared_ptr<CProfile>& profile : corrupted)
        manager->DeleteProfile(profile);
    m_CorruptedPending = false;
    if (!corrupted.empty() && notice)
    {
        notice->ShowDialog(destination, kProfileFade);
        notice->ConnectUniqueTriggerTo("OnHide", GetSelf(), "OnCorruptedProfilesHide");
        m_CorruptedPending = true;
    }

    m_ProfilesChecked = true;
    UpdateProfilesFromManager();

    if (!m_CorruptedPending && manager && manager->GetProfileCount() == 0)
    {
        if (!createDefault)
        {
            ShowCreateNewProfileDialog(destination);
            return true;
        }
        IDialogProjectRole* project = GetDialogProject();
        auto create = std::dynamic_pointer_cast<CCreateNewProfileDialog>(
            project ? project->FindDialog("CCreateNewProfileDialog") : nullptr);
        // A dialog without a default name would leave the player with no
        // profile at all: the built-in name stands in.
        std::string name = create ? create->GetDefaultPlayerName() : std::string();
        if (name.empty())
            name = "Player";
        std::shared_ptr<CProfile> profile = manager->CreateNewProfile(name, false);
        if (profile)
            manager->SetActiveProfile(profile);
        manager->SaveProfiles();
        return true;
    }
    if (manager)
        manager->AuthenticatePlayer();
    return m_CorruptedPending;
}

// ---- Create-new-profile dialog -----------------------------------------------------------

bool CCreateNewProfileDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCreateNewProfileDialog;
    type->AddField(OX_RTTI_FIELD(type, C, m_DefaultPlayerName, "", "Default Player Name")) << FieldFlags{8};
    type->AddField(OX_RTTI_FIELD(type, C, m_UseDefaultPlayerName, "", "Use Default Player Name"));
    type->AddField(OX_RTTI_FIELD(type, C, m_EditBox, "", "Edit Box"));
    type->AddField(OX_RTTI_FIELD(type, C, m_OKWidget, "", "OK Widget"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CancelWidget, "", "Cancel Widget"));
    type->AddField(OX_RTTI_FIELD(type, C, m_InactiveCancelColor, "", "Inactive Cancel Color"));
    type->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnExitClick));
    type->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClick));
    return true;
}

std::string CCreateNewProfileDialog::GetDefaultPlayerName() const
{
    const std::string text = DictionaryText(m_DefaultPlayerName);
    const std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    std::string name = text;
    for (int number = 1; manager && manager->FindProfileByName(name); ++number)
        name = text + std::to_string(number);
    return name;
}

std::shared_ptr<CEditBox> CCreateNewProfileDialog::GetEditBox() const
{
    return m_EditBox.lock();
}

bool CCreateNewProfileDialog::HasSavedActiveProfile()
{
    const std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    const std::shared_ptr<CProfile> active = manager ? manager->GetActiveProfile() : nullptr;
    return active && !active->IsTemporary();
}

void CCreateNewProfileDialog::CreateDefaultProfileIfNeeded()
{
    std::shared_ptr<CEditBox> edit = m_EditBox.lock();
    if (HasSavedActiveProfile() || !edit)
        return;
    edit->SetText(std::string());
    OnOKClick();
}

void CCreateNewProfileDialog::OnLoad()
{
    CDialog::OnLoad();
    const bool runTime = !IsHierarchyFlagSet();
    if (runTime)
        WireButton(m_OKWidget.lock(), "OnOKClick");
    if (std::shared_ptr<CWidget> cancel = m_CancelWidget.lock())
    {
        m_CancelColor = cancel->GetColor();
        if (runTime)
            WireButton(cancel, "OnCancelClick");
    }
    if (std::shared_ptr<CEditBox> edit = m_EditBox.lock(); edit && runTime)
        edit->ConnectUniqueTriggerTo("OnAccept", GetSelf(), "OnOKClick");
}

void CCreateNewProfileDialog::ShowDialog(const std::shared_ptr<CHierarchy>& destination, float fadeTime)
{
    CDialog::ShowDialog(destination, fadeTime);
    m_Shown = true;
    m_ProfileCreated = false;
    if (std::shared_ptr<CEditBox> edit = m_EditBox.lock())
    {
        if (m_DefaultPlayerName.empty())
        {
            edit->SetText(std::string());
        }
        else
        {
            edit->SetTextAndMoveCaretToEnd(GetDefaultPlayerName());
            edit->SetReplaceOnInput(true);
        }
    }
    if (std::shared_ptr<CWidget> cancel = m_CancelWidget.lock())
    {
        const bool mayClose = HasSavedActiveProfile();
        cancel->SetColor(mayClose ? m_CancelColor : m_InactiveCancelColor);
        cancel->SetEnabled(mayClose);
    }
}

void CCreateNewProfileDialog::OnOKClick()
{
    PlayClickSound();
    std::shared_ptr<CEditBox> edit = m_EditBox.lock();
    if (!edit)
    {
        OX_LOG_ERROR("ox::CCreateNewProfileDialog::OnOKClick", 1,
                     "Reference to EditBox in CreateNewProfileDialog is empty!");
        return;
    }
    std::string name = edit->GetText();
    if (m_UseDefaultPlayerName && name.empty() && !m_DefaultPlayerName.empty())
        name = GetDefaultPlayerName();
    std::shared_ptr<CProfileDialog> box = CProfileDialog::GetInstance();
    if (box && box->CreateProfile(GetHierarchy(), Util::Trim(name, " ")))
    {
        m_ProfileCreated = true;
        HideDialog(false, kProfileFade);
        return;
    }
    if (std::shared_ptr<CDialog> bad = FindDialogType("CInfoBadProfileNameDialog"))
        bad->ShowDialog(GetHierarchy(), kProfileFade);
}

void CCreateNewProfileDialog::HideDialog(bool cancel, float fadeTime)
{
    if (!HasSavedActiveProfile())
        return;
    CDialog::HideDialog(cancel, fadeTime);
    if (cancel)
    {
        if (std::shared_ptr<CDialog> box = FindDialogType("CProfileDialog"))
            box->ShowDialog(GetHierarchy(), kProfileFade);
    }
    if (std::shared_ptr<CEditBox> edit = m_EditBox.lock())
        edit->Clear();
}

void CCreateNewProfileDialog::Hide()
{
    if (m_Shown)
    {
        m_Shown = false;
        const std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        if (manager && manager->GetProfileCount() == 0)
        {
            // A created profile closes the dialog from inside: it is hidden then.
            const uint32_t hides = m_HideCount;
            OnOKClick();
            if (m_HideCount != hides)
                return;
        }
    }
    ++m_HideCount;
    CDialog::Hide();
}

bool CCreateNewProfileDialog::ReverseButtons()
{
    return SwapButtonPositions(m_OKWidget.lock(), m_CancelWidget.lock());
}

// ---- Delete question ---------------------------------------------------------------------

bool CQuestionDeleteProfileDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CQuestionDeleteProfileDialog;
    type->AddField(OX_RTTI_FIELD(type, C, m_QuestionLabel, "", "Question Label"));
    type->AddField(OX_RTTI_FIELD(type, C, m_DefaultQuestion, "", "Default Question")) << FieldFlags{1};
    return true;
}

void CQuestionDeleteProfileDialog::ShowDialog(const std::shared_ptr<CHierarchy>& destination, float fadeTime)
{
    CQuestionDialog::ShowDialog(destination, fadeTime);
    std::shared_ptr<CLabel> label = m_QuestionLabel.lock();
    if (!label)
        return;
    if (m_QuestionText.empty())
        m_QuestionText = m_DefaultQuestion.empty() ? label->GetCaption() : m_DefaultQuestion;
    // The question is expanded before the name goes in, and the result is
    // shown as it is: a name is never looked up in the dictionary.
    std::string question = DictionaryText(m_QuestionText);
    std::shared_ptr<CProfileDialog> box = CProfileDialog::GetInstance();
    const size_t at = question.find(kPlayerNameReference);
    if (at != std::string::npos)
        question.replace(at, std::char_traits<char>::length(kPlayerNameReference),
                         box ? box->GetSelectedProfileName() : std::string());
    label->SetTranslatedCaption(question);
}

void CQuestionDeleteProfileDialog::OnOKClick()
{
    CQuestionDialog::OnOKClick();
    if (std::shared_ptr<CProfileDialog> box = CProfileDialog::GetInstance())
        box->DeleteProfile(GetHierarchy());
}

// ---- Corrupted-profiles notice -----------------------------------------------------------

bool CInfoCorruptedProfilesDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CInfoCorruptedProfilesDialog, m_ProfileLabels, "", "Profile Labels"));
    return true;
}

void CInfoCorruptedProfilesDialog::AddProfileName(const std::string& name)
{
    if (static_cast<size_t>(m_FilledCount) >= m_ProfileLabels.size())
    {
        OX_LOG_ERROR("ox::CInfoCorruptedProfilesDialog::AddProfileName", 1,
                     "Too many labels in CorruptedProfilesDialog!");
        return;
    }
    if (std::shared_ptr<CLabel> label = m_ProfileLabels[static_cast<size_t>(m_FilledCount)].lock())
        label->SetTranslatedCaption(name);
    else
        OX_LOG_ERROR("ox::CInfoCorruptedProfilesDialog::AddProfileName", 1,
                     "Label %d in CorruptedProfilesDialog not set!", static_cast<int>(m_FilledCount));
    ++m_FilledCount;
}

void CInfoCorruptedProfilesDialog::Hide()
{
    CInfoDialog::Hide();
    m_FilledCount = 0;
    for (const reference_ptr<CLabel>& reference : m_ProfileLabels)
    {
        if (std::shared_ptr<CLabel> label = reference.lock())
            label->SetTranslatedCaption(std::string());
    }
}

void CInfoCorruptedProfilesDialog::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs)
{
    CInfoDialog::GatherFontTexts(pairs);
    for (const reference_ptr<CLabel>& reference : m_ProfileLabels)
    {
        if (std::shared_ptr<CLabel> label = reference.lock())
        {
            pairs.emplace_back(label->GetFont(), " 0123456789");
            pairs.emplace_back(label->GetFont(), "CORRUPTED_PROFILE_NAME");
        }
    }
}
} // namespace ox
