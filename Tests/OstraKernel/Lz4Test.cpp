#include "Utilities/Lz4.h"

#include "IO/BaseStream.h"
#include "IO/MemoryStream.h"
#include "LogCapture.h"
#include "Utilities/Deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
using ox::Util::kLZ4StreamBlockSize;

// A stream over a string that behaves like a file or a decoder: readable even
// when empty, memory not exposed, and optionally neither seekable nor sized.
class TestStream final : public ox::BaseStream
{
public:
    TestStream(std::string bytes, bool seekable) : m_bytes(std::move(bytes)), m_seekable(seekable) {}

    std::string m_bytes;
    bool m_seekable;
    bool m_failed = false; // answered by HasFailed once everything was read
    uint32_t m_position = 0;
    std::string m_name = "test";

    uint8_t* GetData() override { return nullptr; }
    void Close() override {}
    uint32_t Read(void* destination, uint32_t count) override
    {
        const uint32_t n = std::min<uint32_t>(count, uint32_t(m_bytes.size()) - m_position);
        m_bytes.copy(static_cast<char*>(destination), n, m_position);
        m_position += n;
        return n;
    }
    uint32_t Write(const void* source, uint32_t count) override
    {
        m_bytes.replace(m_position, count, static_cast<const char*>(source), count);
        m_position += count;
        return count;
    }
    bool Seek(int32_t offset, int origin) override
    {
        const int64_t base = origin == ox::STREAM_SEEK_BEGIN     ? 0
                             : origin == ox::STREAM_SEEK_CURRENT ? m_position
                                                                 : GetSize();
        const int64_t target = base + offset;
        if (!m_seekable || target < 0 || target > int64_t(m_bytes.size()))
            return false;
        m_position = uint32_t(target);
        return true;
    }
    uint32_t Tell() override { return m_seekable ? m_position : 0; }
    bool CanRead() override { return true; }
    bool CanWrite() override { return true; }
    bool IsSeekable() override { return m_seekable; }
    bool SetSize(uint32_t size) override
    {
        m_bytes.resize(size);
        m_position = std::min<uint32_t>(m_position, size);
        return true;
    }
    uint32_t GetSize() override { return m_seekable ? uint32_t(m_bytes.size()) : 0; }
    bool IsDirect() override { return false; }
    bool IsEof() override { return m_position >= m_bytes.size(); }
    const std::string& GetName() override { return m_name; }
    bool Stat(ox::SStreamStat&) override { return false; }
    bool HasFailed() override { return m_failed && IsEof(); }
};

std::shared_ptr<ox::MemoryStream> MemoryFrom(const std::string& bytes, const char* name = "source")
{
    return ox::Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, name);
}

std::string TextContents(ox::IStream& stream)
{
    const uint8_t* data = stream.GetData();
    return data ? std::string(reinterpret_cast<const char*>(data), stream.GetSize()) : std::string();
}

std::string U32(uint32_t value)
{
    const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    return std::string(bytes, 4);
}

uint32_t U32At(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | uint8_t(bytes.at(offset + i));
    return value;
}

std::string Header(uint32_t blockSize, uint32_t total)
{
    return U32(ox::Util::kLZ4StreamMagic) + U32(blockSize) + U32(total);
}

std::string Packed(const std::string& data)
{
    std::string packed(ox::Util::LZ4CompressBound(uint32_t(data.size())), '\0');
    const int32_t size = ox::Util::CompressLZ4Block(data.data(), packed.data(), uint32_t(data.size()),
                                                    uint32_t(packed.size()));
    EXPECT_GT(size, 0);
    packed.resize(size > 0 ? size : 0);
    return packed;
}

// One framed block whose unpacked-size field says `unpackedSize`.
std::string Block(const std::string& data, uint32_t unpackedSize)
{
    const std::string packed = Packed(data);
    return U32(uint32_t(packed.size())) + U32(unpackedSize) + packed;
}

std::string Block(const std::string& data)
{
    return Block(data, uint32_t(data.size()));
}

