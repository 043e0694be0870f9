#include "IO/MemoryStream.h"
#include "IO/ZipArchive.h"
#include "LogCapture.h"
#include "ZlibDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Payload(size_t size, uint32_t seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = "abcdefgh \n"[(seed >> 16) % 10];
    }
    return bytes;
}

Bytes RawDeflate(const Bytes& data)
{
    return ox::test::ZlibDeflate(data, -15);
}

void Put16(Bytes& bytes, uint16_t value)
{
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

void Put32(Bytes& bytes, uint32_t value)
{
    Put16(bytes, uint16_t(value));
    Put16(bytes, uint16_t(value >> 16));
}

void Patch16(Bytes& bytes, size_t at, uint16_t value)
{
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}

void Patch32(Bytes& bytes, size_t at, uint32_t value)
{
    Patch16(bytes, at, uint16_t(value));
    Patch16(bytes, at + 2, uint16_t(value >> 16));
}

struct Item
{
    std::string name;
    Bytes data;
    uint16_t method = kStored; // other than 8: the data is stored as it is
};

// A small archive, with where its records lie so tests can damage them.
struct Archive
{
    Bytes bytes;
    std::vector<size_t> local;
    std::vector<size_t> central;
    size_t end = 0;
};

Archive BuildZip(const std::vector<Item>& items, const std::string& comment = "")
{
    Archive zip;
    Bytes& out = zip.bytes;
    std::vector<Bytes> packed;
    for (const Item& item : items)
    {
        packed.push_back(item.method == kDeflated ? RawDeflate(item.data) : item.data);
        zip.local.push_back(out.size());
        Put32(out, 0x04034B50);
        Put16(out, 20);
        Put16(out, 0);
        Put16(out, item.method);
        Put32(out, 0);
        Put32(out, uint32_t(crc32(0, item.data.data(), uInt(item.data.size()))));
        Put32(out, uint32_t(packed.back().size()));
        Put32(out, uint32_t(item.data.size()));
        Put16(out, uint16_t(item.name.size()));
        Put16(out, 4); // an extra field the reader must step over
        out.insert(out.end(), item.name.begin(), item.name.end());
        out.insert(out.end(), {0xFE, 0xCA, 0, 0});
        out.insert(out.end(), packed.back().begin(), packed.back().end());
    }
    const size_t directory = out.size();
    for (size_t i = 0; i < items.size(); ++i)
    {
        zip.central.push_back(out.size());
        Put32(out, 0x02014B50);
        Put16(out, 20);
        Put16(out, 20);
        Put16(out, 0);
        Put16(out, items[i].method);
        Put32(out, 0);
        Put32(out, uint32_t(crc32(0, items[i].data.data(), uInt(items[i].data.size()))));
        Put32(out, uint32_t(packed[i].size()));
        Put32(out, uint32_t(items[i].data.size()));
        Put16(out, uint16_t(items[i].name.size()));
        Put16(out, 0);
        Put16(out, 3); // an entry comment the reader must step over
        Put16(out, 0);
        Put16(out, 0);
        Put32(out, 0);
        Put32(out, uint32_t(zip.local[i]));
        out.insert(out.end(), items[i].name.begin(), items[i].name.end());
        out.insert(out.end(), {'c', 'm', 't'});
    }
    zip.end = out.size();
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, uint16_t(items.size()));
    Put16(out, uint16_t(items.size()));
    Put32(out, uint32_t(zip.end - directory));
    Put32(out, uint32_t(directory));
    Put16(out, uint16_t(comment.size()));
    out.insert(out.end(), comment.begin(), comment.end());
    return zip;
}

std::shared_ptr<ox::IStream> ZipMemory(const Bytes& bytes)
{
    return ox::Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, "test.zip");
}

Bytes ZipReadAll(ox::IStream& stream)
{
    Bytes out;
    uint8_t buffer[1000];
    while (uint32_t got = stream.Read(buffer, sizeof(buffer)))
        out.insert(out.end(), buffer, buffer + got);
    return out;
}

