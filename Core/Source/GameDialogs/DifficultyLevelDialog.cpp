#include "GameDialogs/DifficultyDialogs.h"

#include "GameDialogs/ActiveProfile.h"
#include "GameObjects/DialogProjectRole.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "ProjectObjects/Project.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/RttiSystem.h"
#include "Utilities/Log.h"
#include "Widgets/Checkbox.h"
#include "Widgets/ToggleButton.h"

namespace ox
{
namespace
{
constexpr float kLevelDialogFade = 0.125f;
constexpr int32_t kLevelNumbers[3] = {CDifficultyLevelDialog::kCasual, CDifficultyLevelDialog::kAdvanced,
                                      CDifficultyLevelDialog::kExpert};
constexpr const char* kLevelClickFunctions[3] = {"OnCasualClick", "OnAdvancedClick", "OnExpertClick"};
constexpr const char* kLevelCheckedFunctions[3] = {"OnCasualChecked", "OnAdvancedChecked", "OnExpertChecked"};

bool SetWidgetState(const std::shared_ptr<CWidget>& widget, bool state, bool withEvents)
{
    if (!widget)
        return false;
    if (auto checkbox = std::dynamic_pointer_cast<CCheckbox>(widget))
    {
        if (withEvents)
            checkbox->SetChecked(state);
        else
            checkbox->SetCheckedSilently(state);
        return true;
    }
    if (auto toggle = std::dynamic_pointer_cast<CToggleButton>(widget))
    {
        if (withEvents)
            toggle->SetToggled(state);
        else
            toggle->SetToggledSilently(state);
        return true;
    }
    OX_LOG_WARNING("CDifficultyLevelDialog", 0,
                   "Object of unsupported type %s used as difficulty level checkbox/button in dialog",
                   widget->GetClassName());
    return false;
}
} // namespace

OX_RTTI_IMPLEMENT(CDifficultyLevelDialog, "CDifficultyLevelDialog", 0)

bool CDifficultyLevelDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CDifficultyLevelDialog;
    const std::string& name = type->GetName();
    type->AddField(OX_RTTI_FIELD(type, C, m_OKWidget, "", "OK Widget"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CancelWidget, "", "Cancel Widget"));
    // The blanks in these names are part of the saved keys.
    type->AddField(OX_RTTI_FIELD(type, C, m_CasualCheckbox, "", " Casual Checkbox"));
    type->AddField(OX_RTTI_FIELD(type, C, m_AdvancedCheckbox, "", "Advanced Checkbox"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ExpertCheckbox, "", "Expert Checkbox"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CasualInput, "Custom Input Widgets", " Casual "));
    type->AddField(OX_RTTI_FIELD(type, C, m_AdvancedInput, "Custom Input Widgets", "Advanced "));
    type->AddField(OX_RTTI_FIELD(type, C, m_ExpertInput, "Custom Input Widgets", "Expert "));
    type->AddField(OX_RTTI_FIELD(type, C, m_CasualLabel, "Description Labels", " Casual "));
    type->AddField(OX_RTTI_FIELD(type, C, m_AdvancedLabel, "Description Labels", "Advanced "));
    type->AddField(OX_RTTI_FIELD(type, C, m_ExpertLabel, "Description Labels", "Expert "));
    for (const char* list : {"OnAcceptInGame", "OnAcceptBeforeGameStart"})
        type->AddField(MakeListField(MakeFieldKey(name, "Events", list)) << FieldFlags{CFF_LIST});
    type->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnCancelClick));
    type->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClick));
    type->AddFunction(MakeFunctionDef("OnCasualChecked", &C::OnCasualChecked));
    type->AddFunction(MakeFunctionDef("OnAdvancedChecked", &C::OnAdvancedChecked));
    type->AddFunction(MakeFunctionDef("OnExpertChecked", &C::OnExpertChecked));
    type->AddFunction(MakeFunctionDef("OnCasualClick", &C::OnCasualClick));
    type->AddFunction(MakeFunctionDef("OnAdvancedClick", &C::OnAdvancedClick));
    type->AddFunction(MakeFunctionDef("OnExpertClick", &C::OnExpertClick));
    return true;
}

