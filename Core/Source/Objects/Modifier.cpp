// Minimal: to be completed by the scene-object subsystem.

#include "Objects/Modifier.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CModifier, "CModifier", 0)

bool CModifier::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
