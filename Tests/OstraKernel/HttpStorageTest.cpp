#include "LogCapture.h"
#include "LoopbackHttpServer.h"

#include "File/Generic/File.h"
#include "File/Generic/FileInterface.h"
#include "Network/HttpStorage.h"
#include "Network/HttpStorageListing.h"
#include "Platform/Platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using ox::HttpListingEntry;
using ox::HttpStorage;
using ox::test::HttpTestRequest;
using ox::test::HttpTestResponse;
using ox::test::LoopbackHttpServer;
using ox::test::ScopedLogCapture;
namespace vfs = ox::VirtualFileSystem;

HttpTestResponse Answer(std::string body, int status = 200)
{
    HttpTestResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

HttpTestResponse Gzipped(std::string body, bool gzip)
{
    HttpTestResponse response = Answer(std::move(body));
    response.gzip = gzip;
    return response;
}

// 2020-01-02 03:04:05 UTC.
constexpr int64_t kListedTime = 1577934245;

std::string ReadAll(vfs::IFile& file)
{
    std::string text;
    char buffer[7]; // small, so that reads take several steps
    while (const uint32_t count = file.Read(buffer, sizeof(buffer)))
        text.append(buffer, count);
    return text;
}

std::string ReadFile(HttpStorage& storage, const std::string& path)
{
    std::unique_ptr<vfs::IFile> file = storage.Open(path, ox::FILE_OPEN_READ);
    return file != nullptr ? ReadAll(*file) : "<not opened>";
}

bool WriteFile(HttpStorage& storage, const std::string& path, uint32_t mode, const std::string& text)
{
    std::unique_ptr<vfs::IFile> file = storage.Open(path, mode);
    return file != nullptr && file->Write(text.data(), uint32_t(text.size())) == text.size();
}

// -1 when the item does not exist.
int TypeOf(HttpStorage& storage, const std::string& path)
{
    vfs::StatInfo info;
    return storage.Stat(path, info) ? info.type : -1;
}

size_t CountRequests(const LoopbackHttpServer& server, const std::string& path)
{
    size_t count = 0;
    for (const HttpTestRequest& request : server.Requests())
        count += request.path == path;
    return count;
}

TEST(HttpStorageListing, ParsesLinesAndRefusesBrokenOnes)
{
    HttpListingEntry entry;
    ASSERT_TRUE(ox::Util::ParseHttpListingLine("12 2020-01-02 03:04:05 /a/b%20c.txt", entry));
    EXPECT_EQ(entry.size, 12);
    EXPECT_EQ(entry.time, kListedTime);
    EXPECT_EQ(entry.path, "/a/b c.txt");
    EXPECT_FALSE(entry.isFolder);

    ASSERT_TRUE(ox::Util::ParseHttpListingLine("0 2020-01-02 03:04:05 /a/", entry));
    EXPECT_TRUE(entry.isFolder);
    EXPECT_EQ(entry.path, "/a/");

    // Separators in the date and time may be any character; the path may hold blanks.
    ASSERT_TRUE(ox::Util::ParseHttpListingLine("0x10 2020/01/02 03.04.05 /my file %zz.txt", entry));
    EXPECT_EQ(entry.size, 16);
    EXPECT_EQ(entry.time, kListedTime);
    EXPECT_EQ(entry.path, "/my file %zz.txt");

    const char* broken[] = {
        "12 2020-01-2 03:04:05 /a",           // 9-character date
        "12 2020-01-02 03:04:05",             // no third blank
        "12 2020-01-02 03:04:05 ",            // empty path
        "12 2020-01-02 3:04:05 /a",           // 7-character time
        "-1 2020-01-02 03:04:05 /a",          // negative size
        "x 2020-01-02 03:04:05 /a",           // size not a number
        " 2020-01-02 03:04:05 /a",            // no size
        "12 2020-13-02 03:04:05 /a",          // month out of range
        "12 2020-01-02 24:04:05 /a",          // hour out of range
        "12 2020-0a-02 03:04:05 /a",          // not a digit
        "99999999999 2020-01-02 03:04:05 /a", // beyond 32 bits
        "12",
    };
    for (const char* line : broken)
    {
        HttpListingEntry untouched;
        untouched.size = 77;
        EXPECT_FALSE(ox::Util::ParseHttpListingLine(line, untouched)) << line;
        EXPECT_EQ(untouched.size, 77) << line;
    }
}

TEST(HttpStorageListing, SplitsLinesAtEveryLineEnd)
{
    const std::vector<std::string_view> expected = {"one", "two", "three"};
    for (const char* body :
         {"one\r\ntwo\r\nthree\r\n", "one\ntwo\nthree", "one\rtwo\rthree\r", "\n\none\r\n\r\ntwo\rthree"})
        EXPECT_EQ(ox::Util::SplitHttpListingLines(body), expected) << body;
    EXPECT_TRUE(ox::Util::SplitHttpListingLines("\r\n\r\n").empty());
}

TEST(HttpStorageListing, PathsNameOneItemAndNeverLeaveTheRoot)
{
    struct Case
    {
        const char* path;
        bool valid;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"a\\b", true, {"a", "b"}},
        {"/a//b/", true, {"a", "b"}},
        {"a/x/../b", true, {"a", "b"}},
        {"./a/./b", true, {"a", "b"}},
        {"a/..", true, {}},
        {"", true, {}},
        {"..", false, {}},
        {"../a", false, {}},
        {"a/../../b", false, {}},
        {"\\..\\etc", false, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> names = {"untouched"};
        EXPECT_EQ(ox::Util::SplitHttpStoragePath(c.path, names), c.valid) << c.path;
        if (c.valid)
            EXPECT_EQ(names, c.names) << c.path;
        else
            EXPECT_EQ(names, std::vector<std::string>{"untouched"}) << c.path;
    }
    std::vector<std::string> names;
    EXPECT_FALSE(ox::Util::SplitHttpStoragePath(std::string_view("a/b\0c", 5), names));

    // Names from a listing are never resolved: one that could climb out of
    // its folder, or that no item path could name, is refused.
    EXPECT_TRUE(ox::Util::SplitHttpListedPath("/a//b c/", names));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b c"}));
    for (const std::string_view listed : {std::string_view("/a/../../etc/passwd"), std::string_view("/a/./b"),
                                          std::string_view("/a\\b"), std::string_view("/a/b\0", 5)})
        EXPECT_FALSE(ox::Util::SplitHttpListedPath(listed, names)) << listed;
}

// A server holding a small listing, and a storage connected to it.
class HttpStorageTest : public ::testing::Test
{
protected:
    static std::string Listing(const char* lineEnd)
    {
        const char* lines[] = {
            "0 2020-01-02 03:04:05 /a/",
            "12 2020-01-02 03:04:05 /a/b%20c.txt",
            "5 2020-01-02 03:04:05 /a/sub/deep.txt",
            "3 2020-01-02 03:04:05 /dir/x",
            "4 2020-01-02 03:04:05 /dir10/y",
            "9 2020-01-02 03:04:05 /top.txt",
            "1 2020-01-2 03:04:05 /broken-date",
            "1 2020-01-02 03:04:05",
            "1 2020-01-02 03:04:05 /a/../../escape.txt",
        };
        std::string text;
        for (const char* line : lines)
            text += std::string(line) + lineEnd;
        return text;
    }

    void SetUp() override
    {
        m_server.Serve("/", Answer(Listing("\r\n")));
        m_server.Serve("/a/b%20c.txt", Answer("hello world!"));
        m_server.Serve("/top.txt", Answer("top bytes"));
        m_server.Serve("/a/sub/deep.txt", Answer("deep!"));
    }

    bool Connect() { return m_storage.Connect(m_server.Url("/"), ""); }

    LoopbackHttpServer m_server;
    HttpStorage m_storage;
};

TEST_F(HttpStorageTest, ConnectBuildsTheTreeFromTheListing)
{
    ScopedLogCapture log;
    ASSERT_TRUE(Connect());
    // 6 entries count; the broken date, the line without path and the escaping name do not.
    EXPECT_EQ(log.Count("HttpStorage:   Found 5 files, 1 directories, 9 total"), 1u);
    EXPECT_EQ(log.Count("HttpStorage:   3 unknown nodes, will be removed on next commit"), 1u);
    EXPECT_EQ(log.Count("HttpStorage:   Connected."), 1u);
    ASSERT_EQ(m_server.Requests().size(), 1u);
    EXPECT_EQ(m_server.Requests()[0].Header("Accept-Encoding"), "gzip, deflate");

    vfs::StatInfo info;
    ASSERT_TRUE(m_storage.Stat("a/b c.txt", info));
    EXPECT_EQ(info.name, "/a/b c.txt");
    EXPECT_EQ(info.type, vfs::ITEM_TYPE_FILE);
    EXPECT_EQ(info.size, 12);
    ASSERT_TRUE(m_storage.Stat("a", info));
    EXPECT_EQ(info.name, "/a/");
    EXPECT_EQ(info.type, vfs::ITEM_TYPE_FOLDER);
    EXPECT_EQ(info.size, 0);

    // Folders named by file entries alone exist too; dir and dir10 stay apart.
    EXPECT_EQ(TypeOf(m_storage, "a/sub"), vfs::ITEM_TYPE_FOLDER);
    EXPECT_EQ(TypeOf(m_storage, "dir/x"), vfs::ITEM_TYPE_FILE);
    EXPECT_EQ(TypeOf(m_storage, "dir10/y"), vfs::ITEM_TYPE_FILE);
    EXPECT_EQ(TypeOf(m_storage, "dir/y"), -1);
    EXPECT_EQ(TypeOf(m_storage, "escape.txt"), -1);
    EXPECT_EQ(TypeOf(m_storage, "A"), -1); // names compare exactly
    EXPECT_EQ(TypeOf(m_storage, ""), -1);  // the root is no item

    // One node, however the path is written; a path above the root names nothing.
    for (const char* path : {"a\\b c.txt", "/a//b c.txt/", "a/x/../b c.txt", "a/./b c.txt"})
        EXPECT_EQ(TypeOf(m_storage, path), vfs::ITEM_TYPE_FILE) << path;
    EXPECT_EQ(TypeOf(m_storage, "../top.txt"), -1);
    EXPECT_EQ(m_storage.Open("../top.txt", ox::FILE_OPEN_READ), nullptr);
    EXPECT_EQ(m_storage.Open("a/../../x", ox::FILE_OPEN_WRITE), nullptr);

    // The platform's "http:" existence tests answer from the registered storage.
    ox::Util::SetHttpStorage(&m_storage);
    EXPECT_TRUE(ox::Util::FileExists("http:a/b c.txt"));
    EXPECT_TRUE(ox::Util::IsDirectory("http:a/sub"));
    EXPECT_FALSE(ox::Util::FileExists("http:a/sub"));
    ox::Util::SetHttpStorage(nullptr);
}

TEST_F(HttpStorageTest, EveryLineEndAndGzipGiveTheSameTree)
{
    struct Case
    {
        const char* name;
        const char* lineEnd;
        bool gzip;
    };
    for (const Case& c : {Case{"lf", "\n", false}, Case{"cr", "\r", false}, Case{"gzip crlf", "\r\n", true}})
    {
        LoopbackHttpServer server;
        server.Serve("/", Gzipped(Listing(c.lineEnd), c.gzip));
        HttpStorage storage;
        ScopedLogCapture log;
        ASSERT_TRUE(storage.Connect(server.Url("/"), "")) << c.name;
        EXPECT_EQ(log.Count("HttpStorage:   Found 5 files, 1 directories, 9 total"), 1u) << c.name;
        vfs::StatInfo info;
        ASSERT_TRUE(storage.Stat("a/b c.txt", info)) << c.name;
        EXPECT_EQ(info.size, 12) << c.name;
        EXPECT_EQ(TypeOf(storage, "dir10/y"), vfs::ITEM_TYPE_FILE) << c.name;
    }

    // A damaged gzip listing is no listing.
    LoopbackHttpServer server;
    std::string damaged = LoopbackHttpServer::Gzip(Listing("\n"));
    damaged.resize(damaged.size() - 12);
    HttpTestResponse damagedAnswer = Answer(damaged);
    damagedAnswer.headers.emplace_back("Content-Encoding", "gzip");
    server.Serve("/", damagedAnswer);
    HttpStorage storage;
    ScopedLogCapture log;
    EXPECT_FALSE(storage.Connect(server.Url("/"), ""));
    EXPECT_EQ(log.Count("HttpStorage:   Cannot decode the listing of \"/\"."), 1u);
    EXPECT_EQ(TypeOf(storage, "top.txt"), -1);
}

TEST_F(HttpStorageTest, ConnectFailures)
{
    ScopedLogCapture log;
    EXPECT_FALSE(m_storage.Connect("", ""));
    EXPECT_EQ(log.Count("HttpStorage: Cannot connect, url is empty."), 1u);
    EXPECT_FALSE(m_storage.Connect(m_server.Url("/"), ";;"));
    EXPECT_FALSE(m_storage.Connect(m_server.Url("/"), " ; "));
    EXPECT_EQ(log.Count("HttpStorage:   Provided roots are not valid."), 2u);

    // An error answer is retried, then the storage stays unconnected.
    LoopbackHttpServer failing;
    failing.Serve("/", Answer(Listing("\n"), 500));
    EXPECT_FALSE(m_storage.Connect(failing.Url("/"), ""));
    EXPECT_EQ(CountRequests(failing, "/"), 3u);
    EXPECT_EQ(log.Count("HttpStorage:   Failed to list \"/\" (status 500)."), 1u);
    EXPECT_EQ(TypeOf(m_storage, "top.txt"), -1);
    EXPECT_FALSE(m_storage.CreateDirectory("new"));
    EXPECT_EQ(log.Count("HttpStorage:   Storage is not connected."), 1u);

    // The storage still connects afterwards, once.
    ASSERT_TRUE(Connect());
    EXPECT_FALSE(m_storage.Connect(failing.Url("/"), ""));
    EXPECT_EQ(log.Count("HttpStorage:   Storage is already connected."), 1u);
    EXPECT_EQ(TypeOf(m_storage, "top.txt"), vfs::ITEM_TYPE_FILE);
}

TEST_F(HttpStorageTest, RootsAreListedBelowTheAddress)
{
    LoopbackHttpServer server;
    server.Serve("/music/", Answer("7 2020-01-02 03:04:05 /music/theme.ogg\n"));
    server.Serve("/sfx/ui/", Answer("3 2020-01-02 03:04:05 /sfx/ui/Click.wav\n"));
    server.Serve("/sfx/ui/Click.wav", Answer("abc"));
    HttpStorage storage;
    ASSERT_TRUE(storage.Connect(server.Url("/"), " music ; sfx\\ui;"));
    EXPECT_EQ(TypeOf(storage, "music/theme.ogg"), vfs::ITEM_TYPE_FILE);
    EXPECT_EQ(ReadFile(storage, "sfx/ui/Click.wav"), "abc");

    // Below a base folder, the tree and the downloads are relative to it.
    LoopbackHttpServer nested;
    nested.Serve("/my%20files/",
                 Answer("0 2020-01-02 03:04:05 /my%20files/d/\n4 2020-01-02 03:04:05 /my%20files/d/f.txt\n"));
    nested.Serve("/my%20files/d/f.txt", Answer("four"));
    HttpStorage below;
    ASSERT_TRUE(below.Connect(nested.Url("/my%20files/"), ""));
    EXPECT_EQ(TypeOf(below, "d"), vfs::ITEM_TYPE_FOLDER);
    EXPECT_EQ(ReadFile(below, "d/f.txt"), "four");
}

TEST_F(HttpStorageTest, ListedNamesStayNames)
{
    // Decoded names may hold '?', '#' or '%': they are sent encoded, never as a
    // query, and a name that decodes to ".." is refused.
    LoopbackHttpServer server;
    server.Serve("/", Answer("2 2020-01-02 03:04:05 /odd/q%3Fx%23y%25.txt\n"
                             "2 2020-01-02 03:04:05 /odd/%2e%2e/%2e%2e/up.txt\n"));
    server.Serve("/odd/q%3Fx%23y%25.txt", Answer("ok"));
    HttpStorage storage;
    ASSERT_TRUE(storage.Connect(server.Url("/"), ""));
    EXPECT_EQ(ReadFile(storage, "odd/q?x#y%.txt"), "ok");
    EXPECT_EQ(server.Requests().back().target, "/odd/q%3Fx%23y%25.txt");
    EXPECT_EQ(TypeOf(storage, "up.txt"), -1);
    std::unique_ptr<vfs::IIterator> all = storage.CreateIterator("odd", true);
    ASSERT_NE(all, nullptr);
    int count = 0;
    while (all->Next())
        ++count;
    EXPECT_EQ(count, 2); // the folder and its one file
}

TEST_F(HttpStorageTest, AFileIsDownloadedOnceAndSharedByReaders)
{
    ASSERT_TRUE(Connect());
    std::unique_ptr<vfs::IFile> first = m_storage.Open("a/b c.txt", ox::FILE_OPEN_READ);
    std::unique_ptr<vfs::IFile> second = m_storage.Open("a\\b c.txt", ox::FILE_OPEN_READ);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ReadAll(*first), "hello world!");
    // Each reader has a position of its own.
    EXPECT_TRUE(second->Seek(6, ox::STREAM_SEEK_BEGIN));
    EXPECT_EQ(ReadAll(*second), "world!");
    EXPECT_TRUE(second->IsEof());
    EXPECT_EQ(second->Write("x", 1), 0u); // read-only
    EXPECT_EQ(CountRequests(m_server, "/a/b%20c.txt"), 1u);

    // An open file is in use: it cannot be removed or opened for writing.
    ScopedLogCapture log;
    EXPECT_FALSE(m_storage.Remove("a/b c.txt"));
    EXPECT_EQ(log.Count("HttpStorage:   File is in use."), 1u);
    EXPECT_EQ(m_storage.Open("a/b c.txt", ox::FILE_OPEN_WRITE), nullptr);

    // Closed files can be, and a closed file answers nothing more.
    first->Close();
    EXPECT_EQ(first->Read(nullptr, 1), 0u);
    second.reset();
    EXPECT_EQ(ReadFile(m_storage, "a/b c.txt"), "hello world!");
    EXPECT_EQ(CountRequests(m_server, "/a/b%20c.txt"), 1u);
    EXPECT_TRUE(m_storage.Remove("a/b c.txt"));
}

