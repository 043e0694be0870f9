#pragma once

// A small reader of the Matroska container as WebM uses it: the EBML element
// tree, Segment Info, Tracks, Clusters and Blocks. Elements are read on
// demand through a byte source and come from a pool shared by the parsers of
// one movie; frames are located in the file, never copied.
//
// Every failure is a negative code, returned and recorded in the parser:
// -1 bad element ID, -2 read outside the element or failed read, -5 bad value
// size or an element running past its parent, -6 ID too long, -7 size field
// too long, -10 invalid track entry, -11 invalid video settings.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
namespace Matroska
{
inline constexpr int kBadId = -1;
inline constexpr int kReadFailed = -2;
inline constexpr int kBadValue = -5;
inline constexpr int kIdTooLong = -6;
inline constexpr int kSizeTooLong = -7;
inline constexpr int kBadTrackEntry = -10;
inline constexpr int kBadVideo = -11;

inline constexpr uint64_t kUnknownEnd = 0x7FFFFFFFFFFFFFFFull;
inline constexpr uint64_t kUnknownSize = ~0ull;
// Values the reader refuses (-5) rather than allocate for.
inline constexpr uint64_t kMaxStringSize = 64 * 1024;
inline constexpr uint64_t kMaxFrameSize = 32 * 1024 * 1024;

inline constexpr uint32_t kIdEbml = 0x1A45DFA3;
inline constexpr uint32_t kIdSegment = 0x18538067;
inline constexpr uint32_t kIdInfo = 0x1549A966;
inline constexpr uint32_t kIdTracks = 0x1654AE6B;
inline constexpr uint32_t kIdTrackEntry = 0xAE;
inline constexpr uint32_t kIdCluster = 0x1F43B675;
} // namespace Matroska

// The byte source: 0 when length bytes were read at the position, -2 otherwise.
class ebml_stream_t
{
public:
    virtual ~ebml_stream_t() = default;
    virtual int read(uint64_t position, void* buffer, uint32_t length) = 0;
};

// A byte source over memory the caller keeps alive.
class CMemoryEbmlStream final : public ebml_stream_t
{
public:
    CMemoryEbmlStream(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    int read(uint64_t position, void* buffer, uint32_t length) override;

private:
    const uint8_t* m_Data;
    size_t m_Size;
};

struct EbmlHeader
{
    uint64_t m_EBMLVersion = 1;
    uint64_t m_EBMLReadVersion = 1;
    uint64_t m_EBMLMaxIDLength = 4;
    uint64_t m_EBMLMaxSizeLength = 8;
    std::string m_DocType = "matroska";
    uint64_t m_DocTypeVersion = 1;
    uint64_t m_DocTypeReadVersion = 1;
};

class MatroskaParser;

struct EbmlElement
{
    MatroskaParser* m_Parser = nullptr;
    EbmlElement* m_Parent = nullptr;
    uint32_t m_Id = 0;
    uint64_t m_DataStart = 0;
    uint64_t m_DataEnd = Matroska::kUnknownEnd;
    uint64_t m_Size = Matroska::kUnknownSize;
    uint64_t m_HeaderLength = 0;
    EbmlElement* m_FirstChild = nullptr;
    EbmlElement* m_NextSibling = nullptr;
    // The cache entry (the parent's first child or the previous sibling's
    // next) that points here, cleared when the element is released.
    EbmlElement** m_CachedBy = nullptr;

