#include "Helpers/IndexedMesh.h"

#include "Helpers/ClipEdge.h"
#include "Utilities/Log.h"

#include <algorithm>

namespace ox
{
namespace
{
// Scratch lists shared by every clip (main thread only).
struct SClipScratch
{
    std::vector<int8_t> m_Sides;
    std::vector<int64_t> m_VertexesUsage;
    std::vector<SGfxVertex2D> m_NewVertexes;
    std::vector<uint32_t> m_NewIndexes;
};

SClipScratch& Scratch()
{
    static SClipScratch scratch;
    return scratch;
}
} // namespace

bool IndexedMesh::ClipByQuad(const vec2 points[4], int edgeCount)
{
    bool changed = false;
    for (int i = 0; i < std::min(edgeCount, 4); ++i)
        changed |= ClipByEdge(ClipEdge(points[i], points[(i + 1) % 4]));
    return changed;
}

uint32_t IndexedMesh::UseVertex(uint32_t input)
{
    SClipScratch& s = Scratch();
    if (s.m_VertexesUsage[input] < 0)
    {
        s.m_VertexesUsage[input] = static_cast<int64_t>(s.m_NewVertexes.size());
        s.m_NewVertexes.push_back(m_Vertexes[input]);
    }
    return m_IndexBase + static_cast<uint32_t>(s.m_VertexesUsage[input]);
}

uint32_t IndexedMesh::AddInterpolatedVertex(uint32_t a, uint32_t b, float t)
{
    SClipScratch& s = Scratch();
    const SGfxVertex2D& va = m_Vertexes[a];
    const SGfxVertex2D& vb = m_Vertexes[b];
    SGfxVertex2D out = va; // z and colour come from a
    out.x = va.x + t * (vb.x - va.x);
    out.y = va.y + t * (vb.y - va.y);
    out.u = va.u + t * (vb.u - va.u);
    out.v = va.v + t * (vb.v - va.v);
    s.m_NewVertexes.push_back(out);
    return m_IndexBase + static_cast<uint32_t>(s.m_NewVertexes.size() - 1);
}

void IndexedMesh::ClipTriangle(const ClipEdge& edge, const uint32_t local[3])
{
    SClipScratch& s = Scratch();
    int8_t side[3];
    vec2 pos[3];
    for (int k = 0; k < 3; ++k)
    {
        side[k] = s.m_Sides[local[k]];
        pos[k] = {m_Vertexes[local[k]].x, m_Vertexes[local[k]].y};
    }
    // Edge k runs from corner k to corner (k + 1) mod 3 (A->B, B->C, C->A).
    bool crosses[3];
    for (int k = 0; k < 3; ++k)
    {
        const int8_t a = side[k];
        const int8_t b = side[(k + 1) % 3];
        crosses[k] = a != b && a != ClipEdge::ON && b != ClipEdge::ON;
    }
    const auto corner = [&](int k) { return UseVertex(local[k]); };
    const auto cross = [&](int k)
    {
        const int next = (k + 1) % 3;
        return AddInterpolatedVertex(local[k], local[next], edge.Crossing(pos[k], pos[next]));
    };
    const auto emit = [&](uint32_t a, uint32_t b, uint32_t c) {
        s.m_NewIndexes.insert(s.m_NewIndexes.end(), {a, b, c});
    };
    const int crossings = crosses[0] + crosses[1] + crosses[2];
    if (crossings == 0)
    {
        if (side[0] == ClipEdge::INSIDE || side[1] == ClipEdge::INSIDE || side[2] == ClipEdge::INSIDE)
        {
            const uint32_t a = corner(0), b = corner(1), c = corner(2);
            emit(a, b, c);
        }
        return;
    }
    if (crossings == 1)
    {
        // One crossing edge k (from corner k to k + 1); the third corner lies
        // on the clip edge. Keep the inside end of the crossing edge.
        const int k = crosses[0] ? 0 : crosses[1] ? 1 : 2;
        const int next = (k + 1) % 3;
        const int opposite = (k + 2) % 3;
        if (side[k] == ClipEdge::INSIDE)
        {
            const uint32_t a = corner(k), x = cross(k), c = corner(opposite);
            emit(a, x, c);
        }
        else
        {
            const uint32_t x = cross(k), b = corner(next), c = corner(opposite);
            emit(x, b, c);
        }
        return;
    }
    // Two crossing edges meet at the lone corner, the only one on its side;
    // prev -> lone and lone -> next cross.
    const int quiet = !crosses[0] ? 0 : !crosses[1] ? 1 : 2;
    const int lone = (quiet + 2) % 3;
    const int prev = (lone + 2) % 3;
    const int next = (lone + 1) % 3;
    if (side[lone] == ClipEdge::INSIDE)
    {
        const uint32_t xPrev = cross(prev), l = corner(lone), xLone = cross(lone);
        emit(xPrev, l, xLone);
        return;
    }
    // The lone corner is cut off: a quadrilateral remains, as two triangles.
    const uint32_t p = corner(prev), xPrev = cross(prev), n = corner(next);
    emit(p, xPrev, n);
    const uint32_t xLone = cross(lone);
    emit(xPrev, xLone, n);
}

bool IndexedMesh::ClipByEdge(const ClipEdge& edge)
{
    SClipScratch& s = Scratch();
    const size_t vertexCount = m_Vertexes.size();
    s.m_Sides.resize(vertexCount);
    size_t inside = 0, outside = 0;
    for (size_t i = 0; i < vertexCount; ++i)
    {
        s.m_Sides[i] = edge.Classify(m_Vertexes[i].x, m_Vertexes[i].y);
        inside += s.m_Sides[i] == ClipEdge::INSIDE;
        outside += s.m_Sides[i] == ClipEdge::OUTSIDE;
    }
    if (inside == 0)
    {
        m_Vertexes.clear();
        m_Indexes.clear();
        std::fill(m_RangeIndexCounts.begin(), m_RangeIndexCounts.end(), 0);
        return true;
    }
    if (outside == 0)
        return false;

    s.m_VertexesUsage.assign(vertexCount, -1);
    s.m_NewVertexes.clear();
    s.m_NewIndexes.clear();
    if (m_RangeIndexCounts.empty())
        m_RangeIndexCounts.push_back(static_cast<int32_t>(m_Indexes.size()));

    // Ranges are walked in order; indices past the last range (or a range
    // that claims more than is left) are clipped as part of the last one.
    const size_t triangleEnd = m_Indexes.size() / 3 * 3;
    size_t position = 0;
    for (size_t range = 0; range < m_RangeIndexCounts.size(); ++range)
    {
        const size_t claimed = static_cast<size_t>(std::max(m_RangeIndexCounts[range], 0));
        const bool last = range + 1 == m_RangeIndexCounts.size();
        const size_t end = last ? triangleEnd : std::min(triangleEnd, position + claimed / 3 * 3);
        const size_t emittedBefore = s.m_NewIndexes.size();
        for (; position < end; position += 3)
        {
            uint32_t local[3];
            bool valid = true;
            for (int k = 0; k < 3; ++k)
            {
                local[k] = m_Indexes[position + k] - m_IndexBase;
                valid = valid && m_Indexes[position + k] >= m_IndexBase && local[k] < vertexCount;
            }
            OX_ASSERT(valid);
            if (valid)
                ClipTriangle(edge, local);
        }
        m_RangeIndexCounts[range] = static_cast<int32_t>(s.m_NewIndexes.size() - emittedBefore);
    }
    m_Vertexes.swap(s.m_NewVertexes);
    m_Indexes.swap(s.m_NewIndexes);
    return true;
}

bool ClipTriangleList(const SGfxVertex2D* triangles, int triangleCount, const vec2 quad[4], int edgeCount,
                      std::vector<SGfxVertex2D>& out)
{
    static IndexedMesh mesh; // reused between calls (main thread only)
    const size_t count = static_cast<size_t>(std::max(triangleCount, 0)) * 3;
    mesh.m_Vertexes.assign(triangles, triangles + count);
    mesh.m_Indexes.resize(count);
    for (size_t i = 0; i < count; ++i)
        mesh.m_Indexes[i] = static_cast<uint32_t>(i);
    mesh.m_IndexBase = 0;
    mesh.m_RangeIndexCounts.clear();
    const bool clipped = mesh.ClipByQuad(quad, edgeCount);
    out.clear();
    out.reserve(mesh.m_Indexes.size());
    for (uint32_t index : mesh.m_Indexes)
        out.push_back(mesh.m_Vertexes[index]);
    return clipped;
}
} // namespace ox