TEST_F(HttpStorageTest, AnErrorAnswerIsNotTakenForTheFile)
{
    std::atomic<int> status{404};
    m_server.Handle("/top.txt", [&](const HttpTestRequest&) { return Answer("error page", status.load()); });
    ASSERT_TRUE(Connect());
    EXPECT_EQ(m_storage.Open("top.txt", ox::FILE_OPEN_READ), nullptr);
    status = 500;
    EXPECT_EQ(m_storage.Open("top.txt", ox::FILE_OPEN_READ), nullptr);
    // Appending needs the file's bytes too.
    EXPECT_EQ(m_storage.Open("top.txt", ox::FILE_OPEN_APPEND), nullptr);
    vfs::StatInfo info;
    ASSERT_TRUE(m_storage.Stat("top.txt", info));
    EXPECT_EQ(info.size, 9); // still the listed size

    // Once the server answers, the next open gets the file, and keeps it.
    status = 200;
    EXPECT_EQ(ReadFile(m_storage, "top.txt"), "error page");
    EXPECT_EQ(ReadFile(m_storage, "top.txt"), "error page");
    EXPECT_EQ(CountRequests(m_server, "/top.txt"), 4u);
    ASSERT_TRUE(m_storage.Stat("top.txt", info));
    EXPECT_EQ(info.size, 10); // the size of the bytes in memory
}

