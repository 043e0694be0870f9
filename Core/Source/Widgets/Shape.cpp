#include "Widgets/Shape.h"

#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CShape, "CShape", 0)

bool CShape::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CShape;
    type->AddField(OX_RTTI_FIELD(type, C, m_Polygon, "", "Polygon"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Tangents1, "", "Tangents1"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Tangents2, "", "Tangents2"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Breaks, "", "Breaks"));
    return true;
}
} // namespace ox