// Runs of repeated bytes mixed with noise, so blocks pack to varied sizes.
std::string SampleData(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::string data;
    data.reserve(size);
    while (data.size() < size)
    {
        const size_t run = std::min<size_t>(random() % 300 + 1, size - data.size());
        if (random() % 2)
            data.append(run, char(random()));
        else
            for (size_t i = 0; i < run; ++i)
                data.push_back(char(random()));
    }
    return data;
}

std::string Compress(const std::string& data)
{
    auto compressed = ox::Util::CompressStream(MemoryFrom(data), nullptr);
    EXPECT_TRUE(compressed);
    return compressed ? TextContents(*compressed) : std::string();
}
} // namespace

// --- Blocks -------------------------------------------------------------------------------

TEST(Lz4Block, RoundTripsWithBothCoders)
{
    EXPECT_EQ(ox::Util::LZ4CompressBound(0), 16u);
    EXPECT_EQ(ox::Util::LZ4CompressBound(0x40000), 0x40000u + 0x40000u / 255 + 16);

    for (size_t size : {size_t(0), size_t(1), size_t(1000), size_t(kLZ4StreamBlockSize)})
    {
        SCOPED_TRACE(size);
        const std::string data = SampleData(size, uint32_t(size));
        std::string packed(ox::Util::LZ4CompressBound(uint32_t(size)), '\0');
        for (auto coder : {&ox::Util::CompressLZ4Block, &ox::Util::CompressLZ4BlockHC})
        {
            const int32_t packedSize =
                coder(data.data(), packed.data(), uint32_t(size), uint32_t(packed.size()));
            ASSERT_GT(packedSize, 0);
            std::string unpacked(size, '\0');
            EXPECT_EQ(
                ox::Util::DecompressLZ4Block(packed.data(), unpacked.data(), packedSize, uint32_t(size)),
                packedSize);
            EXPECT_EQ(unpacked, data);
        }
    }
}

TEST(Lz4Block, RefusesWhatItCannotDoSafely)
{
    const std::string data = SampleData(1000, 7);
    const std::string packed = Packed(data);
    std::string out(2000, '\0');
    const uint32_t packedSize = uint32_t(packed.size());

    // Sizes that disagree with the block, a cut-off block and a destination
    // too small all fail instead of reading or writing past a buffer.
    EXPECT_LT(ox::Util::DecompressLZ4Block(packed.data(), out.data(), packedSize, 999), 0);
    EXPECT_LT(ox::Util::DecompressLZ4Block(packed.data(), out.data(), packedSize, 1001), 0);
    EXPECT_LT(ox::Util::DecompressLZ4Block(packed.data(), out.data(), packedSize - 1, 1000), 0);
    EXPECT_LT(ox::Util::DecompressLZ4Block(packed.data(), out.data(), 0, 1000), 0);
    EXPECT_EQ(ox::Util::DecompressLZ4Block(packed.data(), out.data(), packedSize, 0x0FFFFFFF), -1);

    std::string small(10, '\0');
    EXPECT_EQ(ox::Util::CompressLZ4Block(data.data(), small.data(), 1000, 10), -1);
    EXPECT_EQ(ox::Util::CompressLZ4BlockHC(data.data(), small.data(), 1000, 10), -1);
    EXPECT_EQ(ox::Util::CompressLZ4Block(data.data(), out.data(), 0x0FFFFFFF, 2000), -1);
    EXPECT_EQ(ox::Util::CompressLZ4BlockHC(data.data(), out.data(), 0x0FFFFFFF, 2000), -1);
}

// --- Streams ------------------------------------------------------------------------------

