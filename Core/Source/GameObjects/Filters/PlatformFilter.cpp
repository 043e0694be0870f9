// Minimal: to be completed by the game-object subsystem.

#include "GameObjects/PlatformFilter.h"

#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CPlatformFilter, "CPlatformFilter", 0)

bool CPlatformFilter::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CPlatformFilter, m_Remove, "", "Remove"));
    return true;
}
} // namespace ox
