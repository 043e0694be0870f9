#pragma once

// Small vector helpers shared by the recognizers.

#include "Utilities/MathTypes.h"

#include <cmath>
#include <cstdint>

namespace ox::Gesture
{
inline vec2 Sub(const vec2& a, const vec2& b)
{
    return {a.x - b.x, a.y - b.y};
}

inline float Length(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

inline float Distance(const vec2& a, const vec2& b)
{
    return Length(Sub(a, b));
}

inline vec2 Midpoint(const vec2& a, const vec2& b)
{
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

constexpr float kPi = 3.14159265358979f;

// An angle taken into 0..2 pi.
inline float Positive(float angle)
{
    angle = std::fmod(angle, 2.0f * kPi);
    return angle < 0.0f ? angle + 2.0f * kPi : angle;
}

// A difference of angles brought into -pi..pi.
inline float Wrap(float difference)
{
    difference = std::fmod(difference, 2.0f * kPi);
    if (difference > kPi)
        difference -= 2.0f * kPi;
    else if (difference < -kPi)
        difference += 2.0f * kPi;
    return difference;
}

// Milliseconds from one kernel clock reading to a later one (the clock wraps).
inline uint32_t Elapsed(uint32_t from, uint32_t to)
{
    return to - from;
}
} // namespace ox::Gesture
