#pragma once

// The engine's small value types: 2-D and 3-D vectors, colours, quaternions
// and 3x3 / 4x4 matrices. Plain aggregates of floats (or ints), zero when
// default-constructed except the matrices, which start as the identity.
// Equality compares component by component as floating-point numbers, so a
// NaN component never equals and 0 equals -0.

#include "KernelNamespace.h"

#include <cstdint>

namespace OX_KERNEL_NS
{
struct vec2
{
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const vec2& o) const { return x == o.x && y == o.y; }
};

struct vec2i
{
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const vec2i& o) const { return x == o.x && y == o.y; }
};

struct vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const vec3& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    bool operator==(const color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    bool operator==(const quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// Row after row.
struct matrix3
{
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool operator==(const matrix3& o) const
    {
        for (int i = 0; i < 9; ++i)
            if (!(m[i] == o.m[i]))
                return false;
        return true;
    }
};

// Row after row.
struct matrix4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool operator==(const matrix4& o) const
    {
        for (int i = 0; i < 16; ++i)
            if (!(m[i] == o.m[i]))
                return false;
        return true;
    }
};
} // namespace OX_KERNEL_NS
