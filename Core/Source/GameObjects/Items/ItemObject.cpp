#include "GameObjects/ItemObject.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CItemObject, "CItemObject", 0)

bool CItemObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
