#pragma once

// Touch picking: a tap picks up a widget that is grabbed by tap, the next tap
// ends the grab. While an inventory item is held, a drag proxy over the
// inventory's item widget lets a finger drag it.

#include "Input/GestureTypes.h"
#include "Utilities/MathTypes.h"

#include <memory>

namespace ox
{
class CTouchDragProxy;
class CWidget;
class IActiveWidgetsFilter;

class CTouchGrabManager
{
public:
    // The filter is the widgets input manager's; the drag proxy is allowed in it.
    explicit CTouchGrabManager(IActiveWidgetsFilter* filter) : m_filter(filter) {}
    ~CTouchGrabManager();
    CTouchGrabManager(const CTouchGrabManager&) = delete;
    CTouchGrabManager& operator=(const CTouchGrabManager&) = delete;

    // True when the tap picked up or ended a grab.
    bool HandleTap(const std::shared_ptr<CWidget>& tapped, const vec2& position);
    // True when it let go of the held widget.
    bool HandleGesture(SGestureEventInfo* gesture, const std::shared_ptr<CWidget>& startWidget);
    void Reset();
    void ReleaseWidget(const std::shared_ptr<CWidget>& widget, bool removeProxy);

    std::shared_ptr<CWidget> GetHeldWidget() const { return m_heldWidget.lock(); }
    std::shared_ptr<CTouchDragProxy> GetDragProxy() const { return m_dragProxy.lock(); }

private:
    void RemoveDragProxy();
    void CancelHeld();

    std::weak_ptr<CWidget> m_heldWidget;
    std::weak_ptr<CTouchDragProxy> m_dragProxy;
    IActiveWidgetsFilter* m_filter = nullptr;
};
} // namespace ox
