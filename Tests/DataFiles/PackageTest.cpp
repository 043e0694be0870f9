#include "FileSystem/FileDescMap.h"
#include "FileSystem/PackageCreator.h"
#include "FileSystem/PackageFileStream.h"
#include "FileSystem/PackageFormat.h"
#include "FileSystem/PackageLoader.h"
#include "IO/FileStream.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace ox;

namespace
{
using Bytes = std::vector<uint8_t>;

struct SPackageFile
{
    std::string m_Name;
    std::string m_Content;
};

std::shared_ptr<IStream> Source(const SPackageFile& file)
{
    return Util::CreateMemoryStream(file.m_Content.data(), uint32_t(file.m_Content.size()), false, true,
                                    file.m_Name.c_str());
}

// Deterministic bytes that are not all alike, so misplaced reads show.
std::string Pattern(size_t size, uint32_t seed)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        text[i] = char(seed >> 16);
    }
    return text;
}

// A package written by our creator into memory.
Bytes BuildPackage(const std::vector<SPackageFile>& files, bool scramble, bool checksum,
                   EPackageLayout layout = PACKAGE_LAYOUT_SEQUENTIAL)
{
    auto output = Util::CreateMemoryStream("package");
    auto creator = CPackageCreator::Create(output, scramble, checksum, layout);
    EXPECT_TRUE(creator);
    if (!creator)
        return {};
    for (const SPackageFile& file : files)
        EXPECT_TRUE(creator->AddFile(Source(file))) << file.m_Name;
    EXPECT_TRUE(creator->SavePackage());
    const uint8_t* data = output->GetData();
    return data ? Bytes(data, data + output->GetSize()) : Bytes{};
}

std::shared_ptr<CPackageLoader> OpenBytes(const Bytes& bytes, bool verify, const std::string& path = "mem")
{
    auto stream = Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, path.c_str());
    return CPackageLoader::Open(stream, path, verify);
}

bool VerifyBytes(const Bytes& bytes)
{
    auto stream = Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, true, "mem");
    return CPackageLoader::Verify(*stream);
}

std::string ReadAll(IStream& stream)
{
    std::string text;
    char buffer[4096];
    while (uint32_t count = stream.Read(buffer, sizeof(buffer)))
        text.append(buffer, count);
    return text;
}

std::string ReadMapped(const CFileDescMap& map, const std::string& name)
{
    SFileDesc desc;
    if (!map.Find(name, desc))
        return "<not mapped>";
    auto stream = CPackageFileStream::Open(desc);
    return stream ? ReadAll(*stream) : "<no stream>";
}

// Rewrites the trailer of a package.
void SetTrailer(Bytes& bytes, uint32_t value, uint32_t start)
{
    Vlq::WriteU32(bytes.data() + bytes.size() - 8, value);
    Vlq::WriteU32(bytes.data() + bytes.size() - 4, start);
}

uint32_t CheckOf(const Bytes& bytes, uint32_t start)
{
    Vlq::CPackageCheck check(start);
    check.Update(bytes.data(), bytes.size() - Vlq::kTrailerSize);
    return check.GetValue();
}

Bytes ReadFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PackageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-vlq-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    // The package's path without extension in the temporary folder.
    std::string PathOf(const std::string& name) const { return (m_Root / name).string(); }

    bool WritePackage(const std::string& name, const std::vector<SPackageFile>& files, bool scramble,
                      bool checksum, EPackageLayout layout = PACKAGE_LAYOUT_SEQUENTIAL)
    {
        auto creator = CPackageCreator::Create(PathOf(name) + ".vlq", scramble, checksum, layout);
        if (!creator)
            return false;
        for (const SPackageFile& file : files)
        {
            if (!creator->AddFile(Source(file)))
                return false;
        }
        return creator->SavePackage();
    }

    fs::path m_Root;
};

