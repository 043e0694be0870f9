#include "Effects/ParticleEffect2D.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CParticleEffect2D, "CParticleEffect2D", 0)

bool CParticleEffect2D::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
