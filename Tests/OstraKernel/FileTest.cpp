#include "File/Generic/File.h"
#include "File/Generic/DirectoryListing.h"
#include "File/Generic/FileBufferedStdC.h"
#include "File/Generic/FileLocations.h"
#include "File/Generic/WinResources.h"
#include "IO/FileFactories.h"
#include "IO/FileStream.h"
#include "LogCapture.h"
#include "Platform/Platform.h"
#include "ScopedEnv.h"
#include "ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace ox;

namespace
{
using ox::test::ScopedEnv;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadRest(File& file)
{
    std::string text;
    char buffer[64];
    while (uint32_t count = file.Read(buffer, sizeof(buffer)))
        text.append(buffer, count);
    return text;
}

// Every folder the file layer resolves to lies in a fresh temporary folder:
// home and the XDG folders point there, and no host is registered.
class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_env.emplace_back("HOME", (m_root / "home").string());
        m_env.emplace_back("XDG_DATA_HOME", (m_root / "xdg-data").string());
        m_env.emplace_back("XDG_CACHE_HOME", (m_root / "xdg-cache").string());
        SetHost(nullptr);
        m_data = Util::ToOsPath(Util::GetDataFolder());
        ASSERT_EQ(m_data.rfind(m_root.string(), 0), 0u) << m_data;
        fs::create_directories(m_data);
    }
    void TearDown() override
    {
        m_env.clear();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // The OS path of a file in the data folder.
    fs::path Data(const std::string& name) const { return fs::path(m_data) / name; }

    fs::path m_root;
    std::string m_data;
    std::list<ScopedEnv> m_env;
};

// --- Locations -----------------------------------------------------------------------------

TEST_F(FileTest, PrefixesResolveToTheirLocationAndFolder)
{
    const std::string exe = Util::GetExecutableFolder();
    const std::string data = Util::GetDataFolder();
    struct Case
    {
        std::string path;
        uint32_t defaultLocation;
        uint32_t location;
        std::string backEndPath;
    };
    const Case cases[] = {
        {"data:a\\b.txt", 0, FILE_LOCATION_DATA, Util::CombinePath(data, "a\\b.txt")},
        {"program_data:b", 0, FILE_LOCATION_DATA, Util::CombinePath(data, "b")},
        {"user_data:b", 0, FILE_LOCATION_USER_DATA, Util::CombinePath(Util::GetUserDataFolder(), "b")},
        {"cache:c", 0, FILE_LOCATION_CACHE, Util::CombinePath(Util::GetCacheFolder(), "c")},
        {"assets:d", FILE_LOCATION_DATA, FILE_LOCATION_EXECUTABLE, Util::CombinePath(exe, "d")},
        {"res:d", FILE_LOCATION_DATA, FILE_LOCATION_EXECUTABLE, Util::CombinePath(exe, "d")},
        {"sdcard:e", 0, FILE_LOCATION_SDCARD, Util::CombinePath(exe, "e")},
        {"media:e", 0, FILE_LOCATION_MEDIA, Util::CombinePath(exe, "e")},
        {"bundle:e", 0, FILE_LOCATION_BUNDLE, Util::CombinePath(exe, "e")},
        {"local:f", 0, FILE_LOCATION_LOCAL, Util::CombinePath(exe, "f")},
        {"http:dir/g", 0, FILE_LOCATION_HTTP, "dir/g"},
        {"http://host/g", 0, FILE_LOCATION_HTTP, ""},
        {"winres:ICON1:PNG", 0, FILE_LOCATION_WINRES, "ICON1:PNG"},
        {"cloud:slot.sav", 0, FILE_LOCATION_CLOUD, Util::CombinePath(Util::GetCloudFolder(), "slot.sav")},
        // No prefix: default location; assets given as the default is stored as the executable.
        {"plain.txt", FILE_LOCATION_DATA, FILE_LOCATION_DATA, Util::CombinePath(data, "plain.txt")},
        {"plain.txt", FILE_LOCATION_ASSETS, FILE_LOCATION_EXECUTABLE, Util::CombinePath(exe, "plain.txt")},
        // A drive letter, a rooted path and a colon at index 1 are no prefix; absolute rests survive.
        {"C:\\dir\\f", FILE_LOCATION_DATA, FILE_LOCATION_DATA, "C:\\dir\\f"},
        {"/tmp/f:x", FILE_LOCATION_DATA, FILE_LOCATION_DATA, "/tmp/f:x"},
        {"a:b", FILE_LOCATION_CACHE, FILE_LOCATION_CACHE, "a:b"},
        {"dir\\data:x", FILE_LOCATION_CACHE, FILE_LOCATION_CACHE,
         Util::CombinePath(Util::GetCacheFolder(), "dir\\data:x")},
        // Unknown prefixes (and prefixes in another case) are dropped.
        {"xy:abc", FILE_LOCATION_DATA, FILE_LOCATION_DATA, Util::CombinePath(data, "abc")},
        {"Data:abc", FILE_LOCATION_CACHE, FILE_LOCATION_CACHE,
         Util::CombinePath(Util::GetCacheFolder(), "abc")},
    };
    for (const Case& c : cases)
    {
        uint32_t location = 99;
        std::string path = "untouched";
        ASSERT_TRUE(Util::ResolveFileLocation(c.path, c.defaultLocation, location, path)) << c.path;
        EXPECT_EQ(location, c.location) << c.path;
        EXPECT_EQ(path, c.backEndPath) << c.path;
    }

    // Empty paths, NUL bytes (the OS would open a shorter path) and unknown default locations.
    const std::pair<std::string, uint32_t> refused[] = {
        {"", 0}, {std::string("data:a\0b", 8), 0}, {"plain", FILE_LOCATION_COUNT}, {"xy:plain", 99}};
    uint32_t location = 99;
    std::string path = "untouched";
    for (const auto& [bad, defaultLocation] : refused)
        EXPECT_FALSE(Util::ResolveFileLocation(bad, defaultLocation, location, path)) << bad;
    EXPECT_EQ(location, 99u);
    EXPECT_EQ(path, "untouched");
}

