#pragma once

// What a drawable reads of the engine object that attached it. The renderer
// never sees the object model: the owner answers its world transformation and
// a number by property name (a drawable that sizes itself from its owner reads
// "Width" and "Height").

#include "Utilities/MathTypes.h"

#include <string_view>

namespace ox
{
class IGfxOwner
{
public:
    virtual ~IGfxOwner() = default;
    virtual const matrix4& GetTransformation() = 0;
    // The number of a property by name; false, value untouched, when the
    // owner has no property of that name.
    virtual bool GetGfxFloat(std::string_view name, float& value) = 0;
};
} // namespace ox
