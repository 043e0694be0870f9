#include "Utilities/ImageDecoder.h"

#include "IO/IStream.h"
#include "Utilities/ImageCodecs.h"
#include "Utilities/Log.h"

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
    // than asked before its end, and the decoders take a short read as the end.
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
// chunk, where a "pHYs" chunk must have come. The density is taken from the
// bytes on their way to the decoder, so no stream is read twice.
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

// Passes a source on to a decoder and watches the bytes go by: the first bytes
// tell the format (or hold a BPG header) and are handed out again once they
// have been looked at, and a PNG's density is picked up on the way. Nothing
// needs a second pass, so streams that cannot seek are read like any other.
class SniffingSource final : public ImageSource
{
public:
    explicit SniffingSource(ImageSource& inner) : m_inner(inner) {}

    size_t Read(void* buffer, size_t count) override
    {
        uint8_t* target = static_cast<uint8_t*>(buffer);
        const size_t replayed = Replay(target, count);
        if (replayed == count)
            return count;
        const size_t got = m_inner.Read(target + replayed, count - replayed);
        Observe(target + replayed, got);
        m_replayed = m_headSize; // what joined the head went out at once
        return replayed + got;
    }

    size_t Skip(size_t count) override
    {
        size_t skipped = Replay(nullptr, count);
        while (skipped < count)
        {
            // Bytes pass unseen only once the head is complete.
            const size_t unseen =
                m_headSize < kHeadBytes ? 0 : std::min(count - skipped, m_png.SkippableBytes());
            if (unseen > 0)
            {
                const size_t moved = m_inner.Skip(unseen);
                m_png.Skipped(moved);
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

    bool AtEnd() override { return m_replayed == m_headSize && m_inner.AtEnd(); }

    // The format that the first bytes name: the JPEG reader accepts only
    // 0xFF there, the PNG reader only the signature, the BMP reader only "BM".
    // The bytes are handed out again by the next reads.
    int32_t PeekFormat()
    {
        static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        const size_t held = Peek(sizeof(kPngSignature));
        if (held >= 1 && m_head[0] == 0xFF)
            return IMAGE_FORMAT_JPEG;
        if (held == sizeof(kPngSignature) && std::memcmp(m_head, kPngSignature, held) == 0)
            return IMAGE_FORMAT_PNG;
        if (held >= 2 && m_head[0] == 'B' && m_head[1] == 'M')
            return IMAGE_FORMAT_BMP;
        return IMAGE_FORMAT_NONE;
    }

    // Reads on from where the decoder stopped until the PNG scan is over
    // (telling reads only the header). False for a damaged chunk: a "pHYs"
    // of the wrong size or out-of-range numbers, or a length beyond 31 bits.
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

    // The first kHeadBytes bytes of the data. False when the data is shorter.
    bool Head(const uint8_t*& head)
    {
        if (Peek(kHeadBytes) < kHeadBytes)
            return false;
        head = m_head;
        return true;
    }

    static constexpr size_t kHeadBytes = 16;

private:
    // Makes the first count bytes (at most kHeadBytes) seen without handing
    // them out; returns how many there are.
    size_t Peek(size_t count)
    {
        while (m_headSize < count)
        {
            uint8_t more[kHeadBytes];
            const size_t got = m_inner.Read(more, count - m_headSize);
            if (got == 0)
                break;
            Observe(more, got);
        }
        return m_headSize;
    }

    // Hands out seen head bytes again (into target unless it is null).
    size_t Replay(uint8_t* target, size_t count)
    {
        const size_t step = std::min(count, m_headSize - m_replayed);
        if (target != nullptr && step > 0)
            std::memcpy(target, m_head + m_replayed, step);
        m_replayed += step;
        return step;
    }

    // Bytes read from the inner source: the head keeps its first bytes.
    void Observe(const uint8_t* data, size_t count)
    {
        const size_t toHead = std::min(count, kHeadBytes - m_headSize);
        if (toHead > 0)
            std::memcpy(m_head + m_headSize, data, toHead);
        m_headSize += toHead;
        m_png.Feed(data, count);
    }

    ImageSource& m_inner;
    PngDensityScanner m_png;
    uint8_t m_head[kHeadBytes] = {};
    size_t m_headSize = 0;
    size_t m_replayed = 0; // head bytes handed out so far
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
    const int32_t format = sniffer.PeekFormat();
    Internal::ImageShape shape;
    bool told = false;
    switch (format)
    {
    case IMAGE_FORMAT_JPEG:
        told = Internal::TellJpeg(sniffer, shape);
        break;
    case IMAGE_FORMAT_PNG:
        told = Internal::TellPng(sniffer, shape);
        break;
    case IMAGE_FORMAT_BMP:
        told = Internal::TellBmp(sniffer, shape);
        break;
    default:
    {
        BpgHeader header;
        if (!ReadBpgHeader(sniffer, header))
            return false;
        return MakeInfo(IMAGE_FORMAT_BPG, header.width, header.height, header.hasAlpha ? 4 : 3, 0, 0, info);
    }
    }
    int32_t horizontal = 0;
    int32_t vertical = 0;
    return told && Densities(sniffer, format, horizontal, vertical) &&
           MakeInfo(format, shape.width, shape.height, shape.channels, horizontal, vertical, info);
}

// A source that lies in memory as a whole also comes as `whole` (else null),
// which spares a JPEG its copy.
bool DecodeImageFrom(ImageSource& source, const uint8_t* whole, size_t wholeSize, ImageSink& sink,
                     ImageInfo& info, int32_t requestedChannels)
{
    if (requestedChannels < 0 || requestedChannels > 4)
        return false;

    SniffingSource sniffer(source);
    const int32_t format = sniffer.PeekFormat();
    Internal::DecodedImage decoded;
    bool done = false;
    switch (format)
    {
    case IMAGE_FORMAT_JPEG:
    {
        std::vector<uint8_t> file;
        if (whole == nullptr && Internal::ReadJpegFile(sniffer, file))
        {
            whole = file.data();
            wholeSize = file.size();
        }
        done = whole != nullptr && Internal::DecodeJpeg(whole, wholeSize, requestedChannels, decoded);
        break;
    }
    case IMAGE_FORMAT_PNG:
        done = Internal::DecodePng(sniffer, requestedChannels, decoded);
        break;
    case IMAGE_FORMAT_BMP:
        done = Internal::DecodeBmp(sniffer, requestedChannels, decoded);
        break;
    default:
    {
        // Not a PNG, JPEG or BMP. Name a BPG image, which this platform
        // cannot decode, so that the refusal is not mistaken for damaged data.
        BpgHeader header;
        if (!ReadBpgHeader(sniffer, header))
            return false;
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Util::DecodeImage"), 0,
                     "BPG images are not supported on this platform (%u x %u image refused).", header.width,
                     header.height);
        return false;
    }
    }
    int32_t horizontal = 0;
    int32_t vertical = 0;
    ImageInfo made;
    if (!done || !Densities(sniffer, format, horizontal, vertical) ||
        !MakeInfo(format, decoded.shape.width, decoded.shape.height, decoded.shape.channels, horizontal,
                  vertical, made))
        return false;
    if (sink.Write(decoded.pixels.get(), decoded.byteSize) != decoded.byteSize)
        return false;
    info = made;
    return true;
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
    return DecodeImageFrom(source, static_cast<const uint8_t*>(data), size, sink, info, requestedChannels);
}

bool DecodeImage(const std::shared_ptr<IStream>& stream, ImageOutputBuffer& output, ImageInfo& info,
                 int32_t requestedChannels)
{
    if (!stream)
        return false;
    StreamSource source(*stream);
    OutputBufferSink sink(output);
    return DecodeImageFrom(source, nullptr, 0, sink, info, requestedChannels);
}

bool DecodeImage(const std::shared_ptr<IStream>& stream, void* area, size_t areaSize, ImageInfo& info,
                 int32_t requestedChannels)
{
    if (!stream || (area == nullptr && areaSize != 0))
        return false;
    StreamSource source(*stream);
    MemoryAreaSink sink(area, areaSize);
    return DecodeImageFrom(source, nullptr, 0, sink, info, requestedChannels);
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
