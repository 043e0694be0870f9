#pragma once

// A picture too wide for one texture (one texture, or a left, a centre and a
// right part described by the texture atlases) with a visible sub-rectangle.

#include "Interfaces/2D/IGfxObject2D.h"

#include <string>

namespace ox
{
class IGfxWideImage2D : public IGfxObject2D
{
public:
    virtual const std::string& GetImageName() const = 0;
    virtual bool SetImageName(const std::string& name) = 0;
    // The visible part, as fractions 0..1 of the whole picture.
    virtual bool SetTextureRect(float left, float top, float right, float bottom) = 0;
    virtual float GetTextureWidth() const = 0;
    virtual float GetTextureHeight() const = 0;
    virtual float GetWidth() const = 0;
    virtual float GetHeight() const = 0;
    virtual bool SetSize(float width, float height) = 0;
};
} // namespace ox
