#include "Input/TouchDragProxy.h"

#include "HierarchyAndObjects/Hierarchy.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CTouchDragProxy, "CTouchDragProxy", 0)

bool CTouchDragProxy::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CTouchDragProxy::GetGestureTypes(CGestureTypeSet& types) const
{
    CWidget::GetGestureTypes(types);
    types.Insert(EGestureType::Drag);
}

void CTouchDragProxy::DragStart(SDragGestureEventInfo& drag)
{
    if (const std::shared_ptr<CWidget> target = m_target.lock())
        target->DragStart(drag);
}

void CTouchDragProxy::DragUpdate(SDragGestureEventInfo& drag)
{
    if (const std::shared_ptr<CWidget> target = m_target.lock())
        target->DragUpdate(drag);
}

void CTouchDragProxy::DragEnd(SDragGestureEventInfo& drag)
{
    Finish(drag, false);
}

void CTouchDragProxy::DragCancel(SDragGestureEventInfo& drag)
{
    Finish(drag, true);
}

void CTouchDragProxy::Finish(SDragGestureEventInfo& drag, bool cancelled)
{
    // Held while it removes itself.
    const std::shared_ptr<CRttiClass> self = GetSelf();
    SetVisible(false);
    SetNoInput(true);
    if (const std::shared_ptr<CWidget> target = m_target.lock())
    {
        if (cancelled)
            target->DragCancel(drag);
        else
            target->DragEnd(drag);
    }
    m_target.reset();
    if (const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
        hierarchy->RemoveObject(std::static_pointer_cast<CHierarchyObject>(self));
}
} // namespace ox
