#pragma once

// The renderer front end as the scene objects see it: the factories of the
// 2-D drawables. Each answers a new drawable, not yet owned, loaded or placed
// in a render scene.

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
};
} // namespace ox
