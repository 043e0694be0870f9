#include "Widgets/ToolBox.h"

#include "Input/IWidgetsInputManager.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "Utilities/Log.h"
#include "WidgetDeclare.h"
#include "Widgets/DragWidget.h"
#include "Widgets/GestureTypeInfo.h"
#include "Widgets/WidgetServices.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ox
{
OX_RTTI_IMPLEMENT(CToolBox, "CToolBox", 0)

namespace
{
// The handle's trigger and the tool box function it reaches.
constexpr std::pair<const char*, const char*> kHandleConnections[] = {
    {"OnClick", "OnWidgetClick"},           {"OnDragStart", "OnWidgetDragStart"},
    {"OnDragUpdate", "OnWidgetDragUpdate"}, {"OnDragEnd", "OnWidgetDragEnd"},
    {"OnDragCancel", "OnWidgetDragCancel"},
};

float ToolBoxDot(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}
} // namespace

bool CToolBox::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CToolBox;
    type->AddField(OX_RTTI_FIELD(type, C, m_DragWidget, "", "Drag Widget"));
    type->AddField(OX_RTTI_FIELD(type, C, m_DragWidgetRoot, "", "Drag Widget Root"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SlotRoots, "", "Slot Roots"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ShowOnSlotActivated, "", "Show On Slot Activated"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ShowAnimTime, "", "Show Anim Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HideAnimTime, "", "Hide Anim Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ShowRatio, "", "ShowRatio")) << FieldFlags{CFF_HIDDEN};
    widgets::AddActionList(type, "OnToolBoxShow");
    widgets::AddActionList(type, "OnToolBoxHide");
    type->AddTriggerDef(MakeTriggerDef<void()>("OnToolBoxShow"));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnToolBoxHide"));
    type->AddFunction(MakeFunctionDef("OnWidgetDragStart", &C::OnWidgetDragStart, 0));
    type->AddFunction(MakeFunctionDef("OnWidgetDragUpdate", &C::OnWidgetDragUpdate, 0));
    type->AddFunction(MakeFunctionDef("OnWidgetDragEnd", &C::OnWidgetDragEnd, 0));
    type->AddFunction(MakeFunctionDef("OnWidgetDragCancel", &C::OnWidgetDragCancel, 0));
    type->AddFunction(MakeFunctionDef("OnWidgetClick", &C::OnWidgetClick, 0));
    type->AddFunction(MakeFunctionDef("OnSlotChanged", &C::OnSlotChanged, 0));
    return true;
}

void CToolBox::OnLoad()
{
    CPanel::OnLoad();
    RegisterWidgetEvents();
    UpdateShowPositions();
    ArrangeSlots();
    // A loaded drawer always starts closed.
    if (!IsHierarchyFlagSet())
        HideInstantly();
}

void CToolBox::RegisterWidgetEvents()
{
    if (IsHierarchyFlagSet())
        return;
    if (const std::shared_ptr<CDragWidget> handle = m_DragWidget.lock())
        for (const auto& [trigger, function] : kHandleConnections)
            handle->ConnectUniqueTriggerTo(trigger, GetSelf(), function);
    for (size_t i = 0; i < m_SlotRoots.size(); ++i)
    {
        const std::shared_ptr<CHierarchyObject2D> slot = m_SlotRoots[i].lock();
        if (!slot)
            continue;
        if (!slot->IsChildOf(*this))
            OX_LOG_ERROR("ox::CToolBox::RegisterWidgetEvents", 1, "ToolBox Slot %d is not child of %s",
                         static_cast<int>(i), GetNameAbsolute().c_str());
        slot->ConnectUniqueTriggerTo("OnShow", GetSelf(), "OnSlotChanged");
        slot->ConnectUniqueTriggerTo("OnHide", GetSelf(), "OnSlotChanged");
    }
}

void CToolBox::PlaceAtLocalY(CHierarchyObject2D& object, float y)
{
    const vec2 world = PointLocalToWorld(vec2{0.0f, y}, false);
    const vec2 inParent = object.PointWorldToParent(world, false);
    object.SetPosition(vec2{object.GetPosition().x, inParent.y});
}

void CToolBox::ArrangeSlots()
{
    if (m_SlotRoots.empty() || IsHierarchyFlagSet())
        return;
    // Snapping needs the two positions; before the first arrangement they
    // are taken from where the tool box stands.
    if (!m_PositionsKnown)
        UpdateShowPositions();
    SnapToState(false);

    unsigned count = 0;
    float y = 0.0f;
    for (const reference_ptr<CHierarchyObject2D>& root : m_SlotRoots)
    {
        const std::shared_ptr<CHierarchyObject2D> slot = root.lock();
        if (!slot || !slot->IsVisible())
            continue;
        ++count;
        PlaceAtLocalY(*slot, y);
        y += VectorWorldToLocal(slot->VectorLocalToWorld(vec2{0.0f, slot->GetHeight()})).y;
    }
    if (const std::shared_ptr<CHierarchyObject2D> dragRoot = m_DragWidgetRoot.lock())
        PlaceAtLocalY(*dragRoot, y);

    if (!IsShown())
    {
        // Hidden: keep the bottom edge where it was, along the tool box's own
        // vertical axis.
        const float d = y - GetHeight();
        const float rotation = GetRotationAbsolute();
        const vec2& position = GetPosition();
        SetPosition(vec2{position.x + d * std::sin(rotation), position.y - d * std::cos(rotation)});
    }
    SetHeight(y);
    UpdateShowPositions();

    const unsigned previous = m_VisibleSlotCount;
    m_VisibleSlotCount = static_cast<uint8_t>(std::min(count, 0xFFu));
    m_DurationFactor = count > 0 ? static_cast<float>(count) / static_cast<float>(m_SlotRoots.size()) : 1.0f;
    if (count > previous && m_ShowOnSlotActivated && m_ShowRatio < 1.0f)
        StartShowing();
}

