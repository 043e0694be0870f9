#pragma once

// The pixel conversions of the texture loader: width x height texels from the
// source range into 32-bit texels of the destination range. A range too short
// for its side leaves the destination as it was.

#include <cstdint>

namespace ox
{
using PixelConversion = void (*)(uint32_t width, uint32_t height, const uint8_t* srcBegin,
                                 const uint8_t* srcEnd, uint8_t* dstBegin, uint8_t* dstEnd);

// One byte v becomes alpha v with white colour (for either 32-bit order).
void ConvertByteToAlpha(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
void ConvertRGBA4444ToARGB8888(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
void ConvertRGBA4444ToRGBA8888(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
// Swaps bytes 0 and 2 of each texel; the ranges may be the same.
void SwapRedBlue8888(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
void ConvertDXT1ToARGB8888(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
void ConvertDXT1ToRGBA8888(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
void ConvertDXT3ToARGB8888(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
void ConvertDXT3ToRGBA8888(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
void ConvertDXT5ToARGB8888(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
void ConvertDXT5ToRGBA8888(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
void ConvertPVRTC2ToRGBA8888(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
void ConvertPVRTC2ToARGB8888(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
void ConvertPVRTC4ToRGBA8888(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
void ConvertPVRTC4ToARGB8888(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
// Blocks as stored in PKM files (two big-endian words), (width + 3) / 4 a row.
void ConvertETC1ToRGBA8888(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
void ConvertETC1ToARGB8888(uint32_t, uint32_t, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*);
} // namespace ox
