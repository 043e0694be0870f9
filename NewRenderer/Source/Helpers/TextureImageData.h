#pragma once

// Pixels held in memory before they become a texture: a font page, a glyph
// rendered on its own. Rows are pitch bytes apart; the bytes stay empty
// until something draws into them.

#include <cstdint>
#include <vector>

namespace ox
{
class CTextureImageData
{
public:
    CTextureImageData() = default;
    CTextureImageData(int width, int height, int bytesPerPixel)
        : m_BytesPerPixel(bytesPerPixel), m_Width(width), m_Height(height), m_Pitch(width * bytesPerPixel)
    {
    }

    // Sizes the bytes to pitch x height, all zero.
    void Allocate() { m_Data.assign(static_cast<size_t>(m_Pitch) * static_cast<size_t>(m_Height), 0); }

    int m_BytesPerPixel = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_Pitch = 0;
    std::vector<uint8_t> m_Data;
};
} // namespace ox
