#include "Utilities/ImageCodecs.h"

#include <new>
#include <utility>

namespace OX_KERNEL_NS::Util::Internal
{
namespace
{
// The luma weights in 1/256 that every decoder here has always used, so that
// a colour image asked for as grey keeps its levels.
uint8_t Luma(const uint8_t* pixel)
{
    return static_cast<uint8_t>((pixel[0] * 77 + pixel[1] * 150 + pixel[2] * 29) >> 8);
}
} // namespace

std::unique_ptr<uint8_t[]> AllocatePixels(size_t count)
{
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[count == 0 ? 1 : count]);
}

void ConvertChannels(const uint8_t* from, int fromChannels, uint8_t* to, int toChannels, size_t pixelCount)
{
    for (size_t index = 0; index < pixelCount; ++index, from += fromChannels, to += toChannels)
    {
        const bool colour = fromChannels >= 3;
        const uint8_t grey = colour ? Luma(from) : from[0];
        const uint8_t alpha = fromChannels == 2 || fromChannels == 4 ? from[fromChannels - 1] : 255;
        switch (toChannels)
        {
        case 1:
            to[0] = grey;
            break;
        case 2:
            to[0] = grey;
            to[1] = alpha;
            break;
        default: // 3 or 4
            to[0] = from[0];
            to[1] = colour ? from[1] : from[0];
            to[2] = colour ? from[2] : from[0];
            if (toChannels == 4)
                to[3] = alpha;
            break;
        }
    }
}

bool DeliverPixels(const ImageShape& shape, std::unique_ptr<uint8_t[]> decoded, int decodedChannels,
                   int channels, DecodedImage& image)
{
    const size_t pixelCount = static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height);
    if (decodedChannels != channels)
    {
        std::unique_ptr<uint8_t[]> converted = AllocatePixels(pixelCount * static_cast<size_t>(channels));
        if (!converted)
            return false;
        ConvertChannels(decoded.get(), decodedChannels, converted.get(), channels, pixelCount);
        decoded = std::move(converted);
    }
    image.shape = shape;
    image.pixels = std::move(decoded);
    image.byteSize = pixelCount * static_cast<size_t>(channels);
    return true;
}
} // namespace OX_KERNEL_NS::Util::Internal
