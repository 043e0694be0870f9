#include "Input/TouchGrabManager.h"

#include "GameObjects/Inventory.h"
#include "GameObjects/ItemObject.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "Input/IActiveWidgetsFilter.h"
#include "Input/TouchDragProxy.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
SGrabGestureEventInfo TapGrab(const vec2& position)
{
    SGrabGestureEventInfo grab;
    grab.type = EGestureType::Grab;
    grab.position = position;
    grab.device = 8;
    grab.button = 3;
    return grab;
}

SGrabGestureEventInfo FreshGrab()
{
    SGrabGestureEventInfo grab;
    grab.type = EGestureType::Grab;
    return grab;
}
} // namespace

CTouchGrabManager::~CTouchGrabManager()
{
    if (GetHeldWidget())
        OX_LOG_ERROR("ox::CTouchGrabManager::~CTouchGrabManager", 0,
                     "GrabManager: Object still grabbed when destoying GrabManager");
}

void CTouchGrabManager::RemoveDragProxy()
{
    if (const std::shared_ptr<CTouchDragProxy> proxy = m_dragProxy.lock())
    {
        m_dragProxy.reset();
        if (const std::shared_ptr<CHierarchy> hierarchy = proxy->GetHierarchy())
            hierarchy->RemoveObject(proxy);
    }
    m_dragProxy.reset();
}

void CTouchGrabManager::CancelHeld()
{
    const std::shared_ptr<CWidget> held = m_heldWidget.lock();
    m_heldWidget.reset();
    if (held)
    {
        SGrabGestureEventInfo grab = FreshGrab();
        held->HandleGrabCancel(grab);
    }
}

bool CTouchGrabManager::HandleTap(const std::shared_ptr<CWidget>& tapped, const vec2& position)
{
    if (const std::shared_ptr<CWidget> held = m_heldWidget.lock())
    {
        SGrabGestureEventInfo grab = TapGrab(position);
        grab.dropTarget = tapped;
        grab.underWidget = tapped;
        held->HandleGrabEnd(grab);
        if (grab.doNotDrop)
            return true;
        m_heldWidget.reset();
        RemoveDragProxy();
        return true;
    }
    if (!tapped || !tapped->IsGrabbedByTap())
        return false;
    SGrabGestureEventInfo grab = TapGrab(position);
    grab.underWidget = tapped;
    tapped->HandleGrabStart(grab);
    m_heldWidget = tapped;

    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    const std::shared_ptr<CWidget> itemWidget = inventory ? inventory->GetItemWidget() : nullptr;
    if (!std::dynamic_pointer_cast<CItemObject>(tapped) || !itemWidget)
        return true;
    std::shared_ptr<CTouchDragProxy> proxy = m_dragProxy.lock();
    if (!proxy)
    {
        if (const std::shared_ptr<CHierarchyObject> parent = itemWidget->GetParent())
            proxy = std::dynamic_pointer_cast<CTouchDragProxy>(
                parent->CreateChildObject("CTouchDragProxy", "TGMDragProxy"));
        m_dragProxy = proxy;
    }
    if (!proxy)
        return true;
    proxy->SetHitmapFileName(itemWidget->GetHitmapFileName());
    proxy->SetVisible(true);
    proxy->SetNoInput(false);
    proxy->SetWidth(itemWidget->GetWidth());
    proxy->SetHeight(itemWidget->GetHeight());
    proxy->SetPivot(itemWidget->GetPivot());
    proxy->SetPositionAbsolute(itemWidget->GetPositionAbsolute());
    proxy->SetRotationAbsolute(itemWidget->GetRotationAbsolute());
    if (m_filter)
        m_filter->AllowWidget(proxy, EInputPriority::INV_ITEM);
    proxy->SetTarget(tapped);
    return true;
}

bool CTouchGrabManager::HandleGesture(SGestureEventInfo* gesture, const std::shared_ptr<CWidget>& startWidget)
{
    if (!gesture || gesture->device != 8 || gesture->type != EGestureType::Drag)
        return false;
    const std::shared_ptr<CWidget> held = m_heldWidget.lock();
    const std::shared_ptr<CTouchDragProxy> proxy = m_dragProxy.lock();
    if (startWidget && held)
    {
        ReleaseWidget(held, startWidget != proxy);
        return true;
    }
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    const std::shared_ptr<CWidget> itemWidget = inventory ? inventory->GetItemWidget() : nullptr;
    if (proxy && proxy->IsVisible() && itemWidget)
    {
        // The proxy follows the item widget.
        proxy->SetWidth(itemWidget->GetWidth());
        proxy->SetHeight(itemWidget->GetHeight());
        proxy->SetScale(itemWidget->GetScale());
        proxy->SetPositionAbsolute(itemWidget->GetPositionAbsolute());
        proxy->SetRotationAbsolute(itemWidget->GetRotationAbsolute());
    }
    return false;
}

void CTouchGrabManager::Reset()
{
    CancelHeld();
    RemoveDragProxy();
}

void CTouchGrabManager::ReleaseWidget(const std::shared_ptr<CWidget>& widget, bool removeProxy)
{
    const std::shared_ptr<CWidget> held = m_heldWidget.lock();
    if (!held || held != widget)
        return;
    CancelHeld();
    if (removeProxy)
        RemoveDragProxy();
}
} // namespace ox
