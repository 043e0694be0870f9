#include "Widgets/SaveIndicator.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CSaveIndicator, "CSaveIndicator", 0)

bool CSaveIndicator::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
