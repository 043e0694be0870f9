#pragma once

// A stand-in widgets input manager until widget input exists: it keeps the
// open sequence ids and answers the gesture kinds it was given; every other
// notification is ignored.

#include "Input/IWidgetsInputManager.h"

#include <set>

namespace ox
{
class CWidgetsInputManager : public IWidgetsInputManager
{
public:
    // The gesture kinds every new sequence gets.
    void SetGestureTypes(const CGestureTypeSet& types) { m_gestureTypes = types; }
    // The answer to a second drag's request to start.
    void SetSecondDragAllowed(bool allowed) { m_secondDragAllowed = allowed; }

    void OnInputDeviceChanged(int32_t, int32_t) override {}
    void OnKeyDown(int32_t, uint32_t) override {}
    void OnKeyUp(int32_t, uint32_t) override {}
    void OnChar(uint32_t) override {}
    void OnMouseButtonDown(const vec2&, int32_t, uint32_t) override {}
    void OnMouseButtonUp(const vec2&, int32_t, uint32_t) override {}
    void OnMouseMove(const vec2&, uint32_t) override {}
    void OnMouseWheel(const vec2&, float, uint32_t) override {}
    void OnTap(int32_t, const vec2&) override {}
    void OnGestureBegan(int32_t, SGestureEventInfo*) override {}
    void OnGestureUpdated(int32_t, SGestureEventInfo*) override {}
    void OnGestureEnded(int32_t, SGestureEventInfo*) override {}
    void OnGestureCancelled(int32_t, SGestureEventInfo*) override {}
    void OnGestureRecognized(int32_t, SGestureEventInfo*) override {}
    void OnGestureFailed(int32_t, SGestureEventInfo*) override {}
    void OnIdleTick(uint32_t) override {}
    void OnGamepadConnected(int32_t) override {}
    void OnGamepadDisconnected(int32_t) override {}
    void OnGamepadButtonDown(int32_t, int32_t) override {}
    void OnGamepadButtonUp(int32_t, int32_t) override {}
    void OnGamepadTrigger(int32_t, int32_t, float) override {}
    void OnGamepadStick(int32_t, int32_t, const vec2&) override {}

    IActiveWidgetsFilter* GetActiveWidgetsFilter() override { return nullptr; }
    void SetHierarchy(const std::shared_ptr<IHierarchy>& hierarchy) override;
    std::shared_ptr<IHierarchy> GetHierarchy() override { return m_hierarchy.lock(); }
    void AddInputListener(const std::shared_ptr<CHierarchyObject>&, const CGestureTypeSet&) override {}
    void RemoveInputListener(const std::shared_ptr<CHierarchyObject>&) override {}
    void AddGamepadListener(const std::shared_ptr<CHierarchyObject>&) override {}
    void RemoveGamepadListener(const std::shared_ptr<CHierarchyObject>&) override {}
    bool GrabWidget(const std::shared_ptr<CWidget>&, bool) override { return false; }
    void RequestReset() override {}
    void DropHeldObjects() override {}
    void ReleaseWidget(const std::shared_ptr<CWidget>&) override {}
    void BeginFrame() override {}
    void EndFrame() override {}
    void Reset() override {}
    int32_t CreateSequence(const vec2& position, bool mouse, bool platformGesture) override;
    int32_t CreateSequenceForWidget(const std::shared_ptr<CWidget>& widget, bool mouse) override;
    bool CanStartSecondDrag(int32_t, const vec2&) override { return m_secondDragAllowed; }
    void GetGestureTypesForSequenceId(int32_t sequenceId, CGestureTypeSet& types) override;
    bool HasSequence(int32_t sequenceId) override { return m_sequences.count(sequenceId) != 0; }
    void RemoveSequence(int32_t sequenceId) override { m_sequences.erase(sequenceId); }
    bool DrawDebugInfo() override { return false; }
    void GetActiveGestures(std::vector<std::shared_ptr<SActiveGesturesInfo>>&) override {}
    void SetTouchDragTarget(const std::shared_ptr<CWidget>&) override {}

private:
    std::weak_ptr<IHierarchy> m_hierarchy;
    std::set<int32_t> m_sequences;
    CGestureTypeSet m_gestureTypes;
    bool m_secondDragAllowed = false;
};
} // namespace ox
