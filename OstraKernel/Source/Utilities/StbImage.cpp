// The one translation unit that compiles stb_image, for bitmaps only: JPEG
// and PNG have decoders of their own, and every other format it knows is
// refused. Its functions are static so that the kernel's two instances can
// share one executable.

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

#include <cstring>
#include <utility>

static_assert(STBI_MAX_DIMENSIONS == OX_KERNEL_NS::Util::kMaxImageDimension);

namespace OX_KERNEL_NS::Util::Internal
{
namespace
{
// The source as stb_image reads it, noting whether it ever asked for bytes
// past the end: its reader then goes on with zeros, so a header of a few bytes
// would become a whole image.
struct StbSource
{
    ImageSource& source;
    bool ranShort = false;
};

int ReadCallback(void* user, char* data, int size)
{
    if (size <= 0)
        return 0;
    auto* reader = static_cast<StbSource*>(user);
    const size_t read = reader->source.Read(data, static_cast<size_t>(size));
    if (read == 0)
        reader->ranShort = true;
    return static_cast<int>(read);
}

void SkipCallback(void* user, int count)
{
    // stb_image only ever skips forward through its callbacks.
    if (count <= 0)
        return;
    auto* reader = static_cast<StbSource*>(user);
    if (reader->source.Skip(static_cast<size_t>(count)) < static_cast<size_t>(count))
        reader->ranShort = true;
}

int EofCallback(void* user)
{
    return static_cast<StbSource*>(user)->source.AtEnd() ? 1 : 0;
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
    StbSource reader{source};
    if (stbi_info_from_callbacks(&kCallbacks, &reader, &told.width, &told.height, &told.channels) == 0)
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

bool DecodeBmp(ImageSource& source, int requestedChannels, DecodedImage& image)
{
    ImageShape shape;
    StbPixels decoded;
    StbSource reader{source};
    decoded.pixels = stbi_load_from_callbacks(&kCallbacks, &reader, &shape.width, &shape.height,
                                              &shape.channels, requestedChannels);
    // A bitmap whose pixel rows end early is damaged, not black at the bottom.
    if (decoded.pixels == nullptr || reader.ranShort || shape.width < 1 || shape.height < 1)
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
