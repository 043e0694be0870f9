#include "Widgets/BaseProgressBar.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CBaseProgressBar, "CBaseProgressBar", 0)

bool CBaseProgressBar::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
