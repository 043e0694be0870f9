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
// Vertices of one rectangle drawn as two triangles.
constexpr int kGfxQuadVertexCount = 6;

// The rectangle (x0, y0)-(x1, y1) as two triangles, top-left, top-right,
// bottom-left and top-right, bottom-right, bottom-left; uv holds the texture
// coordinates of the top-left, top-right, bottom-left and bottom-right corners.
inline void WriteQuadVertices(SGfxVertex2D out[6], float x0, float y0, float x1, float y1,
                              const float uv[4][2], uint32_t color)
{
    const auto corner = [&](float x, float y, int c)
    { return SGfxVertex2D{x, y, 0.0f, color, uv[c][0], uv[c][1]}; };
    out[0] = corner(x0, y0, 0);
    out[1] = corner(x1, y0, 1);
    out[2] = corner(x0, y1, 2);
    out[3] = corner(x1, y0, 1);
    out[4] = corner(x1, y1, 3);
    out[5] = corner(x0, y1, 2);
}
} // namespace ox
