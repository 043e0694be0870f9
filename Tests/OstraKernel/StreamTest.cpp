#include "IO/BaseStream.h"
#include "IO/BaseStreamWrapper.h"
#include "IO/ByteReader.h"
#include "IO/ByteWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "Utilities/VellGuid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// A stream over a byte vector whose reads can be cut short, whose capacity
// for writes can be limited and which can refuse to seek: the cases a memory
// stream never produces.
class ScriptedStream final : public ox::BaseStream
{
public:
    explicit ScriptedStream(Bytes bytes = {}) : m_bytes(std::move(bytes)) {}

    uint32_t maxReadChunk = std::numeric_limits<uint32_t>::max();
    uint32_t writeCapacity = std::numeric_limits<uint32_t>::max();
    bool seekable = true;
    int closes = 0;
    int reads = 0;

    const Bytes& Bytes_() const { return m_bytes; }

    uint8_t* GetData() override { return nullptr; }
    void Close() override { ++closes; }
    uint32_t Read(void* destination, uint32_t count) override
    {
        ++reads;
        const uint32_t n = std::min({count, maxReadChunk, uint32_t(m_bytes.size()) - m_position});
        std::memcpy(destination, m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    uint32_t Write(const void* source, uint32_t count) override
    {
        const uint32_t n = std::min(count, writeCapacity - uint32_t(m_bytes.size()));
        m_bytes.insert(m_bytes.end(), static_cast<const uint8_t*>(source),
                       static_cast<const uint8_t*>(source) + n);
        return n;
    }
    bool Seek(int32_t offset, int origin) override
    {
        if (!seekable || origin != ox::STREAM_SEEK_CURRENT)
            return false;
        const int64_t target = int64_t(m_position) + offset;
        if (target < 0 || target > int64_t(m_bytes.size()))
            return false;
        m_position = uint32_t(target);
        return true;
    }
    uint32_t Tell() override { return m_position; }
    bool CanRead() override { return m_position < m_bytes.size(); }
    bool CanWrite() override { return true; }
    bool IsSeekable() override { return seekable; }
    bool SetSize(uint32_t) override { return false; }
    uint32_t GetSize() override { return uint32_t(m_bytes.size()); }
    bool IsDirect() override { return false; }
    const std::string& GetName() override { return m_name; }
    bool Stat(ox::SStreamStat&) override { return false; }

private:
    Bytes m_bytes;
    uint32_t m_position = 0;
    std::string m_name = "scripted";
};

std::shared_ptr<ox::MemoryStream> StreamOver(const Bytes& bytes, const char* name = "mem")
{
    return ox::Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), true, true, name);
}

Bytes StreamContents(ox::IStream& stream)
{
    const uint8_t* data = stream.GetData();
    return data ? Bytes(data, data + stream.GetSize()) : Bytes();
}

ox::VELL_GUID SampleGuid()
{
    ox::VELL_GUID guid;
    guid.m_guid.Data1 = 0x04030201;
    guid.m_guid.Data2 = 0x0605;
    guid.m_guid.Data3 = 0x0807;
    for (uint8_t i = 0; i < 8; ++i)
        guid.m_guid.Data4[i] = uint8_t(0x09 + i);
    guid.m_word = 0x14131211;
    return guid;
}

// A string literal must not silently become a bool.
template <typename W>
concept WritesLiteral = requires(W& writer)
{
    writer.Write("text");
};
static_assert(!WritesLiteral<ox::IStreamWriter>);
} // namespace

// --- Factories, lifetime ----------------------------------------------------------

TEST(StreamFactories, RefuseAnEmptyStreamAndKnowThemselves)
{
    EXPECT_EQ(ox::Util::CreateStreamReader(nullptr, false), nullptr);
    EXPECT_EQ(ox::Util::CreateStreamWriter(nullptr, true), nullptr);

    auto stream = ox::Util::CreateMemoryStream();
    auto reader = ox::Util::CreateStreamReader(stream, false);
    auto writer = ox::Util::CreateStreamWriter(stream, false);
    ASSERT_TRUE(reader && writer);
    EXPECT_EQ(reader->GetSelf(), reader);
    EXPECT_EQ(writer->GetSelf(), writer);
    EXPECT_EQ(reader->GetStream(), stream);
    EXPECT_EQ(writer->GetStream(), stream);
}

