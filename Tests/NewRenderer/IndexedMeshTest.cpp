#include "Helpers/IndexedMesh.h"
#include "Helpers/ClipEdge.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace ox;

SGfxVertex2D Vertex(float x, float y, uint32_t color = 0xFF00FF00u)
{
    return {x, y, 0.0f, color, x, y};
}

// The unit quad as two triangles (top-left, top-right, bottom-left) and
// (top-right, bottom-right, bottom-left), vertices 0 TL, 1 TR, 2 BL, 3 BR.
IndexedMesh UnitQuad(uint32_t base = 0)
{
    IndexedMesh mesh;
    mesh.m_Vertexes = {Vertex(0, 0), Vertex(1, 0), Vertex(0, 1), Vertex(1, 1)};
    mesh.m_IndexBase = base;
    for (uint32_t i : {0u, 1u, 2u, 1u, 3u, 2u})
        mesh.m_Indexes.push_back(base + i);
    return mesh;
}

// A clip quadrilateral whose first edge keeps x < limit (the inside lies to
// the right of the edge direction with y pointing down).
struct SClipQuad
{
    vec2 points[4];
};
SClipQuad LeftOf(float limit)
{
    return {{{limit, -10.0f}, {limit, 10.0f}, {-10.0f, 10.0f}, {-10.0f, -10.0f}}};
}

