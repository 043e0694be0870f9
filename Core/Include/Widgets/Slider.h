#pragma once

// A slider: an element dragged along a straight or sine-shaped path through
// a number of states. Dragging and stepping are the controls'; here are the
// members, the path and the script functions.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Panel.h"

#include <string>

namespace ox
{
struct SDragGestureEventInfo;

// The element the player drags along the slider.
class CSliderElement : public CPanel
{
    OX_RTTI_CLASS(CSliderElement, CPanel)
public:
    void StartHighlight();
    void EndHighlight();

private:
    bool m_UseWidgetHighlighter = false;
};

class CSlider : public CPanel
{
    OX_RTTI_CLASS(CSlider, CPanel)
public:
    // The element's offset at path parameter t: type 0 (0, t); 1 a half
    // sine (sin(t pi) r, t); 2 a full sine (sin(2 t pi) r, t); else (0, 0).
    vec2 GetPathOffset(float t) const;
    void SetSliderType(int type, float radius)
    {
        m_SliderType = type;
        m_SliderRadius = radius;
    }

    virtual void DoDragStart(SDragGestureEventInfo* drag);
    virtual void DoDragUpdate(SDragGestureEventInfo* drag);
    virtual void DoDragEnd(SDragGestureEventInfo* drag);
    virtual void DoDragCancel(SDragGestureEventInfo* drag);

private:
    int m_SliderType = 0;
    int m_StatesCount = 3;
    int m_CurrentState = 0;
    float m_SliderSpeed = 1.2f;
    float m_SliderRadius = 1.0f;
    std::string m_SetSound;
    reference_ptr<CSliderElement> m_SliderPanel;
};
} // namespace ox
