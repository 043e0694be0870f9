#include "IO/BaseStreamWrapper.h"
#include "IO/DeflateStream.h"
#include "IO/GZipStream.h"
#include "IO/MemoryStream.h"
#include "IO/RangeStream.h"
#include "LogCapture.h"
#include "ZlibDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// Compressible but not trivial: words picked by a fixed pseudo-random sequence.
Bytes Payload(size_t size)
{
    static const char* const kWords[] = {"stream ", "window ", "inflate ", "member ", "lock ", "\n", "0123 "};
    Bytes bytes;
    uint32_t state = 12345;
    while (bytes.size() < size)
    {
        state = state * 1103515245u + 12345u;
        for (const char* c = kWords[(state >> 16) % 7]; *c != 0 && bytes.size() < size; ++c)
            bytes.push_back(uint8_t(*c));
    }
    return bytes;
}

Bytes Compress(const Bytes& data, int windowBits)
{
    return ox::test::ZlibDeflate(data, windowBits);
}

void Append32(Bytes& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

enum GzipFlags : uint8_t
{
    kHeaderCrc = 0x02,
    kExtra = 0x04,
    kName = 0x08,
    kComment = 0x10,
};

// One gzip member with the optional header fields the flags ask for.
Bytes Gzip(const Bytes& data, uint8_t flags)
{
    Bytes member = {0x1F, 0x8B, 8, flags, 0, 0, 0, 0, 0, 3};
    if (flags & kExtra)
        member.insert(member.end(), {6, 0, 'A', 'B', 2, 0, 'x', 'y'});
    if (flags & kName)
        member.insert(member.end(), {'f', '.', 't', 'x', 't', 0});
    if (flags & kComment)
        member.insert(member.end(), {'h', 'i', 0});
    if (flags & kHeaderCrc)
    {
        const uint32_t crc = uint32_t(crc32(0, member.data(), uInt(member.size())));
        member.insert(member.end(), {uint8_t(crc), uint8_t(crc >> 8)});
    }
    const Bytes body = Compress(data, -15);
    member.insert(member.end(), body.begin(), body.end());
    Append32(member, uint32_t(crc32(0, data.data(), uInt(data.size()))));
    Append32(member, uint32_t(data.size()));
    return member;
}

std::shared_ptr<ox::IStream> Memory(const Bytes& bytes, const char* name = "packed")
{
    return ox::Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, name);
}

// A source that counts Close calls, can refuse to seek, hands out at most
// maxRead bytes per read and can report a file position.
class SpySource final : public ox::BaseStreamWrapper
{
public:
    static std::shared_ptr<SpySource> Over(const std::shared_ptr<ox::IStream>& inner, bool seekable = true,
                                           uint32_t maxRead = std::numeric_limits<uint32_t>::max())
    {
        auto spy = std::make_shared<SpySource>();
        spy->Initialize(spy, inner, true, false, seekable);
        spy->maxRead = maxRead;
        return spy;
    }

    void Close() override { ++closes; }
    uint32_t Read(void* destination, uint32_t count) override
    {
        return BaseStreamWrapper::Read(destination, std::min(count, maxRead));
    }
    bool Seek(int32_t offset, int origin) override
    {
        ++seeks;
        return !failSeeks && BaseStreamWrapper::Seek(offset, origin);
    }
    bool Stat(ox::SStreamStat& out) override
    {
        if (!stat)
            return false;
        out = *stat;
        return true;
    }

    int closes = 0;
    int seeks = 0;
    bool failSeeks = false;
    uint32_t maxRead = 0;
    std::optional<ox::SStreamStat> stat;
};

// Reads to the end in pieces of the given size.
Bytes ReadAll(ox::IStream& stream, uint32_t piece = 4096)
{
    Bytes out;
    Bytes buffer(piece);
    while (uint32_t got = stream.Read(buffer.data(), piece))
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    return out;
}

size_t CountErrorsFrom(ox::test::ScopedLogCapture& log, const std::string& function)
{
    size_t count = 0;
    for (const ox::test::LogEntry& entry : log.Entries())
        count += entry.letter == 'e' && entry.function == function;
    return count;
}
} // namespace

// --- Deflate stream -----------------------------------------------------------------

