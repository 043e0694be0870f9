#pragma once

// The renderer front end as the scene objects see it: the factories of the
// 2-D drawables and the draw-order counter. Each factory answers a new
// drawable, not yet owned, loaded or placed in a render scene.

#include <cstdint>
#include <memory>

namespace ox
{
class IGfxObject;

class IGfxRenderer
{
public:
    virtual ~IGfxRenderer() = default;
    virtual std::shared_ptr<IGfxObject> CreateImage2D() = 0;
    virtual std::shared_ptr<IGfxObject> CreateText2D() = 0;
    virtual std::shared_ptr<IGfxObject> CreateCustom2D() = 0;
    virtual std::shared_ptr<IGfxObject> CreateParticleEmitter2D() = 0;
    virtual std::shared_ptr<IGfxObject> CreateWideImage2D() = 0;
    virtual std::shared_ptr<IGfxObject> CreateAnimatedCustom2D() = 0;

    // The draw-order counter of the frame: each call answers the current
    // value and advances it by one, so that the pre-render walk numbers the
    // objects and their drawables in the order they are visited.
    virtual uint32_t GetNextRenderPriority() = 0;
    virtual void SetNextRenderPriority(uint32_t priority) = 0;
};
} // namespace ox
