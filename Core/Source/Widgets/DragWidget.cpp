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
} // namespace ox