void CToolBox::UpdateShowPositions()
{
    const float h = GetHeight();
    const vec2 position = GetPosition();
    if (IsShown())
    {
        m_ShownPosition = position;
        m_HiddenPosition = vec2{position.x, position.y - h};
    }
    else
    {
        m_HiddenPosition = position;
        m_ShownPosition = vec2{position.x, position.y + h};
    }
    m_PositionsKnown = true;
    if (const std::shared_ptr<CDragWidget> handle = m_DragWidget.lock())
        m_HandleAnchor = PointWorldToLocal(handle->GetPositionAbsolute(), false);
}

void CToolBox::SetToolBoxPosition(const vec2& p)
{
    const vec2 line{m_ShownPosition.x - m_HiddenPosition.x, m_ShownPosition.y - m_HiddenPosition.y};
    const float length2 = ToolBoxDot(line, line);
    // A drawer of no height has both ends in one place: it keeps its ratio
    // and position.
    if (!(length2 > 0.0f))
        return;
    const float r = std::clamp(
        ToolBoxDot(vec2{p.x - m_HiddenPosition.x, p.y - m_HiddenPosition.y}, line) / length2, 0.0f, 1.0f);
    m_ShowRatio = r;
    SetPosition(vec2{m_HiddenPosition.x + line.x * r, m_HiddenPosition.y + line.y * r});
    if (const std::shared_ptr<CDragWidget> handle = m_DragWidget.lock())
        handle->SetPositionAbsolute(PointLocalToWorld(m_HandleAnchor, false));
}

void CToolBox::StopAnimation()
{
    m_AnimState = AnimNone;
    m_AnimDuration = 0.0f;
    m_AnimElapsed = 0.0f;
    m_AnimStartRatio = 0.0f;
}

void CToolBox::StartAnimation(uint8_t state, float duration)
{
    m_AnimState = state;
    m_AnimElapsed = 0.0f;
    m_AnimStartRatio = m_ShowRatio;
    m_AnimDuration = duration;
}

void CToolBox::StartShowing()
{
    StartAnimation(AnimShowing, (1.0f - m_ShowRatio) * m_ShowAnimTime * m_DurationFactor);
}

void CToolBox::StartHiding()
{
    StartAnimation(AnimHiding, m_ShowRatio * m_HideAnimTime * m_DurationFactor);
}

void CToolBox::RaiseToolBoxShow()
{
    StartOutsideTouchListening();
    FireTrigger("OnToolBoxShow");
    FireActions("OnToolBoxShow");
}

void CToolBox::RaiseToolBoxHide()
{
    FireTrigger("OnToolBoxHide");
    FireActions("OnToolBoxHide");
}

void CToolBox::SnapToState(bool flip)
{
    if (flip == IsShown())
    {
        HideInstantly();
        return;
    }
    SetToolBoxPosition(m_ShownPosition);
    m_ShowRatio = 1.0f;
    StopAnimation();
    RaiseToolBoxShow();
}

void CToolBox::HideInstantly()
{
    SetToolBoxPosition(m_HiddenPosition);
    m_ShowRatio = 0.0f;
    StopAnimation();
    RaiseToolBoxHide();
}

void CToolBox::SettleToNearerEnd(bool flip, bool notify)
{
    if (flip == IsShown())
    {
        if (m_ShowRatio > 0.0f)
            StartHiding();
        else if (notify)
            RaiseToolBoxHide();
    }
    else if (m_ShowRatio < 1.0f)
        StartShowing();
    else if (notify)
        RaiseToolBoxShow();
}

void CToolBox::Show(bool instant, bool notify)
{
    if (instant)
    {
        SetToolBoxPosition(m_ShownPosition);
        m_ShowRatio = 1.0f;
        StopAnimation();
        RaiseToolBoxShow();
    }
    else if (m_ShowRatio < 1.0f)
        StartShowing();
    else if (notify)
        RaiseToolBoxShow();
}

void CToolBox::HideDrawer()
{
    StopOutsideTouchListening();
    if (m_ShowRatio > 0.0f)
        StartHiding();
}

