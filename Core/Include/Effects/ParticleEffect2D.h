#pragma once

// A particle effect placed in a 2-D scene, as far as dialogs use it: its
// emitters are started and stopped. Until the effects subsystem plays
// particles, it only counts those requests.

#include "HierarchyAndObjects/HierarchyObject2D.h"

#include <cstdint>

namespace ox
{
class CParticleEffect2D : public CHierarchyObject2D
{
    OX_RTTI_CLASS(CParticleEffect2D, CHierarchyObject2D)
public:
    void StartEmitters() { ++m_StartCount; }
    void StopEmitters() { ++m_StopCount; }
    int32_t GetStartCount() const { return m_StartCount; }
    int32_t GetStopCount() const { return m_StopCount; }

private:
    int32_t m_StartCount = 0;
    int32_t m_StopCount = 0;
};
} // namespace ox
