#pragma once

// A handle the player clicks, presses and drags; it lights up ("OnLightUp")
// while it is hovered, pressed or dragged and turns off ("OnTurnOff") when
// none of the three holds any more. While dragged it follows the pointer.

#include "Widgets/Widget.h"

namespace ox
{
class CDragWidget : public CWidget
{
    OX_RTTI_CLASS(CDragWidget, CWidget)
public:
    bool IsLit() const { return m_Lit; }
    bool IsDragging() const { return m_Dragging; }
    bool IsPressed() const { return m_Pressed; }
    bool IsHovered() const { return m_Hovered; }

    void GetGestureTypes(CGestureTypeSet& types) const override;
    void MouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void GestureStart(SGestureEventInfo* gesture) override;
    void GestureEnd(SGestureEventInfo* gesture) override;
    void GestureCancel(SGestureEventInfo* gesture) override;
    void DragStart(SDragGestureEventInfo& drag) override;
    void DragEnd(SDragGestureEventInfo& drag) override;
    void DragCancel(SDragGestureEventInfo& drag) override;
    void Update(float deltaTime) override;

private:
    bool m_Lit = false;
    bool m_Dragging = false;
    bool m_Pressed = false;
    bool m_Hovered = false;
};
} // namespace ox
