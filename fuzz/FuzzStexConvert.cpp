// Converts arbitrary bytes into an STEX file (as a DDS, PVR or PKM file) and
// loads what the writer produced: the loader must recognise every file the
// writers make, and the file-size field must be the file's size.

#include "Helpers/BlobAllocator.h"
#include "IO/MemoryStream.h"
#include "LowLevel/OstraTexture.h"
#include "LowLevel/PixelFormat.h"
#include "LowLevel/TextureLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1u << 20)
        return 0;
    const uint32_t flags = data[0] & 1;
    auto source = ox::Util::CreateMemoryStream(data + 1, uint32_t(size - 1), false, false, "fuzz");
    std::vector<uint8_t> stex;
    if (!ox::ConvertToStex(source, flags, stex))
        return 0;
    if (stex.size() < 28 || (uint32_t(stex[8]) | uint32_t(stex[9]) << 8 | uint32_t(stex[10]) << 16 |
                             uint32_t(stex[11]) << 24) != stex.size())
        std::abort();

    ox::BlobAllocator pool;
    ox::CommonHelpers::IBlobAlloc allocator(&pool);
    for (uint32_t supported : {ox::kAllPixelFormats, uint32_t(ox::PF_RGBA_8888)})
    {
        auto stream = ox::Util::CreateMemoryStream(stex.data(), uint32_t(stex.size()), false, false, "stex");
        ox::TextureLoader loader;
        if (!loader.Init(stream, "stex", supported, true))
        {
            if (supported == ox::kAllPixelFormats)
                std::abort();
            continue;
        }
        ox::sTextureData texture;
        loader.LoadTextureData(texture, &allocator, true, false);
    }
    return 0;
}