int CDifficultyLevelDialog::SlotOf(int32_t level)
{
    for (int slot = 0; slot < 3; ++slot)
    {
        if (kLevelNumbers[slot] == level)
            return slot;
    }
    return -1;
}

bool CDifficultyLevelDialog::ChangeWidgetState(const std::shared_ptr<CWidget>& widget, bool state)
{
    return SetWidgetState(widget, state, true);
}

bool CDifficultyLevelDialog::ChangeWidgetStateNoTriggers(const std::shared_ptr<CWidget>& widget, bool state)
{
    return SetWidgetState(widget, state, false);
}

void CDifficultyLevelDialog::OnLoad()
{
    CDialog::OnLoad();
    if (auto profile = GetActiveDialogProfile())
        m_SelectedLevel = profile->GetDifficultyLevel();
    if (IsHierarchyFlagSet())
        return;
    WireButton(m_OKWidget.lock(), "OnOKClick");
    WireButton(m_CancelWidget.lock(), "OnCancelClick");
    auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
    for (int slot = 0; slot < 3; ++slot)
    {
        auto checkbox = Checkboxes()[slot]->lock();
        if (!checkbox)
            continue;
        if (auto custom = CustomInputs()[slot]->lock())
        {
            custom->ConnectUniqueTriggerTo("OnClick", self, kLevelClickFunctions[slot]);
            checkbox->SetNoInput(true);
        }
        else
            checkbox->ConnectUniqueTriggerTo("OnCheckboxToggled", self, kLevelCheckedFunctions[slot]);
        if (m_SelectedLevel == kLevelNumbers[slot])
            ChangeWidgetState(checkbox, true);
    }
}

void CDifficultyLevelDialog::Show()
{
    CDialog::Show();
    if (!m_InGame)
    {
        if (auto profile = GetActiveDialogProfile())
            m_SelectedLevel = profile->GetDifficultyLevel();
    }
    // A level with no box (2) selects nothing.
    if (SlotOf(m_SelectedLevel) >= 0)
        SelectLevel(m_SelectedLevel);
}

void CDifficultyLevelDialog::SelectLevel(int32_t level)
{
    if (IsVisible())
        PlayClickSound();
    m_SelectedLevel = level;
    const int chosen = SlotOf(level);
    for (int slot = 0; slot < 3; ++slot)
    {
        if (auto checkbox = Checkboxes()[slot]->lock())
            ChangeWidgetStateNoTriggers(checkbox, slot == chosen);
    }
    for (reference_ptr<CWidget>* label : DescriptionLabels())
    {
        if (auto widget = label->lock())
            widget->Hide();
    }
    if (chosen >= 0)
    {
        if (auto widget = DescriptionLabels()[chosen]->lock())
            widget->Show();
    }
}

void CDifficultyLevelDialog::OnOKClick()
{
    PlayClickSound();
    auto* project = dynamic_cast<CProject*>(GetDialogProject());
    const bool hasContent = project && project->GetCurrentGameContent();
    if (m_InGame)
    {
        if (hasContent)
            FireActions("OnAcceptInGame");
    }
    else if (!hasContent)
    {
        FireActions("OnAcceptBeforeGameStart");
        if (auto profile = GetActiveDialogProfile())
        {
            profile->SetDifficultyLevel(m_SelectedLevel);
            OX_LOG_INFO("CDifficultyLevelDialog", 1, "Difficulty Level changed to: %i", m_SelectedLevel);
        }
        else
            OX_LOG_WARNING("CDifficultyLevelDialog", 1, "Could not change difficulty level");
    }
    m_InGame = false;
    HideDialog(false, kLevelDialogFade);
}

void CDifficultyLevelDialog::OnCancelClick()
{
    PlayClickSound();
    m_InGame = false;
    HideDialog(true, kLevelDialogFade);
}

void CDifficultyLevelDialog::HideDialog(bool cancel, float fadeTime)
{
    m_InGame = false;
    CDialog::HideDialog(cancel, fadeTime);
}

void CDifficultyLevelDialog::OnExitClick()
{
    CDialog::OnExitClick();
    m_InGame = false;
}

bool CDifficultyLevelDialog::ReverseButtons()
{
    return SwapButtonPositions(m_OKWidget.lock(), m_CancelWidget.lock());
}
} // namespace ox
