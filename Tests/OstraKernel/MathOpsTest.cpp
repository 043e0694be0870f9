// Matrix and vector arithmetic of the 2-D transformations.

#include "Utilities/MathOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
using ox::matrix4;
using ox::vec2;

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

// Within a few units in the last place of single precision.
void ExpectNear(const vec2& actual, const vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f * std::max(1.0f, std::fabs(expected.x)));
    EXPECT_NEAR(actual.y, expected.y, 1e-4f * std::max(1.0f, std::fabs(expected.y)));
}

TEST(MathOpsTest, RowVectorsApplyTheLeftMatrixFirst)
{
    // Scale, then turn a quarter, then move: (1, 0) -> (2, 0) -> (0, 2) -> (10, 22).
    const matrix4 m =
        ox::CreateScale(2.0f, 2.0f, 1.0f) * ox::CreateRotationZ(kHalfPi) * ox::CreateTranslation(10, 20, 0);
    ExpectNear(ox::TransformPoint(vec2{1, 0}, m), vec2{10, 22});
    // Vectors ignore the translation.
    ExpectNear(ox::TransformVector(vec2{1, 0}, m), vec2{0, 2});
    // The other order moves first and scales the translation too.
    const matrix4 other = ox::CreateTranslation(10, 20, 0) * ox::CreateScale(2.0f, 2.0f, 1.0f);
    ExpectNear(ox::TransformPoint(vec2{1, 0}, other), vec2{22, 40});
}

TEST(MathOpsTest, InverseUndoesTheTransformation)
{
    const matrix4 m = ox::CreateTranslation(-50, -50, 0) * ox::CreateScale(3.0f, 0.5f, 1.0f) *
                      ox::CreateRotationZ(0.7f) * ox::CreateTranslation(400, 300, 0);
    matrix4 inverse;
    ASSERT_TRUE(ox::Inverse(m, inverse));
    for (const vec2& p : {vec2{0, 0}, vec2{100, 0}, vec2{-3.5f, 77}, vec2{1000, -1000}})
        ExpectNear(ox::TransformPoint(ox::TransformPoint(p, m), inverse), p);
    const matrix4 identity = m * inverse;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(identity.m[i], matrix4().m[i], 1e-5f) << i;
}

TEST(MathOpsTest, SingularMatrixHasNoInverse)
{
    matrix4 inverse = ox::CreateTranslation(1, 2, 3);
    EXPECT_FALSE(ox::Inverse(ox::CreateScale(0.0f, 1.0f, 1.0f), inverse));
    EXPECT_EQ(inverse, matrix4());
}

TEST(MathOpsTest, PointsAreDividedByW)
{
    matrix4 m;
    m.m[15] = 2.0f; // w = 2 for every point with a zero last column otherwise
    ExpectNear(ox::TransformPoint(vec2{4, 6}, m), vec2{2, 3});
    m.m[15] = 0.0f; // no division by zero
    ExpectNear(ox::TransformPoint(vec2{4, 6}, m), vec2{4, 6});
}

TEST(MathOpsTest, VectorAndColourOperators)
{
    vec2 a{1, 2};
    a += vec2{3, 4};
    EXPECT_EQ(a, (vec2{4, 6}));
    a -= vec2{1, 1};
    EXPECT_EQ(a, (vec2{3, 5}));
    EXPECT_EQ(a * 2.0f, (vec2{6, 10}));
    EXPECT_EQ(0.5f * a, (vec2{1.5f, 2.5f}));
    EXPECT_EQ(-a, (vec2{-3, -5}));
    EXPECT_EQ((a - vec2{3, 5}), vec2{});
    const ox::color tint = ox::color{1, 0.5f, 0.25f, 1} * ox::color{0.5f, 0.5f, 1, 0};
    EXPECT_EQ(tint, (ox::color{0.5f, 0.25f, 0.25f, 0}));
}
} // namespace
