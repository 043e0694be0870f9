#include "MovieMedia.h"

#include "Helpers/MatroskaParser.h"
#include "Helpers/WebmIndex.h"

#include <webm/callback.h>
#include <webm/file_reader.h>
#include <webm/webm_parser.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace
{
using namespace ox;
using namespace ox::Matroska;
using namespace ox::test;

// --- Hand-built EBML --------------------------------------------------------

// A parser over bytes that live as long as it does.
struct SParsed
{
    explicit SParsed(std::string bytes)
        : m_Bytes(std::move(bytes)),
          m_Stream(reinterpret_cast<const uint8_t*>(m_Bytes.data()), m_Bytes.size()), m_Parser(&m_Stream)
    {
    }
    EbmlElement* First(int& error) { return m_Parser.FirstChild(m_Parser.GetRoot(), error); }

    std::string m_Bytes;
    CMemoryEbmlStream m_Stream;
    MatroskaParser m_Parser;
};

TEST(MatroskaParserTest, AllOnesSizesAreUnknown)
{
    for (const std::string& size :
         {ByteString({0xFF}), ByteString({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})})
    {
        SParsed file(IdBytes(kIdSegment) + size + UIntEl(0xE7, 5));
        int error = 0;
        EbmlElement* segment = file.First(error);
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(segment->m_Size, kUnknownSize);
        EXPECT_EQ(segment->m_DataEnd, kUnknownEnd);
        EXPECT_EQ(segment->m_HeaderLength, 4 + size.size());
        // Its child is found; the file's end closes the top level.
        EbmlElement* child = file.m_Parser.FirstChild(segment, error);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->m_Id, 0xE7u);
        EXPECT_EQ(file.m_Parser.NextSibling(segment, error), nullptr);
        EXPECT_EQ(error, 0);
    }
    // One value bit short of all ones is a size.
    SParsed known(IdBytes(0xEC) + ByteString({0x40, 0x02}) + "ab");
    int error = 0;
    EbmlElement* element = known.First(error);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Size, 2u);
}

TEST(MatroskaParserTest, ElementHeaderErrors)
{
    struct SCase
    {
        const char* m_Name;
        std::string m_Bytes;
        int m_Error;
    };
    // A header allowing IDs and sizes of 8 bytes, or sizes of 4.
    const std::string wideIds = El(kIdEbml, UIntEl(0x42F2, 8));
    const std::string shortSizes = El(kIdEbml, UIntEl(0x42F3, 4));
    const SCase cases[] = {
        {"ID longer than EBMLMaxIDLength", ByteString({0x08, 0x00, 0x00, 0x00, 0x01, 0x80}), kIdTooLong},
        {"zero first ID byte", ByteString({0x00, 0x80}), kIdTooLong},
        {"ID beyond 32 bits", wideIds + ByteString({0x08, 0x7F, 0xFF, 0xFF, 0xFF, 0x80}), kBadId},
        {"size field longer than EBMLMaxSizeLength", shortSizes + ByteString({0xEC, 0x08, 0, 0, 0, 1, 0}),
         kSizeTooLong},
        {"zero first size byte", ByteString({0xEC, 0x00, 0x80}), kSizeTooLong},
        {"child running past its parent", El(kIdSegment, ByteString({0xEC, 0x85, 0, 0})), kBadValue},
        {"header cut by the parent's end", El(kIdSegment, ByteString({0x1A, 0x45})), kBadValue},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        SParsed file(test.m_Bytes);
        int error = file.m_Parser.ParseHeaders();
        // Walk the top level and one level down.
        for (EbmlElement* element = error ? nullptr : file.First(error); element;
             element = file.m_Parser.NextSibling(element, error))
            if (file.m_Parser.FirstChild(element, error), error)
                break;
        EXPECT_EQ(error, test.m_Error);
        EXPECT_EQ(file.m_Parser.GetLastError(), test.m_Error);
    }
}

