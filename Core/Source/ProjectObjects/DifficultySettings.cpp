#include "ProjectObjects/DifficultySettings.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "ProjectDeclare.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectSettings.h"
#include "RTTI/TriggerDefImpl.h"
#include "RTTI/ValueText.h"
#include "Utilities/Log.h"

namespace ox
{
using namespace project;

OX_RTTI_IMPLEMENT(CHOPunishmentDefinition, "CHOPunishmentDefinition", kDataClass)
OX_RTTI_IMPLEMENT(CPredefinedGameDifficulty, "CPredefinedGameDifficulty", kDataClass)
OX_RTTI_IMPLEMENT(CProject_DifficultySettings, "CProject_DifficultySettings", kProjectClass)

namespace
{
std::weak_ptr<CProject_DifficultySettings> s_Instance;

constexpr const char* kPredefinedList = "Predefined Difficulty Settings";
constexpr const char* kTutorialGroups = "Tutorial Groups";
constexpr const char* kPunishmentDefinitions = "Punishment Definitions";

// The entries of one of the settings' object lists, in order.
std::vector<std::shared_ptr<CHierarchyObject>> ListEntries(const CHierarchyObject& owner, const char* list)
{
    std::shared_ptr<CHierarchyObjectCollection> found =
        CHierarchyObjectCollection::FindObjectsByName(&owner, list);
    return found ? found->GetObjects() : std::vector<std::shared_ptr<CHierarchyObject>>();
}

template <class T> std::shared_ptr<T> As(const std::shared_ptr<CHierarchyObject>& object)
{
    return ostra_dynamic_cast<T>(std::static_pointer_cast<CRttiClass>(object));
}
} // namespace

bool CHOPunishmentDefinition::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CHOPunishmentDefinition;
    OX_PROJECT_FIELD(type, C, m_DefinitionName, "", "Definition Name", PFF_TEXT);
    type->AddField(OX_RTTI_FIELD(type, C, m_ClickCountToPunish, "", "Click count to punish"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ClickTimeToPunish, "", "Click time to punish"));
    type->AddField(OX_RTTI_FIELD(type, C, m_PunishmentTime, "", "Punishment Time"));
    return true;
}

// ---- CPredefinedGameDifficulty ------------------------------------------------------------

bool CPredefinedGameDifficulty::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPredefinedGameDifficulty;
    OX_PROJECT_FIELD(type, C, m_LevelName, "", "Difficulty Level name", PFF_TEXT);
    const std::string& name = type->GetName();
    const auto value = [&](auto member, const char* field)
    {
        using T = std::remove_reference_t<decltype(std::declval<SDifficultySettings&>().*member)>;
        const size_t offset =
            offsetof(C, m_Values) + size_t(&(static_cast<SDifficultySettings*>(nullptr)->*member));
        type->AddField(rtti::MakeMemberField<T>(MakeFieldKey(name, "DifficultySettings", field), offset));
    };
    value(&SDifficultySettings::m_GlimmeringFrequency, "Glimmering Frequency");
    value(&SDifficultySettings::m_HintRecharge, "Hint Recharge Time");
    value(&SDifficultySettings::m_HOHintRecharge, "HO Hint Recharge Time");
    value(&SDifficultySettings::m_HODifficulty, "HO Difficulty");
    value(&SDifficultySettings::m_ClicksToPunish, "HO Clicks to Punish");
    value(&SDifficultySettings::m_ClickTimeToPunish, "HO Click-Time to Punish");
    value(&SDifficultySettings::m_PunishSeverity, "HO Punish Severity");
    value(&SDifficultySettings::m_PunishmentTime, "HO Punishment Time");
    value(&SDifficultySettings::m_MinigameDifficulty, "Minigame Difficulty");
    value(&SDifficultySettings::m_MinigameSkipRecharge, "Minigame Skip Recharge");
    value(&SDifficultySettings::m_CommentsQuality, "Comments/Hints Quality");
    value(&SDifficultySettings::m_ItemGlitter, "HO Sparkles");
    value(&SDifficultySettings::m_GlimmeringEnabled, "Glimmering Enabled");
    value(&SDifficultySettings::m_HintAndSkipEnabled, "Hint and Skip Enabled");
    value(&SDifficultySettings::m_PunishmentEnabled, "HO Punishment Enabled");
    // Spelled so in saved data.
    value(&SDifficultySettings::m_ShowAvailableActions, "Show Avaliable Actions");
    value(&SDifficultySettings::m_TutorialsEnabled, "Tutorials Enabled");
    return true;
}

