#include "ConsoleWiring.h"

#include "Core/ConsoleHooks.h"
#include "Core/InGameConsole.h"
#include "Core/Vell.h"
#include "FeaturePack/IAchievement.h"
#include "FeaturePack/IAchievementService.h"
#include "FeaturePack/IFeaturePack.h"
#include "Profile/ProfileManager.h"
#include "ProjectObjects/AchievementContainer.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/RttiCmdLine.h"

#include <utility>
#include <vector>

namespace ox
{
namespace
{
void CompleteAllAchievements(CProject& project)
{
    if (const std::shared_ptr<CProject_Achievements> achievements = project.GetAchievementsEntry())
        achievements->CompleteAll();
}

void ClearAchievements(CProject& project)
{
    if (const std::shared_ptr<CProject_Achievements> achievements = project.GetAchievementsEntry())
        achievements->Clear();
}

EConsoleAchievementList ListAchievements(CProject& project, std::vector<SConsoleAchievement>& out)
{
    out.clear();
    const std::shared_ptr<CProject_Achievements> achievements = project.GetAchievementsEntry();
    if (!achievements)
        return CAL_NO_SETTINGS;
    const std::shared_ptr<CAchievementContainer> container = achievements->GetContainer();
    if (!container)
        return CAL_NO_CONTAINER;
    std::vector<SAchievementInfo> listed;
    container->GetAchievements(listed);
    for (SAchievementInfo& achievement : listed)
        out.push_back({achievement.m_Valid, achievement.m_Completed, achievement.m_Progress,
                       std::move(achievement.m_Name)});
    return CAL_LISTED;
}

void ClearGlobalAchievements()
{
    if (const std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
        profiles->ClearAchievementCompletion();
}

bool UnlockProviderAchievements(IFeaturePack& pack, int32_t provider)
{
    const std::shared_ptr<IAchievementService> service = pack.FindProviderAchievementService(provider);
    if (!service)
        return false;
    for (const std::shared_ptr<IAchievement>& achievement : service->GetAchievements())
    {
        if (achievement)
            achievement->Unlock();
    }
    return true;
}

bool ResetProviderAchievements(IFeaturePack& pack, int32_t provider)
{
    const std::shared_ptr<IAchievementService> service = pack.FindProviderAchievementService(provider);
    if (!service)
        return false;
    service->ResetAll();
    return true;
}

void CreateHierarchyDump(CProject& project, const char* fileName)
{
    if (fileName)
        project.CreateHierarchyDump(fileName, nullptr);
    else
        project.CreateHierarchyDumps();
}
} // namespace

SConsoleServices& ConsoleServices()
{
    static SConsoleServices s_Services;
    return s_Services;
}

void FillConsoleServices(CVell& core)
{
    (void)core;
    SConsoleServices& console = ConsoleServices();
    console.m_SetGameSpeed = [](CProject& project, float factor) { project.SetGameSpeed(factor); };
    console.m_GetGameSpeed = [](CProject& project) { return project.GetGameSpeed(); };
    console.m_CreateHierarchyDump = &CreateHierarchyDump;
    console.m_EnterBackground = [](CProject& project, bool showMenu, bool saveProgress, bool forceSave)
    { project.EnterBackground(showMenu, saveProgress, forceSave); };
    console.m_EnterForeground = [](CProject& project, bool showMenu) { project.EnterForeground(showMenu); };
    console.m_CompleteAllAchievements = &CompleteAllAchievements;
    console.m_ClearAchievements = &ClearAchievements;
    console.m_ListAchievements = &ListAchievements;
    console.m_ClearGlobalAchievements = &ClearGlobalAchievements;
    console.m_UnlockProviderAchievements = &UnlockProviderAchievements;
    console.m_ResetProviderAchievements = &ResetProviderAchievements;
    console.m_GetDPI = []
    {
        CVell* vell = CVell::Vell();
        return vell ? vell->GetDPI() : 0.0f;
    };

    SProjectServices& project = ProjectServices();
    project.m_ConsoleUpdate = [](float delta) { IInGameConsole::Get().Update(delta); };
    project.m_ConsoleIsActive = [] { return IInGameConsole::Get().IsActive(); };
    project.m_ConsoleTakeCommand = [] { return IInGameConsole::Get().TakeCommand(); };
    project.m_ConsoleSetCurrentMap = [](const std::shared_ptr<CHierarchy>& map)
    { IInGameConsole::Get().SetCurrentMap(map); };
    project.m_ConsoleKey = [](int key, uint32_t modifiers)
    { return IInGameConsole::Get().OnKeyDown(key, modifiers); };
    project.m_ConsoleChar = [](uint32_t character) { IInGameConsole::Get().OnChar(character); };
    project.m_ExecuteCommand = [](const std::string& text, const std::shared_ptr<CHierarchyObject>& context)
    { return CRttiCmdLine::ExecuteCommand(text, std::weak_ptr<CRttiClass>(context)); };
}

void ClearConsoleServices()
{
    ConsoleServices() = SConsoleServices();
    SProjectServices& project = ProjectServices();
    project.m_ConsoleUpdate = nullptr;
    project.m_ConsoleIsActive = nullptr;
    project.m_ConsoleTakeCommand = nullptr;
    project.m_ConsoleSetCurrentMap = nullptr;
    project.m_ConsoleKey = nullptr;
    project.m_ConsoleChar = nullptr;
    project.m_ExecuteCommand = nullptr;
}
} // namespace ox