TEST(DeflateStream, InflatesZlibDataInAnyPieceSize)
{
    const Bytes payload = Payload(20000);
    const Bytes packed = Compress(payload, 15);
    for (uint32_t piece : {1u, 7u, 4096u, 5000u, 65536u})
    {
        SCOPED_TRACE(piece);
        auto stream = ox::Util::CreateDeflateStream(Memory(packed), false);
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->GetName(), "packed");
        EXPECT_EQ(ReadAll(*stream, piece), payload);
        EXPECT_TRUE(stream->IsEof());
        EXPECT_FALSE(stream->CanRead());
        EXPECT_FALSE(stream->HasFailed());
        EXPECT_EQ(stream->ReadByte(), -1);
    }
}

TEST(DeflateStream, CopyToMovesTheWholePayload)
{
    const Bytes payload = Payload(9000);
    auto stream = ox::Util::CreateDeflateStream(Memory(Compress(payload, 15)), false);
    auto target = ox::Util::CreateMemoryStream("target");
    ASSERT_TRUE(stream->CopyTo(*target));
    EXPECT_EQ(Bytes(target->GetData(), target->GetData() + target->GetSize()), payload);
}

TEST(DeflateStream, EmptyPayloadEndsCleanlyButAnEmptySourceFails)
{
    auto empty = ox::Util::CreateDeflateStream(Memory(Compress({}, 15)), false);
    uint8_t byte = 0;
    EXPECT_EQ(empty->Read(&byte, 1), 0u);
    EXPECT_TRUE(empty->IsEof());
    EXPECT_FALSE(empty->HasFailed());

    ox::test::ScopedLogCapture log;
    auto nothing = ox::Util::CreateDeflateStream(Memory({}), false);
    ASSERT_TRUE(nothing);
    EXPECT_FALSE(nothing->IsEof());
    EXPECT_EQ(nothing->Read(&byte, 1), 0u);
    EXPECT_TRUE(nothing->IsEof());
    // No zlib stream at all is damaged data, not an empty payload.
    EXPECT_TRUE(nothing->HasFailed());
    EXPECT_EQ(
        log.Count("Failed to inflate packed stream: the data ends before the end of the compressed stream."),
        1u);
}

