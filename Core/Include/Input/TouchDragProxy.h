#pragma once

// An invisible widget laid over the inventory's item widget while an item is
// held by tap, so that the held item can also be dragged with a finger: it
// forwards its drags to its target.

#include "Widgets/Widget.h"

namespace ox
{
class CTouchDragProxy : public CWidget
{
    OX_RTTI_CLASS(CTouchDragProxy, CWidget)
public:
    void SetTarget(const std::shared_ptr<CWidget>& target) { m_target = target; }
    std::shared_ptr<CWidget> GetTarget() const { return m_target.lock(); }

    void GetGestureTypes(CGestureTypeSet& types) const override;
    void DragStart(SDragGestureEventInfo& drag) override;
    void DragUpdate(SDragGestureEventInfo& drag) override;
    void DragEnd(SDragGestureEventInfo& drag) override;
    void DragCancel(SDragGestureEventInfo& drag) override;

private:
    // Hides the proxy, hands the end to the target and removes the proxy.
    void Finish(SDragGestureEventInfo& drag, bool cancelled);

    std::weak_ptr<CWidget> m_target;
};
} // namespace ox
