#pragma once

// Pixel density of image files in pixels per metre, which the kernel's
// decoder does not report for JPEG files and reports for PNG files without
// looking at the unit: the JFIF header of a JPEG (dots per inch or per
// centimetre) and the "pHYs" chunk of a PNG (only when its unit is the metre).
// Aspect-ratio-only densities and other files give 0.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ox
{
class IStreamReader;

namespace Util
{
struct ImageInfo;
}

struct SPixelDensity
{
    int32_t m_Horizontal = 0;
    int32_t m_Vertical = 0;
};

// Looks only at the headers; never reads outside the bytes.
SPixelDensity ReadPixelDensity(const uint8_t* data, size_t size);

// The kernel's header information of the image that fills the rest of the
// reader (PNG, JPEG or BMP), with the densities above. False when it holds no
// such image; info is written only on success.
bool ReadImageInfo(const std::shared_ptr<IStreamReader>& reader, Util::ImageInfo& info);
} // namespace ox