void CPredefinedGameDifficulty::OnLoad()
{
    CHierarchyObject::OnLoad();
    if (!IsHierarchyFlagSet())
        m_Values.m_IdText = GuidToString(GetGUID());
}

// ---- CProject_DifficultySettings ----------------------------------------------------------

bool CProject_DifficultySettings::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CProject_DifficultySettings;
    CClassTypeInfo::SetDefaultCategory("DifficultySettings");
    AddObjectList(type, "HO Scenes", kPunishmentDefinitions);
    AddObjectList(type, "", kPredefinedList);
    OX_PROJECT_FIELD(type, C, m_CustomLevelName, "", "Custom difficulty level name", PFF_TEXT);
    OX_PROJECT_FIELD(type, C, m_DefaultDifficulty, "", "Default Difficulty", PFF_LIST);
    CClassTypeInfo::SetDefaultCategory("");
    AddObjectList(type, "", kTutorialGroups);
    type->AddTriggerDef(MakeTriggerDef<void()>("OnDifficultySettingsChanged"));
    return true;
}

CProject_DifficultySettings::CProject_DifficultySettings() = default;

CProject_DifficultySettings::~CProject_DifficultySettings() = default;

std::shared_ptr<CProject_DifficultySettings> CProject_DifficultySettings::GetInstance()
{
    return s_Instance.lock();
}

void CProject_DifficultySettings::NotifyDifficultySettingsChanged()
{
    FireTrigger("OnDifficultySettingsChanged");
}

void CProject_DifficultySettings::RebuildPredefinedList()
{
    m_PredefinedDifficulties.clear();
    int32_t position = 0;
    for (const auto& entry : ListEntries(*this, kPredefinedList))
    {
        if (auto level = As<CPredefinedGameDifficulty>(entry))
        {
            level->SetIndex(position);
            m_PredefinedDifficulties.push_back(level);
        }
        ++position;
    }
}

std::shared_ptr<CTutorialGroup> CProject_DifficultySettings::FindTutorialGroup(const std::string& name) const
{
    for (const auto& entry : ListEntries(*this, kTutorialGroups))
    {
        if (entry->GetName() == name)
            return As<CTutorialGroup>(entry);
    }
    return nullptr;
}

void CProject_DifficultySettings::EnsureDefaultTutorialGroup()
{
    constexpr std::string_view kDefaultGroup = "DEFAULT";
    std::shared_ptr<CTutorialGroup> group = m_DefaultTutorialGroup.lock();
    CHierarchy* hierarchy = GetCHierarchy();
    if (!group && hierarchy)
    {
        CHierarchyObject* holder = FindChildRaw(kTutorialGroups);
        if (!holder)
        {
            const auto self = std::static_pointer_cast<CHierarchyObject>(GetSelf());
            holder = hierarchy->CreateObject(kTutorialGroups, "CGroup", self).get();
        }
        if (!holder)
        {
            return;
        }
        for (const CHierarchyObject* child : holder->GetChildren())
        {
            if (EqualsAsciiNoCase(child->GetName(), kDefaultGroup))
            {
                if ((group =
                         As<CTutorialGroup>(std::static_pointer_cast<CHierarchyObject>(child->GetSelf()))))
                    break;
            }
        }
        if (group)
            group->SetName(kDefaultGroup);
        else
            group = As<CTutorialGroup>(
                hierarchy->CreateObject(kDefaultGroup, CTutorialGroup::GetStaticTypeInfoRaw(),
                                        std::static_pointer_cast<CHierarchyObject>(holder->GetSelf())));
        m_DefaultTutorialGroup = group;
    }
    // The default group always comes first.
    if (group)
    {
        while (group->MoveUp())
        {
        }
    }
}

