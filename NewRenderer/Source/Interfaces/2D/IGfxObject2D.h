#pragma once

// A 2-D drawable as the engine's 2-D objects drive it: colour, blending,
// filtering, the per-frame update, clipping by a world-space quadrilateral
// and the owner's transformation changes.

#include "Interfaces/IGfxObject.h"

#include <cstdint>

namespace ox
{
namespace EGfxAlphaMode
{
// Saved in panels' "Alpha Blend Mode" fields: the numbers are fixed.
enum TYPE : uint8_t
{
    OPAQUE = 0,
    DEFAULT = 1,
    ADDITIVE = 2,
    SUBTRACTIVE = 3,
    COLOR_FILL = 4,
    MULTIPLY = 5,
};
} // namespace EGfxAlphaMode

namespace EGfxTextureFiltering
{
enum TYPE : uint8_t
{
    POINT = 0,
    LINEAR = 1,
};
} // namespace EGfxTextureFiltering

class IGfxObject2D : public IGfxObject
{
public:
    virtual const color& GetColor() const = 0;
    virtual bool SetColor(const color& value) = 0;
    virtual EGfxAlphaMode::TYPE GetAlphaMode() const = 0;
    virtual bool SetAlphaMode(EGfxAlphaMode::TYPE mode) = 0;
    virtual EGfxTextureFiltering::TYPE GetTextureFiltering() const = 0;
    virtual bool SetTextureFiltering(EGfxTextureFiltering::TYPE filtering) = 0;
    // The per-frame step, in seconds.
    virtual void Update(float deltaTime) = 0;
    virtual bool IsClippingEnabled() const = 0;
    virtual bool EnableClipping(bool enable) = 0;
    // Four world-space corners, clockwise on screen; only the first
    // edgeCount edges (0..4) clip.
    virtual bool SetClipPolygon(const vec2 points[4], int edgeCount) = 0;
    virtual void OnTransformChanged() = 0;
    virtual void Reserved2D() = 0;
};
} // namespace ox