TEST_F(HttpStorageTest, WrittenFilesStayInMemory)
{
    ASSERT_TRUE(Connect());
    const size_t requestsAfterListing = m_server.Requests().size();

    // A new file: readable with the written bytes once closed, without any request.
    ASSERT_TRUE(WriteFile(m_storage, "a/new.bin", ox::FILE_OPEN_WRITE, "fresh"));
    EXPECT_EQ(ReadFile(m_storage, "a/new.bin"), "fresh");
    vfs::StatInfo info;
    ASSERT_TRUE(m_storage.Stat("a/new.bin", info));
    EXPECT_EQ(info.type, vfs::ITEM_TYPE_FILE);
    EXPECT_EQ(info.size, 5);

    // Writing starts an empty file; read-and-write and append keep the bytes.
    ASSERT_TRUE(WriteFile(m_storage, "a/new.bin", ox::FILE_OPEN_WRITE, "xy"));
    EXPECT_EQ(ReadFile(m_storage, "a/new.bin"), "xy");
    ASSERT_TRUE(WriteFile(m_storage, "a/new.bin", ox::FILE_OPEN_READ_WRITE, "A"));
    EXPECT_EQ(ReadFile(m_storage, "a/new.bin"), "Ay");
    ASSERT_TRUE(WriteFile(m_storage, "a/new.bin", ox::FILE_OPEN_APPEND, "!"));
    EXPECT_EQ(ReadFile(m_storage, "a/new.bin"), "Ay!");
    EXPECT_EQ(m_server.Requests().size(), requestsAfterListing);

    // Appending to a listed file downloads it first.
    ASSERT_TRUE(WriteFile(m_storage, "top.txt", ox::FILE_OPEN_APPEND, "+"));
    EXPECT_EQ(ReadFile(m_storage, "top.txt"), "top bytes+");
    EXPECT_EQ(CountRequests(m_server, "/top.txt"), 1u);

    // An emptied file stays empty: the server's copy does not come back.
    ASSERT_TRUE(WriteFile(m_storage, "a/sub/deep.txt", ox::FILE_OPEN_WRITE, ""));
    EXPECT_EQ(ReadFile(m_storage, "a/sub/deep.txt"), "");
    EXPECT_EQ(CountRequests(m_server, "/a/sub/deep.txt"), 0u);

    // A file open for writing is open to nobody else.
    std::unique_ptr<vfs::IFile> writer = m_storage.Open("a/new.bin", ox::FILE_OPEN_READ_WRITE);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(m_storage.Open("a/new.bin", ox::FILE_OPEN_READ), nullptr);
    EXPECT_EQ(m_storage.Open("a/new.bin", ox::FILE_OPEN_WRITE), nullptr);
    writer.reset();

    // Refused opens.
    EXPECT_EQ(m_storage.Open("a/missing.txt", ox::FILE_OPEN_APPEND), nullptr);
    EXPECT_EQ(m_storage.Open("a/missing.txt", ox::FILE_OPEN_READ), nullptr);
    EXPECT_EQ(m_storage.Open("nofolder/x.txt", ox::FILE_OPEN_WRITE), nullptr);
    EXPECT_EQ(m_storage.Open("top.txt/x", ox::FILE_OPEN_WRITE), nullptr); // a file is no folder
    EXPECT_EQ(m_storage.Open("a/sub", ox::FILE_OPEN_READ), nullptr);
    EXPECT_EQ(m_storage.Open("a/sub", ox::FILE_OPEN_WRITE), nullptr);
    EXPECT_EQ(m_storage.Open("", ox::FILE_OPEN_WRITE), nullptr);
    EXPECT_EQ(m_storage.Open("a/x.txt", 4), nullptr);
}

