#pragma once

// A drawer of tools that slides in from the top of the screen: a column of
// slots with a drag root below them, moved between a shown and a hidden
// position ("ShowRatio" 1 shown, 0 hidden; above 0.5 counts as shown).
// Dragging, the animation's progress and input are the controls'; here are
// the slot arrangement, the two positions and the show and hide snaps.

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
    };

    // Lays the visible slots out in a column, resizes the tool box to them
    // and starts the show animation when a slot appeared.
    void ArrangeSlots();
    // The shown and hidden positions from the current position, the ratio
    // and the height; and the attached object's local position.
    void UpdateShowPositions();
    // Input registration, then the trigger and the action list "OnToolBoxShow".
    void RaiseToolBoxShow();
    // Ends a show or hide at once: to the hidden state when `hidden` equals
    // the shown state, else to the shown state.
    void SnapToState(bool hidden);
    // Registers the tool box with the input system once, unless its
    // hierarchy's state flag is set.
    void RegisterWithInput();

    void OnLoad() override;

    void OnWidgetDragStart(SDragGestureEventInfo* drag);
    void OnWidgetDragUpdate(SDragGestureEventInfo* drag);
    void OnWidgetDragEnd(SDragGestureEventInfo* drag);
    void OnWidgetDragCancel(SDragGestureEventInfo* drag);
    void OnWidgetClick(vec2 position);
    void OnSlotChanged() { ArrangeSlots(); }

    bool IsShown() const { return m_ShowRatio > 0.5f; }
    float GetShowRatio() const { return m_ShowRatio; }
    void SetShowRatio(float ratio) { m_ShowRatio = ratio; }
    void SetShowAnimTime(float seconds) { m_ShowAnimTime = seconds; }
    void SetShowOnSlotActivated(bool show) { m_ShowOnSlotActivated = show; }
    void SetSlotRoots(const std::vector<std::shared_ptr<CHierarchyObject2D>>& slots);
    void SetDragWidgetRoot(const std::shared_ptr<CHierarchyObject2D>& root);
    void SetAttachedObject(const std::shared_ptr<CHierarchyObject2D>& object);
    const vec2& GetShownPosition() const { return m_ShownPosition; }
    const vec2& GetHiddenPosition() const { return m_HiddenPosition; }
    const vec2& GetAttachedLocalPosition() const { return m_AttachedLocalPosition; }
    uint8_t GetAnimationState() const { return m_AnimState; }
    float GetShowAnimationDuration() const { return m_AnimDuration; }
    float GetVisibleFraction() const { return m_VisibleFraction; }

private:
    // Puts the object so that, seen from the tool box, it stands at local y
    // with its own x kept.
    void PlaceAtLocalY(CHierarchyObject2D& object, float y);

    reference_ptr<CDragWidget> m_DragWidget;
    reference_ptr<CHierarchyObject2D> m_DragWidgetRoot;
    std::vector<reference_ptr<CHierarchyObject2D>> m_SlotRoots;
    bool m_ShowOnSlotActivated = true;
    float m_ShowRatio = 1.0f;
    float m_ShowAnimTime = 0.5f;
    float m_HideAnimTime = 1.5f;

    vec2 m_ShownPosition;
    vec2 m_HiddenPosition;
    bool m_PositionsKnown = false;
    reference_ptr<CHierarchyObject2D> m_AttachedObject;
    vec2 m_AttachedLocalPosition;
    uint8_t m_VisibleSlotCount = 0;
    float m_VisibleFraction = 1.0f;
    uint8_t m_AnimState = AnimNone;
    float m_AnimDuration = 0.0f;
    float m_AnimElapsed = 0.0f;
    float m_AnimStartRatio = 0.0f;
    bool m_RegisteredWithInput = false;
};
} // namespace ox
