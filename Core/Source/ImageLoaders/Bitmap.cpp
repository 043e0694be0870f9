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

constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionRle8 = 1;

constexpr const char* kEndOfFile = "Bitmap loading failed. Unexpected end of file!";

// Where the decoded pixels go: rows of R, G, B in the file's row order. Rows
// are added as the data reaches them, so that a header promising more than
// the file holds costs no more memory than the file describes.
class CRowWriter
{
public:
    CRowWriter(std::vector<uint8_t>& pixels, const uint8_t* palette, size_t width)
        : m_Pixels(pixels), m_Palette(palette), m_RowBytes(width * 3)
    {
    }

    // Rows up to count exist; new ones hold palette entry 0, the colour of
    // pixels the data skips.
    void GrowTo(size_t count)
    {
        size_t used = m_Pixels.size();
        m_Pixels.resize(std::max(used, count * m_RowBytes));
        for (; used < m_Pixels.size(); used += 3)
            SetColour(m_Pixels.data() + used, m_Palette);
    }

    uint8_t* Row(size_t row) { return m_Pixels.data() + row * m_RowBytes; }

    // Colours are stored blue, green, red.
    static void SetColour(uint8_t* out, const uint8_t* colour)
    {
        out[0] = colour[2];
        out[1] = colour[1];
        out[2] = colour[0];
    }

private:
    std::vector<uint8_t>& m_Pixels;
    const uint8_t* m_Palette;
    size_t m_RowBytes;
};

// Uncompressed rows, each padded to a multiple of 4 bytes. Answers the failure
// message, or null.
const char* ReadRows(IStreamReader& reader, CRowWriter& writer, const uint8_t* palette, uint16_t bitsPerPixel,
                     size_t width, size_t rows)
{
    const size_t rowSize = width * (bitsPerPixel / 8);
    std::vector<uint8_t> row((rowSize + 3) & ~size_t{3});
    for (size_t index = 0; index < rows; ++index)
    {
        if (!ImageReading::ReadExact(reader, row.data(), row.size()))
            return kEndOfFile;
        writer.GrowTo(index + 1);
        uint8_t* out = writer.Row(index);
        for (size_t x = 0; x < width; ++x, out += 3)
            CRowWriter::SetColour(out, bitsPerPixel == 8 ? palette + size_t{row[x]} * 4 : row.data() + x * 3);
    }
    return nullptr;
}

// The compressed data, read from the reader in blocks.
class CByteSource
{
public:
    explicit CByteSource(IStreamReader& reader) : m_Reader(reader) {}

    bool Next(uint8_t& byte)
    {
        if (m_Position == m_Size)
        {
            m_Size = m_Reader.Read(m_Buffer, sizeof(m_Buffer));
            m_Position = 0;
            if (m_Size == 0)
                return false;
        }
        byte = m_Buffer[m_Position++];
        return true;
    }

private:
    IStreamReader& m_Reader;
    uint8_t m_Buffer[4096];
    uint32_t m_Size = 0;
    uint32_t m_Position = 0;
};

