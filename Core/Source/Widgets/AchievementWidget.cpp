#include "Widgets/AchievementWidget.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CAchievementWidget, "CAchievementWidget", 0x1000)

bool CAchievementWidget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->SetClassDescription(
        "Input of this widget is not blocked during cutscenes, so that achievement messages can be skipped");
    return true;
}
} // namespace ox
