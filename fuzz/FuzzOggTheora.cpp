// Plays arbitrary bytes as an Ogg Theora movie through a memory file system:
// load and 8 updates, each frame written into a texture. Inputs whose first
// byte is odd are also their own alpha companion.

#include "MovieFuzzSupport.h"

#include "Helpers/OggStreaming.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string movie = ox::fuzz::ServeMovie(data, size, ".ogv");

    ox::COggDecoder decoder;
    if (!decoder.DoInitialize(movie) || !decoder.Load())
        return 0;
    for (int frame = 0; frame < 8; ++frame)
    {
        if (!decoder.Update(0.04f, false, false))
            break;
        ox::fuzz::RenderInto(decoder);
    }
    decoder.Rewind();
    decoder.Update(0.04f, true, false);
    decoder.Unload();
    return 0;
}
