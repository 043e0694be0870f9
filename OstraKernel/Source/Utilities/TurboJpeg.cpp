// JPEG through libjpeg-turbo's TurboJPEG interface, which decodes the whole
// file from memory: the source is read to its end first (its header alone
// when telling).

#include "Utilities/ImageCodecs.h"
#include "Utilities/ImageDecoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace OX_KERNEL_NS::Util::Internal
{
namespace
{
// Larger files are refused: no image within the size limit needs more.
constexpr size_t kMaxFileBytes = size_t{512} << 20;
// Telling reads this much first and twice as much each time the header has
// not ended yet.
constexpr size_t kFirstHeaderRead = 4096;
// A run of fill bytes (0xFF) before the start-of-image marker is skipped when
// it is shorter than this, as it always was; libjpeg itself takes none.
constexpr size_t kMaxLeadingFill = 64;

enum class ReadResult
{
    More, // every byte asked for came
    Ended,
    OutOfMemory,
};

// Appends up to count bytes.
ReadResult ReadMore(ImageSource& source, std::vector<uint8_t>& bytes, size_t count)
{
    const size_t held = bytes.size();
    try
    {
        bytes.resize(held + count);
    }
    catch (const std::exception&)
    {
        return ReadResult::OutOfMemory;
    }
    const size_t got = source.Read(bytes.data() + held, count);
    bytes.resize(held + got);
    return got == count ? ReadResult::More : ReadResult::Ended;
}
} // namespace

bool ReadJpegFile(ImageSource& source, std::vector<uint8_t>& bytes)
{
    size_t block = 64 * 1024;
    for (;;)
    {
        const ReadResult result = ReadMore(source, bytes, block);
        if (result != ReadResult::More || bytes.size() > kMaxFileBytes)
            return result == ReadResult::Ended && bytes.size() <= kMaxFileBytes;
        // Doubling, so the copies stay linear; at most one byte past the limit.
        block = std::min(bytes.size(), kMaxFileBytes + 1 - bytes.size());
    }
}

namespace
{
// Where the start-of-image marker begins, past any leading fill.
bool FindStart(const uint8_t* data, size_t size, size_t& start)
{
    size_t fill = 0;
    while (fill < size && data[fill] == 0xFF)
        ++fill;
    if (fill == 0 || fill >= kMaxLeadingFill || fill >= size || data[fill] != 0xD8)
        return false;
    start = fill - 1;
    return true;
}

class Decompressor
{
public:
    Decompressor() : m_handle(tjInitDecompress()) {}
    ~Decompressor()
    {
        if (m_handle != nullptr)
            tjDestroy(m_handle);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    // The header of the file; false when it is damaged, not ended yet, or
    // its image lies beyond the size limit.
    bool ReadHeader(const uint8_t* data, size_t size)
    {
        if (m_handle == nullptr)
            return false;
        int subsampling = 0;
        m_shape = {};
        m_colourSpace = -1;
        if (tjDecompressHeader3(m_handle, data, size, &m_shape.width, &m_shape.height, &subsampling,
                                &m_colourSpace) != 0)
        {
            // Sampling factors that have no name here (4:1:0, for one) are
            // refused by the header call once it has read everything else;
            // decoding them to pixels works all the same.
            if (subsampling != -1 || m_colourSpace < 0)
                return false;
        }
        m_shape.channels = m_colourSpace == TJCS_GRAY ? 1 : 3;
        return m_shape.width >= 1 && m_shape.width <= kMaxImageDimension && m_shape.height >= 1 &&
               m_shape.height <= kMaxImageDimension;
    }

    const ImageShape& Shape() const { return m_shape; }
    bool IsCmyk() const { return m_colourSpace == TJCS_CMYK || m_colourSpace == TJCS_YCCK; }

    bool Decompress(const uint8_t* data, size_t size, uint8_t* pixels, int pixelFormat)
    {
        if (tjDecompress2(m_handle, data, size, pixels, m_shape.width, 0, m_shape.height, pixelFormat, 0) ==
            0)
            return true;
        // A warning is damaged or cut-off image data: every row still comes
        // out, the missing part grey, as such files always have.
        return tjGetErrorCode(m_handle) == TJERR_WARNING;
    }

private:
    tjhandle m_handle;
    ImageShape m_shape;
    int m_colourSpace = -1;
};

uint8_t MultiplyLevels(uint8_t a, uint8_t b)
{
    const unsigned product = unsigned{a} * b + 128;
    return static_cast<uint8_t>((product + (product >> 8)) >> 8);
}

// CMYK as Adobe stores it (inverted, so 255 is no ink) and YCCK, which
// libjpeg turns into the same, to RGB in place.
void CmykToRgb(uint8_t* pixels, size_t pixelCount)
{
    const uint8_t* from = pixels;
    uint8_t* to = pixels;
    for (size_t index = 0; index < pixelCount; ++index, from += 4, to += 3)
    {
        const uint8_t black = from[3];
        to[0] = MultiplyLevels(from[0], black);
        to[1] = MultiplyLevels(from[1], black);
        to[2] = MultiplyLevels(from[2], black);
    }
}
} // namespace

bool TellJpeg(ImageSource& source, ImageShape& shape)
{
    std::vector<uint8_t> bytes;
    Decompressor decompressor;
    size_t count = kFirstHeaderRead;
    for (;;)
    {
        const bool more = ReadMore(source, bytes, count) == ReadResult::More;
        size_t start = 0;
        if (!FindStart(bytes.data(), bytes.size(), start))
            return false;
        if (decompressor.ReadHeader(bytes.data() + start, bytes.size() - start))
        {
            shape = decompressor.Shape();
            return true;
        }
        if (!more || bytes.size() > kMaxFileBytes)
            return false;
        count = std::min(bytes.size(), kMaxFileBytes + 1 - bytes.size());
    }
}

bool DecodeJpeg(const uint8_t* data, size_t size, int requestedChannels, DecodedImage& image)
{
    size_t start = 0;
    Decompressor decompressor;
    if (size > kMaxFileBytes || !FindStart(data, size, start) ||
        !decompressor.ReadHeader(data + start, size - start))
        return false;
    data += start;
    size -= start;
    const ImageShape& shape = decompressor.Shape();
    const size_t pixelCount = static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height);
    const int channels = requestedChannels != 0 ? requestedChannels : shape.channels;

    // What libjpeg delivers: grey (also for two channels, which gain their
    // alpha here), RGB or RGBA; CMYK files come out as CMYK and turn into RGB.
    int decodedChannels = channels <= 2 ? 1 : channels;
    int pixelFormat = channels <= 2 ? TJPF_GRAY : channels == 3 ? TJPF_RGB : TJPF_RGBA;
    if (decompressor.IsCmyk())
    {
        decodedChannels = 4;
        pixelFormat = TJPF_CMYK;
    }
    std::unique_ptr<uint8_t[]> decoded = AllocatePixels(pixelCount * static_cast<size_t>(decodedChannels));
    if (!decoded || !decompressor.Decompress(data, size, decoded.get(), pixelFormat))
        return false;
    if (decompressor.IsCmyk())
    {
        CmykToRgb(decoded.get(), pixelCount);
        decodedChannels = 3;
    }
    return DeliverPixels(shape, std::move(decoded), decodedChannels, channels, image);
}
} // namespace OX_KERNEL_NS::Util::Internal
