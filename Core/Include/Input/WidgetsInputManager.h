#pragma once

// The widgets input manager: it turns the input state's events into calls on
// widgets. It finds the widget under the pointer through the hierarchy, keeps
// one input events proxy per widget being hovered or touched, turns button
// presses into clicks and click-grabs, forwards recognised gestures to the
// right proxy, and tells the registered input and game-pad listeners. It owns
// the active widgets filter and the touch grab manager.

#include "Input/ActiveWidgetsFilter.h"
#include "Input/IWidgetsInputManager.h"
#include "Threading/Mutex.h"

#include <map>
#include <set>

namespace ox
{
class CInputEventsProxy;
class CTouchGrabManager;

class CWidgetsInputManager : public IWidgetsInputManager
{
public:
    // The manager with its weak self pointer set.
    static std::shared_ptr<CWidgetsInputManager> Create();
    CWidgetsInputManager();
    ~CWidgetsInputManager() override;

    void OnInputDeviceChanged(int32_t oldDevice, int32_t newDevice) override;
    void OnKeyDown(int32_t key, uint32_t modifiers) override;
    void OnKeyUp(int32_t key, uint32_t modifiers) override;
    void OnChar(uint32_t character) override;
    void OnMouseButtonDown(const vec2& position, int32_t button, uint32_t modifiers) override;
    void OnMouseButtonUp(const vec2& position, int32_t button, uint32_t modifiers) override;
    void OnMouseMove(const vec2& position, uint32_t modifiers) override;
    void OnMouseWheel(const vec2& position, float delta, uint32_t modifiers) override;
    void OnTap(int32_t sequenceId, const vec2& position) override;
    void OnGestureBegan(int32_t sequenceId, SGestureEventInfo* gesture) override;
    void OnGestureUpdated(int32_t sequenceId, SGestureEventInfo* gesture) override;
    void OnGestureEnded(int32_t sequenceId, SGestureEventInfo* gesture) override;
    void OnGestureCancelled(int32_t sequenceId, SGestureEventInfo* gesture) override;
    void OnGestureRecognized(int32_t sequenceId, SGestureEventInfo* gesture) override;
    void OnGestureFailed(int32_t sequenceId, SGestureEventInfo* gesture) override;
    void OnIdleTick(uint32_t now) override;
    void OnGamepadConnected(int32_t padId) override;
    void OnGamepadDisconnected(int32_t padId) override;
    void OnGamepadButtonDown(int32_t padId, int32_t button) override;
    void OnGamepadButtonUp(int32_t padId, int32_t button) override;
    void OnGamepadTrigger(int32_t padId, int32_t trigger, float value) override;
    void OnGamepadStick(int32_t padId, int32_t stick, const vec2& position) override;

    IActiveWidgetsFilter* GetActiveWidgetsFilter() override { return &m_filter; }
    void SetHierarchy(const std::shared_ptr<IHierarchy>& hierarchy) override;
    std::shared_ptr<IHierarchy> GetHierarchy() override { return m_hierarchy.lock(); }
    void AddInputListener(const std::shared_ptr<CHierarchyObject>& listener,
                          const CGestureTypeSet& gestureTypes) override;
    void RemoveInputListener(const std::shared_ptr<CHierarchyObject>& listener) override;
    void AddGamepadListener(const std::shared_ptr<CHierarchyObject>& listener) override;
    void RemoveGamepadListener(const std::shared_ptr<CHierarchyObject>& listener) override;
    bool GrabWidget(const std::shared_ptr<CWidget>& widget, bool touch) override;
    void RequestReset() override;
    void DropHeldObjects() override;
    void ReleaseWidget(const std::shared_ptr<CWidget>& widget) override;
    void BeginFrame() override { m_inFrame = true; }
    void EndFrame() override;
    void Reset() override;
    int32_t CreateSequence(const vec2& position, bool mouse, bool platformGesture) override;
    int32_t CreateSequenceForWidget(const std::shared_ptr<CWidget>& widget, bool mouse) override;
    bool CanStartSecondDrag(int32_t sequenceId, const vec2& position) override;
    void GetGestureTypesForSequenceId(int32_t sequenceId, CGestureTypeSet& types) override;
    bool HasSequence(int32_t sequenceId) override { return m_sequences.count(sequenceId) != 0; }
    void RemoveSequence(int32_t sequenceId) override;
    bool DrawDebugInfo() override;
    void GetActiveGestures(std::vector<std::shared_ptr<SActiveGesturesInfo>>& gestures) override;
    void SetTouchDragTarget(const std::shared_ptr<CWidget>& widget) override;

    const std::shared_ptr<CTouchGrabManager>& GetTouchGrabManager() const { return m_touchGrabManager; }
    const std::shared_ptr<CInputEventsProxy>& GetActiveWidgetProxy() const { return m_activeWidgetProxy; }

    // Fills the hierarchy's hooks with this manager's filter, widget release
    // and pointer test (held weakly); Uninstall clears them.
    void InstallHierarchyHooks();
    static void UninstallHierarchyHooks();

private:
    using ListenerList = std::vector<std::weak_ptr<CHierarchyObject>>;

    void SendGestureEvent(int32_t sequenceId, SGestureEventInfo* gesture);
    void GrabClick(const vec2& position, int32_t button, uint32_t modifiers, bool fastGrab);
    std::shared_ptr<CWidget> WidgetAt(const vec2& point);
    std::shared_ptr<CInputEventsProxy> MakeProxy(const std::shared_ptr<CWidget>& widget, int32_t device);
    std::shared_ptr<CInputEventsProxy> ProxyFor(int32_t sequenceId);
    // Live listeners in order; expired and finalised ones leave the list.
    static std::vector<std::shared_ptr<CHierarchyObject>> Snapshot(ListenerList& list);
    std::vector<std::shared_ptr<CHierarchyObject>> SequenceListeners(int32_t sequenceId);
    // Empties the active proxy before the proxy goes (its destructor calls
    // widget handlers that may reach back into this manager).
    void DropActiveProxy();
    // Every object of the tree, root first.
    std::vector<std::shared_ptr<CHierarchyObject>> TreeObjects();
    uint32_t Modifiers() const;
    int32_t ButtonKey(int32_t button) const;
    void DrawProxyLines(CInputEventsProxy& proxy, int32_t sequenceId);

    std::weak_ptr<CWidgetsInputManager> m_self;
    Mutex m_gamepadMutex;
    CActiveWidgetsFilter m_filter;
    ListenerList m_listeners;
    ListenerList m_gamepadListeners;
    std::map<std::weak_ptr<CHierarchyObject>, CGestureTypeSet,
             std::owner_less<std::weak_ptr<CHierarchyObject>>>
        m_listenerGestureTypes;
    std::set<int32_t> m_sequences;
    std::map<int32_t, ListenerList> m_sequenceListeners;
    std::map<int32_t, std::shared_ptr<CInputEventsProxy>> m_sequenceProxies;
    std::weak_ptr<IHierarchy> m_hierarchy;
    std::shared_ptr<CInputEventsProxy> m_activeWidgetProxy;
    SGrabGestureEventInfo m_clickGrabInfo;
    bool m_resetRequested = false;
    std::shared_ptr<CWidget> m_pendingGrabWidget;
    bool m_pendingGrabTouch = false;
    bool m_inFrame = false;
    std::shared_ptr<CTouchGrabManager> m_touchGrabManager;
    std::vector<int32_t> m_connectedGamepads;
};
} // namespace ox
