#include "Helpers/MatroskaParser.h"

#include <algorithm>
#include <cstring>

namespace ox
{
using namespace Matroska;

namespace
{
constexpr uint32_t kIdEBMLVersion = 0x4286;
constexpr uint32_t kIdEBMLReadVersion = 0x42F7;
constexpr uint32_t kIdEBMLMaxIDLength = 0x42F2;
constexpr uint32_t kIdEBMLMaxSizeLength = 0x42F3;
constexpr uint32_t kIdDocType = 0x4282;
constexpr uint32_t kIdDocTypeVersion = 0x4287;
constexpr uint32_t kIdDocTypeReadVersion = 0x4285;

constexpr uint32_t kIdTimecodeScale = 0x2AD7B1;
constexpr uint32_t kIdDuration = 0x4489;
constexpr uint32_t kIdDateUTC = 0x4461;
constexpr uint32_t kIdTitle = 0x7BA9;
constexpr uint32_t kIdMuxingApp = 0x4D80;
constexpr uint32_t kIdWritingApp = 0x5741;
constexpr uint32_t kIdSegmentUID = 0x73A4;
constexpr uint32_t kIdSegmentFilename = 0x7384;
constexpr uint32_t kIdPrevUID = 0x3CB923;
constexpr uint32_t kIdPrevFilename = 0x3C83AB;
constexpr uint32_t kIdNextUID = 0x3EB923;
constexpr uint32_t kIdNextFilename = 0x3E83BB;

constexpr uint32_t kIdTrackNumber = 0xD7;
constexpr uint32_t kIdTrackUID = 0x73C5;
constexpr uint32_t kIdTrackType = 0x83;
constexpr uint32_t kIdCodecID = 0x86;
constexpr uint32_t kIdFlagEnabled = 0xB9;
constexpr uint32_t kIdFlagDefault = 0x88;
constexpr uint32_t kIdName = 0x536E;
constexpr uint32_t kIdLanguage = 0x22B59C;
constexpr uint32_t kIdDefaultDuration = 0x23E383;
constexpr uint32_t kIdVideo = 0xE0;
constexpr uint32_t kIdPixelWidth = 0xB0;
constexpr uint32_t kIdPixelHeight = 0xBA;
constexpr uint32_t kIdAlphaMode = 0x53C0;

constexpr uint32_t kIdTimecode = 0xE7;
constexpr uint32_t kIdPosition = 0xA7;
constexpr uint32_t kIdSimpleBlock = 0xA3;
constexpr uint32_t kIdBlockGroup = 0xA0;
constexpr uint32_t kIdBlock = 0xA1;
constexpr uint32_t kIdBlockAdditions = 0x75A1;
constexpr uint32_t kIdBlockMore = 0xA6;
constexpr uint32_t kIdBlockAddID = 0xEE;
constexpr uint32_t kIdBlockAdditional = 0xA5;

constexpr size_t kBlocksPerClusterReserve = 64;

// 1 + the leading zero bits of the first byte of a variable-size integer
// (9 for a zero byte).
int VarIntLength(uint8_t first)
{
    int length = 1;
    for (uint8_t mask = 0x80; mask && !(first & mask); mask >>= 1)
        ++length;
    return length;
}

// Reads the bytes of a block's header one by one through a small window.
class CBlockCursor
{
public:
    CBlockCursor(MatroskaParser& parser, const EbmlElement* block) : m_Parser(parser), m_Block(block) {}

    int Byte(uint8_t& out)
    {
        if (m_Next == m_Filled)
        {
            const uint64_t left = m_Block->m_Size - m_Consumed;
            if (left == 0)
                return kReadFailed;
            const auto count = static_cast<uint32_t>(std::min<uint64_t>(left, sizeof(m_Window)));
            if (const int error = m_Parser.ReadData(m_Block, m_Consumed, m_Window, count))
                return error;
            m_Next = 0;
            m_Filled = count;
        }
        out = m_Window[m_Next++];
        ++m_Consumed;
        return 0;
    }

