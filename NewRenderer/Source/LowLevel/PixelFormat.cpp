#include "LowLevel/PixelFormat.h"

#include "Utilities/Log.h"

#include <algorithm>

namespace ox
{
namespace
{
struct SPixelFormatInfo
{
    uint32_t m_Format;
    const char* m_Name;
    uint8_t m_BytesPerPixel; // 255 for block formats
    uint8_t m_BlockBytes;    // bytes per 4x4 block, 0 for texel formats
};

constexpr SPixelFormatInfo kPixelFormats[] = {
    {PF_A_8, "A_8", 1, 0},
    {PF_I_8, "I_8", 1, 0},
    {PF_R_8, "R_8", 1, 0},
    {PF_IA_88, "IA_88", 2, 0},
    {PF_RGB_565, "RGB_565", 2, 0},
    {PF_RGB_555, "RGB_555", 2, 0},
    {PF_RGB_888, "RGB_888", 3, 0},
    {PF_RGBA_4444, "RGBA_4444", 2, 0},
    {PF_RGBA_5551, "RGBA_5551", 2, 0},
    {PF_RGBA_8888, "RGBA_8888", 4, 0},
    {PF_ARGB_8888, "ARGB_8888", 4, 0},
    {PF_DXT1, "DXT1", 255, 8},
    {PF_DXT3, "DXT3", 255, 16},
    {PF_DXT5, "DXT5", 255, 16},
    {PF_PVRTC_2_RGB, "PVRTC_2_RGB", 255, 4},
    {PF_PVRTC_2_RGBA, "PVRTC_2_RGBA", 255, 4},
    {PF_PVRTC_4_RGB, "PVRTC_4_RGB", 255, 8},
    {PF_PVRTC_4_RGBA, "PVRTC_4_RGBA", 255, 8},
    {PF_ETC1_RGB8, "ETC1_RGB8", 255, 8},
};

const SPixelFormatInfo* FindPixelFormat(uint32_t format)
{
    for (const SPixelFormatInfo& info : kPixelFormats)
        if (info.m_Format == format)
            return &info;
    return nullptr;
}

uint64_t BlockCount(uint32_t texels)
{
    return texels < 4 ? 1 : (uint64_t(texels) + 3) / 4;
}

uint32_t ClampToU32(uint64_t value)
{
    return value > UINT32_MAX ? 0 : uint32_t(value);
}
} // namespace

uint32_t CalculateDataPitch(uint32_t pixelFormat, uint32_t width)
{
    const SPixelFormatInfo* info = FindPixelFormat(pixelFormat);
    if (!info)
    {
        OX_ASSERT(false);
        return 0;
    }
    if (info->m_BlockBytes)
        return ClampToU32(info->m_BlockBytes * BlockCount(width));
    return ClampToU32(uint64_t(info->m_BytesPerPixel) * width);
}

uint32_t CalculateDataSize(ePixelFormat pixelFormat, uint32_t width, uint32_t height)
{
    const SPixelFormatInfo* info = FindPixelFormat(pixelFormat);
    if (!info)
    {
        OX_ASSERT(false);
        return 0;
    }
    const uint64_t pitch = CalculateDataPitch(pixelFormat, width);
    return ClampToU32(pitch * (info->m_BlockBytes ? BlockCount(height) : height));
}

uint32_t CalculateDataSize(eInternalFormat internalFormat, uint32_t width, uint32_t height)
{
    const uint64_t texels = uint64_t(width) * height;
    const uint64_t blocks = std::max<uint64_t>(1, width / 4) * std::max<uint64_t>(1, height / 4);
    switch (internalFormat)
    {
    case IF_A8R8G8B8:
        return ClampToU32(4 * texels);
    case IF_A8:
    case IF_L8:
        return ClampToU32(texels);
    case IF_DXT1:
    case IF_ETC1:
    case IF_PVRTC4_RGB:
    case IF_PVRTC4_RGBA:
        return ClampToU32(8 * blocks);
    case IF_DXT3:
    case IF_DXT5:
        return ClampToU32(16 * blocks);
    case IF_PVRTC2_RGB:
    case IF_PVRTC2_RGBA:
        return ClampToU32(4 * blocks);
    }
    OX_ASSERT(false);
    return 0;
}

bool IsCompressedFormat(uint32_t pixelFormat)
{
    const SPixelFormatInfo* info = FindPixelFormat(pixelFormat);
    return info && info->m_BlockBytes != 0;
}

uint8_t GetBytesPerPixel(uint32_t pixelFormat)
{
    const SPixelFormatInfo* info = FindPixelFormat(pixelFormat);
    return info ? info->m_BytesPerPixel : 255;
}

const char* GetPixelFormatName(uint32_t pixelFormat)
{
    const SPixelFormatInfo* info = FindPixelFormat(pixelFormat);
    return info ? info->m_Name : "INVALID";
}

sVertexLayout CalculateVertexLayout(uint32_t vertexType)
{
    sVertexLayout layout;
    uint32_t offset = 0;
    auto place = [&offset](uint32_t& field, uint32_t size)
    {
        if (size == 0)
            return;
        field = offset;
        offset += size;
    };
    uint32_t position = 0;
    place(position, (vertexType & VT_POSITION) ? 12 : 0);
    place(layout.m_NormalOffset, (vertexType & VT_NORMAL) ? 12 : 0);
    place(layout.m_DiffuseOffset, (vertexType & VT_DIFFUSE) ? 4 : 0);
    place(layout.m_SpecularOffset, (vertexType & VT_SPECULAR) ? 4 : 0);
    place(layout.m_CoordsOffset, 8 * ((vertexType & VT_TEXCOORDS) >> 4));
    place(layout.m_Extra0Offset, 4 * ((vertexType & VT_EXTRA0) >> 8));
    place(layout.m_Extra1Offset, 4 * ((vertexType & VT_EXTRA1) >> 12));
    layout.m_Stride = offset;
    return layout;
}
} // namespace ox
