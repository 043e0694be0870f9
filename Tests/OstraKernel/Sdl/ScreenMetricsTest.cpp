// The screen metrics against SDL's dummy video driver. The test has its own
// executable: linking SDL2 into the kernel's tests made every one of their
// processes load its 46 shared libraries.

#include "Platform/Platform.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <vector>

namespace ox
{
namespace
{
TEST(ScreenMetrics, UnknownWithoutADisplayAndReplaceable)
{
    int values[4] = {-1, -1, -1, -1};
    const auto query = [&values]
    { Util::GetScreenMetrics(nullptr, values[0], values[1], values[2], values[3]); };
    // SDL's video is not running (and the dummy driver's screen is made up).
    query();
    EXPECT_EQ(std::vector<int>(values, values + 4), (std::vector<int>{0, 0, 0, 0}));
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    query();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(std::vector<int>(values, values + 4), (std::vector<int>{0, 0, 0, 0}));

    Util::SetScreenMetricsSource(
        [](IHost*, int& width, int& height, int& usableWidth, int& usableHeight)
        {
            width = 1920;
            height = 1080;
            usableWidth = 1900;
            usableHeight = 1000;
        });
    query();
    EXPECT_EQ(std::vector<int>(values, values + 4), (std::vector<int>{1920, 1080, 1900, 1000}));
    Util::SetScreenMetricsSource(nullptr);
    query();
    EXPECT_EQ(values[0], 0);
}
} // namespace
} // namespace ox