TEST(StreamFactories, CloseOnDestroyClosesTheStreamOnlyWhenSet)
{
    auto stream = std::make_shared<ScriptedStream>();
    ox::Util::CreateStreamReader(stream, false).reset();
    ox::Util::CreateStreamWriter(stream, false).reset();
    EXPECT_EQ(stream->closes, 0);
    ox::Util::CreateStreamReader(stream, true).reset();
    ox::Util::CreateStreamWriter(stream, true).reset();
    EXPECT_EQ(stream->closes, 2);

    // Close closes at once whatever the flag.
    auto reader = ox::Util::CreateStreamReader(stream, false);
    reader->Close();
    EXPECT_EQ(stream->closes, 3);
}

// --- Fixed-width values -----------------------------------------------------------

// Every kind of typed value once, through either writer.
template <class Writer> uint32_t WriteTypedSample(Writer& writer)
{
    uint32_t produced = 0;
    produced += writer.Write(int8_t{-2});
    produced += writer.Write(int64_t{0x0102030405060708});
    produced += writer.Write(1.0f);
    produced += writer.Write(uint8_t{0xAB});
    produced += writer.Write(uint16_t{0x1234});
    produced += writer.Write(uint32_t{0xDEADBEEF});
    produced += writer.Write(int32_t{-1});
    produced += writer.Write(true);
    produced += writer.Write(SampleGuid());
    return produced;
}

const Bytes kTypedSampleBytes = {0xFE, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F,
                                 0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0xFF, 0xFF, 0xFF, 0xFF, 0x01,
                                 // GUID: Data1, Data2, Data3, Data4, then the fifth word.
                                 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                                 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14};

