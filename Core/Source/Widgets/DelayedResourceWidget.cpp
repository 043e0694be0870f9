#include "Widgets/DelayedResourceWidget.h"

#include "HierarchyAndObjects/Walks.h"
#include "Utilities/Log.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CDelayedResourceWidget, "CDelayedResourceWidget", 0)

namespace
{
// Every object below root (root itself left out); an object that loads its
// own subtree later keeps it.
void VisitBelow(CHierarchyObject& root, void (CHierarchyObject::*hook)())
{
    walks::PreOrder(root,
                    [&root, hook](CHierarchyObject& object)
                    {
                        if (&object == &root)
                            return int(walks::Continue);
                        (object.*hook)();
                        return int(object.DelaysResourceLoading() ? walks::SkipChildren : walks::Continue);
                    });
}
} // namespace

bool CDelayedResourceWidget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CDelayedResourceWidget::CanLoadResources() const
{
    return !IsHierarchyFlagSet();
}

void CDelayedResourceWidget::LoadResources()
{
    CWidget::LoadResources();
    if (CanLoadResources() && IsVisible())
        LoadResourcesForChildren();
    else
        m_ResourcesPending = true;
}

void CDelayedResourceWidget::UnloadResources()
{
    CWidget::UnloadResources();
    m_ResourcesPending = false;
}

void CDelayedResourceWidget::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    if (m_ResourcesPending && IsVisible())
    {
        m_ResourcesPending = false;
        LoadResourcesForChildren();
    }
}

void CDelayedResourceWidget::LoadResourcesForChildren()
{
    OX_LOG_INFO("ox::CDelayedResourceWidget::LoadResourcesForChildren", 1, "Delayed Load Resources %s",
                GetNameAbsolute().c_str());
    VisitBelow(*this, &CHierarchyObject::LoadResources);
    VisitBelow(*this, &CHierarchyObject::OnLoadResources);
}
} // namespace ox
