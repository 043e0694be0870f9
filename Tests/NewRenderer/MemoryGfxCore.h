#pragma once

// An engine core that serves files from memory to the renderer's file
// system, and a lockable texture that keeps what is written into it: the
// movie tests, fuzz targets and benchmarks drive the decoders with them.

#include "IO/MemoryStream.h"
#include "Interfaces/IGfxCore.h"
#include "LowLevel/PixelFormat.h"
#include "LowLevel/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ox::test
{
class CMemoryGfxCore : public IGfxCore
{
public:
    std::shared_ptr<IStream> ReadStream(const std::string& path) override
    {
        const auto it = m_Files.find(path);
        if (it == m_Files.end())
            return nullptr;
        return Util::CreateMemoryStream(it->second.data(), static_cast<uint32_t>(it->second.size()), false,
                                        true, path.c_str());
    }
    bool FileExists(const std::string& path) override { return m_Files.count(path) != 0; }

    std::map<std::string, std::string> m_Files;
};

// A texture of the given internal format whose locked bytes stay readable.
class CPixelTexture final : public cTexture
{
public:
    CPixelTexture(uint32_t width, uint32_t height, uint32_t internalFormat, bool argb = true) : m_Argb(argb)
    {
        m_Width = uint16_t(width);
        m_Height = uint16_t(height);
        m_InternalFormat = internalFormat;
        m_Pitch = width * (internalFormat == IF_L8 ? 1 : 4);
        m_Pixels.assign(size_t(m_Pitch) * height, 0xCD);
    }
    void Free() override {}
    void* Lock(uint16_t* pitch) override
    {
        *pitch = uint16_t(m_Pitch);
        ++m_Locks;
        return m_Pixels.data();
    }
    bool Unlock() override { return true; }
    bool IsARGB() override { return m_Argb; }
    using cTexture::Load;
    bool Load(TextureLoader&) override { return false; }

    const uint8_t* Pixel(uint32_t x, uint32_t y) const
    {
        return m_Pixels.data() + size_t(y) * m_Pitch + x * (m_InternalFormat == IF_L8 ? 1 : 4);
    }

    std::vector<uint8_t> m_Pixels;
    uint32_t m_Pitch = 0;
    int m_Locks = 0;
    bool m_Argb;
};
} // namespace ox::test
