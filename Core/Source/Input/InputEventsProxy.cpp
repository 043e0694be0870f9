#include "Input/InputEventsProxy.h"

#include <type_traits>

#include "HierarchyAndObjects/Hierarchy.h"
#include "Input/IActiveWidgetsFilter.h"
#include "Utilities/Log.h"
#include "Widgets/Widget.h"

namespace ox
{
namespace
{
void ProxyAssert(bool condition, const char* text, const char* function)
{
    if (!condition)
        OX_ASSERT_HANDLER(__FILE__, __LINE__, function, text);
}

size_t Kind(EGestureType type)
{
    return static_cast<size_t>(type);
}

bool ValidKind(EGestureType type)
{
    return static_cast<uint32_t>(type) < static_cast<uint32_t>(CInputEventsProxy::kGestureKinds);
}

// The key code the engine's input object gives a mouse button (0 -> 1, 1 -> 2, 2 -> 3).
int32_t ButtonKey(int32_t button)
{
    return button + 1;
}

constexpr int32_t kDragRenderGroup = 13;

vec2 PointPlus(const vec2& a, const vec2& b)
{
    return vec2{a.x + b.x, a.y + b.y};
}

vec2 PointMinus(const vec2& a, const vec2& b)
{
    return vec2{a.x - b.x, a.y - b.y};
}
} // namespace

CInputEventsProxy::CInputEventsProxy(const std::shared_ptr<CWidget>& widget, int32_t device,
                                     IActiveWidgetsFilter* filter)
    : m_widget(widget), m_filter(filter)
{
    for (SGestureEventInfo& info : m_lastGestureInfo)
        info.type = static_cast<EGestureType>(-1);
    ResetState();
    m_dragRenderGroup = 7;
    m_grabRenderGroup = 7;
    const bool usable = widget && !widget->IsFinalized();
    ProxyAssert(usable, "m_widget.lock() && !m_widget.lock()->IsFinalized()", "CInputEventsProxy");
    if (!widget)
        return;
    widget->GetGestureTypes(m_gestureTypes);
    if (device == 8 && widget->IsGrabbedByTap())
        m_gestureTypes.Erase(EGestureType::Grab);
    m_inputOptions = widget->GetInputOptions();
}

CInputEventsProxy::~CInputEventsProxy()
{
    CancelAll();
}

void CInputEventsProxy::ResetState()
{
    m_gestureActive.fill(false);
    m_gestureBegun.fill(false);
    m_gestureFailed.fill(false);
    m_isOver = false;
    m_isDragOver = false;
    m_buttonDown.fill(false);
    m_dragOverKind = 1;
    m_dragOverProxy.reset();
}

std::shared_ptr<CWidget> CInputEventsProxy::GetWidget()
{
    std::shared_ptr<CWidget> widget = m_widget.lock();
    if (widget && !widget->IsFinalized())
        return widget;
    ResetState();
    return nullptr;
}

bool CInputEventsProxy::IsGestureActive(EGestureType type)
{
    return GetWidget() && ValidKind(type) && m_gestureActive[Kind(type)];
}

bool CInputEventsProxy::IsGestureFailed(EGestureType type) const
{
    return ValidKind(type) && m_gestureFailed[Kind(type)];
}

bool CInputEventsProxy::IsButtonDown(int32_t button)
{
    return GetWidget() && button >= 0 && button <= 2 && m_buttonDown[static_cast<size_t>(button)];
}

bool CInputEventsProxy::IsOver()
{
    return GetWidget() && m_isOver;
}

bool CInputEventsProxy::IsDragOver()
{
    return GetWidget() && m_isDragOver;
}

bool CInputEventsProxy::IsIdle()
{
    if (!GetWidget())
        return true;
    for (bool active : m_gestureActive)
        if (active)
            return false;
    for (bool down : m_buttonDown)
        if (down)
            return false;
    return !m_isOver && !m_isDragOver;
}

bool CInputEventsProxy::GetActiveGestures(SActiveGesturesInfo& info)
{
    std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return false;
    info.widget = widget;
    for (size_t kind = 0; kind < m_gestureActive.size(); ++kind)
        if (m_gestureActive[kind])
            info.gestures.Insert(static_cast<EGestureType>(kind));
    return true;
}

void CInputEventsProxy::MouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return;
    if (m_isOver)
    {
        ProxyAssert(false, "!m_isOver", "MouseEnter");
        return;
    }
    m_isOver = true;
    widget->MouseEnter(from, position);
}