    // An unsigned variable-size integer without its marker; length gets its
    // byte count.
    int VarInt(uint64_t& value, int& length)
    {
        uint8_t first = 0;
        if (const int error = Byte(first))
            return error;
        length = VarIntLength(first);
        if (length > 8)
            return kBadValue;
        value = first & (0xFFu >> length);
        for (int i = 1; i < length; ++i)
        {
            uint8_t next = 0;
            if (const int error = Byte(next))
                return error;
            value = (value << 8) | next;
        }
        return 0;
    }

    uint64_t Consumed() const { return m_Consumed; }

private:
    MatroskaParser& m_Parser;
    const EbmlElement* m_Block;
    uint64_t m_Consumed = 0;
    uint8_t m_Window[256] = {};
    uint32_t m_Next = 0;
    uint32_t m_Filled = 0;
};
} // namespace

int CMemoryEbmlStream::read(uint64_t position, void* buffer, uint32_t length)
{
    if (position > m_Size || length > m_Size - position)
        return kReadFailed;
    if (length)
        std::memcpy(buffer, m_Data + position, length);
    return 0;
}

// Element records in chunks of 1,023, handed out in order; released records
// are reused first.
class CEbmlElementPool
{
public:
    CEbmlElementPool() = default;
    CEbmlElementPool(const CEbmlElementPool&) = delete;
    CEbmlElementPool& operator=(const CEbmlElementPool&) = delete;
    ~CEbmlElementPool()
    {
        while (m_Chunks)
        {
            Chunk* previous = m_Chunks->m_Previous;
            delete m_Chunks;
            m_Chunks = previous;
        }
    }

    EbmlElement* Take()
    {
        EbmlElement* element = nullptr;
        if (!m_Free.empty())
        {
            element = m_Free.back();
            m_Free.pop_back();
        }
        else
        {
            if (!m_Chunks || m_UsedInChunk == kRecordsPerChunk)
            {
                m_Chunks = new Chunk{m_Chunks, {}};
                m_UsedInChunk = 0;
            }
            element = &m_Chunks->m_Records[m_UsedInChunk++];
        }
        *element = EbmlElement{};
        m_Peak = std::max(++m_Live, m_Peak);
        return element;
    }

    void Give(EbmlElement* element)
    {
        m_Free.push_back(element);
        --m_Live;
    }

