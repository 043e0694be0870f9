#include "Platform/Host.h"
#include "Platform/Platform.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

namespace OX_KERNEL_NS
{
namespace
{
struct SScreenMetricsSlot
{
    std::mutex m_Lock;
    Util::ScreenMetricsSource m_Source;
};

SScreenMetricsSlot& Slot()
{
    static SScreenMetricsSlot slot;
    return slot;
}

void QueryDisplay(IHost* host, int& width, int& height, int& usableWidth, int& usableHeight)
{
    // SDL answers only once its video part runs (the host starts it); before
    // that, and without a display (the dummy driver's made-up screen), the
    // screen is unknown.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_DisplayMode mode = {};
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return;
    width = mode.w;
    height = mode.h;
    SDL_Rect area = {};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0)
        return;
    // The frame of the host's window is not part of the client area.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (host != nullptr)
    {
        if (auto* window = static_cast<SDL_Window*>(host->GetWindowHandle()))
            SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
    }
    usableWidth = area.x + area.w - (left + right);
    usableHeight = area.y + area.h - (top + bottom);
}
} // namespace

namespace Util
{
void GetScreenMetrics(IHost* host, int& width, int& height, int& usableWidth, int& usableHeight)
{
    width = height = usableWidth = usableHeight = 0;
    ScreenMetricsSource source;
    {
        std::lock_guard lock(Slot().m_Lock);
        source = Slot().m_Source;
    }
    if (source)
        source(host, width, height, usableWidth, usableHeight);
    else
        QueryDisplay(host, width, height, usableWidth, usableHeight);
}

void SetScreenMetricsSource(ScreenMetricsSource source)
{
    std::lock_guard lock(Slot().m_Lock);
    Slot().m_Source = std::move(source);
}
} // namespace Util
} // namespace OX_KERNEL_NS