TEST_F(FileTest, CloudNamesNeverLeaveTheCloudFolder)
{
    // The cloud folder stands in for the remote storage: writing creates it.
    File file;
    ASSERT_TRUE(file.Open("cloud:saves\\slot1.sav", FILE_OPEN_WRITE));
    EXPECT_EQ(file.Write("cloud", 5), 5u);
    file = File();
    EXPECT_EQ(ReadAll(Util::ToOsPath(Util::GetCloudFolder()) + "saves/slot1.sav"), "cloud");
    ASSERT_TRUE(file.Open("cloud:saves/slot1.sav", FILE_OPEN_READ));
    EXPECT_EQ(ReadRest(file), "cloud");

    WriteAll(Data("secret.txt"), "secret");
    for (const char* name : {"cloud:..\\secret.txt", "cloud:saves/../../secret.txt", "cloud:/etc/passwd",
                             "cloud:\\x", "cloud:C:\\x", "cloud:data:secret.txt", "cloud:"})
    {
        for (uint32_t mode : {FILE_OPEN_READ, FILE_OPEN_WRITE, FILE_OPEN_APPEND})
        {
            test::ScopedLogCapture log;
            File refused;
            EXPECT_FALSE(refused.Open(name, mode)) << name;
            EXPECT_FALSE(refused.IsOpen());
            ASSERT_EQ(log.Entries().size(), 1u) << name;
            EXPECT_EQ(log.Entries()[0].function, "ox::File::Open");
            EXPECT_NE(log.Entries()[0].message.find("cloud file name"), std::string::npos);
        }
        Util::DeleteFile(name);
    }
    EXPECT_EQ(ReadAll(Data("secret.txt")), "secret");

    // Deleting a cloud file removes the local copy that stands in for it.
    file = File();
    Util::DeleteFile("cloud:saves\\slot1.sav");
    EXPECT_FALSE(file.Open("cloud:saves\\slot1.sav", FILE_OPEN_READ));
}

