#pragma once

// A one-bit hit map made from a decoded image: a bit is set where the image
// is opaque enough. It is written as a one-bit BMP file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ox
{
class IStreamReader;
class IStreamWriter;
struct SImageData;

class CHitmapImage
{
public:
    // Mode 0 uses the alpha threshold 50, mode 1 the threshold 128; other
    // modes give no data. The factor (1 or 2) is the side of the image block
    // one bit stands for.
    CHitmapImage(const SImageData& image, int32_t factor, int32_t mode);
    // Empty; LoadHitmap fills it.
    CHitmapImage() = default;

    // Reads a one-bit BMP file (the form ToBmp writes, or bottom-up rows, with
    // or without a palette). A set bit is the brighter palette colour. On
    // failure the error is logged, copied into error when given, and the map
    // is left without data.
    bool LoadHitmap(IStreamReader& reader, std::string* error = nullptr);
    bool LoadHitmap(const uint8_t* data, size_t size, std::string* error = nullptr);

    bool HasData() const { return !m_Bits.empty(); }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    bool IsSet(int32_t x, int32_t y) const;
    // The whole BMP file.
    std::vector<uint8_t> ToBmp() const;
    bool Write(IStreamWriter& writer) const;

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<bool> m_Bits;
};
} // namespace ox