TEST(Lz4Stream, EmptyReadableSourceGivesTheBareHeader)
{
    auto source = std::make_shared<TestStream>("", true);
    auto compressed = ox::Util::CompressStream(source, nullptr);
    ASSERT_TRUE(compressed);
    EXPECT_EQ(TextContents(*compressed), Header(0x40000, 0));
    EXPECT_EQ(compressed->GetName(), "Compressed test");

    // Decompressing it succeeds and leaves the destination as it was.
    auto destination = ox::Util::CreateMemoryStream(std::string("keep").data(), 4, true, true, "dest");
    ASSERT_TRUE(destination->Seek(2, ox::STREAM_SEEK_BEGIN));
    EXPECT_TRUE(ox::Util::DecompressLZ4Stream(compressed, destination));
    EXPECT_EQ(TextContents(*destination), "keep");
    EXPECT_EQ(destination->Tell(), 2u);
}

TEST(Lz4Stream, CompressRefusesUnusableStreams)
{
    ox::test::ScopedLogCapture log;
    auto data = MemoryFrom("some data");
    auto sink = ox::Util::CreateMemoryStream(nullptr);
    // An empty memory stream cannot be read.
    EXPECT_FALSE(ox::Util::CompressStream(ox::Util::CreateMemoryStream(nullptr), nullptr));
    EXPECT_FALSE(ox::Util::CompressStream(nullptr, nullptr));
    EXPECT_FALSE(ox::Util::CompressLZ4Stream(data, nullptr));
    EXPECT_FALSE(ox::Util::CompressLZ4Stream(data, MemoryFrom("read only")));
    // A decoder's size is unknown; the header would claim 0 bytes.
    EXPECT_FALSE(ox::Util::CompressLZ4Stream(std::make_shared<TestStream>("abc", false), sink));
    // A destination that cannot take the whole stream.
    char buffer[20];
    auto full = ox::Util::CreateMemoryStream(buffer, sizeof(buffer), true, false, "full");
    EXPECT_FALSE(ox::Util::CompressLZ4Stream(MemoryFrom(SampleData(1000, 3)), full));
    for (const ox::test::LogEntry& entry : log.Entries())
        EXPECT_EQ(entry.letter, 'e') << entry.message;
    EXPECT_GE(log.Entries().size(), 6u);
}

TEST(Lz4Stream, OneByteOverABlockGivesTwoBlocks)
{
    const std::string data = SampleData(kLZ4StreamBlockSize + 1, 1);
    const std::string compressed = Compress(data);
    ASSERT_EQ(compressed.substr(0, 12), Header(0x40000, 0x40001));

    const uint32_t firstPacked = U32At(compressed, 12);
    EXPECT_EQ(U32At(compressed, 16), kLZ4StreamBlockSize);
    const size_t second = 20 + firstPacked;
    const uint32_t secondPacked = U32At(compressed, second);
    EXPECT_EQ(U32At(compressed, second + 4), 1u);
    EXPECT_EQ(compressed.size(), second + 8 + secondPacked);

    auto unpacked = ox::Util::DecompressStream(MemoryFrom(compressed), "loaded");
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(TextContents(*unpacked), data);
    EXPECT_EQ(unpacked->GetName(), "loaded");
    EXPECT_EQ(unpacked->Tell(), 0u);
}

TEST(Lz4Stream, RoundTripsThroughEveryPath)
{
    std::mt19937 random(20240611);
    std::vector<size_t> sizes = {1, 4096, kLZ4StreamBlockSize, 3 * kLZ4StreamBlockSize + 17};
    for (int i = 0; i < 4; ++i)
        sizes.push_back(random() % (2 * kLZ4StreamBlockSize));
    for (size_t size : sizes)
    {
        SCOPED_TRACE(size);
        const std::string data = SampleData(size, uint32_t(size));
        const std::string compressed = Compress(data);

        // Into a memory stream's own memory.
        auto direct = ox::Util::DecompressStream(MemoryFrom(compressed), nullptr);
        ASSERT_TRUE(direct);
        EXPECT_EQ(TextContents(*direct), data);
        EXPECT_EQ(direct->GetName(), "Decompressed source");

        // Into a stream without exposed memory, and from a source of unknown size.
        auto file = std::make_shared<TestStream>("", true);
        EXPECT_TRUE(ox::Util::DecompressLZ4Stream(MemoryFrom(compressed), file));
        EXPECT_EQ(file->m_bytes, data);
        EXPECT_EQ(file->Tell(), 0u);
        auto fromDecoder =
            ox::Util::DecompressStream(std::make_shared<TestStream>(compressed, false), nullptr);
        ASSERT_TRUE(fromDecoder);
        EXPECT_EQ(TextContents(*fromDecoder), data);
    }
}

