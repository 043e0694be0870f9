// A shape's outline turned into polylines: straight corners, sampled curves,
// open pieces between breaks and the closed form with its per-sample flags.

#include "WidgetTestSupport.h"
#include "Widgets/Shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ox::test
{
namespace
{
// A derived shape whose sample length comes from data.
class CSampledShape : public CShape
{
public:
    float GetSegmentLength() const override { return m_SegmentLength; }
    float m_SegmentLength = 50.0f;
};

std::vector<vec2> Points(int count)
{
    std::vector<vec2> points;
    for (int i = 0; i < count; ++i)
        points.push_back(vec2{static_cast<float>(i), static_cast<float>(i * i)});
    return points;
}

// The outline's pieces and whether it came out closed.
struct SOutline
{
    std::vector<std::vector<vec2>> pieces;
    bool closed = false;
};

SOutline Build(CShape& shape)
{
    SOutline outline;
    shape.BuildOutlines(0, outline.pieces, outline.closed);
    return outline;
}

// P[first], P[first + 1], ... P[last], wrapping around n points.
std::vector<vec2> Arc(const std::vector<vec2>& points, size_t first, size_t last)
{
    std::vector<vec2> run;
    for (size_t i = first;; i = (i + 1) % points.size())
    {
        run.push_back(points[i]);
        if (i == last)
            break;
    }
    return run;
}

// A curved shape: a chord of 120 from (0, 0) to (120, 0) with control
// points above it; the other points straight.
void MakeCurve(CShape& shape)
{
    shape.SetPolygon({{0, 0}, {120, 0}, {120, 100}});
    shape.SetTangents({{0, 0}, {80, -40}, {0, 0}}, {{40, -40}, {0, 0}, {0, 0}});
}

TEST(ShapeOutlineTest, ASquareIsOneClosedPieceOfItsCorners)
{
    CShape shape;
    const SOutline outline = Build(shape);
    EXPECT_TRUE(outline.closed);
    ASSERT_EQ(outline.pieces.size(), 1u);
    EXPECT_EQ(outline.pieces[0], shape.GetPolygon());
}

TEST(ShapeOutlineTest, BreaksOpenTheLoopIntoPiecesBetweenThem)
{
    const std::vector<vec2> points = Points(8);
    struct SCase
    {
        std::vector<int32_t> breaks;
        std::vector<std::vector<vec2>> pieces;
    };
    const SCase cases[] = {
        {{2}, {Arc(points, 3, 2)}},
        {{2, 3}, {Arc(points, 4, 2)}}, // nothing for the gap between 2 and 3
        {{5, 1}, {Arc(points, 2, 5), Arc(points, 6, 1)}},
        // Breaks outside the points are dropped: -1 would read before the
        // first point, 99 far past the last.
        {{-1, 2, 99}, {Arc(points, 3, 2)}},
        // A repeated break opens the loop once, not once per copy.
        {{2, 2, 2}, {Arc(points, 3, 2)}},
        {{5, 1, 5}, {Arc(points, 2, 5), Arc(points, 6, 1)}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.breaks));
        CShape shape;
        shape.SetPolygon(points);
        shape.SetTangents(std::vector<vec2>(8), std::vector<vec2>(8));
        shape.SetBreaks(c.breaks);
        const SOutline outline = Build(shape);
        EXPECT_FALSE(outline.closed);
        EXPECT_EQ(outline.pieces, c.pieces);
    }
}

TEST(ShapeOutlineTest, OnlyBreaksOutsideThePointsLeaveTheLoopClosed)
{
    CShape shape;
    shape.SetBreaks({-5, 4, 1000000000});
    const SOutline outline = Build(shape);
    EXPECT_TRUE(outline.closed);
    ASSERT_EQ(outline.pieces.size(), 1u);
    EXPECT_EQ(outline.pieces[0].size(), 4u);
}

TEST(ShapeOutlineTest, BuildingSortsTheStoredBreaks)
{
    CShape shape;
    shape.SetBreaks({3, 0, 2});
    Build(shape);
    EXPECT_EQ(shape.GetBreaks(), (std::vector<int32_t>{0, 2, 3}));
}

TEST(ShapeOutlineTest, ACurveOfChord120TakesFourSamplesOrFourteenInTheClosedForm)
{
    CShape shape;
    MakeCurve(shape);
    std::vector<vec2> samples;
    shape.AppendSegment(0, samples);
    ASSERT_EQ(samples.size(), 4u); // trunc(120 / 50) + 2
    EXPECT_EQ(samples[0], (vec2{0, 0}));
    // t = 1/4 on the cubic through (0,0), (40,-40), (80,-40), (120,0).
    EXPECT_NEAR(samples[1].x, 30.0f, 1e-4f);
    EXPECT_NEAR(samples[1].y, -22.5f, 1e-4f);

    std::vector<vec2> closed;
    std::vector<bool> flags;
    shape.BuildClosedOutline(closed, flags);
    // 14 for the chord of 120 (trunc(12) + 2); the other two segments touch
    // a point with control points, so they curve too: 100 gives 12, the
    // closing chord of 156.2 gives 17.
    EXPECT_EQ(closed.size(), 14u + 12u + 17u);
    EXPECT_EQ(flags, std::vector<bool>(closed.size(), true));
    EXPECT_EQ(closed[14], (vec2{120, 0}));
}

TEST(ShapeOutlineTest, TheClosedFormMarksSegmentsStartingAtABreak)
{
    CShape shape;
    shape.SetBreaks({1});
    std::vector<vec2> samples;
    std::vector<bool> flags;
    shape.BuildClosedOutline(samples, flags);
    EXPECT_EQ(samples, shape.GetPolygon());
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true, true}));
}

TEST(ShapeOutlineTest, ASampleLengthOfZeroOrLessStillEnds)
{
    for (float length : {0.0f, -5.0f, std::nanf("")})
    {
        SCOPED_TRACE(length);
        CSampledShape shape;
        shape.m_SegmentLength = length;
        MakeCurve(shape);
        std::vector<vec2> samples;
        shape.AppendSegment(0, samples);
        EXPECT_EQ(samples.size(), 122u); // at least one unit per sample
    }
    // A point far away in the data does not make billions of samples.
    CShape far;
    far.SetPolygon({{0, 0}, {1e30f, 0}, {0, 100}});
    far.SetTangents({{1, 1}, {0, 0}, {0, 0}}, std::vector<vec2>(3));
    std::vector<vec2> samples;
    far.AppendSegment(0, samples);
    EXPECT_LE(samples.size(), 5000u);
}

TEST(ShapeOutlineTest, FewerThanThreePointsGiveNothing)
{
    CShape shape;
    shape.SetPolygon({{0, 0}, {10, 0}});
    const SOutline outline = Build(shape);
    EXPECT_TRUE(outline.pieces.empty());
    std::vector<vec2> samples;
    std::vector<bool> flags;
    shape.BuildClosedOutline(samples, flags);
    EXPECT_TRUE(samples.empty());
}
} // namespace
} // namespace ox::test
