#include "Widgets/HierarchySwitcher.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CHierarchySwitcher, "CHierarchySwitcher", 0)

bool CHierarchySwitcher::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