// A directory-reader input whose reads fail from a given offset on.
class FailingInput final : public ox::zip_stream
{
public:
    FailingInput(const Bytes& bytes, size_t failFrom) : m_bytes(bytes), m_failFrom(failFrom) {}
    std::unique_ptr<ox::zip_stream> clone() const override
    {
        return std::make_unique<FailingInput>(m_bytes, m_failFrom);
    }
    uint32_t read(void* destination, uint32_t count) override
    {
        if (m_position >= m_failFrom)
            return 0;
        count = uint32_t(std::min<size_t>(count, m_bytes.size() - m_position));
        std::memcpy(destination, m_bytes.data() + m_position, count);
        m_position += count;
        return count;
    }
    bool seek(uint32_t position) override
    {
        m_position = position;
        return position <= m_bytes.size();
    }
    uint32_t size() override { return uint32_t(m_bytes.size()); }

private:
    Bytes m_bytes;
    size_t m_failFrom;
    size_t m_position = 0;
};

int First(const Bytes& bytes, std::shared_ptr<ox::zip_iterator_t>& iterator)
{
    ox::zip_stream_istream input(ZipMemory(bytes));
    return ox::zip_first(input, iterator);
}
} // namespace

// --- Directory reader ------------------------------------------------------------------

TEST(ZipReader, WalksTheDirectoryEntryByEntry)
{
    const Archive zip =
        BuildZip({{"one.txt", Text("1")}, {"dir/two.txt", Text("22")}, {"three.txt", Text("333")}});
    std::shared_ptr<ox::zip_iterator_t> iterator;
    ASSERT_EQ(First(zip.bytes, iterator), ox::ZIP_OK);
    ASSERT_TRUE(iterator);
    EXPECT_EQ(iterator->name, "one.txt");
    EXPECT_EQ(iterator->data_offset, zip.local[0] + 30 + 7 + 4);
    for (const char* name : {"dir/two.txt", "three.txt"})
    {
        ASSERT_EQ(ox::zip_next(iterator), ox::ZIP_OK);
        ASSERT_TRUE(iterator);
        EXPECT_EQ(iterator->name, name);
    }
    EXPECT_EQ(iterator->uncompressed_size, 3u);
    EXPECT_EQ(ox::zip_next(iterator), ox::ZIP_OK);
    EXPECT_FALSE(iterator);
    EXPECT_EQ(ox::zip_next(iterator), ox::ZIP_ERROR_ARGUMENT);
}

