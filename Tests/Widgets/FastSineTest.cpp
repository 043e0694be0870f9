// The animation sine against std::sin: a table of landmarks and a sweep over
// the phases a fader reaches (hours of play at high frequencies), each lane
// of the four-at-once form checked on its own.

#include "Widgets/FastSine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ox
{
namespace
{
constexpr float kSineTolerance = 1e-6f;

TEST(FastSineTest, MatchesTheLibrarySineAtLandmarks)
{
    const float cases[] = {0.0f,        -0.0f,       1e-30f,     1e-7f,       0.5f,      1.0f,
                           1.5707964f,  -1.5707964f, 3.1415927f, -3.1415927f, 4.712389f, 6.2831855f,
                           -6.2831855f, 10.0f,       100.0f,     1234.5678f,  -9876.54f, 1e5f,
                           -1e5f,       1e6f,        3e7f,       1e13f,       -1e13f,    3.4e38f};
    for (float x : cases)
    {
        EXPECT_NEAR(widgets::FastSin(x), std::sin(x), kSineTolerance) << x;
    }
}

TEST(FastSineTest, MatchesTheLibrarySineOverTheFadersPhases)
{
    float worst = 0.0f;
    float worstAt = 0.0f;
    // Fine steps near zero, coarse ones out to large phases; the four lanes
    // get different arguments.
    for (float x = -40000.0f; x < 40000.0f; x += 0.0371f)
    {
        const std::array<float, 4> in{x, x * 0.5f + 1.0f, -x * 0.33333f, x + 2.5f};
        const std::array<float, 4> out = widgets::FastSin4(in);
        for (int lane = 0; lane < 4; ++lane)
        {
            const float error = std::fabs(out[lane] - std::sin(in[lane]));
            if (error > worst)
            {
                worst = error;
                worstAt = in[lane];
            }
        }
    }
    for (float x = -7.0f; x < 7.0f; x += 1.3e-5f)
    {
        const float error = std::fabs(widgets::FastSin(x) - std::sin(x));
        if (error > worst)
        {
            worst = error;
            worstAt = x;
        }
    }
    EXPECT_LE(worst, kSineTolerance) << "at " << worstAt;
}

TEST(FastSineTest, LanesThatCannotBeReducedTakeTheLibrarySine)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One lane out of range leaves the others on the fast path.
    const std::array<float, 4> out = widgets::FastSin4({0.5f, 1e30f, -2.0f, 3e12f});
    EXPECT_NEAR(out[0], std::sin(0.5f), kSineTolerance);
    EXPECT_EQ(out[1], std::sin(1e30f));
    EXPECT_NEAR(out[2], std::sin(-2.0f), kSineTolerance);
    EXPECT_EQ(out[3], std::sin(3e12f));
    EXPECT_TRUE(std::isnan(widgets::FastSin(inf)));
    EXPECT_TRUE(std::isnan(widgets::FastSin(-inf)));
    EXPECT_TRUE(std::isnan(widgets::FastSin(nan)));
}
} // namespace
} // namespace ox
