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

std::shared_ptr<ox::IStream> Memory(const Bytes& bytes)
{
    return ox::Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, "test.zip");
}

Bytes ReadAll(ox::IStream& stream)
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
    ox::zip_stream_istream input(Memory(bytes));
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
    EXPECT_TRUE(ox::ZipArchive::ListEntries(Memory(BuildZip({}, "empty").bytes), entries));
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
    ASSERT_TRUE(ox::ZipArchive::ListEntries(Memory(zip.bytes), entries));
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

    ox::ZipArchive archive(Memory(zip.bytes));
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
        EXPECT_EQ(ReadAll(*copy), items[i].data);
    }
}

TEST(ZipArchive, ADamagedDirectoryLeavesTheArchiveEmpty)
{
    Archive zip = BuildZip({{"a", Text("alpha"), kDeflated}, {"b", Text("beta")}, {"c", Text("gamma")}});
    Patch32(zip.bytes, zip.central[1], 0x02014B51);

    ox::test::ScopedLogCapture log;
    std::vector<ox::ZipArchive::Entry> entries;
    EXPECT_FALSE(ox::ZipArchive::ListEntries(Memory(zip.bytes), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_EQ(
        log.Count("Failed to read the directory of ZIP archive test.zip after 1 entries: it is not a ZIP "
                  "archive or it is damaged."),
        1u);

    ox::ZipArchive archive(Memory(zip.bytes));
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

    ox::ZipArchive archive(Memory(zip.bytes));
    ASSERT_TRUE(archive.IsOpen());
    ox::test::ScopedLogCapture log;
    EXPECT_FALSE(archive.OpenEntry(0));
    EXPECT_EQ(log.Count("Cannot open bad-method in ZIP archive test.zip: its compression method is neither "
                        "stored nor deflated."),
              1u);
    EXPECT_FALSE(archive.OpenEntry(1));
    EXPECT_FALSE(archive.OpenEntry(6));

    auto corrupt = archive.OpenEntry(2);
    ASSERT_TRUE(corrupt);
    ReadAll(*corrupt);
    EXPECT_TRUE(corrupt->HasFailed());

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
        EXPECT_FALSE(archive.ReadEntry(c.index));
        EXPECT_EQ(log.Count("Failed to read " + archive.GetEntries()[c.index].name +
                            " from ZIP archive test.zip: " + c.reason + "."),
                  1u);
    }
}
