// The one translation unit that compiles stb_image. Only its JPEG, PNG and BMP
// readers are built: every other format it knows is refused. Its functions are
// static so that the kernel's two instances can share one executable.

#include "Utilities/StbImage.h"
#include "Utilities/ImageDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
// Its failure text is library-wide state that nobody reads.
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 16384

// The header lies in the system include folder, so the compiler keeps its
// warnings to itself; should that change, silence them here and only here.
#include <stb/stb_image.h>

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
} // namespace

bool StbInfo(ImageSource& source, int& width, int& height, int& channels)
{
    return stbi_info_from_callbacks(&kCallbacks, &source, &width, &height, &channels) != 0;
}

uint8_t* StbLoad(ImageSource& source, int& width, int& height, int& channels, int requestedChannels)
{
    return stbi_load_from_callbacks(&kCallbacks, &source, &width, &height, &channels, requestedChannels);
}

void StbFree(uint8_t* pixels)
{
    stbi_image_free(pixels);
}
} // namespace OX_KERNEL_NS::Util::Internal