// Every layout, with and without scrambling and the check value, reads back
// byte for byte through the file map and package file streams.
TEST_F(PackageTest, EveryKindOfPackageReadsBackByteExact)
{
    const std::vector<SPackageFile> files = {
        {"a.txt", "alpha"}, {"Big.BIN", Pattern(300 * 1024 + 7, 1)}, {"empty.dat", ""}};
    for (EPackageLayout layout : {PACKAGE_LAYOUT_SEQUENTIAL, PACKAGE_LAYOUT_INDEXED})
        for (bool scramble : {false, true})
            for (bool checksum : {false, true})
            {
                SCOPED_TRACE(testing::Message()
                             << "layout " << layout << " scramble " << scramble << " checksum " << checksum);
                const std::string name =
                    "pack" + std::to_string(layout) + std::to_string(scramble) + std::to_string(checksum);
                ASSERT_TRUE(WritePackage(name, files, scramble, checksum, layout));

                auto package = CPackageLoader::Open(PathOf(name), true);
                ASSERT_TRUE(package);
                EXPECT_EQ(package->IsScrambled(), scramble);
                ASSERT_EQ(package->GetEntries().size(), files.size());

                CFileDescMap map;
                package->AddToFileMap(map);
                EXPECT_EQ(map.GetCount(), files.size());
                for (const SPackageFile& file : files)
                    EXPECT_EQ(ReadMapped(map, file.m_Name), file.m_Content) << file.m_Name;
                EXPECT_EQ(ReadMapped(map, "big.bin"), files[1].m_Content);
            }
}

TEST_F(PackageTest, SequentialLayoutIsByteExact)
{
    const Bytes bytes = BuildPackage(
        {{"textures/ui/button.png", std::string(10, 'x')}, {"sounds\\click.ogg", std::string(20, 'y')}},
        false, false);
    ASSERT_EQ(bytes.size(), 834u);
    EXPECT_EQ(0, std::memcmp(bytes.data(),
                             "vlq\0"
                             "1.0\0"
                             "\0\0\0\0"
                             "Paczka danych VELL\0",
                             31));
    EXPECT_EQ(Vlq::ReadU32(&bytes[8]), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[268])), "button.png");
    EXPECT_EQ(Vlq::ReadU32(&bytes[268 + 256]), 532u);
    EXPECT_EQ(Vlq::ReadU32(&bytes[268 + 260]), 10u);
    EXPECT_EQ(bytes[532], 'x');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[542])), "click.ogg");
    EXPECT_EQ(Vlq::ReadU32(&bytes[542 + 256]), 806u);
    EXPECT_EQ(Vlq::ReadU32(&bytes[542 + 260]), 20u);
    const Bytes trailer(bytes.end() - 8, bytes.end());
    EXPECT_EQ(trailer, (Bytes{0xED, 0xFE, 0xCE, 0xFA, 0xEF, 0xBE, 0xAD, 0xDE}));

    auto package = OpenBytes(bytes, true);
    ASSERT_TRUE(package);
    ASSERT_EQ(package->GetEntries().size(), 2u);
    EXPECT_EQ(package->GetEntries()[0].m_Offset, 532u);
    EXPECT_EQ(package->GetEntries()[1].m_Path, "click.ogg");
}

TEST_F(PackageTest, IndexedLayoutIsByteExact)
{
    const Bytes bytes = BuildPackage({{"a", std::string(10, 'x')}, {"b", std::string(20, 'y')}}, false, false,
                                     PACKAGE_LAYOUT_INDEXED);
    ASSERT_EQ(bytes.size(), 268u + 2 * 264 + 30 + 8);
    EXPECT_EQ(Vlq::ReadU32(&bytes[8]), 2u);
    EXPECT_EQ(Vlq::ReadU32(&bytes[268 + 256]), 796u);
    EXPECT_EQ(Vlq::ReadU32(&bytes[532 + 256]), 806u);
    EXPECT_EQ(bytes[796], 'x');
    EXPECT_EQ(bytes[806], 'y');
}

TEST_F(PackageTest, ScrambledPackageStoresNothingInTheClearButTheTrailer)
{
    const std::string secret = "plain text that must not show";
    const Bytes bytes = BuildPackage({{"secret.txt", secret}}, true, false);
    const std::string stored(bytes.begin(), bytes.end());
    EXPECT_EQ(stored.find("vlq"), std::string::npos);
    EXPECT_EQ(stored.find("secret.txt"), std::string::npos);
    EXPECT_EQ(stored.find(secret), std::string::npos);
    EXPECT_EQ(Vlq::ReadU32(&bytes[bytes.size() - 8]), Vlq::kNoCheckValue);
}

TEST_F(PackageTest, EmptyPackageLoadsAndMapsNothing)
{
    for (bool checksum : {false, true})
    {
        const Bytes bytes = BuildPackage({}, false, checksum);
        ASSERT_EQ(bytes.size(), 276u);
        auto package = OpenBytes(bytes, true);
        ASSERT_TRUE(package);
        CFileDescMap map;
        package->AddToFileMap(map);
        EXPECT_EQ(map.GetCount(), 0u);
    }
}

