#pragma once

// Test helpers: small image files built in memory (BMP and DDS headers by
// hand, PNG and JPEG through stb_image_write, whose implementation lives in
// ImageLoaderTest.cpp) and readers over bytes.

#include "IO/IStreamReader.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"

#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ox::test
{
using Bytes = std::vector<uint8_t>;

inline std::shared_ptr<IStreamReader> ReaderOver(const Bytes& bytes)
{
    return Util::CreateStreamReader(
        Util::CreateMemoryStream(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true, "image"),
        true);
}

inline void PutLe16(Bytes& bytes, size_t at, uint16_t value)
{
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}

inline void PutLe32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int index = 0; index < 4; ++index)
        bytes[at + index] = uint8_t(value >> (8 * index));
}

inline void AppendBe32(Bytes& bytes, uint32_t value)
{
    for (int index = 3; index >= 0; --index)
        bytes.push_back(uint8_t(value >> (8 * index)));
}

inline uint32_t Crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t index = 0; index < size; ++index)
    {
        crc ^= data[index];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG chunk: length, type, data and check value.
inline Bytes PngChunk(const char* type, const Bytes& data)
{
    Bytes chunk;
    AppendBe32(chunk, static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    AppendBe32(chunk, Crc32(chunk.data() + 4, chunk.size() - 4));
    return chunk;
}

// A "pHYs" chunk placed right after the header chunk of a PNG.
inline Bytes WithPhys(Bytes png, uint32_t horizontal, uint32_t vertical, uint8_t unit)
{
    Bytes data;
    AppendBe32(data, horizontal);
    AppendBe32(data, vertical);
    data.push_back(unit);
    const Bytes chunk = PngChunk("pHYs", data);
    png.insert(png.begin() + 8 + 25, chunk.begin(), chunk.end()); // signature, IHDR
    return png;
}

inline void AppendTo(void* context, void* data, int size)
{
    auto* bytes = static_cast<Bytes*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

inline Bytes EncodePng(int width, int height, int channels, const Bytes& pixels)
{
    Bytes png;
    stbi_write_png_to_func(AppendTo, &png, width, height, channels, pixels.data(), width * channels);
    return png;
}

inline Bytes EncodeJpeg(int width, int height, int channels, const Bytes& pixels)
{
    Bytes jpeg;
    stbi_write_jpg_to_func(AppendTo, &jpeg, width, height, channels, pixels.data(), 100);
    return jpeg;
}

// Sets the density of the JFIF header that opens the JPEG writer's files.
inline Bytes WithJfifDensity(Bytes jpeg, uint8_t unit, uint16_t horizontal, uint16_t vertical)
{
    if (jpeg.size() < 18 || std::memcmp(jpeg.data() + 6, "JFIF", 5) != 0)
        return {};
    jpeg[13] = unit;
    jpeg[14] = uint8_t(horizontal >> 8);
    jpeg[15] = uint8_t(horizontal);
    jpeg[16] = uint8_t(vertical >> 8);
    jpeg[17] = uint8_t(vertical);
    return jpeg;
}
} // namespace ox::test