void CInputEventsProxy::MouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return;
    if (!m_isOver)
    {
        ProxyAssert(false, "m_isOver", "MouseLeave");
        return;
    }
    m_isOver = false;
    widget->MouseLeave(to, position);
}

void CInputEventsProxy::MouseMoveOver(const vec2& position)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return;
    if (!m_isOver)
    {
        ProxyAssert(false, "m_isOver", "MouseMoveOver");
        return;
    }
    widget->MouseMoveOver(position);
}

void CInputEventsProxy::MouseButtonDown(int32_t button, const vec2& position)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget || button < 0 || button > 2 || m_buttonDown[static_cast<size_t>(button)])
        return;
    m_buttonDown[static_cast<size_t>(button)] = true;
    m_buttonDownPosition[static_cast<size_t>(button)] = position;
    widget->MouseButtonDown(ButtonKey(button), position);
}

void CInputEventsProxy::MouseButtonUp(int32_t button, const vec2& position)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget || button < 0 || button > 2 || !m_buttonDown[static_cast<size_t>(button)])
        return;
    m_buttonDown[static_cast<size_t>(button)] = false;
    widget->MouseButtonUp(ButtonKey(button), position);
}

void CInputEventsProxy::MouseClick(int32_t button, const vec2& position)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget || button < 0 || button > 2)
        return;
    if (m_buttonDown[static_cast<size_t>(button)])
    {
        ProxyAssert(false, "false", "MouseClick");
        return;
    }
    widget->Click(button, position);
}

void CInputEventsProxy::Tap(const vec2& position)
{
    if (const std::shared_ptr<CWidget> widget = GetWidget())
        widget->Click(3, position);
}

void CInputEventsProxy::OnGestureEvent(SGestureEventInfo* gesture)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget || !gesture || !ValidKind(gesture->type))
        return;
    if (gesture->state == EGestureState::Failed)
    {
        m_gestureFailed[Kind(gesture->type)] = true;
        return;
    }
    if (gesture->state == EGestureState::Recognized)
    {
        widget->HandleGestureRecognized(gesture);
        return;
    }
    switch (gesture->type)
    {
    case EGestureType::Drag:
        SendDragGestureEventToWidget(static_cast<SDragGestureEventInfo*>(gesture));
        break;
    case EGestureType::Grab:
        SendGrabGestureEventToWidget(static_cast<SGrabGestureEventInfo*>(gesture));
        break;
    case EGestureType::Pinch:
        SendPinchGestureEventToWidget(static_cast<SPinchGestureEventInfo*>(gesture));
        break;
    case EGestureType::Rotation:
        SendRotationGestureEventToWidget(static_cast<SRotationGestureEventInfo*>(gesture));
        break;
    default:
        SendGenericGestureEventToWidget(gesture);
        break;
    }
}

std::shared_ptr<CWidget> CInputEventsProxy::WidgetUnder(CWidget& widget, const vec2& point) const
{
    const std::shared_ptr<CHierarchy> hierarchy = widget.GetHierarchy();
    if (!hierarchy)
        return nullptr;
    return std::dynamic_pointer_cast<CWidget>(hierarchy->HitTest(point, false));
}

