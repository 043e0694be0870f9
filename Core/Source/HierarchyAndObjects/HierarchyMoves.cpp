// Moving an object and its subtree under another parent, inside one
// hierarchy or into another one.
//
// A move between hierarchies hands every object of the subtree from this
// hierarchy's object table to the other's and rebinds it; when only one of
// the two hierarchies has its resources loaded, each moved object gets its
// resources loaded or unloaded once (the calls are not recursive, the list
// already holds the whole subtree). The descendants of the moved object hear
// of the move through OnParentMoved with their depth below it.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "RTTI/ValueText.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <vector>

namespace ox
{
namespace
{
// What the two kinds of move refuse alike: a parent inside the moved subtree
// (the subtree would cut itself off the tree) and a name already taken
// among the new parent's children.
bool CanMoveUnder(const CHierarchyObject& object, const CHierarchyObject& parent, const char* function)
{
    if (&object == &parent || parent.HasAncestor(object))
    {
        OX_LOG_ERROR(function, 1, "Can't move object '%s' under '%s' inside its own subtree",
                     object.GetName().c_str(), parent.GetName().c_str());
        return false;
    }
    if (parent.FindChildRaw(object.GetName()))
    {
        OX_LOG_ERROR(function, 1, "Object '%s' already have child named '%s'", parent.GetName().c_str(),
                     object.GetName().c_str());
        return false;
    }
    return true;
}

// The subtree below the moved object hears of the move, then the 2-D caches
// of the whole subtree are recomputed against the new ancestors.
void FinishMove(CHierarchyObject& object)
{
    object.NotifyParentMoved(object, 1);
    object.MakeChilds2DDirty();
}
} // namespace

bool CHierarchy::MoveObject(const std::shared_ptr<CHierarchyObject>& object,
                            const std::shared_ptr<CHierarchyObject>& parent, bool keepAbsolute)
{
    if (!object || !parent)
    {
        return false;
    }
    CHierarchy* from = object->GetCHierarchy();
    CHierarchy* to = parent->GetCHierarchy();
    if (!from || !to)
    {
        OX_LOG_ERROR("ox::CHierarchy::MoveObject", 1, "Can't move object '%s' under '%s': not in a hierarchy",
                     object->GetName().c_str(), parent->GetName().c_str());
        return false;
    }
    CHierarchyObject2D* object2D =
        keepAbsolute ? ostra_dynamic_cast<CHierarchyObject2D>(object.get()) : nullptr;
    vec2 position;
    float rotation = 0.0f;
    if (object2D)
    {
        position = object2D->GetPositionAbsolute();
        rotation = object2D->GetRotationAbsolute();
    }
    const bool moved = from == to ? from->MoveObjectInHierarchy(object, parent)
                                  : from->MoveObjectToHierarchy(object, parent);
    if (moved && object2D)
    {
        object2D->SetPositionAbsolute(position);
        object2D->SetRotationAbsolute(rotation);
    }
    return moved;
}

bool CHierarchy::MoveObjectInHierarchy(const std::shared_ptr<CHierarchyObject>& object,
                                       const std::shared_ptr<CHierarchyObject>& parent)
{
    if (!object || !parent)
    {
        return false;
    }
    ScopedLock lock(CreationLock());
    if (!CanMoveUnder(*object, *parent, "ox::CHierarchy::MoveObjectInHierarchy"))
    {
        return false;
    }
    if (CHierarchyObject* old = object->GetParentRaw())
    {
        old->RemChild(*object);
    }
    else if (object.get() == m_Root)
    {
        // The object stays in this hierarchy, so its table entry stays too:
        // the table is what keeps it alive.
        m_Root = nullptr;
    }
    DoAddChild(parent, object);
    FinishMove(*object);
    m_ObjectListValid = false;
    return true;
}

bool CHierarchy::MoveObjectToHierarchy(const std::shared_ptr<CHierarchyObject>& object,
                                       const std::shared_ptr<CHierarchyObject>& parent)
{
    static const char* const kFunction = "ox::CHierarchy::MoveObjectToHierarchy";
    if (!object || !parent)
    {
        OX_LOG_ERROR(kFunction, 3, "Failed to move object! Object or new parent is empty!");
        return false;
    }
    // An object waiting for its removal at the end of the update stays where
    // it is: it is about to go.
    const VELL_GUID& guid = object->GetGUID();
    if (std::any_of(m_PendingRemovals.begin(), m_PendingRemovals.end(),
                    [&](const VELL_GUID& queued) { return SameIdentity(queued, guid); }))
    {
        return false;
    }
    std::shared_ptr<CHierarchy> target = parent->GetHierarchy();
    if (!target)
    {
        OX_LOG_ERROR(kFunction, 1, "Can't move object '%s' under '%s': not in a hierarchy",
                     object->GetName().c_str(), parent->GetName().c_str());
        return false;
    }
    // Both object tables change; a loader thread may be filling either.
    ScopedLock lock(CreationLock());
    if (!CanMoveUnder(*object, *parent, kFunction))
    {
        return false;
    }

    std::vector<std::shared_ptr<CHierarchyObject>> moved;
    CollectSubtree(object, moved);
    // Overwriting the other table's entry of another live object would leave
    // that object in the tree with nothing owning it.
    for (const std::shared_ptr<CHierarchyObject>& entry : moved)
    {
        std::shared_ptr<CHierarchyObject> holder = target->GetTableEntry(entry->GetGUID());
        if (holder && holder != entry)
        {
            OX_LOG_ERROR(kFunction, 1, "Can't move object '%s': guid %s is taken in hierarchy %s",
                         object->GetName().c_str(), GuidToString(entry->GetGUID()).c_str(),
                         target->GetName().c_str());
            return false;
        }
    }

    if (CHierarchyObject* old = object->GetParentRaw())
    {
        old->RemChild(*object);
    }
    else if (object.get() == m_Root)
    {
        m_Root = nullptr;
    }
    for (const std::shared_ptr<CHierarchyObject>& entry : moved)
    {
        auto found = m_Objects.find(entry->GetGUID());
        if (found != m_Objects.end() && found->second == entry)
        {
            m_Objects.erase(found);
        }
        entry->SetNewHierarchy(target);
        target->m_Objects[entry->GetGUID()] = entry;
    }
    target->DoAddChild(parent, object);
    FinishMove(*object);

    if (m_ResourcesLoaded != target->m_ResourcesLoaded)
    {
        const bool unload = m_ResourcesLoaded;
        for (const std::shared_ptr<CHierarchyObject>& entry : moved)
        {
            if (unload)
            {
                entry->UnloadResources();
                continue;
            }
            entry->LoadResources();
            entry->OnLoadResources();
        }
    }
    // A fast forward running in either hierarchy gathers its objects again.
    m_ObjectListValid = false;
    target->m_ObjectListValid = false;
    return true;
}

void CHierarchyObject::SetNewHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    m_Hierarchy = hierarchy.get();
}
} // namespace ox