TEST(ZipReader, ResultCodesForDamagedArchives)
{
    const Archive zip = BuildZip({{"a", Text("alpha")}, {"b", Text("beta")}});
    auto damaged = [&](size_t at, uint32_t value, int width)
    {
        Bytes copy = zip.bytes;
        width == 2 ? Patch16(copy, at, uint16_t(value)) : Patch32(copy, at, value);
        return copy;
    };
    const size_t c0 = zip.central[0];
    struct Case
    {
        const char* what;
        Bytes bytes;
        int result;
    };
    const Case cases[] = {
        {"21 bytes", Bytes(21, 0), ox::ZIP_ERROR_FORMAT},
        {"no end record", Payload(100000, 7), ox::ZIP_ERROR_FORMAT},
        {"end record cut", Bytes(zip.bytes.begin(), zip.bytes.end() - 1), ox::ZIP_ERROR_FORMAT},
        {"disk 1", damaged(zip.end + 4, 1, 2), ox::ZIP_ERROR_MULTIDISK},
        {"directory on disk 1", damaged(zip.end + 6, 1, 2), ox::ZIP_ERROR_MULTIDISK},
        {"entries without a directory size", damaged(zip.end + 12, 0, 4), ox::ZIP_ERROR_FORMAT},
        {"directory offset beyond the archive", damaged(zip.end + 16, 0xFFFFFF00u, 4), ox::ZIP_ERROR_FORMAT},
        {"directory size beyond the archive", damaged(zip.end + 12, 0x7FFFFFFFu, 4), ox::ZIP_ERROR_FORMAT},
        {"central signature", damaged(c0, 0x12345678u, 4), ox::ZIP_ERROR_FORMAT},
        {"name longer than the directory", damaged(c0 + 28, 0xFFFF, 2), ox::ZIP_ERROR_FORMAT},
        {"extra longer than the directory", damaged(c0 + 30, 0xFFFF, 2), ox::ZIP_ERROR_FORMAT},
        {"local header beyond the archive", damaged(c0 + 42, uint32_t(zip.bytes.size() - 29), 4),
         ox::ZIP_ERROR_FORMAT},
        {"local header offset overflows", damaged(c0 + 42, 0xFFFFFFF0u, 4), ox::ZIP_ERROR_FORMAT},
        {"local signature", damaged(zip.local[0], 0, 4), ox::ZIP_ERROR_FORMAT},
        {"local extra beyond the archive", damaged(zip.local[0] + 28, 0xFFFF, 2), ox::ZIP_ERROR_FORMAT},
        {"data beyond the archive", damaged(c0 + 20, uint32_t(zip.bytes.size()), 4), ox::ZIP_ERROR_FORMAT},
        {"data size overflows", damaged(c0 + 20, 0xFFFFFFFFu, 4), ox::ZIP_ERROR_FORMAT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::shared_ptr<ox::zip_iterator_t> iterator;
        EXPECT_EQ(First(c.bytes, iterator), c.result);
        EXPECT_FALSE(iterator);
    }

    // A read that fails inside the directory.
    FailingInput failing(zip.bytes, c0);
    std::shared_ptr<ox::zip_iterator_t> iterator;
    EXPECT_EQ(ox::zip_first(failing, iterator), ox::ZIP_ERROR_IO);
    EXPECT_FALSE(iterator);
}

TEST(ZipReader, FindsTheEndRecordBehindAComment)
{
    const Bytes data = Text("payload");
    // A long comment that holds an end-record look-alike pointing at garbage.
    std::string comment(3000, '#');
    const Bytes fake = {0x50, 0x4B, 0x05, 0x06, 0, 0, 0, 0, 1, 0, 1, 0, 46, 0, 0, 0, 3, 0, 0, 0, 10, 0};
    comment.replace(2000, fake.size(), std::string(fake.begin(), fake.end()));
    for (const std::string& text : {std::string(), std::string("short"), comment})
    {
        SCOPED_TRACE(text.size());
        std::shared_ptr<ox::zip_iterator_t> iterator;
        ASSERT_EQ(First(BuildZip({{"x.txt", data}}, text).bytes, iterator), ox::ZIP_OK);
        ASSERT_TRUE(iterator);
        EXPECT_EQ(iterator->name, "x.txt");
    }

    // An archive without entries is a valid, empty archive.
    std::shared_ptr<ox::zip_iterator_t> iterator;
    EXPECT_EQ(First(BuildZip({}).bytes, iterator), ox::ZIP_OK);
    EXPECT_FALSE(iterator);
    std::vector<ox::ZipArchive::Entry> entries;
    EXPECT_TRUE(ox::ZipArchive::ListEntries(ZipMemory(BuildZip({}, "empty").bytes), entries));
    EXPECT_TRUE(entries.empty());
}

TEST(ZipReader, RefusesEntryNamesThatLeaveTheirFolder)
{
    for (const char* name : {"..", "../x", "a/../../x", "a\\..\\b", "a/..", "/etc/passwd", "\\root", "C:/x",
                             "c:x", "data:secret", ""})
    {
        SCOPED_TRACE(name);
        std::shared_ptr<ox::zip_iterator_t> iterator;
        ASSERT_EQ(First(BuildZip({{"ok.txt", Text("1")}, {name, Text("2")}}).bytes, iterator), ox::ZIP_OK);
        EXPECT_EQ(ox::zip_next(iterator), ox::ZIP_ERROR_NAME);
        EXPECT_FALSE(iterator);
    }
    const std::string nul("a\0b", 3);
    std::shared_ptr<ox::zip_iterator_t> iterator;
    EXPECT_EQ(First(BuildZip({{nul, Text("2")}}).bytes, iterator), ox::ZIP_ERROR_NAME);

    for (const char* name : {"a/b.txt", "dir/", "..foo", "a..b/c", "./x", "a/.../b"})
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(First(BuildZip({{name, Text("2")}}).bytes, iterator), ox::ZIP_OK);
        EXPECT_EQ(iterator->name, name);
    }
}

