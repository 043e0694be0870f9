#pragma once

// A plain pixel buffer, rows top to bottom, that the font code builds glyph
// pages and its fallback texture in: 1 byte (alpha) or 4 bytes per pixel.

#include <cstdint>
#include <vector>

namespace ox
{
struct SGfxImageBuffer
{
    SGfxImageBuffer(int width, int height, int bytesPerPixel, bool allocate);

    // The first byte of a row; a row at or past the height is asserted (the
    // address is still answered).
    uint8_t* GetLine(int row);
    // Widens alpha pixels to white words with the alpha in the top byte
    // (A << 24 | 0xFFFFFF); 4-byte pixels stay. False, and nothing changed,
    // for any other pixel size.
    bool ConvertTo32Bit();

    int m_BytesPerPixel;
    int m_Width;
    int m_Height;
    int m_Pitch;
    std::vector<uint8_t> m_Pixels;
};
} // namespace ox
