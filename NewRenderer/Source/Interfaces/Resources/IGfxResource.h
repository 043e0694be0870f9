#pragma once

// The common interface of every renderer resource that drawables take by
// name (images, fonts). It only answers the implementation object behind it,
// so callers reach the concrete class without a dynamic cast.

namespace ox
{
class CGfxResource;
class CGfxImage;
class CGfxFont;

class IGfxResource
{
public:
    virtual ~IGfxResource() = default;

    virtual const CGfxResource* AsResource() const = 0;
    virtual CGfxResource* AsResource() = 0;
    // Null when the resource is not of that kind.
    virtual const CGfxImage* AsImage() const = 0;
    virtual CGfxImage* AsImage() = 0;
    virtual const CGfxFont* AsFont() const = 0;
    virtual CGfxFont* AsFont() = 0;
};
} // namespace ox
