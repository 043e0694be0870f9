#include "Effects/ParticleClasses.h"

#include "Curves/Curve.h"
#include "RTTI/ClassFieldImpl.h"

#include <iterator>

namespace ox
{
namespace
{
constexpr const char* kEmitterGroups[] = {"Emission", "Velocity"};
constexpr const char* kParticleGroups[] = {"Color", "Size", "Rotation"};

template <size_t N> const char* GroupName(const char* const (&groups)[N], size_t index)
{
    return index < N ? groups[index] : "";
}
} // namespace

OX_RTTI_IMPLEMENT(CParticleSystem, "CParticleSystem", 0)
OX_RTTI_IMPLEMENT(CEmitter2D, "CEmitter2D", 0)
OX_RTTI_IMPLEMENT(CParticle2D, "CParticle2D", 0)

bool CParticleSystem::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CParticleSystem, m_EffectMode, "", "Particle effect mode"));
    return true;
}

bool CEmitter2D::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CEmitter2D, m_UseEmissionCurve, "Emission", "Use Curve"));
    type->AddField(OX_RTTI_FIELD(type, CEmitter2D, m_UseVelocityCurve, "Velocity", "Use Curve"));
    return true;
}

size_t CEmitter2D::GetCurveGroupCount() const
{
    return std::size(kEmitterGroups);
}

const char* CEmitter2D::GetCurveGroupName(size_t index) const
{
    return GroupName(kEmitterGroups, index);
}

bool CParticle2D::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CParticle2D, m_UseColorCurve, "Color", "Use Curve"));
    type->AddField(OX_RTTI_FIELD(type, CParticle2D, m_UseSizeCurve, "Size", "Use Curve"));
    type->AddField(OX_RTTI_FIELD(type, CParticle2D, m_UseRotationCurve, "Rotation", "Use Curve"));
    return true;
}

size_t CParticle2D::GetCurveGroupCount() const
{
    return std::size(kParticleGroups);
}

const char* CParticle2D::GetCurveGroupName(size_t index) const
{
    return GroupName(kParticleGroups, index);
}

CurveList CParticle2D::GetCurves(const std::string& group) const
{
    const auto found = m_Curves.find(group);
    return found != m_Curves.end() ? found->second : CurveList();
}

void CParticle2D::SetCurves(const std::string& group, const CurveList& curves)
{
    m_Curves[group] = curves;
}
} // namespace ox