// --- Archive -----------------------------------------------------------------------------

TEST(ZipArchive, ListsAndReadsStoredAndDeflatedEntries)
{
    const std::vector<Item> items = {{"first.txt", Payload(10000, 1), kDeflated},
                                     {"dir/second.bin", Payload(300, 2), kStored},
                                     {"third", Payload(5000, 3), kDeflated}};
    const Archive zip = BuildZip(items, "archive comment");

    std::vector<ox::ZipArchive::Entry> entries;
    ASSERT_TRUE(ox::ZipArchive::ListEntries(ZipMemory(zip.bytes), entries));
    ASSERT_EQ(entries.size(), 3u);
    const bool compressed[] = {true, false, true};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(entries[i].name, items[i].name);
        EXPECT_EQ(entries[i].compressed, compressed[i]);
        EXPECT_EQ(entries[i].uncompressedSize, items[i].data.size());
    }
    EXPECT_EQ(entries[1].compressedSize, 300u);
    EXPECT_LT(entries[0].compressedSize, 10000u);

    ox::ZipArchive archive(ZipMemory(zip.bytes));
    ASSERT_TRUE(archive.IsOpen());
    ASSERT_EQ(archive.GetEntries().size(), 3u);
    // Entry streams of one archive read interleaved, each from its own place.
    std::vector<std::shared_ptr<ox::IStream>> streams;
    for (size_t i = 0; i < 3; ++i)
        streams.push_back(archive.OpenEntry(i));
    std::vector<Bytes> read(3);
    for (bool more = true; more;)
    {
        more = false;
        for (size_t i = 0; i < 3; ++i)
        {
            uint8_t buffer[123];
            const uint32_t got = streams[i]->Read(buffer, sizeof(buffer));
            read[i].insert(read[i].end(), buffer, buffer + got);
            more |= got != 0;
        }
    }
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i], items[i].data);
        EXPECT_FALSE(streams[i]->HasFailed());
        auto copy = archive.ReadEntry(i);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->Tell(), 0u);
        EXPECT_EQ(copy->GetName(), items[i].name);
        EXPECT_EQ(ZipReadAll(*copy), items[i].data);
    }
}

