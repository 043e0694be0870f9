#include "Utilities/ImageDecoder.h"

#include "IO/IStream.h"
#include "Utilities/Log.h"
#include "Utilities/StbImage.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <utility>

namespace OX_KERNEL_NS::Util
{
namespace
{
using Internal::ImageSource;

// --- Sources ---------------------------------------------------------------------

class MemorySource final : public ImageSource
{
public:
    MemorySource(const void* data, size_t size)
        : m_current(static_cast<const uint8_t*>(data)), m_end(m_current + size)
    {
    }

    size_t Read(void* buffer, size_t count) override
    {
        const size_t step = std::min(count, static_cast<size_t>(m_end - m_current));
        if (step > 0)
            std::memcpy(buffer, m_current, step);
        m_current += step;
        return step;
    }

    size_t Skip(size_t count) override
    {
        const size_t step = std::min(count, static_cast<size_t>(m_end - m_current));
        m_current += step;
        return step;
    }

    bool AtEnd() override { return m_current >= m_end; }

private:
    const uint8_t* m_current;
    const uint8_t* m_end;
};

// Reads from the stream's current position on.
class StreamSource final : public ImageSource
{
public:
    explicit StreamSource(IStream& stream) : m_stream(stream) {}

    // Keeps reading after a short read: a decoder stream may hand out less
    // than asked before its end, and stb_image takes a short read as the end.
    size_t Read(void* buffer, size_t count) override
    {
        size_t done = 0;
        while (done < count)
        {
            const uint32_t want =
                static_cast<uint32_t>(std::min<size_t>(count - done, std::numeric_limits<uint32_t>::max()));
            const uint32_t got = m_stream.Read(static_cast<uint8_t*>(buffer) + done, want);
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }

    size_t Skip(size_t count) override
    {
        if (count == 0)
            return 0;
        if (m_stream.IsSeekable())
        {
            const uint32_t before = m_stream.Tell();
            if (count <= static_cast<size_t>(std::numeric_limits<int32_t>::max()) &&
                m_stream.Seek(static_cast<int32_t>(count), STREAM_SEEK_CURRENT))
                return count;
            // The target lies past the end: stop at the end.
            if (m_stream.Seek(0, STREAM_SEEK_END))
            {
                const uint32_t after = m_stream.Tell();
                return after > before ? after - before : 0;
            }
        }
        // A stream that cannot seek is skipped by reading.
        uint8_t scratch[4096];
        size_t skipped = 0;
        while (skipped < count)
        {
            const size_t got = Read(scratch, std::min(count - skipped, sizeof(scratch)));
            if (got == 0)
                break;
            skipped += got;
        }
        return skipped;
    }

    bool AtEnd() override { return m_stream.IsEof(); }

private:
    IStream& m_stream;
};

// --- Sinks -----------------------------------------------------------------------

class ImageSink
{
public:
    virtual ~ImageSink() = default;
    // Returns the bytes taken.
    virtual size_t Write(const uint8_t* data, size_t count) = 0;
};

class OutputBufferSink final : public ImageSink
{
public:
    explicit OutputBufferSink(ImageOutputBuffer& buffer) : m_buffer(buffer) {}

    size_t Write(const uint8_t* data, size_t count) override
    {
        if (count == 0)
            return 0;
        const size_t oldSize = m_buffer.Size();
        if (count > std::numeric_limits<size_t>::max() - oldSize)
            return 0;
        try
        {
            m_buffer.Resize(oldSize + count);
        }
        catch (const std::exception&)
        {
            return 0; // out of memory: the buffer keeps what it held
        }
        uint8_t* target = m_buffer.Data();
        if (target == nullptr || m_buffer.Size() < oldSize + count)
            return 0;
        std::memcpy(target + oldSize, data, count);
        return count;
    }

private:
    ImageOutputBuffer& m_buffer;
};

class MemoryAreaSink final : public ImageSink
{
public:
    MemoryAreaSink(void* area, size_t size) : m_current(static_cast<uint8_t*>(area)), m_end(m_current + size)
    {
    }

