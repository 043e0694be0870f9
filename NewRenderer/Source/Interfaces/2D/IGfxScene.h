#pragma once

// A render scene: the set of drawables that one 2-D scene draws.

#include <memory>

namespace ox
{
class IGfxObject;

class IGfxScene
{
public:
    virtual ~IGfxScene() = default;
    virtual void AddObject(const std::shared_ptr<IGfxObject>& object) = 0;
    // Nothing happens for a drawable that is not in the scene.
    virtual void RemoveObject(const std::shared_ptr<IGfxObject>& object) = 0;
};
} // namespace ox
