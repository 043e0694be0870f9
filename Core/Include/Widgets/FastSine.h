#pragma once

// Sines for per-frame animation: the same values as std::sin(float) to
// within 1e-6, four at once for the cost of about one, and without branches
// that depend on the arguments (flickering phases defeat the branch
// predictor). Each argument is reduced in double precision,
// x = (n + f) * pi with n whole and |f| <= 1/2, so that a phase grown over
// hours of play keeps its accuracy; then sin(x) = (-1)^n sin(f * pi), an odd
// polynomial in f. Arguments too large to reduce this way, infinities and
// NaN take std::sin.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace ox::widgets
{
namespace fastsine
{
// Two lanes of the computation: one SSE2 register on x86-64.
using Doubles = double __attribute__((vector_size(16)));
using Integers = int64_t __attribute__((vector_size(16)));
inline constexpr double kPi = 3.14159265358979323846;
// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to the
// nearest whole number; the sum's lowest mantissa bit is its parity.
inline constexpr double kRoundingShift = 6755399441055744.0;
inline constexpr double kLargest = 1e7;

inline Doubles Sines(Doubles halfTurns)
{
    const Doubles shifted = halfTurns + kRoundingShift;
    const Doubles f = halfTurns - (shifted - kRoundingShift);
    const Doubles f2 = f * f;
    const Doubles f4 = f2 * f2;
    // sin(f * pi) for |f| <= 1/2: a near-minimax odd polynomial to the 9th
    // power (fitted by reweighted least squares; off by at most 3.4e-9),
    // summed in pieces to shorten the chain of dependent steps.
    const Doubles low = f * (3.141592580039628 + f2 * -5.167706878467872);
    const Doubles high =
        (f * f4) * ((2.550031369647433 + f2 * -0.5980451306683705) + f4 * 0.07722004888574122);
    // An odd n turns the sign bit over.
    return std::bit_cast<Doubles>(std::bit_cast<Integers>(low + high) ^
                                  (std::bit_cast<Integers>(shifted) << 63));
}
} // namespace fastsine

inline std::array<float, 4> FastSin4(const std::array<float, 4>& x)
{
    using fastsine::Doubles;
    constexpr double kHalfTurnsPerRadian = 1.0 / fastsine::kPi;
    const Doubles low = Doubles{x[0], x[1]} * kHalfTurnsPerRadian;
    const Doubles high = Doubles{x[2], x[3]} * kHalfTurnsPerRadian;
    const Doubles sineLow = fastsine::Sines(low);
    const Doubles sineHigh = fastsine::Sines(high);
    std::array<float, 4> out{static_cast<float>(sineLow[0]), static_cast<float>(sineLow[1]),
                             static_cast<float>(sineHigh[0]), static_cast<float>(sineHigh[1])};
    // Lanes of all ones where the reduction holds (never for NaN).
    const fastsine::Integers reducible = (low < fastsine::kLargest) & (low > -fastsine::kLargest) &
                                         (high < fastsine::kLargest) & (high > -fastsine::kLargest);
    if ((reducible[0] & reducible[1]) != -1)
    {
        for (int i = 0; i < 4; ++i)
        {
            const double halfTurns = static_cast<double>(x[i]) * kHalfTurnsPerRadian;
            if (!(halfTurns < fastsine::kLargest && halfTurns > -fastsine::kLargest))
                out[i] = std::sin(x[i]);
        }
    }
    return out;
}

inline float FastSin(float x)
{
    return FastSin4({x, x, x, x})[0];
}
} // namespace ox::widgets
