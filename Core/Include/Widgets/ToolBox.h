#pragma once

// A sliding drawer of tools: a column of slots (only the visible ones take
// room) with a handle, moved along a straight line between a hidden position
// and a shown position one drawer-height apart ("ShowRatio" 0 hidden, 1
// shown; above 0.5 counts as shown). The handle's click and drag open and
// close it, a touch outside an open drawer closes it, and a slot that
// appears can open it.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Panel.h"

#include <cstdint>
#include <vector>

namespace ox
{
class CDragWidget;
struct SDragGestureEventInfo;

class CToolBox : public CPanel
{
    OX_RTTI_CLASS(CToolBox, CPanel)
public:
    // Animation states.
    enum : uint8_t
    {
        AnimNone = 0,
        AnimShowing = 1,
        AnimHiding = 2,
    };

    // Lays the visible slots out in a column, resizes the tool box to them
    // and starts the show animation when a slot appeared.
    void ArrangeSlots();
    // The shown and hidden positions from the current position, the ratio
    // and the height; and the handle's position in the box's local space.
    void UpdateShowPositions();
    // Starts listening for outside touches, then the trigger and the action
    // list "OnToolBoxShow".
    void RaiseToolBoxShow();
    // The trigger and the action list "OnToolBoxHide".
    void RaiseToolBoxHide();
    // Ends a show or hide at once: to the hidden end when flip equals the
    // shown state, else to the shown end; with that end's notification.
    void SnapToState(bool flip);
    // Animates towards hidden when flip equals the shown state, else towards
    // shown; an end already reached is notified again when notify is set.
    void SettleToNearerEnd(bool flip, bool notify);
    // Moves the box to the projection of p onto its line, the handle along.
    void SetToolBoxPosition(const vec2& p);
    // Instantly or animated to the shown end.
    void Show(bool instant, bool notify);
    using CPanel::Show;
    // After a touch outside: stops listening and starts hiding (the
    // visibility's Hide keeps its own meaning).
    void HideDrawer();
    // To the hidden end at once, with the hidden notification.
    void HideInstantly();
    void StartShowing();
    void StartHiding();
    void StartOutsideTouchListening();
    void StopOutsideTouchListening();

    void OnWidgetDragStart(SDragGestureEventInfo* drag);
    void OnWidgetDragUpdate(SDragGestureEventInfo* drag);
    void OnWidgetDragEnd(SDragGestureEventInfo* drag);
    void OnWidgetDragCancel(SDragGestureEventInfo* drag);
    void OnWidgetClick(vec2 position);
    void OnSlotChanged() { ArrangeSlots(); }

    // A first touch outside the box and its handle closes the drawer.
    void OnInputGesturePossible(const std::shared_ptr<CWidget>& touched, const SGestureEventInfo& gesture);
    void OnListenerGestureBegan(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* gesture) override;
    void OnListenerGestureRecognized(const std::shared_ptr<CWidget>& widget,
                                     SGestureEventInfo* gesture) override;
    void OnLoad() override;
    void Update(float deltaTime) override;
    void FastForward() override;
    bool CanFastForward(float& time) override;

    bool IsShown() const { return m_ShowRatio > 0.5f; }
    bool IsListening() const { return m_Listening; }
    float GetShowRatio() const { return m_ShowRatio; }
    void SetShowRatio(float ratio) { m_ShowRatio = ratio; }
    void SetShowAnimTime(float seconds) { m_ShowAnimTime = seconds; }
    void SetShowOnSlotActivated(bool show) { m_ShowOnSlotActivated = show; }
    void SetSlotRoots(const std::vector<std::shared_ptr<CHierarchyObject2D>>& slots);
    void SetDragWidgetRoot(const std::shared_ptr<CHierarchyObject2D>& root);
    void SetDragWidget(const std::shared_ptr<CDragWidget>& handle);
    const vec2& GetShownPosition() const { return m_ShownPosition; }
    const vec2& GetHiddenPosition() const { return m_HiddenPosition; }
    const vec2& GetHandleAnchor() const { return m_HandleAnchor; }
    uint8_t GetAnimationState() const { return m_AnimState; }
    // The running show or hide animation's length in seconds.
    float GetShowAnimationDuration() const { return m_AnimDuration; }
    float GetDurationFactor() const { return m_DurationFactor; }

private:
    // Connects the handle's triggers and the slots' "OnShow" and "OnHide".
    void RegisterWidgetEvents();
    // Puts the object so that, seen from the tool box, it stands at local y
    // with its own x kept.
    void PlaceAtLocalY(CHierarchyObject2D& object, float y);
    void StartAnimation(uint8_t state, float duration);
    void StopAnimation();
    // The drag point (pointer plus grab offset) in the box's parent space.
    vec2 DragPoint(const SDragGestureEventInfo& drag);

    reference_ptr<CDragWidget> m_DragWidget;
    reference_ptr<CHierarchyObject2D> m_DragWidgetRoot;
    std::vector<reference_ptr<CHierarchyObject2D>> m_SlotRoots;
    bool m_ShowOnSlotActivated = true;
    float m_ShowAnimTime = 0.5f;
    float m_HideAnimTime = 1.5f;
    float m_ShowRatio = 1.0f;

    vec2 m_ShownPosition;
    vec2 m_HiddenPosition;
    bool m_PositionsKnown = false;
    vec2 m_GrabOffset;
    vec2 m_HandleAnchor;
    // 255 so that the first arrangement never counts as a growth.
    uint8_t m_VisibleSlotCount = 255;
    float m_DurationFactor = 1.0f;
    uint8_t m_AnimState = AnimNone;
    float m_AnimDuration = 0.0f;
    float m_AnimElapsed = 0.0f;
    float m_AnimStartRatio = 0.0f;
    bool m_Listening = false;
};
} // namespace ox