TEST_F(PackageTest, AnyFlippedByteFailsVerify)
{
    for (bool scramble : {false, true})
    {
        const Bytes good = BuildPackage({{"a.txt", "alpha"}, {"b.txt", Pattern(1000, 2)}}, scramble, true);
        ASSERT_TRUE(VerifyBytes(good));
        // Header, description, entry path, entry offset, data, both trailer
        // words. (Only the start position's low byte: any start above 19
        // reads as 19, so a damaged high byte of a start of 19 goes unseen.)
        for (size_t at : {size_t(0), size_t(20), size_t(270), size_t(268 + 257), size_t(600), good.size() - 8,
                          good.size() - 4})
        {
            Bytes bad = good;
            bad[at] ^= 0x01;
            EXPECT_FALSE(VerifyBytes(bad)) << "byte " << at << " scramble " << scramble;
        }
    }
}

TEST_F(PackageTest, NoCheckMarkerPassesWhateverTheContent)
{
    Bytes bytes = BuildPackage({{"a.txt", "alpha"}}, false, false);
    bytes[533] ^= 0xFF; // inside the data
    EXPECT_TRUE(VerifyBytes(bytes));
    EXPECT_TRUE(VerifyBytes(Bytes{0xED, 0xFE, 0xCE, 0xFA, 0xEF, 0xBE, 0xAD, 0xDE}));
    EXPECT_FALSE(VerifyBytes(Bytes{0xED, 0xFE, 0xCE}));
}

TEST_F(PackageTest, StoredStartPositionAboveNineteenReadsAsNineteen)
{
    Bytes bytes = BuildPackage({{"a.txt", Pattern(100, 3)}}, false, true);
    SetTrailer(bytes, CheckOf(bytes, 19), 25);
    EXPECT_TRUE(VerifyBytes(bytes));
    SetTrailer(bytes, CheckOf(bytes, 0), 25);
    EXPECT_FALSE(VerifyBytes(bytes));
    SetTrailer(bytes, CheckOf(bytes, 7), 7);
    EXPECT_TRUE(VerifyBytes(bytes));
}

TEST_F(PackageTest, CorruptedPackageIsRefusedFromDisk)
{
    ASSERT_TRUE(WritePackage("save", {{"state.bin", Pattern(500, 4)}}, false, true));
    const fs::path file = PathOf("save") + ".vlq";
    Bytes bytes = ReadFileBytes(file);
    bytes[700] ^= 0x10;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    test::ScopedLogCapture log;
    EXPECT_FALSE(CPackageLoader::Open(PathOf("save"), true));
    EXPECT_EQ(log.Count("Package is corrupted: " + PathOf("save")), 1u);
    // Without verification the damage is not seen: the layout is intact.
    EXPECT_TRUE(CPackageLoader::Open(PathOf("save"), false));
}

TEST_F(PackageTest, MissingPackageFailsToOpen)
{
    test::ScopedLogCapture log;
    EXPECT_FALSE(CPackageLoader::Open(PathOf("nothing"), false));
    EXPECT_EQ(log.Count("Failed to open package: " + PathOf("nothing")), 1u);
}

