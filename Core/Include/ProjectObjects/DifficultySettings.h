#pragma once

// Difficulty: the predefined levels that designers prepared, the
// hidden-object punishment definitions, the default level and the tutorial
// groups. The values in force belong to the player's profile, which keeps
// one SDifficultySettings record.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "Profile/DifficultySettingsRecord.h"
#include "RTTI/ReferencePtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CTutorialGroup;

class CHOPunishmentDefinition : public CHierarchyObject
{
    OX_RTTI_CLASS(CHOPunishmentDefinition, CHierarchyObject)
public:
    const std::string& GetDefinitionName() const { return m_DefinitionName; }
    uint32_t GetClickCountToPunish() const { return m_ClickCountToPunish; }
    float GetClickTimeToPunish() const { return m_ClickTimeToPunish; }
    float GetPunishmentTime() const { return m_PunishmentTime; }

private:
    std::string m_DefinitionName;
    uint32_t m_ClickCountToPunish = 10;
    float m_ClickTimeToPunish = 4.0f;
    float m_PunishmentTime = 3.5f;
};

class CPredefinedGameDifficulty : public CHierarchyObject
{
    OX_RTTI_CLASS(CPredefinedGameDifficulty, CHierarchyObject)
public:
    const SDifficultySettings& GetValues() const { return m_Values; }
    // The values as the difficulty dialog clamps them into its ranges.
    SDifficultySettings& GetValues() { return m_Values; }
    const std::string& GetLevelName() const { return m_LevelName; }
    int32_t GetIndex() const { return m_ListIndex; }
    void SetIndex(int32_t index) { m_ListIndex = index; }

    // Takes the object's GUID text as the level id (outside editing).
    void OnLoad() override;

private:
    SDifficultySettings m_Values;
    std::string m_LevelName;
    int32_t m_ListIndex = 0;
};

class CProject_DifficultySettings : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_DifficultySettings, CHierarchyObject)
public:
    CProject_DifficultySettings();
    ~CProject_DifficultySettings() override;

    // The process-wide settings object, empty when none.
    static std::shared_ptr<CProject_DifficultySettings> GetInstance();

    void NotifyDifficultySettingsChanged();
    // The predefined levels in list order; each level's index is its position
    // among all children of the list (children of other classes count too).
    void RebuildPredefinedList();
    const std::vector<std::weak_ptr<CPredefinedGameDifficulty>>& GetPredefinedLevels() const
    {
        return m_PredefinedDifficulties;
    }
    std::shared_ptr<CPredefinedGameDifficulty> GetDefaultDifficulty() const
    {
        return m_DefaultDifficulty.lock();
    }
    const std::string& GetCustomLevelName() const { return m_CustomLevelName; }
    // The first tutorial group of exactly that name; empty when none.
    std::shared_ptr<CTutorialGroup> FindTutorialGroup(const std::string& name) const;
    std::vector<std::string> GetTutorialGroupNames() const;
    std::shared_ptr<CTutorialGroup> GetDefaultTutorialGroup() const { return m_DefaultTutorialGroup.lock(); }
    // Makes sure "Tutorial Groups" holds a group named "DEFAULT" (an existing
    // one in any letter case is renamed so), first in the list, and keeps it.
    void EnsureDefaultTutorialGroup();
    std::vector<std::shared_ptr<CHOPunishmentDefinition>> GetPunishmentDefinitions() const;
    // The entries of "Punishment Definitions": their number, and one by index
    // (empty when the index is not below the number or the entry is no
    // definition).
    int32_t GetPunishmentDefinitionCount() const;
    std::shared_ptr<CHOPunishmentDefinition> GetPunishmentDefinition(uint32_t index) const;
    // The entries of "Predefined Difficulty Settings" that are levels, in
    // list order.
    std::vector<std::shared_ptr<CPredefinedGameDifficulty>> GetPredefinedDifficulties() const;

    void OnCreate(bool loaded) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    void Deinitialize(uint32_t reason) override;

private:
    std::vector<std::weak_ptr<CPredefinedGameDifficulty>> m_PredefinedDifficulties;
    std::weak_ptr<CTutorialGroup> m_DefaultTutorialGroup;
    reference_ptr<CPredefinedGameDifficulty> m_DefaultDifficulty;
    std::string m_CustomLevelName;
};
} // namespace ox
