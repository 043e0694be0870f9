#pragma once

// Image decoding front ends: one entry point for PNG, JPEG and BMP files (and
// the header of BPG files), read from memory or from a kernel stream. They tell
// an image's kind and size without decoding it, and deliver decoded pixels row
// by row from the top, one byte per channel in R, G, B, A order, to a growable
// output buffer or a fixed memory area. Stateless: calls may run in parallel
// with different sources and sinks. Failures are answered by the result only,
// except that a BPG decode logs why it is refused.

#include "KernelNamespace.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace OX_KERNEL_NS
{
class IStream;
}

namespace OX_KERNEL_NS::Util
{
enum EImageFormat : int32_t
{
    IMAGE_FORMAT_NONE = 0, // composite images
    IMAGE_FORMAT_PNG = 1,
    IMAGE_FORMAT_JPEG = 2,
    IMAGE_FORMAT_BMP = 4,
    IMAGE_FORMAT_BPG = 5,
};

// Neither side of an image may exceed this; larger files are refused before
// any pixel memory is allocated.
inline constexpr int32_t kMaxImageDimension = 16384;

// What a file holds. channels, pixelCount and byteSize describe the file, not
// a requested conversion.
struct ImageInfo
{
    int32_t format = IMAGE_FORMAT_NONE;
    int32_t width = 0;
    int32_t height = 0;
    // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA; BPG: 3, or 4 with alpha.
    int32_t channels = 0;
    // Pixels per metre of a PNG "pHYs" chunk, else 0 (also when the chunk gives
    // only an aspect ratio).
    int32_t horizontalDensity = 0;
    int32_t verticalDensity = 0;
    int32_t pixelCount = 0; // width * height
    int32_t byteSize = 0;   // pixelCount * channels
};

// A growable byte sink. Decoders append to it: they grow it by the bytes they
// write and copy them at the old end. (Some callers know these operations as
// GetSize and GetData.)
class ImageOutputBuffer
{
public:
    virtual ~ImageOutputBuffer() = default;
    // Bytes held.
    virtual size_t Size() const = 0;
    // Makes the buffer hold at least `bytes` bytes; never shrinks it.
    virtual void Resize(size_t bytes) = 0;
    // The first byte, or null while empty.
    virtual uint8_t* Data() = 0;
};

// An output buffer over a vector that the caller owns and keeps alive while
// the buffer is used. Byte counts are rounded up to whole elements when the
// vector grows; Size stays the exact byte count, so appends never leave gaps.
template <typename T> class ImageVectorOutputBuffer final : public ImageOutputBuffer
{
    static_assert(std::is_trivially_copyable_v<T>, "pixels are copied as raw bytes");

public:
    explicit ImageVectorOutputBuffer(std::vector<T>& vector)
        : m_vector(vector), m_size(vector.size() * sizeof(T))
    {
    }

    size_t Size() const override { return m_size; }

    void Resize(size_t bytes) override
    {
        if (bytes <= m_size)
            return;
        const size_t elements = bytes / sizeof(T) + (bytes % sizeof(T) != 0);
        if (elements > m_vector.size())
            m_vector.resize(elements);
        m_size = bytes;
    }

    uint8_t* Data() override
    {
        return m_vector.empty() ? nullptr : reinterpret_cast<uint8_t*>(m_vector.data());
    }

private:
    std::vector<T>& m_vector;
    size_t m_size;
};

// True when the data holds a PNG, JPEG, BMP or BPG image whose sides are 1 to
// kMaxImageDimension pixels; info is written only then. Reads only as far as
// the header (for a PNG, up to its first image data chunk).
bool GetImageInfo(const void* data, size_t size, ImageInfo& info);
// The same from the stream's current position, which moves on.
bool GetImageInfo(const std::shared_ptr<IStream>& stream, ImageInfo& info);

// Decodes a PNG, JPEG or BMP image and appends width * height * channels bytes
// to the output, where channels is the requested count (1 to 4) or, when 0, the
// file's. True when the output took every byte; info is written only then.
// Unknown data and BPG images (no decoder on this platform) leave the output
// untouched and answer false.
bool DecodeImage(const void* data, size_t size, ImageOutputBuffer& output, ImageInfo& info,
                 int32_t requestedChannels);
bool DecodeImage(const std::shared_ptr<IStream>& stream, ImageOutputBuffer& output, ImageInfo& info,
                 int32_t requestedChannels);
// The same into a memory area of areaSize bytes from area; an area too small
// for the pixels fails.
bool DecodeImage(const std::shared_ptr<IStream>& stream, void* area, size_t areaSize, ImageInfo& info,
                 int32_t requestedChannels);

// Swaps the first and third byte of each of width * height pixels in place
// (BGR to RGB and back). Channel counts other than 3 and 4 change nothing.
void SwapRedBlue(uint8_t* pixels, int32_t width, int32_t height, int32_t channels);
} // namespace OX_KERNEL_NS::Util
