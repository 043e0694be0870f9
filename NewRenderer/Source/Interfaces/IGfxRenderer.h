#pragma once

// The graphics renderer as the engine's objects see it: the factories of the
// 2-D drawables and scenes, and the frame's draw-order counter. Each factory
// answers a new drawable, not yet owned, loaded or placed in a scene, or
// empty when that kind cannot be made.

#include <cstdint>
#include <memory>

namespace ox
{
class IGfxObject2D;
class IGfxScene2D;

class IGfxRenderer
{
public:
    virtual ~IGfxRenderer() = default;
    virtual std::shared_ptr<IGfxObject2D> CreateImage2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateText2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateCustom2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateParticleEmitter2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateWideImage2D() = 0;
    virtual std::shared_ptr<IGfxObject2D> CreateAnimatedCustom2D() = 0;
    virtual std::shared_ptr<IGfxScene2D> CreateScene2D() = 0;

    // The draw-order counter: answers the current value, then advances it.
    virtual int NextId() = 0;
    virtual void SetNextId(int id) = 0;
};
} // namespace ox
