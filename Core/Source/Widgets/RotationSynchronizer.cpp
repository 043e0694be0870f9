#include "Widgets/RotationSynchronizer.h"

#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CRotationSynchronizer, "CRotationSynchronizer", 0)

bool CRotationSynchronizer::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRotationSynchronizer;
    type->AddField(OX_RTTI_FIELD(type, C, m_Source, "", "Source"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Multiplier, "", "Multiplier"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Offset, "", "Offset"));
    return true;
}
} // namespace ox
