#include "Helpers/FramePlanes.h"

#include "LowLevel/Texture.h"

#include <cstring>

namespace ox
{
bool LockForFrame(ITexture& texture, uint32_t width, uint32_t height, uint32_t bytesPerPixel,
                  SLockedTexture& out)
{
    out = SLockedTexture{};
    out.m_Width = texture.GetWidth();
    out.m_Height = texture.GetHeight();
    if (width == 0 || height == 0 || out.m_Width < width || out.m_Height < height)
        return false;
    uint16_t pitch = 0;
    out.m_Bits = static_cast<uint8_t*>(texture.Lock(&pitch));
    if (!out.m_Bits)
        return false;
    out.m_Pitch = pitch;
    const uint64_t rowBytes = uint64_t(out.m_Width > width ? width + 1 : width) * bytesPerPixel;
    if (out.m_Pitch < rowBytes)
    {
        texture.Unlock();
        out.m_Bits = nullptr;
        return false;
    }
    return true;
}

void CopyFrameEdges(const SLockedTexture& texture, uint32_t width, uint32_t height, uint32_t bytesPerPixel)
{
    const bool wider = texture.m_Width > width;
    if (wider)
        for (uint32_t y = 0; y < height; ++y)
        {
            uint8_t* row = texture.m_Bits + size_t(y) * texture.m_Pitch;
            std::memcpy(row + size_t(width) * bytesPerPixel, row + size_t(width - 1) * bytesPerPixel,
                        bytesPerPixel);
        }
    if (texture.m_Height > height)
        std::memcpy(texture.m_Bits + size_t(height) * texture.m_Pitch,
                    texture.m_Bits + size_t(height - 1) * texture.m_Pitch,
                    size_t(width + (wider ? 1 : 0)) * bytesPerPixel);
}
} // namespace ox
