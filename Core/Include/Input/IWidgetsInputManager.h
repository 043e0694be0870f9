#pragma once

// The widgets input manager: it receives the input state's events and routes
// them to widgets and input listeners, and offers its services to the rest of
// the engine. The input state also drives its frame and its gesture sequences.

#include "Input/GestureTypes.h"
#include "Input/IHighInputEventsListener.h"
#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class CHierarchyObject;
class CWidget;
class IActiveWidgetsFilter;
class IHierarchy;
struct SActiveGesturesInfo;

class IWidgetsInputManager : public IHighInputEventsListener
{
public:
    virtual IActiveWidgetsFilter* GetActiveWidgetsFilter() = 0;
    // A different hierarchy resets the manager and is kept weakly.
    virtual void SetHierarchy(const std::shared_ptr<IHierarchy>& hierarchy) = 0;
    virtual std::shared_ptr<IHierarchy> GetHierarchy() = 0;
    virtual void AddInputListener(const std::shared_ptr<CHierarchyObject>& listener,
                                  const CGestureTypeSet& gestureTypes) = 0;
    virtual void RemoveInputListener(const std::shared_ptr<CHierarchyObject>& listener) = 0;
    virtual void AddGamepadListener(const std::shared_ptr<CHierarchyObject>& listener) = 0;
    virtual void RemoveGamepadListener(const std::shared_ptr<CHierarchyObject>& listener) = 0;
    // The grab happens at the next EndFrame; false when the widget takes no Grab.
    virtual bool GrabWidget(const std::shared_ptr<CWidget>& widget, bool touch) = 0;
    virtual void RequestReset() = 0;
    virtual void DropHeldObjects() = 0;
    // Forgets a widget that goes away.
    virtual void ReleaseWidget(const std::shared_ptr<CWidget>& widget) = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void Reset() = 0;
    virtual int32_t CreateSequence(const vec2& position, bool mouse, bool platformGesture) = 0;
    virtual int32_t CreateSequenceForWidget(const std::shared_ptr<CWidget>& widget, bool mouse) = 0;
    virtual bool CanStartSecondDrag(int32_t sequenceId, const vec2& position) = 0;
    virtual void GetGestureTypesForSequenceId(int32_t sequenceId, CGestureTypeSet& types) = 0;
    virtual bool HasSequence(int32_t sequenceId) = 0;
    virtual void RemoveSequence(int32_t sequenceId) = 0;
    // The input debug overlay; true when the developer flags asked for it.
    virtual bool DrawDebugInfo() = 0;
    virtual void GetActiveGestures(std::vector<std::shared_ptr<SActiveGesturesInfo>>& gestures) = 0;
    virtual void SetTouchDragTarget(const std::shared_ptr<CWidget>& widget) = 0;
};
} // namespace ox
