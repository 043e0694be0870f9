#pragma once

// The texture atlases of a built game: for every packed texture name, which
// atlas image holds it, where, whether it lies turned and its size. Every
// look-up ignores ASCII letter case. Wide textures, cut into a left, a centre
// and a right part because they were too wide for one atlas slot, are put
// back together by GetWideTextureInfo.
//
// Not synchronised: the table changes only at start-up and on LoadAtlases,
// both from the main thread.

#include "Atlas/AtlasTextureEntry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ox
{
struct SUVTransformer;

class IVellAtlasManager
{
public:
    virtual ~IVellAtlasManager() = default;

    // Loads the atlases when the "UseAtlas" option is on; when the option is
    // absent it is stored as off and nothing is loaded.
    virtual void Initialize() = 0;
    // Removes every entry.
    virtual void Clear() = 0;
    virtual bool HasTexture(std::string_view name) const = 0;
    // The atlas image's file name, or the empty text for a name without an entry.
    virtual const std::string& GetAtlasName(std::string_view name) const = 0;
    // The texture's rectangle in the atlas, or (0, 0, 1, 1) for a name without
    // an entry.
    virtual const UVRect& GetUVRect(std::string_view name) const = 0;
    // Maps a rectangle given as fractions of the texture into the atlas
    // (0, 0, 1, 1 for a name without an entry).
    virtual void TransformUV(UVRect& out, std::string_view name, const UVRect& in) const = 0;
    // Empty for a name without an entry.
    virtual std::shared_ptr<SUVTransformer> CreateUVTransformer(std::string_view name) const = 0;
    virtual bool IsFlipped(std::string_view name) const = 0;
    // False, outputs untouched, for a name without an entry.
    virtual bool GetTextureInfo(std::string_view name, std::string& atlas, UVRect& rect, bool& turned,
                                uint32_t& width, uint32_t& height, uint32_t& unifiedWidth,
                                uint32_t& unifiedHeight) const = 0;
    // Rebuilds the whole table from the descriptors of the running build.
    virtual void LoadAtlases() = 0;
    // 1 for a texture with an entry, 3 for a wide texture (name + "_center"
    // has one), else 0.
    virtual int GetTexturePartCount(std::string_view name) const = 0;
    // For count 1 the texture itself; for count 3 the parts name + "_left",
    // "_right" and "_center" (in that order in names and rects), laid side by
    // side in pixels with 2 pixels of overlap at each seam, width and height
    // the whole picture's. False (logged) for another count, a missing part or
    // a side part narrower than 2 pixels; outputs filled before that stay.
    virtual bool GetWideTextureInfo(std::string_view name, int count, std::string (&names)[3],
                                    UVRect (&rects)[3], uint32_t& width, uint32_t& height) const = 0;
};
} // namespace ox
