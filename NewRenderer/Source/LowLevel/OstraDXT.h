#pragma once

// Software decoding of DXT1, DXT3 and DXT5 blocks into 32-bit texels.

#include <cstddef>
#include <cstdint>

namespace ox::OstraDXT
{
// Decodes width x height texels from (width + 3) / 4 x (height + 3) / 4
// blocks of the given format (PF_DXT1, PF_DXT3 or PF_DXT5) into destination,
// a row of width texels after the other. toARGB picks the texel words
// A << 24 | R << 16 | G << 8 | B, else A << 24 | B << 16 | G << 8 | R (bytes
// R, G, B, A). The caller sizes both buffers (see the conversions).
bool DecompressImage(uint32_t format, bool toARGB, uint32_t width, uint32_t height, const uint8_t* blocks,
                     uint8_t* destination);
// Bytes of the blocks that cover width x height texels; 0 for another format.
uint64_t GetCompressedSize(uint32_t format, uint32_t width, uint32_t height);
} // namespace ox::OstraDXT
