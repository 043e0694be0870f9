#include "Input/InputPositionsTransformer.h"

#include <algorithm>

namespace ox
{
void CInputPositionsTransformer::SetClampRect(const vec2& min, const vec2& max)
{
    m_clampMin = min;
    m_clampMax = max;
}

void CInputPositionsTransformer::SetActiveArea(const vec2& min, const vec2& max)
{
    m_activeAreaMin = min;
    m_activeAreaMax = max;
}

bool CInputPositionsTransformer::IsInActiveArea(const vec2& p) const
{
    return m_activeAreaMin.x <= p.x && p.x < m_activeAreaMax.x && m_activeAreaMin.y <= p.y &&
           p.y < m_activeAreaMax.y;
}

vec2 CInputPositionsTransformer::Transform(const vec2& position)
{
    vec2 p{(position.x - m_offset.x) * m_scale.x, (position.y - m_offset.y) * m_scale.y};
    m_lastInside = IsInActiveArea(p);
    // The lower bound is applied last, so an inverted rectangle yields its minimum.
    p.x = std::max(std::min(p.x, m_clampMax.x), m_clampMin.x);
    p.y = std::max(std::min(p.y, m_clampMax.y), m_clampMin.y);
    return p;
}
} // namespace ox
