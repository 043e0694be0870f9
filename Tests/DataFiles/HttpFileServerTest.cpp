#include "FileSystem/HttpFileServer.h"
#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "FileSystem/PackageCreator.h"
#include "IO/MemoryStream.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace ox;

namespace
{
// Deterministic bytes, all different within 100, so misplaced ranges show.
std::string Pattern(size_t size)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = char('A' + i % 50 + (i / 50) % 2 * 50);
    return text;
}

struct SResponse
{
    bool m_Answered = false;
    std::string m_StatusLine;
    std::map<std::string, std::string> m_Headers;
    std::string m_Body;
};

// A blocking socket connected to the loopback port, whose reads give up
// after 10 seconds; -1 when it cannot connect.
int ConnectClient(int32_t port)
{
    const int handle = socket(AF_INET, SOCK_STREAM, 0);
    if (handle < 0)
        return -1;
    timeval timeout{10, 0};
    setsockopt(handle, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        close(handle);
        return -1;
    }
    return handle;
}

// A blocking loopback client: sends the raw request, reads until the server
// closes the connection.
SResponse Fetch(int32_t port, const std::string& request)
{
    SResponse response;
    const int handle = ConnectClient(port);
    std::string raw;
    if (handle >= 0)
    {
        send(handle, request.data(), request.size(), MSG_NOSIGNAL); // a refused request may cut it short
        char buffer[4096];
        ssize_t got;
        while ((got = recv(handle, buffer, sizeof(buffer), 0)) > 0)
            raw.append(buffer, size_t(got));
        close(handle);
    }

    const size_t end = raw.find("\r\n\r\n");
    if (end == std::string::npos)
        return response;
    response.m_Answered = true;
    response.m_Body = raw.substr(end + 4);
    size_t start = 0;
    bool first = true;
    while (start < end)
    {
        size_t lineEnd = raw.find("\r\n", start);
        if (lineEnd == std::string::npos || lineEnd > end)
            lineEnd = end;
        const std::string line = raw.substr(start, lineEnd - start);
        start = lineEnd + 2;
        if (first)
        {
            response.m_StatusLine = line;
            first = false;
            continue;
        }
        const size_t colon = line.find(": ");
        if (colon != std::string::npos)
            response.m_Headers[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return response;
}

std::string Get(const std::string& path, const std::string& headers = "")
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

// A server over files held in memory, listening on a port the system chose.
class HttpFileServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Files = {{"hundred.bin", Pattern(100)},
                   {"one.txt", "1"},
                   {"empty.txt", ""},
                   {"picture.png", "png"},
                   {"big.ogg", Pattern(300000)},
                   {"a..b.png", "dots"},
                   {"a b.txt", "space"},
                   {"\xC3\xA9t\xC3\xA9.txt", "summer"},
                   {"50%.txt", "half"},
                   {"%2e%2e", "literal"}};
        m_Server = std::make_unique<CHttpFileServer>(
            [this](std::string_view name) -> std::shared_ptr<IStream>
            {
                std::lock_guard lock(m_AskedLock);
                m_Asked.emplace(name);
                const auto found = m_Files.find(std::string(name));
                if (found == m_Files.end())
                    return nullptr;
                return Util::CreateMemoryStream(found->second.data(), uint32_t(found->second.size()), false,
                                                true, found->first.c_str());
            });
        ASSERT_TRUE(m_Server->Start(0));
        m_Port = m_Server->GetPort();
        ASSERT_GT(m_Port, 0);
    }

    std::map<std::string, std::string> m_Files;
    std::mutex m_AskedLock;
    std::set<std::string> m_Asked;
    std::unique_ptr<CHttpFileServer> m_Server;
    int32_t m_Port = -1;
};