    size_t m_Live = 0;
    size_t m_Peak = 0;

private:
    static constexpr size_t kRecordsPerChunk = 1023;
    struct Chunk
    {
        Chunk* m_Previous;
        EbmlElement m_Records[kRecordsPerChunk];
    };
    Chunk* m_Chunks = nullptr;
    size_t m_UsedInChunk = 0;
    std::vector<EbmlElement*> m_Free;
};

MatroskaParser::MatroskaParser(ebml_stream_t* stream, MatroskaParser* sharePoolWith)
    : m_Stream(stream), m_Pool(sharePoolWith ? sharePoolWith->m_Pool : std::make_shared<CEbmlElementPool>())
{
    m_Root = m_Pool->Take();
    m_Root->m_Parser = this;
}

MatroskaParser::~MatroskaParser()
{
    Release(m_Root);
}

size_t MatroskaParser::GetLiveElementCount() const
{
    return m_Pool->m_Live;
}

size_t MatroskaParser::GetPeakElementCount() const
{
    return m_Pool->m_Peak;
}

int MatroskaParser::Fail(int code)
{
    m_LastError = code;
    m_ErrorText.clear();
    return code;
}

EbmlElement* MatroskaParser::ReadElement(EbmlElement* parent, uint64_t position, int& error)
{
    error = 0;
    if (position == parent->m_DataEnd)
        return nullptr;
    if (position > parent->m_DataEnd)
    {
        error = Fail(kBadValue);
        return nullptr;
    }
    // Bytes of the header, checked against the parent before they are read.
    auto readHeaderBytes = [&](uint64_t at, uint8_t* out, uint32_t count) -> int
    {
        if (at > parent->m_DataEnd || count > parent->m_DataEnd - at)
            return kBadValue;
        return m_Stream && m_Stream->read(at, out, count) == 0 ? 0 : kReadFailed;
    };

    uint8_t bytes[8] = {};
    if (const int code = readHeaderBytes(position, bytes, 1))
    {
        // The file's end closes the list of top-level elements.
        if (parent == m_Root && code == kReadFailed)
            return nullptr;
        error = Fail(code);
        return nullptr;
    }
    const int idLength = VarIntLength(bytes[0]);
    if (uint64_t(idLength) > m_Header.m_EBMLMaxIDLength)
    {
        error = Fail(kIdTooLong);
        return nullptr;
    }
    if (idLength > 4)
    {
        error = Fail(kBadId);
        return nullptr;
    }
    if (idLength > 1)
        if (const int code = readHeaderBytes(position + 1, bytes + 1, uint32_t(idLength - 1)))
        {
            error = Fail(code);
            return nullptr;
        }
    uint64_t id = 0;
    for (int i = 0; i < idLength; ++i)
        id = (id << 8) | bytes[i];
    if (id >= 0x7FFFFFFF)
    {
        error = Fail(kBadId);
        return nullptr;
    }

    const uint64_t sizeAt = position + uint64_t(idLength);
    if (const int code = readHeaderBytes(sizeAt, bytes, 1))
    {
        error = Fail(code);
        return nullptr;
    }
    const int sizeLength = VarIntLength(bytes[0]);
    if (uint64_t(sizeLength) > m_Header.m_EBMLMaxSizeLength || sizeLength > 8)
    {
        error = Fail(kSizeTooLong);
        return nullptr;
    }
    if (sizeLength > 1)
        if (const int code = readHeaderBytes(sizeAt + 1, bytes + 1, uint32_t(sizeLength - 1)))
        {
            error = Fail(code);
            return nullptr;
        }
    const uint64_t valueMask = (sizeLength == 8 ? ~0ull >> 8 : (1ull << (7 * sizeLength)) - 1);
    uint64_t size = bytes[0] & (0xFFu >> sizeLength);
    for (int i = 1; i < sizeLength; ++i)
        size = (size << 8) | bytes[i];
    const bool unknown = size == valueMask;

    const uint64_t dataStart = sizeAt + uint64_t(sizeLength);
    uint64_t dataEnd = kUnknownEnd;
    if (!unknown)
    {
        if (size >= kUnknownEnd - dataStart)
        {
            error = Fail(kBadValue);
            return nullptr;
        }
        dataEnd = dataStart + size;
    }
    if (dataEnd > parent->m_DataEnd)
    {
        error = Fail(kBadValue);
        return nullptr;
    }

    EbmlElement* element = m_Pool->Take();
    element->m_Parser = this;
    element->m_Parent = parent;
    element->m_Id = uint32_t(id);
    element->m_DataStart = dataStart;
    element->m_DataEnd = dataEnd;
    element->m_Size = unknown ? kUnknownSize : size;
    element->m_HeaderLength = uint64_t(idLength + sizeLength);
    return element;
}

EbmlElement* MatroskaParser::FirstChild(EbmlElement* parent, int& error)
{
    error = 0;
    if (parent->m_FirstChild)
        return parent->m_FirstChild;
    EbmlElement* child = ReadElement(parent, parent->m_DataStart, error);
    if (child)
    {
        parent->m_FirstChild = child;
        child->m_CachedBy = &parent->m_FirstChild;
    }
    return child;
}

EbmlElement* MatroskaParser::NextSibling(EbmlElement* element, int& error)
{
    error = 0;
    if (element->m_NextSibling)
        return element->m_NextSibling;
    EbmlElement* parent = element->m_Parent;
    if (!parent)
        return nullptr;
    if (!element->HasKnownSize())
    {
        // Only the file's end follows an element of unknown size at the top.
        if (parent != m_Root)
            error = Fail(kReadFailed);
        return nullptr;
    }
    EbmlElement* next = ReadElement(parent, element->m_DataEnd, error);
    if (next)
    {
        element->m_NextSibling = next;
        next->m_CachedBy = &element->m_NextSibling;
    }
    return next;
}

EbmlElement* MatroskaParser::FindChild(EbmlElement* parent, uint32_t id, int& error)
{
    for (EbmlElement* child = FirstChild(parent, error); child; child = NextSibling(child, error))
        if (child->m_Id == id)
            return child;
    return nullptr;
}

void MatroskaParser::Release(EbmlElement* element)
{
    if (!element)
        return;
    if (element->m_CachedBy)
        *element->m_CachedBy = nullptr;
    std::vector<EbmlElement*> pending{element};
    while (!pending.empty())
    {
        EbmlElement* current = pending.back();
        pending.pop_back();
        if (current->m_FirstChild)
            pending.push_back(current->m_FirstChild);
        if (current->m_NextSibling)
            pending.push_back(current->m_NextSibling);
        m_Pool->Give(current);
    }
}

int MatroskaParser::ReadData(const EbmlElement* element, uint64_t offset, void* buffer, uint32_t length)
{
    if (!element->HasKnownSize() || offset > element->m_Size || length > element->m_Size - offset)
        return Fail(kReadFailed);
    if (!m_Stream || m_Stream->read(element->m_DataStart + offset, buffer, length) != 0)
        return Fail(kReadFailed);
    return 0;
}

int MatroskaParser::ReadUInt(const EbmlElement* element, uint64_t& value)
{
    value = 0;
    if (!element->HasKnownSize() || element->m_Size > 8)
        return Fail(kBadValue);
    uint8_t bytes[8] = {};
    if (const int error = ReadData(element, 0, bytes, uint32_t(element->m_Size)))
        return error;
    for (uint64_t i = 0; i < element->m_Size; ++i)
        value = (value << 8) | bytes[i];
    return 0;
}

int MatroskaParser::ReadFloat(const EbmlElement* element, double& value)
{
    value = 0.0;
    if (!element->HasKnownSize() || (element->m_Size != 0 && element->m_Size != 4 && element->m_Size != 8))
        return Fail(kBadValue);
    if (element->m_Size == 0)
        return 0;
    uint64_t bits = 0;
    if (const int error = ReadUInt(element, bits))
        return error;
    if (element->m_Size == 4)
    {
        float single = 0.0f;
        const auto bits32 = uint32_t(bits);
        std::memcpy(&single, &bits32, sizeof(single));
        value = single;
    }
    else
    {
        std::memcpy(&value, &bits, sizeof(value));
    }
    return 0;
}

int MatroskaParser::ReadString(const EbmlElement* element, std::string& value)
{
    value.clear();
    if (!element->HasKnownSize() || element->m_Size > kMaxStringSize)
        return Fail(kBadValue);
    value.resize(size_t(element->m_Size));
    if (const int error = ReadData(element, 0, value.data(), uint32_t(element->m_Size)))
    {
        value.clear();
        return error;
    }
    value.resize(std::strlen(value.c_str()));
    return 0;
}

int MatroskaParser::ReadUID(const EbmlElement* element, uint8_t (&value)[16])
{
    if (element->m_Size != 16)
        return Fail(kBadValue);
    return ReadData(element, 0, value, 16);
}

int MatroskaParser::ReadChildren(EbmlElement* parent, const std::function<int(EbmlElement*)>& visit)
{
    int error = 0;
    for (EbmlElement* child = FirstChild(parent, error); child; child = NextSibling(child, error))
        if ((error = visit(child)))
            return error;
    return error;
}

int MatroskaParser::ParseHeaders()
{
    int error = 0;
    EbmlElement* header = FindChild(m_Root, kIdEbml, error);
    if (error || !header)
        return error;
    EbmlHeader values;
    error = ReadChildren(header,
                         [&](EbmlElement* child)
                         {
                             switch (child->m_Id)
                             {
                             case kIdEBMLVersion:
                                 return ReadUInt(child, values.m_EBMLVersion);
                             case kIdEBMLReadVersion:
                                 return ReadUInt(child, values.m_EBMLReadVersion);
                             case kIdEBMLMaxIDLength:
                                 return ReadUInt(child, values.m_EBMLMaxIDLength);
                             case kIdEBMLMaxSizeLength:
                                 return ReadUInt(child, values.m_EBMLMaxSizeLength);
                             case kIdDocType:
                                 return ReadString(child, values.m_DocType);
                             case kIdDocTypeVersion:
                                 return ReadUInt(child, values.m_DocTypeVersion);
                             case kIdDocTypeReadVersion:
                                 return ReadUInt(child, values.m_DocTypeReadVersion);
                             default:
                                 return 0;
                             }
                         });
    if (!error)
        m_Header = values;
    return error;
}

int MatroskaParser::ReadSegmentInfo(EbmlElement* segment, SegmentInfo& info)
{
    auto readValue = [&](EbmlElement* value)
    {
        switch (value->m_Id)
        {
        case kIdTimecodeScale:
            return ReadUInt(value, info.m_TimecodeScale);
        case kIdDuration:
            return ReadFloat(value, info.m_Duration);
        case kIdDateUTC:
            return ReadUInt(value, info.m_DateUTC);
        case kIdTitle:
            return ReadString(value, info.m_Title);
        case kIdMuxingApp:
            return ReadString(value, info.m_MuxingApp);
        case kIdWritingApp:
            return ReadString(value, info.m_WritingApp);
        case kIdSegmentUID:
            return ReadUID(value, info.m_SegmentUID);
        case kIdSegmentFilename:
            return ReadString(value, info.m_SegmentFilename);
        case kIdPrevUID:
            return ReadUID(value, info.m_PrevUID);
        case kIdPrevFilename:
            return ReadString(value, info.m_PrevFilename);
        case kIdNextUID:
            return ReadUID(value, info.m_NextUID);
        case kIdNextFilename:
            return ReadString(value, info.m_NextFilename);
        default:
            return 0;
        }
    };
    int error = 0;
    for (EbmlElement* child = FirstChild(segment, error); child && child->m_Id != kIdCluster;
         child = NextSibling(child, error))
        if (child->m_Id == kIdInfo && (error = ReadChildren(child, readValue)))
            return error;
    return error;
}

int MatroskaParser::ReadVideo(EbmlElement* video, TrackEntry& track)
{
    const int error = ReadChildren(video,
                                   [&](EbmlElement* value)
                                   {
                                       switch (value->m_Id)
                                       {
                                       case kIdPixelWidth:
                                           return ReadUInt(value, track.m_PixelWidth);
                                       case kIdPixelHeight:
                                           return ReadUInt(value, track.m_PixelHeight);
                                       case kIdAlphaMode:
                                           return ReadUInt(value, track.m_AlphaMode);
                                       default:
                                           return 0;
                                       }
                                   });
    if (error)
        return error;
    if (track.m_PixelWidth == 0 || track.m_PixelHeight == 0)
        return Fail(kBadVideo);
    return 0;
}

int MatroskaParser::ReadTrackEntry(EbmlElement* entry, TrackEntry& track)
{
    track = TrackEntry{};
    uint64_t number = 0;
    auto readFlag = [&](EbmlElement* value, bool& flag)
    {
        const int error = ReadUInt(value, number);
        flag = number != 0;
        return error;
    };
    auto readType = [&](EbmlElement* value)
    {
        const int error = ReadUInt(value, number);
        track.m_TrackType = number > 255 ? 0 : int32_t(number); // out of range: invalid
        return error;
    };
    const int error = ReadChildren(entry,
                                   [&](EbmlElement* value)
                                   {
                                       switch (value->m_Id)
                                       {
                                       case kIdTrackNumber:
                                           return ReadUInt(value, track.m_TrackNumber);
                                       case kIdTrackUID:
                                           return ReadUInt(value, track.m_TrackUID);
                                       case kIdTrackType:
                                           return readType(value);
                                       case kIdCodecID:
                                           return ReadString(value, track.m_CodecID);
                                       case kIdFlagEnabled:
                                           return readFlag(value, track.m_FlagEnabled);
                                       case kIdFlagDefault:
                                           return readFlag(value, track.m_FlagDefault);
                                       case kIdName:
                                           return ReadString(value, track.m_Name);
                                       case kIdLanguage:
                                           return ReadString(value, track.m_Language);
                                       case kIdDefaultDuration:
                                           return ReadUInt(value, track.m_DefaultDuration);
                                       case kIdVideo:
                                           return ReadVideo(value, track);
                                       default:
                                           return 0;
                                       }
                                   });
    if (error)
        return error;
    if (track.m_TrackNumber == 0 || track.m_TrackUID == 0 || track.m_TrackType < 1 ||
        track.m_TrackType > 254 || track.m_CodecID.empty())
        return Fail(kBadTrackEntry);
    return 0;
}

int MatroskaParser::ReadBlock(const EbmlElement* block, BlockInfo& out)
{
    out = BlockInfo{};
    if (!block->HasKnownSize())
        return Fail(kBadValue);
    // The frames must be in the file, not only inside an element that claims
    // to run past its end.
    uint8_t last = 0;
    if (block->m_Size != 0 && ReadData(block, block->m_Size - 1, &last, 1) != 0)
        return Fail(kBadValue);
    CBlockCursor cursor(*this, block);
    int length = 0;
    uint8_t bytes[3] = {};
    int error = cursor.VarInt(out.m_TrackNumber, length);
    for (uint8_t& byte : bytes)
        if (!error)
            error = cursor.Byte(byte);
    if (error)
        return Fail(error);
    out.m_RelativeTimecode = int16_t(uint16_t(bytes[0] << 8 | bytes[1]));
    const int lacing = (bytes[2] >> 1) & 3;

    std::vector<uint64_t> sizes;
    if (lacing != 0)
    {
        uint8_t countByte = 0;
        if ((error = cursor.Byte(countByte)))
            return Fail(error);
        const int count = countByte + 1;
        sizes.reserve(size_t(count));
        if (lacing == 1)
        {
            for (int i = 0; i + 1 < count; ++i)
            {
                uint64_t size = 0;
                uint8_t part = 255;
                while (part == 255)
                {
                    if ((error = cursor.Byte(part)))
                        return Fail(error);
                    size += part;
                    if (size > kMaxFrameSize)
                        return Fail(kBadValue);
                }
                sizes.push_back(size);
            }
        }
        else if (lacing == 3)
        {
            uint64_t size = 0;
            if (count > 1)
            {
                if ((error = cursor.VarInt(size, length)))
                    return Fail(error);
                sizes.push_back(size);
            }
            for (int i = 1; i + 1 < count; ++i)
            {
                uint64_t raw = 0;
                if ((error = cursor.VarInt(raw, length)))
                    return Fail(error);
                const int64_t bias = (int64_t(1) << (7 * length - 1)) - 1;
                const int64_t next = int64_t(size) + (int64_t(raw) - bias);
                if (next < 0 || uint64_t(next) > kMaxFrameSize || size > kMaxFrameSize)
                    return Fail(kBadValue);
                size = uint64_t(next);
                sizes.push_back(size);
            }
        }
        const uint64_t rest = block->m_Size - cursor.Consumed();
        if (lacing == 2)
        {
            sizes.assign(size_t(count), rest / uint64_t(count));
        }
        else
        {
            uint64_t others = 0;
            for (const uint64_t size : sizes)
                others += size; // each at most 32 MiB, at most 255 of them
            if (others > rest)
                return Fail(kBadValue);
            sizes.push_back(rest - others);
        }
    }
    else
    {
        sizes.push_back(block->m_Size - cursor.Consumed());
    }

    uint64_t offset = block->m_DataStart + cursor.Consumed();
    out.m_Frames.reserve(sizes.size());
    for (const uint64_t size : sizes)
    {
        if (size > kMaxFrameSize)
            return Fail(kBadValue);
        out.m_Frames.push_back({offset, size});
        offset += size;
    }
    return 0;
}

int MatroskaParser::ReadBlockAdditions(EbmlElement* additions, BlockInfo& out)
{
    int error = 0;
    for (EbmlElement* more = FirstChild(additions, error); more; more = NextSibling(more, error))
    {
        if (more->m_Id != kIdBlockMore)
            continue;
        uint64_t id = 1;
        const EbmlElement* additional = nullptr;
        for (EbmlElement* value = FirstChild(more, error); value; value = NextSibling(value, error))
        {
            if (value->m_Id == kIdBlockAddID)
            {
                if ((error = ReadUInt(value, id)))
                    return error;
            }
            else if (value->m_Id == kIdBlockAdditional && !additional)
            {
                additional = value;
            }
        }
        if (error)
            return error;
        if (id == 1 && additional)
        {
            if (additional->m_Size > kMaxFrameSize)
                return Fail(kBadValue);
            uint8_t last = 0;
            if (additional->m_Size && ReadData(additional, additional->m_Size - 1, &last, 1) != 0)
                return Fail(kBadValue);
            out.m_AdditionalOffset = additional->m_DataStart;
            out.m_AdditionalSize = additional->m_Size;
        }
    }
    return error;
}

int MatroskaParser::ReadBlockGroup(EbmlElement* group, BlockInfo& out, bool& hasBlock)
{
    hasBlock = false;
    int error = 0;
    const EbmlElement* block = nullptr;
    EbmlElement* additions = nullptr;
    for (EbmlElement* child = FirstChild(group, error); child; child = NextSibling(child, error))
    {
        if (child->m_Id == kIdBlock && !block)
            block = child;
        else if (child->m_Id == kIdBlockAdditions && !additions)
            additions = child;
    }
    if (error)
        return error;
    if (!block)
        return 0;
    if ((error = ReadBlock(block, out)))
        return error;
    hasBlock = true;
    return additions ? ReadBlockAdditions(additions, out) : 0;
}

int MatroskaParser::ReadCluster(EbmlElement* cluster, Cluster& out)
{
    out = Cluster{};
    out.m_Blocks.reserve(kBlocksPerClusterReserve);
    int error = 0;
    for (EbmlElement* child = FirstChild(cluster, error); child; child = NextSibling(child, error))
    {
        switch (child->m_Id)
        {
        case kIdTimecode:
            error = ReadUInt(child, out.m_Timecode);
            break;
        case kIdPosition:
            error = ReadUInt(child, out.m_Position);
            break;
        case kIdSimpleBlock:
            out.m_Blocks.emplace_back();
            error = ReadBlock(child, out.m_Blocks.back());
            break;
        case kIdBlockGroup:
        {
            BlockInfo block;
            bool hasBlock = false;
            error = ReadBlockGroup(child, block, hasBlock);
            if (!error && hasBlock)
                out.m_Blocks.push_back(std::move(block));
            break;
        }
        default:
            break;
        }
        if (error)
            return error;
    }
    return error;
}
} // namespace ox
