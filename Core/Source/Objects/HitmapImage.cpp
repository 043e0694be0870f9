#include "Objects/HitmapImage.h"

#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "ImageLoaders/ImageData.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace ox
{
namespace
{
void PutU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

uint32_t GetU32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

uint16_t GetU16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

// The integer mean of a palette entry's blue, green and red bytes.
uint32_t Brightness(const uint8_t* entry)
{
    return (static_cast<uint32_t>(entry[0]) + entry[1] + entry[2]) / 3;
}

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kPaletteOffset = kFileHeaderSize + kInfoHeaderSize;
constexpr uint32_t kPalettedDataOffset = 62;
} // namespace

CHitmapImage::CHitmapImage(const SImageData& image, int32_t factor, int32_t mode)
{
    const int32_t threshold = mode == 0 ? 50 : mode == 1 ? 128 : -1;
    factor = std::max(1, factor);
    if (threshold < 0 || image.m_Width <= 0 || image.m_Height <= 0)
        return;
    const uint64_t pixels = static_cast<uint64_t>(image.m_Width) * static_cast<uint64_t>(image.m_Height);
    const uint64_t bytesPerPixel = image.m_DataSize / pixels;
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) || image.m_Pixels.size() < pixels * bytesPerPixel)
        return;
    m_Width = (image.m_Width + factor - 1) / factor;
    m_Height = (image.m_Height + factor - 1) / factor;
    m_Bits.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), false);
    for (int32_t y = 0; y < image.m_Height; ++y)
    {
        for (int32_t x = 0; x < image.m_Width; ++x)
        {
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(image.m_Width) + static_cast<size_t>(x)) *
                bytesPerPixel;
            const int32_t alpha = bytesPerPixel == 4 ? image.m_Pixels[at] : 255;
            if (alpha >= threshold)
                m_Bits[static_cast<size_t>(y / factor) * static_cast<size_t>(m_Width) +
                       static_cast<size_t>(x / factor)] = true;
        }
    }
}

bool CHitmapImage::LoadHitmap(IStreamReader& reader, std::string* error)
{
    const std::string bytes = reader.ReadToEnd();
    return LoadHitmap(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

bool CHitmapImage::LoadHitmap(const uint8_t* data, size_t size, std::string* error)
{
    m_Width = 0;
    m_Height = 0;
    m_Bits.clear();
    const auto fail = [error](const char* message)
    {
        OX_LOG_ERROR("ox::CHitmapImage::LoadHitmap", 3, "%s", message);
        if (error != nullptr)
            *error = message;
        return false;
    };
    if (data == nullptr || size < kFileHeaderSize)
        return fail("Failed to read bitmap header");
    if (GetU16(data) != 0x4D42)
        return fail("Unrecognized bitmap file format");
    const uint32_t dataOffset = GetU32(data + 10);
    if (size < kFileHeaderSize + 4)
        return fail("Failed to read bitmap info size");
    const uint32_t infoSize = GetU32(data + 14);
    if (infoSize < kInfoHeaderSize || infoSize == 64)
        return fail("OS/2 bitmaps are not supported");
    if (size < kPaletteOffset)
        return fail("Failed to read bitmap info header");
    const auto width = static_cast<int32_t>(GetU32(data + 18));
    const auto height = static_cast<int32_t>(GetU32(data + 22));
    if (GetU32(data + 30) != 0)
        return fail("Only raw RGB bitmaps are supported");
    if (GetU16(data + 26) != 1)
        return fail("Only one color plane is supported");
    if (GetU16(data + 28) != 1)
        return fail("Only bit fields are supported (1 bit per pixel)");

    // Set bits always stand for the brighter palette colour.
    uint8_t invert = 0;
    if (dataOffset == kPalettedDataOffset)
    {
        if (size < kPaletteOffset + 8)
            return fail("Failed to read bitmap data");
        if (Brightness(data + kPaletteOffset + 4) < Brightness(data + kPaletteOffset))
            invert = 0xFF;
    }
    else if (dataOffset > kPaletteOffset)
        return fail("Unknown palette type");

    const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    if (width < 1 || rows == 0)
        return fail("Hitmap with zero size");
    if (rows > INT32_MAX)
        return fail("Failed to read bitmap data");
    const uint64_t stride = (static_cast<uint64_t>(width) + 31) / 32 * 4;
    if (static_cast<uint64_t>(dataOffset) + stride * static_cast<uint64_t>(rows) > size)
        return fail("Failed to read bitmap data");

    std::vector<bool> bits(static_cast<size_t>(width) * static_cast<size_t>(rows), false);
    for (int64_t y = 0; y < rows; ++y)
    {
        // A positive height stores the bottom row first.
        const int64_t fileRow = height > 0 ? rows - 1 - y : y;
        const uint8_t* row = data + dataOffset + stride * static_cast<uint64_t>(fileRow);
        for (int32_t x = 0; x < width; ++x)
        {
            const uint8_t byte = row[x / 8] ^ invert;
            if ((byte & (0x80u >> (x % 8))) != 0)
                bits[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = true;
        }
    }
    m_Width = width;
    m_Height = static_cast<int32_t>(rows);
    m_Bits = std::move(bits);
    return true;
}

bool CHitmapImage::IsSet(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return false;
    return m_Bits[static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)];
}

std::vector<uint8_t> CHitmapImage::ToBmp() const
{
    const uint32_t rowBytes = ((static_cast<uint32_t>(m_Width) + 31) / 32) * 4;
    const uint32_t dataSize = rowBytes * static_cast<uint32_t>(m_Height);
    std::vector<uint8_t> out;
    out.reserve(62 + dataSize);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, 62 + dataSize);
    PutU32(out, 0);
    PutU32(out, 62);
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(m_Width));
    // Negative: rows run from the top.
    PutU32(out, static_cast<uint32_t>(-m_Height));
    PutU16(out, 1);
    PutU16(out, 1);
    PutU32(out, 0);
    PutU32(out, dataSize);
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, 2);
    PutU32(out, 2);
    // Index 0 black, 1 white.
    PutU32(out, 0x00000000);
    PutU32(out, 0x00FFFFFF);
    for (int32_t y = 0; y < m_Height; ++y)
    {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int32_t x = 0; x < m_Width; ++x)
            if (IsSet(x, y))
                row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80u >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

bool CHitmapImage::Write(IStreamWriter& writer) const
{
    if (!HasData())
        return false;
    const std::vector<uint8_t> bytes = ToBmp();
    return writer.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
}
} // namespace ox
