#pragma once

// What the movie fuzz targets share: a renderer over an engine core that
// serves the input as a file, and the frames written into textures.

#include "../Tests/NewRenderer/MemoryGfxCore.h"

#include "Interfaces/GfxRenderer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ox::fuzz
{
// The process's renderer (null back end) over the memory core, made once.
inline test::CMemoryGfxCore& MovieCore()
{
    static test::CMemoryGfxCore s_Core;
    static std::shared_ptr<IGfxRenderer> s_Renderer = []
    {
        SGfxRendererStartup startup;
        startup.m_Core = &s_Core;
        return CGfxRenderer::CreateInstance(startup);
    }();
    return s_Core;
}

// Serves the input as the movie (and, when its first byte is odd, as its own
// alpha companion) and answers the movie's name.
inline std::string ServeMovie(const uint8_t* data, size_t size, const std::string& extension)
{
    test::CMemoryGfxCore& core = MovieCore();
    core.m_Files.clear();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    core.m_Files["movie" + extension] = bytes;
    if (size > 0 && (data[0] & 1))
        core.m_Files["movie_alpha" + extension] = bytes;
    return "movie" + extension;
}

// Textures the size the decoder asks for (small ones only: the fuzzer's
// memory is limited) take its frame; the answers are not checked, only that
// every write stays inside the textures.
template <class TDecoder> void RenderInto(TDecoder& decoder)
{
    uint32_t width = 0, height = 0;
    if (!decoder.GetTextureSize(width, height) || width == 0 || height == 0 || width > 1024 || height > 1024)
        return;
    test::CPixelTexture colour(width + 1, height + 1, IF_A8R8G8B8);
    decoder.RenderStatic(&colour);
    if (!decoder.SupportsShaderRendering())
        return;
    test::CPixelTexture y(width + 1, height + 1, IF_L8), u(width / 2 + 1, height / 2 + 1, IF_L8),
        v(width / 2 + 1, height / 2 + 1, IF_L8), alpha(width, height, IF_L8);
    decoder.RenderShader(&y, &u, &v, &alpha);
}
} // namespace ox::fuzz