void CInputEventsProxy::UseWidget(const std::shared_ptr<CWidget>& widget, bool used)
{
    if (!m_filter)
        return;
    if (used)
        m_filter->AddUsedWidget(widget);
    else
        m_filter->RemoveUsedWidget(widget);
}

void CInputEventsProxy::SendDragGestureEventToWidget(SDragGestureEventInfo* drag)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return;
    constexpr size_t kDrag = 1;
    drag->localPosition = widget->PointWorldToLocal(drag->position, false);
    switch (drag->state)
    {
    case EGestureState::Began:
        ProxyAssert(!m_dragOverProxy, "!m_dragOverProxy", "SendDragGestureEventToWidget");
        drag->dragOffset = PointMinus(widget->GetPositionAbsolute(), drag->position);
        m_dragRenderGroup = widget->GetRenderGroup();
        UseWidget(widget, true);
        drag->renderGroup = kDragRenderGroup;
        widget->HandleDragStart(*drag);
        if (drag->renderGroup >= 0)
            widget->SetRenderGroupRecursive(static_cast<EVellRenderGroup::TYPE>(drag->renderGroup));
        m_gestureActive[kDrag] = true;
        m_gestureBegun[kDrag] = true;
        break;
    case EGestureState::Updated:
        if (m_gestureActive[kDrag])
        {
            const std::shared_ptr<CWidget> under =
                WidgetUnder(*widget, PointPlus(drag->position, drag->dragOffset));
            UpdateDragOver(under, drag);
            widget->HandleDragUpdate(*drag);
        }
        break;
    case EGestureState::Ended:
        if (m_gestureActive[kDrag])
        {
            drag->dropTarget = WidgetUnder(*widget, PointPlus(drag->position, drag->dragOffset));
            UpdateDragOver(drag->dropTarget, drag);
            widget->HandleDragEnd(*drag);
            if (drag->renderGroup >= 0)
                widget->SetRenderGroupRecursive(static_cast<EVellRenderGroup::TYPE>(m_dragRenderGroup));
            UseWidget(widget, false);
            OverWidgetDrop(drag->dropTarget, drag);
            m_gestureActive[kDrag] = false;
        }
        break;
    case EGestureState::Cancelled:
        if (m_gestureActive[kDrag])
        {
            CancelDragOver(drag);
            drag->dropTarget.reset();
            widget->HandleDragCancel(*drag);
            if (drag->renderGroup >= 0)
                widget->SetRenderGroupRecursive(static_cast<EVellRenderGroup::TYPE>(m_dragRenderGroup));
            UseWidget(widget, false);
            m_gestureActive[kDrag] = false;
        }
        break;
    default:
        break;
    }
    m_lastDragInfo = *drag;
}