// Reads the sample back through either reader.
template <class Reader> void ExpectTypedSample(Reader& reader)
{
    int8_t i8 = 0;
    int64_t i64 = 0;
    float f = 0;
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    int32_t i32 = 0;
    bool flag = false;
    ox::VELL_GUID guid;
    EXPECT_EQ(reader.Read(i8), 1u);
    EXPECT_EQ(reader.Read(i64), 8u);
    EXPECT_EQ(reader.Read(f), 4u);
    EXPECT_EQ(reader.Read(u8), 1u);
    EXPECT_EQ(reader.Read(u16), 2u);
    EXPECT_EQ(reader.Read(u32), 4u);
    EXPECT_EQ(reader.Read(i32), 4u);
    EXPECT_EQ(reader.Read(flag), 1u);
    EXPECT_EQ(reader.Read(guid), 20u);
    EXPECT_EQ(i8, -2);
    EXPECT_EQ(i64, 0x0102030405060708);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(u32, 0xDEADBEEF);
    EXPECT_EQ(i32, -1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(std::memcmp(&guid.m_guid.Data4, SampleGuid().m_guid.Data4, 8), 0);
    EXPECT_EQ(guid.m_guid.Data1, 0x04030201u);
    EXPECT_EQ(guid.m_word, 0x14131211u);
    EXPECT_TRUE(reader.IsExhausted());
}

TEST(StreamTyped, EveryValueIsItsLittleEndianBytesAndReadsBack)
{
    auto stream = ox::Util::CreateMemoryStream("typed");
    auto writer = ox::Util::CreateStreamWriter(stream, false);
    EXPECT_EQ(WriteTypedSample(*writer), 1u + 8 + 4 + 1 + 2 + 4 + 4 + 1 + 20);
    EXPECT_EQ(StreamContents(*stream), kTypedSampleBytes);

    ASSERT_TRUE(stream->Seek(0, ox::STREAM_SEEK_BEGIN));
    auto reader = ox::Util::CreateStreamReader(stream, false);
    ExpectTypedSample(*reader);
}

// The in-memory reader and writer keep the streams' layouts.
TEST(ByteReaderWriter, TheSameBytesAsThroughAStream)
{
    ox::ByteWriter writer;
    EXPECT_EQ(WriteTypedSample(writer), uint32_t(kTypedSampleBytes.size()));
    ASSERT_EQ(writer.GetSize(), kTypedSampleBytes.size());
    EXPECT_EQ(Bytes(writer.GetData(), writer.GetData() + writer.GetSize()), kTypedSampleBytes);

    ox::ByteReader reader(writer.GetData(), uint32_t(writer.GetSize()));
    ExpectTypedSample(reader);
}

TEST(ByteReaderWriter, ShortReadTakesWhatIsLeftAndLeavesTheValue)
{
    // Three bytes readable in a larger buffer: the reader never looks past them.
    const uint8_t three[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    ox::ByteReader reader(three, 3);
    uint32_t value = 7;
    EXPECT_EQ(reader.Read(value), 3u);
    EXPECT_EQ(value, 7u);
    EXPECT_TRUE(reader.IsExhausted());
    EXPECT_EQ(reader.Read(value), 0u);

    const Bytes twenty(20, 0xEE);
    ox::ByteReader guidReader(twenty.data(), 19);
    ox::VELL_GUID guid;
    EXPECT_EQ(guidReader.Read(guid), 19u);
    EXPECT_EQ(guid.m_guid.Data1, 0u);
    EXPECT_EQ(guid.m_word, 0u);

    uint8_t copy[4] = {};
    ox::ByteReader partReader(three, 3);
    EXPECT_EQ(partReader.Read(copy, 4), 3u);
    EXPECT_EQ(Bytes(copy, copy + 4), (Bytes{0x11, 0x22, 0x33, 0x00}));
}

TEST(ByteReaderWriter, WriterGrowsTakesPartsOfArraysAndInsertsBytes)
{
    ox::ByteWriter writer;
    const Bytes big(1000, 0x5A);
    EXPECT_EQ(writer.Write(big.data(), uint32_t(big.size())), 1000u);
    const uint8_t head[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(writer.WriteFirst(head, 2), 2u);
    writer.InsertZero(1000);
    ASSERT_EQ(writer.GetSize(), 1003u);
    EXPECT_EQ(Bytes(writer.GetData() + 998, writer.GetData() + 1003), (Bytes{0x5A, 0x5A, 0, 1, 2}));
    writer.Clear();
    EXPECT_TRUE(writer.IsEmpty());
}

TEST(StreamTyped, ShortReadReportsTheBytesThatCameAndLeavesTheValue)
{
    auto reader = ox::Util::CreateStreamReader(StreamOver({0x11, 0x22, 0x33}), false);
    uint32_t value = 7;
    EXPECT_EQ(reader->Read(value), 3u);
    EXPECT_EQ(value, 7u);

    auto guidReader = ox::Util::CreateStreamReader(StreamOver(Bytes(19, 0xEE)), false);
    ox::VELL_GUID guid;
    EXPECT_EQ(guidReader->Read(guid), 19u);
    EXPECT_EQ(guid.m_guid.Data1, 0u);
    EXPECT_EQ(guid.m_word, 0u);
}

TEST(StreamTyped, ValuesAssembleAcrossShortReadsOfADecodingStream)
{
    auto stream = std::make_shared<ScriptedStream>(Bytes{0x78, 0x56, 0x34, 0x12});
    stream->maxReadChunk = 1;
    uint32_t value = 0;
    EXPECT_EQ(ox::Util::CreateStreamReader(stream, false)->Read(value), 4u);
    EXPECT_EQ(value, 0x12345678u);
}

// --- Length-prefixed strings ------------------------------------------------------

TEST(StreamString, EmptyTextIsFourZeroBytes)
{
    auto stream = ox::Util::CreateMemoryStream();
    EXPECT_EQ(ox::Util::CreateStreamWriter(stream, false)->Write(std::string()), 4u);
    EXPECT_EQ(StreamContents(*stream), Bytes(4, 0));
    stream->Seek(0, ox::STREAM_SEEK_BEGIN);
    std::string text = "old";
    EXPECT_EQ(ox::Util::CreateStreamReader(stream, false)->Read(text), 4u);
    EXPECT_EQ(text, "");
}

TEST(StreamString, LongTextRoundTripsThroughManyChunks)
{
    std::string text(5000, '\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char(i * 7);
    auto stream = ox::Util::CreateMemoryStream();
    EXPECT_EQ(ox::Util::CreateStreamWriter(stream, false)->Write(text), 5004u);
    stream->Seek(0, ox::STREAM_SEEK_BEGIN);
    std::string back;
    EXPECT_EQ(ox::Util::CreateStreamReader(stream, false)->Read(back), 5004u);
    EXPECT_EQ(back, text);
}

TEST(StreamString, TruncatedInputKeepsWhatCameAndLogs)
{
    struct Case
    {
        Bytes input;
        uint32_t count;
        std::string text;
        const char* message;
        const char* function;
    };
    const Case cases[] = {
        {{}, 0, "", "Failed to read string length from mem stream.", "ox::BaseStreamReader::Read"},
        {{5, 0}, 2, "", "Failed to read string length from mem stream.", "ox::BaseStreamReader::Read"},
        {{5, 0, 0, 0, 'a', 'b'},
         6,
         "ab",
         "Failed to read string from mem stream.",
         "ox::BaseStreamReader::DoReadString"},
    };
    for (const Case& c : cases)
    {
        ox::test::ScopedLogCapture log;
        std::string text = "old";
        EXPECT_EQ(ox::Util::CreateStreamReader(StreamOver(c.input), false)->Read(text), c.count);
        EXPECT_EQ(text, c.text);
        auto entry = log.Find(c.message);
        ASSERT_NE(entry, nullptr) << c.message;
        EXPECT_EQ(entry->letter, 'e');
        EXPECT_EQ(entry->function, c.function);
    }
}

TEST(StreamString, CorruptHugeLengthFailsWithoutAHugeAllocation)
{
    const Bytes input = {0xFF, 0xFF, 0xFF, 0xFF, 'x', 'y', 'z'};
    {
        ox::test::ScopedLogCapture log;
        std::string text;
        EXPECT_EQ(ox::Util::CreateStreamReader(StreamOver(input), false)->Read(text), 7u);
        EXPECT_EQ(text, "xyz");
        EXPECT_LT(text.capacity(), 4096u);
        EXPECT_EQ(log.Count("Failed to read string from mem stream."), 1u);
    }
    {
        // A stream that cannot tell how much it has left.
        auto stream = std::make_shared<ScriptedStream>(input);
        stream->seekable = false;
        ox::test::ScopedLogCapture log;
        std::string text;
        EXPECT_EQ(ox::Util::CreateStreamReader(stream, false)->Read(text), 7u);
        EXPECT_EQ(text, "xyz");
        EXPECT_LE(text.capacity(), 64u * 1024);
        EXPECT_EQ(log.Count("Failed to read string from scripted stream."), 1u);
    }
}

TEST(StreamString, WriteFailuresAreLoggedWithTheBytesTaken)
{
    struct Case
    {
        uint32_t capacity;
        uint32_t result;
        const char* message;
    };
    const Case cases[] = {
        {2, 2, "Failed to write string length to scripted stream."},
        {6, 6, "Failed to write string to scripted stream."},
    };
    for (const Case& c : cases)
    {
        auto stream = std::make_shared<ScriptedStream>();
        stream->writeCapacity = c.capacity;
        ox::test::ScopedLogCapture log;
        EXPECT_EQ(ox::Util::CreateStreamWriter(stream, false)->Write(std::string("abcd")), c.result);
        auto entry = log.Find(c.message);
        ASSERT_NE(entry, nullptr) << c.message;
        EXPECT_EQ(entry->function, "ox::BaseStreamWriter::Write");
    }
}

// --- Compact-length strings -------------------------------------------------------

TEST(StreamCompactString, ShortestPrefixAndRoundTrip)
{
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 1},     {1, 1},     {127, 1},    {128, 2},
                                                   {16383, 2}, {16384, 3}, {2097152, 4}};
    for (const auto& [length, prefix] : cases)
    {
        const std::string text(length, 'q');
        auto stream = ox::Util::CreateMemoryStream();
        EXPECT_EQ(ox::Util::CreateStreamWriter(stream, false)->WriteCompactString(text), prefix + length);
        EXPECT_EQ(stream->GetSize(), prefix + length);
        stream->Seek(0, ox::STREAM_SEEK_BEGIN);
        std::string back = "old";
        EXPECT_EQ(ox::Util::CreateStreamReader(stream, false)->ReadCompactString(back), prefix + length);
        EXPECT_EQ(back, text) << length;
    }
    auto stream = ox::Util::CreateMemoryStream();
    ox::Util::CreateStreamWriter(stream, false)->WriteCompactString(std::string(128, 'a'));
    EXPECT_EQ(stream->GetData()[0], 0x80);
    EXPECT_EQ(stream->GetData()[1], 0x80);
}

TEST(StreamCompactString, DamagedPrefixes)
{
    {
        // Five leading one bits: five further bytes follow and the length is 0.
        auto reader = ox::Util::CreateStreamReader(StreamOver({0xF8, 1, 2, 3, 4, 5, 'a'}), false);
        std::string text = "old";
        EXPECT_EQ(reader->ReadCompactString(text), 6u);
        EXPECT_EQ(text, "");
        uint8_t next = 0;
        EXPECT_EQ(reader->Read(next), 1u);
        EXPECT_EQ(next, 'a');
    }
    {
        ox::test::ScopedLogCapture log;
        std::string text = "old";
        EXPECT_EQ(ox::Util::CreateStreamReader(StreamOver({}), false)->ReadCompactString(text), 0u);
        EXPECT_EQ(text, "");
        EXPECT_TRUE(log.Entries().empty());
    }
    {
        // The stream ends inside the prefix.
        ox::test::ScopedLogCapture log;
        std::string text = "old";
        EXPECT_EQ(ox::Util::CreateStreamReader(StreamOver({0xC0, 0x01}), false)->ReadCompactString(text), 2u);
        EXPECT_EQ(text, "");
        EXPECT_EQ(log.Count("Failed to read string length from mem stream."), 1u);
    }
    {
        // A five-byte prefix announcing 4 GiB over three bytes.
        ox::test::ScopedLogCapture log;
        std::string text;
        auto reader =
            ox::Util::CreateStreamReader(StreamOver({0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'}), false);
        EXPECT_EQ(reader->ReadCompactString(text), 8u);
        EXPECT_EQ(text, "abc");
        EXPECT_LT(text.capacity(), 4096u);
        EXPECT_EQ(log.Count("Failed to read string from mem stream."), 1u);
    }
}

// --- Text without length, ReadToEnd, Skip -----------------------------------------

TEST(StreamTyped, TextAndRawCarryNoLength)
{
    auto stream = ox::Util::CreateMemoryStream();
    auto writer = ox::Util::CreateStreamWriter(stream, false);
    EXPECT_EQ(writer->WriteText("ab"), 2u);
    EXPECT_EQ(writer->WriteText(nullptr), 0u);
    EXPECT_EQ(writer->WriteRaw(std::string("c\0d", 3)), 3u);
    EXPECT_EQ(StreamContents(*stream), (Bytes{'a', 'b', 'c', 0, 'd'}));
}

TEST(StreamTyped, ReadToEndGathersShortReads)
{
    Bytes input(3000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = uint8_t('a' + i % 26);
    auto stream = std::make_shared<ScriptedStream>(input);
    stream->maxReadChunk = 700;
    const std::string text = ox::Util::CreateStreamReader(stream, false)->ReadToEnd();
    EXPECT_EQ(text, std::string(input.begin(), input.end()));
    EXPECT_EQ(ox::Util::CreateStreamReader(StreamOver({}), false)->ReadToEnd(), "");
}

TEST(StreamTyped, SkipSeeksOrReadsAndDiscards)
{
    {
        auto stream = std::make_shared<ScriptedStream>(Bytes(4500));
        stream->seekable = false;
        stream->maxReadChunk = 1000;
        EXPECT_EQ(ox::Util::CreateStreamReader(stream, false)->Skip(5000), 4500u);
        EXPECT_EQ(stream->Tell(), 4500u);
    }
    auto stream = StreamOver(Bytes(100));
    auto reader = ox::Util::CreateStreamReader(stream, false);
    EXPECT_EQ(reader->Skip(40), 40u);
    EXPECT_EQ(stream->Tell(), 40u);
    EXPECT_EQ(reader->Skip(61), 0u);
    EXPECT_EQ(stream->Tell(), 40u);
    // Counts beyond the signed seek offset must never turn into a backward seek.
    EXPECT_EQ(reader->Skip(0x80000000u), 0u);
    EXPECT_EQ(reader->Skip(0xFFFFFFF0u), 0u);
    EXPECT_EQ(stream->Tell(), 40u);
}

// --- WriteAtPos -------------------------------------------------------------------

TEST(StreamWriteAtPos, OverwritesInPlaceAndKeepsThePosition)
{
    auto stream = ox::Util::CreateMemoryStream();
    auto writer = ox::Util::CreateStreamWriter(stream, false);
    writer->Write(uint32_t{0});
    writer->Write(uint32_t{0xAAAAAAAA});
    const uint8_t patch[2] = {0x01, 0x02};
    EXPECT_EQ(writer->WriteAtPos(patch, 2, 1), 2u);
    EXPECT_EQ(stream->Tell(), 8u);
    EXPECT_EQ(StreamContents(*stream), (Bytes{0, 1, 2, 0, 0xAA, 0xAA, 0xAA, 0xAA}));
}

TEST(StreamWriteAtPos, RefusesWhatCannotSeek)
{
    {
        auto stream = std::make_shared<ScriptedStream>();
        stream->seekable = false;
        ox::test::ScopedLogCapture log;
        EXPECT_EQ(ox::Util::CreateStreamWriter(stream, false)->WriteAtPos("ab", 2, 0), 0u);
        auto entry = log.Find("scripted: Failed to write at position. Stream is not seekable.");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->function, "ox::BaseStreamWriter::WriteAtPos");
        EXPECT_TRUE(stream->Bytes_().empty());
    }
    {
        auto stream = StreamOver(Bytes(4));
        stream->Seek(2, ox::STREAM_SEEK_BEGIN);
        ox::test::ScopedLogCapture log;
        EXPECT_EQ(ox::Util::CreateStreamWriter(stream, false)->WriteAtPos("ab", 2, 5), 0u);
        EXPECT_EQ(log.Count("mem: Failed to write at position. Seek failed."), 1u);
        EXPECT_EQ(stream->Tell(), 2u);
        EXPECT_EQ(StreamContents(*stream), Bytes(4, 0));
    }
}

// --- Copies -----------------------------------------------------------------------

TEST(StreamCopy, CopyToMovesTheRestOfTheSource)
{
    Bytes input(10000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = uint8_t(i);
    auto source = std::make_shared<ScriptedStream>(input);
    source->maxReadChunk = 3000;
    source->Seek(100, ox::STREAM_SEEK_CURRENT);
    auto destination = ox::Util::CreateMemoryStream();
    EXPECT_TRUE(source->CopyTo(*destination));
    EXPECT_EQ(StreamContents(*destination), Bytes(input.begin() + 100, input.end()));

    // Already at the end: true, nothing written.
    const int reads = source->reads;
    EXPECT_TRUE(source->CopyTo(*destination));
    EXPECT_EQ(source->reads, reads);
    EXPECT_EQ(destination->GetSize(), 9900u);
}

TEST(StreamCopy, CopyToReportsAFullDestination)
{
    auto destination = std::make_shared<ScriptedStream>();
    destination->writeCapacity = 5000;
    ox::test::ScopedLogCapture log;
    EXPECT_FALSE(StreamOver(Bytes(9000))->CopyTo(*destination));
    auto entry = log.Find("Failed to write to scripted stream.");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->function, "ox::BaseStream::CopyTo");
}

TEST(StreamCopy, CopyFragmentToCopiesExactlyCount)
{
    auto source = std::make_shared<ScriptedStream>(Bytes(6000, 7));
    auto destination = ox::Util::CreateMemoryStream();
    EXPECT_TRUE(source->CopyFragmentTo(*destination, 0));
    EXPECT_EQ(source->reads, 0);
    EXPECT_TRUE(source->CopyFragmentTo(*destination, 5000));
    EXPECT_EQ(destination->GetSize(), 5000u);
    EXPECT_EQ(source->Tell(), 5000u);

    // The source has 1000 bytes left: they are copied, then the read fails.
    ox::test::ScopedLogCapture log;
    EXPECT_FALSE(source->CopyFragmentTo(*destination, 1500));
    EXPECT_EQ(destination->GetSize(), 6000u);
    auto entry = log.Find("Failed to read from scripted stream.");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->function, "ox::BaseStream::CopyFragmentTo");

    auto full = std::make_shared<ScriptedStream>();
    full->writeCapacity = 10;
    EXPECT_FALSE(StreamOver(Bytes(100))->CopyFragmentTo(*full, 50));
    EXPECT_EQ(log.Count("Failed to write to scripted stream."), 1u);
}

// --- Wrapper ----------------------------------------------------------------------

namespace
{
class TestWrapper final : public ox::BaseStreamWrapper
{
public:
    static std::shared_ptr<TestWrapper> Make(const std::shared_ptr<ox::IStream>& wrapped, bool readable,
                                             bool writable, bool seekable)
    {
        auto wrapper = std::make_shared<TestWrapper>();
        if (!wrapper->Initialize(wrapper, wrapped, readable, writable, seekable))
            return nullptr;
        return wrapper;
    }
};
} // namespace

TEST(StreamWrapper, InitializeNeedsBothPointers)
{
    auto wrapper = std::make_shared<TestWrapper>();
    EXPECT_FALSE(wrapper->Initialize(nullptr, StreamOver({1}), true, true, true));
    EXPECT_FALSE(wrapper->Initialize(wrapper, nullptr, true, true, true));
    // Uninitialised, it answers like an empty stream.
    uint8_t byte = 0;
    EXPECT_EQ(wrapper->Read(&byte, 1), 0u);
    EXPECT_EQ(wrapper->GetSize(), 0u);
    EXPECT_EQ(wrapper->GetName(), "");
    EXPECT_TRUE(wrapper->IsEof());
}

TEST(StreamWrapper, MasksReadingWritingAndSeeking)
{
    auto inner = StreamOver({1, 2, 3, 4}, "inner");
    auto closed = TestWrapper::Make(inner, false, false, false);
    ASSERT_NE(closed, nullptr);
    uint8_t buffer[4] = {};
    EXPECT_EQ(closed->Read(buffer, 4), 0u);
    EXPECT_EQ(closed->ReadByte(), -1);
    EXPECT_EQ(closed->Write(buffer, 4), 0u);
    EXPECT_EQ(closed->WriteByte(9), 0);
    EXPECT_FALSE(closed->Seek(1, ox::STREAM_SEEK_BEGIN));
    EXPECT_FALSE(closed->CanRead());
    EXPECT_FALSE(closed->CanWrite());
    EXPECT_FALSE(closed->IsSeekable());
    auto sink = ox::Util::CreateMemoryStream();
    EXPECT_TRUE(closed->CopyTo(*sink));
    EXPECT_EQ(sink->GetSize(), 0u);
    EXPECT_EQ(StreamContents(*inner), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(inner->Tell(), 0u);

    // Forwarded whatever the flags.
    EXPECT_EQ(closed->GetName(), "inner");
    EXPECT_EQ(closed->GetSize(), 4u);
    EXPECT_EQ(closed->GetData(), inner->GetData());
    EXPECT_TRUE(closed->IsDirect());

    auto open = TestWrapper::Make(inner, true, true, true);
    EXPECT_TRUE(open->CanRead() && open->CanWrite() && open->IsSeekable());
    EXPECT_EQ(open->ReadByte(), 1);
    EXPECT_TRUE(open->Seek(3, ox::STREAM_SEEK_BEGIN));
    EXPECT_EQ(open->Tell(), 3u);
    EXPECT_EQ(open->WriteByte(9), 1);
    EXPECT_TRUE(open->IsEof());
    EXPECT_FALSE(open->CanRead());
    EXPECT_EQ(StreamContents(*inner), (Bytes{1, 2, 3, 9}));

    // The wrapped stream's answer counts as well as the flag.
    auto readOnly = ox::Util::CreateMemoryStream(buffer, 4, false, false, "ro");
    EXPECT_FALSE(TestWrapper::Make(readOnly, true, true, true)->CanWrite());
}