TEST(Lz4Stream, CompressesFromTheSourcePosition)
{
    auto source = MemoryFrom("skipped|kept");
    ASSERT_TRUE(source->Seek(8, ox::STREAM_SEEK_BEGIN));
    auto compressed = ox::Util::CompressStream(source, "named");
    ASSERT_TRUE(compressed);
    EXPECT_EQ(compressed->GetName(), "named");
    EXPECT_EQ(U32At(TextContents(*compressed), 8), 4u);
    EXPECT_EQ(TextContents(*ox::Util::DecompressStream(compressed, nullptr)), "kept");
}

TEST(Lz4Stream, DataWithoutTheMagicPassesThrough)
{
    for (const std::string& data : {std::string("plain hierarchy data"), std::string("four")})
    {
        SCOPED_TRACE(data);
        auto copy = ox::Util::DecompressStream(MemoryFrom(data), nullptr);
        ASSERT_TRUE(copy);
        EXPECT_EQ(TextContents(*copy), data);
        EXPECT_EQ(copy->Tell(), 0u);
    }
    // Only what was read to look for the magic is given back, not more.
    auto source = MemoryFrom("header|body of the file");
    ASSERT_TRUE(source->Seek(7, ox::STREAM_SEEK_BEGIN));
    EXPECT_EQ(TextContents(*ox::Util::DecompressStream(source, nullptr)), "body of the file");
}

TEST(Lz4Stream, PassThroughFailsWhenTheSourceCannotDeliver)
{
    ox::test::ScopedLogCapture log;
    // A decoder cannot seek back over the bytes it has handed out.
    EXPECT_FALSE(ox::Util::DecompressStream(std::make_shared<TestStream>("plain data", false), nullptr));
    EXPECT_EQ(log.Count("test stream is not compressed and cannot be rewound."), 1u);

    // A decoder that met damaged data has delivered only part of it.
    auto damaged = std::make_shared<TestStream>("plain data", true);
    damaged->m_failed = true;
    EXPECT_FALSE(ox::Util::DecompressStream(damaged, nullptr));
    EXPECT_EQ(log.Count("Failed to read test stream."), 1u);
}

