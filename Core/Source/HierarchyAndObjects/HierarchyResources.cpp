// Loading and unloading the resources of a whole hierarchy, and the objects'
// default resource hooks.
//
// Loading runs two walks so that every object's OnLoadResources can rely on
// the LoadResources of its whole subtree having run. An object that loads its
// subtree's resources itself later (DelaysResourceLoading) still gets both
// calls, but the walks pass over its descendants. The loaded flag is set
// before the objects are called and cleared after them, so an object asking
// its hierarchy from inside its own hook sees the resources as loaded.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/Walks.h"
#include "ObjectSelf.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
int LoadVisit(CHierarchyObject& object, void (CHierarchyObject::*hook)())
{
    (object.*hook)();
    return object.DelaysResourceLoading() ? walks::SkipChildren : walks::Continue;
}
} // namespace

void CHierarchy::LoadResources()
{
    if (m_ResourcesLoaded)
    {
        OX_LOG_WARNING("ox::CHierarchy::LoadResources", 3, "%s", "Repeated try to load resources");
        return;
    }
    m_ResourcesLoaded = true;
    // The root is held for the length of a walk, which its objects may change.
    if (std::shared_ptr<CHierarchyObject> root = SelfOf(m_Root))
    {
        walks::PreOrder(*root, [](CHierarchyObject& object)
                        { return LoadVisit(object, &CHierarchyObject::LoadResources); });
    }
    // Again from the root as it is now: the first walk may have replaced it.
    if (std::shared_ptr<CHierarchyObject> root = SelfOf(m_Root))
    {
        walks::PreOrder(*root, [](CHierarchyObject& object)
                        { return LoadVisit(object, &CHierarchyObject::OnLoadResources); });
    }
}

void CHierarchy::UnloadResources()
{
    if (!m_ResourcesLoaded)
    {
        return;
    }
    if (std::shared_ptr<CHierarchyObject> root = SelfOf(m_Root))
    {
        walks::PreOrder(*root,
                        [](CHierarchyObject& object)
                        {
                            object.UnloadResources();
                            return walks::Continue;
                        });
    }
    OX_LOG_INFO("ox::CHierarchy::UnloadResources", 1, "Resources unloaded");
    m_ResourcesLoaded = false;
}

void CHierarchyObject::UnloadResources() {}

bool CHierarchyObject::DelaysResourceLoading() const
{
    return false;
}
} // namespace ox