TEST(MatroskaParserTest, HeaderValuesAreKeptAndRefuseNothing)
{
    SParsed file(El(kIdEbml, UIntEl(0x4286, 3) + El(0x4282, "mkv\0junk") + UIntEl(0x42F2, 3)) +
                 El(kIdSegment, ""));
    ASSERT_EQ(file.m_Parser.ParseHeaders(), 0);
    EXPECT_EQ(file.m_Parser.GetHeader().m_EBMLVersion, 3u);
    EXPECT_EQ(file.m_Parser.GetHeader().m_DocType, "mkv");
    EXPECT_EQ(file.m_Parser.GetHeader().m_EBMLMaxIDLength, 3u);
    EXPECT_EQ(file.m_Parser.GetHeader().m_DocTypeReadVersion, 1u);

    SParsed none(El(kIdSegment, ""));
    ASSERT_EQ(none.m_Parser.ParseHeaders(), 0);
    EXPECT_EQ(none.m_Parser.GetHeader().m_DocType, "matroska");
}

TEST(MatroskaParserTest, ValuesTrackEntriesAndSegmentInfo)
{
    float half = 1.5f;
    uint32_t bits = 0;
    std::memcpy(&bits, &half, 4);
    const std::string duration =
        El(0x4489,
           ByteString({int(bits >> 24), int(bits >> 16 & 0xFF), int(bits >> 8 & 0xFF), int(bits & 0xFF)}));
    const std::string video = El(0xE0, UIntEl(0xB0, 64) + UIntEl(0xBA, 32) + UIntEl(0x53C0, 1));
    const std::string base = UIntEl(0xD7, 1) + UIntEl(0x73C5, 7) + UIntEl(0x83, 1);
    SParsed file(
        El(kIdSegment,
           El(kIdInfo, duration + UIntEl(0x2AD7B1, 500)) +
               El(kIdTracks, El(kIdTrackEntry, base + El(0x86, std::string("V_VP8\0x", 7)) + video) +
                                 El(kIdTrackEntry, base + video) +
                                 El(kIdTrackEntry, base + El(0x86, "V_VP9") + El(0xE0, UIntEl(0xB0, 64))) +
                                 El(kIdTrackEntry, UIntEl(0xD7, 1) + El(0x86, "V_VP9")))));
    int error = 0;
    EbmlElement* segment = file.First(error);
    ASSERT_NE(segment, nullptr);
    SegmentInfo info;
    ASSERT_EQ(file.m_Parser.ReadSegmentInfo(segment, info), 0);
    EXPECT_DOUBLE_EQ(info.m_Duration, 1.5);
    EXPECT_EQ(info.m_TimecodeScale, 500u);

    EbmlElement* entry = file.m_Parser.FirstChild(file.m_Parser.FindChild(segment, kIdTracks, error), error);
    TrackEntry track;
    ASSERT_EQ(file.m_Parser.ReadTrackEntry(entry, track), 0);
    EXPECT_EQ(track.m_CodecID, "V_VP8"); // cut at the zero byte
    EXPECT_EQ(track.m_PixelWidth, 64u);
    EXPECT_EQ(track.m_AlphaMode, 1u);
    EXPECT_EQ(track.m_Language, "eng");
    const int expected[] = {kBadTrackEntry, kBadVideo, kBadTrackEntry};
    for (const int code : expected)
    {
        entry = file.m_Parser.NextSibling(entry, error);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(file.m_Parser.ReadTrackEntry(entry, track), code);
    }
}

TEST(MatroskaParserTest, ValueSizesAreChecked)
{
    SParsed file(El(0x4489, "abc") + El(0xD7, std::string(9, '\1')) + El(0x73A4, "short") + IdBytes(0x86) +
                 SizeBytes(kMaxStringSize + 1) + std::string(kMaxStringSize + 1, 'x'));
    int error = 0;
    EbmlElement* element = file.First(error);
    double number = 0;
    uint64_t value = 0;
    uint8_t uid[16];
    std::string text;
    EXPECT_EQ(file.m_Parser.ReadFloat(element, number), kBadValue);
    EXPECT_EQ(file.m_Parser.ReadUInt(element = file.m_Parser.NextSibling(element, error), value), kBadValue);
    EXPECT_EQ(file.m_Parser.ReadUID(element = file.m_Parser.NextSibling(element, error), uid), kBadValue);
    EXPECT_EQ(file.m_Parser.ReadString(element = file.m_Parser.NextSibling(element, error), text), kBadValue);
    EXPECT_EQ(file.m_Parser.ReadData(element, kMaxStringSize, uid, 2), kReadFailed);
}

constexpr uint32_t kIdSimpleBlock = 0xA3;