TEST_F(FileTest, HttpStorageLocationsOpenNothingWithoutAStorage)
{
    for (const char* path : {"http:dir/a.txt", "local:a.txt"})
    {
        test::ScopedLogCapture log;
        File file;
        EXPECT_FALSE(file.Open(path, FILE_OPEN_READ)) << path;
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST_F(FileTest, ExecutableFolderIsTheDefaultLocation)
{
    // The test binary itself lies in the executable's folder.
    const std::string name = Util::GetExecutableName(true);
    File file;
    ASSERT_TRUE(file.Open("res:" + name, FILE_OPEN_READ));
    EXPECT_EQ(file.GetLocation(), FILE_LOCATION_EXECUTABLE);
    EXPECT_EQ(file.GetSize(), fs::file_size(Util::GetExecutablePath(true)));
    EXPECT_TRUE(Util::CanOpenFile(name));
    EXPECT_FALSE(Util::CanOpenFile(name, FILE_LOCATION_DATA));
}

// --- Disk back ends --------------------------------------------------------------------------

class DiskFileTest : public FileTest, public ::testing::WithParamInterface<uint32_t>
{
};

INSTANTIATE_TEST_SUITE_P(Kinds, DiskFileTest, ::testing::Values(FILE_KIND_BUFFERED, FILE_KIND_UNBUFFERED),
                         [](const auto& info)
                         { return info.param == FILE_KIND_BUFFERED ? "Buffered" : "Unbuffered"; });

TEST_P(DiskFileTest, WritesReadsSeeksAndStats)
{
    const uint32_t kind = GetParam();
    File file;
    ASSERT_TRUE(file.Open("data:sub\\..\\f.bin", FILE_OPEN_WRITE, FILE_LOCATION_EXECUTABLE, kind));
    EXPECT_EQ(file.GetKind(), kind);
    EXPECT_EQ(file.GetMode(), FILE_OPEN_WRITE);
    EXPECT_EQ(file.GetLocation(), FILE_LOCATION_DATA);
    EXPECT_EQ(file.Write("hello", 5), 5u);
    EXPECT_EQ(file.WriteByte('!'), '!');
    EXPECT_EQ(file.WriteByte(0xFF), 0xFF);
    EXPECT_EQ(file.Tell(), 7u);
    EXPECT_FALSE(file.SetSize(2));
    file.Close();
    EXPECT_TRUE(file.IsOpen()); // the closed back end stays
    EXPECT_EQ(file.Write("x", 1), 0u);
    EXPECT_EQ(ReadAll(Data("f.bin")), "hello!\xFF");

    ASSERT_TRUE(file.Open("data:f.bin", FILE_OPEN_READ, FILE_LOCATION_EXECUTABLE, kind));
    EXPECT_EQ(file.GetSize(), 7u);
    SStreamStat stat;
    ASSERT_TRUE(file.Stat(stat));
    EXPECT_EQ(stat.name, Util::CombinePath(Util::GetDataFolder(), "f.bin"));
    EXPECT_EQ(stat.offset, 0u);
    EXPECT_EQ(stat.size, 7u);

    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "he");
    EXPECT_TRUE(file.Seek(1, STREAM_SEEK_CURRENT));
    EXPECT_EQ(file.ReadByte(), 'l');
    EXPECT_TRUE(file.Seek(-2, STREAM_SEEK_END));
    EXPECT_EQ(file.ReadByte(), '!');
    EXPECT_EQ(file.ReadByte(), 0xFF);
    EXPECT_EQ(file.ReadByte(), -1);
    EXPECT_EQ(file.Read(buffer, 8), 0u);
    EXPECT_EQ(file.WriteByte('x'), -1); // opened for reading

    // Refused seeks keep the position.
    EXPECT_TRUE(file.Seek(3, STREAM_SEEK_BEGIN));
    EXPECT_FALSE(file.Seek(-4, STREAM_SEEK_CURRENT));
    EXPECT_FALSE(file.Seek(-8, STREAM_SEEK_END));
    EXPECT_FALSE(file.Seek(0, 3));
    EXPECT_EQ(file.Tell(), 3u);

    file.Close();
    EXPECT_EQ(file.Read(buffer, 1), 0u);
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_FALSE(file.Stat(stat));
}

TEST_P(DiskFileTest, ModesFollowTheirBackEnd)
{
    const uint32_t kind = GetParam();
    const bool buffered = kind == FILE_KIND_BUFFERED;
    const char* initialize =
        buffered ? "ox::FileBufferedStdC::Initialize" : "ox::FileUnbufferedStdC::Initialize";

    {
        test::ScopedLogCapture log;
        File file;
        EXPECT_FALSE(file.Open("data:missing.txt", FILE_OPEN_READ, 0, kind));
        EXPECT_TRUE(log.Entries().empty()); // a missing file is no error
        EXPECT_FALSE(file.Open("data:any.txt", 5, 0, kind));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].letter, 'e'); // the error level
        EXPECT_EQ(log.Entries()[0].function, initialize);
        EXPECT_EQ(log.Entries()[0].message, "Unknown file open mode.");
        EXPECT_FALSE(fs::exists(Data("any.txt")));
    }

    // Read and write: the buffered back end empties the file, the unbuffered one keeps it.
    WriteAll(Data("rw.txt"), "abcdef");
    {
        File file;
        ASSERT_TRUE(file.Open("data:rw.txt", FILE_OPEN_READ_WRITE, 0, kind));
        EXPECT_EQ(file.Tell(), 0u);
        EXPECT_EQ(file.GetSize(), buffered ? 0u : 6u);
        EXPECT_EQ(file.Write("12", 2), 2u);
        EXPECT_TRUE(file.Seek(0, STREAM_SEEK_BEGIN));
        EXPECT_EQ(ReadRest(file), buffered ? "12" : "12cdef");
    }

    // Appending: the buffered back end creates a missing file, the unbuffered one fails.
    {
        File file;
        EXPECT_EQ(file.Open("data:new.log", FILE_OPEN_APPEND, 0, kind), buffered);
        EXPECT_EQ(fs::exists(Data("new.log")), buffered);
        WriteAll(Data("old.log"), "one");
        ASSERT_TRUE(file.Open("data:old.log", FILE_OPEN_APPEND, 0, kind));
        EXPECT_TRUE(file.Seek(0, STREAM_SEEK_BEGIN));
        EXPECT_EQ(file.Write("two", 3), 3u);
        file.Close();
        EXPECT_EQ(ReadAll(Data("old.log")), "onetwo");
    }

    // A folder is not a file in any mode.
    fs::create_directories(Data("folder"));
    for (uint32_t mode : {FILE_OPEN_READ, FILE_OPEN_WRITE, FILE_OPEN_READ_WRITE, FILE_OPEN_APPEND})
    {
        File file;
        EXPECT_FALSE(file.Open("data:folder", mode, 0, kind)) << mode;
    }
}