float SignedArea(const IndexedMesh& mesh, size_t triangle)
{
    const SGfxVertex2D& a = mesh.m_Vertexes[mesh.m_Indexes[triangle * 3] - mesh.m_IndexBase];
    const SGfxVertex2D& b = mesh.m_Vertexes[mesh.m_Indexes[triangle * 3 + 1] - mesh.m_IndexBase];
    const SGfxVertex2D& c = mesh.m_Vertexes[mesh.m_Indexes[triangle * 3 + 2] - mesh.m_IndexBase];
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST(IndexedMesh, HalfQuadGivesThreeTrianglesAndFourCrossings)
{
    IndexedMesh mesh = UnitQuad(100);
    const SClipQuad quad = LeftOf(0.5f);
    EXPECT_TRUE(mesh.ClipByQuad(quad.points, 1));
    ASSERT_EQ(mesh.m_Indexes.size(), 9u);
    ASSERT_EQ(mesh.m_RangeIndexCounts, std::vector<int32_t>{9});
    // TL and BL survive; TR and BR are gone; four crossing vertices are new.
    EXPECT_EQ(mesh.m_Vertexes.size(), 6u);
    int crossings = 0;
    for (const SGfxVertex2D& v : mesh.m_Vertexes)
    {
        EXPECT_LE(v.x, 0.5f + 1e-6f);
        EXPECT_FLOAT_EQ(v.u, v.x); // texture coordinates follow the position
        EXPECT_EQ(v.color, 0xFF00FF00u);
        crossings += v.x == 0.5f;
    }
    EXPECT_EQ(crossings, 4);
    float area = 0.0f;
    for (size_t t = 0; t < 3; ++t)
    {
        // Same winding as the input (clockwise on screen: positive here).
        EXPECT_GT(SignedArea(mesh, t), 0.0f);
        area += SignedArea(mesh, t) / 2.0f;
    }
    EXPECT_NEAR(area, 0.5f, 1e-5f);
    for (uint32_t index : mesh.m_Indexes)
        EXPECT_GE(index, 100u);
}

TEST(IndexedMesh, EdgeThroughVerticesMakesNoCrossingThere)
{
    // The diagonal from TR to BL: both lie on it, so no new vertex appears;
    // the triangle on the TL side stays whole, the other one goes.
    IndexedMesh mesh = UnitQuad();
    const ClipEdge edge({1.0f, 0.0f}, {0.0f, 1.0f});
    EXPECT_TRUE(mesh.ClipByEdge(edge));
    ASSERT_EQ(mesh.m_Indexes.size(), 3u);
    EXPECT_EQ(mesh.m_Vertexes.size(), 3u);
    for (const SGfxVertex2D& v : mesh.m_Vertexes)
        EXPECT_TRUE((v.x == 0 && v.y == 0) || (v.x == 1 && v.y == 0) || (v.x == 0 && v.y == 1));
}

TEST(IndexedMesh, NoEdgesOrNothingOutsideLeavesTheMesh)
{
    for (int edges : {0, 1})
    {
        IndexedMesh mesh = UnitQuad();
        const SClipQuad quad = LeftOf(5.0f);
        EXPECT_FALSE(mesh.ClipByQuad(quad.points, edges)) << edges;
        EXPECT_EQ(mesh.m_Indexes, (std::vector<uint32_t>{0, 1, 2, 1, 3, 2}));
        EXPECT_EQ(mesh.m_Vertexes.size(), 4u);
    }
}

TEST(IndexedMesh, EverythingOutsideEmptiesMeshAndRanges)
{
    IndexedMesh mesh = UnitQuad();
    mesh.m_RangeIndexCounts = {3, 3};
    const SClipQuad quad = LeftOf(-1.0f);
    EXPECT_TRUE(mesh.ClipByQuad(quad.points, 4));
    EXPECT_TRUE(mesh.m_Vertexes.empty());
    EXPECT_TRUE(mesh.m_Indexes.empty());
    EXPECT_EQ(mesh.m_RangeIndexCounts, (std::vector<int32_t>{0, 0}));
}

TEST(IndexedMesh, RangesKeepTheirTriangles)
{
    // Range 0: a quad at x 0..1; range 1: a quad at x 3..4, outside x < 2.
    IndexedMesh mesh = UnitQuad();
    for (const SGfxVertex2D& v : std::vector<SGfxVertex2D>(mesh.m_Vertexes))
        mesh.m_Vertexes.push_back(Vertex(v.x + 3.0f, v.y));
    for (uint32_t i : {4u, 5u, 6u, 5u, 7u, 6u})
        mesh.m_Indexes.push_back(i);
    mesh.m_RangeIndexCounts = {6, 6};
    const SClipQuad quad = LeftOf(2.0f);
    EXPECT_TRUE(mesh.ClipByQuad(quad.points, 1));
    EXPECT_EQ(mesh.m_RangeIndexCounts, (std::vector<int32_t>{6, 0}));
    EXPECT_EQ(mesh.m_Indexes, (std::vector<uint32_t>{0, 1, 2, 1, 3, 2}));
    EXPECT_EQ(mesh.m_Vertexes.size(), 4u);
}

TEST(IndexedMesh, IndicesPastSixteenBitsStayExact)
{
    IndexedMesh mesh = UnitQuad(70000);
    const SClipQuad quad = LeftOf(0.5f);
    EXPECT_TRUE(mesh.ClipByQuad(quad.points, 1));
    for (uint32_t index : mesh.m_Indexes)
    {
        EXPECT_GE(index, 70000u);
        EXPECT_LT(index - 70000u, mesh.m_Vertexes.size());
    }
}

TEST(ClipTriangleList, ClipsAPlainList)
{
    const SGfxVertex2D quad[6] = {Vertex(0, 0), Vertex(1, 0), Vertex(0, 1),
                                  Vertex(1, 0), Vertex(1, 1), Vertex(0, 1)};
    std::vector<SGfxVertex2D> out;
    const SClipQuad half = LeftOf(0.5f);
    EXPECT_TRUE(ClipTriangleList(quad, 2, half.points, 1, out));
    EXPECT_EQ(out.size(), 9u);
    const SClipQuad all = LeftOf(5.0f);
    EXPECT_FALSE(ClipTriangleList(quad, 2, all.points, 1, out));
    EXPECT_EQ(out.size(), 6u);
    const SClipQuad none = LeftOf(-5.0f);
    EXPECT_TRUE(ClipTriangleList(quad, 2, none.points, 1, out));
    EXPECT_TRUE(out.empty());
}
} // namespace
