#pragma once

// The engine core creates the low-level renderer; the renderer front end
// starts on it and is torn down again through these hooks, which the front
// end's module fills. Without them the core keeps the low-level renderer
// alone.

#include <cstdint>
#include <functional>
#include <memory>

namespace ox
{
class IHost;
class IRenderer;
class CVell;

struct SRendererStartParams
{
    IHost* m_Host = nullptr;
    CVell* m_Core = nullptr;
    int m_RendererCode = 0;
    uint8_t m_MinimumShaderModel = 0;
    bool m_PlatformFlag = false; // desktop, console or TV, or an overridden device
    bool m_DepthBuffer = false;
    int32_t m_RendererOption = 0;
    bool m_LocKit = false; // the front end turns on its debug flag 0x8000
};

struct SRendererFrontEndHooks
{
    // Starts the front end on the low-level renderer; false drops the renderer.
    std::function<bool(const std::shared_ptr<IRenderer>&, const SRendererStartParams&)> m_Start;
    // Tears the front end down at shut-down.
    std::function<void(const std::shared_ptr<IRenderer>&)> m_Finalize;
};

SRendererFrontEndHooks& RendererFrontEndHooks();
} // namespace ox
