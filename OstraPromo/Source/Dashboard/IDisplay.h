#pragma once

// The display that the host application gives the dashboard: it turns pixels
// into display images (textures) and releases them again. CreateImage may be
// called from the dashboard's loading tasks.

#include <cstdint>
#include <vector>

namespace oxx
{
enum EDisplayImageFormat : int32_t
{
    DISPLAY_IMAGE_FORMAT_RGBA8 = 0, // four bytes per pixel: red, green, blue, alpha
};

// Bit of a capability byte: the display can create images of that format.
inline constexpr uint8_t DISPLAY_FORMAT_CAN_CREATE = 0x01;

class IDisplay
{
public:
    virtual ~IDisplay() = default;

    // One byte per display-image format, indexed by format.
    virtual std::vector<uint8_t> GetFormatCapabilities() = 0;
    // A display image of the pixels, or 0 when the display cannot make one.
    virtual uint32_t CreateImage(int32_t width, int32_t height, int32_t format, const void* pixels,
                                 uint32_t byteCount) = 0;
    virtual void DestroyImage(uint32_t handle) = 0;
};
} // namespace oxx