void CInputEventsProxy::SendGrabGestureEventToWidget(SGrabGestureEventInfo* grab)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return;
    constexpr size_t kGrab = 2;
    grab->localPosition = widget->PointWorldToLocal(grab->position, false);
    const auto restore = [&]
    {
        if (grab->renderGroup >= 0)
            widget->SetRenderGroupRecursive(static_cast<EVellRenderGroup::TYPE>(m_grabRenderGroup));
        UseWidget(widget, false);
    };
    switch (grab->state)
    {
    case EGestureState::Began:
        ProxyAssert(!m_dragOverProxy, "!m_dragOverProxy", "SendGrabGestureEventToWidget");
        grab->grabOffset = PointMinus(widget->GetPositionAbsolute(), grab->position);
        m_grabRenderGroup = widget->GetRenderGroup();
        UseWidget(widget, true);
        grab->renderGroup = kDragRenderGroup;
        widget->HandleGrabStart(*grab);
        if (grab->renderGroup >= 0)
            widget->SetRenderGroupRecursive(static_cast<EVellRenderGroup::TYPE>(grab->renderGroup));
        m_gestureActive[kGrab] = true;
        m_gestureBegun[kGrab] = true;
        break;
    case EGestureState::Updated:
        if (m_gestureActive[kGrab])
        {
            const std::shared_ptr<CWidget> under =
                WidgetUnder(*widget, PointPlus(grab->position, grab->grabOffset));
            UpdateDragOver(under, grab);
            widget->HandleGrabUpdate(*grab);
        }
        break;
    case EGestureState::Ended:
        if (m_gestureActive[kGrab])
        {
            const std::shared_ptr<CWidget> under =
                WidgetUnder(*widget, PointPlus(grab->position, grab->grabOffset));
            UpdateDragOver(under, grab);
            grab->dropTarget = under;
            widget->HandleGrabEnd(*grab);
            OverWidgetDrop(grab->dropTarget, grab);
            if (!grab->doNotDrop)
            {
                m_gestureActive[kGrab] = false;
                if (!widget->IsFinalized())
                    restore();
            }
            grab->dropTarget.reset();
        }
        break;
    case EGestureState::Cancelled:
        if (m_gestureActive[kGrab])
        {
            CancelDragOver(grab);
            widget->HandleGrabCancel(*grab);
            ProxyAssert(!grab->doNotDrop, "grabInfo->doNotDrop == false", "SendGrabGestureEventToWidget");
            restore();
            m_gestureActive[kGrab] = false;
            grab->dropTarget.reset();
        }
        break;
    default:
        break;
    }
    m_lastGrabInfo = *grab;
}

void CInputEventsProxy::SendPinchGestureEventToWidget(SPinchGestureEventInfo* pinch)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return;
    m_lastPinchInfo = *pinch;
    if (pinch->state == EGestureState::Began)
        pinch->widgetScale = widget->GetScale();
    RunPhases(*pinch, Kind(EGestureType::Pinch), *widget, &CWidget::HandleZoomStart,
              &CWidget::HandleZoomUpdate, &CWidget::HandleZoomEnd, &CWidget::HandleZoomCancel);
}

void CInputEventsProxy::SendRotationGestureEventToWidget(SRotationGestureEventInfo* rotation)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return;
    m_lastRotationInfo = *rotation;
    if (rotation->state == EGestureState::Began)
        rotation->widgetRotation = widget->GetRotationAbsolute();
    RunPhases(*rotation, Kind(EGestureType::Rotation), *widget, &CWidget::HandleRotateStart,
              &CWidget::HandleRotateUpdate, &CWidget::HandleRotateEnd, &CWidget::HandleRotateCancel);
}

void CInputEventsProxy::SendGenericGestureEventToWidget(SGestureEventInfo* gesture)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return;
    const size_t kind = Kind(gesture->type);
    m_lastGestureInfo[kind] = static_cast<const SGestureEventInfo&>(*gesture);
    RunPhases(*gesture, kind, *widget, &CWidget::HandleGestureStart, &CWidget::HandleGestureUpdate,
              &CWidget::HandleGestureEnd, &CWidget::HandleGestureCancel);
}

template <class TRecord, class TArg>
void CInputEventsProxy::RunPhases(TRecord& record, size_t kind, CWidget& widget, void (CWidget::*start)(TArg),
                                  void (CWidget::*update)(TArg), void (CWidget::*end)(TArg),
                                  void (CWidget::*cancel)(TArg))
{
    const auto call = [&](void (CWidget::*entry)(TArg))
    {
        if constexpr (std::is_pointer_v<TArg>)
            (widget.*entry)(&record);
        else
            (widget.*entry)(record);
    };
    switch (record.state)
    {
    case EGestureState::Began:
        call(start);
        m_gestureActive[kind] = true;
        m_gestureBegun[kind] = true;
        break;
    case EGestureState::Updated:
        if (m_gestureActive[kind])
            call(update);
        break;
    case EGestureState::Ended:
        call(end);
        m_gestureActive[kind] = false;
        break;
    case EGestureState::Cancelled:
        call(cancel);
        m_gestureActive[kind] = false;
        break;
    default:
        break;
    }
}

