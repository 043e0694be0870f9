// Small questions that other subsystems ask of the project, and the one
// setter among them.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "Objects/Scenario.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"

namespace ox
{
void CProject::SetCurrentMap(const std::shared_ptr<CHierarchy>& hierarchy)
{
    m_CurrentMap = hierarchy;
    if (m_CurrentHierarchyBinder)
        m_CurrentHierarchyBinder->BindHierarchy(hierarchy);
}

bool CProject::IsMapSwitchPending()
{
    if (m_SwitchInProgress)
    {
        return true;
    }
    // Asked on a scratch record: the switcher keeps its request.
    SPendingSwitch scratch;
    return FindActiveSwitcher(scratch, false, false);
}

bool CProject::IsSwitchingOrFading() const
{
    if (m_PendingSwitch.m_Target || m_PendingSwitch.m_Fade != 0 || !m_PendingSwitch.m_Switcher.expired() ||
        m_WaitingForFadeOut)
    {
        return true;
    }
    for (const std::weak_ptr<CFaderScenario>& weak : m_Faders[0])
    {
        const std::shared_ptr<CFaderScenario> fader = weak.lock();
        if (fader && fader->IsPlaying())
            return true;
    }
    return false;
}

intptr_t CProject::GetGameContentValue() const
{
    // Mini-games and the reporting service take differences of it as play time.
    return m_CurrentGameContent ? intptr_t(m_CurrentGameContent->GetPlayedTime()) : 0;
}

bool CProject::IsHierarchyShown(const std::shared_ptr<CHierarchy>& hierarchy) const
{
    if (hierarchy == m_CurrentMap)
    {
        return true;
    }
    for (const auto& weak : m_SwitchListeners)
    {
        std::shared_ptr<CProject_TypedHUD> hud = weak.lock();
        if (hud && hud->IsActive() && FindHierarchyEntry(hud) == hierarchy)
            return true;
    }
    return hierarchy == m_StructureHierarchy;
}

bool CProject::MustLeaveGameContent(const std::shared_ptr<CProject_Hierarchy>& target) const
{
    if (GetOwnerGameContent(target) == m_CurrentGameContent)
    {
        return false;
    }
    return !target || !target->CanEnterFromGame();
}

float CProject::GetCurrentScreenScrollSpeed()
{
    const std::shared_ptr<CProject> project = GetCurrent();
    return project ? project->m_ScreenScrollSpeed : 300.0f;
}

void CProject::RequestSaveGame()
{
    if (m_CurrentGameContent && m_CurrentGameContent->IsExtrasContent())
    {
        return;
    }
    if (IsFastForwarding())
    {
        return;
    }
    m_AutoSaveDue = true;
}
} // namespace ox
