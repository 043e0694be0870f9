#include "Helpers/WebmIndex.h"

namespace ox
{
using namespace Matroska;

namespace
{
constexpr size_t kIndexReserve = 1024;
} // namespace

int LoadVideoTrack(MatroskaParser& parser, TrackEntry& track, std::vector<FrameIndexEntry>& index)
{
    index.clear();
    int error = 0;
    EbmlElement* segment = parser.FindChild(parser.GetRoot(), kIdSegment, error);
    if (error)
        return error;
    if (!segment)
        return kNoVideoTrack;
    SegmentInfo info;
    if ((error = parser.ReadSegmentInfo(segment, info)))
        return error;
    const uint64_t scale = info.m_TimecodeScale == 0 ? 1 : info.m_TimecodeScale;

    EbmlElement* tracks = parser.FindChild(segment, kIdTracks, error);
    if (error)
        return error;
    bool found = false;
    for (EbmlElement* entry = tracks ? parser.FirstChild(tracks, error) : nullptr; entry;
         entry = parser.NextSibling(entry, error))
    {
        TrackEntry candidate;
        if (entry->m_Id == kIdTrackEntry && parser.ReadTrackEntry(entry, candidate) == 0 &&
            candidate.m_TrackType == 1)
        {
            track = candidate;
            found = true;
            break;
        }
    }
    if (error)
        return error;
    if (!found)
        return kNoVideoTrack;

    index.reserve(kIndexReserve);
    for (EbmlElement* child = parser.FirstChild(segment, error); child;
         child = parser.NextSibling(child, error))
    {
        if (child->m_Id != kIdCluster)
            continue;
        Cluster cluster;
        error = parser.ReadCluster(child, cluster);
        // The blocks are indexed; their elements are no longer needed.
        parser.Release(child->m_FirstChild);
        if (error)
            return error;
        for (BlockInfo& block : cluster.m_Blocks)
        {
            if (block.m_TrackNumber != track.m_TrackNumber)
                continue;
            FrameIndexEntry& entry = index.emplace_back();
            // Unsigned arithmetic: a hostile timecode wraps instead of
            // overflowing.
            entry.m_Time = (cluster.m_Timecode + uint64_t(int64_t(block.m_RelativeTimecode))) * scale;
            entry.m_TrackNumber = block.m_TrackNumber;
            entry.m_RelativeTimecode = block.m_RelativeTimecode;
            entry.m_Frames = std::move(block.m_Frames);
            entry.m_AdditionalOffset = block.m_AdditionalOffset;
            entry.m_AdditionalSize = block.m_AdditionalSize;
        }
    }
    return error;
}
} // namespace ox
