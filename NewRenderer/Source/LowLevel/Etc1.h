#pragma once

// Software decoding of ETC1 blocks.

#include <cstdint>

namespace ox
{
// Decodes one block, given as its two 32-bit words in host order (the first
// holds the base colours, table indices, the differential and flip bits; the
// second the texel indices), into the texels at (x, y) of a width x height
// image of bytes R, G, B, A. Texels outside the image are skipped.
void DecodeETC1Block(uint32_t word0, uint32_t word1, uint8_t* destination, uint32_t width, uint32_t height,
                     uint32_t x, uint32_t y);
} // namespace ox