TEST_P(DiskFileTest, ReadingAndWritingCanAlternate)
{
    WriteAll(Data("mix.bin"), "abcdef");
    File file;
    ASSERT_TRUE(file.Open("data:mix.bin", FILE_OPEN_READ_WRITE, 0, GetParam()));
    if (file.GetSize() == 0) // "wb+" empties the file: fill it again through the same handle
    {
        ASSERT_EQ(file.Write("abcdef", 6), 6u);
        ASSERT_TRUE(file.Seek(0, STREAM_SEEK_BEGIN));
    }
    char two[2];
    ASSERT_EQ(file.Read(two, 2), 2u);
    EXPECT_EQ(file.Write("XY", 2), 2u); // a write right after a read
    EXPECT_EQ(file.ReadByte(), 'e');    // and a read right after a write
    EXPECT_EQ(file.WriteByte('Z'), 'Z');
    EXPECT_TRUE(file.Seek(0, STREAM_SEEK_BEGIN));
    EXPECT_EQ(ReadRest(file), "abXYeZ");
}

TEST_P(DiskFileTest, FilesBeyondThirtyTwoBitSizesAreRefused)
{
    const uint32_t kind = GetParam();
    // Sparse files: no 4 GiB are written.
    const fs::path big = Data("big.bin");
    const fs::path limit = Data("limit.bin");
    WriteAll(big, "");
    WriteAll(limit, "");
    if (truncate(big.c_str(), off_t(1) << 32) != 0 || truncate(limit.c_str(), (off_t(1) << 32) - 1) != 0)
        GTEST_SKIP() << "no sparse files here";

    for (uint32_t mode : {FILE_OPEN_READ, FILE_OPEN_APPEND, FILE_OPEN_READ_WRITE})
    {
        if (mode == FILE_OPEN_READ_WRITE && kind == FILE_KIND_BUFFERED)
            continue; // would empty the file
        test::ScopedLogCapture log;
        File file;
        EXPECT_FALSE(file.Open("data:big.bin", mode, 0, kind)) << mode;
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_NE(log.Entries()[0].message.find("4 GiB"), std::string::npos);
    }
    EXPECT_EQ(fs::file_size(big), uint64_t(1) << 32);

    File file;
    ASSERT_TRUE(file.Open("data:limit.bin", FILE_OPEN_READ, 0, kind));
    EXPECT_EQ(file.GetSize(), UINT32_MAX);
    EXPECT_TRUE(file.Seek(0, STREAM_SEEK_END));
    EXPECT_EQ(file.Tell(), UINT32_MAX);
    EXPECT_FALSE(file.Seek(1, STREAM_SEEK_CURRENT));
    EXPECT_FALSE(file.Seek(1, STREAM_SEEK_END));
    EXPECT_EQ(file.Tell(), UINT32_MAX);

    // Nothing may carry the file past the last addressable byte.
    ASSERT_TRUE(file.Open("data:limit.bin", FILE_OPEN_APPEND, 0, kind));
    EXPECT_EQ(file.Write("abc", 3), 0u);
    EXPECT_EQ(file.WriteByte('a'), -1);
    if (kind == FILE_KIND_UNBUFFERED)
    {
        ASSERT_TRUE(file.Open("data:limit.bin", FILE_OPEN_READ_WRITE, 0, kind));
        ASSERT_TRUE(file.Seek(-1, STREAM_SEEK_END));
        EXPECT_EQ(file.Write("abc", 3), 1u);
    }
    file = File();
    EXPECT_EQ(fs::file_size(limit), uint64_t(UINT32_MAX));
}