// RLE8 data: pairs of a count and a palette index (a run), or 0 and an escape:
// 0 end of line, 1 end of bitmap, 2 a delta (right, then rows onward) and 3 or
// more a literal of that many indices padded to an even length. Runs and
// literals may fill a row's padding (writers encode it), whose pixels are
// dropped; one that passes it, or a delta that leaves the image, refuses the
// file. Answers the failure message, or null.
const char* DecodeRle8(IStreamReader& reader, CRowWriter& writer, const uint8_t* palette, size_t width,
                       size_t rows)
{
    const size_t paddedWidth = (width + 3) & ~size_t{3};
    constexpr const char* kRunTooLong =
        "Bitmap loading failed. Corrupt RLE8 data: a run passes the end of its row!";
    CByteSource source(reader);
    size_t x = 0;
    size_t y = 0;
    auto put = [&](uint8_t index)
    {
        if (x < width)
            CRowWriter::SetColour(writer.Row(y) + x * 3, palette + size_t{index} * 4);
        ++x;
    };
    while (y < rows)
    {
        uint8_t count = 0;
        uint8_t value = 0;
        if (!source.Next(count) || !source.Next(value))
            return kEndOfFile;
        if (count != 0)
        {
            if (x + count > paddedWidth)
                return kRunTooLong;
            writer.GrowTo(y + 1);
            for (uint8_t index = 0; index < count; ++index)
                put(value);
            continue;
        }
        switch (value)
        {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap: the rest keeps palette entry 0
            y = rows;
            break;
        case 2:
        {
            uint8_t right = 0;
            uint8_t down = 0;
            if (!source.Next(right) || !source.Next(down))
                return kEndOfFile;
            if (x + right > paddedWidth || y + down >= rows)
                return "Bitmap loading failed. Corrupt RLE8 data: a delta leaves the image!";
            x += right;
            y += down;
            break;
        }
        default: // a literal of `value` indices
        {
            if (x + value > paddedWidth)
                return kRunTooLong;
            writer.GrowTo(y + 1);
            uint8_t index = 0;
            for (uint8_t at = 0; at < value; ++at)
            {
                if (!source.Next(index))
                    return kEndOfFile;
                put(index);
            }
            if ((value & 1) != 0 && !source.Next(index))
                return kEndOfFile;
            break;
        }
        }
    }
    writer.GrowTo(rows);
    return nullptr;
}

std::shared_ptr<SImageData> LoadFrom(IStreamReader& reader)
{
    uint8_t fileHeader[kFileHeaderSize];
    if (!ImageReading::ReadExact(reader, fileHeader, sizeof(fileHeader)) || Le16(fileHeader) != 0x4D42)
        return Refuse("Bitmap loading failed. Icorrect file format!");
    uint8_t info[kInfoHeaderSize];
    if (!ImageReading::ReadExact(reader, info, sizeof(info)))
        return Refuse(kEndOfFile);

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
    // Uncompressed rows, or RLE8 for palettised pixels; read any other way
    // the pixels would be garbage.
    if (compression != kCompressionRgb && !(compression == kCompressionRle8 && bitsPerPixel == 8))
    {
        OX_LOG_ERROR(kFunction, 3,
                     "Bitmap loading failed. Unsupported compression %s (%u) at %u bits per pixel!",
                     CompressionName(compression), compression, unsigned{bitsPerPixel});
        return nullptr;
    }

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
        return Refuse(kEndOfFile);

    // Palette entries are blue, green, red, unused; entries the file leaves
    // out stay black.
    uint8_t palette[256 * 4] = {};
    uint64_t consumed = kFileHeaderSize + uint64_t{infoSize};
    if (bitsPerPixel == 8)
    {
        const size_t entries = coloursUsed >= 1 && coloursUsed <= 256 ? coloursUsed : 256;
        if (!ImageReading::ReadExact(reader, palette, entries * 4))
            return Refuse(kEndOfFile);
        consumed += entries * 4;
    }
    // The pixels start at the file header's offset when it lies further on;
    // an offset inside the headers is not trusted.
    const uint32_t dataOffset = Le32(fileHeader + 10);
    if (dataOffset > consumed && !ImageReading::SkipExact(reader, dataOffset - consumed))
        return Refuse(kEndOfFile);

    const size_t outputRow = static_cast<size_t>(width) * 3;
    const size_t rows = static_cast<size_t>(height);

    auto image = std::make_shared<SImageData>();
    const char* failure = nullptr;
    try
    {
        CRowWriter writer(image->m_Pixels, palette, static_cast<size_t>(width));
        failure = compression == kCompressionRle8
                      ? DecodeRle8(reader, writer, palette, static_cast<size_t>(width), rows)
                      : ReadRows(reader, writer, palette, bitsPerPixel, static_cast<size_t>(width), rows);
    }
    catch (const std::bad_alloc&)
    {
        OX_LOG_ERROR(kFunction, 2, "Lack of memory!");
        return nullptr;
    }
    if (failure != nullptr)
        return Refuse(failure);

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
