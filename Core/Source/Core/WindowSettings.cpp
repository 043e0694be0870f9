#include "Core/WindowSettings.h"

#include <algorithm>

namespace ox
{
namespace
{
float AspectOf(int width, int height)
{
    return static_cast<float>(width) / static_cast<float>(height);
}
} // namespace

SWindowChoice ChooseDesktopWindow(const SWindowFacts& facts)
{
    SWindowChoice choice;
    choice.m_Mode = facts.m_FullscreenPreference && !facts.m_DisableFullscreen ? EWindowMode::FullScreen
                                                                               : EWindowMode::Windowed;
    if (facts.m_NativeWidth <= 0 || facts.m_NativeHeight <= 0)
    {
        return choice; // 1024 x 768
    }
    if (facts.m_ScreenWidth <= 0 || facts.m_ScreenHeight <= 0)
    {
        // Without a display the screen is unknown (a 0 x 0 screen would make
        // every aspect a division by zero): the native picture as it is.
        choice.m_Width = facts.m_NativeWidth;
        choice.m_Height = facts.m_NativeHeight;
        return choice;
    }
    int limit = facts.m_NativeHeight;
    if (facts.m_HDHeight > 0 && facts.m_ScreenHeight > 1024)
        limit = std::max(facts.m_NativeHeight, 900);
    choice.m_Height = static_cast<int>(std::min(static_cast<float>(limit), facts.m_ScreenHeight * 0.85f));
    const float aspect = std::max(std::min(AspectOf(facts.m_NativeWidth, facts.m_NativeHeight),
                                           AspectOf(facts.m_ScreenWidth, facts.m_ScreenHeight)),
                                  facts.m_MinClipAspect);
    choice.m_Width = static_cast<int>(choice.m_Height * aspect + 0.5f);
    if ((facts.m_NativeWidth >= facts.m_ScreenWidth || facts.m_NativeHeight >= facts.m_ScreenHeight) &&
        !facts.m_DisableFullscreen)
        choice.m_Mode = EWindowMode::FullScreen;
    return choice;
}

bool ComputeWindowGameArea(const SWindowFacts& facts, int windowWidth, int windowHeight, SGameArea& area)
{
    // A minimised window reports a zero side: its aspect means nothing.
    if (windowWidth <= 0 || windowHeight <= 0 || facts.m_NativeWidth <= 0 || facts.m_NativeHeight <= 0)
    {
        return false;
    }
    const float windowAspect = AspectOf(windowWidth, windowHeight);
    const float aspect = std::max(
        facts.m_MinClipAspect, std::min(windowAspect, AspectOf(facts.m_NativeWidth, facts.m_NativeHeight)));
    area.m_IntermediateNeeded = true;
    area.m_FitToWindow = windowAspect >= facts.m_MinClipAspect && windowAspect <= facts.m_MaxStretchAspect;
    area.m_Height =
        facts.m_HDHeight > 0 ? std::max(facts.m_HDHeight, facts.m_NativeHeight) : facts.m_NativeHeight;
    area.m_Width = static_cast<int>(area.m_Height * aspect + 0.5f);
    return true;
}

bool ComputeInputMapping(bool needed, int intermediateWidth, int intermediateHeight, int windowWidth,
                         int windowHeight, bool fitToWindow, SInputMapping& mapping)
{
    if (windowWidth <= 0 || windowHeight <= 0 ||
        (needed && (intermediateWidth <= 0 || intermediateHeight <= 0)))
    {
        return false;
    }
    const float w = static_cast<float>(windowWidth);
    const float h = static_cast<float>(windowHeight);
    mapping = SInputMapping();
    mapping.m_AreaMax = {w, h};
    mapping.m_ClampMax = {w, h};
    if (!needed)
    {
        return true;
    }
    const float iw = static_cast<float>(intermediateWidth);
    const float ih = static_cast<float>(intermediateHeight);
    mapping.m_AreaMax = {iw, ih};
    vec2 bar{0.0f, 0.0f};
    if (fitToWindow)
    {
        mapping.m_Scale = {iw / w, ih / h};
    }
    else if (w / h > iw / ih)
    {
        bar.x = (w - h * iw / ih) * 0.5f;
        mapping.m_Scale = {iw / (w - 2.0f * bar.x), ih / h};
    }
    else
    {
        bar.y = (h - w / (iw / ih)) * 0.5f;
        mapping.m_Scale = {iw / w, ih / (h - 2.0f * bar.y)};
    }
    mapping.m_Offset = bar;
    mapping.m_ClampMin = {-bar.x * mapping.m_Scale.x, -bar.y * mapping.m_Scale.y};
    mapping.m_ClampMax = {(w - bar.x) * mapping.m_Scale.x - 6.0f, (h - bar.y) * mapping.m_Scale.y - 6.0f};
    return true;
}
} // namespace ox
