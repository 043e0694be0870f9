#include "LowLevel/OstraTexture.h"

#include "LowLevel/TextureLoader.h"

#include "IO/IStream.h"
#include "Utilities/BinaryEncoding.h"
#include "Utilities/Log.h"
#include "Utilities/Lz4.h"

#include <algorithm>
#include <cstring>

namespace ox
{
namespace
{
constexpr uint32_t kDDSMagic = 0x20534444; // "DDS "
constexpr uint32_t kDDSMipMapCountFlag = 0x20000;
constexpr uint32_t kPVRHeaderV2 = 52;
constexpr uint32_t kPVRHeaderV1 = 44;
constexpr uint32_t kPVRTwiddledFlag = 0x200;
constexpr uint32_t kPVRCubeMapFlag = 0x1000;
constexpr uint32_t kPVRFirstType = 16;
constexpr uint32_t kPVRLastType = 25;
constexpr uint8_t kPVRBytesPerPixel[] = {2, 2, 4, 2, 2, 3, 1, 2, 0, 0};

bool ReadExactly(IStream& stream, void* destination, uint32_t count)
{
    return stream.Read(destination, count) == count;
}

// Writes the STEX file of one level into out.
bool WriteStex(std::vector<uint8_t>& out, uint32_t width, uint32_t height, uint32_t flags, uint8_t family,
               uint32_t subFormat, const uint8_t* raw, uint32_t rawSize, const char* function)
{
    std::vector<uint8_t> file(kStexHeaderSize + 8);
    uint8_t* header = file.data();
    Util::StoreLittleEndian32(header, kStexMagic);
    header[4] = 1, header[5] = 0, header[6] = 1, header[7] = 0;
    Util::StoreLittleEndian32(header + 12, kStexHeaderSize);
    header[16] = uint8_t(width), header[17] = uint8_t(width >> 8);
    header[18] = uint8_t(height), header[19] = uint8_t(height >> 8);
    header[20] = uint8_t(flags & 1);
    header[21] = family;
    header[22] = 1, header[23] = 0;
    Util::StoreLittleEndian32(header + 24, subFormat);

    uint32_t storedSize = rawSize;
    if (flags & 1)
    {
        const uint32_t bound = Util::LZ4CompressBound(rawSize);
        file.resize(kStexHeaderSize + 8 + size_t(bound));
        const int32_t packed =
            Util::CompressLZ4BlockHC(raw, file.data() + kStexHeaderSize + 8, rawSize, bound);
        if (packed < 1)
        {
            OX_LOG_ERROR(function, 0, "LZ4HC Compression fail");
            return false;
        }
        storedSize = uint32_t(packed);
        file.resize(kStexHeaderSize + 8 + size_t(storedSize));
    }
    else
    {
        file.resize(kStexHeaderSize + 8 + size_t(rawSize));
        if (rawSize)
            std::memcpy(file.data() + kStexHeaderSize + 8, raw, rawSize);
    }

    Util::StoreLittleEndian32(file.data() + kStexHeaderSize, storedSize);
    Util::StoreLittleEndian32(file.data() + kStexHeaderSize + 4, rawSize);
    Util::StoreLittleEndian32(file.data() + 8, uint32_t(file.size()));
    out = std::move(file);
    return true;
}

// Whether the stream still holds count bytes: checked before a level buffer is
// made, so that a header cannot ask for memory its file does not back.
bool HasBytesLeft(IStream& stream, uint64_t count)
{
    return count <= stream.GetSize() - std::min(stream.Tell(), stream.GetSize());
}

bool IsUsableSize(uint32_t width, uint32_t height)
{
    return width > 0 && height > 0 && width <= kMaxTextureDimension && height <= kMaxTextureDimension;
}
} // namespace

uint32_t sDDSHeader::GetLevelCount() const
{
    // The count includes the top level: 0 and 1 both mean no mip maps.
    return (m_Flags & kDDSMipMapCountFlag) ? std::max<uint32_t>(1, m_MipMapCount) : 1;
}

bool ReadDDSHeader(IStream& stream, sDDSHeader& header)
{
    uint8_t bytes[kDDSHeaderSize];
    if (!ReadExactly(stream, bytes, sizeof(bytes)))
        return false;
    if (Util::LoadLittleEndian32(bytes) != kDDSMagic || Util::LoadLittleEndian32(bytes + 4) != 124)
        return false;
    header.m_Flags = Util::LoadLittleEndian32(bytes + 8);
    header.m_Height = Util::LoadLittleEndian32(bytes + 12);
    header.m_Width = Util::LoadLittleEndian32(bytes + 16);
    header.m_PitchOrLinearSize = Util::LoadLittleEndian32(bytes + 20);
    header.m_MipMapCount = Util::LoadLittleEndian32(bytes + 28);
    header.m_PixelFormatFlags = Util::LoadLittleEndian32(bytes + 80);
    header.m_FourCC = Util::LoadLittleEndian32(bytes + 84);
    for (int i = 0; i < 4; ++i)
        header.m_Masks[i] = Util::LoadLittleEndian32(bytes + 92 + 4 * i);
    header.m_Caps = Util::LoadLittleEndian32(bytes + 108);
    return (header.m_PixelFormatFlags == 0x4 || header.m_PixelFormatFlags == 0x41) &&
           (header.m_Caps & 0x1000);
}

bool GetPVRInfoImpl(IStream& reader, uint32_t* width, uint32_t* height, uint32_t* code, bool* alpha,
                    uint32_t* dataSize, uint32_t* dataPosition, bool quiet, bool rewind)
{
    const char* const kFunction = "GetPVRInfoImpl";
    const uint32_t start = reader.Tell();
    uint8_t bytes[kPVRHeaderV2] = {};
    const uint32_t got = reader.Read(bytes, sizeof(bytes));
    if (rewind)
        reader.Seek(int32_t(start), 0);
    auto fail = [quiet, kFunction](const char* message)
    {
        if (!quiet)
            OX_LOG_ERROR(kFunction, 0, "%s", message);
        return false;
    };
    auto field = [&bytes](int index) { return Util::LoadLittleEndian32(bytes + 4 * index); };

    const uint32_t headerSize = field(0);
    if ((headerSize != kPVRHeaderV2 && headerSize != kPVRHeaderV1) || got < headerSize)
        return fail("Not a valid PVR.");
    const uint32_t h = field(1), w = field(2), flags = field(4), bitsPerPixel = field(6),
                   alphaMask = field(10);
    if (headerSize == kPVRHeaderV2 ? (field(12) > 1 || (field(12) == 0 && (flags & kPVRCubeMapFlag)))
                                   : (flags & kPVRCubeMapFlag) != 0)
        return fail("PVR: Unsupported number of surfaces.");
    const uint32_t type = flags & 0xFF;
    if ((flags & kPVRTwiddledFlag) && type != 24 && type != 25)
        return fail("Texture should be untwiddled.");
    if (type < kPVRFirstType || type > kPVRLastType)
        return fail("Unknown pixel format.");
    if (!IsUsableSize(w, h))
        return fail("Not a valid PVR.");

    uint64_t size;
    if (type == 24)
        size = (uint64_t(std::max(w, 16u)) * std::max(h, 8u) * bitsPerPixel + 7) / 8;
    else if (type == 25)
        size = (uint64_t(std::max(w, 8u)) * std::max(h, 8u) * bitsPerPixel + 7) / 8;
    else
        size = uint64_t(w) * h * kPVRBytesPerPixel[type - kPVRFirstType];
    if (size > UINT32_MAX)
        return fail("Not a valid PVR.");

    if (width)
        *width = w;
    if (height)
        *height = h;
    if (code)
        *code = type - kPVRFirstType;
    if (alpha)
        *alpha = alphaMask != 0;
    if (dataSize)
        *dataSize = uint32_t(size);
    if (dataPosition)
        *dataPosition = start + headerSize;
    if (!rewind)
        reader.Seek(int32_t(start + headerSize), 0);
    return true;
}

bool GetPVRInfo(const std::shared_ptr<IStream>& stream, uint32_t* width, uint32_t* height, uint32_t* code,
                bool* alpha, uint32_t* dataSize, uint32_t* dataPosition)
{
    return stream && GetPVRInfoImpl(*stream, width, height, code, alpha, dataSize, dataPosition, true, true);
}

bool ReadPVRData(IStream* reader, uint32_t width, uint32_t height, uint32_t dataSize,
                 uint8_t* destinationBegin, uint8_t* destinationEnd)
{
    if (!reader || !destinationBegin || destinationEnd <= destinationBegin || dataSize == 0 || width < 16 ||
        height < 8)
        return false;
    if (uint64_t(destinationEnd - destinationBegin) < dataSize)
        return false;
    return ReadExactly(*reader, destinationBegin, dataSize);
}

bool ReadPKMData(IStream* reader, uint32_t width, uint32_t height, uint8_t* destinationBegin,
                 uint8_t* destinationEnd)
{
    if (!reader || !destinationBegin || destinationEnd <= destinationBegin || width < 4 || height < 4)
        return false;
    const uint64_t size = uint64_t(height / 4) * (width / 4) * 8;
    if (uint64_t(destinationEnd - destinationBegin) < size)
        return false;
    return ReadExactly(*reader, destinationBegin, uint32_t(size));
}

bool DDSToStex(const std::shared_ptr<IStream>& stream, uint32_t flags, std::vector<uint8_t>& out)
{
    sDDSHeader header;
    if (!stream || !ReadDDSHeader(*stream, header))
        return false;
    uint32_t blockBytes = 0;
    uint32_t subFormat = header.m_FourCC;
    if (header.m_PixelFormatFlags == 0x4)
    {
        if (header.m_FourCC == kFourCC_DXT1)
            blockBytes = 8;
        else if (header.m_FourCC == kFourCC_DXT3 || header.m_FourCC == kFourCC_DXT5)
            blockBytes = 16;
        else
        {
            OX_LOG_ERROR("DDSToStex", 0, "Unsupported DDS format");
            return false;
        }
    }
    else
    {
        const uint32_t argb[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
        if (!std::equal(argb, argb + 4, header.m_Masks))
        {
            OX_LOG_ERROR("DDSToStex", 0, "Unsupported DDS format");
            return false;
        }
        subFormat = kFourCC_ARGB;
    }
    if (header.GetLevelCount() > 1 || !IsUsableSize(header.m_Width, header.m_Height))
        return false;

    // Blocks count whole 4x4 blocks, rounded up as the loader counts them.
    const uint64_t levelSize =
        blockBytes ? uint64_t(blockBytes) * ((header.m_Width + 3) / 4) * ((header.m_Height + 3) / 4)
                   : uint64_t(header.m_Width) * header.m_Height * 4;
    if (!HasBytesLeft(*stream, levelSize))
        return false;
    std::vector<uint8_t> level(levelSize);
    if (!ReadExactly(*stream, level.data(), uint32_t(levelSize)))
        return false;
    return WriteStex(out, header.m_Width, header.m_Height, flags, 2, subFormat, level.data(),
                     uint32_t(levelSize), "DDSToStex");
}

bool PVRToStex(const std::shared_ptr<IStream>& stream, uint32_t flags, std::vector<uint8_t>& out)
{
    uint32_t width = 0, height = 0, code = 0, dataSize = 0;
    bool alpha = false;
    if (!stream || !GetPVRInfoImpl(*stream, &width, &height, &code, &alpha, &dataSize, nullptr, true, false))
        return false;
    if (!HasBytesLeft(*stream, dataSize))
        return false;
    std::vector<uint8_t> level(dataSize);
    if (!ReadPVRData(stream.get(), width, height, dataSize, level.data(), level.data() + level.size()))
        return false;
    return WriteStex(out, width, height, flags, 3, code | (alpha ? 0x80000000u : 0), level.data(), dataSize,
                     "PVRToStex");
}

bool ETCToStex(const std::shared_ptr<IStream>& stream, uint32_t flags, std::vector<uint8_t>& out)
{
    uint32_t width = 0, height = 0, dataSize = 0;
    if (!GetPKMInfo(stream, &width, &height, nullptr, nullptr, &dataSize, nullptr, false) ||
        !HasBytesLeft(*stream, dataSize))
        return false;
    std::vector<uint8_t> level(dataSize);
    if (!ReadPKMData(stream.get(), width, height, level.data(), level.data() + level.size()))
        return false;
    return WriteStex(out, width, height, flags, 4, 1, level.data(), dataSize, "ETCToStex");
}

bool ConvertToStex(const std::shared_ptr<IStream>& stream, uint32_t flags, std::vector<uint8_t>& out)
{
    if (!stream)
        return false;
    const uint32_t start = stream->Tell();
    for (auto writer : {&DDSToStex, &PVRToStex, &ETCToStex})
    {
        if (writer(stream, flags, out))
            return true;
        stream->Seek(int32_t(start), 0);
    }
    return false;
}
} // namespace ox
