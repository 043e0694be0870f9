#pragma once

// One cursor request. The cursor keeps one per layer and shows the highest.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <string>

namespace ox
{
struct SCursorInfo
{
    // A cursor-type text, "system", or any other name (then the image file).
    std::string name;
    // Filled from the preset for cursor-type names.
    std::string fileName;
    // Pixels from the image centre, y downward; the computed hot spot once
    // resolved.
    vec2 hotSpot{-1.0f, -1.0f};
    int32_t hotSpotType = 0;
    // Carried for callers that place a label near the pointer.
    vec2 hintContextOffset;
    vec2 scale{1.0f, 1.0f};
    int32_t layer = -1;
    float rotation = 0.0f;
    ox::color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool visible = true;
    // 0 system arrow, 1 hardware cursor, 2 software cursor object.
    int32_t mode = 0;

    // The file name when there is one, else the name.
    const std::string& GetImage() const { return fileName.empty() ? name : fileName; }
};
} // namespace ox
