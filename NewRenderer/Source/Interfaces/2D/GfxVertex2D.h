#pragma once

// The textured 2-D vertex shared by the image, the wide image and the text.

#include <cstdint>

namespace ox
{
struct SGfxVertex2D
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t color = 0; // A << 24 | R << 16 | G << 8 | B
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(SGfxVertex2D) == 24, "the textured 2-D vertex is 24 bytes");

// The low-level vertex type of SGfxVertex2D.
constexpr uint32_t kGfxVertex2DType = 21;
} // namespace ox