// --- The front object ---------------------------------------------------------------------------

TEST_F(FileTest, FrontWithoutFileAnswersNeutrally)
{
    File file;
    char byte = 0;
    SStreamStat stat;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(&byte, 1), 0u);
    EXPECT_EQ(file.Write(&byte, 1), 0u); // never a count that looks like success
    EXPECT_EQ(file.ReadByte(), -1);
    EXPECT_EQ(file.WriteByte(1), -1);
    EXPECT_FALSE(file.Seek(0, STREAM_SEEK_BEGIN));
    EXPECT_EQ(file.Tell(), 0u);
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_FALSE(file.SetSize(0));
    EXPECT_FALSE(file.Stat(stat));
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FileTest, FailedOpenKeepsTheOpenFile)
{
    WriteAll(Data("keep.txt"), "kept");
    File file;
    ASSERT_TRUE(file.Open("keep.txt", FILE_OPEN_READ, FILE_LOCATION_DATA));
    EXPECT_EQ(file.GetKind(), FILE_KIND_BUFFERED); // the default kind for reading
    EXPECT_FALSE(file.Open("missing.txt", FILE_OPEN_READ_WRITE, 99));
    EXPECT_FALSE(file.Open("data:x.txt", FILE_OPEN_WRITE, 0, 3)); // no such back-end kind
    EXPECT_FALSE(fs::exists(Data("x.txt")));
    EXPECT_FALSE(file.Open("", FILE_OPEN_READ));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetMode(), FILE_OPEN_READ);
    EXPECT_EQ(file.GetLocation(), FILE_LOCATION_DATA);
    EXPECT_EQ(ReadRest(file), "kept");

    ASSERT_TRUE(file.Open("data:rw.txt", FILE_OPEN_READ_WRITE));
    EXPECT_EQ(file.GetKind(), FILE_KIND_UNBUFFERED); // the default kind for reading and writing
}

// --- Resources linked into the binary -----------------------------------------------------------

const uint8_t kIcon[] = {0x89, 'P', 'N', 'G', 1, 2};
const bool kIconRegistered = Util::RegisterWinResource("ICON1", "PNG", kIcon, sizeof(kIcon));