TEST_F(HttpFileServerTest, WholeFilesAndRanges)
{
    struct SCase
    {
        std::string m_Path;
        std::string m_Range; // the Range header's value, or none
        std::string m_Status;
        std::string m_ContentRange;
        std::string m_Body;
    };
    const std::string hundred = m_Files["hundred.bin"];
    const SCase cases[] = {
        {"/hundred.bin", "", "HTTP/1.1 200 OK", "", hundred},
        {"/hundred.bin", "bytes=10-19", "HTTP/1.1 206 Partial Content", "bytes 10-19/100",
         hundred.substr(10, 10)},
        {"/hundred.bin", "bytes=90-", "HTTP/1.1 206 Partial Content", "bytes 90-99/100", hundred.substr(90)},
        {"/hundred.bin", "bytes=95-1000", "HTTP/1.1 206 Partial Content", "bytes 95-99/100",
         hundred.substr(95)},
        {"/hundred.bin", "bytes=-3", "HTTP/1.1 206 Partial Content", "bytes 97-99/100", hundred.substr(97)},
        {"/hundred.bin", "bytes=50-10", "HTTP/1.1 206 Partial Content", "bytes 0-0/100",
         hundred.substr(0, 1)},
        {"/hundred.bin", "bytes=7-7", "HTTP/1.1 206 Partial Content", "bytes 7-7/100", hundred.substr(7, 1)},
        {"/hundred.bin", "bytes=100-", "HTTP/1.1 416 Range Not Satisfiable", "bytes */100", ""},
        {"/one.txt", "bytes=0-0", "HTTP/1.1 206 Partial Content", "bytes 0-0/1", "1"},
        {"/one.txt", "", "HTTP/1.1 200 OK", "", "1"},
        {"/empty.txt", "", "HTTP/1.1 200 OK", "", ""},
        {"/empty.txt", "bytes=0-", "HTTP/1.1 416 Range Not Satisfiable", "bytes */0", ""},
        {"/big.ogg", "", "HTTP/1.1 200 OK", "", m_Files["big.ogg"]},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Path + " " + test.m_Range);
        const SResponse response =
            Fetch(m_Port, Get(test.m_Path, test.m_Range.empty() ? "" : "Range: " + test.m_Range + "\r\n"));
        ASSERT_TRUE(response.m_Answered);
        EXPECT_EQ(response.m_StatusLine, test.m_Status);
        EXPECT_EQ(response.m_Headers.count("Content-Range") ? response.m_Headers.at("Content-Range") : "",
                  test.m_ContentRange);
        EXPECT_EQ(response.m_Body, test.m_Body);
        if (test.m_Status.find(" 416 ") == std::string::npos)
        {
            EXPECT_EQ(response.m_Headers.at("Content-Length"), std::to_string(test.m_Body.size()));
        }
        EXPECT_EQ(response.m_Headers.at("Connection"), "close");
    }
    EXPECT_EQ(Fetch(m_Port, Get("/picture.png")).m_Headers.at("Content-Type"), "image/png");
    EXPECT_EQ(Fetch(m_Port, Get("/hundred.bin")).m_Headers.at("Content-Type"), "application/octet-stream");
}

TEST_F(HttpFileServerTest, MalformedRequestsAreClosedWithoutAnAnswer)
{
    const std::string requests[] = {
        Get("/hundred.bin", "Range: items=0-5\r\n"),
        Get("/hundred.bin", "Range: bytes=5\r\n"),
        Get("/hundred.bin", "Range: bytes=-\r\n"),
        Get("/hundred.bin", "Range: bytes=0-1,5-6\r\n"),
        Get("/hundred.bin", "Range: bytes=4294967296-\r\n"),
        "GET /hundred.bin HTTP/1.0\r\n\r\n",
        "POST /hundred.bin HTTP/1.1\r\n\r\n",
        "GET  HTTP/1.1\r\n\r\n",
        // The request line and headers may not pass 8 KiB.
        Get("/hundred.bin", "X-Padding: " + std::string(9000, 'a') + "\r\n"),
        "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n",
    };
    for (const std::string& request : requests)
    {
        SCOPED_TRACE(request.substr(0, 60));
        EXPECT_FALSE(Fetch(m_Port, request).m_Answered);
    }
    // Headers below the cap are fine.
    EXPECT_EQ(Fetch(m_Port, Get("/one.txt", "X-Padding: " + std::string(7000, 'a') + "\r\n")).m_Body, "1");
}

