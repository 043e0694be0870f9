#pragma once

// What a renderer needs to map texture coordinates of one packed texture into
// its atlas: the texture's rectangle in the atlas and whether it lies turned.

#include "Atlas/AtlasTextureEntry.h"

namespace ox
{
struct SUVTransformer
{
    UVRect m_Rect{0.0f, 0.0f, 1.0f, 1.0f};
    bool m_Turned = false;
};
} // namespace ox