TEST(ZipArchive, ADamagedDirectoryLeavesTheArchiveEmpty)
{
    Archive zip = BuildZip({{"a", Text("alpha"), kDeflated}, {"b", Text("beta")}, {"c", Text("gamma")}});
    Patch32(zip.bytes, zip.central[1], 0x02014B51);

    ox::test::ScopedLogCapture log;
    std::vector<ox::ZipArchive::Entry> entries;
    EXPECT_FALSE(ox::ZipArchive::ListEntries(ZipMemory(zip.bytes), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_EQ(
        log.Count("Failed to read the directory of ZIP archive test.zip after 1 entries: it is not a ZIP "
                  "archive or it is damaged."),
        1u);

    ox::ZipArchive archive(ZipMemory(zip.bytes));
    EXPECT_FALSE(archive.IsOpen());
    EXPECT_TRUE(archive.GetEntries().empty());
    EXPECT_FALSE(archive.OpenEntry(0));
    EXPECT_FALSE(ox::ZipArchive(nullptr).IsOpen());
}

TEST(ZipArchive, EntriesThatCannotBeReadWhole)
{
    const Bytes data = Payload(6000, 9);
    Archive zip = BuildZip({{"bad-method", data, 12},
                            {"stored-sizes-differ", data},
                            {"corrupt", data, kDeflated},
                            {"recorded-too-small", data, kDeflated},
                            {"recorded-too-large", data, kDeflated}});
    // Damage the deflate data of "corrupt" and the recorded sizes of the others.
    const size_t corruptData = zip.local[2] + 30 + 7 + 4;
    for (size_t i = corruptData + 10; i < corruptData + 30; ++i)
        zip.bytes[i] = 0xFF;
    Patch32(zip.bytes, zip.central[1] + 24, uint32_t(data.size() - 1));
    Patch32(zip.bytes, zip.central[3] + 24, uint32_t(data.size() - 1));
    Patch32(zip.bytes, zip.central[4] + 24, uint32_t(data.size() + 1));

    ox::ZipArchive archive(ZipMemory(zip.bytes));
    ASSERT_TRUE(archive.IsOpen());
    ox::test::ScopedLogCapture log;
    EXPECT_FALSE(archive.OpenEntry(0));
    EXPECT_EQ(log.Count("Cannot open bad-method in ZIP archive test.zip: its compression method is neither "
                        "stored nor deflated."),
              1u);
    EXPECT_FALSE(archive.OpenEntry(1));
    EXPECT_FALSE(archive.OpenEntry(6));

    const struct
    {
        size_t index;
        const char* reason;
    } cases[] = {
        {2, "its data is damaged or cut short"},
        {3, "its data is longer than its recorded size"},
        {4, "its data is shorter than its recorded size"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        const std::string message = "Failed to read " + archive.GetEntries()[c.index].name +
                                    " from ZIP archive test.zip: " + c.reason + ".";
        EXPECT_FALSE(archive.ReadEntry(c.index));
        EXPECT_EQ(log.Count(message), 1u);
        // Read as a stream, the entry ends short and says why.
        auto stream = archive.OpenEntry(c.index);
        ASSERT_TRUE(stream);
        EXPECT_LT(ZipReadAll(*stream).size(), archive.GetEntries()[c.index].uncompressedSize);
        EXPECT_TRUE(stream->HasFailed());
        EXPECT_EQ(log.Count(message), 2u);
    }
}

namespace
{
// Made by the zip tool: "note.txt" (the two lines below) deflated at level 6,
// then "raw.txt" ("stored!") stored.
const Bytes kToolArchive = {
    0x50, 0x4B, 0x03, 0x04, 0x14, 0x00, 0x00, 0x00, 0x08, 0x00, 0x37, 0x3F, 0x91, 0x5D, 0x1F, 0x76, 0x86,
    0xAB, 0x4A, 0x00, 0x00, 0x00, 0x53, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x6E, 0x6F, 0x74, 0x65,
    0x2E, 0x74, 0x78, 0x74, 0x1D, 0xCA, 0xCB, 0x0D, 0x80, 0x20, 0x10, 0x05, 0xC0, 0x3B, 0x55, 0xBC, 0x0A,
    0xEC, 0xC2, 0x0E, 0x6C, 0x00, 0xE1, 0x29, 0x1B, 0xF9, 0x24, 0xBB, 0x84, 0x84, 0xEE, 0x45, 0x8F, 0x93,
    0xCC, 0x91, 0x08, 0xD6, 0x5B, 0x2A, 0xA1, 0xF4, 0xD1, 0x16, 0xBA, 0x0A, 0x0D, 0x97, 0xB6, 0x02, 0xAF,
    0x21, 0xC9, 0x58, 0x2A, 0x3E, 0x12, 0xE7, 0xFC, 0x4E, 0x46, 0x6F, 0x2D, 0xDB, 0xE6, 0xF6, 0x41, 0x9D,
    0xFF, 0x9F, 0x10, 0x43, 0x48, 0x0C, 0x0F, 0xE3, 0xE6, 0x5E, 0x50, 0x4B, 0x03, 0x04, 0x0A, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x37, 0x3F, 0x91, 0x5D, 0xA2, 0x65, 0xEF, 0x09, 0x07, 0x00, 0x00, 0x00, 0x07, 0x00,
    0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x72, 0x61, 0x77, 0x2E, 0x74, 0x78, 0x74, 0x73, 0x74, 0x6F, 0x72,
    0x65, 0x64, 0x21, 0x50, 0x4B, 0x01, 0x02, 0x1E, 0x03, 0x14, 0x00, 0x00, 0x00, 0x08, 0x00, 0x37, 0x3F,
    0x91, 0x5D, 0x1F, 0x76, 0x86, 0xAB, 0x4A, 0x00, 0x00, 0x00, 0x53, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xA4, 0x81, 0x00, 0x00, 0x00, 0x00, 0x6E, 0x6F,
    0x74, 0x65, 0x2E, 0x74, 0x78, 0x74, 0x50, 0x4B, 0x01, 0x02, 0x1E, 0x03, 0x0A, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x37, 0x3F, 0x91, 0x5D, 0xA2, 0x65, 0xEF, 0x09, 0x07, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,
    0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA4, 0x81, 0x70, 0x00, 0x00,
    0x00, 0x72, 0x61, 0x77, 0x2E, 0x74, 0x78, 0x74, 0x50, 0x4B, 0x05, 0x06, 0x00, 0x00, 0x00, 0x00, 0x02,
    0x00, 0x02, 0x00, 0x6B, 0x00, 0x00, 0x00, 0x9C, 0x00, 0x00, 0x00, 0x00, 0x00,
};
const std::string kNote =
    "The engine reads entries from archives made by real tools.\nEvery entry is checked.\n";
constexpr size_t kNoteData = 38;     // where note.txt's deflate data starts
constexpr size_t kRawData = 149;     // where raw.txt's bytes start
constexpr size_t kRawCentral = 0xD2; // raw.txt's central header

// Made by the zip tool with a password: "raw.txt" stored and encrypted, its
// sizes and CRC-32 in a data descriptor after the data.
const Bytes kEncryptedArchive = {
    0x50, 0x4B, 0x03, 0x04, 0x0A, 0x00, 0x09, 0x00, 0x00, 0x00, 0x37, 0x3F, 0x91, 0x5D, 0xA2, 0x65, 0xEF,
    0x09, 0x13, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x72, 0x61, 0x77, 0x2E,
    0x74, 0x78, 0x74, 0xD9, 0x4C, 0x15, 0xD6, 0x8F, 0x67, 0x56, 0x92, 0xB3, 0xEC, 0x8D, 0xDE, 0x92, 0xF0,
    0xF6, 0x0B, 0x21, 0x06, 0x16, 0x50, 0x4B, 0x07, 0x08, 0xA2, 0x65, 0xEF, 0x09, 0x13, 0x00, 0x00, 0x00,
    0x07, 0x00, 0x00, 0x00, 0x50, 0x4B, 0x01, 0x02, 0x1E, 0x03, 0x0A, 0x00, 0x09, 0x00, 0x00, 0x00, 0x37,
    0x3F, 0x91, 0x5D, 0xA2, 0x65, 0xEF, 0x09, 0x13, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x07, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xA4, 0x81, 0x00, 0x00, 0x00, 0x00, 0x72,
    0x61, 0x77, 0x2E, 0x74, 0x78, 0x74, 0x50, 0x4B, 0x05, 0x06, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
    0x00, 0x35, 0x00, 0x00, 0x00, 0x48, 0x00, 0x00, 0x00, 0x00, 0x00,
};
} // namespace

TEST(ZipArchive, RefusesEntriesWhoseCrc32DoesNotMatch)
{
    {
        ox::ZipArchive intact(ZipMemory(kToolArchive));
        ASSERT_EQ(intact.GetEntries().size(), 2u);
        auto note = intact.ReadEntry(0);
        auto raw = intact.ReadEntry(1);
        ASSERT_TRUE(note && raw);
        EXPECT_EQ(ZipReadAll(*note), Text(kNote));
        EXPECT_EQ(ZipReadAll(*raw), Text("stored!"));
    }

    const Bytes large = Payload(10000, 4);
    const Archive built = BuildZip({{"large.bin", large}, {"large.txt", large, kDeflated}});
    auto flipped = [](Bytes bytes, size_t at)
    {
        bytes[at] ^= 1;
        return bytes;
    };
    auto wrongCrc = [](Bytes bytes, size_t central)
    {
        Patch32(bytes, central + 16, 0x12345678);
        return bytes;
    };
    struct Case
    {
        const char* what;
        Bytes bytes;
        size_t damaged; // the other entry stays readable
    };
    const Case cases[] = {
        // The first two are what the zip tool's own test reports as "bad CRC".
        {"a byte of deflated data", flipped(kToolArchive, kNoteData + 42), 0},
        {"a byte of stored data", flipped(kToolArchive, kRawData + 3), 1},
        {"the recorded CRC-32 of a stored entry", wrongCrc(kToolArchive, kRawCentral), 1},
        {"a byte in the middle of a large stored entry",
         flipped(built.bytes, built.local[0] + 30 + 9 + 4 + 5000), 0},
        {"the recorded CRC-32 of a large deflated entry", wrongCrc(built.bytes, built.central[1]), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ox::ZipArchive archive(ZipMemory(c.bytes));
        ASSERT_EQ(archive.GetEntries().size(), 2u);
        const ox::ZipArchive::Entry& entry = archive.GetEntries()[c.damaged];
        const std::string message = "Failed to read " + entry.name +
                                    " from ZIP archive test.zip: its data does not match its CRC-32.";
        ox::test::ScopedLogCapture log;
        EXPECT_FALSE(archive.ReadEntry(c.damaged));
        EXPECT_EQ(log.Count(message), 1u);
        EXPECT_TRUE(archive.ReadEntry(1 - c.damaged));

        // Streamed, the read that reaches the end hands out nothing and fails.
        auto stream = archive.OpenEntry(c.damaged);
        ASSERT_TRUE(stream);
        EXPECT_LT(ZipReadAll(*stream).size(), entry.uncompressedSize);
        EXPECT_TRUE(stream->HasFailed());
        EXPECT_TRUE(stream->IsEof());
        EXPECT_EQ(log.Count(message), 2u);

        // A stored entry's first seek checks the whole entry.
        if (!entry.compressed)
        {
            auto seeking = archive.OpenEntry(c.damaged);
            EXPECT_FALSE(seeking->Seek(1, ox::STREAM_SEEK_BEGIN));
            EXPECT_TRUE(seeking->HasFailed());
            uint8_t byte = 0;
            EXPECT_EQ(seeking->Read(&byte, 1), 0u);
        }
    }

    // An intact stored entry seeks freely once checked.
    ox::ZipArchive archive(ZipMemory(kToolArchive));
    auto raw = archive.OpenEntry(1);
    ASSERT_TRUE(raw && raw->IsSeekable());
    uint8_t first[2] = {};
    ASSERT_EQ(raw->Read(first, 2), 2u);
    ASSERT_TRUE(raw->Seek(1, ox::STREAM_SEEK_CURRENT));
    EXPECT_EQ(raw->Tell(), 3u);
    EXPECT_EQ(ZipReadAll(*raw), Text("red!"));
    ASSERT_TRUE(raw->Seek(-7, ox::STREAM_SEEK_END));
    EXPECT_EQ(ZipReadAll(*raw), Text("stored!"));
    EXPECT_FALSE(raw->HasFailed());
    EXPECT_FALSE(archive.OpenEntry(0)->IsSeekable());
}

TEST(ZipArchive, RefusesEncryptedEntries)
{
    // A deflated entry whose flag alone says encrypted is refused for that
    // reason, not for its method or sizes.
    Archive flagged = BuildZip({{"plain", Text("plain")}, {"secret.txt", Text("secret"), kDeflated}});
    Patch16(flagged.bytes, flagged.central[1] + 8, 1);
    const struct
    {
        const char* what;
        Bytes bytes;
        size_t index;
    } cases[] = {{"made by the zip tool", kEncryptedArchive, 0}, {"flag bit 0", flagged.bytes, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ox::ZipArchive archive(ZipMemory(c.bytes));
        ASSERT_TRUE(archive.IsOpen());
        const ox::ZipArchive::Entry& entry = archive.GetEntries()[c.index];
        EXPECT_TRUE(entry.IsEncrypted());
        ox::test::ScopedLogCapture log;
        EXPECT_FALSE(archive.OpenEntry(c.index));
        EXPECT_FALSE(archive.ReadEntry(c.index));
        EXPECT_EQ(
            log.Count("Cannot open " + entry.name +
                      " in ZIP archive test.zip: it is encrypted, and encrypted entries are not supported."),
            2u);
        EXPECT_EQ(log.Entries().size(), 2u);
    }
    EXPECT_TRUE(ox::ZipArchive(ZipMemory(flagged.bytes)).ReadEntry(0));
}