TEST_F(FileTest, WinResourcesOpenOnlyRegisteredNames)
{
    ASSERT_TRUE(kIconRegistered);
    EXPECT_FALSE(Util::RegisterWinResource("ICON1", "PNG", "other", 5)); // the first stays
    EXPECT_FALSE(Util::RegisterWinResource("A:B", "PNG", kIcon, 1));
    EXPECT_FALSE(Util::RegisterWinResource("", "PNG", kIcon, 1));
    EXPECT_FALSE(Util::RegisterWinResource("ICON2", "PNG", nullptr, 0));

    File file;
    ASSERT_TRUE(file.Open("winres:ICON1:PNG", FILE_OPEN_READ));
    EXPECT_EQ(file.GetLocation(), FILE_LOCATION_WINRES);
    EXPECT_EQ(file.GetSize(), sizeof(kIcon));
    uint8_t bytes[16] = {};
    EXPECT_EQ(file.Read(bytes, 4), 4u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(file.Read(bytes, 16), 2u);
    EXPECT_EQ(file.ReadByte(), -1);
    EXPECT_EQ(file.Write(bytes, 1), 0u);
    EXPECT_EQ(file.WriteByte(1), -1);
    EXPECT_FALSE(file.SetSize(1));
    SStreamStat stat;
    EXPECT_FALSE(file.Stat(stat));

    EXPECT_TRUE(file.Seek(-1, STREAM_SEEK_END));
    EXPECT_EQ(file.ReadByte(), 2);
    EXPECT_TRUE(file.Seek(-6, STREAM_SEEK_CURRENT));
    EXPECT_EQ(file.Tell(), 0u);
    EXPECT_FALSE(file.Seek(-1, STREAM_SEEK_CURRENT));
    EXPECT_FALSE(file.Seek(7, STREAM_SEEK_BEGIN));
    EXPECT_FALSE(file.Seek(2, 7)); // an unknown origin is not the start
    EXPECT_EQ(file.Tell(), 0u);

    // Modules, other names and other modes are refused, and never looked for on disk.
    for (const char* path : {"winres:ICON1:PNG:", "winres:ICON1:PNG:400000", "winres:icon1:PNG",
                             "winres:ICON1", "winres::PNG", "winres:ICON1:"})
    {
        File refused;
        EXPECT_FALSE(refused.Open(path, FILE_OPEN_READ)) << path;
    }
    for (uint32_t mode : {FILE_OPEN_WRITE, FILE_OPEN_READ_WRITE, FILE_OPEN_APPEND})
        EXPECT_FALSE(file.Open("winres:ICON1:PNG", mode));
}

// --- Directory listing ---------------------------------------------------------------------------

std::vector<std::string> Describe(DirectoryListing& listing)
{
    std::vector<std::string> out;
    while (const SDirectoryEntry* entry = listing.Next())
    {
        std::string line = entry->name;
        if (entry->type == DIRECTORY_ENTRY_FOLDER)
            line.push_back('/');
        else
            line.append(1, ':').append(std::to_string(entry->size));
        out.push_back(std::move(line));
    }
    return out;
}

TEST_F(FileTest, ListingIsSortedAndStaysInsideTheFolder)
{
    const fs::path root = Data("list");
    WriteAll(root / "b.txt", "bbb");
    WriteAll(root / "C.txt", "");
    WriteAll(root / ".hidden", "h");
    WriteAll(root / "s" / "t.txt", "tt");
    WriteAll(root / "s" / "z" / "deep.bin", "d");
    WriteAll(root / "s" / ".git" / "config", "");
    WriteAll(root / "..\\..\\escape", "e"); // one name on this system, a climb as an engine path
    WriteAll(root / "cache:x", "c");
    WriteAll(m_root / "outside" / "secret", "s");
    fs::create_directory_symlink(m_root / "outside", root / "link");
    fs::create_symlink(m_root / "outside" / "secret", root / "file-link");
    ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0600), 0);

    DirectoryListing flat(root.string(), 0);
    EXPECT_EQ(Describe(flat), (std::vector<std::string>{"C.txt:0", "b.txt:3", "s/"}));
    EXPECT_EQ(flat.Next(), nullptr); // stays at the end

    // Sub-folders follow their folder; the engine form of the path works as well.
    DirectoryListing deep("program_data:list\\", DIRECTORY_LISTING_RECURSIVE);
    EXPECT_EQ(Describe(deep),
              (std::vector<std::string>{"C.txt:0", "b.txt:3", "s/", "s/t.txt:2", "s/z/", "s/z/deep.bin:1"}));

    for (const std::string& folder : {(root / "missing").string(), (root / "b.txt").string()})
    {
        DirectoryListing none(folder, DIRECTORY_LISTING_RECURSIVE);
        EXPECT_EQ(none.Next(), nullptr) << folder;
    }
    fs::create_directories(root / "empty");
    DirectoryListing empty((root / "empty").string(), 0);
    EXPECT_EQ(empty.Next(), nullptr);
}

// --- File streams ---------------------------------------------------------------------------------

TEST_F(FileTest, FileStreamsAnswerByTheirMode)
{
    EXPECT_EQ(Util::CreateFileStream("data:missing", FILE_OPEN_READ), nullptr);
    EXPECT_EQ(Util::OpenReadStream("missing", FILE_LOCATION_DATA), nullptr);
    EXPECT_FALSE(Util::CanOpenFile("data:missing"));

    std::shared_ptr<FileStream> out = Util::OpenWriteStream("s.bin", FILE_LOCATION_DATA);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetName(), "s.bin"); // the path as given
    EXPECT_FALSE(out->CanRead());
    EXPECT_TRUE(out->CanWrite());
    EXPECT_TRUE(out->IsSeekable());
    EXPECT_TRUE(out->IsDirect());
    EXPECT_EQ(out->GetData(), nullptr);
    EXPECT_EQ(out->WriteByte(0xAB), 0xAB); // the byte, not a count
    EXPECT_EQ(out->Write("cd", 2), 2u);
    EXPECT_TRUE(out->IsEof());
    SStreamStat stat;
    ASSERT_TRUE(out->Stat(stat));
    EXPECT_EQ(stat.name, Util::CombinePath(Util::GetDataFolder(), "s.bin"));
    EXPECT_EQ(stat.size, 3u);
    out->Close();
    EXPECT_FALSE(out->Stat(stat));
    EXPECT_EQ(ReadAll(Data("s.bin")), "\xAB"
                                      "cd");

    struct ModeCase
    {
        uint32_t mode;
        bool canRead;
        bool canWrite;
    };
    for (const ModeCase& c :
         {ModeCase{FILE_OPEN_READ, true, false}, ModeCase{FILE_OPEN_READ_WRITE, true, true},
          ModeCase{FILE_OPEN_APPEND, false, true}})
    {
        std::shared_ptr<FileStream> stream = Util::CreateFileStream("data:s.bin", c.mode);
        ASSERT_NE(stream, nullptr) << c.mode;
        EXPECT_EQ(stream->CanRead(), c.canRead) << c.mode;
        EXPECT_EQ(stream->CanWrite(), c.canWrite) << c.mode;
    }

    std::shared_ptr<FileStream> in = Util::OpenReadStream("data:s.bin");
    ASSERT_NE(in, nullptr); // the prefix wins over the default location
    EXPECT_EQ(in->ReadByte(), 0xAB);
    EXPECT_TRUE(in->Seek(0, STREAM_SEEK_END));
    EXPECT_TRUE(in->IsEof());
    EXPECT_EQ(in->ReadByte(), -1);
}

