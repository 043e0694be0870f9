#include "Widgets/DelayedResourceWidget.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CDelayedResourceWidget, "CDelayedResourceWidget", 0)

bool CDelayedResourceWidget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
