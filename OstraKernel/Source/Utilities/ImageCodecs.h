#pragma once

// Internal to the image front ends: the byte source that the decoders read
// from, and one decoder per format over it. JPEG goes to libjpeg-turbo, PNG to
// libspng and BMP to stb_image; each library is compiled into its own
// translation unit, so no other file sees its macros or its warnings.

#include "KernelNamespace.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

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

// An image's size and the channel count of the file (1 grey, 2 grey and
// alpha, 3 RGB, 4 RGBA).
struct ImageShape
{
    int width = 0;
    int height = 0;
    int channels = 0;
};

// Decoded pixels, top row first, in the requested channel count (the file's
// when 0 was requested).
struct DecodedImage
{
    ImageShape shape;
    std::unique_ptr<uint8_t[]> pixels;
    size_t byteSize = 0;
};

// Each Tell reads the header at the source's position; each Decode the whole
// image. Sides above kMaxImageDimension are refused before pixel memory is
// allocated; requestedChannels is 0 to 4.
bool TellJpeg(ImageSource& source, ImageShape& shape);
// JPEG is decoded from memory: the whole file, read to its end first when it
// comes from a stream (false when it is too large or memory runs out).
bool ReadJpegFile(ImageSource& source, std::vector<uint8_t>& bytes);
bool DecodeJpeg(const uint8_t* data, size_t size, int requestedChannels, DecodedImage& image);
bool TellPng(ImageSource& source, ImageShape& shape);
bool DecodePng(ImageSource& source, int requestedChannels, DecodedImage& image);
bool TellBmp(ImageSource& source, ImageShape& shape);
bool DecodeBmp(ImageSource& source, int requestedChannels, DecodedImage& image);

// Pixel memory for count bytes, or null when there is none.
std::unique_ptr<uint8_t[]> AllocatePixels(size_t count);

// Hands decoded pixels of decodedChannels each over to the image as
// `channels` each, converting them when the counts differ.
bool DeliverPixels(const ImageShape& shape, std::unique_ptr<uint8_t[]> decoded, int decodedChannels,
                   int channels, DecodedImage& image);

// Converts pixelCount pixels between channel counts 1 to 4: grey spreads to
// red, green and blue, colour becomes grey by its luma, added alpha is opaque
// and dropped alpha is ignored. The areas may not overlap.
void ConvertChannels(const uint8_t* from, int fromChannels, uint8_t* to, int toChannels, size_t pixelCount);
} // namespace OX_KERNEL_NS::Util::Internal
