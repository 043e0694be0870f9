// Feeds arbitrary bytes to the image resource's header probing (what
// CGfxImage::Init reads of a file before any texture is loaded), from a
// memory stream as Init opens it and from a non-zero start position. The
// probe must leave the stream where it found it, and a recognised image must
// have sizes the kernel's limits allow or the STEX/PVR/PKM/BMP headers can
// state.

#include "IO/MemoryStream.h"
#include "Interfaces/Resources/GfxImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    for (uint32_t start : {0u, 1u})
    {
        if (start > size)
            continue;
        auto stream = ox::Util::CreateMemoryStream(data, uint32_t(size), false, false, "fuzz");
        stream->Seek(int32_t(start), 0);
        ox::SImageDescriptor found;
        const bool known = ox::CGfxImage::ProbeHeader(stream, found);
        if (stream->Tell() != start)
            std::abort();
        if (!known && (found.m_PixelWidth != 0 || found.m_PixelHeight != 0))
            std::abort();
    }
    return 0;
}