    size_t Write(const uint8_t* data, size_t count) override
    {
        const size_t step = std::min(count, static_cast<size_t>(m_end - m_current));
        if (step > 0)
            std::memcpy(m_current, data, step);
        m_current += step;
        return step;
    }

private:
    uint8_t* m_current;
    uint8_t* m_end;
};

// --- PNG pixel density -------------------------------------------------------------

uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// Walks the chunks of a PNG as its bytes go by, up to its first image data
// chunk, where a "pHYs" chunk must have come. stb_image skips that chunk, so
// its density is taken from the bytes on their way to it.
class PngDensityScanner
{
public:
    // Bytes that may pass unseen from here: the rest of an uninteresting
    // chunk, or everything once the scan is over.
    size_t SkippableBytes() const
    {
        if (m_state == State::SkipData)
            return static_cast<size_t>(std::min<uint64_t>(m_remaining, std::numeric_limits<size_t>::max()));
        return IsScanning() ? 0 : std::numeric_limits<size_t>::max();
    }

    // Bytes that complete the field being collected (0 when none is).
    size_t BytesWanted() const { return IsCollecting() ? FieldLength() - m_fieldSize : 0; }

    void Feed(const uint8_t* data, size_t count)
    {
        while (count > 0 && IsScanning())
        {
            if (m_state == State::SkipData)
            {
                const size_t step = static_cast<size_t>(std::min<uint64_t>(count, m_remaining));
                Skipped(step);
                data += step;
                count -= step;
                continue;
            }
            const size_t step = std::min(count, FieldLength() - m_fieldSize);
            std::memcpy(m_field + m_fieldSize, data, step);
            m_fieldSize += step;
            data += step;
            count -= step;
            if (m_fieldSize == FieldLength())
                CompleteField();
        }
    }

    void Skipped(size_t count)
    {
        if (m_state != State::SkipData)
            return;
        m_remaining -= std::min<uint64_t>(count, m_remaining);
        if (m_remaining == 0)
            Enter(State::ChunkHeader);
    }

    bool IsScanning() const { return m_state != State::Done && m_state != State::Invalid; }
    bool IsInvalid() const { return m_state == State::Invalid; }
    int32_t HorizontalDensity() const { return m_horizontal; }
    int32_t VerticalDensity() const { return m_vertical; }

private:
    enum class State
    {
        Signature,
        ChunkHeader, // length and type
        PhysData,
        SkipData, // the data and CRC of a chunk of no interest
        Done,
        Invalid,
    };

    bool IsCollecting() const
    {
        return m_state == State::Signature || m_state == State::ChunkHeader || m_state == State::PhysData;
    }

    size_t FieldLength() const { return m_state == State::PhysData ? 9 : 8; }

    void Enter(State state)
    {
        m_state = state;
        m_fieldSize = 0;
    }

    void CompleteField()
    {
        static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        switch (m_state)
        {
        case State::Signature:
            Enter(std::memcmp(m_field, kSignature, 8) == 0 ? State::ChunkHeader : State::Done);
            break;
        case State::ChunkHeader:
        {
            const uint32_t length = ReadBigEndian32(m_field);
            const uint8_t* type = m_field + 4;
            if (length > 0x7FFFFFFFu) // PNG lengths are 31-bit
                Enter(State::Invalid);
            else if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
                Enter(State::Done);
            else if (std::memcmp(type, "pHYs", 4) == 0)
                Enter(length == 9 ? State::PhysData : State::Invalid);
            else
            {
                m_remaining = uint64_t{length} + 4; // data and CRC
                Enter(State::SkipData);
            }
            break;
        }
        case State::PhysData:
        {
            const uint32_t horizontal = ReadBigEndian32(m_field);
            const uint32_t vertical = ReadBigEndian32(m_field + 4);
            if (horizontal > 0x7FFFFFFFu || vertical > 0x7FFFFFFFu)
            {
                Enter(State::Invalid);
                break;
            }
            // Unit 0 gives only the aspect ratio: such a chunk carries no
            // density, and reading it as pixels per metre would make a 1:1
            // picture thousands of times too large for its users.
            if (m_field[8] == 1)
            {
                m_horizontal = static_cast<int32_t>(horizontal);
                m_vertical = static_cast<int32_t>(vertical);
            }
            Enter(State::Done);
            break;
        }
        default:
            break;
        }
    }

