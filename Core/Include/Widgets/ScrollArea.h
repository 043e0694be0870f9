#pragma once

// A vertical scroller: it moves one object of the scene ("Anchor to move")
// up and down inside its own rectangle. The player drags it with inertia,
// turns the wheel or moves a bound scroll bar; it can also scroll by itself,
// loop back to the top and settle on evenly spaced sections. An indicator
// panel slides along its right edge and the bound bar can fade in while
// scrolling.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Widget.h"
#include "Widgets/WidgetLookups.h"

#include <cstdint>

namespace ox
{
class CScrollBar;
struct SEventCallInfo;

class CScrollArea : public CWidget
{
    OX_RTTI_CLASS(CScrollArea, CWidget)
public:
    enum : uint32_t
    {
        AutoScrollFlag = 0x80,
        AutoScrollLoopFlag = 0x100,
    };
    // The fastest fling, in units per second, and the deceleration of a glide.
    static constexpr float kMaxFlingSpeed = 950.0f;
    static constexpr float kGlideDeceleration = 1000.0f;

    CScrollArea();

    // Places the indicator panel for the fraction (0 top, 1 bottom; not
    // clamped) and sets the scroll bar's value, unless the player drags it.
    void AdjustScrollPosition(float fraction);

    // Rebinds "Scrollbar": its "On change value" reaches ScrollBarChangedValue.
    virtual void SetScrollBar(const std::shared_ptr<CScrollBar>& bar);
    void ScrollBarChangedValue();
    void OnScrollBarFadeInFinished(const SEventCallInfo& info);
    void OnScrollBarFadeOutFinished(const SEventCallInfo& info);

    // Moves the content so that position p (clamped to 0..range; rounded with
    // whole) is at the top; false without an anchor, without a range, or when
    // p had to be clamped.
    bool ScrollTo(float position, bool whole, bool updateBars);
    float GetScrollPosition();
    float GetContentHeight();
    // A glide from `from` with the release velocity (units per second).
    void StartInertia(float from, float velocity);
    void ResetScroll();
    // Drag steps, points in the area's local space.
    void OnDragStart(const vec2& point);
    void OnDragUpdate(const vec2& point);
    void OnDragEnd(const vec2& point);
    void OnDragCancel();
    // The wheel: any glide stops and the content moves by amount.
    bool OnInputWheel(float amount);

    // Registration as an input listener; deferred registrations happen in the
    // next update.
    void RequestInputListener(bool deferred);
    void RemoveInputListener();

    bool IsGliding() const { return m_Gliding; }
    float GetGlideTarget() const { return m_GlideTarget; }
    float GetGlideDuration() const { return m_GlideDuration; }
    bool IsTouchDragging() const { return m_TouchDragging; }
    bool IsListenerRegistered() const { return m_ListenerRegistered; }
    float GetAutoScrollSpeed() const { return m_AutoScrollSpeed; }

    void SetScrollbarPanel(const std::shared_ptr<CWidget>& panel);
    void SetScrollbar(const std::shared_ptr<CScrollBar>& bar) { SetScrollBar(bar); }
    void SetAnchor(const std::shared_ptr<CHierarchyObject2D>& anchor);
    void SetScrollbarFade(bool enabled, float time)
    {
        m_EnableScrollbarFade = enabled;
        m_ScrollbarFadeTime = time;
    }
    void SetSnapping(bool snap, uint32_t topOffset, uint32_t sections)
    {
        m_SnapMode = snap;
        m_SnapTopOffset = topOffset;
        m_SnapSections = sections;
    }
    bool IsIndicatorShown() const { return m_IndicatorShown; }
    bool IsBarFadeRunning() const { return m_BarFadeRunning; }
    bool IsBarShown() const { return m_BarShown; }
    // True only while the area itself sets the scroll bar's value.
    bool IsUpdatingBar() const { return m_UpdatingBar; }
    SnapPositionSet& SnapPositions() { return m_SnapPositions; }

    void Update(float deltaTime) override;
    void OnLoad() override;
    void EnterLocation() override;
    void LeaveLocation() override;
    // Both forms of Show: the one with call information ends here too.
    using CWidget::Show;
    void Show() override;
    void Hide() override;
    void OnVisibilityChange() override;
    void OnParentMoved(CHierarchyObject& moved, int depth) override;
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void OnListenerMouseWheel(const std::shared_ptr<CWidget>& widget, float delta,
                              uint32_t modifiers) override;
    void OnListenerGestureBegan(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* gesture) override;
    void OnListenerGestureUpdated(const std::shared_ptr<CWidget>& widget,
                                  SGestureEventInfo* gesture) override;
    void OnListenerGestureEnded(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* gesture) override;
    void OnListenerGestureCancelled(const std::shared_ptr<CWidget>& widget,
                                    SGestureEventInfo* gesture) override;

private:
    // The anchor's top and bottom in the area's local space; false without one.
    bool AnchorExtent(vec2& top, vec2& bottom);
    void StopGlide();
    bool IsBarDragging();
    void UpdateAutoScroll(float deltaTime);
    void UpdateFades(float deltaTime);

    uint32_t m_SnapTopOffset = 0;
    uint32_t m_SnapBottomOffset = 0;
    uint32_t m_SnapSections = 0;
    float m_AutoScrollSpeed = 50.0f;
    float m_AutoScrollRestoreTime = 3.0f;
    bool m_SnapMode = false;
    reference_ptr<CHierarchyObject2D> m_AnchorToMove;
    reference_ptr<CWidget> m_ScrollbarPanel;
    reference_ptr<CScrollBar> m_Scrollbar;
    bool m_EnableScrollbarFade = false;
    float m_ScrollbarFadeTime = 0.5f;
    float m_ScrollbarVisibleTime = 2.0f;

    bool m_ListenerWanted = false;
    bool m_ListenerRegistered = false;
    bool m_TouchDragging = false;
    float m_DragStartPosition = 0.0f;
    vec2 m_PressPoint;
    float m_LastY = 0.0f;
    uint32_t m_LastTime = 0;
    float m_DragVelocity = 0.0f;
    bool m_Gliding = false;
    float m_GlideStart = 0.0f;
    float m_GlideTarget = 0.0f;
    float m_GlideDuration = 0.0f;
    float m_GlideElapsed = 0.0f;
    bool m_IndicatorShown = false;
    float m_IndicatorTimer = 0.0f;
    bool m_BarShown = false;
    bool m_BarFadeRunning = false;
    float m_BarVisibleTime = 0.0f;
    bool m_AtBottomEnd = false;
    bool m_ScrollEndFired = false;
    bool m_BarDroveScroll = false;
    bool m_UpdatingBar = false;
    float m_BaseAutoScrollSpeed = 0.0f;
    float m_AutoScrollPause = 0.0f;
    SnapPositionSet m_SnapPositions;
};
} // namespace ox
