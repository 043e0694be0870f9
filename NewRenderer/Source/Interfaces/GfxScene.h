#pragma once

// The render scenes. Only CGfxScene2D is ever created (by the renderer's
// factory, inside a shared pointer); it collects its drawables and those of
// its live 2-D child scenes into a frame's draw lists.

#include "Interfaces/IGfxScene.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class CGfxObject;
class RenderList;

class CGfxScene : public IGfxScene2D, public std::enable_shared_from_this<CGfxScene>
{
public:
    static constexpr uint32_t INITIAL_CAPACITY_MARK = 2048;
    static constexpr uint32_t CAPACITY_STEP = 1024;

    CGfxScene() = default;
    ~CGfxScene() override;
    CGfxScene(const CGfxScene&) = delete;
    CGfxScene& operator=(const CGfxScene&) = delete;

    bool AddObject(const std::shared_ptr<IGfxObject>& object) override { return _AddObject(object); }
    bool RemoveObject(const std::shared_ptr<IGfxObject>& object) override { return _RemoveObject(object); }
    bool RemoveAllObjects() override { return _RemoveAllObjects(); }
    bool AddScene(const std::shared_ptr<IGfxScene>& scene) override;
    bool RemoveScene(const std::shared_ptr<IGfxScene>& scene) override;
    bool RemoveAllScenes() override;
    bool GatherScenes(std::vector<std::shared_ptr<IGfxScene>>& scenes) override;
    bool OnCapacityGrown() override { return true; }
    uint32_t GetShaderMod() const override { return m_ShaderMod; }
    void SetShaderMod(uint32_t mod) override { m_ShaderMod = mod; }
    const CGfxScene* AsScene() const override { return this; }
    CGfxScene* AsScene() override { return this; }
    const CGfxScene2D* AsScene2D() const override { return nullptr; }
    CGfxScene2D* AsScene2D() override { return nullptr; }

    const std::vector<CGfxObject*>& GetObjects() const { return m_Objects; }
    uint32_t GetCapacityMark() const { return m_CapacityMark; }

    // A dying drawable takes itself out of the list (the order of the others
    // stays).
    void ForgetObject(CGfxObject* object);

protected:
    virtual bool _AddObject(const std::shared_ptr<IGfxObject>& object);
    virtual bool _RemoveObject(const std::shared_ptr<IGfxObject>& object);
    virtual bool _RemoveAllObjects();

    std::vector<CGfxObject*> m_Objects;
    std::vector<std::weak_ptr<CGfxScene>> m_Scenes;
    uint32_t m_CapacityMark = INITIAL_CAPACITY_MARK;
    uint32_t m_ShaderMod = 0;

private:
    bool HasDescendant(const CGfxScene* scene) const;
};

class CGfxScene2D final : public CGfxScene
{
public:
    const CGfxScene2D* AsScene2D() const override { return this; }
    CGfxScene2D* AsScene2D() override { return this; }

    // This scene's drawables, then those of its live 2-D child scenes; dead
    // children are dropped from the list.
    void CollectDrawables(RenderList& list, uint32_t minKey, uint32_t maxKey, uint16_t mask, uint32_t value);
    void CollectDrawables(RenderList& list) { CollectDrawables(list, 0, UINT32_MAX, 0xFFFF, 0); }
    void CollectOwnDrawables(RenderList& list, uint32_t minKey, uint32_t maxKey, uint16_t mask,
                             uint32_t value);
    void CollectOwnDrawables(RenderList& list) { CollectOwnDrawables(list, 0, UINT32_MAX, 0xFFFF, 0); }

    // False: collected unfiltered into the draw list drawn after the main one.
    bool m_Filtered = true;
};
} // namespace ox
