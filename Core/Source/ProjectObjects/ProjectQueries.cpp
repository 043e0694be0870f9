// Small questions that other subsystems ask of the project, and the one
// setter among them.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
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
