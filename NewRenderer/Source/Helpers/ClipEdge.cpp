#include "Helpers/ClipEdge.h"

#include <cmath>

namespace ox
{
namespace
{
constexpr float kOnEdge = 1e-5f;
}

ClipEdge::ClipEdge(const vec2& start, const vec2& end)
    : m_Start(start), m_End(end), m_Direction{end.x - start.x, end.y - start.y}
{
    m_Normal = {-m_Direction.y, m_Direction.x};
    const float length = std::sqrt(m_Normal.x * m_Normal.x + m_Normal.y * m_Normal.y);
    if (length != 0.0f)
        m_Normal = {m_Normal.x / length, m_Normal.y / length};
    m_Offset = -(m_Normal.x * start.x + m_Normal.y * start.y);
}

ClipEdge::ESide ClipEdge::Classify(float x, float y) const
{
    const float s = Distance(x, y);
    if (s > kOnEdge)
        return INSIDE;
    if (s < -kOnEdge)
        return OUTSIDE;
    return ON;
}

float ClipEdge::Crossing(const vec2& p, const vec2& q) const
{
    const vec2& d = m_Direction;
    const float denominator = d.y * (q.x - p.x) - d.x * (q.y - p.y);
    if (denominator == 0.0f)
        return 0.0f;
    return (d.y * (m_Start.x - p.x) - d.x * (m_Start.y - p.y)) / denominator;
}
} // namespace ox
