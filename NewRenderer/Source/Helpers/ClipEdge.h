#pragma once

// One edge of a clip quadrilateral as a half-plane. With y pointing down the
// inside lies to the right of the edge's direction.

#include "Utilities/MathTypes.h"

#include <cstdint>

namespace ox
{
struct ClipEdge
{
    enum ESide : int8_t
    {
        OUTSIDE = -1,
        ON = 0,
        INSIDE = 1,
    };

    ClipEdge(const vec2& start, const vec2& end);

    float Distance(float x, float y) const { return m_Normal.x * x + m_Normal.y * y + m_Offset; }
    ESide Classify(float x, float y) const;
    // Where the segment from p to q crosses the edge's line, as a fraction of
    // the segment (0 when they are parallel).
    float Crossing(const vec2& p, const vec2& q) const;

    vec2 m_Start;
    vec2 m_End;
    vec2 m_Direction;
    vec2 m_Normal;
    float m_Offset = 0.0f;
};
} // namespace ox
