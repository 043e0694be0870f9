#pragma once

// What the movie fuzz targets share: a renderer over an engine core that
// serves the input as a file, and a texture that keeps what is written.

#include "IO/MemoryStream.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxCore.h"
#include "LowLevel/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ox::fuzz
{
class CMemoryCore final : public IGfxCore
{
public:
    std::shared_ptr<IStream> ReadStream(const std::string& path) override
    {
        const auto it = m_Files.find(path);
        if (it == m_Files.end())
            return nullptr;
        return Util::CreateMemoryStream(it->second.data(), uint32_t(it->second.size()), false, true,
                                        path.c_str());
    }
    bool FileExists(const std::string& path) override { return m_Files.count(path) != 0; }

    std::map<std::string, std::string> m_Files;
};

// The process's renderer (null back end) over the memory core, made once.
inline CMemoryCore& MovieCore()
{
    static CMemoryCore s_Core;
    static std::shared_ptr<IGfxRenderer> s_Renderer = []
    {
        SGfxRendererStartup startup;
        startup.m_Core = &s_Core;
        return CGfxRenderer::CreateInstance(startup);
    }();
    return s_Core;
}

class CFuzzTexture final : public cTexture
{
public:
    CFuzzTexture(uint32_t width, uint32_t height, uint32_t internalFormat)
    {
        m_Width = uint16_t(width);
        m_Height = uint16_t(height);
        m_InternalFormat = internalFormat;
        m_Pitch = width * (internalFormat == IF_L8 ? 1 : 4);
        m_Pixels.resize(size_t(m_Pitch) * height);
    }
    void Free() override {}
    void* Lock(uint16_t* pitch) override
    {
        *pitch = uint16_t(m_Pitch);
        return m_Pixels.data();
    }
    bool Unlock() override { return true; }
    using cTexture::Load;
    bool Load(TextureLoader&) override { return false; }

    std::vector<uint8_t> m_Pixels;
    uint32_t m_Pitch = 0;
};

// Textures the size the decoder asks for (small ones only: the fuzzer's
// memory is limited) take its frame; the answers are not checked, only that
// every write stays inside the textures.
template <class TDecoder> void RenderInto(TDecoder& decoder)
{
    uint32_t width = 0, height = 0;
    if (!decoder.GetTextureSize(width, height) || width == 0 || height == 0 || width > 1024 || height > 1024)
        return;
    CFuzzTexture colour(width + 1, height + 1, IF_A8R8G8B8);
    decoder.RenderStatic(&colour);
    if (!decoder.SupportsShaderRendering())
        return;
    CFuzzTexture y(width + 1, height + 1, IF_L8), u(width / 2 + 1, height / 2 + 1, IF_L8),
        v(width / 2 + 1, height / 2 + 1, IF_L8), alpha(width, height, IF_L8);
    decoder.RenderShader(&y, &u, &v, &alpha);
}
} // namespace ox::fuzz