TEST(DeflateStream, DamagedDataEndsTheStreamWithOneError)
{
    const Bytes payload = Payload(30000);
    const Bytes packed = Compress(payload, 15);
    struct Case
    {
        const char* what;
        Bytes data;
        bool truncated; // what comes out is the payload's start
    };
    Bytes corrupt = packed;
    for (size_t i = packed.size() / 2; i < packed.size() / 2 + 16; ++i)
        corrupt[i] ^= 0x5A;
    Bytes badAdler = packed;
    badAdler.back() ^= 1;
    const Case cases[] = {
        {"truncated", Bytes(packed.begin(), packed.begin() + packed.size() / 2), true},
        {"trailer cut", Bytes(packed.begin(), packed.end() - 2), true},
        {"corrupted body", corrupt, false},
        {"wrong Adler-32", badAdler, true},
        {"raw data without zlib header", Compress(payload, -15), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ox::test::ScopedLogCapture log;
        auto stream = ox::Util::CreateDeflateStream(Memory(c.data), false);
        ASSERT_TRUE(stream);
        const Bytes got = ReadAll(*stream, 1000);
        if (c.truncated)
        {
            EXPECT_TRUE(got.size() <= payload.size() && std::equal(got.begin(), got.end(), payload.begin()));
        }
        EXPECT_TRUE(stream->HasFailed());
        EXPECT_TRUE(stream->IsEof());
        // The failure stays: more reads give nothing and log nothing more.
        EXPECT_EQ(ReadAll(*stream).size(), 0u);
        EXPECT_EQ(CountErrorsFrom(log, "ox::DeflateStream::Read"), 1u);

        // A copy of damaged data does not pass for a whole one.
        auto again = ox::Util::CreateDeflateStream(Memory(c.data), false);
        auto target = ox::Util::CreateMemoryStream("target");
        EXPECT_FALSE(again->CopyTo(*target));
    }
}

TEST(DeflateStream, ClosesTheSourceUnlessLeftOpen)
{
    const Bytes packed = Compress(Payload(100), 15);
    for (bool leaveOpen : {false, true})
    {
        SCOPED_TRACE(leaveOpen);
        auto source = SpySource::Over(Memory(packed));
        auto stream = ox::Util::CreateDeflateStream(source, leaveOpen);
        stream.reset();
        EXPECT_EQ(source->closes, leaveOpen ? 0 : 1);

        stream = ox::Util::CreateDeflateStream(source, leaveOpen);
        source->closes = 0;
        stream->Close();
        uint8_t byte = 0;
        EXPECT_EQ(stream->Read(&byte, 1), 0u);
        EXPECT_TRUE(stream->IsEof());
        stream.reset();
        EXPECT_EQ(source->closes, leaveOpen ? 0 : 1);
    }
    EXPECT_FALSE(ox::Util::CreateDeflateStream(nullptr, false));
}

// --- Gzip stream --------------------------------------------------------------------

TEST(GZipStream, OptionalHeaderFieldsDecodeToTheSameBytes)
{
    const Bytes payload = Payload(12000);
    const uint8_t flagSets[] = {0, kName | kComment, kExtra, kHeaderCrc,
                                kExtra | kName | kComment | kHeaderCrc};
    for (uint8_t flags : flagSets)
    {
        Bytes member = Gzip(payload, flags);
        // A second member, or anything else after the first, is left alone.
        member.insert(member.end(), {0x1F, 0x8B, 8, 0, 'j', 'u', 'n', 'k'});
        // A source that cannot seek and trickles byte by byte, as a download may.
        for (uint32_t maxRead : {1u, 4096u})
        {
            SCOPED_TRACE(testing::Message() << "flags " << int(flags) << " maxRead " << maxRead);
            auto stream = ox::Util::CreateGZipStream(SpySource::Over(Memory(member), false, maxRead), false);
            ASSERT_TRUE(stream);
            EXPECT_EQ(ReadAll(*stream, 3000), payload);
            EXPECT_TRUE(stream->IsEof());
            EXPECT_FALSE(stream->HasFailed());
        }
    }
}

TEST(GZipStream, RefusesHeadersThatAreNotGzipDeflate)
{
    const Bytes good = Gzip(Payload(100), 0);
    struct Case
    {
        const char* what;
        Bytes data;
        const char* reason;
    };
    Bytes method7 = good;
    method7[2] = 7;
    Bytes magic = good;
    magic[1] = 0x8C;
    const Bytes unterminatedName = {0x1F, 0x8B, 8, kName, 0, 0, 0, 0, 0, 3, 'a', 'b'};
    const Bytes shortExtra = {0x1F, 0x8B, 8, kExtra, 0, 0, 0, 0, 0, 3, 200, 0, 1, 2, 3};
    const Bytes cutCrc = {0x1F, 0x8B, 8, kHeaderCrc, 0, 0, 0, 0, 0, 3, 1};
    const Case cases[] = {
        {"method 7", method7, "its compression method is not deflate"},
        {"wrong magic", magic, "it does not start with the gzip signature"},
        {"five bytes", Bytes(good.begin(), good.begin() + 5), "the header is cut short"},
        {"empty", {}, "the header is cut short"},
        {"name without end", unterminatedName, "the header's file name is cut short"},
        {"extra longer than the data", shortExtra, "the header's extra field is cut short"},
        {"header CRC cut", cutCrc, "the header's CRC is cut short"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ox::test::ScopedLogCapture log;
        EXPECT_FALSE(ox::Util::CreateGZipStream(Memory(c.data), false));
        EXPECT_EQ(log.Count(std::string("Failed to read packed stream as gzip: ") + c.reason + "."), 1u);
    }
    EXPECT_FALSE(ox::Util::CreateGZipStream(nullptr, false));
}

TEST(GZipStream, ChecksTheBodyAndTheTrailer)
{
    const Bytes payload = Payload(10000);
    const Bytes good = Gzip(payload, kName);
    const size_t trailer = good.size() - 8;
    auto with = [&](size_t at, uint8_t xorMask)
    {
        Bytes copy = good;
        copy[at] ^= xorMask;
        return copy;
    };
    struct Case
    {
        const char* what;
        Bytes data;
        const char* reason; // null: no failure
    };
    const Case cases[] = {
        {"intact", good, nullptr},
        {"truncated body", Bytes(good.begin(), good.begin() + trailer / 2),
         "the data ends before the end of the compressed stream"},
        {"trailer cut", Bytes(good.begin(), good.end() - 3),
         "the member's CRC-32 and size trailer is missing"},
        {"no trailer", Bytes(good.begin(), good.begin() + trailer),
         "the member's CRC-32 and size trailer is missing"},
        {"wrong CRC", with(trailer + 1, 0x10), "the data does not match the member's CRC-32"},
        {"wrong ISIZE", with(trailer + 4, 0x01), "the data does not match the member's recorded size"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ox::test::ScopedLogCapture log;
        auto stream = ox::Util::CreateGZipStream(Memory(c.data), false);
        ASSERT_TRUE(stream);
        const Bytes got = ReadAll(*stream, 777);
        EXPECT_TRUE(stream->IsEof());
        EXPECT_EQ(stream->HasFailed(), c.reason != nullptr);
        if (c.reason == nullptr)
        {
            EXPECT_EQ(got, payload);
            EXPECT_EQ(CountErrorsFrom(log, "ox::GZipStream::Read"), 0u);
            continue;
        }
        EXPECT_EQ(log.Count(std::string("Failed to inflate packed stream: ") + c.reason + "."), 1u);
        EXPECT_EQ(CountErrorsFrom(log, "ox::GZipStream::Read"), 1u);
    }

    // A corrupted body: whatever zlib says, the stream fails once.
    ox::test::ScopedLogCapture log;
    Bytes corrupt = good;
    for (size_t i = 40; i < 60; ++i)
        corrupt[i] = 0xFF;
    auto stream = ox::Util::CreateGZipStream(Memory(corrupt), false);
    ASSERT_TRUE(stream);
    ReadAll(*stream);
    EXPECT_TRUE(stream->HasFailed());
    EXPECT_EQ(CountErrorsFrom(log, "ox::GZipStream::Read"), 1u);
}

// --- Range stream -------------------------------------------------------------------

namespace
{
Bytes Counting(size_t size)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 7 + i / 251);
    return bytes;
}

Bytes Slice(const Bytes& bytes, size_t offset, size_t length)
{
    return Bytes(bytes.begin() + offset, bytes.begin() + offset + length);
}
} // namespace

TEST(RangeStream, ReadsOnlyItsWindow)
{
    const Bytes data = Counting(100);
    auto source = Memory(data);
    auto range = ox::Util::CreateRangeStream(source, 30, 40, nullptr, true);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->GetSize(), 40u);
    EXPECT_EQ(range->GetName(), "packed");
    EXPECT_EQ(range->GetData(), source->GetData() + 30);

    uint8_t buffer[100];
    ASSERT_EQ(range->Read(buffer, 100), 40u);
    EXPECT_EQ(Bytes(buffer, buffer + 40), Slice(data, 30, 40));
    EXPECT_EQ(range->Read(buffer, 100), 0u);
    EXPECT_EQ(range->ReadByte(), -1);
    EXPECT_TRUE(range->IsEof());
    EXPECT_FALSE(range->CanRead());

    // The source is moved elsewhere between reads: the window finds its place.
    ASSERT_TRUE(range->Seek(-3, ox::STREAM_SEEK_END));
    source->Seek(0, ox::STREAM_SEEK_BEGIN);
    EXPECT_EQ(range->ReadByte(), data[67]);
    EXPECT_EQ(range->Tell(), 38u);
    EXPECT_EQ(range->Write(buffer, 1), 0u);
}

