#pragma once

// A drawable of the 2-D renderer front end: an image, a text, a custom
// drawable or a particle emitter that an object of the scene shows. The
// renderer knows nothing of the object model: the owner is held as an opaque
// weak reference, and it is the owner that tells the drawable when its
// transformation changed.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>

namespace ox
{
// The kinds the renderer creates.
enum class EGfxObjectKind : uint8_t
{
    Image2D,
    Text2D,
    Custom2D,
    ParticleEmitter2D,
    WideImage2D,
    AnimatedCustom2D,
};

// The render group of a drawable: 16 groups drawn in their order, each
// sorted by render priority. The type is as wide as an int so that a value
// out of range can be told and refused.
namespace EVellRenderGroup
{
enum TYPE : int
{
    FIRST = 0,
    DEFAULT = 7,
    LAST = 15,
};
} // namespace EVellRenderGroup

class IGfxObject
{
public:
    // The render key holds the render priority in its low 20 bits and the
    // render group in the 4 bits above.
    static constexpr uint32_t PRIORITY_BITS = 20;
    static constexpr uint32_t PRIORITY_MASK = (1u << PRIORITY_BITS) - 1u;
    static constexpr uint32_t GROUP_MAX_MASK = 0xF;

    virtual ~IGfxObject() = default;

    virtual EGfxObjectKind GetKind() const = 0;

    // The object that shows the drawable, held weakly; GetOwner answers it
    // locked, empty when it is gone.
    virtual void SetOwner(const std::weak_ptr<void>& owner) = 0;
    virtual std::shared_ptr<void> GetOwner() const = 0;

    // A group above 15 is asserted and only its low four bits are kept.
    virtual void SetRenderGroup(uint32_t group) = 0;
    virtual uint32_t GetRenderGroup() const = 0;
    virtual uint32_t GetRenderKey() const = 0;
    virtual void SetRenderChannels(uint16_t mask) = 0;
    virtual uint16_t GetRenderChannels() const = 0;

    // A priority above PRIORITY_MASK is asserted and only its low 20 bits
    // are kept. Within one render group drawing follows the priorities.
    virtual void SetRenderPriority(uint32_t priority) = 0;

    // A hidden drawable is kept but not drawn.
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;

    // The first call acquires the drawable's resources and sets its loaded
    // flag; later calls do nothing. Unload releases them again (nothing when
    // none are held).
    virtual void Load() = 0;
    virtual void Unload() = 0;
    virtual bool IsLoaded() const = 0;

    // The per-frame step (animations, particles), in seconds.
    virtual void Update(float deltaTime) = 0;

    // The colour the drawable is tinted with (the owner's absolute colour).
    virtual void SetColor(const color& value) = 0;
    // The owner's world transformation changed.
    virtual void OnTransformationChanged() = 0;
};
} // namespace ox