std::vector<std::string> CProject_DifficultySettings::GetTutorialGroupNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : ListEntries(*this, kTutorialGroups))
        names.push_back(entry->GetName());
    return names;
}

std::vector<std::shared_ptr<CHOPunishmentDefinition>>
CProject_DifficultySettings::GetPunishmentDefinitions() const
{
    std::vector<std::shared_ptr<CHOPunishmentDefinition>> definitions;
    for (const auto& entry : ListEntries(*this, kPunishmentDefinitions))
    {
        if (auto definition = As<CHOPunishmentDefinition>(entry))
            definitions.push_back(definition);
    }
    return definitions;
}

int32_t CProject_DifficultySettings::GetPunishmentDefinitionCount() const
{
    return static_cast<int32_t>(ListEntries(*this, kPunishmentDefinitions).size());
}

std::shared_ptr<CHOPunishmentDefinition>
CProject_DifficultySettings::GetPunishmentDefinition(uint32_t index) const
{
    const std::vector<std::shared_ptr<CHierarchyObject>> entries = ListEntries(*this, kPunishmentDefinitions);
    return index < entries.size() ? As<CHOPunishmentDefinition>(entries[index]) : nullptr;
}

std::vector<std::shared_ptr<CPredefinedGameDifficulty>>
CProject_DifficultySettings::GetPredefinedDifficulties() const
{
    std::vector<std::shared_ptr<CPredefinedGameDifficulty>> levels;
    for (const auto& entry : ListEntries(*this, kPredefinedList))
    {
        if (auto level = As<CPredefinedGameDifficulty>(entry))
            levels.push_back(level);
    }
    return levels;
}

void CProject_DifficultySettings::OnCreate(bool loaded)
{
    CHierarchyObject::OnCreate(loaded);
    if (s_Instance.expired())
        s_Instance = std::static_pointer_cast<CProject_DifficultySettings>(GetSelf());
}

void CProject_DifficultySettings::OnLoad()
{
    CHierarchyObject::OnLoad();
    auto self = std::static_pointer_cast<CProject_DifficultySettings>(GetSelf());
    std::shared_ptr<CProject_DifficultySettings> instance = s_Instance.lock();
    if (!instance)
    {
        s_Instance = self;
        instance = self;
    }
    if (!SameIdentity(instance->GetGUID(), GetGUID()))
    {
        OX_LOG_ERROR(
            "OnLoad", 1,
            "%s: There should be only one \"CProject_DifficultySettings\" object in Project hierarchy!",
            GetName().c_str());
    }
    EnsureDefaultTutorialGroup();
    if (!IsHierarchyFlagSet())
        RebuildPredefinedList();
    if (std::shared_ptr<CProject> project = CProject::GetOwnerProjectOf(*this))
        project->RegisterDifficultySettings(self);
}

void CProject_DifficultySettings::OnPropertyChange(const CClassField& field)
{
    CHierarchyObject::OnPropertyChange(field);
    // Only an editing tool changes the list after load: a designer adding a
    // level must see the list and the indices follow.
    if ((IsHierarchyFlagSet() || !GetCHierarchy()) && field.GetName() == kPredefinedList)
        RebuildPredefinedList();
}

void CProject_DifficultySettings::Deinitialize(uint32_t reason)
{
    s_Instance.reset();
    CHierarchyObject::Deinitialize(reason);
}
} // namespace ox
