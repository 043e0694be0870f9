#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "WidgetDeclare.h"
#include "Widgets/GestureTypeInfo.h"
#include "Widgets/Slider.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CSliderElement, "CSliderElement", 0)

bool CSliderElement::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSliderElement;
    type->AddField(OX_RTTI_FIELD(type, C, m_UseWidgetHighlighter, "", "Use Widget Highlighter"));
    for (const char* name :
         {"OnSliderDragStart", "OnSliderDragUpdate", "OnSliderDragEnd", "OnSliderDragCancel"})
        type->AddTriggerDef(MakeTriggerDef<void(SDragGestureEventInfo*)>(name));
    type->AddFunction(MakeFunctionDef("StartHighlight", &C::StartHighlight, 0));
    type->AddFunction(MakeFunctionDef("EndHighlight", &C::EndHighlight, 0));
    return true;
}

void CSliderElement::StartHighlight()
{
    StartHighlighter(false);
}

void CSliderElement::EndHighlight()
{
    StopHighlighter(false);
}

void CSliderElement::GetGestureTypes(CGestureTypeSet& types) const
{
    CPanel::GetGestureTypes(types);
    types.Insert(EGestureType::Drag);
    types.Insert(EGestureType::Tap);
}

// The element only reports its drag; the slider it is connected to moves it.
void CSliderElement::DragStart(SDragGestureEventInfo& drag)
{
    widgets::FireDragTrigger(*this, "OnSliderDragStart", &drag);
}

void CSliderElement::DragUpdate(SDragGestureEventInfo& drag)
{
    widgets::FireDragTrigger(*this, "OnSliderDragUpdate", &drag);
}

void CSliderElement::DragEnd(SDragGestureEventInfo& drag)
{
    widgets::FireDragTrigger(*this, "OnSliderDragEnd", &drag);
}

void CSliderElement::DragCancel(SDragGestureEventInfo& drag)
{
    widgets::FireDragTrigger(*this, "OnSliderDragCancel", &drag);
}

void CSliderElement::OnLoad()
{
    CPanel::OnLoad();
    if (!GetHierarchy() || IsHierarchyFlagSet() || !m_UseWidgetHighlighter)
        return;
    ConnectUniqueTriggerTo("OnSliderDragStart", GetSelf(), "StartHighlight");
    ConnectUniqueTriggerTo("OnSliderDragEnd", GetSelf(), "EndHighlight");
    ConnectUniqueTriggerTo("OnSliderDragCancel", GetSelf(), "EndHighlight");
}
} // namespace ox
