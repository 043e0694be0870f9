#pragma once

// Internal to the image front ends: the byte source that the decoders read
// from, and the stb_image calls over it. stb_image is compiled in its own
// translation unit with only its JPEG, PNG and BMP readers, so no other file
// sees its macros or its warnings.

#include "KernelNamespace.h"

#include <cstddef>
#include <cstdint>

namespace OX_KERNEL_NS::Util::Internal
{
// A sequential byte source.
class ImageSource
{
public:
    virtual ~ImageSource() = default;
    // Copies up to count bytes; fewer only at the end of the data.
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Moves forward, clamped to the end of the data; returns how far it moved.
    virtual size_t Skip(size_t count) = 0;
    virtual bool AtEnd() = 0;
};

// stb_image's size and channel count of the image at the source's position.
bool StbInfo(ImageSource& source, int& width, int& height, int& channels);
// The decoded pixels (freed with StbFree), or null. requestedChannels 0 keeps
// the file's count. Sides above kMaxImageDimension are refused before
// allocating.
uint8_t* StbLoad(ImageSource& source, int& width, int& height, int& channels, int requestedChannels);
void StbFree(uint8_t* pixels);
} // namespace OX_KERNEL_NS::Util::Internal
