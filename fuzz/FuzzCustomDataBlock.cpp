// Reads arbitrary bytes as nested custom-data blocks. Each byte that starts
// a block names the version the reader expects; a block that opens is read
// as nested blocks limited to its own end, then skipped to that end. The
// reader must never be placed past a block's end or the data's end.

#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/RttiClass.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void ReadBlocks(ox::IStreamReader& reader, ox::IStream& stream, uint32_t end, int depth)
{
    while (depth < 16 && stream.Tell() < end)
    {
        uint8_t version = 0;
        if (reader.Read(version) != 1)
            return;
        const uint32_t size = ox::CRttiClass::OpenCustomDataChunk(version & 7, reader, end);
        if (size == 0)
            continue;
        const uint32_t blockEnd = stream.Tell() + size;
        if (blockEnd > end || blockEnd > stream.GetSize())
            std::abort();
        ReadBlocks(reader, stream, blockEnd, depth + 1);
        if (stream.Tell() > blockEnd)
            std::abort();
        stream.Seek(static_cast<int32_t>(blockEnd), ox::STREAM_SEEK_BEGIN);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto stream = ox::Util::CreateMemoryStream(data, uint32_t(size), false, false, nullptr);
    auto reader = ox::Util::CreateStreamReader(stream, false);
    if (!reader)
        return 0;
    ReadBlocks(*reader, *stream, UINT32_MAX, 0);
    return 0;
}
