#include "IO/IStreamReader.h"
#include "ImageLoaders/ImageData.h"
#include "ImageLoaders/ImageLoaders.h"
#include "ImageReading.h"
#include "Utilities/ImageDecoder.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

namespace ox::Bitmap
{
namespace
{
using ImageReading::Le16;
using ImageReading::Le32;

constexpr const char* kFunction = "ox::Bitmap::Load";
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

const char* CompressionName(uint32_t compression)
{
    static const char* const kNames[] = {"RGB", "RLE8", "RLE4", "BITFIELDS", "JPEG", "PNG"};
    return compression < std::size(kNames) ? kNames[compression] : "Unknown";
}

std::shared_ptr<SImageData> Refuse(const char* message)
{
    OX_LOG_ERROR(kFunction, 3, "%s", message);
    return nullptr;
}

std::shared_ptr<SImageData> LoadFrom(IStreamReader& reader)
{
    uint8_t fileHeader[kFileHeaderSize];
    if (!ImageReading::ReadExact(reader, fileHeader, sizeof(fileHeader)) || Le16(fileHeader) != 0x4D42)
        return Refuse("Bitmap loading failed. Icorrect file format!");
    uint8_t info[kInfoHeaderSize];
    if (!ImageReading::ReadExact(reader, info, sizeof(info)))
        return Refuse("Bitmap loading failed. Unexpected end of file!");

    const uint32_t infoSize = Le32(info);
    const int32_t width = static_cast<int32_t>(Le32(info + 4));
    const int32_t storedHeight = static_cast<int32_t>(Le32(info + 8));
    const uint16_t bitsPerPixel = Le16(info + 14);
    const uint32_t compression = Le32(info + 16);
    const uint32_t coloursUsed = Le32(info + 32);

    // Older and smaller information headers lay their fields out differently.
    if (infoSize < kInfoHeaderSize)
        return Refuse("Bitmap loading failed. Icorrect file format!");
    if (bitsPerPixel < 8)
        return Refuse("Bitmap loading failed. Icorrect file format (BPP < 8)!");
    // Only palettised and 24-bit pixels are converted; 16- and 32-bit layouts
    // would otherwise give an image whose pixels were never written.
    if (bitsPerPixel != 8 && bitsPerPixel != 24)
        return Refuse("Bitmap loading failed. Icorrect file format!");

    // A negative height marks rows stored from the top down.
    const bool topDown = storedHeight < 0;
    const int64_t height = topDown ? -int64_t{storedHeight} : int64_t{storedHeight};
    if (width < 1 || width > Util::kMaxImageDimension || height < 1 || height > Util::kMaxImageDimension)
    {
        OX_LOG_ERROR(kFunction, 3, "Bitmap loading failed. Invalid image size (%d x %d)!", width,
                     storedHeight);
        return nullptr;
    }

    // Larger information headers (V4, V5) carry extra fields before the palette.
    if (!ImageReading::SkipExact(reader, infoSize - kInfoHeaderSize))
        return Refuse("Bitmap loading failed. Unexpected end of file!");

    // Palette entries are blue, green, red, unused; entries the file leaves
    // out stay black.
    uint8_t palette[256 * 4] = {};
    uint64_t consumed = kFileHeaderSize + uint64_t{infoSize};
    if (bitsPerPixel == 8)
    {
        const size_t entries = coloursUsed >= 1 && coloursUsed <= 256 ? coloursUsed : 256;
        if (!ImageReading::ReadExact(reader, palette, entries * 4))
            return Refuse("Bitmap loading failed. Unexpected end of file!");
        consumed += entries * 4;
    }
    // The pixels start at the file header's offset when it lies further on;
    // an offset inside the headers is not trusted.
    const uint32_t dataOffset = Le32(fileHeader + 10);
    if (dataOffset > consumed && !ImageReading::SkipExact(reader, dataOffset - consumed))
        return Refuse("Bitmap loading failed. Unexpected end of file!");

    const size_t bytesPerPixel = bitsPerPixel / 8;
    const size_t rowSize = static_cast<size_t>(width) * bytesPerPixel;
    const size_t stride = (rowSize + 3) & ~size_t{3};
    const size_t outputRow = static_cast<size_t>(width) * 3;
    const size_t rows = static_cast<size_t>(height);

    auto image = std::make_shared<SImageData>();
    try
    {
        std::vector<uint8_t> row(stride);
        std::vector<uint8_t>& pixels = image->m_Pixels;
        // Grows with the rows read, so that a header promising more than the
        // file holds costs no more memory than the file.
        for (size_t index = 0; index < rows; ++index)
        {
            if (!ImageReading::ReadExact(reader, row.data(), stride))
                return Refuse("Bitmap loading failed. Unexpected end of file!");
            pixels.resize((index + 1) * outputRow);
            uint8_t* out = pixels.data() + index * outputRow;
            const uint8_t* in = row.data();
            for (int32_t x = 0; x < width; ++x, out += 3)
            {
                const uint8_t* colour = bitsPerPixel == 8 ? palette + size_t{in[x]} * 4 : in + size_t(x) * 3;
                out[0] = colour[2];
                out[1] = colour[1];
                out[2] = colour[0];
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        OX_LOG_ERROR(kFunction, 2, "Lack of memory!");
        return nullptr;
    }

    if (!topDown)
    {
        uint8_t* pixels = image->m_Pixels.data();
        for (size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(pixels + top * outputRow, pixels + (top + 1) * outputRow,
                             pixels + bottom * outputRow);
    }

    image->m_Width = width;
    image->m_Height = static_cast<int32_t>(height);
    image->m_PixelSize = 24;
    image->m_Format = CompressionName(compression);
    image->m_LevelCount = 1;
    image->m_DataSize = static_cast<uint32_t>(rows * outputRow);
    return image;
}
} // namespace

std::shared_ptr<SImageData> Load(const std::shared_ptr<IStreamReader>& reader)
{
    if (!reader)
        return Refuse("Bitmap loading failed. Icorrect file format!");
    return LoadFrom(*reader);
}
} // namespace ox::Bitmap