// Damaged headers, counts, paths and offsets never lead a read outside the
// file: each package is refused as corrupted.
TEST_F(PackageTest, DamagedIndexIsRefused)
{
    const Bytes sequential = BuildPackage({{"a.txt", "alpha"}, {"b.txt", "beta"}}, false, false);
    const Bytes indexed =
        BuildPackage({{"a.txt", "alpha"}, {"b.txt", "beta"}}, false, false, PACKAGE_LAYOUT_INDEXED);
    const size_t entry2 = 268 + 264 + 5; // the second sequential entry

    struct SCase
    {
        const char* m_What;
        Bytes m_Bytes;
    };
    std::vector<SCase> cases;
    auto patch = [](Bytes bytes, size_t at, uint32_t value)
    {
        Vlq::WriteU32(&bytes[at], value);
        return bytes;
    };
    cases.push_back({"shorter than header and trailer", Bytes(sequential.begin(), sequential.begin() + 200)});
    cases.push_back({"wrong magic", patch(sequential, 0, 0x00717A77)});
    cases.push_back({"wrong version", patch(sequential, 4, 0x00302E32)});
    cases.push_back({"huge entry count", patch(sequential, 8, 0xFFFFFFFF)});
    cases.push_back({"entry count just past the end", patch(indexed, 8, 3)});
    {
        Bytes bytes = indexed;
        std::memset(&bytes[268], 'a', 256);
        cases.push_back({"indexed path without NUL", bytes});
    }
    {
        Bytes bytes = sequential;
        std::memset(&bytes[entry2], 'a', 256);
        cases.push_back({"sequential path without NUL", bytes});
    }
    {
        Bytes bytes = sequential;
        std::memcpy(&bytes[entry2], "dir/\0", 5);
        cases.push_back({"entry without file name", bytes});
    }
    cases.push_back({"indexed data past the trailer", patch(indexed, 268 + 260, 100)});
    cases.push_back(
        {"indexed offset and size overflow", patch(patch(indexed, 268 + 256, 0xFFFFFFF0), 268 + 260, 0x20)});
    cases.push_back({"sequential data past the trailer", patch(sequential, entry2 + 260, 5)});
    cases.push_back({"sequential huge size", patch(sequential, 268 + 260, 0xFFFFFFF0)});
    cases.push_back({"sequential offset not after its entry", patch(sequential, 268 + 256, 268)});
    {
        Bytes bytes(sequential.begin(), sequential.end() - 8);
        bytes.insert(bytes.end(), 100, 0);
        bytes.insert(bytes.end(), sequential.end() - 8, sequential.end());
        cases.push_back({"bytes left before the trailer", bytes});
    }
    {
        Bytes bytes(sequential.begin(), sequential.begin() + 268 + 264 + 3);
        bytes.insert(bytes.end(), sequential.end() - 8, sequential.end());
        cases.push_back({"truncated in the data", bytes});
    }
    {
        Bytes bytes = BuildPackage({{"a.txt", "alpha"}}, true, false, PACKAGE_LAYOUT_INDEXED);
        uint8_t count[4];
        Vlq::WriteU32(count, 0x01000000);
        Vlq::Scramble(count, 4);
        std::memcpy(&bytes[8], count, 4);
        cases.push_back({"scrambled huge entry count", bytes});
    }

    for (const SCase& item : cases)
    {
        test::ScopedLogCapture log;
        EXPECT_FALSE(OpenBytes(item.m_Bytes, false, "bad")) << item.m_What;
        EXPECT_EQ(log.Count("Package is corrupted: bad"), 1u) << item.m_What;
    }
    EXPECT_TRUE(OpenBytes(sequential, true));
    EXPECT_TRUE(OpenBytes(indexed, true));
}

TEST_F(PackageTest, LaterPackageWinsADuplicateName)
{
    ASSERT_TRUE(WritePackage("first", {{"a.png", "first"}, {"only1.txt", "1"}}, false, false));
    ASSERT_TRUE(WritePackage("second", {{"A.PNG", "second"}}, true, false));
    auto first = CPackageLoader::Open(PathOf("first"), false);
    auto second = CPackageLoader::Open(PathOf("second"), false);
    ASSERT_TRUE(first && second);

    CFileDescMap map;
    first->AddToFileMap(map);
    test::ScopedLogCapture log;
    second->AddToFileMap(map);
    EXPECT_EQ(log.Count("File 'A.PNG' already exist in package '" + PathOf("second") + "'"), 1u);
    EXPECT_EQ(map.GetCount(), 2u);
    EXPECT_EQ(ReadMapped(map, "a.png"), "second");
    EXPECT_EQ(ReadMapped(map, "only1.txt"), "1");
}

