// Dialogs by class: the dialog hierarchies of the content types from the
// current content's type down to 0, then the structure hierarchy.

#include "GameObjects/Dialog.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "RTTI/RttiSystem.h"

namespace ox
{
namespace
{
// The first object of the class in the hierarchy, as a dialog; empty when
// there is none or it is no dialog.
std::shared_ptr<CDialog> FirstDialogOf(const std::shared_ptr<CHierarchy>& hierarchy,
                                       const CClassTypeInfo* type)
{
    auto found = hierarchy && type ? hierarchy->FindObjects(type) : nullptr;
    if (!found || found->GetCount() == 0)
        return nullptr;
    return std::dynamic_pointer_cast<CDialog>(found->GetObject(0));
}
} // namespace

std::shared_ptr<CDialog> CProject::FindDialog(const std::string& className)
{
    const std::shared_ptr<CClassTypeInfo> type = FindClassByName(className, false);
    if (!type)
        return nullptr;
    const int32_t first = m_CurrentGameContent ? m_CurrentGameContent->GetGameContentType() : 0;
    // A type without a dialog hierarchy is skipped; the look-up leaves the
    // map as it was.
    for (int32_t contentType = first; contentType >= 0; --contentType)
    {
        const auto slot = m_DialogHierarchies.find(contentType);
        if (slot == m_DialogHierarchies.end())
            continue;
        if (std::shared_ptr<CDialog> dialog = FirstDialogOf(slot->second, type.get()))
            return dialog;
    }
    if (std::shared_ptr<CDialog> dialog = FirstDialogOf(m_StructureHierarchy, type.get()))
        return dialog;
    // A shown dialog lives in the project hierarchy until it hides.
    return FirstDialogOf(GetHierarchy(), type.get());
}

std::shared_ptr<CHierarchy> CProject::GetDialogHierarchy()
{
    if (std::shared_ptr<CHierarchy> own = GetHierarchy())
        return own;
    return GetDialogHierarchyOfType(0);
}

bool CProject::GetDialogsOverlapping(const CHierarchy& hierarchy, bool& allow) const
{
    auto* settings = dynamic_cast<CProject_Dialogs*>(hierarchy.GetProjectEntry().get());
    if (!settings)
        return false;
    allow = settings->AllowsDialogsOverlapping();
    return true;
}

void CProject::RequestLoadingScreen(const std::shared_ptr<CHierarchyObject>& entry)
{
    if (auto thread = std::dynamic_pointer_cast<CProject_CutSceneWorkingThread>(entry))
        RequestCutSceneWorkingThread(std::weak_ptr<CProject_CutSceneWorkingThread>(thread));
}

std::shared_ptr<CHierarchyObject> CProject::FindTopScene2D(const std::shared_ptr<CHierarchy>& hierarchy)
{
    // Scenes belong to a higher module: tested by their registered class.
    const std::shared_ptr<CClassTypeInfo> scene = FindClassByName("CBaseScene2D", false);
    CHierarchyObject* root = hierarchy ? hierarchy->GetRootRaw() : nullptr;
    if (!scene || !root)
        return nullptr;
    const std::vector<CHierarchyObject*>& children = root->GetChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
    {
        if (*child && (*child)->IsType(scene.get()))
            return std::static_pointer_cast<CHierarchyObject>((*child)->GetSelf());
    }
    return nullptr;
}

std::shared_ptr<CDialog> CProject::FindInGameMenuDialog()
{
    return FindDialog(m_InGameMenuClassName);
}
} // namespace ox
