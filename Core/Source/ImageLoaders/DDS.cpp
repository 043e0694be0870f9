#include "IO/IStreamReader.h"
#include "ImageLoaders/ImageData.h"
#include "ImageLoaders/ImageLoaders.h"
#include "ImageReading.h"
#include "Utilities/ImageDecoder.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace ox::DDS
{
namespace
{
using ImageReading::Le16;
using ImageReading::Le32;

constexpr const char* kFunction = "ox::DDS::Load";
constexpr uint32_t kMagic = 0x20534444; // "DDS "
constexpr size_t kHeaderSize = 124;
constexpr uint32_t kFourCCFlag = 0x4;

enum class EDdsFormat
{
    A8R8G8B8,
    DXT1,
    DXT3,
    DXT5,
};

constexpr uint32_t FourCC(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) | (uint32_t(uint8_t(text[1])) << 8) |
           (uint32_t(uint8_t(text[2])) << 16) | (uint32_t(uint8_t(text[3])) << 24);
}

std::shared_ptr<SImageData> Refuse(const char* message)
{
    OX_LOG_ERROR(kFunction, 3, "%s", message);
    return nullptr;
}

struct SColour
{
    uint8_t m_Red = 0;
    uint8_t m_Green = 0;
    uint8_t m_Blue = 0;
};

// 565 colours expand without replicating the top bits into the low ones.
SColour Expand565(uint16_t colour)
{
    return {static_cast<uint8_t>((colour >> 11) << 3), static_cast<uint8_t>(((colour >> 5) & 0x3F) << 2),
            static_cast<uint8_t>((colour & 0x1F) << 3)};
}

SColour Mix(const SColour& a, int weightA, const SColour& b, int weightB)
{
    const int total = weightA + weightB;
    return {static_cast<uint8_t>((a.m_Red * weightA + b.m_Red * weightB) / total),
            static_cast<uint8_t>((a.m_Green * weightA + b.m_Green * weightB) / total),
            static_cast<uint8_t>((a.m_Blue * weightA + b.m_Blue * weightB) / total)};
}

// Decodes one 4 x 4 block into texels of A, R, G, B, in row order.
void DecodeBlock(EDdsFormat format, const uint8_t* block, uint8_t (&texels)[16][4])
{
    uint8_t alpha[16];
    std::fill(std::begin(alpha), std::end(alpha), uint8_t{255});
    const uint8_t* colourPart = block;
    if (format == EDdsFormat::DXT3)
    {
        for (int index = 0; index < 16; ++index)
            alpha[index] = static_cast<uint8_t>(((block[index / 2] >> (4 * (index % 2))) & 0xF) * 17);
        colourPart = block + 8;
    }
    else if (format == EDdsFormat::DXT5)
    {
        const int a0 = block[0];
        const int a1 = block[1];
        int palette[8] = {a0, a1};
        if (a0 > a1)
            for (int step = 1; step <= 6; ++step)
                palette[step + 1] = ((7 - step) * a0 + step * a1) / 7;
        else
        {
            for (int step = 1; step <= 4; ++step)
                palette[step + 1] = ((5 - step) * a0 + step * a1) / 5;
            palette[6] = 0;
            palette[7] = 255;
        }
        uint64_t indices = 0;
        for (int byte = 0; byte < 6; ++byte)
            indices |= uint64_t{block[2 + byte]} << (8 * byte);
        for (int index = 0; index < 16; ++index)
            alpha[index] = static_cast<uint8_t>(palette[(indices >> (3 * index)) & 7]);
        colourPart = block + 8;
    }

    const uint16_t c0 = Le16(colourPart);
    const uint16_t c1 = Le16(colourPart + 2);
    const uint32_t indices = Le32(colourPart + 4);
    SColour colours[4] = {Expand565(c0), Expand565(c1)};
    const bool fourColours = format != EDdsFormat::DXT1 || c0 > c1;
    if (fourColours)
    {
        colours[2] = Mix(colours[0], 2, colours[1], 1);
        colours[3] = Mix(colours[0], 1, colours[1], 2);
    }
    else
        colours[2] = Mix(colours[0], 1, colours[1], 1); // colours[3] stays black

    for (int index = 0; index < 16; ++index)
    {
        const uint32_t select = (indices >> (2 * index)) & 3;
        const SColour& colour = colours[select];
        const bool transparent = !fourColours && select == 3;
        texels[index][0] = transparent ? 0 : alpha[index];
        texels[index][1] = colour.m_Red;
        texels[index][2] = colour.m_Green;
        texels[index][3] = colour.m_Blue;
    }
}

bool ReadArgbRows(IStreamReader& reader, SImageData& image, uint32_t pitch)
{
    const size_t width = static_cast<size_t>(image.m_Width);
    const size_t rowBytes = width * 4;
    std::vector<uint8_t> row(rowBytes);
    for (int32_t y = 0; y < image.m_Height; ++y)
    {
        if (y > 0 && !ImageReading::SkipExact(reader, pitch - rowBytes))
            return false;
        if (!ImageReading::ReadExact(reader, row.data(), rowBytes))
            return false;
        image.m_Pixels.resize((size_t(y) + 1) * rowBytes);
        uint8_t* out = image.m_Pixels.data() + size_t(y) * rowBytes;
        for (size_t x = 0; x < width; ++x, out += 4)
        {
            const uint32_t pixel = Le32(row.data() + x * 4); // 0xAARRGGBB
            out[0] = static_cast<uint8_t>(pixel >> 24);
            out[1] = static_cast<uint8_t>(pixel >> 16);
            out[2] = static_cast<uint8_t>(pixel >> 8);
            out[3] = static_cast<uint8_t>(pixel);
        }
    }
    return true;
}

bool ReadBlocks(IStreamReader& reader, SImageData& image, EDdsFormat format)
{
    const size_t width = static_cast<size_t>(image.m_Width);
    const size_t height = static_cast<size_t>(image.m_Height);
    const size_t blockBytes = format == EDdsFormat::DXT1 ? 8 : 16;
    const size_t blocksWide = (width + 3) / 4;
    const size_t blocksHigh = (height + 3) / 4;
    std::vector<uint8_t> blockRow(blocksWide * blockBytes);
    for (size_t by = 0; by < blocksHigh; ++by)
    {
        if (!ImageReading::ReadExact(reader, blockRow.data(), blockRow.size()))
            return false;
        const size_t firstRow = by * 4;
        const size_t rowCount = std::min<size_t>(4, height - firstRow);
        image.m_Pixels.resize((firstRow + rowCount) * width * 4);
        for (size_t bx = 0; bx < blocksWide; ++bx)
        {
            uint8_t texels[16][4];
            DecodeBlock(format, blockRow.data() + bx * blockBytes, texels);
            const size_t columnCount = std::min<size_t>(4, width - bx * 4);
            for (size_t y = 0; y < rowCount; ++y)
                std::memcpy(image.m_Pixels.data() + ((firstRow + y) * width + bx * 4) * 4, texels[y * 4],
                            columnCount * 4);
        }
    }
    return true;
}
} // namespace

