#pragma once

// The binary atlas descriptor (".ostraatlas") the build tools write: a tree of
// chunks, each a 6-byte header (u8 id, u8 version, u32 size of the whole
// chunk) and its content, little-endian throughout.
//
//   1 ATLASDATA_CHUNK    v1     u32 pack count, the ATLASPACK_CHUNKs
//   2 ATLASPACK_CHUNK    v1     u32 atlas count, the ATLASTEXTURE_CHUNKs
//   3 ATLASTEXTURE_CHUNK v1     atlas image name, f32 width, f32 height,
//                               u32 texture count, the TEXTURE_CHUNKs
//   4 TEXTURE_CHUNK      v1, v2 texture name, f32 left, right, top, bottom
//                               (atlas pixels), u8 turned; v2 adds u32 unified
//                               width and height
//
// Texts are a u32 byte count and the bytes. A nested chunk of an unexpected id
// or version is logged and stepped over by its size; its siblings are still
// read. A texture whose rectangle cannot be placed (see CheckAtlasPlacement)
// is logged and left out.
//
// The file is untrusted: every count, chunk size and text length is checked
// against the bytes that remain in the enclosing chunk, and a chunk's fields
// must lie inside it. Such damage rejects the whole descriptor, so that a
// truncated or corrupt file adds nothing rather than garbage.

#include "Atlas/AtlasTextureEntry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
struct SAtlasDescriptorTexture
{
    std::string m_Name; // as written, not lower-cased
    SAtlasTextureEntry m_Entry;
};

class CAtlasDescriptorReader
{
public:
    static constexpr uint32_t kHeaderSize = 6;
    static constexpr uint8_t kAtlasDataChunk = 1;
    static constexpr uint8_t kAtlasPackChunk = 2;
    static constexpr uint8_t kAtlasTextureChunk = 3;
    static constexpr uint8_t kTextureChunk = 4;

    // Reads the descriptor at the start of bytes; fileName is used in the
    // messages. On success out holds its textures in file order and the answer
    // is true; otherwise (logged) false and out is left alone. Bytes after the
    // first chunk are ignored.
    static bool Read(std::string_view bytes, std::string_view fileName,
                     std::vector<SAtlasDescriptorTexture>& out);
};
} // namespace ox
