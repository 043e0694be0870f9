#include "ItemTestClasses.h"

#include "RTTI/ClassFieldImpl.h"
#include "RTTI/ClassTypeInfo.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CHOItem, "CHOItem", 0)
OX_RTTI_IMPLEMENT(CItemV2Def, "CItemV2Def", 0)

bool CHOItem::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CHOItem, m_Name, "", "HO Item name"));
    type->AddField(OX_RTTI_FIELD(type, CHOItem, m_Texture, "", "Texture Name"));
    return true;
}

bool CItemV2Def::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CItemV2Def, m_Name, "", "Item Name"));
    type->AddField(OX_RTTI_FIELD(type, CItemV2Def, m_Texture, "", "Default Texture Name"));
    return true;
}
} // namespace ox