std::shared_ptr<SImageData> Load(const std::shared_ptr<IStreamReader>& reader)
{
    uint8_t magic[4];
    if (!reader || !ImageReading::ReadExact(*reader, magic, sizeof(magic)) || Le32(magic) != kMagic)
        return Refuse("Bitmap loading failed. Unsupported file format!");
    uint8_t header[kHeaderSize];
    if (!ImageReading::ReadExact(*reader, header, sizeof(header)))
        return Refuse("Bitmap loading failed. Unexpected end of file!");

    const uint32_t height = Le32(header + 8);
    const uint32_t width = Le32(header + 12);
    const uint32_t pitch = Le32(header + 16);
    const uint32_t mipmapCount = Le32(header + 24);
    const uint32_t formatFlags = Le32(header + 76);
    const uint32_t fourCC = Le32(header + 80);
    const uint32_t bitCount = Le32(header + 84);
    const uint32_t redMask = Le32(header + 88);
    const uint32_t greenMask = Le32(header + 92);
    const uint32_t blueMask = Le32(header + 96);
    const uint32_t alphaMask = Le32(header + 100);

    EDdsFormat format;
    if (bitCount == 32 && redMask == 0x00FF0000 && greenMask == 0x0000FF00 && blueMask == 0x000000FF &&
        alphaMask == 0xFF000000)
        format = EDdsFormat::A8R8G8B8;
    else if ((formatFlags & kFourCCFlag) != 0 && fourCC == FourCC("DXT1"))
        format = EDdsFormat::DXT1;
    else if ((formatFlags & kFourCCFlag) != 0 && fourCC == FourCC("DXT3"))
        format = EDdsFormat::DXT3;
    else if ((formatFlags & kFourCCFlag) != 0 && fourCC == FourCC("DXT5"))
        format = EDdsFormat::DXT5;
    else
        return Refuse("Bitmap loading failed. Unsupported file format!");

    const uint32_t maxSide = static_cast<uint32_t>(Util::kMaxImageDimension);
    if (width < 1 || width > maxSide || height < 1 || height > maxSide)
    {
        OX_LOG_ERROR(kFunction, 3, "Bitmap loading failed. Invalid image size (%u x %u)!", width, height);
        return nullptr;
    }
    // Uncompressed rows lie a pitch apart; a pitch shorter than a row would
    // overlap them. A pitch of 0 (writers that leave it out) means packed rows.
    const uint32_t rowBytes = width * 4;
    const uint32_t rowPitch = pitch == 0 ? rowBytes : pitch;
    if (format == EDdsFormat::A8R8G8B8 && rowPitch < rowBytes)
    {
        OX_LOG_ERROR(kFunction, 3, "Bitmap loading failed. Invalid pitch (%u for rows of %u bytes)!", pitch,
                     rowBytes);
        return nullptr;
    }

    auto image = std::make_shared<SImageData>();
    image->m_Width = static_cast<int32_t>(width);
    image->m_Height = static_cast<int32_t>(height);
    image->m_PixelSize = 4;
    image->m_LevelCount = static_cast<int32_t>(
        std::min<uint64_t>(uint64_t{mipmapCount} + 1, std::numeric_limits<int32_t>::max()));
    static const char* const kNames[] = {"A8R8G8B8", "DXT1", "DXT3", "DXT5"};
    image->m_Format = kNames[static_cast<int>(format)];

    // Only the top level is decoded. Its size follows from width and height:
    // the linear-size field is not trusted (some writers leave it 0).
    bool complete = false;
    try
    {
        complete = format == EDdsFormat::A8R8G8B8 ? ReadArgbRows(*reader, *image, rowPitch)
                                                  : ReadBlocks(*reader, *image, format);
    }
    catch (const std::bad_alloc&)
    {
        OX_LOG_ERROR(kFunction, 2, "Lack of memory!");
        return nullptr;
    }
    if (!complete)
        return Refuse("Bitmap loading failed. Unexpected end of file!");
    image->m_DataSize = static_cast<uint32_t>(image->m_Pixels.size());
    return image;
}
} // namespace ox::DDS
