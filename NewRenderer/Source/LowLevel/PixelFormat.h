#pragma once

// Pixel formats (one bit each), internal formats of device copies, the pitch
// and size rules, the texture description and the vertex layout rule.

#include <cstdint>

namespace ox
{
enum ePixelFormat : uint32_t
{
    PF_NONE = 0,
    PF_A_8 = 0x1,
    PF_I_8 = 0x2,
    PF_R_8 = 0x4,
    PF_IA_88 = 0x8,
    PF_RGB_565 = 0x10,
    PF_RGB_555 = 0x20,
    PF_RGB_888 = 0x40,
    PF_RGBA_4444 = 0x100,
    PF_RGBA_5551 = 0x200,
    PF_RGBA_8888 = 0x400, // bytes R, G, B, A
    PF_ARGB_8888 = 0x800, // bytes B, G, R, A (the little-endian word 0xAARRGGBB)
    PF_DXT1 = 0x1000,
    PF_DXT3 = 0x2000,
    PF_DXT5 = 0x4000,
    PF_PVRTC_2_RGB = 0x100000,
    PF_PVRTC_2_RGBA = 0x200000,
    PF_PVRTC_4_RGB = 0x400000,
    PF_PVRTC_4_RGBA = 0x800000,
    PF_ETC1_RGB8 = 0x1000000,
    PF_DEPTH = 0x10000000,
    PF_DEPTH_STENCIL = 0x20000000,
};

// Every named pixel format.
inline constexpr uint32_t kAllPixelFormats = 0x1F07F7F;

enum eInternalFormat : uint32_t
{
    IF_A8R8G8B8 = 0,
    IF_A8 = 2,
    IF_L8 = 3,
    IF_DXT1 = 4,
    IF_DXT3 = 6,
    IF_DXT5 = 8,
    IF_ETC1 = 11,
    IF_PVRTC4_RGB = 13,
    IF_PVRTC4_RGBA = 14,
    IF_PVRTC2_RGB = 15,
    IF_PVRTC2_RGBA = 16,
};

// What CreateTexture takes: raw data in the internal format (data may be null).
struct sTextureDesc
{
    const void* m_Data = nullptr;
    uint32_t m_DataSize = 0;
    uint32_t m_InternalFormat = IF_A8R8G8B8;
    uint32_t m_Usage = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
};

// Bytes per row; compressed formats count 4x4 block columns. Other formats
// assert and answer 0.
uint32_t CalculateDataPitch(uint32_t pixelFormat, uint32_t width);
uint32_t CalculateDataSize(ePixelFormat pixelFormat, uint32_t width, uint32_t height);
// The size of raw data in an internal format. Compressed formats count
// w/4 x h/4 blocks rounded down (at least one).
uint32_t CalculateDataSize(eInternalFormat internalFormat, uint32_t width, uint32_t height);
bool IsCompressedFormat(uint32_t pixelFormat);
// 255 for compressed and unknown formats.
uint8_t GetBytesPerPixel(uint32_t pixelFormat);
// "INVALID" for values without a name.
const char* GetPixelFormatName(uint32_t pixelFormat);

// Vertex type bits and counts.
enum eVertexType : uint32_t
{
    VT_POSITION = 0x1,
    VT_NORMAL = 0x2,
    VT_DIFFUSE = 0x4,
    VT_SPECULAR = 0x8,
    VT_TEXCOORDS = 0xF0,
    VT_EXTRA0 = 0xF00,
    VT_EXTRA1 = 0xF000,
};

struct sVertexLayout
{
    uint32_t m_Stride = 0;
    uint32_t m_PosOffset = 0;
    uint32_t m_NormalOffset = 0;
    uint32_t m_DiffuseOffset = 0;
    uint32_t m_SpecularOffset = 0;
    uint32_t m_CoordsOffset = 0;
    uint32_t m_Extra0Offset = 0;
    uint32_t m_Extra1Offset = 0;
};

// The attributes of a vertex type packed in order; absent ones stay at 0.
sVertexLayout CalculateVertexLayout(uint32_t vertexType);
} // namespace ox
