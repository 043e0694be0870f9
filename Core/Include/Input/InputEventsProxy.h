#pragma once

// Stands between the widgets input manager and one widget for as long as one
// pointer or touch sequence deals with it. It remembers what the widget has
// been told (hover, buttons, gestures in progress, what it is dragged over)
// and keeps the widget's calls balanced, also when the widget, the pointer or
// the sequence goes away midway: its destructor cancels whatever is open.

#include "Input/GestureTypes.h"
#include "Utilities/MathTypes.h"

#include <array>
#include <memory>

namespace ox
{
class CWidget;
class IActiveWidgetsFilter;

// A widget and the gesture kinds in progress on it.
struct SActiveGesturesInfo
{
    std::shared_ptr<CWidget> widget;
    CGestureTypeSet gestures;
};

class CInputEventsProxy
{
public:
    static constexpr int kGestureKinds = 25;

    // The filter is the manager's: dragged and grabbed widgets are marked
    // used in it.
    CInputEventsProxy(const std::shared_ptr<CWidget>& widget, int32_t device, IActiveWidgetsFilter* filter);
    ~CInputEventsProxy();
    CInputEventsProxy(const CInputEventsProxy&) = delete;
    CInputEventsProxy& operator=(const CInputEventsProxy&) = delete;

    // The widget while it lives and is not finalised; otherwise the state is
    // reset and the answer is empty.
    std::shared_ptr<CWidget> GetWidget();
    bool TakesGesture(EGestureType type) const { return m_gestureTypes.Contains(type); }
    bool IsGestureActive(EGestureType type);
    bool IsGestureFailed(EGestureType type) const;
    bool IsButtonDown(int32_t button);
    bool IsOver();
    bool IsDragOver();
    bool IsIdle();
    bool GetActiveGestures(SActiveGesturesInfo& info);
    int32_t GetInputOptions() const { return m_inputOptions; }
    int32_t GetDragOverKind() const { return m_dragOverKind; }
    const CGestureTypeSet& GetGestureTypes() const { return m_gestureTypes; }
    const SGrabGestureEventInfo& GetLastGrabInfo() const { return m_lastGrabInfo; }
    const SDragGestureEventInfo& GetLastDragInfo() const { return m_lastDragInfo; }
    const std::shared_ptr<CInputEventsProxy>& GetDragOverProxy() const { return m_dragOverProxy; }

    void MouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position);
    void MouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position);
    void MouseMoveOver(const vec2& position);
    void MouseButtonDown(int32_t button, const vec2& position);
    void MouseButtonUp(int32_t button, const vec2& position);
    void MouseClick(int32_t button, const vec2& position);
    void Tap(const vec2& position);

    void OnGestureEvent(SGestureEventInfo* gesture);

    // On the proxy of the widget under a dragged one.
    void DraggedOverEnter(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* gesture);
    void DraggedOverMove(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* gesture);
    void DraggedOverLeave(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* gesture);
    void DraggedOverDrop(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* gesture);

    // Cancels everything still open on the widget.
    void CancelAll();

private:
    void ResetState();
    void SendDragGestureEventToWidget(SDragGestureEventInfo* drag);
    void SendGrabGestureEventToWidget(SGrabGestureEventInfo* grab);
    void SendPinchGestureEventToWidget(SPinchGestureEventInfo* pinch);
    void SendRotationGestureEventToWidget(SRotationGestureEventInfo* rotation);
    void SendGenericGestureEventToWidget(SGestureEventInfo* gesture);
    // The start, update, end and cancel entries of a gesture that has no
    // dragged-over side.
    // The entries take the record by reference or, for gestures, by pointer.
    template <class TRecord, class TArg>
    void RunPhases(TRecord& record, size_t kind, CWidget& widget, void (CWidget::*start)(TArg),
                   void (CWidget::*update)(TArg), void (CWidget::*end)(TArg), void (CWidget::*cancel)(TArg));
    void UpdateDragOver(const std::shared_ptr<CWidget>& under, SGestureEventInfo* gesture);
    void OverWidgetDrop(const std::shared_ptr<CWidget>& under, SGestureEventInfo* gesture);
    void CancelDragOver(SGestureEventInfo* gesture);
    // The widget under a point in the widget's own hierarchy.
    std::shared_ptr<CWidget> WidgetUnder(CWidget& widget, const vec2& point) const;
    void UseWidget(const std::shared_ptr<CWidget>& widget, bool used);
    // Checks the dragged-over preconditions: the drag or grab record and,
    // unless entering, the widget it is over.
    bool CheckDragOver(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* gesture,
                       bool entering) const;

    std::weak_ptr<CWidget> m_widget;
    std::array<bool, kGestureKinds> m_gestureActive{};
    std::array<bool, kGestureKinds> m_gestureBegun{};
    std::array<bool, kGestureKinds> m_gestureFailed{};
    bool m_isOver = false;
    bool m_isDragOver = false;
    int32_t m_dragOverKind = 1;
    std::array<bool, 3> m_buttonDown{};
    std::array<vec2, 3> m_buttonDownPosition{};
    SDragGestureEventInfo m_lastDragInfo;
    SGrabGestureEventInfo m_lastGrabInfo;
    SPinchGestureEventInfo m_lastPinchInfo;
    SRotationGestureEventInfo m_lastRotationInfo;
    std::array<SGestureEventInfo, kGestureKinds> m_lastGestureInfo;
    int32_t m_dragRenderGroup = 7;
    int32_t m_grabRenderGroup = 7;
    std::shared_ptr<CInputEventsProxy> m_dragOverProxy;
    CGestureTypeSet m_gestureTypes;
    int32_t m_inputOptions = 0;
    IActiveWidgetsFilter* m_filter = nullptr;
};
} // namespace ox
