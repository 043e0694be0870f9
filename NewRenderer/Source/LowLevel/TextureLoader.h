#pragma once

// Turns a texture source (a texture file, or a description in memory) into
// what a back end needs for a device texture: the image size, the source
// pixel format, the format the device will hold with the conversion between
// them, the size of the device copy and, on request, the pixels of the level
// in the device's format. Files are recognised by content, in the order STEX,
// DDS, PVR, PKM (ETC1), ordinary image.
//
// STEX, the engine's texture container (little-endian, 28-byte header):
//   0 "STEX", 4 version u16 (1), 6 second version u16 (written 1), 8 file size
//   u32, 12 header size u32 (28), 16 width u16, 18 height u16, 20 flags u8
//   (bit 0: levels LZ4-compressed), 21 family u8 (1 raw 32-bit, 2 from DDS,
//   3 from PVR, 4 from PKM), 22 level count u16, 24 sub-format u32; then each
//   level: stored size u32, raw size u32, stored bytes.

#include "Helpers/MemoryBlock.h"
#include "LowLevel/PixelConversions.h"
#include "LowLevel/PixelFormat.h"

#include "KernelNamespace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace OX_KERNEL_NS
{
class IStream;
}

namespace ox
{
inline constexpr uint32_t kStexMagic = 0x58455453; // "STEX"
inline constexpr uint32_t kStexHeaderSize = 28;
inline constexpr uint16_t kStexVersion = 1;
// The largest texture side the loader takes (the largest device texture).
inline constexpr uint32_t kMaxTextureDimension = 16384;

// What LoadTextureData hands back.
struct sTextureData
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Pitch = 0;
    uint32_t m_Format = 0;
    // The pixels, owned through the allocator they came from.
    MemoryBlock m_Blob;
};

struct sTextureLevel
{
    uint32_t m_SrcWidth = 0;
    uint32_t m_SrcHeight = 0;
    uint32_t m_SrcPitch = 0;
    uint32_t m_SrcSize = 0;
    uint32_t m_DstWidth = 0;
    uint32_t m_DstHeight = 0;
    uint32_t m_DstPitch = 0;
    uint32_t m_DstSize = 0;
    uint32_t m_DataPosition = 0;
};

class TextureLoader
{
public:
    // Fills the blob with the source data of the current level.
    using DataSource = bool (*)(TextureLoader& loader, MemoryBlock& blob, Utils::IAllocator* allocator);

    TextureLoader() = default;
    TextureLoader(const TextureLoader&) = delete;
    TextureLoader& operator=(const TextureLoader&) = delete;
    ~TextureLoader() { Reset(); }

    // Recognises the file; false (the loader reset) when no kind fits.
    bool Init(const std::shared_ptr<IStream>& stream, const char* name, uint32_t supportedFormats,
              bool nonPow2Allowed);
    bool InitLoaderFromCreateArgs(const sTextureDesc& desc, const char* name, uint32_t supportedFormats,
                                  bool nonPow2Allowed);
    bool InitSizesAndFormats(uint32_t width, uint32_t height, const char* name, uint32_t supportedFormats,
                             bool nonPow2Allowed, bool blockAlign);
    // Only level 0 exists.
    bool SetTextureMipMapLevel(uint32_t level, bool report);
    // The current level's pixels in the destination format; with resize, at
    // the destination size (the rest zero).
    bool LoadTextureData(sTextureData& out, Utils::IAllocator* allocator, bool resize, bool report);
    void Reset();

    // Whether and how the device takes a format: true with no conversion when
    // it is supported; otherwise the format becomes RGBA_8888 or ARGB_8888
    // with the conversion to it, or false.
    static bool SelectDeviceFormat(uint32_t supportedFormats, uint32_t& format, PixelConversion& conversion);

    bool HasDataSource() const { return m_DataSource != nullptr; }
    bool HasData() const { return m_HasData; }
    PixelConversion GetConversion() const { return m_Conversion; }
    uint32_t GetSourceFormat() const { return m_SourceFormat; }
    uint32_t GetDestinationFormat() const { return m_DestinationFormat; }
    uint32_t GetImageWidth() const { return m_ImageWidth; }
    uint32_t GetImageHeight() const { return m_ImageHeight; }
    const sTextureLevel& GetLevel() const { return *m_Level; }
    uint16_t GetLevelCount() const { return m_LevelCount; }
    const std::string& GetName() const { return m_Name; }

private:
    bool TryInitAsSTEX(const std::shared_ptr<IStream>& stream, const char* name, uint32_t supported,
                       bool nonPow2);
    bool TryInitAsDDS(const std::shared_ptr<IStream>& stream, const char* name, uint32_t supported,
                      bool nonPow2);
    bool TryInitAsPVR(const std::shared_ptr<IStream>& stream, const char* name, uint32_t supported,
                      bool nonPow2);
    bool TryInitAsPKM(const std::shared_ptr<IStream>& stream, const char* name, uint32_t supported,
                      bool nonPow2);
    bool TryInitAsImage(const std::shared_ptr<IStream>& stream, const char* name, uint32_t supported,
                        bool nonPow2);

    // The recognised source: where its level data lies and how it is read.
    bool AcceptSource(const std::shared_ptr<IStream>& stream, uint32_t dataPosition, DataSource source,
                      uint16_t levelCount = 1);

    static bool ReadStexData(TextureLoader& loader, MemoryBlock& blob, Utils::IAllocator* allocator);
    static bool ReadWholeLevel(TextureLoader& loader, MemoryBlock& blob, Utils::IAllocator* allocator);
    static bool DecodeImageData(TextureLoader& loader, MemoryBlock& blob, Utils::IAllocator* allocator);
    static bool CopyDescriptionData(TextureLoader& loader, MemoryBlock& blob, Utils::IAllocator* allocator);

    DataSource m_DataSource = nullptr;
    PixelConversion m_Conversion = nullptr;
    uint32_t m_SourceFormat = 0;
    uint32_t m_DestinationFormat = 0;
    uint32_t m_ImageWidth = 0;
    uint32_t m_ImageHeight = 0;
    sTextureLevel m_CurrentLevel;
    std::vector<sTextureLevel> m_Levels;
    sTextureLevel* m_Level = &m_CurrentLevel;
    uint16_t m_LevelCount = 0;
    uint8_t m_StexFlags = 0;
    uint8_t m_StexFamily = 0;
    bool m_HasData = false;
    std::shared_ptr<IStream> m_Stream;
    const uint8_t* m_DataBegin = nullptr;
    const uint8_t* m_DataEnd = nullptr;
    std::string m_Name;
};

// Copies the record's rows into a destination of the given pitch; false when
// it does not fit.
bool CopyRows(sTextureData& data, uint8_t* destinationBegin, uint8_t* destinationEnd,
              uint32_t destinationPitch);

// Size probes; each puts the stream back where it was.
bool GetSTEXSize(const std::shared_ptr<IStream>& stream, uint32_t& width, uint32_t& height);
bool GetPKMInfo(const std::shared_ptr<IStream>& stream, uint32_t* width, uint32_t* height, uint32_t* format,
                bool* alpha, uint32_t* dataSize, uint32_t* dataPosition, bool rewind = true);
bool GetImageSize(const std::shared_ptr<IStream>& stream, uint32_t& width, uint32_t& height);

// The source pixel format of an STEX family and sub-format, PF_NONE when
// the pair names no texture.
uint32_t GetStexSourceFormat(uint8_t family, uint32_t subFormat);
} // namespace ox
