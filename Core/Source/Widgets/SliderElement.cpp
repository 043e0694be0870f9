#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"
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

// Highlighting the element belongs to the controls.
void CSliderElement::StartHighlight() {}
void CSliderElement::EndHighlight() {}
} // namespace ox