    State m_state = State::Signature;
    uint8_t m_field[9] = {};
    size_t m_fieldSize = 0;
    uint64_t m_remaining = 0;
    int32_t m_horizontal = 0;
    int32_t m_vertical = 0;
};

// --- JPEG Huffman tables ------------------------------------------------------------

// The installed stb_image fills a Huffman table from the 16 code counts of a
// "DHT" segment before it checks that they add up to at most 256 codes, and
// writes past the table when they do not. This guard follows the markers the
// way stb_image's JPEG reader does and withholds the data from the first count
// that would overflow: stb_image then reads zeros and fails cleanly. Where the
// reader gives up on a file, the guard may go on: it only has to see every
// table the reader can reach.
class JpegHuffmanGuard
{
public:
    // How many of the bytes may pass: all, or those before the offending one
    // (nothing more passes after that).
    size_t Feed(const uint8_t* data, size_t count)
    {
        for (size_t index = 0; index < count; ++index)
        {
            if (m_state == State::Done)
                return count;
            if (m_state == State::Skip || m_state == State::Payload || m_state == State::TableValues)
            {
                const size_t step = static_cast<size_t>(std::min<uint64_t>(count - index, m_remaining));
                CountDown(step);
                index += step - 1;
                continue;
            }
            if (!Step(data[index]))
                return index;
        }
        return count;
    }

    // The rest of an application or comment segment, which the reader skips
    // unseen; everything once the guard is done.
    size_t SkippableBytes() const
    {
        if (m_state == State::Skip)
            return m_remaining;
        return m_state == State::Done ? std::numeric_limits<size_t>::max() : 0;
    }

    void Skipped(size_t count)
    {
        if (m_state == State::Skip)
            CountDown(std::min(count, m_remaining));
    }

private:
    enum class State
    {
        Start,      // the first byte: 0xFF, or this is no JPEG
        StartFill,  // 0xFF bytes up to the start-of-image marker
        Marker,     // the reader skips anything up to the next 0xFF
        MarkerFill, // 0xFF bytes up to the marker code
        LengthHigh,
        LengthLow,
        Payload, // read by the reader
        Skip,    // skipped by the reader
        Scan,    // entropy-coded data up to the next marker
        ScanFill,
        TableClass,
        TableCounts,
        TableValues,
        Done,     // the reader stops here: nothing more to watch
        Withheld, // a table would overflow
    };

    // The reader gives up on a run of fill bytes longer than this before the
    // start-of-image marker; a longer run would also take it past its first
    // buffer, which it re-reads as if it were the start of the data.
    static constexpr size_t kMaxLeadingFill = 64;
    static constexpr uint32_t kMaxCodes = 256;

    void CountDown(size_t count)
    {
        m_remaining -= count;
        if (m_remaining > 0)
            return;
        if (m_state == State::TableValues)
        {
            m_tableLeft -= static_cast<int32_t>(m_codes);
            NextTable();
        }
        else
            m_state = m_segment == 0xDA ? State::Scan : State::Marker;
    }