TEST_F(HttpFileServerTest, OnlyBareKnownNamesAreServed)
{
    const std::string paths[] = {
        "//etc/passwd",
        "/../hundred.bin",
        "/sub/hundred.bin",
        "/a\\hundred.bin",
        "/c:hundred.bin",
        "/..",
        "/",
        "hundred.bin",
        "/nothing.bin",
        "/hundred.bin%00",
        // Encoded, the same names are refused just as well: decoding comes
        // first, the checks after it.
        "/%2e%2e",
        "/%2E%2E?x=1",
        "/..%2fhundred.bin",
        "/%2e%2e%2fhundred.bin",
        "/%2e%2e%5chundred.bin",
        "/sub%2Fhundred.bin",
        "/c%3Ahundred.bin",
        "/%2fetc%2fpasswd",
        "/?hundred.bin",
    };
    test::ScopedLogCapture log;
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        const SResponse response = Fetch(m_Port, Get(path));
        ASSERT_TRUE(response.m_Answered);
        EXPECT_EQ(response.m_StatusLine, "HTTP/1.1 404 Not Found");
        EXPECT_EQ(response.m_Body, "");
    }
    std::string withNul = Get("/hundred.bin");
    withNul.insert(withNul.find(".bin"), std::string(1, '\0'));
    EXPECT_EQ(Fetch(m_Port, withNul).m_StatusLine, "HTTP/1.1 404 Not Found");

    EXPECT_EQ(log.Count("[HTTP/FS] Server: [127.0.0.1 / /nothing.bin] File not found."), 1u);
    std::lock_guard lock(m_AskedLock);
    // Names with folders, drives or a way up never reach the file source.
    EXPECT_EQ(m_Asked, (std::set<std::string>{"nothing.bin"}));
}

// The target loses its query and its %XX escapes are decoded once, so that
// tools can ask for names with spaces, non-ASCII letters or two dots.
TEST_F(HttpFileServerTest, EncodedNamesAndQueriesAreServed)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/a..b.png", "dots"},
        {"/a%20b.txt", "space"},
        {"/%C3%A9t%C3%A9.txt", "summer"},
        {"/%c3%a9t%c3%a9.txt", "summer"},
        {"/\xC3\xA9t\xC3\xA9.txt", "summer"},
        {"/one.txt?v=2", "1"},
        {"/one.txt?name=../../etc/passwd", "1"},
        {"/one%2Etxt", "1"},
        {"/%6F%6E%65.txt", "1"},
        // A '%' that starts no escape stays; an encoded '%' is decoded once.
        {"/50%.txt", "half"},
        {"/50%25.txt", "half"},
        {"/%252e%252e", "literal"},
    };
    for (const auto& [path, body] : cases)
    {
        SCOPED_TRACE(path);
        const SResponse response = Fetch(m_Port, Get(path));
        EXPECT_EQ(response.m_StatusLine, "HTTP/1.1 200 OK");
        EXPECT_EQ(response.m_Body, body);
    }

    // With a prefix, the decoded path must begin with it.
    m_Server->Stop();
    ASSERT_TRUE(m_Server->Start(0, "files-"));
    EXPECT_EQ(Fetch(m_Server->GetPort(), Get("/files-a%20b.txt?x")).m_Body, "space");
    EXPECT_EQ(Fetch(m_Server->GetPort(), Get("/files%2Done.txt")).m_Body, "1");
    EXPECT_EQ(Fetch(m_Server->GetPort(), Get("/files-..")).m_StatusLine, "HTTP/1.1 404 Not Found");
}

