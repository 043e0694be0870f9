#pragma once

// A render scene: the drawables one engine scene hands to the renderer, and
// child scenes listed weakly. Scenes list drawables without owning them.

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class IGfxObject;
class CGfxScene;
class CGfxScene2D;

class IGfxScene
{
public:
    virtual ~IGfxScene() = default;
    // Adding a drawable listed elsewhere (or here) moves it to the end of
    // this list.
    virtual bool AddObject(const std::shared_ptr<IGfxObject>& object) = 0;
    virtual bool RemoveObject(const std::shared_ptr<IGfxObject>& object) = 0;
    virtual bool RemoveAllObjects() = 0;
    // Refuses a scene already listed, this scene, and any scene that has
    // this one among its descendants.
    virtual bool AddScene(const std::shared_ptr<IGfxScene>& scene) = 0;
    virtual bool RemoveScene(const std::shared_ptr<IGfxScene>& scene) = 0;
    virtual bool RemoveAllScenes() = 0;
    // Appends the live subtree below this scene, depth first, pre-order.
    virtual bool GatherScenes(std::vector<std::shared_ptr<IGfxScene>>& scenes) = 0;
    virtual bool OnCapacityGrown() = 0;
    virtual uint32_t GetShaderMod() const = 0;
    virtual void SetShaderMod(uint32_t mod) = 0;
    virtual const CGfxScene* AsScene() const = 0;
    virtual CGfxScene* AsScene() = 0;
    virtual const CGfxScene2D* AsScene2D() const = 0;
    virtual CGfxScene2D* AsScene2D() = 0;
};

class IGfxScene2D : public IGfxScene
{
};
} // namespace ox
