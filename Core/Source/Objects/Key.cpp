// Minimal: to be completed by the keyed-animation subsystem.

#include "Objects/Key.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CKey, "CKey", 0)

bool CKey::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
