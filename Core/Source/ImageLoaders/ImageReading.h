#pragma once

// Byte reading shared by the image loaders (internal to the module).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class IStreamReader;
struct SImageData;

namespace ImageReading
{
// Files that are read whole (JPEG, PNG) are refused beyond this size.
inline constexpr size_t kMaxFileBytes = size_t{512} << 20;

// True when all count bytes were read.
bool ReadExact(IStreamReader& reader, void* buffer, size_t count);
// True when all count bytes were skipped.
bool SkipExact(IStreamReader& reader, uint64_t count);
// Everything from the reader's position to its end; false when the data
// exceeds kMaxFileBytes or memory runs out.
bool ReadToEnd(IStreamReader& reader, std::vector<uint8_t>& out);
// Decodes a whole file with the kernel's decoder into `channels` bytes per
// pixel; empty when the file is not of `format` (a kernel image format), does
// not decode, or its pixels do not fill the image.
std::shared_ptr<SImageData> DecodeWhole(const std::vector<uint8_t>& file, int channels, int format,
                                        const char* formatName);

inline uint16_t Le16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline uint32_t Le32(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
           (uint32_t{bytes[3]} << 24);
}
inline uint16_t Be16(const uint8_t* bytes)
{
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}
inline uint32_t Be32(const uint8_t* bytes)
{
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           uint32_t{bytes[3]};
}
} // namespace ImageReading
} // namespace ox
