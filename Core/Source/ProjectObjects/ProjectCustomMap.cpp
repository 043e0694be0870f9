#include "HierarchyAndObjects/Hierarchy.h"
#include "IO/IIOManager.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectEntries.h"
#include "Utilities/Log.h"

#include <vector>

namespace ox
{
namespace
{
// Visits the object, then its children in order, recursively; objects
// already finalised are skipped with their subtree.
template <typename Step> void WalkGrafted(CHierarchyObject& object, const Step& step)
{
    if (object.IsFinalized())
        return;
    step(object);
    // A step may add or remove children: walk a copy of the list.
    const std::vector<CHierarchyObject*> children = object.GetChildren();
    for (CHierarchyObject* child : children)
    {
        if (child)
            WalkGrafted(*child, step);
    }
}

// Moves the loaded root's children, first child first, under the parent until
// none is left or a move fails; the moved objects are appended in order.
bool GraftChildren(CHierarchy& loaded, const std::shared_ptr<CHierarchyObject>& parent,
                   std::vector<std::shared_ptr<CHierarchyObject>>* moved)
{
    for (;;)
    {
        CHierarchyObject* root = loaded.GetRootRaw();
        if (!root || root->GetChildren().empty())
            return true;
        std::shared_ptr<CHierarchyObject> child =
            std::static_pointer_cast<CHierarchyObject>(root->GetChildren().front()->GetSelf());
        if (!parent || !loaded.MoveObject(child, parent, false))
            return false;
        if (moved)
            moved->push_back(std::move(child));
    }
}
} // namespace

void CProject_CustomMap::DropLoadedHierarchy()
{
    // Finalising releases the hierarchy's hold on itself and its objects.
    if (m_LoadedHierarchy && m_LoadedHierarchy->IsInitialized())
        m_LoadedHierarchy->Finalize(1);
    m_LoadedHierarchy.reset();
}

void CProject_CustomMap::CreateLoadedHierarchy()
{
    DropLoadedHierarchy();
    m_LoadedHierarchy = CHierarchy::Create(GetName());
    if (const std::shared_ptr<CProject> project = GetOwnerProject())
        m_LoadedHierarchy->SetOwner(std::static_pointer_cast<CHierarchyObject>(project->GetSelf()));
    m_LoadedHierarchy->SetProjectEntry(std::static_pointer_cast<CHierarchyObject>(GetSelf()));
}

void CProject_CustomMap::FinishLoad()
{
    DropLoadedHierarchy();
    m_LoadState = LS_IDLE;
    FireTrigger("OnLoad");
}

bool CProject_CustomMap::Load(const std::shared_ptr<CHierarchyObject>& parent,
                              const std::shared_ptr<CHierarchy>& hierarchy)
{
    // A parent of another hierarchy would receive objects its hierarchy does
    // not hold: refused, nothing loaded.
    if (!parent || parent->GetHierarchy() != hierarchy)
        return false;
    m_LoadState = LS_LOADING;
    CreateLoadedHierarchy();
    m_LoadedHierarchy->Load(GetFileName(), true);
    // On a failed move the rest stays loaded and the state stays 2, so the
    // next update treats it as a finished background load.
    if (!GraftChildren(*m_LoadedHierarchy, parent, nullptr))
        return false;
    // No construct or begin-play here: callers graft before the receiving
    // hierarchy starts play, and its own start covers the grafted objects.
    FinishLoad();
    return true;
}

bool CProject_CustomMap::RequestLoad(const std::shared_ptr<CHierarchyObject>& target,
                                     const std::shared_ptr<CHierarchy>& hierarchy)
{
    if (!target && !hierarchy)
        return false;
    m_TargetHierarchy = hierarchy ? hierarchy : target->GetHierarchy();
    m_TargetObject = target;
    m_LoadState = LS_REQUESTED;
    return true;
}

void CProject_CustomMap::Update(float deltaTime)
{
    CProject_Hierarchy::Update(deltaTime);
    if (m_LoadState == LS_IDLE)
        return;
    // The loaded hierarchy is touched only while the IO manager is idle.
    const std::shared_ptr<IIOManager> io = GetIOManagerInstance();
    if (io->IsBusy())
        return;
    if (m_LoadState == LS_REQUESTED)
    {
        CreateLoadedHierarchy();
        if (io->AsyncLoadFile(m_LoadedHierarchy, GetFileName(), true))
            m_LoadState = LS_LOADING;
        return;
    }
    const std::shared_ptr<CHierarchyObject> target = m_TargetObject.lock();
    if (!target && m_TargetHierarchy.expired())
    {
        OX_LOG_WARNING("CProject_CustomMap::Update", 2, "Terget object was removed, map won't be loaded");
        DropLoadedHierarchy();
        m_LoadState = LS_IDLE;
        return;
    }
    std::vector<std::shared_ptr<CHierarchyObject>> moved;
    if (m_LoadedHierarchy && !GraftChildren(*m_LoadedHierarchy, target, &moved))
        OX_LOG_ERROR("CProject_CustomMap::Update", 1, "Failed to move hierarchy content.");
    for (const auto& object : moved)
        WalkGrafted(*object, [](CHierarchyObject& each) { each.InvokeConstruct(); });
    for (const auto& object : moved)
        WalkGrafted(*object, [](CHierarchyObject& each) { each.InvokeBeginPlay(); });
    FinishLoad();
}
} // namespace ox
