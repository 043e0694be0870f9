#pragma once

// Arithmetic on the small value types of MathTypes.h.
//
// Matrices act on row vectors: a point p becomes (p.x, p.y, p.z, 1) x M, so
// A x B applies A first and the translation sits in the fourth row.

#include "Utilities/MathTypes.h"

namespace OX_KERNEL_NS
{
inline vec2 operator+(const vec2& a, const vec2& b)
{
    return vec2{a.x + b.x, a.y + b.y};
}
inline vec2 operator-(const vec2& a, const vec2& b)
{
    return vec2{a.x - b.x, a.y - b.y};
}
inline vec2 operator-(const vec2& a)
{
    return vec2{-a.x, -a.y};
}
inline vec2 operator*(const vec2& a, float s)
{
    return vec2{a.x * s, a.y * s};
}
inline vec2 operator*(float s, const vec2& a)
{
    return vec2{a.x * s, a.y * s};
}
inline vec2& operator+=(vec2& a, const vec2& b)
{
    a.x += b.x;
    a.y += b.y;
    return a;
}
inline vec2& operator-=(vec2& a, const vec2& b)
{
    a.x -= b.x;
    a.y -= b.y;
    return a;
}

// Component by component (tinting one colour with another).
inline color operator*(const color& a, const color& b)
{
    return color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

matrix4 CreateTranslation(float x, float y, float z);
// Turns the x axis towards the y axis by the angle in radians.
matrix4 CreateRotationZ(float angle);
matrix4 CreateScale(float x, float y, float z);
matrix4 operator*(const matrix4& a, const matrix4& b);
// The inverse in out; false (and out the identity) when the matrix is
// singular.
bool Inverse(const matrix4& m, matrix4& out);
// (p.x, p.y, 0, 1) x M divided by the resulting w; a w of 0 leaves the
// result undivided.
vec2 TransformPoint(const vec2& p, const matrix4& m);
// (v.x, v.y) x the upper-left 2x2 part of M.
vec2 TransformVector(const vec2& v, const matrix4& m);
} // namespace OX_KERNEL_NS
