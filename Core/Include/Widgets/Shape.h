#pragma once

// A widget that holds a polygon with the tangents of its curved edges.

#include "Widgets/Widget.h"

#include <cstdint>
#include <vector>

namespace ox
{
class CShape : public CWidget
{
    OX_RTTI_CLASS(CShape, CWidget)
public:
    const std::vector<vec2>& GetPolygon() const { return m_Polygon; }

private:
    std::vector<vec2> m_Polygon;
    std::vector<vec2> m_Tangents1;
    std::vector<vec2> m_Tangents2;
    std::vector<int32_t> m_Breaks;
};
} // namespace ox
