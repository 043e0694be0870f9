// Minimal: to be completed by the scene-object subsystem.

#include "Objects/Track.h"

#include "Objects/Key.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CTrack, "CTrack", 0)

bool CTrack::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CTrack::Optimize()
{
    const CClassTypeInfo* key = CKey::GetStaticTypeInfoRaw();
    for (const CHierarchyObject* child : GetChildren())
    {
        if (child->IsType(key))
            return false;
    }
    return true;
}
} // namespace ox
