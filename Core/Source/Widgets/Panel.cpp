#include "Widgets/Panel.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CPanel, "CPanel", 0)

bool CPanel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