TEST_F(PackageTest, StreamReadsSeeksAndReportsLikeAFile)
{
    const std::string content = Pattern(1000, 5);
    ASSERT_TRUE(WritePackage("p", {{"dir\\file.bin", content}}, true, false));
    auto package = CPackageLoader::Open(PathOf("p"), false);
    ASSERT_TRUE(package);
    const Vlq::SPackageEntry& entry = package->GetEntries()[0];
    auto stream = CPackageFileStream::Open(package, "some/dir\\file.bin", entry.m_Offset, entry.m_Size);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetName(), "file.bin");
    EXPECT_EQ(stream->GetSize(), 1000u);

    char buffer[100];
    ASSERT_TRUE(stream->Seek(-10, STREAM_SEEK_END));
    EXPECT_EQ(stream->Read(buffer, 100), 10u);
    EXPECT_EQ(std::string(buffer, 10), content.substr(990));
    EXPECT_EQ(stream->Tell(), 1000u);
    EXPECT_TRUE(stream->IsEof());
    EXPECT_EQ(stream->Read(buffer, 1), 0u);

    EXPECT_TRUE(stream->Seek(1000, STREAM_SEEK_BEGIN));
    EXPECT_FALSE(stream->Seek(1001, STREAM_SEEK_BEGIN));
    EXPECT_FALSE(stream->Seek(-1, STREAM_SEEK_BEGIN));
    EXPECT_FALSE(stream->Seek(0, 3));
    EXPECT_EQ(stream->Tell(), 1000u);
    ASSERT_TRUE(stream->Seek(-500, STREAM_SEEK_CURRENT));
    EXPECT_EQ(stream->ReadByte(), uint8_t(content[500]));

    // The kernel's typed reader works over it.
    ASSERT_TRUE(stream->Seek(0, STREAM_SEEK_BEGIN));
    auto reader = Util::CreateStreamReader(stream, false);
    uint32_t word = 0;
    EXPECT_EQ(reader->Read(word), 4u);
    EXPECT_EQ(word, Vlq::ReadU32(reinterpret_cast<const uint8_t*>(content.data())));

    SStreamStat stat;
    ASSERT_TRUE(stream->Stat(stat));
    EXPECT_EQ(stat.name, PathOf("p") + ".vlq");
    EXPECT_EQ(stat.offset, entry.m_Offset);
    EXPECT_EQ(stat.size, 1000u);

    EXPECT_FALSE(CPackageFileStream::Open(package, "x", entry.m_Offset, entry.m_Size + 1));
    EXPECT_FALSE(CPackageFileStream::Open(nullptr, "x", 0, 0));
}

TEST_F(PackageTest, StreamsOfOnePackageKeepTheirOwnPositions)
{
    const std::string a = Pattern(5000, 6), b = Pattern(7000, 7);
    ASSERT_TRUE(WritePackage("p", {{"a", a}, {"b", b}}, true, false));
    auto package = CPackageLoader::Open(PathOf("p"), false);
    ASSERT_TRUE(package);
    CFileDescMap map;
    package->AddToFileMap(map);
    SFileDesc descA, descB;
    ASSERT_TRUE(map.Find("a", descA) && map.Find("b", descB));
    auto streamA = CPackageFileStream::Open(descA);
    auto streamB = CPackageFileStream::Open(descB);
    EXPECT_EQ(package->GetOpenStreamCount(), 2u);

    std::string gotA, gotB;
    char buffer[333];
    for (;;)
    {
        const uint32_t nA = streamA->Read(buffer, sizeof(buffer));
        gotA.append(buffer, nA);
        const uint32_t nB = streamB->Read(buffer, sizeof(buffer));
        gotB.append(buffer, nB);
        if (nA == 0 && nB == 0)
            break;
    }
    EXPECT_EQ(gotA, a);
    EXPECT_EQ(gotB, b);

    // The same from two threads at once.
    auto readOnThread = [&](const SFileDesc& desc, const std::string& expected, int& mismatches)
    {
        for (int round = 0; round < 20; ++round)
        {
            auto stream = CPackageFileStream::Open(desc);
            mismatches += ReadAll(*stream) != expected;
        }
    };
    int mismatchesA = 0, mismatchesB = 0;
    std::thread threadA(readOnThread, std::cref(descA), std::cref(a), std::ref(mismatchesA));
    std::thread threadB(readOnThread, std::cref(descB), std::cref(b), std::ref(mismatchesB));
    threadA.join();
    threadB.join();
    EXPECT_EQ(mismatchesA + mismatchesB, 0);
}

