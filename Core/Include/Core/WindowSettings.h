#pragma once

// How the game, painted for the project's native resolution, is fitted to
// windows and screens of any size: the window mode and size to open with, the
// intermediate render texture and game area for a window, and the transform
// of input positions into game-area coordinates (bars and stretching).

#include "Platform/WindowMode.h"
#include "Utilities/MathTypes.h"

#include <cstdint>

namespace ox
{
// What the desktop choice of the window reads.
struct SWindowFacts
{
    // The primary screen; 0 x 0 when unknown (no display).
    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;
    int m_NativeWidth = 1024;
    int m_NativeHeight = 768;
    // Width over height.
    float m_MinClipAspect = 1.25f;
    float m_MaxStretchAspect = 1000.0f;
    // 0, 900, 1080 or 2160.
    int m_HDHeight = 0;
    // The profile's "Fullscreen" preference.
    bool m_FullscreenPreference = false;
    // "DISABLE_FULLSCREEN".
    bool m_DisableFullscreen = false;
};

struct SWindowChoice
{
    EWindowMode m_Mode = EWindowMode::Windowed;
    int m_Width = 1024;
    int m_Height = 768;
};

// The desktop window to open: 85 % of the screen's height at most, the
// native height (or 900 on a tall screen with a high-definition height), the
// aspect between the native one, the screen's and "Min Clip Aspect"; full
// screen when the native picture does not fit on the screen. An unknown
// screen counts as one of the native size.
SWindowChoice ChooseDesktopWindow(const SWindowFacts& facts);

struct SGameArea
{
    bool m_IntermediateNeeded = false;
    bool m_FitToWindow = true;
    int m_Width = 0;
    int m_Height = 0;
};

// The intermediate texture and game area of a windowed or full-screen window;
// false, and nothing changed, for a window with a zero side.
bool ComputeWindowGameArea(const SWindowFacts& facts, int windowWidth, int windowHeight, SGameArea& area);

struct SInputMapping
{
    vec2 m_Offset{0.0f, 0.0f};
    vec2 m_Scale{1.0f, 1.0f};
    vec2 m_AreaMin{0.0f, 0.0f};
    vec2 m_AreaMax{0.0f, 0.0f};
    vec2 m_ClampMin{0.0f, 0.0f};
    vec2 m_ClampMax{0.0f, 0.0f};
};

// Window positions to game-area positions: bars at the sides or at the top
// and bottom when the intermediate texture is not fitted to the window.
// False for a window or texture with a zero side (nothing to map).
bool ComputeInputMapping(bool needed, int intermediateWidth, int intermediateHeight, int windowWidth,
                         int windowHeight, bool fitToWindow, SInputMapping& mapping);
} // namespace ox
