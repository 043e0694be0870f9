#pragma once

// Software decoding of PVRTC (version 1) data: 4x4 texel blocks in four-bit
// mode, 8x4 in two-bit mode, at least two blocks along each side, stored in
// twiddled (Morton) order.

#include <cstddef>
#include <cstdint>

namespace ox
{
// The bytes of a width x height PVRTC image.
uint64_t GetPVRTCDataSize(bool twoBitMode, uint32_t width, uint32_t height);

// Decodes into width x height texels of bytes R, G, B, A. With assumeTiles
// the neighbouring blocks wrap around the image edges, otherwise they are
// clamped. False, with nothing written, when a side is not a power of two or
// the data holds fewer than GetPVRTCDataSize bytes.
bool DecompressPVRTC(const uint8_t* data, size_t dataSize, bool twoBitMode, uint32_t width, uint32_t height,
                     bool assumeTiles, uint8_t* destination);
} // namespace ox