    void OnMarker(uint8_t marker)
    {
        const bool known = marker == 0xC4 || marker == 0xDB || marker == 0xDD || marker == 0xDA ||
                           marker == 0xDC || (marker >= 0xC0 && marker <= 0xC2) ||
                           (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
        m_segment = marker;
        m_state = known ? State::LengthHigh : State::Done; // end of image, or a marker the reader refuses
    }

    void NextTable()
    {
        if (m_tableLeft > 0)
            m_state = State::TableClass;
        else
            m_state = m_tableLeft == 0 ? State::Marker : State::Done;
    }

    // False when the byte must be withheld.
    bool Step(uint8_t byte)
    {
        switch (m_state)
        {
        case State::Start:
            m_state = byte == 0xFF ? State::StartFill : State::Done;
            m_fill = 1;
            break;
        case State::StartFill:
            if (byte == 0xFF)
            {
                if (++m_fill >= kMaxLeadingFill)
                {
                    m_state = State::Withheld;
                    return false;
                }
            }
            else
                m_state = byte == 0xD8 ? State::Marker : State::Done;
            break;
        case State::Marker:
            if (byte == 0xFF)
                m_state = State::MarkerFill;
            break;
        case State::MarkerFill:
            if (byte != 0xFF)
                OnMarker(byte);
            break;
        case State::LengthHigh:
            m_length = static_cast<uint32_t>(byte) << 8;
            m_state = State::LengthLow;
            break;
        case State::LengthLow:
            m_length |= byte;
            if (m_segment == 0xC4)
            {
                m_tableLeft = static_cast<int32_t>(m_length) - 2;
                NextTable();
            }
            else if (m_length < 2)
                m_state = State::Done;
            else if (m_length == 2)
                m_state = m_segment == 0xDA ? State::Scan : State::Marker;
            else
            {
                m_remaining = m_length - 2;
                m_state = (m_segment >= 0xE0 && m_segment <= 0xEF) || m_segment == 0xFE ? State::Skip
                                                                                        : State::Payload;
            }
            break;
        case State::Scan:
            if (byte == 0xFF)
                m_state = State::ScanFill;
            break;
        case State::ScanFill:
            if (byte == 0x00 || (byte >= 0xD0 && byte <= 0xD7))
                m_state = State::Scan; // a stuffed byte or a restart marker
            else if (byte != 0xFF)
                OnMarker(byte);
            break;
        case State::TableClass:
            if ((byte >> 4) > 1 || (byte & 15) > 3)
                m_state = State::Done; // the reader refuses the table
            else
            {
                m_state = State::TableCounts;
                m_countIndex = 0;
                m_codes = 0;
            }
            break;
        case State::TableCounts:
            if (m_codes + byte > kMaxCodes)
            {
                m_state = State::Withheld;
                return false;
            }
            m_codes += byte;
            if (++m_countIndex == 16)
            {
                m_tableLeft -= 17;
                m_remaining = m_codes;
                if (m_codes > 0)
                    m_state = State::TableValues;
                else
                    NextTable();
            }
            break;
        case State::Withheld:
            return false;
        default:
            break;
        }
        return true;
    }

    State m_state = State::Start;
    uint8_t m_segment = 0;
    size_t m_fill = 0;
    uint32_t m_length = 0;
    size_t m_remaining = 0;
    int32_t m_tableLeft = 0;
    uint32_t m_codes = 0;
    int m_countIndex = 0;
};

// Passes a source on to stb_image and watches the bytes go by: the first bytes
// tell which reader accepted the image (or hold a BPG header), a PNG's density
// is picked up on the way, and a JPEG's Huffman tables are checked before the
// reader sees them. Nothing needs a second pass, so streams that cannot seek
// are read like any other.
class SniffingSource final : public ImageSource
{
public:
    explicit SniffingSource(ImageSource& inner) : m_inner(inner) {}

    size_t Read(void* buffer, size_t count) override
    {
        if (m_withheld)
            return 0;
        const size_t got = m_inner.Read(buffer, count);
        const size_t passed = m_jpeg.Feed(static_cast<const uint8_t*>(buffer), got);
        m_withheld = passed < got;
        Observe(static_cast<const uint8_t*>(buffer), passed);
        return passed;
    }

