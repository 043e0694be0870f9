#include "Widgets/ToolBox.h"

#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "WidgetDeclare.h"
#include "Widgets/DragWidget.h"
#include "Widgets/GestureTypeInfo.h"

#include <cmath>

namespace ox
{
OX_RTTI_IMPLEMENT(CToolBox, "CToolBox", 0)

bool CToolBox::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CToolBox;
    type->AddField(OX_RTTI_FIELD(type, C, m_DragWidget, "", "Drag Widget"));
    type->AddField(OX_RTTI_FIELD(type, C, m_DragWidgetRoot, "", "Drag Widget Root"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SlotRoots, "", "Slot Roots"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ShowOnSlotActivated, "", "Show On Slot Activated"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ShowRatio, "", "ShowRatio"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ShowAnimTime, "", "Show Anim Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HideAnimTime, "", "Hide Anim Time"));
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
    ArrangeSlots();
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
    m_VisibleSlotCount = static_cast<uint8_t>(count > 0xFF ? 0xFF : count);
    m_VisibleFraction = count > 0 ? static_cast<float>(count) / static_cast<float>(m_SlotRoots.size()) : 1.0f;
    if (count > previous && m_ShowOnSlotActivated && m_ShowRatio < 1.0f)
    {
        m_AnimState = AnimShowing;
        m_AnimElapsed = 0.0f;
        m_AnimStartRatio = m_ShowRatio;
        m_AnimDuration = (1.0f - m_ShowRatio) * m_ShowAnimTime * m_VisibleFraction;
    }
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
    if (const std::shared_ptr<CHierarchyObject2D> attached = m_AttachedObject.lock())
        m_AttachedLocalPosition = PointWorldToLocal(attached->GetPositionAbsolute(), false);
}

void CToolBox::SnapToState(bool hidden)
{
    m_AnimState = AnimNone;
    if (hidden == IsShown())
    {
        SetPosition(m_HiddenPosition);
        m_ShowRatio = 0.0f;
        FireTrigger("OnToolBoxHide");
        FireActions("OnToolBoxHide");
    }
    else
    {
        SetPosition(m_ShownPosition);
        m_ShowRatio = 1.0f;
        RegisterWithInput();
        FireTrigger("OnToolBoxShow");
        FireActions("OnToolBoxShow");
    }
}

void CToolBox::RaiseToolBoxShow()
{
    RegisterWithInput();
    FireTrigger("OnToolBoxShow");
    FireActions("OnToolBoxShow");
}

void CToolBox::RegisterWithInput()
{
    // The controls hook the tool box into the input system; here only the
    // once-only rule is kept.
    if (m_RegisteredWithInput || IsHierarchyFlagSet())
        return;
    m_RegisteredWithInput = true;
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

void CToolBox::SetAttachedObject(const std::shared_ptr<CHierarchyObject2D>& object)
{
    m_AttachedObject = reference_ptr<CHierarchyObject2D>(object);
}

// Dragging tools out of the box belongs to the controls.
void CToolBox::OnWidgetDragStart(SDragGestureEventInfo*) {}
void CToolBox::OnWidgetDragUpdate(SDragGestureEventInfo*) {}
void CToolBox::OnWidgetDragEnd(SDragGestureEventInfo*) {}
void CToolBox::OnWidgetDragCancel(SDragGestureEventInfo*) {}
void CToolBox::OnWidgetClick(vec2) {}
} // namespace ox