// A block of track 1 with the lacing flags, lacing header and payload.
std::string BlockBytes(int flags, const std::string& lacing, size_t payload)
{
    return El(kIdSimpleBlock, ByteString({0x81, 0x00, 0x05, flags}) + lacing + std::string(payload, 'p'));
}

TEST(MatroskaParserTest, BlockLacing)
{
    struct SCase
    {
        const char* m_Name;
        int m_Flags;
        std::string m_Lacing;
        size_t m_Payload;
        std::vector<uint64_t> m_Sizes;
        int m_Error;
    };
    const SCase cases[] = {
        {"none", 0x80, "", 10, {10}, 0},
        // 100, 90 (100 - 10), 95 (90 + 5) and the rest of 300.
        {"EBML",
         0x06,
         ByteString({3, 0x80 | 100, 0x80 | (63 - 10), 0x80 | (63 + 5)}),
         300,
         {100, 90, 95, 15},
         0},
        {"EBML of one frame", 0x06, ByteString({0}), 7, {7}, 0},
        {"Xiph", 0x02, ByteString({2, 255, 45, 3}), 310, {300, 3, 7}, 0},
        {"fixed", 0x04, ByteString({2}), 31, {10, 10, 10}, 0},
        {"Xiph past the block", 0x02, ByteString({1, 200}), 100, {}, kBadValue},
        {"EBML past the block", 0x06, ByteString({2, 0x80 | 100, 0x80 | 63}), 150, {}, kBadValue},
        {"EBML size below zero", 0x06, ByteString({2, 0x80 | 3, 0x80 | (63 - 10)}), 150, {}, kBadValue},
        {"lacing header cut", 0x02, ByteString({3, 255, 255}), 0, {}, kReadFailed},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        SParsed file(BlockBytes(test.m_Flags, test.m_Lacing, test.m_Payload));
        int error = 0;
        EbmlElement* element = file.First(error);
        ASSERT_NE(element, nullptr);
        BlockInfo block;
        ASSERT_EQ(file.m_Parser.ReadBlock(element, block), test.m_Error);
        if (test.m_Error)
            continue;
        EXPECT_EQ(block.m_TrackNumber, 1u);
        EXPECT_EQ(block.m_RelativeTimecode, 5);
        ASSERT_EQ(block.m_Frames.size(), test.m_Sizes.size());
        uint64_t offset = element->m_DataStart + 4 + test.m_Lacing.size();
        for (size_t i = 0; i < test.m_Sizes.size(); ++i)
        {
            EXPECT_EQ(block.m_Frames[i].m_Size, test.m_Sizes[i]);
            EXPECT_EQ(block.m_Frames[i].m_Offset, offset);
            offset += test.m_Sizes[i];
        }
    }
}

TEST(MatroskaParserTest, ABlockClaimingBytesPastTheFileIsRefused)
{
    // An unknown-size Segment lets a cluster claim more than the file holds.
    SParsed file(IdBytes(kIdSegment) + ByteString({0xFF}) + IdBytes(kIdCluster) + SizeBytes(40) +
                 UIntEl(0xE7, 0) + IdBytes(kIdSimpleBlock) + SizeBytes(30) + ByteString({0x81, 0, 0, 0x80}) +
                 "abc");
    int error = 0;
    EbmlElement* cluster = file.m_Parser.FirstChild(file.First(error), error);
    ASSERT_NE(cluster, nullptr);
    Cluster blocks;
    EXPECT_EQ(file.m_Parser.ReadCluster(cluster, blocks), kBadValue);
}

TEST(MatroskaParserTest, ALiveStreamOfUnknownSizeClustersFailsToIndex)
{
    const std::string track =
        El(kIdTrackEntry, UIntEl(0xD7, 1) + UIntEl(0x73C5, 1) + UIntEl(0x83, 1) + El(0x86, "V_VP8") +
                              El(0xE0, UIntEl(0xB0, 8) + UIntEl(0xBA, 8)));
    const std::string cluster =
        IdBytes(kIdCluster) + ByteString({0xFF}) + UIntEl(0xE7, 0) + BlockBytes(0x80, "", 4);
    SParsed file(IdBytes(kIdSegment) + ByteString({0xFF}) + El(kIdTracks, track) + cluster + cluster);
    TrackEntry parsed;
    std::vector<FrameIndexEntry> index;
    EXPECT_EQ(LoadVideoTrack(file.m_Parser, parsed, index), kReadFailed);
}

