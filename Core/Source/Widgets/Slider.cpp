#include "Widgets/Slider.h"

#include "RTTI/FunctionTypeInfoImpl.h"
#include "WidgetDeclare.h"
#include "Widgets/GestureTypeInfo.h"

#include <cmath>

namespace ox
{
OX_RTTI_IMPLEMENT(CSlider, "CSlider", 0)

bool CSlider::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSlider;
    type->AddField(OX_RTTI_FIELD(type, C, m_SliderType, "", "Slider type"));
    type->AddField(OX_RTTI_FIELD(type, C, m_StatesCount, "", "States count"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CurrentState, "", "Current state"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SliderSpeed, "", "Slider speed"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SliderRadius, "", "Slider radius"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SetSound, "", "Set sound")) << FieldFlags{CFF_FILENAME};
    type->AddField(OX_RTTI_FIELD(type, C, m_SliderPanel, "", "Slider panel"));
    widgets::AddActionList(type, "OnSliderValueChanged");
    type->AddFunction(MakeFunctionDef("DoDragStart", &C::DoDragStart, 0));
    type->AddFunction(MakeFunctionDef("DoDragUpdate", &C::DoDragUpdate, 0));
    type->AddFunction(MakeFunctionDef("DoDragEnd", &C::DoDragEnd, 0));
    type->AddFunction(MakeFunctionDef("DoDragCancel", &C::DoDragCancel, 0));
    return true;
}

vec2 CSlider::GetPathOffset(float t) const
{
    constexpr float kPi = 3.1415927f;
    switch (m_SliderType)
    {
    case 0:
        return vec2{0.0f, t};
    case 1:
        return vec2{std::sin(t * kPi) * m_SliderRadius, t};
    case 2:
        return vec2{std::sin(2.0f * t * kPi) * m_SliderRadius, t};
    default:
        return vec2{};
    }
}

// Dragging the element belongs to the controls.
void CSlider::DoDragStart(SDragGestureEventInfo*) {}
void CSlider::DoDragUpdate(SDragGestureEventInfo*) {}
void CSlider::DoDragEnd(SDragGestureEventInfo*) {}
void CSlider::DoDragCancel(SDragGestureEventInfo*) {}
} // namespace ox
