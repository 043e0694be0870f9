#pragma once

// The frame index of a WebM movie: one entry per block of its first video
// track, in file order, with the file ranges of the block's frames.

#include "Helpers/MatroskaParser.h"

#include <cstdint>
#include <vector>

namespace ox
{
struct FrameIndexEntry
{
    uint64_t m_Time = 0; // ns
    uint64_t m_TrackNumber = 0;
    int16_t m_RelativeTimecode = 0;
    std::vector<FrameRange> m_Frames;
    uint64_t m_AdditionalOffset = 0;
    uint64_t m_AdditionalSize = 0;
};

namespace Matroska
{
// No Segment, or no valid video track in it.
inline constexpr int kNoVideoTrack = -3;
} // namespace Matroska

// Finds the Segment, reads its Info, takes the first video TrackEntry that
// parses and indexes its blocks. 0 or the parser's error code.
int LoadVideoTrack(MatroskaParser& parser, TrackEntry& track, std::vector<FrameIndexEntry>& index);
} // namespace ox