TEST(MatroskaParserTest, BlockGroupsTakeTheirFirstBlockAndAdditionalOne)
{
    const std::string more1 = El(0xA6, UIntEl(0xEE, 1) + El(0xA5, "alpha1"));
    const std::string more2 = El(0xA6, UIntEl(0xEE, 2) + El(0xA5, "other"));
    const std::string moreDefault = El(0xA6, El(0xA5, "alpha2!"));
    const std::string block = El(0xA1, ByteString({0x81, 0, 1, 0}) + "frame");
    SParsed file(El(kIdCluster, UIntEl(0xE7, 40) + El(0xA0, El(0x75A1, more1 + more2) + block) +
                                    El(0xA0, block + El(0x75A1, more2 + moreDefault)) +
                                    El(0xA0, UIntEl(0x9B, 3))));
    int error = 0;
    Cluster cluster;
    ASSERT_EQ(file.m_Parser.ReadCluster(file.First(error), cluster), 0);
    EXPECT_EQ(cluster.m_Timecode, 40u);
    ASSERT_EQ(cluster.m_Blocks.size(), 2u); // the group without a Block adds none
    EXPECT_EQ(cluster.m_Blocks[0].m_AdditionalSize, 6u);
    EXPECT_EQ(file.m_Bytes.substr(size_t(cluster.m_Blocks[0].m_AdditionalOffset), 6), "alpha1");
    EXPECT_EQ(cluster.m_Blocks[1].m_AdditionalSize, 7u);
    EXPECT_EQ(file.m_Bytes.substr(size_t(cluster.m_Blocks[1].m_AdditionalOffset), 7), "alpha2!");
    ASSERT_EQ(cluster.m_Blocks[0].m_Frames.size(), 1u);
    EXPECT_EQ(file.m_Bytes.substr(size_t(cluster.m_Blocks[0].m_Frames[0].m_Offset), 5), "frame");
}

TEST(MatroskaParserTest, ParsersShareAPoolAndReleaseReturnsElements)
{
    const std::string bytes = El(kIdSegment, UIntEl(0xE7, 1) + UIntEl(0xE7, 2) + UIntEl(0xE7, 3));
    CMemoryEbmlStream stream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    MatroskaParser first(&stream);
    MatroskaParser second(&stream, &first);
    int error = 0;
    EbmlElement* segment = second.FirstChild(second.GetRoot(), error);
    for (EbmlElement* child = second.FirstChild(segment, error); child;
         child = second.NextSibling(child, error))
    {
    }
    EXPECT_EQ(first.GetLiveElementCount(), 2u + 4u); // two roots, the segment and its three children
    second.Release(segment->m_FirstChild);
    EXPECT_EQ(segment->m_FirstChild, nullptr);
    EXPECT_EQ(first.GetLiveElementCount(), 3u);
    EXPECT_EQ(first.GetPeakElementCount(), 6u);
}

// --- The fixtures against libwebm's parser ----------------------------------

// What libwebm finds of a track: blocks with their frames and alpha ranges.
class COracle final : public webm::Callback
{
public:
    explicit COracle(uint64_t track) : m_Track(track) {}

    webm::Status OnElementBegin(const webm::ElementMetadata& metadata, webm::Action* action) override
    {
        if (metadata.id == webm::Id::kBlockAdditional && m_InTrackBlock)
            m_Additional = {metadata.position + metadata.header_size, metadata.size};
        return webm::Callback::OnElementBegin(metadata, action);
    }
    webm::Status OnClusterBegin(const webm::ElementMetadata& metadata, const webm::Cluster& cluster,
                                webm::Action* action) override
    {
        m_ClusterTime = cluster.timecode.value();
        return webm::Callback::OnClusterBegin(metadata, cluster, action);
    }
    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata& metadata, const webm::SimpleBlock& block,
                                    webm::Action* action) override
    {
        BeginBlock(block.track_number, block.timecode);
        return webm::Callback::OnSimpleBlockBegin(metadata, block, action);
    }
    webm::Status OnBlockGroupBegin(const webm::ElementMetadata& metadata, webm::Action* action) override
    {
        m_Additional = {};
        m_InTrackBlock = true;
        return webm::Callback::OnBlockGroupBegin(metadata, action);
    }
    webm::Status OnBlockBegin(const webm::ElementMetadata& metadata, const webm::Block& block,
                              webm::Action* action) override
    {
        BeginBlock(block.track_number, block.timecode);
        return webm::Callback::OnBlockBegin(metadata, block, action);
    }
    webm::Status OnBlockGroupEnd(const webm::ElementMetadata& metadata,
                                 const webm::BlockGroup& group) override
    {
        if (m_Current)
        {
            m_Current->m_AdditionalOffset = m_Additional.m_Offset;
            m_Current->m_AdditionalSize = m_Additional.m_Size;
        }
        m_Current = nullptr;
        return webm::Callback::OnBlockGroupEnd(metadata, group);
    }
    webm::Status OnFrame(const webm::FrameMetadata& metadata, webm::Reader* reader,
                         std::uint64_t* bytesRemaining) override
    {
        if (m_Current)
            m_Current->m_Frames.push_back({metadata.position, metadata.size});
        return webm::Callback::OnFrame(metadata, reader, bytesRemaining);
    }

    std::vector<FrameIndexEntry> m_Entries;

