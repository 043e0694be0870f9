// Feeds arbitrary bytes to the texture loader as a texture file, under a
// device that takes DXT and 32-bit formats and under devices that take one
// 32-bit order only (so every decoder runs), and loads the pixels with and
// without resizing. Loaded data must have exactly the size the loader
// announced.

#include "Helpers/BlobAllocator.h"
#include "IO/MemoryStream.h"
#include "LowLevel/PixelFormat.h"
#include "LowLevel/TextureLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    ox::BlobAllocator pool;
    ox::CommonHelpers::IBlobAlloc allocator(&pool);
    const uint32_t deviceFormats[] = {0x7804, ox::PF_RGBA_8888, ox::PF_ARGB_8888};
    for (uint32_t supported : deviceFormats)
        for (bool nonPow2 : {true, false})
        {
            auto stream = ox::Util::CreateMemoryStream(data, uint32_t(size), false, false, "fuzz");
            ox::TextureLoader loader;
            if (!loader.Init(stream, "fuzz", supported, nonPow2))
                continue;
            for (bool resize : {false, true})
            {
                ox::sTextureData texture;
                if (!loader.LoadTextureData(texture, &allocator, resize, false))
                    continue;
                const ox::sTextureLevel& level = loader.GetLevel();
                const uint32_t expected = resize ? level.m_DstSize
                                                 : ox::CalculateDataSize(ox::ePixelFormat(texture.m_Format),
                                                                         level.m_SrcWidth, level.m_SrcHeight);
                if (texture.m_Blob.m_size != expected || !texture.m_Blob.m_data)
                    std::abort();
            }
        }
    return 0;
}
