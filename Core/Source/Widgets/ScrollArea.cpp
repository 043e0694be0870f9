#include "Widgets/ScrollArea.h"

#include "Input/IInput.h"
#include "Input/IWidgetsInputManager.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "WidgetDeclare.h"
#include "Widgets/ScrollBar.h"
#include "Widgets/WidgetServices.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ox
{
OX_RTTI_IMPLEMENT(CScrollArea, "CScrollArea", 0)

namespace
{
// The speed of the glide a bar's arrow or track click starts.
constexpr float kBarStepSpeed = 475.0f;
// Releases slower than this settle where the finger left.
constexpr float kMinFlingSpeed = 5.0f;
// The indicator panel's fades and how long it stays after the last scroll.
constexpr float kIndicatorFadeIn = 0.125f;
constexpr float kIndicatorVisible = 0.5f;
constexpr float kIndicatorFadeOut = 0.5f;

} // namespace

bool CScrollArea::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CScrollArea;
    const size_t bits = offsetof(C, m_BoolFields);
    widgets::AddFlagField(type, bits, "Auto Scroll", AutoScrollFlag);
    widgets::AddFlagField(type, bits, "Auto Scroll Loop", AutoScrollLoopFlag);
    type->AddField(OX_RTTI_FIELD(type, C, m_AutoScrollSpeed, "", "Auto Scroll Speed"));
    type->AddField(OX_RTTI_FIELD(type, C, m_AutoScrollRestoreTime, "", "Auto Scroll Restore Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SnapMode, "", "Snap Mode"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SnapTopOffset, "", "Snap Top Offset"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SnapBottomOffset, "", "Snap Bottom Offset"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SnapSections, "", "Snap Sections"));
    type->AddField(OX_RTTI_FIELD(type, C, m_AnchorToMove, "", "Anchor to move"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ScrollbarPanel, "", "Scrollbar panel"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Scrollbar, "", "Scrollbar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_EnableScrollbarFade, "", "Enable Scrollbar Fade"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ScrollbarFadeTime, "", "Scrollbar FadeIn/Out Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ScrollbarVisibleTime, "", "Scrollbar Visible Time"));
    type->AddFunction(MakeFunctionDef("ScrollBarChangedValue", &C::ScrollBarChangedValue, 0));
    widgets::AddActionList(type, "OnAutoScrollLoop");
    widgets::AddActionList(type, "OnAutoScrollEnd");
    widgets::AddActionList(type, "OnScrollEnd");
    type->AddFunction(MakeFunctionDef("OnScrollBarFadeInFinished", &C::OnScrollBarFadeInFinished, 0));
    type->AddFunction(MakeFunctionDef("OnScrollBarFadeOutFinished", &C::OnScrollBarFadeOutFinished, 0));
    return true;
}

CScrollArea::CScrollArea()
{
    m_BoolFields |= AutoScrollLoopFlag;
}

// ---- Indicators -------------------------------------------------------------------------

void CScrollArea::AdjustScrollPosition(float fraction)
{
    if (const std::shared_ptr<CWidget> panel = m_ScrollbarPanel.lock())
    {
        const vec2 size =
            VectorWorldToLocal(panel->VectorLocalToWorld(vec2{panel->GetWidth(), panel->GetHeight()}));
        const float travel = GetHeight() - size.y;
        if (travel <= 0.0f)
            return;
        const float y = std::trunc(travel * fraction + 0.5f);
        const float x = std::trunc(GetWidth() - size.x + 0.5f);
        panel->SetPosition(panel->PointWorldToParent(PointLocalToWorld(vec2{x, y}, false), false));
        if (!m_IndicatorShown)
        {
            panel->FadeIn(kIndicatorFadeIn);
            m_IndicatorTimer = 0.0f;
            m_IndicatorShown = true;
        }
    }
    const std::shared_ptr<CScrollBar> bar = m_Scrollbar.lock();
    if (!bar)
        return;
    if (bar->IsDragging())
    {
        OX_LOG_INFO("ox::CScrollArea::AdjustScrollPosition", 0, "DraggingScrollBar");
        return;
    }
    m_UpdatingBar = true;
    bar->SetValue(bar->GetMinValue() + (bar->GetMaxValue() - bar->GetMinValue()) * fraction);
    if (!m_BarShown && m_EnableScrollbarFade && !m_BarFadeRunning)
    {
        m_BarFadeRunning = true;
        bar->ConnectUniqueTriggerTo("OnFadeInFinished", GetSelf(), "OnScrollBarFadeInFinished");
        bar->SetAlpha(0.0f);
        bar->FadeIn(m_ScrollbarFadeTime);
    }
    m_UpdatingBar = false;
}

void CScrollArea::SetScrollBar(const std::shared_ptr<CScrollBar>& bar)
{
    if (const std::shared_ptr<CScrollBar> old = m_Scrollbar.lock())
        old->DisconnectTriggerFrom("On change value", GetSelf(), "ScrollBarChangedValue");
    m_Scrollbar = reference_ptr<CScrollBar>(bar);
    if (bar)
        bar->ConnectUniqueTriggerTo("On change value", GetSelf(), "ScrollBarChangedValue");
}

bool CScrollArea::IsBarDragging()
{
    const std::shared_ptr<CScrollBar> bar = m_Scrollbar.lock();
    return bar && bar->IsDragging();
}

void CScrollArea::ScrollBarChangedValue()
{
    if (m_UpdatingBar || (m_TouchDragging && !IsBarDragging()))
        return;
    const std::shared_ptr<CScrollBar> bar = m_Scrollbar.lock();
    vec2 top, bottom;
    if (!bar || !AnchorExtent(top, bottom))
        return;
    const float span = bar->GetMaxValue() - bar->GetMinValue();
    if (span == 0.0f)
        return;
    const float ratio = (bar->GetValue() - bar->GetMinValue()) / span;
    const float wanted = ratio * (bottom.y - top.y - GetHeight());
    if (bar->IsDragging())
    {
        ScrollTo(wanted, true, false);
        m_BarDroveScroll = true;
        m_BarVisibleTime = 0.0f;
        return;
    }
    // An arrow, a track click or the bar's own snap: one fixed glide that way.
    const float current = GetScrollPosition();
    StartInertia(current, current > wanted ? -kBarStepSpeed : kBarStepSpeed);
}

void CScrollArea::OnScrollBarFadeInFinished(const SEventCallInfo& info)
{
    m_BarFadeRunning = false;
    m_BarShown = true;
    m_BarVisibleTime = 0.0f;
    if (const std::shared_ptr<CRttiClass> sender = info.m_Sender.lock())
        sender->DisconnectTriggerFrom("OnFadeInFinished", GetSelf(), "OnScrollBarFadeInFinished");
}

void CScrollArea::OnScrollBarFadeOutFinished(const SEventCallInfo& info)
{
    m_BarFadeRunning = false;
    m_BarShown = false;
    m_BarVisibleTime = 0.0f;
    if (const std::shared_ptr<CRttiClass> sender = info.m_Sender.lock())
        sender->DisconnectTriggerFrom("OnFadeOutFinished", GetSelf(), "OnScrollBarFadeOutFinished");
}

// ---- Scrolling ---------------------------------------------------------------------------

bool CScrollArea::AnchorExtent(vec2& top, vec2& bottom)
{
    const std::shared_ptr<CHierarchyObject2D> anchor = m_AnchorToMove.lock();
    if (!anchor)
        return false;
    top = PointWorldToLocal(anchor->PointLocalToWorld(vec2{0.0f, 0.0f}, false), false);
    bottom = PointWorldToLocal(
        anchor->PointLocalToWorld(vec2{anchor->GetWidth(), anchor->GetHeight()}, false), false);
    return true;
}

float CScrollArea::GetContentHeight()
{
    vec2 top, bottom;
    return AnchorExtent(top, bottom) ? bottom.y - top.y : 0.0f;
}

float CScrollArea::GetScrollPosition()
{
    vec2 top, bottom;
    if (!AnchorExtent(top, bottom))
        return 0.0f;
    return bottom.y - top.y - GetHeight() > 0.0f ? -top.y : 0.0f;
}

bool CScrollArea::ScrollTo(float position, bool whole, bool updateBars)
{
    const std::shared_ptr<CHierarchyObject2D> anchor = m_AnchorToMove.lock();
    vec2 top, bottom;
    if (!AnchorExtent(top, bottom))
        return false;
    m_BarVisibleTime = 0.0f;
    const float range = bottom.y - top.y - GetHeight();
    if (!(range > 0.0f) || !std::isfinite(position))
        return false;
    float p = whole ? std::trunc(position + 0.5f) : position;
    bool result = true;
    bool atBottom = false;
    if (p < 0.0f)
    {
        p = 0.0f;
        result = false;
    }
    else if (p > range)
    {
        p = range;
        result = false;
        atBottom = true;
    }
    // Move the anchor so that its top lands at (top.x, -p) here; done as a
    // shift in its parent's space, whatever its pivot.
    const vec2 from = anchor->PointWorldToParent(PointLocalToWorld(top, false), false);
    const vec2 to = anchor->PointWorldToParent(PointLocalToWorld(vec2{top.x, -p}, false), false);
    const vec2& position0 = anchor->GetPosition();
    anchor->SetPosition(vec2{position0.x + to.x - from.x, position0.y + to.y - from.y});
    if (updateBars)
        AdjustScrollPosition(p / range);
    if (atBottom && !m_AtBottomEnd)
        m_ScrollEndFired = false;
    m_AtBottomEnd = atBottom;
    return result;
}

void CScrollArea::StopGlide()
{
    m_Gliding = false;
    m_GlideStart = 0.0f;
    m_GlideTarget = 0.0f;
    m_GlideDuration = 0.0f;
    m_GlideElapsed = 0.0f;
}

void CScrollArea::StartInertia(float from, float velocity)
{
    const float speed = std::isfinite(velocity) ? std::min(std::fabs(velocity), kMaxFlingSpeed) : 0.0f;
    const float sign = velocity > 0.0f ? 1.0f : velocity < 0.0f ? -1.0f : 0.0f;
    const float t = speed / kGlideDeceleration;
    float to = from + sign * (speed * t - kGlideDeceleration * t * t * 0.5f);
    float duration = t;
    const float h = GetContentHeight();
    if (m_SnapMode && to > 0.0f && to < h)
    {
        // The bottom point stays the content height: "Snap Bottom Offset"
        // does not move it.
        const float top = static_cast<float>(m_SnapTopOffset);
        const float bottom = h;
        std::vector<float> points{0.0f, h, top, bottom};
        // Inner points need two sections at least; 0 sections would divide
        // by zero on every step of a loop over all unsigned numbers.
        for (uint32_t i = 1; m_SnapSections >= 2 && i < m_SnapSections; ++i)
            points.push_back(top +
                             static_cast<float>(i) * (bottom - top) / static_cast<float>(m_SnapSections));
        std::sort(points.begin(), points.end());
        const auto above = std::upper_bound(points.begin(), points.end(), to);
        if (above != points.end() && above != points.begin())
        {
            const float a = *above;
            const float w = *std::prev(std::lower_bound(points.begin(), points.end(), a));
            const float f = (to - w) / (a - w);
            if (f > 0.5f)
            {
                to = a;
                duration = f;
            }
            else
            {
                to = w;
                duration = 1.0f - f;
            }
        }
    }
    m_Gliding = true;
    m_GlideStart = from;
    m_GlideTarget = to;
    m_GlideDuration = duration;
    m_GlideElapsed = 0.0f;
}

void CScrollArea::ResetScroll()
{
    ScrollTo(0.0f, true, false);
    StopGlide();
    m_DragStartPosition = 0.0f;
    m_PressPoint = vec2{};
    m_AutoScrollPause = 0.0f;
    AdjustScrollPosition(0.0f);
    if (const std::shared_ptr<CWidget> panel = m_ScrollbarPanel.lock())
    {
        panel->Hide();
        // The next scroll fades the hidden indicator in again.
        m_IndicatorShown = false;
    }
}

// ---- Dragging and the wheel -------------------------------------------------------------

void CScrollArea::OnDragStart(const vec2& point)
{
    m_DragStartPosition = GetScrollPosition();
    m_PressPoint = point;
    m_LastY = point.y;
    m_DragVelocity = 0.0f;
    m_LastTime = Util::GetTimeMilliseconds();
    StopGlide();
    m_TouchDragging = true;
}

void CScrollArea::OnDragUpdate(const vec2& point)
{
    const uint32_t now = Util::GetTimeMilliseconds();
    const uint32_t elapsed = now - m_LastTime;
    // Two updates within one millisecond keep the last velocity: dividing by
    // no time would fling a tiny drag at full speed.
    if (elapsed > 0)
        m_DragVelocity = (point.y - m_LastY) * 1000.0f / static_cast<float>(elapsed);
    OX_LOG_ERROR("ox::CScrollArea::OnDragUpdate", 1, "VELOCITY: %f", static_cast<double>(m_DragVelocity));
    m_LastY = point.y;
    m_LastTime = now;
    ScrollTo(m_DragStartPosition - (point.y - m_PressPoint.y), false, true);
    m_BarVisibleTime = 0.0f;
}

void CScrollArea::OnDragEnd(const vec2& point)
{
    const float velocity = -m_DragVelocity;
    if (std::fabs(velocity) >= kMinFlingSpeed)
        StartInertia(GetScrollPosition(), velocity);
    else
        StartInertia(m_DragStartPosition - (point.y - m_PressPoint.y), 0.0f);
    m_TouchDragging = false;
    m_DragStartPosition = 0.0f;
    m_PressPoint = vec2{};
}

void CScrollArea::OnDragCancel()
{
    StartInertia(GetScrollPosition(), 0.0f);
    m_TouchDragging = false;
}

bool CScrollArea::OnInputWheel(float amount)
{
    StopGlide();
    return ScrollTo(GetScrollPosition() - amount, false, true);
}

void CScrollArea::OnListenerMouseWheel(const std::shared_ptr<CWidget>&, float delta, uint32_t)
{
    OnInputWheel(delta);
}

void CScrollArea::OnListenerGestureBegan(const std::shared_ptr<CWidget>&, SGestureEventInfo* gesture)
{
    if (!gesture || gesture->type != EGestureType::SimpleTouch)
        return;
    if (IsInputEnabled() && IsPointInActiveArea(gesture->position) && !IsBarDragging())
        OnDragStart(PointWorldToLocal(gesture->position, false));
}

void CScrollArea::OnListenerGestureUpdated(const std::shared_ptr<CWidget>&, SGestureEventInfo* gesture)
{
    if (!gesture || gesture->type != EGestureType::SimpleTouch || !m_TouchDragging)
        return;
    if (IsBarDragging())
    {
        m_TouchDragging = false;
        return;
    }
    OnDragUpdate(PointWorldToLocal(gesture->position, false));
}

void CScrollArea::OnListenerGestureEnded(const std::shared_ptr<CWidget>&, SGestureEventInfo* gesture)
{
    if (gesture && gesture->type == EGestureType::SimpleTouch && m_TouchDragging)
        OnDragEnd(PointWorldToLocal(gesture->position, false));
}

void CScrollArea::OnListenerGestureCancelled(const std::shared_ptr<CWidget>&, SGestureEventInfo* gesture)
{
    if (gesture && gesture->type == EGestureType::SimpleTouch && m_TouchDragging)
        OnDragCancel();
}

void CScrollArea::RequestInputListener(bool deferred)
{
    m_ListenerWanted = true;
    if (deferred || m_ListenerRegistered || IsHierarchyFlagSet())
        return;
    const std::shared_ptr<IWidgetsInputManager> manager = WidgetInputManager();
    if (!manager)
        return;
    manager->AddInputListener(
        std::static_pointer_cast<CHierarchyObject>(GetSelf()),
        {EGestureType::Drag, EGestureType::FirstTouch, EGestureType::Press, EGestureType::SimpleTouch});
    m_ListenerRegistered = true;
}

void CScrollArea::RemoveInputListener()
{
    m_ListenerWanted = false;
    if (!m_ListenerRegistered)
        return;
    if (const std::shared_ptr<IWidgetsInputManager> manager = WidgetInputManager())
        manager->RemoveInputListener(std::static_pointer_cast<CHierarchyObject>(GetSelf()));
    m_ListenerRegistered = false;
}

// ---- Frames and life cycle --------------------------------------------------------------

void CScrollArea::Update(float deltaTime)
{
    CWidget::Update(deltaTime);
    if (IsHierarchyFlagSet())
        return;
    if (m_ListenerWanted && !m_ListenerRegistered)
        RequestInputListener(false);
    if (m_AtBottomEnd && !m_ScrollEndFired && !m_TouchDragging)
    {
        m_ScrollEndFired = true;
        FireActions("OnScrollEnd");
    }
    if (m_BarDroveScroll && m_Scrollbar.lock() && !IsBarDragging())
    {
        // The thumb was let go: settle (and snap).
        StartInertia(GetScrollPosition(), 0.0f);
        m_BarDroveScroll = false;
    }
    if (m_Gliding || m_TouchDragging)
    {
        m_IndicatorTimer = 0.0f;
        m_AutoScrollPause = m_AutoScrollRestoreTime;
    }
    if (m_Gliding)
    {
        m_GlideElapsed += deltaTime;
        const float progress = m_GlideDuration > 0.0f ? m_GlideElapsed / m_GlideDuration : 1.0f;
        if (progress < 1.0f)
        {
            const float position = m_GlideStart + (m_GlideTarget - m_GlideStart) * std::sqrt(progress);
            if (!ScrollTo(position, false, true))
                StopGlide();
        }
        else
        {
            ScrollTo(m_GlideTarget, false, true);
            StopGlide();
        }
    }
    else if (!m_TouchDragging && (m_BoolFields & AutoScrollFlag) != 0)
        UpdateAutoScroll(deltaTime);
    UpdateFades(deltaTime);

    // The game pad's stick speeds the auto scroll up to five times or slows
    // it to half.
    float y = 0.0f;
    if (const std::shared_ptr<IInput> input = WidgetEngineInput())
        y = input->GetGamepadStick(input->GetActiveGamepad(), 1).y;
    const float base = m_BaseAutoScrollSpeed;
    m_AutoScrollSpeed = base + (y > 0.0f ? y * base * 4.0f : y * base * 0.5f);
}

void CScrollArea::UpdateAutoScroll(float deltaTime)
{
    if (m_AutoScrollPause > 0.0f)
    {
        m_AutoScrollPause = std::max(0.0f, m_AutoScrollPause - deltaTime);
        return;
    }
    const bool wasAtBottom = m_AtBottomEnd;
    if (ScrollTo(GetScrollPosition() + m_AutoScrollSpeed * deltaTime, false, false))
        return;
    if ((m_BoolFields & AutoScrollLoopFlag) != 0)
    {
        FireActions("OnAutoScrollLoop");
        ScrollTo(0.0f, true, false);
    }
    // Once, on arrival: this step reached the bottom. (Comparing positions
    // would repeat the event whenever the resting position reads back a
    // rounding step lower.)
    else if (m_AtBottomEnd && !wasAtBottom)
        FireActions("OnAutoScrollEnd");
}

void CScrollArea::UpdateFades(float deltaTime)
{
    if (m_IndicatorShown)
    {
        m_IndicatorTimer += deltaTime;
        if (m_IndicatorTimer >= kIndicatorVisible)
        {
            if (const std::shared_ptr<CWidget> panel = m_ScrollbarPanel.lock())
                panel->FadeOut(kIndicatorFadeOut);
            m_IndicatorShown = false;
            m_IndicatorTimer = 0.0f;
        }
    }
    const std::shared_ptr<CScrollBar> bar = m_Scrollbar.lock();
    if (!bar || !m_EnableScrollbarFade || !m_BarShown || m_BarFadeRunning)
        return;
    m_BarVisibleTime += deltaTime;
    if (m_BarVisibleTime >= m_ScrollbarVisibleTime)
    {
        bar->FadeOut(m_ScrollbarFadeTime);
        m_BarFadeRunning = true;
        bar->ConnectUniqueTriggerTo("OnFadeOutFinished", GetSelf(), "OnScrollBarFadeOutFinished");
    }
}

void CScrollArea::OnLoad()
{
    CWidget::OnLoad();
    if (!IsHierarchyFlagSet())
    {
        SetScrollBar(m_Scrollbar.lock());
        ResetScroll();
    }
    m_BaseAutoScrollSpeed = m_AutoScrollSpeed;
}

void CScrollArea::EnterLocation()
{
    CWidget::EnterLocation();
    if (IsVisible())
        RequestInputListener(true);
    ResetScroll();
}

void CScrollArea::LeaveLocation()
{
    CWidget::LeaveLocation();
    RemoveInputListener();
}

void CScrollArea::Show()
{
    CWidget::Show();
    RequestInputListener(true);
}

void CScrollArea::Hide()
{
    CWidget::Hide();
    RemoveInputListener();
}

void CScrollArea::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    if (IsVisible())
        RequestInputListener(true);
    else
        RemoveInputListener();
}

void CScrollArea::OnParentMoved(CHierarchyObject& moved, int depth)
{
    CWidget::OnParentMoved(moved, depth);
    ResetScroll();
}

void CScrollArea::SetParent(const std::shared_ptr<CHierarchyObject>& parent)
{
    CWidget::SetParent(parent);
    ResetScroll();
}

void CScrollArea::SetScrollbarPanel(const std::shared_ptr<CWidget>& panel)
{
    m_ScrollbarPanel = reference_ptr<CWidget>(panel);
}

void CScrollArea::SetAnchor(const std::shared_ptr<CHierarchyObject2D>& anchor)
{
    m_AnchorToMove = reference_ptr<CHierarchyObject2D>(anchor);
}
} // namespace ox