TEST(Lz4Stream, DamagedOrInconsistentStreamsFail)
{
    const std::string ten = "0123456789";
    const std::string packedTen = Packed(ten);
    const uint32_t workBuffer = ox::Util::LZ4CompressBound(kLZ4StreamBlockSize);
    const std::string tooLarge = "source stream declares 4294967295 bytes, more than its " +
                                 std::to_string(Block(ten).size()) + " packed bytes can hold.";
    struct Case
    {
        const char* what;
        std::string stream;
        std::string message;
    };
    const Case cases[] = {
        // Fewer than 4 bytes cannot tell plain data from a packed stream.
        {"two bytes", "ab", "source stream holds fewer than 4 bytes."},
        {"the magic's first three bytes", U32(ox::Util::kLZ4StreamMagic).substr(0, 3),
         "source stream holds fewer than 4 bytes."},
        {"cut-off header", U32(ox::Util::kLZ4StreamMagic) + U32(0x40000),
         "source stream ends inside its header."},
        {"block size 0", Header(0, 10) + Block(ten), "source stream has an invalid block size 0."},
        {"block size too big", Header(0x40001, 10) + Block(ten),
         "source stream has an invalid block size 262145."},
        {"packed size over the work buffer",
         Header(0x40000, 10) + U32(workBuffer + 1) + U32(10) + std::string(100, '\0'),
         "Block 0 of source stream packs into 263189 bytes, more than 263188."},
        {"block over the block size", Header(8, 10) + Block(ten),
         "Block 0 of source stream unpacks into 10 bytes; the block size is 8 and 10 bytes remain."},
        {"blocks past the total", Header(0x40000, 15) + Block(ten) + Block(ten),
         "Block 1 of source stream unpacks into 10 bytes; the block size is 262144 and 5 bytes remain."},
        {"unpacked size too small", Header(0x40000, 9) + Block(ten, 9),
         "Block 0 of source stream is damaged."},
        {"unpacked size too large", Header(0x40000, 11) + Block(ten, 11),
         "Block 0 of source stream is damaged."},
        {"damaged packed bytes",
         Header(0x40000, 10) + U32(uint32_t(packedTen.size())) + U32(10) +
             std::string(packedTen.size(), '\xF0'),
         "Block 0 of source stream is damaged."},
        {"cut inside a block", Header(0x40000, 10) + Block(ten).substr(0, 12),
         "source stream ends inside block 0."},
        {"missing last block", Header(0x40000, 20) + Block(ten),
         "source stream ends after 10 of its 20 bytes."},
        {"total no data can hold", Header(0x40000, 0xFFFFFFFF) + Block(ten), tooLarge},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ox::test::ScopedLogCapture log;
        EXPECT_FALSE(ox::Util::DecompressStream(MemoryFrom(c.stream), nullptr));
        auto entry = log.Find(c.message);
        ASSERT_TRUE(entry) << (log.Entries().empty() ? "" : log.Entries().back().message);
        EXPECT_EQ(entry->function, "ox::Util::DecompressLZ4Stream");
        EXPECT_EQ(entry->letter, 'e');
    }

    ox::test::ScopedLogCapture log;
    const auto overWorkBuffer =
        std::find_if(std::begin(cases), std::end(cases),
                     [](const Case& c) { return std::string(c.what) == "packed size over the work buffer"; });
    ASSERT_NE(overWorkBuffer, std::end(cases));
    ox::Util::DecompressStream(MemoryFrom(overWorkBuffer->stream), nullptr);
    EXPECT_EQ(log.Count("ASSERTION FAILED: packedSize <= workBufferSize"), 1u);
}

TEST(Lz4Stream, EmptyTotalSkipsTheBlockSizeCheck)
{
    auto result = ox::Util::DecompressStream(MemoryFrom(Header(0x40001, 0)), nullptr);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetSize(), 0u);
}

// --- Deflate --------------------------------------------------------------------------------

TEST(Deflate, ZlibAndRawFormsInflateBack)
{
    const std::string data = SampleData(100000, 5);
    for (bool raw : {false, true})
    {
        SCOPED_TRACE(raw);
        std::vector<uint8_t> packed = {1, 2, 3};
        ASSERT_TRUE(ox::Util::CompressDeflate(data.data(), data.size(), raw, packed));
        // A zlib header starts with 0x78; bare deflate data has none.
        EXPECT_EQ(packed[0] == 0x78, !raw);

        z_stream stream{};
        ASSERT_EQ(inflateInit2(&stream, raw ? -15 : 15), Z_OK);
        std::string unpacked(data.size() + 1, '\0');
        stream.next_in = packed.data();
        stream.avail_in = uInt(packed.size());
        stream.next_out = reinterpret_cast<Bytef*>(unpacked.data());
        stream.avail_out = uInt(unpacked.size());
        EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
        EXPECT_EQ(stream.avail_in, 0u);
        unpacked.resize(stream.total_out);
        inflateEnd(&stream);
        EXPECT_EQ(unpacked, data);
    }
    std::vector<uint8_t> packed = {1, 2, 3};
    EXPECT_TRUE(ox::Util::CompressDeflate(nullptr, 0, false, packed));
    EXPECT_TRUE(packed.empty());
}
