#include "GameDialogs/DifficultyDialogs.h"

#include "GameDialogs/ActiveProfile.h"
#include "GameObjects/DialogProjectRole.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "ProjectObjects/DifficultySettings.h"
#include "ProjectObjects/Project.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ValueText.h"
#include "Utilities/Log.h"
#include "Widgets/Checkbox.h"
#include "Widgets/Label.h"
#include "Widgets/ScrollBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ox
{
namespace
{
constexpr const char* kPlayGameLog = "CPlayGameDifficultyDialog";
constexpr const char* kTimeFunctions[CPlayGameDifficultyDialog::TimeCount] = {
    "OnGlimmerTimeChange", "OnMGSkipTimeChange", "OnHoHintTimeChange", "OnHintTimeChange"};
constexpr const char* kLevelFunctions[CPlayGameDifficultyDialog::LevelCount] = {
    "OnMGDifficultyChange", "OnHODifficultyChange", "OnAddCommentsChange"};

// A bar position as a list choice: positions outside 0..1 (a bar with its
// own range, or a value read back from a profile) are clamped first, so the
// index always names an entry of a list of that many.
uint32_t ChoiceIndex(float position, size_t count)
{
    if (count == 0)
        return 0;
    const float clamped = std::isfinite(position) ? std::clamp(position, 0.0f, 1.0f) : 0.0f;
    const auto index = static_cast<size_t>(std::floor(static_cast<float>(count - 1) * clamped + 0.5f));
    return static_cast<uint32_t>(std::min(index, count - 1));
}

// A time setting's range is usable only when the maximum lies above the
// minimum; otherwise the bar has one step and stays at 0.
bool HasTimeRange(float minimum, float maximum)
{
    return std::isfinite(minimum) && std::isfinite(maximum) && maximum > minimum;
}

void SetBoxSilently(const reference_ptr<CCheckbox>& box, bool state)
{
    if (auto checkbox = box.lock())
        checkbox->SetCheckedSilently(state);
}

void SetBoxWithEvents(const reference_ptr<CCheckbox>& box, bool state)
{
    if (auto checkbox = box.lock())
        checkbox->SetChecked(state);
}

void SetWidgetSilently(const std::shared_ptr<CWidget>& widget, bool state)
{
    if (auto checkbox = std::dynamic_pointer_cast<CCheckbox>(widget))
        checkbox->SetCheckedSilently(state);
}

void ShowOrHide(const std::shared_ptr<CWidget>& widget, bool visible)
{
    if (!widget)
        return;
    if (visible)
        widget->Show();
    else
        widget->Hide();
}
} // namespace

OX_RTTI_IMPLEMENT(CPredefinedDifficultyButton, "CPredefinedDifficultyButton", 0)
OX_RTTI_IMPLEMENT(CPlayGameDifficultyDialog, "CPlayGameDifficultyDialog", 0)

std::shared_ptr<CPredefinedGameDifficulty> FindPredefinedDifficulty(const std::string& idText)
{
    if (idText.empty())
        return nullptr;
    return std::dynamic_pointer_cast<CPredefinedGameDifficulty>(
        ObjectTable::Find(StringToGuid(idText.data(), idText.size())));
}

bool CPredefinedDifficultyButton::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPredefinedDifficultyButton;
    type->AddField(OX_RTTI_FIELD(type, C, m_ActivateButton, "", "Activate Button"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Difficulty, "", "Predefined difficulty"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Representation, "", "Representation Widget"));
    return true;
}

std::shared_ptr<CPredefinedGameDifficulty> CPredefinedDifficultyButton::GetDifficulty() const
{
    return m_Difficulty.lock();
}

