#pragma once

// An indexed triangle list of textured 2-D vertices, clipped by the edges of a
// clip quadrilateral while the triangles of each draw range stay together, so
// that per-range draws remain valid after clipping.

#include "Interfaces/2D/GfxVertex2D.h"
#include "Utilities/MathTypes.h"

#include <cstdint>
#include <vector>

namespace ox
{
struct ClipEdge;

class IndexedMesh
{
public:
    // Clips by the edges from point i to point (i + 1) mod 4 for the first
    // min(edgeCount, 4) edges; true when any edge changed the mesh.
    bool ClipByQuad(const vec2 points[4], int edgeCount);
    bool ClipByEdge(const ClipEdge& edge);

    std::vector<SGfxVertex2D> m_Vertexes;
    // Absolute indices: m_IndexBase plus the vertex's position. 32 bits wide
    // so that a binding past the first 65536 vertices stays addressable.
    std::vector<uint32_t> m_Indexes;
    uint32_t m_IndexBase = 0;
    // Index counts of consecutive draw ranges; empty means one range.
    std::vector<int32_t> m_RangeIndexCounts;

private:
    uint32_t UseVertex(uint32_t input);
    uint32_t AddInterpolatedVertex(uint32_t a, uint32_t b, float t);
    void ClipTriangle(const ClipEdge& edge, const uint32_t local[3]);
};

// Clips a non-indexed triangle list by the first min(edgeCount, 4) edges of
// the quadrilateral into `out` (a plain triangle list again). True when any
// edge clipped; false leaves `out` equal to the input.
bool ClipTriangleList(const SGfxVertex2D* triangles, int triangleCount, const vec2 quad[4], int edgeCount,
                      std::vector<SGfxVertex2D>& out);
} // namespace ox