    bool HasKnownSize() const { return m_DataEnd != Matroska::kUnknownEnd; }
};

struct SegmentInfo
{
    uint8_t m_SegmentUID[16] = {};
    uint8_t m_PrevUID[16] = {};
    uint8_t m_NextUID[16] = {};
    std::string m_SegmentFilename;
    std::string m_PrevFilename;
    std::string m_NextFilename;
    std::string m_Title;
    std::string m_MuxingApp;
    std::string m_WritingApp;
    uint64_t m_TimecodeScale = 1000000;
    double m_Duration = 0.0;
    uint64_t m_DateUTC = 0;
};

struct TrackEntry
{
    uint64_t m_TrackNumber = 0;
    uint64_t m_TrackUID = 0;
    int32_t m_TrackType = 0;
    std::string m_Name;
    std::string m_Language = "eng";
    std::string m_CodecID;
    bool m_FlagEnabled = true;
    bool m_FlagDefault = true;
    uint64_t m_DefaultDuration = 0; // ns
    uint64_t m_PixelWidth = 0;
    uint64_t m_PixelHeight = 0;
    uint64_t m_AlphaMode = 0;
};

struct FrameRange
{
    uint64_t m_Offset = 0; // in the file
    uint64_t m_Size = 0;
};

struct BlockInfo
{
    uint64_t m_TrackNumber = 0;
    int16_t m_RelativeTimecode = 0;
    std::vector<FrameRange> m_Frames;
    // The BlockAdditional of BlockAddID 1 (the alpha frame); size 0 when absent.
    uint64_t m_AdditionalOffset = 0;
    uint64_t m_AdditionalSize = 0;
};

struct Cluster
{
    uint64_t m_Timecode = 0;
    uint64_t m_Position = 0;
    std::vector<BlockInfo> m_Blocks;
};

class CEbmlElementPool;

class MatroskaParser
{
public:
    // A parser made beside another one shares that one's element pool.
    explicit MatroskaParser(ebml_stream_t* stream, MatroskaParser* sharePoolWith = nullptr);
    MatroskaParser(const MatroskaParser&) = delete;
    MatroskaParser& operator=(const MatroskaParser&) = delete;
    ~MatroskaParser();

    // Reads the EBML header when there is one (its length limits take
    // effect); a file without one keeps the defaults.
    int ParseHeaders();
    const EbmlHeader& GetHeader() const { return m_Header; }

    // The element covering the whole file.
    EbmlElement* GetRoot() { return m_Root; }
    // The children of an element, in order and cached. Null with error 0 when
    // there are no more; null with a negative error when the walk failed.
    EbmlElement* FirstChild(EbmlElement* parent, int& error);
    EbmlElement* NextSibling(EbmlElement* element, int& error);
    // The first child with the ID; null with error 0 when there is none.
    EbmlElement* FindChild(EbmlElement* parent, uint32_t id, int& error);
    // Returns the element, its cached children and the siblings after it to
    // the pool.
    void Release(EbmlElement* element);

    int ReadUInt(const EbmlElement* element, uint64_t& value);
    int ReadFloat(const EbmlElement* element, double& value);
    int ReadString(const EbmlElement* element, std::string& value);
    int ReadUID(const EbmlElement* element, uint8_t (&value)[16]);
    // length bytes from offset bytes into the element's data.
    int ReadData(const EbmlElement* element, uint64_t offset, void* buffer, uint32_t length);

    int ReadSegmentInfo(EbmlElement* segment, SegmentInfo& info);
    int ReadTrackEntry(EbmlElement* entry, TrackEntry& track);
    int ReadCluster(EbmlElement* cluster, Cluster& out);
    int ReadBlock(const EbmlElement* block, BlockInfo& out);

    int GetLastError() const { return m_LastError; }
    const std::string& GetErrorText() const { return m_ErrorText; }
    size_t GetLiveElementCount() const;
    size_t GetPeakElementCount() const;

private:
    int Fail(int code);
    // Calls visit with each child in order; the first error ends the walk.
    int ReadChildren(EbmlElement* parent, const std::function<int(EbmlElement*)>& visit);
    // Reads the header of the element at position inside parent.
    EbmlElement* ReadElement(EbmlElement* parent, uint64_t position, int& error);
    int ReadBlockGroup(EbmlElement* group, BlockInfo& out, bool& hasBlock);
    int ReadBlockAdditions(EbmlElement* additions, BlockInfo& out);
    int ReadVideo(EbmlElement* video, TrackEntry& track);

    ebml_stream_t* m_Stream;
    std::shared_ptr<CEbmlElementPool> m_Pool;
    int m_LastError = 0;
    std::string m_ErrorText;
    EbmlHeader m_Header;
    EbmlElement* m_Root = nullptr;
};
} // namespace ox