private:
    void BeginBlock(uint64_t track, int16_t timecode)
    {
        m_Current = nullptr;
        if (track != m_Track)
            return;
        FrameIndexEntry& entry = m_Entries.emplace_back();
        entry.m_TrackNumber = track;
        entry.m_RelativeTimecode = timecode;
        entry.m_Time = m_ClusterTime + uint64_t(int64_t(timecode));
        m_Current = &entry;
    }

    uint64_t m_Track;
    uint64_t m_ClusterTime = 0;
    bool m_InTrackBlock = false;
    FrameRange m_Additional;
    FrameIndexEntry* m_Current = nullptr;
};

TEST(MatroskaParserTest, FixtureIndexesMatchLibwebm)
{
    for (const char* name : {"bars_vp8.webm", "bars_vp9_alpha.webm", "big_vp8.webm", "sized_vp8.webm"})
    {
        SCOPED_TRACE(name);
        SParsed file(test::ReadMediaFile(name));
        ASSERT_FALSE(file.m_Bytes.empty());
        ASSERT_EQ(file.m_Parser.ParseHeaders(), 0);
        EXPECT_EQ(file.m_Parser.GetHeader().m_DocType, "webm");
        TrackEntry track;
        std::vector<FrameIndexEntry> index;
        ASSERT_EQ(LoadVideoTrack(file.m_Parser, track, index), 0);
        EXPECT_EQ(track.m_TrackType, 1);

        COracle oracle(track.m_TrackNumber);
        FILE* handle = std::fopen((std::string(OX_MOVIE_MEDIA_DIR) + "/" + name).c_str(), "rb");
        ASSERT_NE(handle, nullptr);
        webm::FileReader reader(handle);
        webm::WebmParser parser;
        ASSERT_TRUE(parser.Feed(&oracle, &reader).completed_ok());

        ASSERT_EQ(index.size(), oracle.m_Entries.size());
        ASSERT_FALSE(index.empty());
        for (size_t i = 0; i < index.size(); ++i)
        {
            SCOPED_TRACE(i);
            const FrameIndexEntry& ours = index[i];
            const FrameIndexEntry& theirs = oracle.m_Entries[i];
            EXPECT_EQ(ours.m_Time, theirs.m_Time * 1000000); // the fixtures' TimecodeScale
            EXPECT_EQ(ours.m_RelativeTimecode, theirs.m_RelativeTimecode);
            ASSERT_EQ(ours.m_Frames.size(), theirs.m_Frames.size());
            for (size_t f = 0; f < ours.m_Frames.size(); ++f)
            {
                EXPECT_EQ(ours.m_Frames[f].m_Offset, theirs.m_Frames[f].m_Offset);
                EXPECT_EQ(ours.m_Frames[f].m_Size, theirs.m_Frames[f].m_Size);
            }
            EXPECT_EQ(ours.m_AdditionalOffset, theirs.m_AdditionalOffset);
            EXPECT_EQ(ours.m_AdditionalSize, theirs.m_AdditionalSize);
        }
        if (std::string(name) == "bars_vp9_alpha.webm")
        {
            EXPECT_EQ(track.m_AlphaMode, 1u);
            EXPECT_NE(index[0].m_AdditionalSize, 0u);
        }
    }
}
} // namespace