bool CPlayGameDifficultyDialog::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPlayGameDifficultyDialog;
    const std::string& name = type->GetName();
    // An editor category: the saved keys keep their own groups.
    CClassTypeInfo::SetDefaultCategory("DifficultySettings");
    type->AddField(OX_RTTI_FIELD(type, C, m_TimeSuffix, "", "Time suffix")) << FieldFlags{8};
    type->AddField(OX_RTTI_FIELD(type, C, m_GlimmerBar, "Glimmering", "Glimmering Scroll Bar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MinGlimmerTime, "Glimmering", "Min Glimmer Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxGlimmerTime, "Glimmering", "Max Glimmer Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_GlimmerLabel, "Glimmering", "Glimmering Label"));
    type->AddField(OX_RTTI_FIELD(type, C, m_GlimmeringEnabled, "Glimmering", "Glimmering Enabled"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MGSkipBar, "Minigames", "Minigame Skip Time Scroll Bar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MinMGSkipTime, "Minigames", "Min Minigame Skip Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxMGSkipTime, "Minigames", "Max Minigame Skip Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MGSkipLabel, "Minigames", "Minigame Skip Label"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MGDifficultyBar, "Minigames", "Minigame Difficulty Scroll Bar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MGDifficultyLevels, "Minigames", "Minigame Difficulty Levels"))
        << FieldFlags{8};
    type->AddField(OX_RTTI_FIELD(type, C, m_MGDifficultyLabel, "Minigames", "MG Difficulty Label"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HOHintBar, "HO Scenes", "HO Hint Time Scroll Bar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MinHOHintTime, "HO Scenes", "Min HO Hint Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxHOHintTime, "HO Scenes", "Max HO Hint Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HOHintLabel, "HO Scenes", "HO Hint Time Label"));
    type->AddField(OX_RTTI_FIELD(type, C, m_PunishBar, "HO Scenes", "HO Punishment Severity Scroll Bar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_PunishLabel, "HO Scenes", "HO Punishment Label"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HODifficultyBar, "HO Scenes", "HO Scenes Difficulty Scroll Bar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HODifficultyLevels, "HO Scenes", "HO Difficulty Levels"))
        << FieldFlags{8};
    type->AddField(OX_RTTI_FIELD(type, C, m_HODifficultyLabel, "HO Scenes", "HO Difficulty Label"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HintBar, "Hints", "Hint Time Scroll Bar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MinHintTime, "Hints", "Min Hint Time Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxHintTime, "Hints", "Max Hint Time Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HintLabel, "Hints", "Hint Time Label"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CommentsBar, "Hints", "Comments Quality Scroll Bar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CommentsLevels, "Hints", "Comments Quality Levels"))
        << FieldFlags{8};
    type->AddField(OX_RTTI_FIELD(type, C, m_CommentsLabel, "Hints", "Comments Quality Label"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SparklesCheckbox, "HO Scenes", "Ho Sparkles Checkbox"));
    type->AddField(OX_RTTI_FIELD(type, C, m_TutorialCheckbox, "", "Tutorial Checkbox"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ShowActionsCheckbox, "", "Show Avaliable Actions Checkbox"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HintAndSkipCheckbox, "Hints", "Hint and Skip Checkbox"));
    type->AddField(MakeListField(MakeFieldKey(name, "", "Predefined Difficulty Buttons"))
                   << FieldFlags{CFF_LIST});
    type->AddField(OX_RTTI_FIELD(type, C, m_CustomButton, "", "Custom difficulty Button"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CustomRepresentation, "", "Custom selection representation"));
    CClassTypeInfo::SetDefaultCategory("");

    type->AddFunction(MakeFunctionDef("OnGlimmerTimeChange", &C::OnGlimmerTimeChange));
    type->AddFunction(MakeFunctionDef("OnMGSkipTimeChange", &C::OnMGSkipTimeChange));
    type->AddFunction(MakeFunctionDef("OnHoHintTimeChange", &C::OnHoHintTimeChange));
    type->AddFunction(MakeFunctionDef("OnHintTimeChange", &C::OnHintTimeChange));
    type->AddFunction(MakeFunctionDef("OnHOPunishSeverityChange", &C::OnHOPunishSeverityChange));
    type->AddFunction(MakeFunctionDef("OnMGDifficultyChange", &C::OnMGDifficultyChange));
    type->AddFunction(MakeFunctionDef("OnHODifficultyChange", &C::OnHODifficultyChange));
    type->AddFunction(MakeFunctionDef("OnAddCommentsChange", &C::OnAddCommentsChange));
    type->AddFunction(MakeFunctionDef("OnScrollBarChange", &C::OnScrollBarChange));
    type->AddFunction(MakeFunctionDef("OnHOSparklesCBClicked", &C::OnHOSparklesCBClicked));
    type->AddFunction(MakeFunctionDef("OnTutorialCBClicked", &C::OnTutorialCBClicked));
    type->AddFunction(MakeFunctionDef("OnShowActionsCBClicked", &C::OnShowActionsCBClicked));
    type->AddFunction(MakeFunctionDef("OnHintAndSkipCBChanged", &C::OnHintAndSkipCBChanged));
    type->AddFunction(MakeFunctionDef("OnGlimmeringCBChanged", &C::OnGlimmeringCBChanged));
    type->AddFunction(MakeFunctionDef("OnCustomClicked", &C::OnCustomClicked));
    type->AddFunction(MakeFunctionDef("OnDifficultyButtonClicked", &C::OnDifficultyButtonClicked));
    return true;
}

CPlayGameDifficultyDialog::STimeControl CPlayGameDifficultyDialog::Time(int which)
{
    switch (which)
    {
    case TimeGlimmer:
        return {m_GlimmerBar, m_MinGlimmerTime, m_MaxGlimmerTime, m_GlimmerLabel,
                m_Settings.m_GlimmeringFrequency};
    case TimeMinigameSkip:
        return {m_MGSkipBar, m_MinMGSkipTime, m_MaxMGSkipTime, m_MGSkipLabel,
                m_Settings.m_MinigameSkipRecharge};
    case TimeHOHint:
        return {m_HOHintBar, m_MinHOHintTime, m_MaxHOHintTime, m_HOHintLabel, m_Settings.m_HOHintRecharge};
    default:
        return {m_HintBar, m_MinHintTime, m_MaxHintTime, m_HintLabel, m_Settings.m_HintRecharge};
    }
}

CPlayGameDifficultyDialog::SLevelControl CPlayGameDifficultyDialog::Level(int which)
{
    switch (which)
    {
    case LevelMinigame:
        return {m_MGDifficultyBar, m_MGDifficultyLevels, m_MGDifficultyLabel,
                m_Settings.m_MinigameDifficulty};
    case LevelHO:
        return {m_HODifficultyBar, m_HODifficultyLevels, m_HODifficultyLabel, m_Settings.m_HODifficulty};
    default:
        return {m_CommentsBar, m_CommentsLevels, m_CommentsLabel, m_Settings.m_CommentsQuality};
    }
}

std::shared_ptr<CProject_DifficultySettings>
CPlayGameDifficultyDialog::GetProjectDifficultySettings(bool logMissing) const
{
    auto* project = dynamic_cast<CProject*>(GetDialogProject());
    if (!project)
    {
        if (logMissing)
            OX_LOG_ERROR(kPlayGameLog, 0,
                         "CPlayGameDifficultyDialog::OnHOPunishSeverityChange() couldn't get Project, HO "
                         "Punishment Severity will not be updated!");
        return nullptr;
    }
    auto settings = project->GetDifficultySettings();
    if (!settings && logMissing)
        OX_LOG_ERROR(kPlayGameLog, 0,
                     "CPlayGameDifficultyDialog::OnHOPunishSeverityChange() couldn't get "
                     "Project_DifficultySettings, HO Punishment Severity will not be updated!");
    return settings;
}

void CPlayGameDifficultyDialog::OnTimeChange(int which)
{
    STimeControl control = Time(which);
    auto bar = control.m_Bar.lock();
    if (!bar)
        return;
    if (HasTimeRange(control.m_Min, control.m_Max))
    {
        const float value = bar->GetValue();
        const float position = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
        control.m_Value = std::floor(position * (control.m_Max - control.m_Min) + control.m_Min + 0.5f);
    }
    else
        control.m_Value = std::isfinite(control.m_Min) ? control.m_Min : 0.0f;
    if (auto label = control.m_Label.lock())
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%.0f", static_cast<double>(control.m_Value));
        label->SetCaption(std::string(text) + " $(" + m_TimeSuffix + ")");
    }
}

void CPlayGameDifficultyDialog::OnLevelChange(int which)
{
    SLevelControl control = Level(which);
    auto bar = control.m_Bar.lock();
    if (!bar)
        return;
    control.m_Value = bar->GetValue();
    if (control.m_Texts.empty())
        return;
    if (auto label = control.m_Label.lock())
        label->SetCaption(control.m_Texts[ChoiceIndex(control.m_Value, control.m_Texts.size())]);
}

void CPlayGameDifficultyDialog::OnHOPunishSeverityChange()
{
    if (auto bar = m_PunishBar.lock())
        m_Settings.m_PunishSeverity = bar->GetValue();
    auto settings = GetProjectDifficultySettings(true);
    if (!settings)
        return;
    const int32_t count = settings->GetPunishmentDefinitionCount();
    if (count <= 0)
        return;
    m_Settings.m_PunishmentEnabled = true;
    auto definition = settings->GetPunishmentDefinition(
        ChoiceIndex(m_Settings.m_PunishSeverity, static_cast<size_t>(count)));
    if (!definition)
        return;
    if (auto label = m_PunishLabel.lock())
        label->SetCaption(definition->GetDefinitionName());
    m_Settings.m_ClicksToPunish = static_cast<int32_t>(definition->GetClickCountToPunish());
    m_Settings.m_ClickTimeToPunish = definition->GetClickTimeToPunish();
    m_Settings.m_PunishmentTime = definition->GetPunishmentTime();
    if (static_cast<float>(m_Settings.m_ClicksToPunish) * m_Settings.m_ClickTimeToPunish *
            m_Settings.m_PunishmentTime ==
        0.0f)
    {
        m_Settings.m_PunishmentEnabled = false;
        OX_LOG_WARNING(
            kPlayGameLog, 0,
            "One of HO Punishment Definition's value is set to 0, which will result in not working HO "
            "punishments. HO Punishment will be disabled");
    }
}

void CPlayGameDifficultyDialog::OnScrollBarChange()
{
    if (auto button = m_CustomButton.lock())
        button->Click(0, button->GetPositionAbsolute());
}

void CPlayGameDifficultyDialog::OnHOSparklesCBClicked(bool enabled)
{
    m_Settings.m_ItemGlitter = enabled;
    OX_LOG_INFO(kPlayGameLog, 1, "HO Sparkles enabled: %i", enabled ? 1 : 0);
}

void CPlayGameDifficultyDialog::OnTutorialCBClicked(bool enabled)
{
    m_Settings.m_TutorialsEnabled = enabled;
    OX_LOG_INFO(kPlayGameLog, 1, "Tutorial enabled: %i", enabled ? 1 : 0);
}

void CPlayGameDifficultyDialog::OnShowActionsCBClicked(bool enabled)
{
    m_Settings.m_ShowAvailableActions = enabled;
    OX_LOG_INFO(kPlayGameLog, 1, "Show Avaliable Actions enabled: %i", enabled ? 1 : 0);
}

void CPlayGameDifficultyDialog::OnHintAndSkipCBChanged(bool enabled)
{
    m_Settings.m_HintAndSkipEnabled = enabled;
    OX_LOG_INFO(kPlayGameLog, 1, "Hint and Skip enabled: %i", enabled ? 1 : 0);
}

void CPlayGameDifficultyDialog::OnGlimmeringCBChanged(bool enabled)
{
    m_Settings.m_GlimmeringEnabled = enabled;
    OX_LOG_INFO(kPlayGameLog, 1, "Glimmering enabled: %i", enabled ? 1 : 0);
}

std::vector<std::shared_ptr<CPredefinedDifficultyButton>> CPlayGameDifficultyDialog::GetButtons() const
{
    std::vector<std::shared_ptr<CPredefinedDifficultyButton>> buttons;
    constexpr std::string_view kList = "Predefined Difficulty Buttons";
    auto take = [&](CHierarchyObject* child)
    {
        if (auto button = std::dynamic_pointer_cast<CPredefinedDifficultyButton>(child->GetSelf()))
            buttons.push_back(button);
    };
    if (const CHierarchyObject* group = FindGroupByName(*this, kList))
    {
        for (CHierarchyObject* child : group->GetChildren())
            take(child);
    }
    for (CHierarchyObject* child : GetChildren())
    {
        const std::string& childName = child->GetName();
        if (childName.size() > kList.size() && childName[kList.size()] == '_' && childName.starts_with(kList))
            take(child);
    }
    return buttons;
}

void CPlayGameDifficultyDialog::SelectPredefined(const std::shared_ptr<CPredefinedGameDifficulty>& difficulty)
{
    m_Settings = difficulty->GetValues();
    UpdateScrollBars();
    UpdateCheckboxes();
    // The refill's handlers stored what the bars show; the record stays whole.
    m_Settings = difficulty->GetValues();
    m_Chosen = difficulty;
    for (const auto& button : GetButtons())
    {
        const bool chosen = button->GetDifficulty() == difficulty;
        SetWidgetSilently(button->GetActivateButton(), chosen);
        ShowOrHide(button->GetRepresentation(), chosen);
    }
    ShowOrHide(m_CustomRepresentation.lock(), false);
    SetWidgetSilently(m_CustomButton.lock(), false);
}

void CPlayGameDifficultyDialog::SelectCustom()
{
    m_Chosen.reset();
    m_Settings.m_IdText.clear();
    for (const auto& button : GetButtons())
    {
        SetWidgetSilently(button->GetActivateButton(), false);
        ShowOrHide(button->GetRepresentation(), false);
    }
    ShowOrHide(m_CustomRepresentation.lock(), true);
    SetWidgetSilently(m_CustomButton.lock(), true);
}

void CPlayGameDifficultyDialog::OnCustomClicked()
{
    SelectCustom();
}

void CPlayGameDifficultyDialog::OnDifficultyButtonClicked(const SEventCallInfo& info)
{
    auto sender = info.GetSender();
    if (!sender)
        return;
    for (const auto& button : GetButtons())
    {
        if (button->GetActivateButton() != sender)
            continue;
        if (auto difficulty = button->GetDifficulty())
            SelectPredefined(difficulty);
        return;
    }
}

void CPlayGameDifficultyDialog::ApplySettings(const SDifficultySettings& settings)
{
    m_Settings = settings;
    UpdateCheckboxes();
    UpdateScrollBars();
    m_Settings = settings;
    m_Chosen = FindPredefinedDifficulty(settings.m_IdText);
}

void CPlayGameDifficultyDialog::UpdateScrollBars()
{
    for (int which = 0; which < TimeCount; ++which)
    {
        STimeControl control = Time(which);
        if (auto bar = control.m_Bar.lock())
            bar->SetValue(HasTimeRange(control.m_Min, control.m_Max)
                              ? (control.m_Value - control.m_Min) / (control.m_Max - control.m_Min)
                              : 0.0f);
    }
    if (auto bar = m_PunishBar.lock())
        bar->SetValue(m_Settings.m_PunishSeverity);
    for (int which = 0; which < LevelCount; ++which)
    {
        SLevelControl control = Level(which);
        if (auto bar = control.m_Bar.lock())
            bar->SetValue(control.m_Value);
    }
}

void CPlayGameDifficultyDialog::UpdateCheckboxes()
{
    SetBoxSilently(m_SparklesCheckbox, m_Settings.m_ItemGlitter);
    SetBoxSilently(m_TutorialCheckbox, m_Settings.m_TutorialsEnabled);
    SetBoxSilently(m_ShowActionsCheckbox, m_Settings.m_ShowAvailableActions);
    SetBoxWithEvents(m_HintAndSkipCheckbox, m_Settings.m_HintAndSkipEnabled);
    SetBoxWithEvents(m_GlimmeringEnabled, m_Settings.m_GlimmeringEnabled);
}

void CPlayGameDifficultyDialog::ConnectScrollBars()
{
    auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
    for (int which = 0; which < TimeCount; ++which)
    {
        STimeControl control = Time(which);
        auto bar = control.m_Bar.lock();
        if (!bar)
            continue;
        const bool ranged = HasTimeRange(control.m_Min, control.m_Max);
        bar->SetStep(ranged ? 1.0f / (control.m_Max - control.m_Min) : 1.0f);
        bar->ConnectUniqueTriggerTo("On change value", self, kTimeFunctions[which]);
        bar->ConnectUniqueTriggerTo("OnDragEnd", self, "OnScrollBarChange");
        bar->SetValue(ranged ? (control.m_Value - control.m_Min) / (control.m_Max - control.m_Min) : 0.0f);
    }
    if (auto bar = m_PunishBar.lock())
    {
        auto settings = GetProjectDifficultySettings(false);
        const int32_t count = settings ? settings->GetPunishmentDefinitionCount() : 0;
        bar->ConnectUniqueTriggerTo("On change value", self, "OnHOPunishSeverityChange");
        bar->ConnectUniqueTriggerTo("OnDragEnd", self, "OnScrollBarChange");
        bar->SetValue(m_Settings.m_PunishSeverity);
        bar->SetStep(1.0f / static_cast<float>(std::max(count - 1, 1)));
        OnHOPunishSeverityChange();
    }
    for (int which = 0; which < LevelCount; ++which)
    {
        SLevelControl control = Level(which);
        auto bar = control.m_Bar.lock();
        if (!bar)
            continue;
        if (which == LevelComments)
            bar->SetValue(0.0f);
        const auto texts = static_cast<int32_t>(control.m_Texts.size());
        bar->ConnectUniqueTriggerTo("On change value", self, kLevelFunctions[which]);
        bar->ConnectUniqueTriggerTo("OnDragEnd", self, "OnScrollBarChange");
        bar->SetValue(control.m_Value);
        bar->SetStep(1.0f / static_cast<float>(std::max(texts - 1, 1)));
        OnLevelChange(which);
    }
}

void CPlayGameDifficultyDialog::ConnectCheckboxes()
{
    auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
    const std::pair<reference_ptr<CCheckbox>*, const char*> silent[] = {
        {&m_SparklesCheckbox, "OnHOSparklesCBClicked"},
        {&m_TutorialCheckbox, "OnTutorialCBClicked"},
        {&m_ShowActionsCheckbox, "OnShowActionsCBClicked"},
        {&m_HintAndSkipCheckbox, "OnHintAndSkipCBChanged"}};
    const bool values[] = {m_Settings.m_ItemGlitter, m_Settings.m_TutorialsEnabled,
                           m_Settings.m_ShowAvailableActions, m_Settings.m_HintAndSkipEnabled};
    for (size_t i = 0; i < std::size(silent); ++i)
    {
        if (auto box = silent[i].first->lock())
        {
            box->ConnectUniqueTriggerTo("OnCheckboxToggled", self, silent[i].second);
            box->SetCheckedSilently(values[i]);
        }
    }
    if (auto box = m_GlimmeringEnabled.lock())
    {
        box->ConnectUniqueTriggerTo("OnCheckboxToggled", self, "OnGlimmeringCBChanged");
        box->SetChecked(m_Settings.m_GlimmeringEnabled);
    }
}

void CPlayGameDifficultyDialog::ClampPredefinedDifficulties()
{
    auto settings = GetProjectDifficultySettings(false);
    if (!settings)
        return;
    auto clampTime = [](float& value, float minimum, float maximum)
    {
        if (HasTimeRange(minimum, maximum))
            value = std::clamp(value, minimum, maximum);
        else if (std::isfinite(minimum))
            value = minimum;
    };
    for (const auto& difficulty : settings->GetPredefinedDifficulties())
    {
        SDifficultySettings& values = difficulty->GetValues();
        clampTime(values.m_GlimmeringFrequency, m_MinGlimmerTime, m_MaxGlimmerTime);
        clampTime(values.m_HintRecharge, m_MinHintTime, m_MaxHintTime);
        clampTime(values.m_HOHintRecharge, m_MinHOHintTime, m_MaxHOHintTime);
        clampTime(values.m_MinigameSkipRecharge, m_MinMGSkipTime, m_MaxMGSkipTime);
        for (float* unit : {&values.m_HODifficulty, &values.m_MinigameDifficulty, &values.m_PunishSeverity,
                            &values.m_CommentsQuality})
            *unit = std::isfinite(*unit) ? std::clamp(*unit, 0.0f, 1.0f) : 0.0f;
    }
}

void CPlayGameDifficultyDialog::OnLoad()
{
    CQuestionDialog::OnLoad();
    if (IsHierarchyFlagSet())
        return;
    if (auto profile = GetActiveDialogProfile())
    {
        m_Settings = profile->GetDifficultySettings();
        m_Chosen = FindPredefinedDifficulty(m_Settings.m_IdText);
    }
    ConnectScrollBars();
    ConnectCheckboxes();
    auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
    auto wire = [&](const std::shared_ptr<CWidget>& widget, const char* function)
    {
        if (!widget)
            return;
        const char* trigger = std::dynamic_pointer_cast<CCheckbox>(widget) ? "OnCheck" : "OnClick";
        widget->ConnectUniqueTriggerTo(trigger, self, function);
    };
    for (const auto& button : GetButtons())
        wire(button->GetActivateButton(), "OnDifficultyButtonClicked");
    wire(m_CustomButton.lock(), "OnCustomClicked");
    ClampPredefinedDifficulties();
}

void CPlayGameDifficultyDialog::OnPropertyChange(const CClassField& field)
{
    CQuestionDialog::OnPropertyChange(field);
}

void CPlayGameDifficultyDialog::Deinitialize(uint32_t reason)
{
    CQuestionDialog::Deinitialize(reason);
}

void CPlayGameDifficultyDialog::ShowDialog(const std::shared_ptr<CHierarchy>& destination, float fadeTime)
{
    CQuestionDialog::ShowDialog(destination, fadeTime);
    if (auto profile = GetActiveDialogProfile())
    {
        const SDifficultySettings& stored = profile->GetDifficultySettings();
        if (auto difficulty = FindPredefinedDifficulty(stored.m_IdText))
            SelectPredefined(difficulty);
        else
        {
            SelectCustom();
            m_Settings = stored;
            m_Settings.m_IdText.clear();
            UpdateScrollBars();
            UpdateCheckboxes();
            m_Settings = stored;
            m_Settings.m_IdText.clear();
        }
    }
    m_SavedSettings = m_Settings;
    m_OpenedFromOptions = false;
}

void CPlayGameDifficultyDialog::OnAccept()
{
    if (m_Settings == m_SavedSettings)
    {
        OX_LOG_DEBUG(
            kPlayGameLog, 1,
            "Difficulty Settings: No change detected on Difficulty Settings. No need to reapply them.");
        return;
    }
    if (auto profile = GetActiveDialogProfile())
        profile->ApplySettings(m_Settings);
    const SDifficultySettings& s = m_Settings;
    OX_LOG_INFO(kPlayGameLog, 1, "--------- Difficulty Settings: Begin ---------");
    OX_LOG_INFO(kPlayGameLog, 1, "Glimmer Enabled: %i", s.m_GlimmeringEnabled ? 1 : 0);
    OX_LOG_INFO(kPlayGameLog, 1, "Glimmer Time: %f", static_cast<double>(s.m_GlimmeringFrequency));
    OX_LOG_INFO(kPlayGameLog, 1, "MG skip Time: %f", static_cast<double>(s.m_MinigameSkipRecharge));
    OX_LOG_INFO(kPlayGameLog, 1, "HO Hint Time: %f", static_cast<double>(s.m_HOHintRecharge));
    OX_LOG_INFO(kPlayGameLog, 1, "Hint Time: %f", static_cast<double>(s.m_HintRecharge));
    OX_LOG_INFO(kPlayGameLog, 1, "HO Punishment Severity: %f", static_cast<double>(s.m_PunishSeverity));
    OX_LOG_INFO(kPlayGameLog, 1, "MG Difficulty: %f", static_cast<double>(s.m_MinigameDifficulty));
    OX_LOG_INFO(kPlayGameLog, 1, "HO Difficulty: %f", static_cast<double>(s.m_HODifficulty));
    OX_LOG_INFO(kPlayGameLog, 1, "Additional Comments: %f", static_cast<double>(s.m_CommentsQuality));
    OX_LOG_INFO(kPlayGameLog, 1, "HO Sparkles: %i", s.m_ItemGlitter ? 1 : 0);
    OX_LOG_INFO(kPlayGameLog, 1, "Tutorial: %i", s.m_TutorialsEnabled ? 1 : 0);
    OX_LOG_INFO(kPlayGameLog, 1, "Show Avaliable Actions: %i", s.m_ShowAvailableActions ? 1 : 0);
    OX_LOG_INFO(kPlayGameLog, 1, "Hint and Skip: %i", s.m_HintAndSkipEnabled ? 1 : 0);
    OX_LOG_INFO(kPlayGameLog, 1, "HO Clicks to Punish: %d", s.m_ClicksToPunish);
    OX_LOG_INFO(kPlayGameLog, 1, "HO Click Time to Punish: %f", static_cast<double>(s.m_ClickTimeToPunish));
    OX_LOG_INFO(kPlayGameLog, 1, "HO Punishment Time: %f", static_cast<double>(s.m_PunishmentTime));
    OX_LOG_INFO(kPlayGameLog, 1, "HO Punishment Enabled: %i", s.m_PunishmentEnabled ? 1 : 0);
    OX_LOG_INFO(kPlayGameLog, 1, "--------- Difficulty Settings: End ---------");
    if (auto settings = GetProjectDifficultySettings(false))
        settings->NotifyDifficultySettingsChanged();
}

void CPlayGameDifficultyDialog::OnCancel()
{
    m_Settings = m_SavedSettings;
    if (auto profile = GetActiveDialogProfile())
        profile->ApplySettings(m_Settings);
    UpdateCheckboxes();
    UpdateScrollBars();
    m_Settings = m_SavedSettings;
}

void CPlayGameDifficultyDialog::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& out)
{
    CQuestionDialog::GatherFontTexts(out);
    const std::string digits = " 0123456789";
    for (const auto* label : {&m_GlimmerLabel, &m_HOHintLabel, &m_PunishLabel, &m_HintLabel})
    {
        if (auto resolved = label->lock())
        {
            out.emplace_back(resolved->GetFont(), digits);
            out.emplace_back(resolved->GetFont(), m_TimeSuffix);
        }
    }
    if (auto resolved = m_MGSkipLabel.lock())
        out.emplace_back(resolved->GetFont(), digits);
    for (int which = 0; which < LevelCount; ++which)
    {
        SLevelControl control = Level(which);
        if (auto resolved = control.m_Label.lock())
        {
            for (const std::string& text : control.m_Texts)
                out.emplace_back(resolved->GetFont(), text);
        }
    }
}
} // namespace ox
