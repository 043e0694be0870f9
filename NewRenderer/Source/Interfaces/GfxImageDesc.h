#pragma once

// A picture handed to the renderer in memory, turned into an image by
// CGfxRenderer::CreateImage.

#include <cstdint>

namespace ox
{
enum class EGfxImageFormat : uint32_t
{
    A8R8G8B8 = 1,
    A8 = 2,
    DXT1 = 3,
    DXT3 = 4,
    DXT5 = 5,
    ETC1 = 6,
    PVRTC4_RGB = 7,
    PVRTC4_RGBA = 8,
    PVRTC2_RGB = 9,
    PVRTC2_RGBA = 10,
};

struct SGfxImageDesc
{
    const void* m_Data = nullptr;
    uint32_t m_DataSize = 0; // bytes
    EGfxImageFormat m_Format = EGfxImageFormat::A8R8G8B8;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Unused = 0;
};

// The low-level internal format of a picture format; 17, which no back end
// accepts, for an unknown one.
uint32_t ToInternalFormat(EGfxImageFormat format);
} // namespace ox
