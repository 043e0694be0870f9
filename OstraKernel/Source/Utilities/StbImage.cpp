// The one translation unit that compiles stb_image, for bitmaps only: JPEG
// and PNG have decoders of their own, and every other format it knows is
// refused. Its functions are static so that the kernel's two instances can
// share one executable.

#include "Utilities/BinaryEncoding.h"
#include "Utilities/ImageCodecs.h"
#include "Utilities/ImageDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
// Its failure text is library-wide state that nobody reads.
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 16384

// The header lies in the system include folder, so the compiler keeps its
// warnings to itself; should that change, silence them here and only here.
#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

static_assert(STBI_MAX_DIMENSIONS == OX_KERNEL_NS::Util::kMaxImageDimension);

namespace OX_KERNEL_NS::Util::Internal
{
namespace
{
int ReadCallback(void* user, char* data, int size)
{
    if (size <= 0)
        return 0;
    return static_cast<int>(static_cast<ImageSource*>(user)->Read(data, static_cast<size_t>(size)));
}

void SkipCallback(void* user, int count)
{
    // stb_image only ever skips forward through its callbacks.
    if (count > 0)
        static_cast<ImageSource*>(user)->Skip(static_cast<size_t>(count));
}

int EofCallback(void* user)
{
    return static_cast<ImageSource*>(user)->AtEnd() ? 1 : 0;
}

const stbi_io_callbacks kCallbacks = {ReadCallback, SkipCallback, EofCallback};

struct StbPixels
{
    uint8_t* pixels = nullptr;
    ~StbPixels() { stbi_image_free(pixels); }
};
} // namespace

bool TellBmp(ImageSource& source, ImageShape& shape)
{
    ImageShape told;
    if (stbi_info_from_callbacks(&kCallbacks, &source, &told.width, &told.height, &told.channels) == 0)
        return false;
    // A top-down bitmap's height is reported as stored, negative (and may be
    // the one negative number that has no positive counterpart).
    const int64_t rows = told.height < 0 ? -int64_t{told.height} : told.height;
    if (rows > kMaxImageDimension)
        return false;
    told.height = static_cast<int>(rows);
    shape = told;
    return true;
}

namespace
{
// Reads a bitmap as far as its header says its pixel rows reach, so that a
// file whose rows end early is refused before anything is decoded (the
// reader would fill the missing rows with zeros, and a header of a few bytes
// can claim megapixels). False when the header is not one the reader takes
// (compressed rows, sizes out of range) or the data ends early.
bool ReadBmpRows(ImageSource& source, std::vector<uint8_t>& bytes)
{
    constexpr size_t kFileHeader = 14;
    constexpr size_t kHeadBytes = kFileHeader + 20; // up to the compression field
    bytes.resize(kHeadBytes);
    bytes.resize(source.Read(bytes.data(), kHeadBytes));
    if (bytes.size() < kFileHeader + 12)
        return false;
    const uint8_t* head = bytes.data();
    const uint32_t pixelOffset = LoadLittleEndian32(head + 10);
    const uint32_t infoSize = LoadLittleEndian32(head + 14);
    int64_t width = 0;
    int64_t height = 0;
    uint32_t bitsPerPixel = 0;
    if (infoSize == 12)
    {
        width = LoadLittleEndian16(head + 18);
        height = LoadLittleEndian16(head + 20);
        bitsPerPixel = LoadLittleEndian16(head + 24);
    }
    else
    {
        if (bytes.size() < kHeadBytes)
            return false;
        width = static_cast<int32_t>(LoadLittleEndian32(head + 18));
        height = static_cast<int32_t>(LoadLittleEndian32(head + 22));
        bitsPerPixel = LoadLittleEndian16(head + 28);
        const uint32_t compression = LoadLittleEndian32(head + 30);
        // Plain rows or rows with colour masks; the reader refuses the rest.
        if (compression != 0 && compression != 3)
            return false;
    }
    height = height < 0 ? -height : height;
    if (width < 1 || height < 1 || width > kMaxImageDimension || height > kMaxImageDimension ||
        bitsPerPixel == 0 || bitsPerPixel > 32)
        return false;
    const uint64_t rowBytes = (uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
    const uint64_t needed =
        std::max<uint64_t>(pixelOffset, kFileHeader + infoSize) + rowBytes * uint64_t(height);
    // The reader takes at most an int's worth of bytes: refuse a larger claim
    // before reading any of it.
    if (needed > uint64_t(std::numeric_limits<int>::max()))
        return false;
    // Read in doubling blocks: a short file costs its own size, not the claim.
    while (bytes.size() < needed)
    {
        const size_t have = bytes.size();
        const size_t want =
            static_cast<size_t>(std::min<uint64_t>(needed - have, std::max<size_t>(have, 4096)));
        bytes.resize(have + want);
        const size_t got = source.Read(bytes.data() + have, want);
        bytes.resize(have + got);
        if (got < want)
            return false;
    }
    return true;
}
} // namespace

bool DecodeBmp(ImageSource& source, int requestedChannels, DecodedImage& image)
{
    ImageShape shape;
    std::vector<uint8_t> file;
    if (!ReadBmpRows(source, file))
        return false;
    StbPixels decoded;
    decoded.pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &shape.width,
                                           &shape.height, &shape.channels, requestedChannels);
    if (decoded.pixels == nullptr || shape.width < 1 || shape.height < 1)
        return false;
    const int channels = requestedChannels != 0 ? requestedChannels : shape.channels;
    const size_t bytes =
        static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height) * static_cast<size_t>(channels);
    std::unique_ptr<uint8_t[]> pixels = AllocatePixels(bytes);
    if (!pixels)
        return false;
    std::memcpy(pixels.get(), decoded.pixels, bytes);
    return DeliverPixels(shape, std::move(pixels), channels, channels, image);
}
} // namespace OX_KERNEL_NS::Util::Internal
