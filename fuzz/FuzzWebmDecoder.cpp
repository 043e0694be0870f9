// Plays arbitrary bytes as a WebM movie: load, at most 8 frames decoded and
// each one written into textures. Inputs whose first byte is odd are also
// their own alpha companion.

#include "MovieFuzzSupport.h"

#include "Helpers/WebmDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string movie = ox::fuzz::ServeMovie(data, size, ".webm");

    ox::CWebmDecoder decoder;
    if (!decoder.DoInitialize(movie) || !decoder.Load())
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