TEST(RangeStream, SeekStaysInsideTheWindow)
{
    auto range = ox::Util::CreateRangeStream(Memory(Counting(100)), 10, 40, nullptr, true);
    struct Case
    {
        int32_t offset;
        int origin;
        bool ok;
        uint32_t position; // after the seek
    };
    const Case cases[] = {
        {40, ox::STREAM_SEEK_BEGIN, true, 40},
        {41, ox::STREAM_SEEK_BEGIN, false, 40},
        {-1, ox::STREAM_SEEK_CURRENT, true, 39},
        {-40, ox::STREAM_SEEK_CURRENT, false, 39},
        {-40, ox::STREAM_SEEK_END, true, 0},
        {-41, ox::STREAM_SEEK_END, false, 0},
        {1, ox::STREAM_SEEK_END, false, 0},
        {5, 3, false, 0},
        {std::numeric_limits<int32_t>::min(), ox::STREAM_SEEK_CURRENT, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.offset << " from " << c.origin);
        EXPECT_EQ(range->Seek(c.offset, c.origin), c.ok);
        EXPECT_EQ(range->Tell(), c.position);
    }
}

TEST(RangeStream, SeeksTheSourceOnlyWhenItHasMoved)
{
    auto spy = SpySource::Over(Memory(Counting(1000)));
    auto range = ox::Util::CreateRangeStream(spy, 100, 500, nullptr, true);
    uint8_t buffer[50];
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(range->Read(buffer, 50), 50u);
    EXPECT_EQ(spy->seeks, 1);

    // A source that cannot get there: nothing is read and the position stays.
    ASSERT_TRUE(range->Seek(0, ox::STREAM_SEEK_BEGIN));
    spy->failSeeks = true;
    EXPECT_EQ(range->Read(buffer, 10), 0u);
    EXPECT_EQ(range->ReadByte(), -1);
    EXPECT_EQ(range->Tell(), 0u);
}