    size_t Skip(size_t count) override
    {
        size_t skipped = 0;
        while (skipped < count && !m_withheld)
        {
            const size_t unseen =
                std::min({count - skipped, m_png.SkippableBytes(), m_jpeg.SkippableBytes()});
            if (unseen > 0)
            {
                const size_t moved = m_inner.Skip(unseen);
                m_png.Skipped(moved);
                m_jpeg.Skipped(moved);
                skipped += moved;
                if (moved < unseen)
                    break;
                continue;
            }
            uint8_t scratch[64];
            const size_t got = Read(scratch, std::min(count - skipped, sizeof(scratch)));
            if (got == 0)
                break;
            skipped += got;
        }
        return skipped;
    }

    bool AtEnd() override { return m_withheld || m_inner.AtEnd(); }

    // The format of the reader that accepted the data: its first byte tells
    // them apart (stb_image's JPEG reader accepts only 0xFF there, its PNG
    // reader only the signature, its BMP reader only "BM").
    int32_t Format() const
    {
        if (m_headSize == 0)
            return IMAGE_FORMAT_NONE;
        switch (m_head[0])
        {
        case 0xFF:
            return IMAGE_FORMAT_JPEG;
        case 0x89:
            return IMAGE_FORMAT_PNG;
        case 'B':
            return IMAGE_FORMAT_BMP;
        default:
            return IMAGE_FORMAT_NONE;
        }
    }

    // Reads on from where stb_image stopped until the PNG scan is over (stb
    // reads only the header when telling an image). False for a damaged
    // chunk: a "pHYs" of the wrong size or out-of-range numbers, or a length
    // beyond 31 bits.
    bool FinishPngScan()
    {
        while (m_png.IsScanning())
        {
            const size_t unseen = m_png.SkippableBytes();
            if (unseen > 0)
            {
                if (Skip(unseen) < unseen)
                    break; // the data ended inside a chunk
                continue;
            }
            uint8_t field[16];
            if (Read(field, std::min(m_png.BytesWanted(), sizeof(field))) == 0)
                break; // no image data chunk: no density
        }
        return !m_png.IsInvalid();
    }

    const PngDensityScanner& Png() const { return m_png; }

    // The first kHeadBytes bytes of the data, reading on when stb_image gave
    // up before them. False when the data is shorter.
    bool Head(const uint8_t*& head)
    {
        while (m_headSize < kHeadBytes)
        {
            uint8_t more[kHeadBytes];
            if (Read(more, kHeadBytes - m_headSize) == 0)
                return false;
        }
        head = m_head;
        return true;
    }

    static constexpr size_t kHeadBytes = 16;

private:
    void Observe(const uint8_t* data, size_t count)
    {
        const size_t toHead = std::min(count, kHeadBytes - m_headSize);
        if (toHead > 0)
            std::memcpy(m_head + m_headSize, data, toHead);
        m_headSize += toHead;
        m_png.Feed(data, count);
    }

