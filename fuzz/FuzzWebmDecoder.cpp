// Plays arbitrary bytes as a WebM movie: load, at most 8 frames decoded and
// each one written into textures. Inputs whose first byte is odd are also
// their own alpha companion.

#include "MovieFuzzSupport.h"

#include "Helpers/WebmDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ox::test::CMemoryGfxCore& core = ox::fuzz::MovieCore();
    core.m_Files.clear();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    core.m_Files["movie.webm"] = bytes;
    if (size > 0 && (data[0] & 1))
        core.m_Files["movie_alpha.webm"] = bytes;

    ox::CWebmDecoder decoder;
    if (!decoder.DoInitialize("movie.webm") || !decoder.Load())
        return 0;
    for (int frame = 0; frame < 8; ++frame)
    {
        if (!decoder.Update(0.04f, false, frame == 7))
            break;
        ox::fuzz::RenderInto(decoder);
    }
    decoder.Unload();
    return 0;
}
