#pragma once

// The records fonts are made of: one character's metrics and placement, its
// handle, an image standing in for a character, the packing settings and
// what a TrueType font is built from.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace ox
{
class CFontInfo;
class CTextureImageData;
struct CharacterHandle;

// Code points a font is asked to hold, in ascending order.
using CharacterSet = std::set<uint32_t>;

// Unicode ends at U+10FFFF; larger values (0xFFFFFFFE and 0xFFFFFFFF among
// them) never become characters.
inline bool IsValidCodePoint(uint32_t code)
{
    return code <= 0x10FFFF;
}

// Handle flags.
constexpr uint32_t CHARACTER_FIXED = 1u;        // from a font file or an override: never re-packed
constexpr uint32_t CHARACTER_OVERRIDE = 2u;     // made by an override
constexpr uint32_t CHARACTER_IGNORE_COLOR = 4u; // drawn without the text colour

struct CharacterMetric
{
    uint32_t code = 0;
    int16_t width = 0;
    int16_t height = 0;
    int16_t top = 0;
    int16_t left = 0;
    int16_t advance = 0;
    int16_t x = -1;
    int16_t y = -1;
    uint16_t layout = 0;
    // Top-left, top-right, bottom-right, bottom-left; u then v.
    float uv[8] = {};
    CharacterHandle* handle = nullptr;
};

struct CharacterHandle
{
    CharacterMetric* character = nullptr;
    CFontInfo* owner = nullptr;
    // The glyph already rendered on its own; empty when it is drawn later.
    std::shared_ptr<CTextureImageData> image;
    uint32_t flags = 0;
};

struct CharacterOverride
{
    uint32_t code = 0;
    std::string imageName;
    int32_t baseLine = 0;
    uint32_t width = 0;  // 0: the image's own width
    uint32_t height = 0; // 0: the image's own height
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    // Bit 0: ignore the font colour; bit 1: size to the font.
    uint8_t flags = 0;
};

struct AtlasSettings
{
    int32_t minSide = 64;
    int32_t maxSide = 2048;
    uint8_t square = 0;
    uint8_t powerOfTwo = 0;
};

struct TTFFontDescription
{
    std::string path;
    float size = 0.0f;
    float outline = 0.0f;
    float scale = 1.0f;
    float gamma = 1.0f;
    const CharacterSet* charset = nullptr;
    uint8_t renderImages = 0;
    uint8_t monochrome = 0;
};
} // namespace ox
