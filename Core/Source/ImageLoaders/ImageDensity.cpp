#include "ImageLoaders/ImageDensity.h"

#include "ImageReading.h"
#include "Utilities/ImageDecoder.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace ox
{
namespace
{
using ImageReading::Be16;
using ImageReading::Be32;

constexpr double kMetresPerInch = 0.0254;

int32_t DotsToPixelsPerMetre(uint32_t dots, uint8_t unit)
{
    switch (unit)
    {
    case 1: // dots per inch
        return static_cast<int32_t>(std::lround(dots / kMetresPerInch));
    case 2: // dots per centimetre
        return static_cast<int32_t>(dots * 100);
    default: // only the aspect ratio
        return 0;
    }
}

// The density of the JFIF header, which must come before the first scan.
SPixelDensity ReadJfifDensity(const uint8_t* data, size_t size)
{
    SPixelDensity density;
    size_t position = 2; // past the start-of-image marker
    while (position < size)
    {
        if (data[position] != 0xFF)
            return density; // not a marker where one must be
        while (position < size && data[position] == 0xFF)
            ++position; // fill bytes
        if (position >= size)
            return density;
        const uint8_t marker = data[position++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        if (marker == 0xD9 || marker == 0xDA || size - position < 2)
            return density; // the end of the image or the first scan
        const size_t length = Be16(data + position);
        if (length < 2 || size - position < length)
            return density;
        const uint8_t* payload = data + position + 2;
        const size_t payloadSize = length - 2;
        if (marker == 0xE0 && payloadSize >= 12 && std::memcmp(payload, "JFIF", 5) == 0)
        {
            const uint8_t unit = payload[7];
            density.m_Horizontal = DotsToPixelsPerMetre(Be16(payload + 8), unit);
            density.m_Vertical = DotsToPixelsPerMetre(Be16(payload + 10), unit);
            return density;
        }
        position += length;
    }
    return density;
}

// The density of the "pHYs" chunk, which must come before the image data.
SPixelDensity ReadPngDensity(const uint8_t* data, size_t size)
{
    SPixelDensity density;
    size_t position = 8; // past the signature
    while (size - position >= 8)
    {
        const uint32_t length = Be32(data + position);
        const uint8_t* type = data + position + 4;
        position += 8;
        if (length > 0x7FFFFFFFu || std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return density;
        if (std::memcmp(type, "pHYs", 4) == 0)
        {
            if (length != 9 || size - position < 9)
                return density;
            const uint32_t horizontal = Be32(data + position);
            const uint32_t vertical = Be32(data + position + 4);
            const uint8_t unit = data[position + 8];
            const uint32_t limit = std::numeric_limits<int32_t>::max();
            if (unit == 1 && horizontal <= limit && vertical <= limit)
            {
                density.m_Horizontal = static_cast<int32_t>(horizontal);
                density.m_Vertical = static_cast<int32_t>(vertical);
            }
            return density;
        }
        if (size - position < uint64_t{length} + 4)
            return density;
        position += length + 4; // the data and the check value
    }
    return density;
}
} // namespace

SPixelDensity ReadPixelDensity(const uint8_t* data, size_t size)
{
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data == nullptr)
        return {};
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        return ReadJfifDensity(data, size);
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0)
        return ReadPngDensity(data, size);
    return {};
}

bool ReadImageInfo(const std::shared_ptr<IStreamReader>& reader, Util::ImageInfo& info)
{
    std::vector<uint8_t> bytes;
    if (!reader || !ImageReading::ReadToEnd(*reader, bytes) || bytes.empty())
        return false;
    Util::ImageInfo read;
    if (!Util::GetImageInfo(bytes.data(), bytes.size(), read))
        return false;
    const SPixelDensity density = ReadPixelDensity(bytes.data(), bytes.size());
    read.horizontalDensity = density.m_Horizontal;
    read.verticalDensity = density.m_Vertical;
    info = read;
    return true;
}
} // namespace ox
