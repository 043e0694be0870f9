#include "GameObjects/Item.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CItem, "CItem", 0)

bool CItem::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
