#include "Objects/HitmapImage.h"

#include "IO/IStreamWriter.h"
#include "ImageLoaders/ImageData.h"

#include <algorithm>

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
