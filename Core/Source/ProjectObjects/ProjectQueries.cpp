// Small questions that other subsystems ask of the project, and the one
// setter among them.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "ProjectObjects/Project.h"

namespace ox
{
void CProject::SetCurrentMap(const std::shared_ptr<CHierarchy>& hierarchy)
{
    m_CurrentMap = hierarchy;
    if (m_CurrentHierarchyBinder)
        m_CurrentHierarchyBinder->BindHierarchy(hierarchy);
}
} // namespace ox
