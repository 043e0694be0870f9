#pragma once

// What the console commands need of the project, the profiles, the feature
// pack and the engine core. The engine core fills the hooks at start-up and
// clears them at shut-down; an empty hook answers as "not there" (nothing
// happens). Tests fill them themselves.

#include <cstdint>
#include <string>
#include <vector>

namespace ox
{
class CProject;
class IFeaturePack;

// One achievement as "achiev.list" shows it.
struct SConsoleAchievement
{
    bool m_Valid = false;
    bool m_Completed = false;
    float m_Progress = 0.0f;
    std::string m_Name;
};

enum EConsoleAchievementList : int32_t
{
    CAL_NO_SETTINGS = 0,  // the project has no achievement settings
    CAL_NO_CONTAINER = 1, // the settings have no achievement container
    CAL_LISTED = 2,
};

struct SConsoleServices
{
    // The project's game-speed factor (the factor of every frame's time step).
    void (*m_SetGameSpeed)(CProject& project, float factor) = nullptr;
    float (*m_GetGameSpeed)(CProject& project) = nullptr;
    // A hierarchy dump; a null file name dumps the current and the structure
    // hierarchy, a name the current hierarchy into that file.
    void (*m_CreateHierarchyDump)(CProject& project, const char* fileName) = nullptr;
    void (*m_EnterBackground)(CProject& project, bool a, bool b, bool c) = nullptr;
    void (*m_EnterForeground)(CProject& project, bool a) = nullptr;

    // The project's achievement settings: complete all, clear, list (each
    // does nothing when the project has none).
    void (*m_CompleteAllAchievements)(CProject& project) = nullptr;
    void (*m_ClearAchievements)(CProject& project) = nullptr;
    EConsoleAchievementList (*m_ListAchievements)(CProject& project,
                                                  std::vector<SConsoleAchievement>& out) = nullptr;
    // The profile manager empties the completions kept in the global profile.
    void (*m_ClearGlobalAchievements)() = nullptr;
    // The achievement service of a provider (Credentials value): unlock every
    // achievement, or reset them all. False when the provider has no
    // credentials or no achievement service.
    bool (*m_UnlockProviderAchievements)(IFeaturePack& pack, int32_t provider) = nullptr;
    bool (*m_ResetProviderAchievements)(IFeaturePack& pack, int32_t provider) = nullptr;

    // The display's DPI; 0 when unknown.
    float (*m_GetDPI)() = nullptr;
};

SConsoleServices& ConsoleServices();
} // namespace ox
