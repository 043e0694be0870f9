#include "GameObjects/Item.h"

#include "RTTI/ClassFieldImpl.h"
#include "RTTI/ClassTypeInfo.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CItem, "CItem", 0)

bool CItem::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CItem, m_Name, "", "Item name"));
    type->AddField(OX_RTTI_FIELD(type, CItem, m_MultipleName, "", "Item name (multiple instances)"));
    type->AddField(OX_RTTI_FIELD(type, CItem, m_Texture, "Look", "Texture Name"));
    return true;
}
} // namespace ox
