#include "Widgets/SimpleLabels.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CDynamicLabel, "CDynamicLabel", 0)

bool CDynamicLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
