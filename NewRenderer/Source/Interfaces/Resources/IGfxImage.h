#pragma once

// A named picture as drawables see it: its logical and pixel sizes and how a
// point of the image maps into its texture.

#include "Interfaces/Resources/IGfxResource.h"

#include <cstdint>

namespace ox
{
struct vec2;

class IGfxImage : public IGfxResource
{
public:
    // The logical size drawables lay out with.
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;
    // The size of the image's pixels in its texture.
    virtual uint32_t GetPixelWidth() const = 0;
    virtual uint32_t GetPixelHeight() const = 0;
    // A point of the image (0..1 across it) to its texture's coordinates.
    virtual void TransformTexCoord(vec2& out, const vec2& in) const = 0;
    virtual bool IsRotated() const = 0;
    virtual bool HasTexture() const = 0;
};
} // namespace ox
