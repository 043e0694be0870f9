// PNG through libspng, which reads the file as a stream from the source.

#include "Utilities/ImageCodecs.h"
#include "Utilities/ImageDecoder.h"

#include <spng.h>

#include <utility>

namespace OX_KERNEL_NS::Util::Internal
{
namespace
{
// Ancillary chunks beyond these sizes are not kept; the image data is never
// held whole, so no limit applies to it.
constexpr size_t kMaxChunkBytes = size_t{16} << 20;
constexpr size_t kMaxCachedChunkBytes = size_t{64} << 20;

int ReadFromSource(spng_ctx*, void* user, void* data, size_t length)
{
    return static_cast<ImageSource*>(user)->Read(data, length) == length ? 0 : SPNG_IO_EOF;
}

class PngReader
{
public:
    // Check values (chunk CRCs, the image data's Adler-32) are not verified,
    // as they never were: a file is refused for what cannot be decoded, not
    // for a damaged check value, and the checks cost time on every load.
    explicit PngReader(ImageSource& source) : m_context(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32))
    {
        if (m_context == nullptr)
            return;
        m_ready = spng_set_crc_action(m_context, SPNG_CRC_USE, SPNG_CRC_USE) == 0 &&
                  spng_set_png_stream(m_context, ReadFromSource, &source) == 0 &&
                  spng_set_image_limits(m_context, kMaxImageDimension, kMaxImageDimension) == 0 &&
                  spng_set_chunk_limits(m_context, kMaxChunkBytes, kMaxCachedChunkBytes) == 0;
    }
    ~PngReader()
    {
        if (m_context != nullptr)
            spng_ctx_free(m_context);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // The header and every chunk up to the image data.
    bool ReadHeader(ImageShape& shape)
    {
        spng_ihdr header = {};
        if (!m_ready || spng_get_ihdr(m_context, &header) != 0)
            return false;
        spng_trns transparency = {};
        const int found = spng_get_trns(m_context, &transparency);
        if (found != 0 && found != SPNG_ECHUNKAVAIL)
            return false;
        const int alpha = found == 0 ? 1 : 0; // a transparent colour adds an alpha channel
        switch (header.color_type)
        {
        case SPNG_COLOR_TYPE_GRAYSCALE:
            shape.channels = 1 + alpha;
            break;
        case SPNG_COLOR_TYPE_TRUECOLOR:
        case SPNG_COLOR_TYPE_INDEXED:
            shape.channels = 3 + alpha;
            break;
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
            shape.channels = 2;
            break;
        default:
            shape.channels = 4;
            break;
        }
        shape.width = static_cast<int>(header.width);
        shape.height = static_cast<int>(header.height);
        return true;
    }

    // RGB or RGBA with 8 bits per channel. The file must go on to its end
    // chunk: one cut off after the last row of pixels is still refused.
    bool Decode(uint8_t* pixels, size_t size, int channels)
    {
        const int format = channels == 3 ? SPNG_FMT_RGB8 : SPNG_FMT_RGBA8;
        size_t expected = 0;
        return spng_decoded_image_size(m_context, format, &expected) == 0 && expected == size &&
               spng_decode_image(m_context, pixels, size, format, channels == 3 ? 0 : SPNG_DECODE_TRNS) ==
                   0 &&
               spng_decode_chunks(m_context) == 0;
    }

private:
    spng_ctx* m_context;
    bool m_ready = false;
};
} // namespace

bool TellPng(ImageSource& source, ImageShape& shape)
{
    PngReader reader(source);
    return reader.ReadHeader(shape);
}

bool DecodePng(ImageSource& source, int requestedChannels, DecodedImage& image)
{
    PngReader reader(source);
    ImageShape shape;
    if (!reader.ReadHeader(shape))
        return false;
    const size_t pixelCount = static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height);
    const int channels = requestedChannels != 0 ? requestedChannels : shape.channels;
    // libspng delivers RGB or RGBA; fewer channels are made from RGBA.
    const int decodedChannels = channels == 3 ? 3 : 4;
    std::unique_ptr<uint8_t[]> decoded = AllocatePixels(pixelCount * static_cast<size_t>(decodedChannels));
    if (!decoded ||
        !reader.Decode(decoded.get(), pixelCount * static_cast<size_t>(decodedChannels), decodedChannels))
        return false;
    return DeliverPixels(shape, std::move(decoded), decodedChannels, channels, image);
}
} // namespace OX_KERNEL_NS::Util::Internal