TEST_F(PackageTest, DetachedStreamReadsOnFromMemory)
{
    const std::string content = Pattern(2000, 8);
    ASSERT_TRUE(WritePackage("p", {{"file.bin", content}}, true, false));
    auto package = CPackageLoader::Open(PathOf("p"), false);
    ASSERT_TRUE(package);
    const Vlq::SPackageEntry entry = package->GetEntries()[0];
    auto stream = CPackageFileStream::Open(package, entry.m_Path, entry.m_Offset, entry.m_Size);
    auto other = CPackageFileStream::Open(package, entry.m_Path, entry.m_Offset, entry.m_Size);
    EXPECT_EQ(package->GetOpenStreamCount(), 2u);

    char buffer[700];
    ASSERT_EQ(stream->Read(buffer, 700), 700u);
    ASSERT_TRUE(stream->Detach());
    EXPECT_FALSE(stream->Detach());
    EXPECT_TRUE(stream->IsDetached());
    EXPECT_EQ(package->GetOpenStreamCount(), 1u);
    EXPECT_EQ(stream->GetName(), "file.bin (detached)");
    EXPECT_EQ(stream->Tell(), 700u);
    EXPECT_EQ(stream->GetSize(), 2000u);

    // Nothing holds the package any more but the other stream; drop both.
    std::weak_ptr<CPackageLoader> weak = package;
    package.reset();
    other.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(ReadAll(*stream), content.substr(700));
    ASSERT_TRUE(stream->Seek(0, STREAM_SEEK_BEGIN));
    EXPECT_EQ(ReadAll(*stream), content);

    stream->Close();
    EXPECT_EQ(stream->Read(buffer, 1), 0u);
    EXPECT_EQ(stream->GetName(), "");
    EXPECT_FALSE(stream->CanRead());
}

TEST_F(PackageTest, ClosedStreamReleasesThePackage)
{
    ASSERT_TRUE(WritePackage("p", {{"f", "data"}}, false, false));
    auto package = CPackageLoader::Open(PathOf("p"), false);
    ASSERT_TRUE(package);
    auto stream = CPackageFileStream::Open(package, "f", package->GetEntries()[0].m_Offset, 4);
    stream->Seek(2, STREAM_SEEK_BEGIN);
    stream->Close();
    EXPECT_EQ(package->GetOpenStreamCount(), 0u);
    EXPECT_EQ(stream->Tell(), 0u);
    char byte;
    EXPECT_EQ(stream->Read(&byte, 1), 0u);
    auto dropped = CPackageFileStream::Open(package, "f", package->GetEntries()[0].m_Offset, 4);
    EXPECT_EQ(package->GetOpenStreamCount(), 1u);
    dropped.reset();
    EXPECT_EQ(package->GetOpenStreamCount(), 0u);
}

// A package dropped by its owner stays open while the file map still
// describes its files, and closes once those descriptions go.
TEST_F(PackageTest, DescriptionsKeepTheirPackageOpen)
{
    ASSERT_TRUE(WritePackage("save", {{"slot.dat", "saved state"}}, false, true));
    auto package = CPackageLoader::Open(PathOf("save"), true);
    ASSERT_TRUE(package);
    CFileDescMap map;
    package->AddToFileMap(map);
    std::weak_ptr<CPackageLoader> weak = package;
    package.reset();
    fs::remove(PathOf("save") + ".vlq");

    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(ReadMapped(map, "slot.dat"), "saved state");
    map.Erase("slot.dat");
    EXPECT_TRUE(weak.expired());
}

// A file that shrinks under an open package gives short reads: the position
// moves by what came, and the bytes that came are unscrambled.
TEST_F(PackageTest, ShortReadAdvancesByWhatWasRead)
{
    // Larger than the C library's read buffer, so the shrinking is seen.
    const std::string content = Pattern(100000, 9);
    ASSERT_TRUE(WritePackage("p", {{"f.bin", content}}, true, false));
    auto package = CPackageLoader::Open(PathOf("p"), false);
    ASSERT_TRUE(package);
    const Vlq::SPackageEntry entry = package->GetEntries()[0];
    auto stream = CPackageFileStream::Open(package, "f.bin", entry.m_Offset, entry.m_Size);
    ASSERT_EQ(truncate((PathOf("p") + ".vlq").c_str(), entry.m_Offset + 40000), 0);

    std::string buffer(content.size(), '\0');
    EXPECT_EQ(stream->Read(buffer.data(), uint32_t(buffer.size())), 40000u);
    EXPECT_EQ(buffer.substr(0, 40000), content.substr(0, 40000));
    EXPECT_EQ(stream->Tell(), 40000u);
    test::ScopedLogCapture log;
    EXPECT_EQ(stream->Read(buffer.data(), uint32_t(buffer.size())), 0u);
    EXPECT_EQ(stream->Tell(), 40000u);
    EXPECT_EQ(log.Count("Failed to read from f.bin stream."), 1u);
}