TEST_F(HttpStorageTest, RemovingAndCreatingFolders)
{
    ASSERT_TRUE(Connect());
    ScopedLogCapture log;

    // A removed file is gone for good: neither listed nor downloaded again.
    EXPECT_TRUE(m_storage.Remove("top.txt"));
    EXPECT_EQ(TypeOf(m_storage, "top.txt"), -1);
    EXPECT_EQ(m_storage.Open("top.txt", ox::FILE_OPEN_READ), nullptr);
    EXPECT_EQ(CountRequests(m_server, "/top.txt"), 0u);
    EXPECT_FALSE(m_storage.Remove("top.txt"));
    EXPECT_FALSE(m_storage.Remove("missing"));
    EXPECT_FALSE(m_storage.Remove(""));
    EXPECT_EQ(log.Count("HttpStorage:   Item does not exists."), 3u);

    // Its name can become a folder.
    EXPECT_TRUE(m_storage.CreateDirectory("top.txt"));
    EXPECT_EQ(TypeOf(m_storage, "top.txt"), vfs::ITEM_TYPE_FOLDER);
    EXPECT_TRUE(m_storage.CreateDirectory("top.txt/inner/")); // exists afterwards
    EXPECT_TRUE(m_storage.CreateDirectory("top.txt\\inner"));
    EXPECT_EQ(TypeOf(m_storage, "top.txt/inner"), vfs::ITEM_TYPE_FOLDER);

    EXPECT_FALSE(m_storage.CreateDirectory("a/b c.txt"));
    EXPECT_EQ(log.Count("HttpStorage:   File with same name already exists."), 1u);
    EXPECT_FALSE(m_storage.CreateDirectory("missing/child")); // no parent
    EXPECT_FALSE(m_storage.CreateDirectory("a/b c.txt/child"));
    EXPECT_FALSE(m_storage.CreateDirectory("/"));
    EXPECT_EQ(log.Count("HttpStorage:   Path is empty."), 1u);
    EXPECT_FALSE(m_storage.CreateDirectory("../outside"));
    EXPECT_EQ(log.Count("HttpStorage:   Path leaves the storage."), 1u);

    // A folder is removable once everything in it is removed.
    EXPECT_FALSE(m_storage.Remove("a/sub"));
    EXPECT_EQ(log.Count("HttpStorage:   Directory is not empty."), 1u);
    EXPECT_TRUE(m_storage.Remove("a/sub/deep.txt"));
    EXPECT_TRUE(m_storage.Remove("a/sub"));
    EXPECT_EQ(TypeOf(m_storage, "a/sub"), -1);
    // Nothing is made inside a removed folder.
    EXPECT_FALSE(m_storage.CreateDirectory("a/sub/again"));
    EXPECT_EQ(m_storage.Open("a/sub/f.txt", ox::FILE_OPEN_WRITE), nullptr);

    // A removed file written again exists again, with only the new bytes.
    ASSERT_TRUE(WriteFile(m_storage, "a/b c.txt", ox::FILE_OPEN_WRITE, "old"));
    EXPECT_TRUE(m_storage.Remove("a/b c.txt"));
    ASSERT_TRUE(WriteFile(m_storage, "a/b c.txt", ox::FILE_OPEN_READ_WRITE, "new"));
    EXPECT_EQ(ReadFile(m_storage, "a/b c.txt"), "new");
    EXPECT_EQ(CountRequests(m_server, "/a/b%20c.txt"), 0u);
}

