#pragma once

// Compares a read-back image with a committed golden PNG, channel by channel
// with a tolerance of 1. On a mismatch the actual image and a diff image
// (mismatching pixels red over a dimmed copy of the golden) are written beside
// the test binary, under "gl-actual/". With OX_UPDATE_GOLDEN=1 in the
// environment the golden is (re)written from the actual image instead.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ox::test
{
// True when every channel of two 0xAARRGGBB pixels is within the tolerance.
inline bool Near(uint32_t a, uint32_t b, int tolerance = 1)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int difference = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (difference > tolerance || -difference > tolerance)
            return false;
    }
    return true;
}

// argb: width x height pixels 0xAARRGGBB, top row first.
::testing::AssertionResult MatchesGolden(const std::string& name, const std::vector<uint32_t>& argb,
                                         uint32_t width, uint32_t height);
} // namespace ox::test