TEST_F(FileTest, FileReadersAndWritersCloseTheirFile)
{
    {
        std::shared_ptr<IStreamWriter> writer = Util::CreateFileWriter("data:typed.bin");
        ASSERT_NE(writer, nullptr);
        EXPECT_EQ(writer->Write(uint32_t(0x01020304)), 4u);
        EXPECT_EQ(writer->Write(std::string("text")), 8u);
    } // dropping the writer closes and flushes the file
    EXPECT_EQ(fs::file_size(Data("typed.bin")), 12u);

    std::shared_ptr<IStreamReader> reader = Util::CreateFileReader("data:typed.bin");
    ASSERT_NE(reader, nullptr);
    uint32_t value = 0;
    std::string text;
    EXPECT_EQ(reader->Read(value), 4u);
    EXPECT_EQ(value, 0x01020304u);
    EXPECT_EQ(reader->Read(text), 8u);
    EXPECT_EQ(text, "text");

    EXPECT_EQ(Util::CreateFileReader("data:missing.bin"), nullptr);
    EXPECT_EQ(Util::CreateFileWriter("data:no-folder\\x.bin"), nullptr);
}
// --- Whole-file writes -----------------------------------------------------------------------

// Bytes that differ from position to position, zero and line ends included.
std::string Pattern(size_t size, char seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + static_cast<size_t>(seed)) % 256);
    return bytes;
}

std::set<std::string> FolderNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::vector<test::LogEntry> Errors(test::ScopedLogCapture& log)
{
    std::vector<test::LogEntry> errors;
    for (const test::LogEntry& entry : log.Entries())
    {
        if (entry.letter == 'e')
            errors.push_back(entry);
    }
    return errors;
}

TEST_P(DiskFileTest, FailedWholeFileWriteLeavesTheOldFileByteIdentical)
{
    const std::string old = Pattern(10000, 'o');
    const std::string next = Pattern(30000, 'n');
    // The disk fills up before the first byte, inside the first stdio
    // buffer, right at its end, and after most of the new content.
    for (uint64_t failAt : {0u, 1u, 4095u, 4096u, 25000u})
    {
        WriteAll(Data("save.bin"), old);
        test::ScopedLogCapture log;
        {
            test::ScopedFileSizeLimit limit(failAt);
            File file;
            ASSERT_TRUE(file.Open("data:save.bin", FILE_OPEN_WRITE, 0, GetParam()));
            uint32_t written = 0;
            for (size_t at = 0; at < next.size(); at += 1000)
                written += file.Write(next.data() + at, 1000);
            EXPECT_FALSE(file.Close()) << failAt;
            if (GetParam() == FILE_KIND_UNBUFFERED)
            {
                EXPECT_EQ(written, failAt) << "a descriptor reports the short write at once";
            }
        }
        EXPECT_EQ(ReadAll(Data("save.bin")), old) << failAt;
        EXPECT_EQ(FolderNames(m_data), std::set<std::string>{"save.bin"}) << "no temporary file is left";
        const std::vector<test::LogEntry> errors = Errors(log);
        ASSERT_EQ(errors.size(), 1u) << failAt;
        EXPECT_EQ(errors[0].message,
                  "Failed to write \"" + Data("save.bin").string() + "\": File too large.");
    }
}