    ImageSource& m_inner;
    JpegHuffmanGuard m_jpeg;
    bool m_withheld = false;
    PngDensityScanner m_png;
    uint8_t m_head[kHeadBytes] = {};
    size_t m_headSize = 0;
};

// --- BPG header ----------------------------------------------------------------------

constexpr size_t kBpgHeaderBytes = SniffingSource::kHeadBytes;

struct BpgHeader
{
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;
};

// A BPG number: big-endian groups of 7 bits, the top bit set on every byte but
// the last; at most 32 bits, no redundant leading zero group.
bool ReadBpgNumber(const uint8_t*& cursor, const uint8_t* end, uint32_t& value)
{
    uint32_t result = 0;
    for (int index = 0; index < 5 && cursor < end; ++index)
    {
        const uint8_t byte = *cursor++;
        if (index == 0 && byte == 0x80)
            return false;
        if (result > (std::numeric_limits<uint32_t>::max() >> 7))
            return false;
        result = (result << 7) | (byte & 0x7Fu);
        if ((byte & 0x80) == 0)
        {
            value = result;
            return true;
        }
    }
    return false;
}

// The fixed header of a BPG file: the magic, the format flags and the size;
// everything the front end reports fits in its first 16 bytes.
bool ParseBpgHeader(const uint8_t* bytes, BpgHeader& header)
{
    static const uint8_t kMagic[4] = {'B', 'P', 'G', 0xFB};
    if (std::memcmp(bytes, kMagic, 4) != 0)
        return false;
    const unsigned pixelFormat = bytes[4] >> 5;
    const bool alpha1 = (bytes[4] >> 4) & 1;
    const unsigned bitDepth = (bytes[4] & 0x0Fu) + 8;
    const unsigned colourSpace = bytes[5] >> 4;
    const bool alpha2 = (bytes[5] >> 2) & 1;
    if (pixelFormat > 5 || bitDepth > 14 || colourSpace > 4)
        return false;
    const uint8_t* cursor = bytes + 6;
    const uint8_t* end = bytes + kBpgHeaderBytes;
    BpgHeader parsed;
    if (!ReadBpgNumber(cursor, end, parsed.width) || !ReadBpgNumber(cursor, end, parsed.height))
        return false;
    if (parsed.width == 0 || parsed.height == 0)
        return false;
    parsed.hasAlpha = alpha1 || alpha2;
    header = parsed;
    return true;
}

bool ReadBpgHeader(SniffingSource& sniffer, BpgHeader& header)
{
    const uint8_t* bytes = nullptr;
    return sniffer.Head(bytes) && ParseBpgHeader(bytes, header);
}

// --- Front ends ----------------------------------------------------------------------

bool MakeInfo(int32_t format, int64_t width, int64_t height, int32_t channels, int32_t horizontalDensity,
              int32_t verticalDensity, ImageInfo& info)
{
    if (width < 1 || width > kMaxImageDimension || height < 1 || height > kMaxImageDimension)
        return false;
    if (channels < 1 || channels > 4)
        return false;
    ImageInfo made;
    made.format = format;
    made.width = static_cast<int32_t>(width);
    made.height = static_cast<int32_t>(height);
    made.channels = channels;
    made.horizontalDensity = horizontalDensity;
    made.verticalDensity = verticalDensity;
    made.pixelCount = made.width * made.height; // at most 2^28
    made.byteSize = made.pixelCount * channels; // at most 2^30
    info = made;
    return true;
}

// The density of a PNG; other formats have none.
bool Densities(SniffingSource& sniffer, int32_t format, int32_t& horizontal, int32_t& vertical)
{
    horizontal = 0;
    vertical = 0;
    if (format != IMAGE_FORMAT_PNG)
        return true;
    if (!sniffer.FinishPngScan())
        return false; // a damaged chunk before the image data
    horizontal = sniffer.Png().HorizontalDensity();
    vertical = sniffer.Png().VerticalDensity();
    return true;
}

bool TellImage(ImageSource& source, ImageInfo& info)
{
    SniffingSource sniffer(source);
    int width = 0;
    int height = 0;
    int channels = 0;
    if (Internal::StbInfo(sniffer, width, height, channels))
    {
        const int32_t format = sniffer.Format();
        if (format == IMAGE_FORMAT_NONE)
            return false;
        int64_t rows = height;
        if (format == IMAGE_FORMAT_BMP && rows < 0)
            rows = -rows; // stb_image reports a top-down bitmap's height as stored, negative
        int32_t horizontal = 0;
        int32_t vertical = 0;
        if (!Densities(sniffer, format, horizontal, vertical))
            return false;
        return MakeInfo(format, width, rows, channels, horizontal, vertical, info);
    }

    BpgHeader header;
    if (!ReadBpgHeader(sniffer, header))
        return false;
    return MakeInfo(IMAGE_FORMAT_BPG, header.width, header.height, header.hasAlpha ? 4 : 3, 0, 0, info);
}

struct StbPixels
{
    uint8_t* pixels = nullptr;
    ~StbPixels() { Internal::StbFree(pixels); }
};

bool DecodeImageFrom(ImageSource& source, ImageSink& sink, ImageInfo& info, int32_t requestedChannels)
{
    if (requestedChannels < 0 || requestedChannels > 4)
        return false;

    SniffingSource sniffer(source);
    int width = 0;
    int height = 0;
    int channels = 0;
    StbPixels decoded;
    decoded.pixels = Internal::StbLoad(sniffer, width, height, channels, requestedChannels);
    if (decoded.pixels != nullptr)
    {
        const int32_t format = sniffer.Format();
        int32_t horizontal = 0;
        int32_t vertical = 0;
        ImageInfo made;
        if (format == IMAGE_FORMAT_NONE || !Densities(sniffer, format, horizontal, vertical) ||
            !MakeInfo(format, width, height, channels, horizontal, vertical, made))
            return false;
        const size_t outputChannels = requestedChannels != 0 ? requestedChannels : channels;
        const size_t bytes = static_cast<size_t>(made.pixelCount) * outputChannels;
        if (sink.Write(decoded.pixels, bytes) != bytes)
            return false;
        info = made;
        return true;
    }

    // Not a PNG, JPEG or BMP. Name a BPG image, which this platform cannot
    // decode, so that the refusal is not mistaken for damaged data.
    BpgHeader header;
    if (!ReadBpgHeader(sniffer, header))
        return false;
    OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Util::DecodeImage"), 0,
                 "BPG images are not supported on this platform (%u x %u image refused).", header.width,
                 header.height);
    return false;
}
} // namespace

bool GetImageInfo(const void* data, size_t size, ImageInfo& info)
{
    if (data == nullptr || size == 0)
        return false;
    MemorySource source(data, size);
    return TellImage(source, info);
}

bool GetImageInfo(const std::shared_ptr<IStream>& stream, ImageInfo& info)
{
    if (!stream)
        return false;
    StreamSource source(*stream);
    return TellImage(source, info);
}

bool DecodeImage(const void* data, size_t size, ImageOutputBuffer& output, ImageInfo& info,
                 int32_t requestedChannels)
{
    if (data == nullptr || size == 0)
        return false;
    MemorySource source(data, size);
    OutputBufferSink sink(output);
    return DecodeImageFrom(source, sink, info, requestedChannels);
}

bool DecodeImage(const std::shared_ptr<IStream>& stream, ImageOutputBuffer& output, ImageInfo& info,
                 int32_t requestedChannels)
{
    if (!stream)
        return false;
    StreamSource source(*stream);
    OutputBufferSink sink(output);
    return DecodeImageFrom(source, sink, info, requestedChannels);
}

bool DecodeImage(const std::shared_ptr<IStream>& stream, void* area, size_t areaSize, ImageInfo& info,
                 int32_t requestedChannels)
{
    if (!stream || (area == nullptr && areaSize != 0))
        return false;
    StreamSource source(*stream);
    MemoryAreaSink sink(area, areaSize);
    return DecodeImageFrom(source, sink, info, requestedChannels);
}

void SwapRedBlue(uint8_t* pixels, int32_t width, int32_t height, int32_t channels)
{
    if (pixels == nullptr || (channels != 3 && channels != 4) || width <= 0 || height <= 0)
        return;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint8_t* pixel = pixels;
    for (size_t index = 0; index < count; ++index, pixel += channels)
        std::swap(pixel[0], pixel[2]);
}
} // namespace OX_KERNEL_NS::Util
