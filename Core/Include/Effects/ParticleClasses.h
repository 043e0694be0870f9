#pragma once

// The particle effect classes as far as the engine core's particle documents
// read them: the effect root, its emitters and particles, and the curve
// groups whose curves the hierarchy's XML form does not hold. The effects
// subsystem replaces these in place and keeps their saved keys.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyRoot.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class ICurve;
using CurveList = std::vector<std::shared_ptr<ICurve>>;

// Emitters and particles: a fixed, ordered list of curve groups, each with a
// "Use Curve" flag in the property group of its name.
class ICurveGroups
{
public:
    virtual ~ICurveGroups() = default;
    virtual size_t GetCurveGroupCount() const = 0;
    virtual const char* GetCurveGroupName(size_t index) const = 0;
    virtual CurveList GetCurves(const std::string& group) const = 0;
    virtual void SetCurves(const std::string& group, const CurveList& curves) = 0;
};

// The root of a particle effect.
class CParticleSystem : public CHierarchyRoot
{
    OX_RTTI_CLASS(CParticleSystem, CHierarchyRoot)
public:
    int m_EffectMode = 1;
};

class CEmitter2D : public CHierarchyObject, public ICurveGroups
{
    OX_RTTI_CLASS(CEmitter2D, CHierarchyObject)
public:
    size_t GetCurveGroupCount() const override;
    const char* GetCurveGroupName(size_t index) const override;
    // An emitter keeps no curves: the list is empty and setting does nothing.
    CurveList GetCurves(const std::string&) const override { return {}; }
    void SetCurves(const std::string&, const CurveList&) override {}

    bool m_UseEmissionCurve = false;
    bool m_UseVelocityCurve = false;
};

class CParticle2D : public CHierarchyObject, public ICurveGroups
{
    OX_RTTI_CLASS(CParticle2D, CHierarchyObject)
public:
    size_t GetCurveGroupCount() const override;
    const char* GetCurveGroupName(size_t index) const override;
    CurveList GetCurves(const std::string& group) const override;
    void SetCurves(const std::string& group, const CurveList& curves) override;

    bool m_UseColorCurve = false;
    bool m_UseSizeCurve = false;
    bool m_UseRotationCurve = false;

private:
    std::map<std::string, CurveList> m_Curves;
};
} // namespace ox
