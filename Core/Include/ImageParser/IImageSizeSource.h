#pragma once

// Sizes of image resources that are not files of the file system (the
// renderer's images), asked for by name.

#include <cstdint>
#include <string_view>

namespace ox
{
struct SImageSize
{
    // Logical size.
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    // Size in pixels.
    int32_t m_PixelWidth = 0;
    int32_t m_PixelHeight = 0;
};

class IImageSizeSource
{
public:
    virtual ~IImageSizeSource() = default;
    // False when there is no image of that name.
    virtual bool GetImageSize(std::string_view name, SImageSize& out) = 0;
};
} // namespace ox