TEST_P(DiskFileTest, WholeFileWriteReplacesTheTargetOnlyWhenClosed)
{
    WriteAll(Data("a.txt"), "old");
    fs::permissions(Data("a.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    {
        File file;
        ASSERT_TRUE(file.Open("data:a.txt", FILE_OPEN_WRITE, 0, GetParam()));
        EXPECT_EQ(file.Write("new content", 11), 11u);
        EXPECT_EQ(ReadAll(Data("a.txt")), "old"); // readers never see a half-written file
        EXPECT_TRUE(file.Close());
        EXPECT_TRUE(file.Close()); // closing a closed file is no failure
    }
    EXPECT_EQ(ReadAll(Data("a.txt")), "new content");
    EXPECT_EQ(fs::status(Data("a.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // Discarded: the target keeps what it had; a new file never appears.
    for (const char* name : {"a.txt", "fresh.txt"})
    {
        File file;
        ASSERT_TRUE(file.Open(std::string("data:") + name, FILE_OPEN_WRITE, 0, GetParam()));
        EXPECT_EQ(file.Write("dropped", 7), 7u);
        file.Discard();
    }
    EXPECT_EQ(ReadAll(Data("a.txt")), "new content");
    EXPECT_EQ(FolderNames(m_data), std::set<std::string>{"a.txt"});

    // A link keeps pointing at the file it named, which takes the content.
    fs::create_symlink(Data("a.txt"), Data("link.txt"));
    {
        File file;
        ASSERT_TRUE(file.Open("data:link.txt", FILE_OPEN_WRITE, 0, GetParam()));
        EXPECT_EQ(file.Write("through the link", 16), 16u);
    } // destroyed while open: closed, and so put in place
    EXPECT_TRUE(fs::is_symlink(Data("link.txt")));
    EXPECT_EQ(ReadAll(Data("a.txt")), "through the link");
    EXPECT_EQ(FolderNames(m_data), (std::set<std::string>{"a.txt", "link.txt"}));
}

TEST_P(DiskFileTest, FlushAndCloseReportWhatAFullDeviceRefused)
{
    // A device is no file to replace: it is written in place.
    const bool buffered = GetParam() == FILE_KIND_BUFFERED;
    const std::string prefix = buffered ? "ox::FileBufferedStdC::" : "ox::FileUnbufferedStdC::";
    const std::string bytes(1000, 'x');
    {
        test::ScopedLogCapture log;
        File file;
        ASSERT_TRUE(file.Open("/dev/full", FILE_OPEN_WRITE, 0, GetParam()));
        // stdio keeps the bytes and only meets the full device when it flushes.
        EXPECT_EQ(file.Write(bytes.data(), 1000), buffered ? 1000u : 0u);
        EXPECT_FALSE(file.Close());
        const std::vector<test::LogEntry> errors = Errors(log);
        ASSERT_EQ(errors.size(), 1u); // logged once, however many steps failed
        EXPECT_EQ(errors[0].function, prefix + (buffered ? "Close" : "Write"));
        EXPECT_EQ(errors[0].message, "Failed to write \"/dev/full\": No space left on device.");
    }

    // A stream tells its writer the same.
    std::shared_ptr<FileStream> stream = Util::CreateFileStream("/dev/full", FILE_OPEN_WRITE, 0, GetParam());
    ASSERT_NE(stream, nullptr);
    stream->Write(bytes.data(), 1000);
    EXPECT_FALSE(Util::FinishWrite(*stream, true));
    EXPECT_TRUE(stream->HasFailed());
}

TEST_F(FileTest, BufferedFlushReportsAFullDevice)
{
    test::ScopedLogCapture log;
    FileBufferedStdC file;
    ASSERT_TRUE(file.Initialize("/dev/full", FILE_OPEN_APPEND));
    EXPECT_EQ(file.Write("abc", 3), 3u);
    EXPECT_FALSE(file.Flush());
    EXPECT_EQ(file.Write("def", 3), 3u);
    EXPECT_FALSE(file.Close()); // the file failed for good
    const std::vector<test::LogEntry> errors = Errors(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].function, "ox::FileBufferedStdC::Flush");
}

TEST_F(FileTest, FinishWriteKeepsOrDropsWhatWasWritten)
{
    WriteAll(Data("w.txt"), "old");
    std::shared_ptr<IStreamWriter> writer = Util::CreateFileWriter("data:w.txt");
    ASSERT_NE(writer, nullptr);
    writer->WriteRaw("half");
    EXPECT_FALSE(Util::FinishWrite(*writer, false));
    writer.reset(); // the writer's own closing puts nothing in place afterwards
    EXPECT_EQ(ReadAll(Data("w.txt")), "old");

    writer = Util::CreateFileWriter("data:w.txt");
    ASSERT_NE(writer, nullptr);
    writer->WriteRaw("whole");
    EXPECT_TRUE(Util::FinishWrite(*writer, true));
    EXPECT_EQ(ReadAll(Data("w.txt")), "whole");
    EXPECT_EQ(FolderNames(m_data), std::set<std::string>{"w.txt"});
}
} // namespace
