#include "LowLevel/TextureLoader.h"

#include "LowLevel/OstraTexture.h"

#include "Helpers/Allocator.h"
#include "IO/IStream.h"
#include "Utilities/BinaryEncoding.h"
#include "Utilities/ImageDecoder.h"
#include "Utilities/Log.h"
#include "Utilities/Lz4.h"

#include <cstring>

namespace ox
{
namespace
{
constexpr uint32_t kPKMHeaderSize = 16;

// A level's bytes come from the loader's allocator: an empty level or a
// missing allocator is a failure, not an empty block.
bool AllocateBlock(MemoryBlock& block, uint32_t size, Utils::IAllocator* allocator)
{
    block.Release();
    return size != 0 && allocator && block.Reset(size, allocator);
}

bool IsPowerOfTwoSize(uint32_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t result = 1;
    while (result < value)
        result <<= 1;
    return result;
}

// Rounds a texel count up to whole 4x4 blocks (at least one).
uint32_t RoundToBlocks(uint32_t value)
{
    const uint32_t rounded = (value + 3) & ~3u;
    return rounded == 0 ? 1 : rounded;
}

bool IsPVRTCFormat(uint32_t format)
{
    return format == PF_PVRTC_2_RGB || format == PF_PVRTC_2_RGBA || format == PF_PVRTC_4_RGB ||
           format == PF_PVRTC_4_RGBA;
}

bool ReadFully(IStream& stream, void* destination, uint32_t count)
{
    return stream.Read(destination, count) == count;
}

// Puts the stream back where it was when the scope ends.
class CStreamPositionGuard
{
public:
    explicit CStreamPositionGuard(IStream& stream) : m_Stream(stream), m_Position(stream.Tell()) {}
    ~CStreamPositionGuard() { m_Stream.Seek(int32_t(m_Position), 0); }
    CStreamPositionGuard(const CStreamPositionGuard&) = delete;
    CStreamPositionGuard& operator=(const CStreamPositionGuard&) = delete;
    uint32_t GetPosition() const { return m_Position; }

private:
    IStream& m_Stream;
    uint32_t m_Position;
};

struct SStexHeader
{
    uint16_t m_Version = 0;
    uint32_t m_FileSize = 0;
    uint32_t m_HeaderSize = 0;
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    uint8_t m_Flags = 0;
    uint8_t m_Family = 0;
    uint16_t m_LevelCount = 0;
    uint32_t m_SubFormat = 0;
    uint32_t m_Magic = 0;
};

// Reads the 28 header bytes; false when they are missing or the sizes do not
// describe this stream.
bool ReadStexHeader(IStream& stream, SStexHeader& header)
{
    uint8_t bytes[kStexHeaderSize];
    if (!ReadFully(stream, bytes, sizeof(bytes)))
        return false;
    header.m_Magic = Util::LoadLittleEndian32(bytes);
    header.m_Version = Util::LoadLittleEndian16(bytes + 4);
    header.m_FileSize = Util::LoadLittleEndian32(bytes + 8);
    header.m_HeaderSize = Util::LoadLittleEndian32(bytes + 12);
    header.m_Width = Util::LoadLittleEndian16(bytes + 16);
    header.m_Height = Util::LoadLittleEndian16(bytes + 18);
    header.m_Flags = bytes[20];
    header.m_Family = bytes[21];
    header.m_LevelCount = Util::LoadLittleEndian16(bytes + 22);
    header.m_SubFormat = Util::LoadLittleEndian32(bytes + 24);
    return header.m_HeaderSize >= kStexHeaderSize && header.m_FileSize == stream.GetSize();
}

struct SPKMHeader
{
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
};

bool ReadPKMHeader(IStream& stream, SPKMHeader& header)
{
    uint8_t bytes[kPKMHeaderSize];
    if (!ReadFully(stream, bytes, sizeof(bytes)) || std::memcmp(bytes, "PKM 10", 6) != 0)
        return false;
    auto be16 = [&bytes](int offset) { return uint16_t(bytes[offset] << 8 | bytes[offset + 1]); };
    if (be16(6) != 0 || be16(8) != be16(12) || be16(10) != be16(14))
        return false;
    header.m_Width = be16(12);
    header.m_Height = be16(14);
    return true;
}
} // namespace

// --- Format selection -------------------------------------------------------

bool TextureLoader::SelectDeviceFormat(uint32_t supportedFormats, uint32_t& format,
                                       PixelConversion& conversion)
{
    conversion = nullptr;
    if (format == 0)
        return false;
    if (supportedFormats & format)
        return true;
    uint32_t target;
    if (supportedFormats & PF_RGBA_8888)
        target = PF_RGBA_8888;
    else if (supportedFormats & PF_ARGB_8888)
        target = PF_ARGB_8888;
    else
        return false;
    const bool toARGB = target == PF_ARGB_8888;

    switch (format)
    {
    case PF_A_8: // alpha textures widen like intensity ones
    case PF_I_8:
        conversion = &ConvertByteToAlpha;
        break;
    case PF_RGBA_4444:
        conversion = toARGB ? &ConvertRGBA4444ToARGB8888 : &ConvertRGBA4444ToRGBA8888;
        break;
    case PF_RGBA_8888:
    case PF_ARGB_8888:
        conversion = &SwapRedBlue8888; // only reached for the other order
        break;
    case PF_DXT1:
        conversion = toARGB ? &ConvertDXT1ToARGB8888 : &ConvertDXT1ToRGBA8888;
        break;
    case PF_DXT3:
        conversion = toARGB ? &ConvertDXT3ToARGB8888 : &ConvertDXT3ToRGBA8888;
        break;
    case PF_DXT5:
        conversion = toARGB ? &ConvertDXT5ToARGB8888 : &ConvertDXT5ToRGBA8888;
        break;
    case PF_PVRTC_2_RGB:
    case PF_PVRTC_2_RGBA:
        conversion = toARGB ? &ConvertPVRTC2ToARGB8888 : &ConvertPVRTC2ToRGBA8888;
        break;
    case PF_PVRTC_4_RGB:
    case PF_PVRTC_4_RGBA:
        conversion = toARGB ? &ConvertPVRTC4ToARGB8888 : &ConvertPVRTC4ToRGBA8888;
        break;
    case PF_ETC1_RGB8:
        conversion = toARGB ? &ConvertETC1ToARGB8888 : &ConvertETC1ToRGBA8888;
        break;
    default:
        return false;
    }
    format = target;
    return true;
}

bool TextureLoader::InitSizesAndFormats(uint32_t width, uint32_t height, const char* name,
                                        uint32_t supportedFormats, bool nonPow2Allowed, bool blockAlign)
{
    const char* const kFunction = "TextureLoader::InitSizesAndFormats";
    name = name ? name : "";
    if (width == 0 || height == 0)
        return false;
    if (width > kMaxTextureDimension || height > kMaxTextureDimension)
    {
        OX_LOG_ERROR(kFunction, 0, "Can't load texture '%s', its size %ux%u is above %u", name, width, height,
                     kMaxTextureDimension);
        return false;
    }

    const uint32_t source = m_SourceFormat;
    uint32_t destination = source;
    PixelConversion conversion = nullptr;
    if (!SelectDeviceFormat(supportedFormats, destination, conversion))
    {
        OX_LOG_ERROR(kFunction, 0, "Can't convert %s format to supported one for '%s'",
                     GetPixelFormatName(source), name);
        return false;
    }

    const bool compressedSource = IsCompressedFormat(source);
    uint32_t srcWidth = compressedSource ? RoundToBlocks(width) : width;
    uint32_t srcHeight = compressedSource ? RoundToBlocks(height) : height;
    // The PVRTC decoder works on power-of-two images only.
    if (conversion && IsPVRTCFormat(source) && (!IsPowerOfTwoSize(srcWidth) || !IsPowerOfTwoSize(srcHeight)))
    {
        OX_LOG_ERROR(kFunction, 0, "Can't convert %s format to supported one for '%s'",
                     GetPixelFormatName(source), name);
        return false;
    }
    if (conversion && source != PF_RGBA_8888 && destination != PF_ARGB_8888)
        OX_LOG_WARNING(kFunction, 0,
                       "%s texture format is not supported on this GPU - converting '%s' to %s!",
                       GetPixelFormatName(source), name, GetPixelFormatName(destination));

    uint32_t dstWidth = srcWidth;
    uint32_t dstHeight = srcHeight;
    if (blockAlign)
    {
        if (compressedSource && (width % 4 != 0 || height % 4 != 0))
            return false;
        if (!compressedSource)
        {
            dstWidth = RoundToBlocks(dstWidth);
            dstHeight = RoundToBlocks(dstHeight);
        }
    }
    if (IsCompressedFormat(destination))
    {
        dstWidth = RoundToBlocks(dstWidth);
        dstHeight = RoundToBlocks(dstHeight);
    }
    if (!nonPow2Allowed && (!IsPowerOfTwoSize(dstWidth) || !IsPowerOfTwoSize(dstHeight)))
    {
        if (IsCompressedFormat(destination))
        {
            OX_LOG_ERROR(kFunction, 0,
                         "Can't resize compressed data format %s for texture '%s' to power of 2 in runtime",
                         GetPixelFormatName(source), name);
            return false;
        }
        dstWidth = NextPowerOfTwo(dstWidth);
        dstHeight = NextPowerOfTwo(dstHeight);
    }

    m_DestinationFormat = destination;
    m_Conversion = conversion;
    m_ImageWidth = width;
    m_ImageHeight = height;
    sTextureLevel& level = m_CurrentLevel;
    level.m_SrcWidth = srcWidth;
    level.m_SrcHeight = srcHeight;
    level.m_SrcPitch = CalculateDataPitch(source, srcWidth);
    level.m_SrcSize = CalculateDataSize(ePixelFormat(source), srcWidth, srcHeight);
    level.m_DstWidth = dstWidth;
    level.m_DstHeight = dstHeight;
    level.m_DstPitch = CalculateDataPitch(destination, dstWidth);
    level.m_DstSize = CalculateDataSize(ePixelFormat(destination), dstWidth, dstHeight);
    m_Level = &m_CurrentLevel;
    return true;
}

// --- Recognisers ------------------------------------------------------------

uint32_t GetStexSourceFormat(uint8_t family, uint32_t subFormat)
{
    switch (family)
    {
    case 1:
        return PF_ARGB_8888;
    case 2:
        switch (subFormat)
        {
        case kFourCC_DXT1:
            return PF_DXT1;
        case kFourCC_DXT3:
            return PF_DXT3;
        case kFourCC_DXT5:
            return PF_DXT5;
        case kFourCC_ARGB:
            return PF_ARGB_8888;
        }
        return PF_NONE;
    case 3:
    {
        const bool alpha = subFormat & 0x80000000u;
        static const uint32_t kCodes[] = {PF_RGBA_4444, PF_RGBA_5551, PF_RGBA_8888, PF_RGB_565,
                                          PF_RGB_565,   PF_RGB_888,   PF_I_8,       PF_IA_88};
        const uint32_t code = subFormat & 0x7FFFFFFF;
        if (code < std::size(kCodes))
            return kCodes[code];
        if (code == 8)
            return alpha ? PF_PVRTC_2_RGBA : PF_PVRTC_2_RGB;
        if (code == 9)
            return alpha ? PF_PVRTC_4_RGBA : PF_PVRTC_4_RGB;
        return PF_NONE;
    }
    case 4:
        return subFormat == 0 ? PF_RGBA_8888 : subFormat == 1 ? PF_ETC1_RGB8 : PF_NONE;
    }
    return PF_NONE;
}

bool TextureLoader::AcceptSource(const std::shared_ptr<IStream>& stream, uint32_t dataPosition,
                                 DataSource source, uint16_t levelCount)
{
    m_LevelCount = levelCount;
    m_CurrentLevel.m_DataPosition = dataPosition;
    m_Stream = stream;
    m_DataSource = source;
    return true;
}

bool TextureLoader::TryInitAsSTEX(const std::shared_ptr<IStream>& stream, const char* name,
                                  uint32_t supported, bool nonPow2)
{
    if (!stream || stream->IsEof())
        return false;
    CStreamPositionGuard guard(*stream);
    SStexHeader header;
    if (!ReadStexHeader(*stream, header) || header.m_Magic != kStexMagic)
        return false;
    if (header.m_Version > kStexVersion)
    {
        OX_LOG_ERROR("TextureLoader::TryInitAsSTEX", 0,
                     "Can't load texture '%s', only versions up to %d are supported, file version is %d",
                     name ? name : "", int(kStexVersion), int(header.m_Version));
        return false;
    }
    if (header.m_LevelCount > 1)
        return false;
    m_SourceFormat = GetStexSourceFormat(header.m_Family, header.m_SubFormat);
    if (m_SourceFormat == PF_NONE)
        return false;
    if (!InitSizesAndFormats(header.m_Width, header.m_Height, name, supported, nonPow2, false))
        return false;
    m_StexFlags = header.m_Flags;
    m_StexFamily = header.m_Family;
    return AcceptSource(stream, guard.GetPosition() + kStexHeaderSize, &TextureLoader::ReadStexData,
                        header.m_LevelCount);
}

bool TextureLoader::TryInitAsDDS(const std::shared_ptr<IStream>& stream, const char* name, uint32_t supported,
                                 bool nonPow2)
{
    if (!stream)
        return false;
    CStreamPositionGuard guard(*stream);
    sDDSHeader header;
    if (!ReadDDSHeader(*stream, header) || header.GetLevelCount() > 1)
        return false;
    if (header.m_PixelFormatFlags == 0x4)
    {
        const uint32_t fourCC = header.m_FourCC;
        m_SourceFormat = fourCC == kFourCC_DXT1   ? PF_DXT1
                         : fourCC == kFourCC_DXT3 ? PF_DXT3
                         : fourCC == kFourCC_DXT5 ? PF_DXT5
                                                  : PF_NONE;
    }
    else
    {
        const uint32_t argb[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
        const uint32_t rgba[4] = {0xFF000000, 0xFF0000, 0xFF00, 0xFF};
        m_SourceFormat = std::equal(argb, argb + 4, header.m_Masks)   ? PF_ARGB_8888
                         : std::equal(rgba, rgba + 4, header.m_Masks) ? PF_RGBA_8888
                                                                      : PF_NONE;
    }
    if (m_SourceFormat == PF_NONE || !InitSizesAndFormats(header.m_Width, header.m_Height, name, supported,
                                                          nonPow2, IsCompressedFormat(m_SourceFormat)))
        return false;
    uint64_t declared = 0;
    if (header.m_Flags & 0x8)
        declared = uint64_t(header.m_PitchOrLinearSize) * header.m_Height;
    else if (header.m_Flags & 0x80000)
        declared = header.m_PitchOrLinearSize;
    if (declared != m_CurrentLevel.m_SrcSize)
        return false;
    return AcceptSource(stream, guard.GetPosition() + kDDSHeaderSize, &TextureLoader::ReadWholeLevel);
}

bool TextureLoader::TryInitAsPVR(const std::shared_ptr<IStream>& stream, const char* name, uint32_t supported,
                                 bool nonPow2)
{
    uint32_t width = 0, height = 0, code = 0, dataSize = 0, dataPosition = 0;
    if (!GetPVRInfo(stream, &width, &height, &code, nullptr, &dataSize, &dataPosition))
        return false;
    m_SourceFormat = GetStexSourceFormat(3, code);
    if (m_SourceFormat == PF_NONE || !InitSizesAndFormats(width, height, name, supported, nonPow2, false) ||
        dataSize != m_CurrentLevel.m_SrcSize)
        return false;
    return AcceptSource(stream, dataPosition, &TextureLoader::ReadWholeLevel);
}

bool TextureLoader::TryInitAsPKM(const std::shared_ptr<IStream>& stream, const char* name, uint32_t supported,
                                 bool nonPow2)
{
    uint32_t width = 0, height = 0, dataSize = 0, dataPosition = 0;
    if (!GetPKMInfo(stream, &width, &height, nullptr, nullptr, &dataSize, &dataPosition, true))
        return false;
    m_SourceFormat = PF_ETC1_RGB8;
    if (!InitSizesAndFormats(width, height, name, supported, nonPow2, false) ||
        dataSize != m_CurrentLevel.m_SrcSize)
        return false;
    return AcceptSource(stream, dataPosition, &TextureLoader::ReadWholeLevel);
}

bool TextureLoader::TryInitAsImage(const std::shared_ptr<IStream>& stream, const char* name,
                                   uint32_t supported, bool nonPow2)
{
    uint32_t width = 0, height = 0;
    if (!GetImageSize(stream, width, height))
        return false;
    m_SourceFormat = PF_RGBA_8888;
    if (!InitSizesAndFormats(width, height, name, supported, nonPow2, false))
        return false;
    return AcceptSource(stream, stream->Tell(), &TextureLoader::DecodeImageData);
}

bool TextureLoader::Init(const std::shared_ptr<IStream>& stream, const char* name, uint32_t supportedFormats,
                         bool nonPow2Allowed)
{
    Reset();
    using TryInit = bool (TextureLoader::*)(const std::shared_ptr<IStream>&, const char*, uint32_t, bool);
    static const TryInit kRecognisers[] = {&TextureLoader::TryInitAsSTEX, &TextureLoader::TryInitAsDDS,
                                           &TextureLoader::TryInitAsPVR, &TextureLoader::TryInitAsPKM,
                                           &TextureLoader::TryInitAsImage};
    for (TryInit recognise : kRecognisers)
    {
        std::shared_ptr<IStream> copy = stream;
        if ((this->*recognise)(copy, name, supportedFormats, nonPow2Allowed))
        {
            m_Name = name ? name : "";
            m_HasData = true;
            return true;
        }
        Reset();
    }
    return false;
}

bool TextureLoader::InitLoaderFromCreateArgs(const sTextureDesc& desc, const char* name,
                                             uint32_t supportedFormats, bool nonPow2Allowed)
{
    Reset();
    if (desc.m_Width == 0 || desc.m_Height == 0)
        return false;
    switch (desc.m_InternalFormat)
    {
    case IF_A8R8G8B8:
        m_SourceFormat = PF_ARGB_8888;
        break;
    case IF_A8:
        m_SourceFormat = PF_A_8;
        break;
    case IF_L8:
        m_SourceFormat = PF_R_8;
        break;
    case IF_DXT1:
        m_SourceFormat = PF_DXT1;
        break;
    case IF_DXT3:
        m_SourceFormat = PF_DXT3;
        break;
    case IF_DXT5:
        m_SourceFormat = PF_DXT5;
        break;
    case IF_ETC1:
        m_SourceFormat = PF_ETC1_RGB8;
        break;
    case IF_PVRTC4_RGB:
        m_SourceFormat = PF_PVRTC_4_RGB;
        break;
    case IF_PVRTC4_RGBA:
        m_SourceFormat = PF_PVRTC_4_RGBA;
        break;
    case IF_PVRTC2_RGB:
        m_SourceFormat = PF_PVRTC_2_RGB;
        break;
    case IF_PVRTC2_RGBA:
        m_SourceFormat = PF_PVRTC_2_RGBA;
        break;
    default:
        return false;
    }
    const char* const kFunction = "TextureLoader::InitLoaderFromCreateArgs";
    if (IsCompressedFormat(m_SourceFormat) && !desc.m_Data)
    {
        OX_LOG_ERROR(kFunction, 0, "Can't create compressed texture without data !");
        Reset();
        return false;
    }
    if (!InitSizesAndFormats(desc.m_Width, desc.m_Height, name, supportedFormats, nonPow2Allowed, false))
    {
        Reset();
        return false;
    }
    // The data must cover the whole level as the loader counts it (whole blocks).
    if (desc.m_Data && desc.m_DataSize < m_CurrentLevel.m_SrcSize)
    {
        OX_LOG_ERROR(kFunction, 0, "Can't create texture '%s' from %u bytes of data, %u are needed",
                     name ? name : "", desc.m_DataSize, m_CurrentLevel.m_SrcSize);
        Reset();
        return false;
    }
    m_LevelCount = 1;
    m_Name = name ? name : "";
    if (desc.m_Data)
    {
        m_DataBegin = static_cast<const uint8_t*>(desc.m_Data);
        m_DataEnd = m_DataBegin + desc.m_DataSize;
        m_HasData = true;
    }
    m_DataSource = &TextureLoader::CopyDescriptionData;
    return true;
}

// --- Data sources -----------------------------------------------------------

bool TextureLoader::ReadStexData(TextureLoader& loader, MemoryBlock& blob, Utils::IAllocator* allocator)
{
    IStream* stream = loader.m_Stream.get();
    const sTextureLevel& level = *loader.m_Level;
    if (!stream || !stream->Seek(int32_t(level.m_DataPosition), 0))
        return false;
    uint8_t head[8];
    if (!ReadFully(*stream, head, sizeof(head)))
        return false;
    const uint32_t stored = Util::LoadLittleEndian32(head);
    const uint32_t raw = Util::LoadLittleEndian32(head + 4);
    const bool compressed = loader.m_StexFlags & 1;
    const uint32_t left = stream->GetSize() - stream->Tell();
    // The level must hold exactly the source data and lie inside the file. An
    // LZ4 block unpacks to at most about 255 times its size.
    if (raw != level.m_SrcSize || stored > left || (!compressed && stored != raw) ||
        (compressed && uint64_t(raw) > uint64_t(stored) * 255 + 64))
        return false;
    if (!AllocateBlock(blob, stored, allocator) || !ReadFully(*stream, blob.m_data, stored))
        return false;
    if (!compressed)
        return true;

    MemoryBlock unpacked;
    if (!AllocateBlock(unpacked, raw, allocator))
        return false;
    if (Util::DecompressLZ4Block(blob.m_data, unpacked.m_data, stored, raw) != int32_t(stored))
    {
        OX_LOG_ERROR("TextureLoader::ReadStexData", 0, "Decompress fail for '%s'", loader.m_Name.c_str());
        return false;
    }
    blob = std::move(unpacked);
    return true;
}

bool TextureLoader::ReadWholeLevel(TextureLoader& loader, MemoryBlock& blob, Utils::IAllocator* allocator)
{
    IStream* stream = loader.m_Stream.get();
    const sTextureLevel& level = *loader.m_Level;
    if (!stream || !stream->Seek(int32_t(level.m_DataPosition), 0) ||
        level.m_SrcSize > stream->GetSize() - stream->Tell())
        return false;
    return AllocateBlock(blob, level.m_SrcSize, allocator) &&
           ReadFully(*stream, blob.m_data, level.m_SrcSize);
}

bool TextureLoader::DecodeImageData(TextureLoader& loader, MemoryBlock& blob, Utils::IAllocator* allocator)
{
    const std::shared_ptr<IStream>& stream = loader.m_Stream;
    const sTextureLevel& level = *loader.m_Level;
    if (!stream || !stream->Seek(int32_t(level.m_DataPosition), 0) ||
        !AllocateBlock(blob, level.m_SrcSize, allocator))
        return false;
    Util::ImageInfo info;
    return Util::DecodeImage(stream, blob.m_data, blob.m_size, info, 4) &&
           uint32_t(info.width) == level.m_SrcWidth && uint32_t(info.height) == level.m_SrcHeight;
}

bool TextureLoader::CopyDescriptionData(TextureLoader& loader, MemoryBlock& blob,
                                        Utils::IAllocator* allocator)
{
    const uint32_t size = loader.m_Level->m_SrcSize;
    if (!loader.m_DataBegin || uint64_t(loader.m_DataEnd - loader.m_DataBegin) < size)
        return false;
    if (!AllocateBlock(blob, size, allocator))
        return false;
    std::memcpy(blob.m_data, loader.m_DataBegin, size);
    return true;
}

// --- Loading ----------------------------------------------------------------

bool TextureLoader::SetTextureMipMapLevel(uint32_t level, bool report)
{
    if (level == 0)
    {
        m_Level = &m_CurrentLevel;
        return true;
    }
    if (report)
        OX_LOG_ERROR("TextureLoader::SetTextureMipMapLevel", 0,
                     "Can't select mip map level %d for texture '%s'", int(level), m_Name.c_str());
    return false;
}

bool TextureLoader::LoadTextureData(sTextureData& out, Utils::IAllocator* allocator, bool resize, bool report)
{
    auto attempt = [&]() -> bool
    {
        const sTextureLevel& level = *m_Level;
        if (!m_DataSource || level.m_DstSize == 0 || !m_HasData || !allocator)
            return false;
        sTextureData data;
        if (!m_DataSource(*this, data.m_Blob, allocator) || !data.m_Blob.m_data)
            return false;
        data.m_Width = level.m_SrcWidth;
        data.m_Height = level.m_SrcHeight;
        data.m_Pitch = level.m_SrcPitch;
        data.m_Format = m_SourceFormat;

        if (m_Conversion)
        {
            MemoryBlock converted;
            const uint32_t size =
                CalculateDataSize(ePixelFormat(m_DestinationFormat), level.m_SrcWidth, level.m_SrcHeight);
            if (!AllocateBlock(converted, size, allocator))
                return false;
            // A conversion that cannot read its source leaves zeros, not old memory.
            std::memset(converted.m_data, 0, size);
            m_Conversion(level.m_SrcWidth, level.m_SrcHeight, data.m_Blob.m_data,
                         data.m_Blob.m_data + data.m_Blob.m_size, converted.m_data, converted.m_data + size);
            data.m_Blob = std::move(converted);
            data.m_Format = m_DestinationFormat;
            data.m_Pitch = CalculateDataPitch(m_DestinationFormat, level.m_SrcWidth);
        }

        if (resize && data.m_Blob.m_size != level.m_DstSize)
        {
            MemoryBlock resized;
            if (!AllocateBlock(resized, level.m_DstSize, allocator))
                return false;
            std::memset(resized.m_data, 0, level.m_DstSize);
            if (!CopyRows(data, resized.m_data, resized.m_data + resized.m_size, level.m_DstPitch))
                return false;
            data.m_Blob = std::move(resized);
            data.m_Width = level.m_DstWidth;
            data.m_Height = level.m_DstHeight;
            data.m_Pitch = level.m_DstPitch;
        }
        out = std::move(data);
        return true;
    };
    if (attempt())
        return true;
    if (report)
    {
        const char* const kFunction = "TextureLoader::LoadTextureData";
        OX_LOG_ERROR(kFunction, 0, "Can't load texture data for texture '%s'", m_Name.c_str());
        if (IsCompressedFormat(m_DestinationFormat) && !out.m_Blob.m_data)
            OX_LOG_ERROR(kFunction, 0, "No data has been loaded for compressed format %s of texture '%s'",
                         GetPixelFormatName(m_DestinationFormat), m_Name.c_str());
    }
    return false;
}

void TextureLoader::Reset()
{
    m_DataSource = nullptr;
    m_Conversion = nullptr;
    m_SourceFormat = 0;
    m_DestinationFormat = 0;
    m_ImageWidth = 0;
    m_ImageHeight = 0;
    m_CurrentLevel = {};
    m_Levels.clear();
    m_Level = &m_CurrentLevel;
    m_LevelCount = 0;
    m_StexFlags = 0;
    m_StexFamily = 0;
    m_HasData = false;
    m_Stream.reset();
    m_DataBegin = nullptr;
    m_DataEnd = nullptr;
}

bool CopyRows(sTextureData& data, uint8_t* destinationBegin, uint8_t* destinationEnd,
              uint32_t destinationPitch)
{
    if (data.m_Pitch == 0 || destinationPitch == 0 || destinationPitch < data.m_Pitch || !destinationBegin ||
        destinationEnd < destinationBegin || !data.m_Blob.m_data)
        return false;
    const uint64_t available = uint64_t(destinationEnd - destinationBegin);
    if (destinationPitch == data.m_Pitch)
    {
        if (available < data.m_Blob.m_size)
            return false;
        std::memcpy(destinationBegin, data.m_Blob.m_data, data.m_Blob.m_size);
        return true;
    }
    const uint64_t rows = data.m_Blob.m_size / data.m_Pitch;
    if (available / destinationPitch < rows)
        return false;
    for (uint64_t row = 0; row < rows; ++row)
        std::memcpy(destinationBegin + row * destinationPitch, data.m_Blob.m_data + row * data.m_Pitch,
                    data.m_Pitch);
    return true;
}

// --- Size probes ------------------------------------------------------------

bool GetSTEXSize(const std::shared_ptr<IStream>& stream, uint32_t& width, uint32_t& height)
{
    if (!stream)
        return false;
    CStreamPositionGuard guard(*stream);
    SStexHeader header;
    if (!ReadStexHeader(*stream, header) || header.m_Family < 1 || header.m_Family > 4)
        return false;
    width = header.m_Width;
    height = header.m_Height;
    return true;
}

bool GetPKMInfo(const std::shared_ptr<IStream>& stream, uint32_t* width, uint32_t* height, uint32_t* format,
                bool* alpha, uint32_t* dataSize, uint32_t* dataPosition, bool rewind)
{
    if (!stream)
        return false;
    const uint32_t start = stream->Tell();
    SPKMHeader header;
    const bool valid = ReadPKMHeader(*stream, header);
    if (rewind || !valid)
        stream->Seek(int32_t(start), 0);
    if (!valid)
        return false;
    if (width)
        *width = header.m_Width;
    if (height)
        *height = header.m_Height;
    if (format)
        *format = 1;
    if (alpha)
        *alpha = false;
    if (dataSize)
        *dataSize = uint32_t(header.m_Height / 4) * (header.m_Width / 4) * 8;
    if (dataPosition)
        *dataPosition = start + kPKMHeaderSize;
    return true;
}

bool GetImageSize(const std::shared_ptr<IStream>& stream, uint32_t& width, uint32_t& height)
{
    if (!stream)
        return false;
    CStreamPositionGuard guard(*stream);
    Util::ImageInfo info;
    // BPG images have no decoder here.
    if (!Util::GetImageInfo(stream, info) || info.format == Util::IMAGE_FORMAT_BPG)
        return false;
    width = uint32_t(info.width);
    height = uint32_t(info.height);
    return true;
}
} // namespace ox