// Tools that fetch from the server send names percent-encoded.
TEST_F(HttpFileServerTest, CurlFetchesEncodedNames)
{
    if (std::system("command -v curl >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "curl is not installed";
    for (const auto& [encoded, body] : {std::pair<std::string, std::string>{"a%20b.txt", "space"},
                                        std::pair<std::string, std::string>{"%C3%A9t%C3%A9.txt", "summer"},
                                        std::pair<std::string, std::string>{"one.txt?v=2", "1"}})
    {
        SCOPED_TRACE(encoded);
        // Fixed arguments only: the port is a number, the names are literals.
        const std::string command = "curl --silent --show-error --fail --noproxy '*' --max-time 20 "
                                    "'http://127.0.0.1:" +
                                    std::to_string(m_Port) + "/" + encoded + "'";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[256];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            output.append(buffer, got);
        EXPECT_EQ(pclose(pipe), 0);
        EXPECT_EQ(output, body);
    }
}

// A client that connects and sends nothing, or sends its head a byte now and
// then, is closed once the head deadline passes; while every place is taken,
// a new client waits for one instead of being turned away.
TEST_F(HttpFileServerTest, IdleClientsDoNotLockOthersOut)
{
    test::ScopedLogCapture log;
    // One client trickles a head that never ends, a byte every 100 ms.
    const int slow = ConnectClient(m_Port);
    ASSERT_GE(slow, 0);
    std::atomic<bool> slowClosed{false};
    std::thread trickle(
        [&]
        {
            const std::string head = Get("/one.txt", "X-Slow: " + std::string(200, 'a'));
            for (char c : head)
            {
                if (send(slow, &c, 1, MSG_NOSIGNAL) != 1)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            char byte;
            // Closed, or reset by a byte that arrived after the close: never answered.
            slowClosed = recv(slow, &byte, 1, 0) <= 0;
        });
    std::vector<int> idle;
    for (int i = 0; i < 70; ++i)
    {
        idle.push_back(ConnectClient(m_Port));
        EXPECT_GE(idle.back(), 0);
    }

    const SResponse response = Fetch(m_Port, Get("/one.txt"));
    EXPECT_EQ(response.m_StatusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(response.m_Body, "1");

    // The first idle clients were closed by the server, without an answer.
    for (int i = 0; i < 3; ++i)
    {
        char byte;
        EXPECT_EQ(recv(idle[size_t(i)], &byte, 1, 0), 0) << i;
    }
    trickle.join();
    EXPECT_TRUE(slowClosed);
    close(slow);
    for (int handle : idle)
        close(handle);
    // Each of the four closed above was logged before it was closed.
    EXPECT_GE(log.Count("[HTTP/FS] Server: [127.0.0.1] No request within 5000 ms; closing."), 4u);
}

TEST_F(HttpFileServerTest, StartStopAndPorts)
{
    test::ScopedLogCapture log;
    CHttpFileServer other([](std::string_view) { return nullptr; });
    EXPECT_FALSE(other.Start(m_Port));
    EXPECT_EQ(log.Count("[HTTP/FS] Server: Failed to bind socket to port."), 1u);
    EXPECT_FALSE(other.Start(70000));
    EXPECT_EQ(
        log.Count("[HTTP/FS] Server: Invalid port number. Should be value in range [0..65535] but got 70000"),
        1u);
    EXPECT_FALSE(other.IsRunning());

    // Taken ports are skipped.
    const int32_t taken = m_Port;
    const int32_t chosen = other.StartOnFreePort(taken, taken + 14);
    EXPECT_GT(chosen, taken);
    EXPECT_LE(chosen, taken + 14);
    EXPECT_TRUE(other.IsRunning());

    // A client that connects and says nothing does not hold Stop up.
    const int idle = ConnectClient(m_Port);
    ASSERT_GE(idle, 0);
    m_Server->Stop();
    close(idle);
    EXPECT_FALSE(m_Server->IsRunning());
    EXPECT_EQ(m_Server->GetPort(), -1);
    EXPECT_FALSE(Fetch(m_Port, Get("/one.txt")).m_Answered);
    EXPECT_GE(log.Count("[HTTP/FS] Server: Stopped."), 1u);

    // With a prefix, the name is what follows it.
    ASSERT_TRUE(m_Server->Start(0, "files-"));
    EXPECT_EQ(Fetch(m_Server->GetPort(), Get("/files-one.txt")).m_Body, "1");
    EXPECT_EQ(Fetch(m_Server->GetPort(), Get("/one.txt")).m_StatusLine, "HTTP/1.1 404 Not Found");
}

// Stop ends a listener that waits for a free place, and every client, the
// unaccepted ones included, is closed without an answer.
TEST_F(HttpFileServerTest, StopWithEveryPlaceTaken)
{
    std::vector<int> idle;
    for (size_t i = 0; i < CHttpFileServer::kMaxConnections + 6; ++i)
    {
        idle.push_back(ConnectClient(m_Port));
        EXPECT_GE(idle.back(), 0);
    }
    m_Server->Stop();
    EXPECT_FALSE(m_Server->IsRunning());
    for (int handle : idle)
    {
        char byte;
        EXPECT_LE(recv(handle, &byte, 1, 0), 0);
        close(handle);
    }
}

TEST_F(HttpFileServerTest, ServesManyClientsAtOnce)
{
    const std::string& big = m_Files["big.ogg"];
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 6; ++t)
    {
        clients.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 10; ++i)
                {
                    const uint32_t first = uint32_t(t * 37000 + i * 1234);
                    const uint32_t last = first + 5000;
                    const SResponse response =
                        Fetch(m_Port, Get("/big.ogg", "Range: bytes=" + std::to_string(first) + "-" +
                                                          std::to_string(last) + "\r\n"));
                    if (response.m_Body != big.substr(first, last - first + 1))
                        ++failures;
                }
            });
    }
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(HttpFileServerHelpersTest, SizesAndContentTypes)
{
    EXPECT_EQ(FormatByteSize(0), "0");
    EXPECT_EQ(FormatByteSize(10), "10.0 B");
    EXPECT_EQ(FormatByteSize(1536), "1.5 kB");
    EXPECT_EQ(FormatByteSize(3u * 1024 * 1024), "3.0 MB");
    EXPECT_EQ(FormatByteSize(uint64_t(5) << 50), "5120.0 TB");
    EXPECT_STREQ(GetHttpContentType("a.png"), "image/png");
    EXPECT_STREQ(GetHttpContentType("a.PNG"), "application/octet-stream");
    EXPECT_STREQ(GetHttpContentType("data.json"), "application/json");
    EXPECT_STREQ(GetHttpContentType("noextension"), "application/octet-stream");
}

// The file system's server: files of the map only, packages included.
TEST(FileSystemHttpTest, ServesTheFileMap)
{
    char pattern[] = "/tmp/ox-vfs-http-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    {
        auto creator = CPackageCreator::Create((root / "Game").string() + ".vlq", true, true);
        ASSERT_TRUE(creator);
        ASSERT_TRUE(
            creator->AddFile(Util::CreateMemoryStream("packed bytes", 12, false, true, "packed.png")));
        ASSERT_TRUE(creator->SavePackage());
    }
    fs::create_directories(root / "Game");
    auto config = std::make_shared<CConfig>("ox-vfs-test-without-config-file");
    config->SetString("FileSystem.RootPaths", (root / "Game").string());
    config->SetString("FileSystem.AutoRefreshMap", "1");
    SFileSystemServices services;
    services.m_Config = config;
    services.m_PreferredLanguages = [](std::vector<std::string>&) {};
    CFileSystem system(std::move(services));
    ASSERT_TRUE(system.Initialize(false, false));

    EXPECT_FALSE(system.IsHttpServerRunning());
    EXPECT_EQ(system.GetHttpUrl("packed.png"), "");
    ASSERT_TRUE(system.EnableHttpServer(true));
    if (!system.IsHttpServerRunning())
        GTEST_SKIP() << "ports " << CFileSystem::kHttpFirstPort << ".." << CFileSystem::kHttpLastPort
                     << " are all taken";
    const std::string url = system.GetHttpUrl("packed.png");
    int port = 0;
    ASSERT_EQ(std::sscanf(url.c_str(), "http://127.0.0.1:%d/packed.png", &port), 1) << url;
    EXPECT_GE(port, CFileSystem::kHttpFirstPort);
    EXPECT_LE(port, CFileSystem::kHttpLastPort);

    const SResponse packed = Fetch(port, Get("/PACKED.png"));
    EXPECT_EQ(packed.m_StatusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(packed.m_Body, "packed bytes");
    EXPECT_EQ(Fetch(port, Get("/packed.png", "Range: bytes=7-11\r\n")).m_Body, "bytes");
    // Files that are not mapped are never opened as paths: the package
    // itself, the test program beside the executable, absolute paths.
    for (const std::string& path :
         {std::string("/Game.vlq"), std::string("/DataFilesTests"), "/" + (root / "Game.vlq").string()})
        EXPECT_EQ(Fetch(port, Get(path)).m_StatusLine, "HTTP/1.1 404 Not Found") << path;

    // A connection never refreshes the map; the main thread does.
    std::ofstream(root / "Game" / "late.txt") << "late";
    EXPECT_EQ(Fetch(port, Get("/late.txt")).m_StatusLine, "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(system.FileExists("late.txt"));
    EXPECT_EQ(Fetch(port, Get("/late.txt")).m_Body, "late");

    EXPECT_TRUE(system.EnableHttpServer(true));
    EXPECT_TRUE(system.EnableHttpServer(false));
    EXPECT_FALSE(system.IsHttpServerRunning());
    EXPECT_EQ(system.GetHttpUrl("packed.png"), "");
    EXPECT_FALSE(Fetch(port, Get("/packed.png")).m_Answered);

    std::error_code ignored;
    fs::remove_all(root, ignored);
}
} // namespace
