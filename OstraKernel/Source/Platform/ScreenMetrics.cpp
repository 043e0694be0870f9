#include "Platform/Host.h"
#include "Platform/Platform.h"

#include "Utilities/SharedLibrary.h"
#include <SDL.h>

#include <dlfcn.h>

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

// The kernel does not link SDL (most programs never need it): the screen is
// asked through the SDL that the host program loaded. A process without SDL
// has no SDL video running, so its screen is unknown.
struct SSdlDisplayFunctions
{
    Uint32 (*WasInit)(Uint32 flags) = nullptr;
    const char* (*GetCurrentVideoDriver)() = nullptr;
    int (*GetDesktopDisplayMode)(int display, SDL_DisplayMode* mode) = nullptr;
    int (*GetDisplayUsableBounds)(int display, SDL_Rect* rect) = nullptr;
    int (*GetWindowBordersSize)(SDL_Window* window, int* top, int* left, int* bottom, int* right) = nullptr;
};

const SSdlDisplayFunctions* LoadedSdl()
{
    static SSdlDisplayFunctions sdl;
    // RTLD_NOLOAD: only an SDL already in the process (the program's own or
    // the message boxes'), which stays loaded after this handle is closed.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return nullptr;
    static std::once_flag once;
    static bool resolved = false;
    std::call_once(
        once,
        [library]
        {
            using Util::ResolveLibraryFunction;
            resolved =
                ResolveLibraryFunction(library, "SDL_WasInit", sdl.WasInit) &&
                ResolveLibraryFunction(library, "SDL_GetCurrentVideoDriver", sdl.GetCurrentVideoDriver) &&
                ResolveLibraryFunction(library, "SDL_GetDesktopDisplayMode", sdl.GetDesktopDisplayMode) &&
                ResolveLibraryFunction(library, "SDL_GetDisplayUsableBounds", sdl.GetDisplayUsableBounds) &&
                ResolveLibraryFunction(library, "SDL_GetWindowBordersSize", sdl.GetWindowBordersSize);
        });
    dlclose(library);
    return resolved ? &sdl : nullptr;
}

void QueryDisplay(IHost* host, int& width, int& height, int& usableWidth, int& usableHeight)
{
    const SSdlDisplayFunctions* sdl = LoadedSdl();
    // SDL answers only once its video part runs (the host starts it); before
    // that, and without a display (the dummy driver's made-up screen), the
    // screen is unknown.
    if (sdl == nullptr || sdl->WasInit(SDL_INIT_VIDEO) == 0)
        return;
    const char* driver = sdl->GetCurrentVideoDriver();
    SDL_DisplayMode mode = {};
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 || sdl->GetDesktopDisplayMode(0, &mode) != 0)
        return;
    width = mode.w;
    height = mode.h;
    SDL_Rect area = {};
    if (sdl->GetDisplayUsableBounds(0, &area) != 0)
        return;
    // The frame of the host's window is not part of the client area.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (host != nullptr)
    {
        if (auto* window = static_cast<SDL_Window*>(host->GetWindowHandle()))
            sdl->GetWindowBordersSize(window, &top, &left, &bottom, &right);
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
