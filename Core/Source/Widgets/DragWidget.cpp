#include "Widgets/DragWidget.h"

#include "WidgetDeclare.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CDragWidget, "CDragWidget", 0)

bool CDragWidget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    widgets::AddActionList(type, "OnLightUp");
    widgets::AddActionList(type, "OnTurnOff");
    return true;
}

void CDragWidget::GetGestureTypes(CGestureTypeSet& types) const
{
    CWidget::GetGestureTypes(types);
    types.Insert(EGestureType::Tap);
    types.Insert(EGestureType::Press);
    types.Insert(EGestureType::Drag);
}

void CDragWidget::MouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::MouseEnter(from, position);
    m_Hovered = true;
}

void CDragWidget::MouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::MouseLeave(to, position);
    m_Hovered = false;
}

void CDragWidget::GestureStart(SGestureEventInfo* gesture)
{
    if (gesture && gesture->type == EGestureType::Press)
        m_Pressed = true;
}

void CDragWidget::GestureEnd(SGestureEventInfo* gesture)
{
    if (gesture && gesture->type == EGestureType::Press)
        m_Pressed = false;
}

void CDragWidget::GestureCancel(SGestureEventInfo* gesture)
{
    GestureEnd(gesture);
}

void CDragWidget::DragStart(SDragGestureEventInfo&)
{
    m_Dragging = true;
}

void CDragWidget::DragEnd(SDragGestureEventInfo& drag)
{
    CWidget::DragEnd(drag);
    m_Dragging = false;
}

// The handle stays where the last update put it.
void CDragWidget::DragCancel(SDragGestureEventInfo&)
{
    m_Dragging = false;
}

void CDragWidget::Update(float deltaTime)
{
    CWidget::Update(deltaTime);
    if (m_Hovered || m_Dragging || m_Pressed)
    {
        if (!m_Lit)
        {
            m_Lit = true;
            FireActions("OnLightUp");
        }
    }
    else if (m_Lit)
    {
        m_Lit = false;
        FireActions("OnTurnOff");
    }
}
} // namespace ox
