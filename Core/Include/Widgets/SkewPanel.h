#pragma once

// A panel drawn skewed along x and y.

#include "Widgets/Panel.h"

namespace ox
{
class CSkewPanel : public CPanel
{
    OX_RTTI_CLASS(CSkewPanel, CPanel)
public:
    const vec2& GetSkew() const { return m_Skew; }

private:
    vec2 m_Skew;
};
} // namespace ox