void CInputEventsProxy::UpdateDragOver(const std::shared_ptr<CWidget>& under, SGestureEventInfo* gesture)
{
    const std::shared_ptr<CWidget> dragged = GetWidget();
    if (m_dragOverProxy && m_dragOverProxy->IsIdle())
        m_dragOverProxy.reset();
    if (m_dragOverProxy)
    {
        if (m_dragOverProxy->GetWidget() == under)
        {
            if (gesture->state == EGestureState::Updated)
                m_dragOverProxy->DraggedOverMove(dragged, gesture);
        }
        else
        {
            // Left before the next widget is entered; a snapshot, as the
            // leave may reach back into this proxy.
            const std::shared_ptr<CInputEventsProxy> left = std::move(m_dragOverProxy);
            left->DraggedOverLeave(dragged, gesture);
        }
    }
    if (!m_dragOverProxy && under)
    {
        m_dragOverProxy = std::make_shared<CInputEventsProxy>(under, 1, m_filter);
        m_dragOverProxy->DraggedOverEnter(dragged, gesture);
    }
}

void CInputEventsProxy::OverWidgetDrop(const std::shared_ptr<CWidget>& under, SGestureEventInfo* gesture)
{
    if (!m_dragOverProxy)
        return;
    const std::shared_ptr<CInputEventsProxy> target = std::move(m_dragOverProxy);
    ProxyAssert(target->GetWidget() == under, "m_dragOverProxy->GetWidget() == cursorWidget",
                "OverWidgetDrop");
    target->DraggedOverDrop(GetWidget(), gesture);
}

void CInputEventsProxy::CancelDragOver(SGestureEventInfo* gesture)
{
    if (!m_dragOverProxy)
        return;
    const std::shared_ptr<CInputEventsProxy> target = std::move(m_dragOverProxy);
    target->DraggedOverLeave(GetWidget(), gesture);
}

bool CInputEventsProxy::CheckDragOver(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* gesture,
                                      bool entering) const
{
    const bool isDrag = gesture && gesture->type == EGestureType::Drag;
    const bool isGrab = gesture && gesture->type == EGestureType::Grab;
    ProxyAssert(isDrag || isGrab, "dragInfo || grabInfo", "DraggedOver");
    if (!isDrag && !isGrab)
        return false;
    if (entering)
    {
        ProxyAssert(!m_isDragOver, "!m_isDragOver", "DraggedOverEnter");
        return true;
    }
    ProxyAssert(m_isDragOver, "m_isDragOver", "DraggedOver");
    if (isDrag)
        ProxyAssert(static_cast<SDragGestureEventInfo*>(gesture)->underWidget == widget,
                    "dragInfo->underWidget == w", "DraggedOver");
    else
        ProxyAssert(static_cast<SGrabGestureEventInfo*>(gesture)->underWidget == widget,
                    "grabInfo->underWidget == w", "DraggedOver");
    return true;
}

void CInputEventsProxy::DraggedOverEnter(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* gesture)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget || !CheckDragOver(widget, gesture, true))
        return;
    if (gesture->type == EGestureType::Drag)
    {
        auto* drag = static_cast<SDragGestureEventInfo*>(gesture);
        drag->underWidget = widget;
        widget->OnDraggedOverEnter(dragged, *drag);
    }
    else
    {
        auto* grab = static_cast<SGrabGestureEventInfo*>(gesture);
        grab->underWidget = widget;
        widget->OnGrabbedOverEnter(dragged, *grab);
    }
    m_isDragOver = true;
    m_dragOverKind = static_cast<int32_t>(gesture->type);
}

void CInputEventsProxy::DraggedOverMove(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* gesture)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget || !CheckDragOver(widget, gesture, false))
        return;
    if (gesture->type == EGestureType::Drag)
        widget->OnDraggedOverMove(dragged, *static_cast<SDragGestureEventInfo*>(gesture));
    else
        widget->OnGrabbedOverMove(dragged, *static_cast<SGrabGestureEventInfo*>(gesture));
}

