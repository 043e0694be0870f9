#pragma once

// Writing decoded movie frames into locked textures: the checks that keep
// every write inside the lock and the edge copies that let a texture larger
// than the frame be sampled without seams.

#include <cstdint>

namespace ox
{
class ITexture;

struct SLockedTexture
{
    uint8_t* m_Bits = nullptr;
    uint32_t m_Pitch = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
};

// Locks a texture that can take a frame of width x height at bytesPerPixel
// (and its edge copies); false (the texture unlocked again) when it cannot.
bool LockForFrame(ITexture& texture, uint32_t width, uint32_t height, uint32_t bytesPerPixel,
                  SLockedTexture& out);

// When the texture is wider than the frame, each row's pixel after the frame
// repeats the row's last pixel; when it is taller, the row after the frame
// repeats the frame's last row (the repeated pixel included).
void CopyFrameEdges(const SLockedTexture& texture, uint32_t width, uint32_t height, uint32_t bytesPerPixel);
} // namespace ox
