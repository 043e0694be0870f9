#pragma once

// A drawable as the engine's objects hold and steer it: visibility, resource
// loading, transform, owner, its place in the drawing order (the render key:
// group in bits 20-23, priority in bits 0-19) and the passes it takes part in
// (the render mask). Kind queries answer the drawable as its implementation
// class, or null when it is not of that kind.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>

namespace ox
{
class IGfxOwner;
class IAVSyncTimer;
class CGfxObject;
class CGfxObject2D;
class CGfxParticleEmitter2D;
class CGfxImage2D;
class CGfxWideImage2D;
class CGfxText2D;
class CGfxCustom2D;
class CGfxShaderCustom2D;
class CGfxAnimatedCustom2D;
class CGfxChart2D;
class CGfxUI2D;
class CGfxMeshBase;
class CGfxCustomMesh;

// The render group of a drawable: 16 layers drawn in their order, each
// sorted by render priority. As wide as an int so that a value out of range
// can be told and refused.
namespace EVellRenderGroup
{
enum TYPE : int
{
    FIRST = 0,
    DEFAULT = 7,
    LAST = 15,
};
} // namespace EVellRenderGroup

#define OX_GFX_KIND_QUERY(Name, Class)                                                                       \
    virtual const Class* Name() const                                                                        \
    {                                                                                                        \
        return nullptr;                                                                                      \
    }                                                                                                        \
    virtual Class* Name()                                                                                    \
    {                                                                                                        \
        return nullptr;                                                                                      \
    }

class IGfxObject
{
public:
    static constexpr uint32_t GROUP_MAX_MASK = 15;
    static constexpr uint32_t PRIORITY_MAX_MASK = 0xFFFFF;
    static constexpr uint32_t PRIORITY_BITS = 20;

    virtual ~IGfxObject() = default;

    virtual bool IsVisible() const = 0;
    virtual bool SetVisible(bool visible) = 0;
    // Load acquires the drawable's resources once (false when already
    // loaded); Unload releases them (false when not loaded).
    virtual bool Load() = 0;
    virtual bool Unload() = 0;
    virtual bool IsLoaded() const = 0;
    virtual std::shared_ptr<IGfxOwner> GetOwner() const = 0;
    virtual bool SetOwner(const std::shared_ptr<IGfxOwner>& owner) = 0;
    virtual const matrix4* GetTransform() const = 0;
    virtual bool SetTransform(const matrix4& transform) = 0;
    virtual bool SetAbsoluteTransform(const matrix4& transform) = 0;
    virtual uint32_t GetRenderPriority() const = 0;
    // Values with bits above the field are asserted and masked.
    virtual bool SetRenderPriority(uint32_t priority) = 0;
    virtual uint32_t GetRenderGroup() const = 0;
    virtual bool SetRenderGroup(uint32_t group) = 0;
    virtual bool SetRenderMask(uint16_t mask) = 0;
    virtual uint16_t GetRenderMask() const = 0;
    virtual bool SetAVSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer) = 0;

    OX_GFX_KIND_QUERY(AsObject, CGfxObject)
    OX_GFX_KIND_QUERY(AsObject2D, CGfxObject2D)
    OX_GFX_KIND_QUERY(AsParticleEmitter2D, CGfxParticleEmitter2D)
    OX_GFX_KIND_QUERY(AsImage2D, CGfxImage2D)
    OX_GFX_KIND_QUERY(AsWideImage2D, CGfxWideImage2D)
    OX_GFX_KIND_QUERY(AsText2D, CGfxText2D)
    OX_GFX_KIND_QUERY(AsCustom2D, CGfxCustom2D)
    OX_GFX_KIND_QUERY(AsShaderCustom2D, CGfxShaderCustom2D)
    OX_GFX_KIND_QUERY(AsAnimatedCustom2D, CGfxAnimatedCustom2D)
    OX_GFX_KIND_QUERY(AsChart2D, CGfxChart2D)
    OX_GFX_KIND_QUERY(AsUI2D, CGfxUI2D)
    OX_GFX_KIND_QUERY(AsMeshBase, CGfxMeshBase)
    OX_GFX_KIND_QUERY(AsCustomMesh, CGfxCustomMesh)
};

// A drawable answers its own kind and each base kind; a derived class
// overrides both forms of its query with this.
#define OX_GFX_ANSWER_KIND(Name, Class)                                                                      \
    const Class* Name() const override                                                                       \
    {                                                                                                        \
        return this;                                                                                         \
    }                                                                                                        \
    Class* Name() override                                                                                   \
    {                                                                                                        \
        return this;                                                                                         \
    }
#define OX_GFX_NOT_KIND(Name, Class)                                                                         \
    const Class* Name() const override                                                                       \
    {                                                                                                        \
        return nullptr;                                                                                      \
    }                                                                                                        \
    Class* Name() override                                                                                   \
    {                                                                                                        \
        return nullptr;                                                                                      \
    }
} // namespace ox
