// Minimal: to be completed by the scene-object subsystem.

#include "Objects/Group.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CGroup, "CGroup", 0)

bool CGroup::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