TEST_F(HttpStorageTest, IteratorsWalkTheTree)
{
    ASSERT_TRUE(Connect());
    auto walk = [](vfs::IIterator& iterator)
    {
        std::vector<std::string> names;
        while (iterator.Next())
        {
            // "/a/" for a folder, "/a/b=12" for a file of 12 bytes.
            std::string name = iterator.Current().name;
            if (iterator.Current().type == vfs::ITEM_TYPE_FILE)
                name.append(1, '=').append(std::to_string(iterator.Current().size));
            names.push_back(std::move(name));
        }
        return names;
    };

    std::unique_ptr<vfs::IIterator> recursive = m_storage.CreateIterator("a", true);
    ASSERT_NE(recursive, nullptr);
    const std::vector<std::string> all = {"/a/", "/a/b c.txt=12", "/a/sub/", "/a/sub/deep.txt=5"};
    EXPECT_EQ(walk(*recursive), all);
    recursive->Reset();
    EXPECT_EQ(recursive->Current().name, "");
    EXPECT_EQ(walk(*recursive), all);

    // Removed items are skipped, also by an iterator made before.
    std::unique_ptr<vfs::IIterator> children = m_storage.CreateIterator("/a/", false);
    ASSERT_NE(children, nullptr);
    EXPECT_TRUE(m_storage.Remove("a/b c.txt"));
    EXPECT_EQ(walk(*children), std::vector<std::string>{"/a/sub/"});

    EXPECT_EQ(m_storage.CreateIterator("", true), nullptr);
    EXPECT_EQ(m_storage.CreateIterator("missing", false), nullptr);
    EXPECT_EQ(m_storage.CreateIterator("a/b c.txt", false), nullptr);
}