void CToolBox::StartOutsideTouchListening()
{
    if (m_Listening || IsHierarchyFlagSet())
        return;
    const std::shared_ptr<IWidgetsInputManager> manager = WidgetInputManager();
    if (!manager)
        return;
    manager->AddInputListener(std::static_pointer_cast<CHierarchyObject>(GetSelf()),
                              {EGestureType::FirstTouch});
    m_Listening = true;
}

void CToolBox::StopOutsideTouchListening()
{
    if (!m_Listening)
        return;
    if (const std::shared_ptr<IWidgetsInputManager> manager = WidgetInputManager())
        manager->RemoveInputListener(std::static_pointer_cast<CHierarchyObject>(GetSelf()));
    m_Listening = false;
}

void CToolBox::OnInputGesturePossible(const std::shared_ptr<CWidget>& touched,
                                      const SGestureEventInfo& gesture)
{
    if (gesture.type != EGestureType::FirstTouch || !m_Listening)
        return;
    if (IsPointInActiveArea(gesture.position))
        return;
    const std::shared_ptr<CDragWidget> handle = m_DragWidget.lock();
    if (handle && handle->IsPointInActiveArea(gesture.position))
        return;
    if (touched && touched->HasAncestor(*this))
        return;
    HideDrawer();
}

void CToolBox::OnListenerGestureBegan(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* gesture)
{
    if (gesture)
        OnInputGesturePossible(widget, *gesture);
}

void CToolBox::OnListenerGestureRecognized(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* gesture)
{
    if (gesture)
        OnInputGesturePossible(widget, *gesture);
}

vec2 CToolBox::DragPoint(const SDragGestureEventInfo& drag)
{
    return PointWorldToParent(vec2{drag.position.x + drag.dragOffset.x, drag.position.y + drag.dragOffset.y},
                              false);
}

void CToolBox::OnWidgetDragStart(SDragGestureEventInfo* drag)
{
    if (!drag)
        return;
    const vec2 point = DragPoint(*drag);
    const vec2& position = GetPosition();
    m_GrabOffset = vec2{point.x - position.x, point.y - position.y};
    // A running animation stops where it is.
    m_AnimState = AnimNone;
}

void CToolBox::OnWidgetDragUpdate(SDragGestureEventInfo* drag)
{
    if (!drag)
        return;
    const vec2 point = DragPoint(*drag);
    SetToolBoxPosition(vec2{point.x - m_GrabOffset.x, point.y - m_GrabOffset.y});
}

void CToolBox::OnWidgetDragEnd(SDragGestureEventInfo* drag)
{
    OnWidgetDragUpdate(drag);
    SettleToNearerEnd(false, true);
}

void CToolBox::OnWidgetDragCancel(SDragGestureEventInfo*)
{
    SettleToNearerEnd(false, true);
}

void CToolBox::OnWidgetClick(vec2)
{
    SettleToNearerEnd(true, false);
}

void CToolBox::Update(float deltaTime)
{
    CPanel::Update(deltaTime);
    if (m_AnimState != AnimShowing && m_AnimState != AnimHiding)
        return;
    m_AnimElapsed += deltaTime;
    const float t = m_AnimDuration > 0.0f ? m_AnimElapsed / m_AnimDuration : 1.0f;
    const bool showing = m_AnimState == AnimShowing;
    const vec2& target = showing ? m_ShownPosition : m_HiddenPosition;
    if (t < 1.0f)
    {
        const vec2 line{m_ShownPosition.x - m_HiddenPosition.x, m_ShownPosition.y - m_HiddenPosition.y};
        const vec2 start{m_HiddenPosition.x + line.x * m_AnimStartRatio,
                         m_HiddenPosition.y + line.y * m_AnimStartRatio};
        // The Catmull-Rom segment through 0, 0, 1, 1.
        const float w = 0.5f * (t + 3.0f * t * t - 2.0f * t * t * t);
        SetToolBoxPosition(vec2{start.x + (target.x - start.x) * w, start.y + (target.y - start.y) * w});
        return;
    }
    SetToolBoxPosition(target);
    StopAnimation();
    if (showing)
        RaiseToolBoxShow();
    else
        RaiseToolBoxHide();
}

void CToolBox::FastForward()
{
    CPanel::FastForward();
    if (m_ShowRatio > 0.0f)
        HideInstantly();
}

bool CToolBox::CanFastForward(float& time)
{
    if (m_ShowRatio > 0.0f)
        return true;
    return CPanel::CanFastForward(time);
}

void CToolBox::SetSlotRoots(const std::vector<std::shared_ptr<CHierarchyObject2D>>& slots)
{
    m_SlotRoots.clear();
    for (const std::shared_ptr<CHierarchyObject2D>& slot : slots)
        m_SlotRoots.emplace_back(slot);
}

void CToolBox::SetDragWidgetRoot(const std::shared_ptr<CHierarchyObject2D>& root)
{
    m_DragWidgetRoot = reference_ptr<CHierarchyObject2D>(root);
}

void CToolBox::SetDragWidget(const std::shared_ptr<CDragWidget>& handle)
{
    m_DragWidget = reference_ptr<CDragWidget>(handle);
}
} // namespace ox