TEST_F(PackageTest, CreatorRefusesNamesThatDoNotFit)
{
    auto output = Util::CreateMemoryStream("out");
    auto creator = CPackageCreator::Create(output, false, false);
    ASSERT_TRUE(creator);
    const uint32_t headerOnly = output->GetSize();
    {
        test::ScopedLogCapture log;
        EXPECT_FALSE(creator->AddFile(Source({std::string(256, 'n'), "x"})));
        EXPECT_FALSE(creator->AddFile(Source({"folder/", "x"})));
        EXPECT_EQ(log.Entries().size(), 2u);
    }
    EXPECT_EQ(output->GetSize(), headerOnly);
    const std::string longest(255, 'n');
    EXPECT_TRUE(creator->AddFile(Source({"dir/" + longest, "x"})));
    ASSERT_TRUE(creator->SavePackage());

    const Bytes bytes(output->GetData(), output->GetData() + output->GetSize());
    auto package = OpenBytes(bytes, true);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->GetEntries()[0].m_Path, longest);
}

TEST_F(PackageTest, CreatorNeverScramblesTheCallersBuffer)
{
    std::string buffer = "caller's bytes stay as they are";
    const std::string original = buffer;
    auto source = Util::CreateMemoryStream(buffer.data(), uint32_t(buffer.size()), false, false, "mine.txt");
    auto output = Util::CreateMemoryStream("out");
    auto creator = CPackageCreator::Create(output, true, true);
    ASSERT_TRUE(creator->AddFile(source));
    ASSERT_TRUE(creator->SavePackage());
    EXPECT_EQ(buffer, original);

    CFileDescMap map;
    auto package = OpenBytes(Bytes(output->GetData(), output->GetData() + output->GetSize()), true);
    ASSERT_TRUE(package);
    package->AddToFileMap(map);
    EXPECT_EQ(ReadMapped(map, "mine.txt"), original);
}

// A source is stored whole whatever its position, also when it is a file
// read in blocks rather than a buffer.
TEST_F(PackageTest, CreatorStoresWholeSources)
{
    const std::string content = Pattern(150 * 1024, 10);
    const fs::path loose = m_Root / "loose.bin";
    std::ofstream(loose, std::ios::binary) << content;
    std::shared_ptr<IStream> fileSource = Util::OpenReadStream(loose.string());
    ASSERT_TRUE(fileSource);
    ASSERT_TRUE(fileSource->Seek(1000, STREAM_SEEK_BEGIN));
    auto memorySource = Source({"mem.txt", "memory"});
    memorySource->Seek(3, STREAM_SEEK_BEGIN);

    for (EPackageLayout layout : {PACKAGE_LAYOUT_SEQUENTIAL, PACKAGE_LAYOUT_INDEXED})
    {
        auto creator = CPackageCreator::Create(PathOf("whole") + ".vlq", true, true, layout);
        ASSERT_TRUE(creator);
        ASSERT_TRUE(creator->AddFile(fileSource));
        ASSERT_TRUE(creator->AddFile(memorySource));
        ASSERT_TRUE(creator->SavePackage());
        auto package = CPackageLoader::Open(PathOf("whole"), true);
        ASSERT_TRUE(package);
        CFileDescMap map;
        package->AddToFileMap(map);
        EXPECT_EQ(ReadMapped(map, "loose.bin"), content);
        EXPECT_EQ(ReadMapped(map, "mem.txt"), "memory");
    }
}

TEST_F(PackageTest, CreatorFailsAfterSaveAndWithoutOutput)
{
    {
        test::ScopedLogCapture log;
        EXPECT_FALSE(CPackageCreator::Create(PathOf("no/such/folder/p.vlq"), false, false));
        EXPECT_EQ(log.Count("Failed to create package: " + PathOf("no/such/folder/p.vlq")), 1u);
    }
    auto creator = CPackageCreator::Create(PathOf("p") + ".vlq", false, false);
    ASSERT_TRUE(creator);
    ASSERT_TRUE(creator->SavePackage());
    test::ScopedLogCapture log;
    EXPECT_FALSE(creator->AddFile(Source({"late.txt", "x"})));
    EXPECT_FALSE(creator->SavePackage());
    EXPECT_EQ(log.Count("Null package stream!"), 2u);
    EXPECT_EQ(fs::file_size(PathOf("p") + ".vlq"), 276u);
}
} // namespace
