#include "Core/WindowSettings.h"

#include <gtest/gtest.h>

using namespace ox;

namespace
{
SWindowFacts Facts(int screenWidth, int screenHeight)
{
    SWindowFacts facts;
    facts.m_ScreenWidth = screenWidth;
    facts.m_ScreenHeight = screenHeight;
    facts.m_NativeWidth = 1366;
    facts.m_NativeHeight = 768;
    facts.m_MinClipAspect = 1.33f;
    facts.m_HDHeight = 1080;
    return facts;
}
} // namespace

TEST(WindowSettings, DesktopChoice)
{
    struct SCase
    {
        int screenWidth, screenHeight;
        bool preference, disable;
        EWindowMode mode;
        int width, height;
    };
    const SCase kCases[] = {
        {1920, 1080, false, false, EWindowMode::Windowed, 1600, 900},
        {1920, 1080, true, false, EWindowMode::FullScreen, 1600, 900},
        {1920, 1080, true, true, EWindowMode::Windowed, 1600, 900},
        // The native width does not fit: full screen unless disabled.
        {1280, 800, false, false, EWindowMode::FullScreen, 1088, 680},
        {1280, 800, false, true, EWindowMode::Windowed, 1088, 680},
        // No display: the native size.
        {0, 0, false, false, EWindowMode::Windowed, 1366, 768},
    };
    for (const SCase& c : kCases)
    {
        SWindowFacts facts = Facts(c.screenWidth, c.screenHeight);
        facts.m_FullscreenPreference = c.preference;
        facts.m_DisableFullscreen = c.disable;
        const SWindowChoice choice = ChooseDesktopWindow(facts);
        EXPECT_EQ(choice.m_Mode, c.mode) << c.screenWidth << " " << c.preference << c.disable;
        EXPECT_EQ(choice.m_Width, c.width) << c.screenWidth;
        EXPECT_EQ(choice.m_Height, c.height) << c.screenWidth;
    }
}

TEST(WindowSettings, GameAreaAndBars)
{
    SWindowFacts facts = Facts(1920, 1080);
    facts.m_HDHeight = 0;
    facts.m_MaxStretchAspect = 2.0f;
    struct SCase
    {
        int width, height;
        bool fit;
        int areaWidth;
        float barX, barY;
    };
    const SCase kCases[] = {
        {1366, 768, true, 1366, 0.0f, 0.0f},   // the native aspect: fitted, no bars
        {1000, 1000, false, 1021, 0.0f, 0.0f}, // narrower than "Min Clip Aspect": top and bottom bars
        {3000, 1000, false, 1366, 0.0f, 0.0f}, // wider than "Max Stretch Aspect": side bars
    };
    for (const SCase& c : kCases)
    {
        SGameArea area;
        ASSERT_TRUE(ComputeWindowGameArea(facts, c.width, c.height, area));
        EXPECT_TRUE(area.m_IntermediateNeeded);
        EXPECT_EQ(area.m_FitToWindow, c.fit) << c.width;
        EXPECT_EQ(area.m_Height, 768);
        EXPECT_EQ(area.m_Width, c.areaWidth) << c.width;

        SInputMapping mapping;
        ASSERT_TRUE(ComputeInputMapping(true, area.m_Width, area.m_Height, c.width, c.height,
                                        area.m_FitToWindow, mapping));
        const bool wider = float(c.width) / c.height > float(area.m_Width) / area.m_Height;
        if (c.fit)
            EXPECT_EQ(mapping.m_Offset, (vec2{0.0f, 0.0f}));
        else if (wider)
            EXPECT_GT(mapping.m_Offset.x, 0.0f) << "side bars";
        else
            EXPECT_GT(mapping.m_Offset.y, 0.0f) << "top and bottom bars";
        // The bars map the window's visible area onto the whole game area.
        EXPECT_NEAR((c.width - 2 * mapping.m_Offset.x) * mapping.m_Scale.x, area.m_Width, 0.01f);
        EXPECT_NEAR((c.height - 2 * mapping.m_Offset.y) * mapping.m_Scale.y, area.m_Height, 0.01f);
        EXPECT_NEAR(mapping.m_ClampMax.x, (c.width - mapping.m_Offset.x) * mapping.m_Scale.x - 6.0f, 0.01f);
    }

    // A minimised window (zero side) is ignored instead of dividing by zero.
    SGameArea untouched;
    EXPECT_FALSE(ComputeWindowGameArea(facts, 0, 0, untouched));
    EXPECT_FALSE(ComputeWindowGameArea(facts, 800, 0, untouched));
    SInputMapping mapping;
    EXPECT_FALSE(ComputeInputMapping(true, 1366, 768, 0, 0, true, mapping));
    ASSERT_TRUE(ComputeInputMapping(false, 0, 0, 800, 600, true, mapping));
    EXPECT_EQ(mapping.m_AreaMax, (vec2{800.0f, 600.0f}));
    EXPECT_EQ(mapping.m_Scale, (vec2{1.0f, 1.0f}));
}