void CInputEventsProxy::DraggedOverLeave(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* gesture)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget || !CheckDragOver(widget, gesture, false))
        return;
    if (gesture->type == EGestureType::Drag)
    {
        auto* drag = static_cast<SDragGestureEventInfo*>(gesture);
        widget->OnDraggedOverLeave(dragged, *drag);
        drag->underWidget.reset();
    }
    else
    {
        auto* grab = static_cast<SGrabGestureEventInfo*>(gesture);
        widget->OnGrabbedOverLeave(dragged, *grab);
        grab->underWidget.reset();
    }
    m_isDragOver = false;
}

void CInputEventsProxy::DraggedOverDrop(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* gesture)
{
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget || !CheckDragOver(widget, gesture, false))
        return;
    if (gesture->type == EGestureType::Drag)
    {
        auto* drag = static_cast<SDragGestureEventInfo*>(gesture);
        widget->OnDraggedOverDrop(dragged, *drag);
        drag->underWidget.reset();
    }
    else
    {
        auto* grab = static_cast<SGrabGestureEventInfo*>(gesture);
        widget->OnGrabbedOverDrop(dragged, *grab);
        grab->underWidget.reset();
    }
    m_isDragOver = false;
}

void CInputEventsProxy::CancelAll()
{
    if (!GetWidget())
        return;
    const vec2 zero;
    if (m_isOver)
        MouseLeave(nullptr, zero);
    for (int32_t button = 0; button < 3; ++button)
        if (m_buttonDown[static_cast<size_t>(button)])
            MouseButtonUp(button, zero);
    for (size_t kind = 0; kind < m_gestureActive.size(); ++kind)
    {
        if (!m_gestureActive[kind])
            continue;
        switch (static_cast<EGestureType>(kind))
        {
        case EGestureType::Drag:
        {
            SDragGestureEventInfo drag = m_lastDragInfo;
            drag.state = EGestureState::Cancelled;
            SendDragGestureEventToWidget(&drag);
            break;
        }
        case EGestureType::Grab:
        {
            SGrabGestureEventInfo grab = m_lastGrabInfo;
            grab.state = EGestureState::Cancelled;
            grab.doNotDrop = false;
            SendGrabGestureEventToWidget(&grab);
            break;
        }
        case EGestureType::Pinch:
        {
            SPinchGestureEventInfo pinch = m_lastPinchInfo;
            pinch.state = EGestureState::Cancelled;
            SendPinchGestureEventToWidget(&pinch);
            break;
        }
        case EGestureType::Rotation:
        {
            SRotationGestureEventInfo rotation = m_lastRotationInfo;
            rotation.state = EGestureState::Cancelled;
            SendRotationGestureEventToWidget(&rotation);
            break;
        }
        default:
        {
            SGestureEventInfo gesture = m_lastGestureInfo[kind];
            gesture.state = EGestureState::Cancelled;
            SendGenericGestureEventToWidget(&gesture);
            break;
        }
        }
    }
    if (m_isDragOver)
    {
        // This proxy never handled the dragged widget's record: a record of
        // the dragged-over kind stands for it.
        const std::shared_ptr<CWidget> widget = GetWidget();
        if (m_dragOverKind == static_cast<int32_t>(EGestureType::Grab))
        {
            SGrabGestureEventInfo grab;
            grab.type = EGestureType::Grab;
            grab.underWidget = widget;
            DraggedOverLeave(nullptr, &grab);
        }
        else
        {
            SDragGestureEventInfo drag;
            drag.type = EGestureType::Drag;
            drag.underWidget = widget;
            DraggedOverLeave(nullptr, &drag);
        }
    }
    if (const std::shared_ptr<CInputEventsProxy> over = std::move(m_dragOverProxy))
        over->CancelAll();
}
} // namespace ox
