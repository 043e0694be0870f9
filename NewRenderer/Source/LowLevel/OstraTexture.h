#pragma once

// The texture file formats besides STEX: readers of DDS headers, PVR and PKM
// files, and the writers that turn DDS, PVR and PKM files into STEX files.

#include "KernelNamespace.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace OX_KERNEL_NS
{
class IStream;
}

namespace ox
{
// The fields of a 128-byte DDS header that the texture code reads.
struct sDDSHeader
{
    uint32_t m_Flags = 0;
    uint32_t m_Height = 0;
    uint32_t m_Width = 0;
    uint32_t m_PitchOrLinearSize = 0;
    uint32_t m_MipMapCount = 0;
    uint32_t m_PixelFormatFlags = 0;
    uint32_t m_FourCC = 0;
    uint32_t m_Masks[4] = {}; // red, green, blue, alpha
    uint32_t m_Caps = 0;

    // Levels the file declares (the count includes the top level).
    uint32_t GetLevelCount() const;
};

inline constexpr uint32_t kDDSHeaderSize = 128;
inline constexpr uint32_t kFourCC_DXT1 = 0x31545844;
inline constexpr uint32_t kFourCC_DXT3 = 0x33545844;
inline constexpr uint32_t kFourCC_DXT5 = 0x35545844;
inline constexpr uint32_t kFourCC_ARGB = 0x42475241;

// Reads 128 bytes; true when they are a DDS header of a FourCC or RGBA
// texture ("DDS ", size 124, pixel-format flags 4 or 0x41, texture caps bit).
bool ReadDDSHeader(IStream& stream, sDDSHeader& header);

// PVR files (version 2, 52-byte header; version 1, 44 bytes). The code is the
// pixel type's number in this system (0 RGBA 4444 ... 9 PVRTC 4-bit). Out
// pointers may be null. Each failure logs unless quiet.
bool GetPVRInfoImpl(IStream& reader, uint32_t* width, uint32_t* height, uint32_t* code, bool* alpha,
                    uint32_t* dataSize, uint32_t* dataPosition, bool quiet, bool rewind);
// Quiet, and the stream put back.
bool GetPVRInfo(const std::shared_ptr<IStream>& stream, uint32_t* width, uint32_t* height, uint32_t* code,
                bool* alpha, uint32_t* dataSize, uint32_t* dataPosition);
// Reads dataSize bytes of payload into the destination; false when anything
// is missing, the image is below 16x8 or the payload is short.
bool ReadPVRData(IStream* reader, uint32_t width, uint32_t height, uint32_t dataSize,
                 uint8_t* destinationBegin, uint8_t* destinationEnd);
// Reads the (height / 4) x (width / 4) ETC1 blocks of a PKM file.
bool ReadPKMData(IStream* reader, uint32_t width, uint32_t height, uint8_t* destinationBegin,
                 uint8_t* destinationEnd);

// Bit 0 of flags asks for LZ4 compression of the level. On success out holds
// a complete STEX file.
bool DDSToStex(const std::shared_ptr<IStream>& stream, uint32_t flags, std::vector<uint8_t>& out);
bool PVRToStex(const std::shared_ptr<IStream>& stream, uint32_t flags, std::vector<uint8_t>& out);
bool ETCToStex(const std::shared_ptr<IStream>& stream, uint32_t flags, std::vector<uint8_t>& out);
// Tries the three writers in turn from the stream's position.
bool ConvertToStex(const std::shared_ptr<IStream>& stream, uint32_t flags, std::vector<uint8_t>& out);
} // namespace ox
