// Reads arbitrary bytes as a gzip member, and as zlib data, to the end.

#include "IO/DeflateStream.h"
#include "IO/GZipStream.h"
#include "IO/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace
{
void Drain(ox::IStream& stream)
{
    uint8_t buffer[4096];
    while (stream.Read(buffer, sizeof(buffer)) != 0)
    {
    }
    (void)stream.HasFailed();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > std::numeric_limits<uint32_t>::max())
        return 0;
    auto source = ox::Util::CreateMemoryStream(data, uint32_t(size), false, false, "fuzz");
    if (auto gzip = ox::Util::CreateGZipStream(source, true))
        Drain(*gzip);
    source->Seek(0, ox::STREAM_SEEK_BEGIN);
    if (auto deflate = ox::Util::CreateDeflateStream(source, true))
        Drain(*deflate);
    return 0;
}
