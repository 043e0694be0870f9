#include "Input/WidgetsInputManager.h"

#include "Cursor/ICursor.h"
#include "GameObjects/BaseMinigame.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/IHierarchy.h"
#include "Input/GestureSequence.h"
#include "Input/IInput.h"
#include "Input/IInputPositionsTransformer.h"
#include "Input/InputEventsProxy.h"
#include "Input/InputServices.h"
#include "Input/InputState.h"
#include "Input/LowInputEvent.h"
#include "Input/NewInput.h"
#include "Input/TouchDragProxy.h"
#include "Input/TouchGrabManager.h"
#include "Utilities/Log.h"
#include "Widgets/Widget.h"

#include <algorithm>
#include <cmath>

namespace ox
{
namespace
{
constexpr float kFastGrabDistance = 300.0f;
constexpr uint32_t kFastGrabMilliseconds = 120;

bool SameWidget(const std::shared_ptr<CInputEventsProxy>& proxy, const std::shared_ptr<CWidget>& widget)
{
    return proxy && proxy->GetWidget() == widget;
}
} // namespace

std::shared_ptr<CWidgetsInputManager> CWidgetsInputManager::Create()
{
    auto manager = std::make_shared<CWidgetsInputManager>();
    manager->m_self = manager;
    return manager;
}

CWidgetsInputManager::CWidgetsInputManager()
    : m_touchGrabManager(std::make_shared<CTouchGrabManager>(&m_filter))
{
}

CWidgetsInputManager::~CWidgetsInputManager()
{
    // Proxies first: their cancels still reach the filter.
    const std::shared_ptr<CInputEventsProxy> active = std::move(m_activeWidgetProxy);
    auto proxies = std::move(m_sequenceProxies);
    m_sequenceProxies.clear();
}

void CWidgetsInputManager::InstallHierarchyHooks()
{
    // The hooks hold the manager weakly: one that is gone filters nothing
    // and forgets nothing.
    const std::weak_ptr<CWidgetsInputManager> weakSelf = m_self;
    SHierarchyServices& services = HierarchyServices();
    services.m_ActiveWidgetFilter = [weakSelf](const CHierarchyObject& object)
    {
        const std::shared_ptr<CWidgetsInputManager> manager = weakSelf.lock();
        return !manager || manager->m_filter.IsWidgetActive(&object);
    };
    services.m_ForgetInputObject = [weakSelf](const CHierarchyObject& object)
    {
        const std::shared_ptr<CWidgetsInputManager> manager = weakSelf.lock();
        if (manager && dynamic_cast<const CWidget*>(&object))
            manager->ReleaseWidget(std::static_pointer_cast<CWidget>(object.GetSelf()));
    };
    services.m_PointerBlocked = []
    {
        const std::shared_ptr<IInput> input = InputObject();
        if (!input || input->GetPositionsTransformer().WasLastInside())
            return false;
        const auto& cursorGetter = InputServices().m_Cursor;
        const std::shared_ptr<ICursor> cursor = cursorGetter ? cursorGetter() : nullptr;
        return !cursor || cursor->GetCurrentCursor().mode != 2;
    };
}

void CWidgetsInputManager::UninstallHierarchyHooks()
{
    SHierarchyServices& services = HierarchyServices();
    services.m_ActiveWidgetFilter = nullptr;
    services.m_ForgetInputObject = nullptr;
    services.m_PointerBlocked = nullptr;
}

uint32_t CWidgetsInputManager::Modifiers() const
{
    const std::shared_ptr<IInput> input = InputObject();
    return input ? input->GetModifiers() : 0;
}

int32_t CWidgetsInputManager::ButtonKey(int32_t button) const
{
    if (const std::shared_ptr<IInput> input = InputObject())
        return input->MouseButtonToKey(button);
    return button >= 0 && button <= 2 ? button + 1 : 137;
}

std::shared_ptr<CWidget> CWidgetsInputManager::WidgetAt(const vec2& point)
{
    const std::shared_ptr<IHierarchy> hierarchy = m_hierarchy.lock();
    if (!hierarchy)
        return nullptr;
    return std::dynamic_pointer_cast<CWidget>(hierarchy->HitTest(point, false));
}

std::shared_ptr<CInputEventsProxy> CWidgetsInputManager::MakeProxy(const std::shared_ptr<CWidget>& widget,
                                                                   int32_t device)
{
    return std::make_shared<CInputEventsProxy>(widget, device, &m_filter);
}

std::shared_ptr<CInputEventsProxy> CWidgetsInputManager::ProxyFor(int32_t sequenceId)
{
    if (sequenceId == MOUSE_SEQUENCE_ID)
        return m_activeWidgetProxy;
    const auto found = m_sequenceProxies.find(sequenceId);
    return found != m_sequenceProxies.end() ? found->second : nullptr;
}

std::vector<std::shared_ptr<CHierarchyObject>> CWidgetsInputManager::Snapshot(ListenerList& list)
{
    std::vector<std::shared_ptr<CHierarchyObject>> live;
    for (auto it = list.begin(); it != list.end();)
    {
        std::shared_ptr<CHierarchyObject> listener = it->lock();
        if (!listener || listener->IsFinalized())
        {
            it = list.erase(it);
            continue;
        }
        live.push_back(std::move(listener));
        ++it;
    }
    return live;
}

std::vector<std::shared_ptr<CHierarchyObject>> CWidgetsInputManager::SequenceListeners(int32_t sequenceId)
{
    if (sequenceId == MOUSE_SEQUENCE_ID)
        return Snapshot(m_listeners);
    const auto found = m_sequenceListeners.find(sequenceId);
    if (found == m_sequenceListeners.end())
        return {};
    return Snapshot(found->second);
}

void CWidgetsInputManager::DropActiveProxy()
{
    const std::shared_ptr<CInputEventsProxy> dropped = std::move(m_activeWidgetProxy);
    m_activeWidgetProxy.reset();
}

std::vector<std::shared_ptr<CHierarchyObject>> CWidgetsInputManager::TreeObjects()
{
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    const std::shared_ptr<IHierarchy> hierarchy = m_hierarchy.lock();
    const std::shared_ptr<CHierarchyObject> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    if (!root)
        return objects;
    objects.push_back(root);
    for (size_t i = 0; i < objects.size(); ++i)
        for (CHierarchyObject* child : objects[i]->GetChildren())
            if (auto held = std::static_pointer_cast<CHierarchyObject>(child->GetSelf()))
                objects.push_back(std::move(held));
    return objects;
}

void CWidgetsInputManager::OnInputDeviceChanged(int32_t oldDevice, int32_t newDevice)
{
    for (const auto& listener : Snapshot(m_listeners))
        listener->OnListenerInputDeviceChanged(oldDevice, newDevice);
}

void CWidgetsInputManager::OnKeyDown(int32_t key, uint32_t modifiers)
{
    bool handled = false;
    for (const auto& object : TreeObjects())
        handled |= object->KeyboardKeyDown(key);
    for (const auto& listener : Snapshot(m_listeners))
        listener->OnListenerKeyDown(key, modifiers, handled);
}

void CWidgetsInputManager::OnKeyUp(int32_t key, uint32_t modifiers)
{
    bool handled = false;
    for (const auto& object : TreeObjects())
        handled |= object->KeyboardKeyUp(key);
    for (const auto& listener : Snapshot(m_listeners))
        listener->OnListenerKeyUp(key, modifiers, handled);
}

void CWidgetsInputManager::OnChar(uint32_t character)
{
    bool handled = false;
    for (const auto& object : TreeObjects())
        handled |= object->KeyboardChar(static_cast<int>(character));
    for (const auto& listener : Snapshot(m_listeners))
        listener->OnListenerChar(character, handled);
}

void CWidgetsInputManager::OnMouseMove(const vec2& position, uint32_t modifiers)
{
    std::shared_ptr<CWidget> hovered;
    if (m_hierarchy.lock())
    {
        hovered = WidgetAt(position);
        const std::shared_ptr<CInputEventsProxy> active = m_activeWidgetProxy;
        const std::shared_ptr<CWidget> activeWidget = active ? active->GetWidget() : nullptr;
        if (activeWidget && active->IsGestureActive(EGestureType::Drag))
            return;
        if (activeWidget && active->IsGestureActive(EGestureType::Grab))
        {
            m_clickGrabInfo.state = EGestureState::Updated;
            m_clickGrabInfo.position = position;
            m_clickGrabInfo.modifiers = modifiers;
            m_clickGrabInfo.doNotDrop = false;
            OnGestureUpdated(MOUSE_SEQUENCE_ID, &m_clickGrabInfo);
            return;
        }
        if (active)
        {
            const bool stays =
                activeWidget && (activeWidget == hovered ||
                                 (active->TakesGesture(EGestureType::Drag) &&
                                  !active->IsGestureFailed(EGestureType::Drag) && active->IsButtonDown(0)));
            if (stays)
            {
                if (active->IsOver())
                    active->MouseMoveOver(position);
                else
                    active->MouseEnter(nullptr, position);
            }
            else
            {
                if (active->IsOver())
                    active->MouseLeave(hovered, position);
                if (active->IsIdle() && m_activeWidgetProxy == active)
                {
                    DropActiveProxy();
                    if (hovered)
                    {
                        m_activeWidgetProxy = MakeProxy(hovered, kInputDeviceMouse);
                        m_activeWidgetProxy->MouseEnter(activeWidget, position);
                    }
                }
            }
        }
        else if (hovered)
        {
            m_activeWidgetProxy = MakeProxy(hovered, kInputDeviceMouse);
            m_activeWidgetProxy->MouseEnter(nullptr, position);
        }
    }
    for (const auto& listener : Snapshot(m_listeners))
        listener->OnListenerMouseMove(hovered, position, modifiers);
}

void CWidgetsInputManager::OnMouseButtonDown(const vec2& position, int32_t button, uint32_t)
{
    const std::shared_ptr<CWidget> under = WidgetAt(position);
    if (m_activeWidgetProxy && m_activeWidgetProxy->GetWidget() != under &&
        !m_activeWidgetProxy->IsGestureActive(EGestureType::Drag) &&
        !m_activeWidgetProxy->IsGestureActive(EGestureType::Grab))
        DropActiveProxy();
    if (under && !m_activeWidgetProxy)
        m_activeWidgetProxy = MakeProxy(under, kInputDeviceMouse);
    const std::shared_ptr<CInputEventsProxy> active = m_activeWidgetProxy;
    std::shared_ptr<CWidget> widget;
    if (active)
    {
        active->MouseButtonDown(button, position);
        widget = active->GetWidget();
    }
    const int32_t key = ButtonKey(button);
    for (const auto& listener : Snapshot(m_listeners))
        listener->OnListenerMouseButtonDown(widget, position, key);
}

void CWidgetsInputManager::OnMouseButtonUp(const vec2& position, int32_t button, uint32_t modifiers)
{
    const std::shared_ptr<CWidget> under = WidgetAt(position);
    const std::shared_ptr<CInputEventsProxy> active = m_activeWidgetProxy;
    std::shared_ptr<CWidget> releasedOn;
    std::shared_ptr<CWidget> clicked;
    bool noClickNotice = false;
    if (active && active->IsButtonDown(button))
    {
        releasedOn = active->GetWidget();
        active->MouseButtonUp(button, position);
        if (active->TakesGesture(EGestureType::Drag) && button == 0)
        {
            // The tap recognizer delivers this click.
            noClickNotice = true;
        }
        else if (releasedOn == under || active->IsGestureActive(EGestureType::Grab))
        {
            if (active->IsGestureActive(EGestureType::Grab) ||
                (active->TakesGesture(EGestureType::Grab) && button == 0))
            {
                GrabClick(position, button, modifiers, false);
                noClickNotice = true;
            }
            else
            {
                active->MouseClick(button, position);
                clicked = releasedOn;
            }
        }
    }
    if (m_activeWidgetProxy && m_activeWidgetProxy->IsIdle())
        DropActiveProxy();
    const int32_t key = ButtonKey(button);
    const auto listeners = Snapshot(m_listeners);
    for (const auto& listener : listeners)
        listener->OnListenerMouseButtonUp(releasedOn, position, key);
    if (!noClickNotice)
        for (const auto& listener : listeners)
            listener->OnListenerClick(clicked, position, key, modifiers);
}

void CWidgetsInputManager::OnMouseWheel(const vec2& position, float delta, uint32_t modifiers)
{
    const std::shared_ptr<CWidget> target =
        m_activeWidgetProxy ? m_activeWidgetProxy->GetWidget() : WidgetAt(position);
    if (target)
        target->HandleMouseWheel(delta, modifiers);
    for (const auto& listener : Snapshot(m_listeners))
        listener->OnListenerMouseWheel(target, delta, modifiers);
}

void CWidgetsInputManager::OnTap(int32_t sequenceId, const vec2& position)
{
    if (sequenceId == MOUSE_SEQUENCE_ID)
    {
        const std::shared_ptr<CInputEventsProxy> active = m_activeWidgetProxy;
        if (!active || !active->TakesGesture(EGestureType::Drag))
            return;
        const uint32_t modifiers = Modifiers();
        if (active->TakesGesture(EGestureType::Grab))
        {
            GrabClick(position, 0, modifiers, false);
            return;
        }
        active->MouseClick(0, position);
        const std::shared_ptr<CWidget> widget = active->GetWidget();
        for (const auto& listener : Snapshot(m_listeners))
            listener->OnListenerClick(widget, position, ButtonKey(0), modifiers);
        return;
    }
    const std::shared_ptr<CInputEventsProxy> proxy = ProxyFor(sequenceId);
    const std::shared_ptr<CWidget> tapped = proxy ? proxy->GetWidget() : nullptr;
    const std::shared_ptr<CWidget> heldBefore = m_touchGrabManager->GetHeldWidget();
    if (m_touchGrabManager->HandleTap(tapped, position))
    {
        SGrabGestureEventInfo grab;
        grab.device = kInputDeviceTouch;
        grab.type = EGestureType::Grab;
        grab.position = position;
        grab.time = Util::GetTimeMilliseconds();
        std::shared_ptr<CWidget> told;
        if (const std::shared_ptr<CWidget> held = m_touchGrabManager->GetHeldWidget())
        {
            grab.state = EGestureState::Began;
            grab.underWidget = held;
            told = held;
        }
        else
        {
            grab.state = EGestureState::Ended;
            grab.dropTarget = tapped;
            grab.underWidget = tapped;
            told = heldBefore;
        }
        for (const auto& listener : SequenceListeners(sequenceId))
            listener->OnListenerGestureBegan(told, &grab);
        return;
    }
    if (proxy && proxy->TakesGesture(EGestureType::Tap))
        proxy->Tap(position);
    for (const auto& listener : SequenceListeners(sequenceId))
        listener->OnListenerTap(tapped, position);
}

void CWidgetsInputManager::OnGestureBegan(int32_t sequenceId, SGestureEventInfo* gesture)
{
    gesture->time = Util::GetTimeMilliseconds();
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::OnGestureUpdated(int32_t sequenceId, SGestureEventInfo* gesture)
{
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::OnGestureEnded(int32_t sequenceId, SGestureEventInfo* gesture)
{
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::OnGestureCancelled(int32_t sequenceId, SGestureEventInfo* gesture)
{
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::OnGestureRecognized(int32_t sequenceId, SGestureEventInfo* gesture)
{
    gesture->time = Util::GetTimeMilliseconds();
    SendGestureEvent(sequenceId, gesture);
}

void CWidgetsInputManager::OnGestureFailed(int32_t sequenceId, SGestureEventInfo* gesture)
{
    const std::shared_ptr<CInputEventsProxy> proxy = ProxyFor(sequenceId);
    if (proxy && proxy->TakesGesture(gesture->type))
        proxy->OnGestureEvent(gesture);
}

void CWidgetsInputManager::SendGestureEvent(int32_t sequenceId, SGestureEventInfo* gesture)
{
    const bool mouse = sequenceId == MOUSE_SEQUENCE_ID;
    gesture->device = mouse ? kInputDeviceMouse : kInputDeviceTouch;
    const std::shared_ptr<CInputEventsProxy> proxy = ProxyFor(sequenceId);
    const bool takes = proxy && (proxy->TakesGesture(gesture->type) || proxy->IsGestureActive(gesture->type));

    if (!mouse && (gesture->type == EGestureType::Drag || gesture->type == EGestureType::Pinch))
    {
        const std::shared_ptr<CWidget> start = takes ? proxy->GetWidget() : nullptr;
        const std::shared_ptr<CWidget> held = m_touchGrabManager->GetHeldWidget();
        if (m_touchGrabManager->HandleGesture(gesture, start))
        {
            SGrabGestureEventInfo released;
            released.device = kInputDeviceTouch;
            released.type = EGestureType::Grab;
            released.state = EGestureState::Cancelled;
            if (held)
                released.position = held->GetPositionAbsolute();
            for (const auto& listener : SequenceListeners(sequenceId))
                listener->OnListenerGestureBegan(held, &released);
        }
    }

    if (mouse && gesture->type == EGestureType::Drag && proxy && proxy->GetWidget() &&
        proxy->IsGestureActive(EGestureType::Grab))
    {
        // A click-grab in progress swallows the mouse drag; the drag's end
        // finishes the grab.
        if (gesture->state == EGestureState::Ended)
            GrabClick(gesture->position, 0, Modifiers(), false);
        return;
    }

    bool fastGrab = false;
    if (mouse && gesture->type == EGestureType::Drag && gesture->state == EGestureState::Ended && proxy &&
        (proxy->GetInputOptions() & 1) == 0 && proxy->IsGestureActive(EGestureType::Drag) &&
        proxy->TakesGesture(EGestureType::Grab))
    {
        const auto* drag = static_cast<const SDragGestureEventInfo*>(gesture);
        const float dx = drag->position.x - drag->startPosition.x;
        const float dy = drag->position.y - drag->startPosition.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const uint32_t elapsed = Util::GetTimeMilliseconds() - gesture->time;
        if (distance < kFastGrabDistance && elapsed < kFastGrabMilliseconds)
        {
            gesture->state = EGestureState::Cancelled;
            fastGrab = true;
        }
    }

    std::shared_ptr<CWidget> widget;
    if (proxy && (proxy->TakesGesture(gesture->type) || proxy->IsGestureActive(gesture->type)))
    {
        proxy->OnGestureEvent(gesture);
        widget = proxy->GetWidget();
    }

    const auto listeners = SequenceListeners(sequenceId);
    for (const auto& listener : listeners)
    {
        switch (gesture->state)
        {
        case EGestureState::Recognized:
            listener->OnListenerGestureRecognized(widget, gesture);
            break;
        case EGestureState::Began:
            listener->OnListenerGestureBegan(widget, gesture);
            break;
        case EGestureState::Updated:
            listener->OnListenerGestureUpdated(widget, gesture);
            break;
        case EGestureState::Ended:
            listener->OnListenerGestureEnded(widget, gesture);
            break;
        case EGestureState::Cancelled:
            listener->OnListenerGestureCancelled(widget, gesture);
            break;
        default:
            break;
        }
    }

    if (fastGrab)
    {
        GrabClick(gesture->position, 0, Modifiers(), true);
        OX_LOG_INFO("ox::CWidgetsInputManager::SendGestureEvent", 1, "FAST GRAB");
    }
}

void CWidgetsInputManager::GrabClick(const vec2& position, int32_t button, uint32_t modifiers, bool fastGrab)
{
    const int32_t buttonValue = button == -1 ? 3 : button == 1 ? 1 : button == 2 ? 2 : 0;
    OX_ASSERT(m_activeWidgetProxy);
    const std::shared_ptr<CInputEventsProxy> active = m_activeWidgetProxy;
    if (active && active->IsGestureActive(EGestureType::Grab))
    {
        m_clickGrabInfo.button = buttonValue;
        m_clickGrabInfo.state = EGestureState::Ended;
        m_clickGrabInfo.position = position;
        m_clickGrabInfo.modifiers = modifiers;
        m_clickGrabInfo.doNotDrop = false;
        OnGestureEnded(MOUSE_SEQUENCE_ID, &m_clickGrabInfo);
        m_clickGrabInfo.doNotDrop = false;
        return;
    }
    m_clickGrabInfo = SGrabGestureEventInfo{};
    m_clickGrabInfo.button = buttonValue;
    m_clickGrabInfo.type = EGestureType::Grab;
    m_clickGrabInfo.state = EGestureState::Began;
    m_clickGrabInfo.position = position;
    m_clickGrabInfo.modifiers = modifiers;
    m_clickGrabInfo.fastGrab = fastGrab;
    OnGestureBegan(MOUSE_SEQUENCE_ID, &m_clickGrabInfo);
}

void CWidgetsInputManager::OnIdleTick(uint32_t)
{
    const std::shared_ptr<IInput> input = InputObject();
    if (!input || input->GetActiveDevice() == kInputDeviceTouch)
        return;
    const vec2 position = input->GetPointerPosition();
    const std::shared_ptr<CWidget> under = WidgetAt(position);
    const std::shared_ptr<CWidget> activeWidget =
        m_activeWidgetProxy ? m_activeWidgetProxy->GetWidget() : nullptr;
    if (under != activeWidget)
        OnMouseMove(position, input->GetModifiers());
}

void CWidgetsInputManager::OnGamepadConnected(int32_t padId)
{
    m_connectedGamepads.push_back(padId);
    for (const auto& listener : Snapshot(m_gamepadListeners))
        listener->OnListenerGamepadConnected(padId);
}

void CWidgetsInputManager::OnGamepadDisconnected(int32_t padId)
{
    m_connectedGamepads.erase(std::remove(m_connectedGamepads.begin(), m_connectedGamepads.end(), padId),
                              m_connectedGamepads.end());
    for (const auto& listener : Snapshot(m_gamepadListeners))
        listener->OnListenerGamepadDisconnected(padId);
}

void CWidgetsInputManager::OnGamepadButtonDown(int32_t padId, int32_t button)
{
    bool handled = false;
    for (const auto& listener : Snapshot(m_gamepadListeners))
        handled |= listener->OnListenerGamepadButtonDown(padId, button, handled);
}

void CWidgetsInputManager::OnGamepadButtonUp(int32_t padId, int32_t button)
{
    bool handled = false;
    for (const auto& listener : Snapshot(m_gamepadListeners))
        handled |= listener->OnListenerGamepadButtonUp(padId, button, handled);
}

void CWidgetsInputManager::OnGamepadTrigger(int32_t padId, int32_t trigger, float value)
{
    for (const auto& listener : Snapshot(m_gamepadListeners))
        listener->OnListenerGamepadTrigger(padId, trigger, value);
}

void CWidgetsInputManager::OnGamepadStick(int32_t padId, int32_t stick, const vec2& position)
{
    for (const auto& listener : Snapshot(m_gamepadListeners))
        listener->OnListenerGamepadStick(padId, stick, position);
}

void CWidgetsInputManager::SetHierarchy(const std::shared_ptr<IHierarchy>& hierarchy)
{
    if (GetHierarchy() != hierarchy)
    {
        Reset();
        m_hierarchy = hierarchy;
    }
}

void CWidgetsInputManager::AddInputListener(const std::shared_ptr<CHierarchyObject>& listener,
                                            const CGestureTypeSet& gestureTypes)
{
    m_listeners.push_back(listener);
    m_listenerGestureTypes[listener] = gestureTypes;
}

void CWidgetsInputManager::RemoveInputListener(const std::shared_ptr<CHierarchyObject>& listener)
{
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [&](const std::weak_ptr<CHierarchyObject>& l)
                                     { return l.lock() == listener; }),
                      m_listeners.end());
    m_listenerGestureTypes.erase(listener);
}

void CWidgetsInputManager::AddGamepadListener(const std::shared_ptr<CHierarchyObject>& listener)
{
    ScopedLock lock(m_gamepadMutex);
    const bool present =
        std::any_of(m_gamepadListeners.begin(), m_gamepadListeners.end(),
                    [&](const std::weak_ptr<CHierarchyObject>& l) { return l.lock() == listener; });
    if (!present)
        m_gamepadListeners.push_back(listener);
    const std::vector<int32_t> pads = m_connectedGamepads;
    for (int32_t pad : pads)
        listener->OnListenerGamepadConnected(pad);
}

void CWidgetsInputManager::RemoveGamepadListener(const std::shared_ptr<CHierarchyObject>& listener)
{
    ScopedLock lock(m_gamepadMutex);
    m_gamepadListeners.erase(std::remove_if(m_gamepadListeners.begin(), m_gamepadListeners.end(),
                                            [&](const std::weak_ptr<CHierarchyObject>& l)
                                            { return l.lock() == listener; }),
                             m_gamepadListeners.end());
}

bool CWidgetsInputManager::GrabWidget(const std::shared_ptr<CWidget>& widget, bool touch)
{
    if (!widget || !MakeProxy(widget, kInputDeviceMouse)->TakesGesture(EGestureType::Grab))
        return false;
    m_pendingGrabWidget = widget;
    m_pendingGrabTouch = touch;
    return true;
}

void CWidgetsInputManager::RequestReset()
{
    m_resetRequested = true;
    m_pendingGrabWidget.reset();
    m_touchGrabManager->Reset();
}

void CWidgetsInputManager::DropHeldObjects()
{
    for (const auto& object : TreeObjects())
        if (auto* minigame = dynamic_cast<CBaseMinigame*>(object.get()); minigame && minigame->IsActive())
            minigame->DropHoldObject();
}

void CWidgetsInputManager::ReleaseWidget(const std::shared_ptr<CWidget>& widget)
{
    if (m_inFrame || !widget)
        return;
    m_touchGrabManager->ReleaseWidget(widget, true);
    if (SameWidget(m_activeWidgetProxy, widget))
        DropActiveProxy();
    for (int32_t sequenceId : m_sequences)
    {
        if (SameWidget(ProxyFor(sequenceId), widget) && sequenceId != MOUSE_SEQUENCE_ID)
        {
            RemoveSequence(sequenceId);
            break;
        }
    }
}

void CWidgetsInputManager::Reset()
{
    if (m_inFrame)
    {
        RequestReset();
        return;
    }
    DropActiveProxy();
    while (!m_sequences.empty())
        RemoveSequence(*m_sequences.begin());
    m_touchGrabManager->Reset();
}

void CWidgetsInputManager::EndFrame()
{
    m_inFrame = false;
    if (m_resetRequested)
    {
        Reset();
        m_resetRequested = false;
    }
    if (!m_pendingGrabWidget)
        return;
    const std::shared_ptr<CWidget> widget = m_pendingGrabWidget;
    m_inFrame = true;
    const vec2 position = widget->GetPositionAbsolute();
    if (m_pendingGrabTouch)
    {
        auto input = std::dynamic_pointer_cast<CNewInput>(InputObject());
        if (input)
        {
            CInputState& state = input->GetInputState();
            state.Reset(false);
            if (const std::shared_ptr<CGestureSequence> sequence =
                    state.CreateSequenceForWidget(widget, m_self.lock()))
            {
                STouchEventInfo touch;
                touch.touchId = 0;
                touch.position = position;
                touch.time = Util::GetTimeMilliseconds();
                touch.phase = ETouchPhase::Began;
                sequence->AddTouchEvent(touch);
                touch.phase = ETouchPhase::Ended;
                sequence->AddTouchEvent(touch);
            }
        }
    }
    else
    {
        const std::shared_ptr<CWidget> previous =
            m_activeWidgetProxy ? m_activeWidgetProxy->GetWidget() : nullptr;
        DropActiveProxy();
        m_activeWidgetProxy = MakeProxy(widget, kInputDeviceMouse);
        m_activeWidgetProxy->MouseEnter(previous, position);
        GrabClick(position, 0, 0, false);
    }
    m_inFrame = false;
    m_pendingGrabWidget.reset();
}

int32_t CWidgetsInputManager::CreateSequence(const vec2& position, bool mouse, bool platformGesture)
{
    const int32_t id = mouse ? MOUSE_SEQUENCE_ID : platformGesture ? PLATFORM_SEQUENCE_ID : TOUCH_SEQUENCE_ID;
    if (m_sequences.count(id))
        return id;
    m_sequences.insert(id);
    if (const std::shared_ptr<CWidget> under = WidgetAt(position); under && !mouse)
        m_sequenceProxies[id] = MakeProxy(under, kInputDeviceTouch);
    m_sequenceListeners[id] = m_listeners;
    return id;
}

int32_t CWidgetsInputManager::CreateSequenceForWidget(const std::shared_ptr<CWidget>& widget, bool mouse)
{
    const int32_t id = mouse ? MOUSE_SEQUENCE_ID : TOUCH_SEQUENCE_ID;
    if (m_sequences.count(id))
        return id;
    m_sequences.insert(id);
    if (widget && !mouse)
        m_sequenceProxies[id] = MakeProxy(widget, kInputDeviceMouse);
    m_sequenceListeners[id] = m_listeners;
    return id;
}

bool CWidgetsInputManager::CanStartSecondDrag(int32_t sequenceId, const vec2& position)
{
    if (!m_sequences.count(sequenceId))
        return false;
    std::shared_ptr<CInputEventsProxy>& slot =
        sequenceId == MOUSE_SEQUENCE_ID ? m_activeWidgetProxy : m_sequenceProxies[sequenceId];
    const std::shared_ptr<CWidget> under = WidgetAt(position);
    if (under && SameWidget(slot, under))
        return true;
    std::shared_ptr<CInputEventsProxy> replaced = std::move(slot);
    slot = under ? MakeProxy(under, kInputDeviceMouse) : nullptr;
    replaced.reset();
    return true;
}

void CWidgetsInputManager::GetGestureTypesForSequenceId(int32_t sequenceId, CGestureTypeSet& types)
{
    if (sequenceId != TOUCH_SEQUENCE_ID && sequenceId != MOUSE_SEQUENCE_ID)
        OX_ASSERT_HANDLER(__FILE__, __LINE__, __func__,
                          "sequenceId == 123 || sequenceId == MOUSE_SEQUENCE_ID");
    const std::shared_ptr<CInputEventsProxy> proxy = ProxyFor(sequenceId);
    types = proxy ? proxy->GetGestureTypes() : CGestureTypeSet{};
    for (const auto& listener : SequenceListeners(sequenceId))
    {
        const auto found = m_listenerGestureTypes.find(listener);
        if (found != m_listenerGestureTypes.end())
            found->second.ForEach([&](EGestureType type) { types.Insert(type); });
    }
    if (sequenceId == MOUSE_SEQUENCE_ID)
        types.Erase(EGestureType::Grab);
    m_filter.FilterGestureTypes(proxy ? proxy->GetWidget() : nullptr, types);
}

void CWidgetsInputManager::RemoveSequence(int32_t sequenceId)
{
    m_sequences.erase(sequenceId);
    m_sequenceListeners.erase(sequenceId);
    const auto found = m_sequenceProxies.find(sequenceId);
    if (found != m_sequenceProxies.end())
    {
        const std::shared_ptr<CInputEventsProxy> removed = std::move(found->second);
        m_sequenceProxies.erase(found);
    }
}

void CWidgetsInputManager::GetActiveGestures(std::vector<std::shared_ptr<SActiveGesturesInfo>>& gestures)
{
    const auto add = [&](const std::shared_ptr<CInputEventsProxy>& proxy)
    {
        if (!proxy || proxy->IsIdle())
            return;
        auto info = std::make_shared<SActiveGesturesInfo>();
        if (proxy->GetActiveGestures(*info))
            gestures.push_back(std::move(info));
    };
    for (const auto& [id, proxy] : m_sequenceProxies)
        add(proxy);
    add(m_activeWidgetProxy);
}

void CWidgetsInputManager::SetTouchDragTarget(const std::shared_ptr<CWidget>& widget)
{
    if (const std::shared_ptr<CTouchDragProxy> proxy = m_touchGrabManager->GetDragProxy())
        proxy->SetTarget(widget);
}
} // namespace ox
