#pragma once

// A draw request of one frame: scenes drawn into a target through a
// viewport, filtered by render-key range and render mask.

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class IGfxRenderTarget;
class IGfxViewport;
class IGfxScene2D;

struct SGfxRenderPass
{
    // Empty: the main window.
    std::shared_ptr<IGfxRenderTarget> Target;
    // Empty: the renderer's default viewport.
    std::shared_ptr<IGfxViewport> Viewport;
    std::vector<std::shared_ptr<IGfxScene2D>> Scenes;
    uint32_t MinKey = 0;
    uint32_t MaxKey = 0xFFFFFFFF;
    uint16_t Mask = 0xFFFF;
    uint8_t Tag = 0;
};
} // namespace ox
