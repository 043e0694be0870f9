#pragma once

// Where one packed texture lies in its atlas image, and how that place is
// worked out from the pixel rectangle a descriptor gives.

#include <array>
#include <cstdint>
#include <string>

namespace ox
{
// (uLeft, vTop, uRight, vBottom) in the atlas's texture coordinates, or any
// rectangle given as (x0, y0, x1, y1).
using UVRect = std::array<float, 4>;

struct SAtlasTextureEntry
{
    std::string m_Atlas; // the file name of the atlas image
    UVRect m_Rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Lies turned by a quarter turn: the texture's x runs along the atlas's v.
    bool m_Turned = false;
    uint32_t m_Width = 0; // the texture's size in pixels, as it is shown
    uint32_t m_Height = 0;
    uint32_t m_UnifiedWidth = 0; // the size before packing
    uint32_t m_UnifiedHeight = 0;
};

// A texture's rectangle in atlas pixels as a descriptor gives it.
struct SAtlasPlacement
{
    float m_AtlasWidth = 0.0f;
    float m_AtlasHeight = 0.0f;
    float m_Left = 0.0f;
    float m_Right = 0.0f;
    float m_Top = 0.0f;
    float m_Bottom = 0.0f;
    bool m_Turned = false;
};

// The pixel count of an extent: the integer part of |to - from| + 0.5. Only
// for extents CheckAtlasPlacement accepted.
uint32_t AtlasExtent(float from, float to);

// Null when the placement can make an entry; otherwise why not (a value that
// is not finite, an atlas side that is not positive, an extent too large for
// a pixel count).
const char* CheckAtlasPlacement(const SAtlasPlacement& placement);

// Fills the entry's rectangle, turned flag and size (exchanged when turned)
// from a placement CheckAtlasPlacement accepted; the atlas name and unified
// size are the caller's.
void PlaceAtlasTexture(const SAtlasPlacement& placement, SAtlasTextureEntry& entry);
} // namespace ox