TEST_F(HttpStorageTest, ThreadsShareOneDownload)
{
    HttpTestResponse slow = Answer("top bytes");
    slow.pauseBeforeResponse = std::chrono::milliseconds(100);
    m_server.Serve("/top.txt", slow);
    ASSERT_TRUE(Connect());
    std::vector<std::string> results(6);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back(
            [&, i]
            {
                if (i % 2 == 0)
                    results[i] = ReadFile(m_storage, "top.txt");
                else
                    results[i] = std::to_string(TypeOf(m_storage, "a/sub/deep.txt"));
            });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], i % 2 == 0 ? "top bytes" : "1") << i;
    EXPECT_EQ(CountRequests(m_server, "/top.txt"), 1u);
}

TEST_F(HttpStorageTest, OpenFilesAndIteratorsMayOutliveTheStorage)
{
    auto storage = std::make_unique<HttpStorage>();
    ASSERT_TRUE(storage->Connect(m_server.Url("/"), ""));
    std::unique_ptr<vfs::IFile> reader = storage->Open("top.txt", ox::FILE_OPEN_READ);
    std::unique_ptr<vfs::IFile> writer = storage->Open("a/w.txt", ox::FILE_OPEN_WRITE);
    std::unique_ptr<vfs::IIterator> iterator = storage->CreateIterator("a", false);
    ASSERT_TRUE(reader && writer && iterator);
    storage.reset();
    EXPECT_EQ(ReadAll(*reader), "top bytes");
    EXPECT_EQ(writer->Write("w", 1), 1u);
    writer.reset();
    EXPECT_TRUE(iterator->Next());
}
} // namespace

// Registered with the platform layer, the storage serves "http:" paths to the
// file layer and the platform's file tests.
TEST_F(HttpStorageTest, RegisteredStorageServesHttpPathsEverywhere)
{
    std::shared_ptr<HttpStorage> storage = ox::Util::CreateHttpStorage(m_server.Url("/"), nullptr);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(ox::Util::CreateHttpStorage("", nullptr), nullptr);
    ox::Util::SetHttpStorage(storage.get());

    ox::File file;
    ASSERT_TRUE(file.Open("http:top.txt", ox::FILE_OPEN_READ));
    char bytes[16] = {};
    EXPECT_EQ(file.Read(bytes, sizeof(bytes)), 9u);
    EXPECT_EQ(std::string(bytes, 9), "top bytes");
    file.Close();
    EXPECT_FALSE(ox::File().Open("http:missing.txt", ox::FILE_OPEN_READ));
    EXPECT_TRUE(ox::Util::FileExists("http:a/sub/deep.txt"));
    EXPECT_TRUE(ox::Util::IsDirectory("http:a"));

    ox::Util::SetHttpStorage(nullptr);
    EXPECT_FALSE(ox::File().Open("http:top.txt", ox::FILE_OPEN_READ));
}
