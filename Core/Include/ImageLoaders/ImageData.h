#pragma once

// An image decoded into memory by one of the image loaders: its size, a few
// descriptive fields and the pixels (rows top to bottom, no row padding).

#include <cstdint>
#include <string>
#include <vector>

namespace ox
{
struct SImageHeader
{
    virtual ~SImageHeader() = default;

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    // Bytes of pixel data.
    uint32_t m_DataSize = 0;
    // BMP: bits per pixel of the output (24); DDS and PNG: 4 and JPEG: 3 bytes
    // per pixel of the output.
    int32_t m_PixelSize = 0;
    // The source encoding: the BMP compression name, "A8R8G8B8", "DXT1",
    // "DXT3", "DXT5", "JPEG" or "PNG".
    std::string m_Format;
    // 1, except for DDS: the file's mipmap count plus 1.
    int32_t m_LevelCount = 0;
    // JPEG only: horizontal dots per inch, 0 when the file gives none.
    float m_Resolution = 0.0f;
};

struct SImageData : SImageHeader
{
    // m_DataSize bytes.
    std::vector<uint8_t> m_Pixels;
};
} // namespace ox