TEST(RangeStream, WindowsSharingOneLockReadTheirOwnBytesFromManyThreads)
{
    const Bytes data = Counting(64 * 1024);
    auto source = Memory(data);
    auto lock = std::make_shared<ox::Mutex>();
    auto first = ox::Util::CreateRangeStream(source, 0, 32 * 1024, lock, true);
    auto second = ox::Util::CreateRangeStream(source, 32 * 1024, 32 * 1024, lock, true);

    // Alternating reads on one thread.
    uint8_t a[10], b[10];
    ASSERT_EQ(first->Read(a, 10), 10u);
    ASSERT_EQ(second->Read(b, 10), 10u);
    EXPECT_EQ(Bytes(a, a + 10), Slice(data, 0, 10));
    EXPECT_EQ(Bytes(b, b + 10), Slice(data, 32 * 1024, 10));
    ASSERT_EQ(first->Read(a, 10), 10u);
    EXPECT_EQ(Bytes(a, a + 10), Slice(data, 10, 10));

    // Many windows, one per thread, read concurrently through the same lock.
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> threads;
    for (uint32_t t = 0; t < 4; ++t)
        threads.emplace_back(
            [&, t]
            {
                const uint32_t offset = t * 16 * 1024 + 13;
                for (int round = 0; round < 20; ++round)
                {
                    auto range = ox::Util::CreateRangeStream(source, offset, 16000, lock, true);
                    if (ReadAll(*range, 97 + t) != Slice(data, offset, 16000))
                        ++mismatches;
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
}

TEST(RangeStream, FactoryRefusesUnusableSourcesAndWindows)
{
    auto source = Memory(Counting(100));
    ox::test::ScopedLogCapture log;
    EXPECT_FALSE(ox::Util::CreateRangeStream(nullptr, 0, 0, nullptr, true));
    EXPECT_FALSE(ox::Util::CreateRangeStream(SpySource::Over(source, false), 0, 10, nullptr, true));
    EXPECT_FALSE(ox::Util::CreateRangeStream(source, 90, 11, nullptr, true));
    EXPECT_FALSE(ox::Util::CreateRangeStream(source, 0xFFFFFFF0u, 0x20, nullptr, true));
    EXPECT_EQ(
        log.Count(
            "Failed to open a window of 11 bytes at 90 of packed stream: the window lies beyond its end."),
        1u);
    EXPECT_TRUE(ox::Util::CreateRangeStream(source, 100, 0, nullptr, true));

    // A memory stream just written sits at its end, yet a window over it reads.
    auto written = ox::Util::CreateMemoryStream("cache");
    const Bytes data = Counting(20);
    written->Write(data.data(), 20);
    auto range = ox::Util::CreateRangeStream(written, 5, 10, nullptr, true);
    ASSERT_TRUE(range);
    EXPECT_TRUE(range->CanRead());
    EXPECT_EQ(ReadAll(*range), Slice(data, 5, 10));
}

TEST(RangeStream, StatShiftsTheSourceRecord)
{
    auto spy = SpySource::Over(Memory(Counting(100)));
    auto range = ox::Util::CreateRangeStream(spy, 10, 20, nullptr, true);
    ox::SStreamStat stat;
    EXPECT_FALSE(range->Stat(stat));
    spy->stat = ox::SStreamStat{"pack.dat", 5, 100};
    ASSERT_TRUE(range->Stat(stat));
    EXPECT_EQ(stat.name, "pack.dat");
    EXPECT_EQ(stat.offset, 15u);
    EXPECT_EQ(stat.size, 20u);
}

TEST(RangeStream, CloseEndsReadingAndClosesTheSourceUnlessLeftOpen)
{
    for (bool leaveOpen : {false, true})
    {
        SCOPED_TRACE(leaveOpen);
        auto spy = SpySource::Over(Memory(Counting(100)));
        auto range = ox::Util::CreateRangeStream(spy, 0, 50, nullptr, leaveOpen);
        range->Close();
        uint8_t byte = 0;
        EXPECT_EQ(range->Read(&byte, 1), 0u);
        EXPECT_EQ(range->ReadByte(), -1);
        EXPECT_FALSE(range->Seek(0, ox::STREAM_SEEK_BEGIN));
        range.reset();
        EXPECT_EQ(spy->closes, leaveOpen ? 0 : 1);

        range = ox::Util::CreateRangeStream(spy, 0, 50, nullptr, leaveOpen);
        spy->closes = 0;
        range.reset();
        EXPECT_EQ(spy->closes, leaveOpen ? 0 : 1);
    }
}
