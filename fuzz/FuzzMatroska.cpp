// Reads arbitrary bytes as a Matroska file: the headers, then the first video
// track's frame index. Every frame and alpha range found must lie inside the
// input.

#include "Helpers/MatroskaParser.h"
#include "Helpers/WebmIndex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ox::CMemoryEbmlStream stream(data, size);
    ox::MatroskaParser parser(&stream);
    if (parser.ParseHeaders() != 0)
        return 0;
    ox::TrackEntry track;
    std::vector<ox::FrameIndexEntry> index;
    if (ox::LoadVideoTrack(parser, track, index) != 0)
        return 0;
    auto inside = [size](uint64_t offset, uint64_t length)
    { return offset <= size && length <= size - offset; };
    for (const ox::FrameIndexEntry& entry : index)
    {
        for (const ox::FrameRange& frame : entry.m_Frames)
            if (!inside(frame.m_Offset, frame.m_Size) || frame.m_Size > ox::Matroska::kMaxFrameSize)
                std::abort();
        if (entry.m_AdditionalSize && !inside(entry.m_AdditionalOffset, entry.m_AdditionalSize))
            std::abort();
    }
    return 0;
}
