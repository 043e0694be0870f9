#pragma once

// A widget that follows the rotation of its source, scaled and shifted.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Widget.h"

namespace ox
{
class CRotationSynchronizer : public CWidget
{
    OX_RTTI_CLASS(CRotationSynchronizer, CWidget)
public:
    float GetMultiplier() const { return m_Multiplier; }
    float GetOffset() const { return m_Offset; }

private:
    reference_ptr<CHierarchyObject2D> m_Source;
    float m_Multiplier = 1.0f;
    float m_Offset = 0.0f;
};
} // namespace ox
