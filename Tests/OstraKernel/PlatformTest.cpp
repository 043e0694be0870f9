#include "Platform/Platform.h"
#include "File/Generic/IStorage.h"
#include "Platform/Host.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace ox;

namespace
{
// Sets (or unsets, with null) an environment variable for the scope.
using ox::test::ScopedEnv;

class TestHost : public BaseHost<>
{
public:
    bool AreProfilesInGameFolder() override { return profilesInGameFolder; }
    void RequestClose() override { ++closeRequests; }

    bool profilesInGameFolder = false;
    int closeRequests = 0;
};

// A temporary folder that also stands in for the user's home and XDG folders,
// so that nothing here reaches the real profile.
class PlatformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-platform-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_env.emplace_back("HOME", (m_root / "home").c_str());
        m_env.emplace_back("XDG_DATA_HOME", (m_root / "xdg-data").c_str());
        m_env.emplace_back("XDG_CACHE_HOME", (m_root / "xdg-cache").c_str());
    }
    void TearDown() override
    {
        SetHost(nullptr);
        Util::SetHttpStorage(nullptr);
        std::error_code ignored;
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_root, ignored);
    }

    std::string Root() const { return m_root.string(); }
    static void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

    fs::path m_root;
    std::list<ScopedEnv> m_env;
};

} // namespace

// --- Paths -------------------------------------------------------------------------------

TEST(PlatformPaths, CombinePath)
{
    struct Case
    {
        const char* base;
        const char* relative;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\games\\", "saves/../profile/a.prf", "C:\\games\\profile\\a.prf"},
        {"cloud:", "profile/x.prf", "cloud:profile\\x.prf"},
        {"", "x", "x"},
        {"a", "/b", "/b"},               // an absolute relative path wins
        {"a", "../../b", "a/../../b"},   // cannot climb above the first part
        {"a/./b", "c", "a\\.\\b\\c"},    // "." parts stay
        {"/x/y/", "p", "/x\\y\\p"},      // the POSIX root is kept like a drive letter
        {"\\x\\y", "p", "\\x\\y\\p"},    // whichever separator the root was written with
        {"/x//y", "../p", "/x\\p"},      // empty parts dropped, ".." resolved
        {"/x", "..", "/"},               // climbing to the root keeps the root
        {"/x", "../../p", "/x/../../p"}, // above the root: the plain join
        {"a", "http:b", "http:b"},       // scheme prefixes are absolute
        {"a", "user_data:b", "a\\user_data:b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::CombinePath(c.base, c.relative), c.expected) << c.base << " + " << c.relative;
}

TEST(PlatformPaths, IsAbsolutePath)
{
    const std::pair<const char*, bool> cases[] = {
        {"C:x", true},   {"cloud:a", true}, {"\\x", true},          {"/x", true},
        {":x", true},    {"/a_b:c", true},  {"user_data:x", false}, {"program_data:x", false},
        {"a\\b", false}, {"", false},       {"\"/x\"", false},      {"/x<y", false},
        {"/x>y", false}, {"/x|y", false},   {"C:x|y", false},       {"a", false},
        {":", false},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(Util::IsAbsolutePath(path), expected) << path;
}

TEST(PlatformPaths, ChangeExtension)
{
    struct Case
    {
        const char* path;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\x\\game.vell", "txt", "C:\\x\\game.txt"},
        {"C:\\x\\game", "txt", "C:\\x\\game.txt"},
        {"C:\\x\\game.vell", ".txt", "C:\\x\\game.txt"},
        {"C:\\x\\game.vell", "", "C:\\x\\game"},
        {"game", "txt", "game.txt"},
        {"a.b\\c", "txt", "a.b\\c.txt"},
        // A dot in a folder is no extension: the data folders lie below "~/.local".
        {"/home/u/.local/share\\Co\\save", "bak", "/home/u/.local/share\\Co\\save.bak"},
        {"/home/u/.local/share\\Co\\save.dat", "bak", "/home/u/.local/share\\Co\\save.bak"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::ChangeExtension(c.path, c.extension), c.expected) << c.path;
}

TEST(PlatformPaths, SeparatorConversionsAndHttpPrefix)
{
    EXPECT_EQ(Util::ToOsPath("/a\\b/c\\"), "/a/b/c/");
    std::string path = "/a/b\\c/";
    Util::ToBackslashes(path);
    EXPECT_EQ(path, "\\a\\b\\c\\");

    EXPECT_STREQ(Util::StripHttpPrefix("http:a/b"), "a/b");
    EXPECT_STREQ(Util::StripHttpPrefix("http:"), "");
    EXPECT_EQ(Util::StripHttpPrefix("HTTP:a"), nullptr);
    EXPECT_EQ(Util::StripHttpPrefix("http"), nullptr);
    EXPECT_EQ(Util::StripHttpPrefix("/http:a"), nullptr);
}

TEST(PlatformPaths, Executable)
{
    const std::string path = Util::GetExecutablePath(true);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path[0], '/');
    EXPECT_TRUE(fs::equivalent(path, "/proc/self/exe"));
    EXPECT_EQ(Util::GetExecutableFolder() + Util::GetExecutableName(true), path);
    EXPECT_EQ(Util::GetExecutableFolder().back(), '/');
    EXPECT_EQ(Util::GetExecutableName(true).find('/'), std::string::npos);
    EXPECT_EQ(Util::GetExecutablePath(false), Util::ChangeExtension(path, ""));
}

TEST_F(PlatformTest, PathToNativeResolvesAgainstExecutableAndDataFolders)
{
    // Relative paths lie beside the executable whatever the working folder is.
    const fs::path oldWorkingFolder = fs::current_path();
    fs::current_path(m_root);
    const std::string data = Util::PathToNative("data");
    const std::string nested = Util::PathToNative("data\\a/b");
    fs::current_path(oldWorkingFolder);
    EXPECT_EQ(data, Util::GetExecutableFolder() + "data");
    EXPECT_EQ(nested, Util::GetExecutableFolder() + "data/a/b");

    const std::string dataFolder = Util::ToOsPath(Util::GetDataFolder());
    EXPECT_EQ(Util::PathToNative("program_data:saves\\a.prf"), dataFolder + "saves/a.prf");
#if !OX_KERNEL_PRIVATE
    EXPECT_EQ(Util::PathToNative("user_data:b"), dataFolder + "b");
#endif
    EXPECT_EQ(Util::PathToNative("/abs\\x"), "/abs/x");
    EXPECT_EQ(Util::PathToNative("C:\\x"), "C:/x");
}

// --- Folders -----------------------------------------------------------------------------

TEST_F(PlatformTest, FoldersWithoutHostNeverAreTheBareXdgFolders)
{
    EXPECT_EQ(Util::GetAppDataFolder(), Root() + "/xdg-data\\");
    EXPECT_EQ(Util::ToOsPath(Util::GetDataFolder()), Root() + "/xdg-data/ostra/");
    EXPECT_EQ(Util::GetUserDataFolder(), Util::GetDataFolder());
    EXPECT_EQ(Util::ToOsPath(Util::GetCacheFolder()), Root() + "/xdg-cache/ostra/ostra/cache/");
    EXPECT_EQ(Util::GetLogFolder(), "out");
}

TEST_F(PlatformTest, XdgFoldersFallBackToHome)
{
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv cache("XDG_CACHE_HOME", "");
        EXPECT_EQ(Util::ToOsPath(Util::GetDataFolder()), Root() + "/home/.local/share/ostra/");
        EXPECT_EQ(Util::ToOsPath(Util::GetCacheFolder()), Root() + "/home/.cache/ostra/ostra/cache/");
    }
    // Relative XDG values are invalid and ignored.
    ScopedEnv data("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(Util::ToOsPath(Util::GetAppDataFolder()), Root() + "/home/.local/share/");
}

TEST_F(PlatformTest, FoldersFromHostNames)
{
    TestHost host;
    host.SetCompanyName("Company");
    host.SetGameName("Game");
    host.SetApplicationName("Game");
    SetHost(&host);

    EXPECT_EQ(Util::ToOsPath(Util::GetDataFolder()), Root() + "/xdg-data/Company/Game/");
    // The application name is always part of the cache folder.
    EXPECT_EQ(Util::ToOsPath(Util::GetCacheFolder()), Root() + "/xdg-cache/Company/Game/Game/cache/");

    // The host keeps the first answer; later changes of the host's folder win.
    host.SetApplicationName("Editor");
    EXPECT_EQ(Util::ToOsPath(Util::GetDataFolder()), Root() + "/xdg-data/Company/Game/");
    host.SetDataFolder("/custom/data");
    EXPECT_EQ(Util::GetDataFolder(), "/custom/data\\");
    host.SetCacheFolder("/custom/cache/");
    EXPECT_EQ(Util::GetCacheFolder(), "/custom/cache/");
}

TEST_F(PlatformTest, DataFolderOfAnotherApplicationOfTheGame)
{
    TestHost host;
    host.SetCompanyName("Company");
    host.SetGameName("Game");
    host.SetApplicationName("Editor");
    SetHost(&host);
    EXPECT_EQ(Util::ToOsPath(Util::GetDataFolder()), Root() + "/xdg-data/Company/Game/Editor/data/");
}

TEST_F(PlatformTest, HostWithoutNamesUsesTheFallbackNames)
{
    TestHost host;
    SetHost(&host);
    EXPECT_EQ(Util::ToOsPath(Util::GetDataFolder()), Root() + "/xdg-data/ostra/");
}

TEST_F(PlatformTest, ProfilesInGameFolderLieBesideTheExecutable)
{
    TestHost host;
    host.SetCompanyName("Company");
    host.SetGameName("Game");
    host.profilesInGameFolder = true;
    SetHost(&host);
    const std::string exeFolder = Util::GetExecutableFolder();
    EXPECT_EQ(Util::ToOsPath(Util::GetDataFolder()), exeFolder + "data/");
    EXPECT_EQ(Util::ToOsPath(Util::GetAppDataFolder()), exeFolder + "data/");
    EXPECT_EQ(Util::ToOsPath(Util::GetCacheFolder()), exeFolder + "cache/");
}

// Building on any folder the platform returns must give an absolute OS path.
TEST_F(PlatformTest, CombineOnEveryFolderKeepsTheRoot)
{
    TestHost host;
    host.SetCompanyName("Company");
    host.SetGameName("Game");
    host.SetApplicationName("Game");
    for (IHost* registered : {static_cast<IHost*>(nullptr), static_cast<IHost*>(&host)})
    {
        SetHost(registered);
        for (bool inGameFolder : {false, true})
        {
            host.profilesInGameFolder = inGameFolder;
            const std::pair<const char*, std::string> folders[] = {
                {"data", Util::GetDataFolder()},
                {"user data", Util::GetUserDataFolder()},
                {"cache", Util::GetCacheFolder()},
                {"app data", Util::GetAppDataFolder()},
                {"executable", Util::GetExecutableFolder()},
            };
            for (const auto& [name, folder] : folders)
            {
                ASSERT_FALSE(folder.empty()) << name;
                const std::string combined = Util::ToOsPath(Util::CombinePath(folder, "saves\\p"));
                EXPECT_EQ(combined, Util::ToOsPath(folder) + "saves/p") << name << ": " << folder;
                EXPECT_EQ(combined[0], '/') << name;
            }
        }
    }
}

// --- Files and folders ---------------------------------------------------------------------

TEST_F(PlatformTest, CreateDirectoryResults)
{
    Touch(m_root / "file");
    fs::create_directory(m_root / "exists");
    const std::pair<std::string, int> cases[] = {
        {Root() + "\\new", Util::CREATE_DIR_OK},
        {Root() + "/exists", Util::CREATE_DIR_OK},
        {Root() + "/exists/", Util::CREATE_DIR_OK},
        {Root() + "/file", Util::CREATE_DIR_FAILED},
        {Root() + "\\missing\\child", Util::CREATE_DIR_PATH_NOT_FOUND},
        {Root() + "/file/child", Util::CREATE_DIR_PATH_NOT_FOUND},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(Util::CreateDirectory(path), expected) << path;
    EXPECT_TRUE(fs::is_directory(m_root / "new"));

    if (geteuid() != 0) // root may write anywhere
    {
        fs::create_directory(m_root / "locked");
        fs::permissions(m_root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(Util::CreateDirectory(Root() + "/locked/child"), Util::CREATE_DIR_ACCESS_DENIED);
        // Access denied ends the climb of the full-path creation at once.
        CreateDirFullPath(Root() + "/locked/a/b");
        EXPECT_FALSE(fs::exists(m_root / "locked/a"));
    }
}

TEST_F(PlatformTest, CreateDirFullPathMakesEveryParent)
{
    CreateDirFullPath(Root() + "\\a\\b/c\\");
    EXPECT_TRUE(fs::is_directory(m_root / "a/b/c"));
    CreateDirFullPath(Root() + "\\a\\b\\c\\d");
    EXPECT_TRUE(fs::is_directory(m_root / "a/b/c/d"));
    CreateDirFullPath(""); // does nothing

    Touch(m_root / "file");
    CreateDirFullPath(Root() + "/file/x/y");
    EXPECT_TRUE(fs::is_regular_file(m_root / "file"));
}

TEST_F(PlatformTest, ExistenceTests)
{
    fs::create_directory(m_root / "folder");
    Touch(m_root / "file");
    fs::create_symlink(m_root / "file", m_root / "link-to-file");
    fs::create_directory_symlink(m_root / "folder", m_root / "link-to-folder");
    fs::create_symlink(m_root / "nothing", m_root / "dangling");

    struct Case
    {
        const char* name;
        bool isDirectory;
        bool fileExists;
    };
    const Case cases[] = {
        {"\\folder", true, false},         {"\\folder\\", true, false},  {"/folder/", true, false},
        {"\\file", false, true},           {"\\file\\", false, false},   {"\\link-to-file", false, true},
        {"\\link-to-folder", true, false}, {"\\dangling", false, false}, {"\\missing", false, false},
    };
    for (const Case& c : cases)
    {
        const std::string path = Root() + c.name;
        EXPECT_EQ(Util::IsDirectory(path), c.isDirectory) << path;
        EXPECT_EQ(Util::FileExists(path), c.fileExists) << path;
    }
    EXPECT_TRUE(Util::IsDirectory("/"));
}

TEST_F(PlatformTest, DeleteDirectoryKeepsHiddenFoldersAndNeverFollowsLinks)
{
    const fs::path target = m_root / "target";
    fs::create_directories(target / "sub/deeper");
    fs::create_directories(target / ".hidden");
    Touch(target / "a.txt");
    Touch(target / ".dotfile");
    Touch(target / "sub/deeper/b.txt");
    Touch(target / ".hidden/kept.txt");
    fs::create_directory(m_root / "outside");
    Touch(m_root / "outside/precious.txt");
    fs::create_directory_symlink(m_root / "outside", target / "link");

    Util::DeleteDirectory(target.string() + "\\", true);

    EXPECT_FALSE(fs::exists(target / "a.txt"));
    EXPECT_FALSE(fs::exists(target / ".dotfile")); // only hidden folders stay
    EXPECT_FALSE(fs::exists(target / "sub"));
    EXPECT_FALSE(fs::is_symlink(target / "link"));
    EXPECT_TRUE(fs::exists(m_root / "outside/precious.txt"));
    // The hidden folder keeps its parent alive; removing it failed quietly.
    EXPECT_TRUE(fs::exists(target / ".hidden/kept.txt"));

    const fs::path plain = m_root / "plain";
    fs::create_directories(plain / "sub");
    Util::DeleteDirectory(plain.string(), false);
    EXPECT_TRUE(fs::is_directory(plain));
    EXPECT_TRUE(fs::is_empty(plain));
    Util::DeleteDirectory(plain.string(), true);
    EXPECT_FALSE(fs::exists(plain));

    Util::DeleteDirectory(Root() + "/missing", true); // no report, no crash
}

TEST_F(PlatformTest, DeleteAndRenameFiles)
{
    Touch(m_root / "a");
    EXPECT_TRUE(Util::RenameFile(Root() + "\\a", Root() + "\\b"));
    EXPECT_FALSE(fs::exists(m_root / "a"));
    EXPECT_TRUE(fs::exists(m_root / "b"));
    EXPECT_FALSE(Util::RenameFile(Root() + "/a", Root() + "/c"));
    EXPECT_FALSE(Util::RenameFile(Root() + "/b", Root() + "/missing/c"));

    Util::DeleteFile(Root() + "\\b");
    EXPECT_FALSE(fs::exists(m_root / "b"));
    Util::DeleteFile(Root() + "/b"); // already gone: nothing reported

    // Deleting a file never removes a folder.
    fs::create_directory(m_root / "folder");
    Util::DeleteFile(Root() + "/folder");
    EXPECT_TRUE(fs::is_directory(m_root / "folder"));
}

namespace
{
class FakeStorage : public VirtualFileSystem::IStorage
{
public:
    bool CreateDirectory(const std::string& path) override
    {
        std::string name = path;
        if (!name.empty() && (name.back() == '/' || name.back() == '\\'))
            name.pop_back();
        // Only folders whose parent exists can be made.
        const size_t slash = name.find_last_of("\\/");
        if (name == "refused" || (slash != std::string::npos && !entries.count(name.substr(0, slash))))
            return false;
        entries[name] = 2;
        return true;
    }
    bool Stat(const std::string& path, int& type) override
    {
        const auto entry = entries.find(path);
        if (entry == entries.end())
            return false;
        type = entry->second;
        return true;
    }
    bool Remove(const std::string& path) override
    {
        removed.push_back(path);
        return entries.erase(path) > 0;
    }

    std::map<std::string, int> entries;
    std::vector<std::string> removed;
};
} // namespace

TEST_F(PlatformTest, HttpPathsWithoutStorage)
{
    EXPECT_EQ(Util::GetHttpStorage(), nullptr);
    EXPECT_EQ(Util::CreateDirectory("http:a"), Util::CREATE_DIR_ACCESS_DENIED);
    EXPECT_FALSE(Util::IsDirectory("http:a"));
    EXPECT_FALSE(Util::FileExists("http:a"));
    Util::DeleteFile("http:a"); // nothing happens
    CreateDirFullPath("http:a/b");
}

TEST_F(PlatformTest, HttpPathsGoToTheStorage)
{
    FakeStorage storage;
    storage.entries = {{"dir", 2}, {"dir/file", 1}};
    Util::SetHttpStorage(&storage);
    EXPECT_EQ(Util::GetHttpStorage(), &storage);

    EXPECT_TRUE(Util::IsDirectory("http:dir"));
    EXPECT_FALSE(Util::FileExists("http:dir"));
    EXPECT_TRUE(Util::FileExists("http:dir/file"));
    EXPECT_FALSE(Util::IsDirectory("http:dir/file"));
    EXPECT_FALSE(Util::FileExists("http:missing"));

    const std::pair<const char*, int> creations[] = {
        {"http:dir/new", Util::CREATE_DIR_OK},
        {"http:missing/new", Util::CREATE_DIR_PATH_NOT_FOUND},
        {"http:refused", Util::CREATE_DIR_FAILED},
        {"http:refused/", Util::CREATE_DIR_FAILED}, // a trailing separator is no parent
    };
    for (const auto& [path, expected] : creations)
        EXPECT_EQ(Util::CreateDirectory(path), expected) << path;

    CreateDirFullPath("http:a/b/c");
    EXPECT_TRUE(Util::IsDirectory("http:a/b/c"));

    Util::DeleteFile("http:dir/file");
    EXPECT_EQ(storage.removed, std::vector<std::string>{"dir/file"});
    EXPECT_FALSE(Util::FileExists("http:dir/file"));
}

// --- System, languages and other services -------------------------------------------------

TEST(PlatformSystem, SystemTexts)
{
    utsname info{};
    ASSERT_EQ(uname(&info), 0);
    EXPECT_EQ(Util::GetSystemName(), "Linux");
    EXPECT_EQ(Util::GetDeviceName(), "Desktop");
    EXPECT_EQ(Util::GetDeviceArchitecture(), info.machine);
    EXPECT_EQ(Util::GetSystemVersion(), info.release);
    EXPECT_EQ(Util::GetPlatformLabelText(), "");
    EXPECT_FALSE(Util::IsDebuggerAttached());

    ScopedEnv set("OX_PLATFORM_TEST_VARIABLE", "value");
    EXPECT_STREQ(Util::GetEnvironmentVariable("OX_PLATFORM_TEST_VARIABLE"), "value");
    ScopedEnv unset("OX_PLATFORM_TEST_VARIABLE", nullptr);
    EXPECT_EQ(Util::GetEnvironmentVariable("OX_PLATFORM_TEST_VARIABLE"), nullptr);
}

TEST(PlatformLanguages, NormalizeLanguageCode)
{
    const std::pair<const char*, const char*> cases[] = {
        {"pt-PT", "pp"}, {"pt_PT", "pp"},  {"pt-BR", "pt"},   {"pt-pt", "pt"}, {"zh-Hant-TW", "zt"},
        {"zh_TW", "zt"}, {"zh-TWx", "zt"}, {"zh-CN", "zh"},   {"EN", "en"},    {"en-US", "en"},
        {"DE_at", "de"}, {"", ""},         {"zh-hant", "zh"},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(Util::NormalizeLanguageCode(code), expected) << code;
}

TEST(PlatformLanguages, PreferredLanguageFromLocaleVariables)
{
    struct Case
    {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"pt_PT:de", "fr_FR.UTF-8", nullptr, "es_ES", "pp"},
        {"", "fr_FR.UTF-8", "it_IT", "es_ES", "fr"},
        {":de", nullptr, "it_IT", "es_ES", "it"}, // an empty first entry counts as unset
        {nullptr, nullptr, nullptr, "de_AT.UTF-8@euro", "de"},
        {nullptr, nullptr, nullptr, "zh_TW.UTF-8", "zt"},
        {nullptr, nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, "POSIX", nullptr, "de_DE", "en"},
        {nullptr, nullptr, nullptr, nullptr, "en"},
    };
    for (const Case& c : cases)
    {
        ScopedEnv language("LANGUAGE", c.language);
        ScopedEnv lcAll("LC_ALL", c.lcAll);
        ScopedEnv lcMessages("LC_MESSAGES", c.lcMessages);
        ScopedEnv lang("LANG", c.lang);
        std::vector<std::string> languages{"stale"};
        Util::GetUserPreferredLanguages(languages);
        EXPECT_EQ(languages, std::vector<std::string>{c.expected}) << c.expected;
    }
}

TEST(PlatformServices, GuidsAreRandomAndNeverNilOrAllOnes)
{
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i)
    {
        uint8_t guid[16];
        Util::CreateGuid(guid);
        const std::string bytes(reinterpret_cast<const char*>(guid), sizeof(guid));
        EXPECT_NE(bytes, std::string(16, '\x00'));
        EXPECT_NE(bytes, std::string(16, '\xFF'));
        seen.insert(bytes);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(PlatformServices, OpenUrlRefusesEverythingButWebAndMailAddresses)
{
    // Never launches anything: every address here must be refused before a fork.
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "",
        " http://example.com",
        "http:/example.com",
        "ftp://example.com",
        "/usr/bin/xterm",
        "-e http://example.com",
        "http//example.com",
        "http://example.com\n--help",
        "mailto",
    };
    for (const char* address : refused)
        EXPECT_FALSE(Util::OpenURL(address)) << address;
}

TEST(PlatformServices, PostQuitAsksTheHostToClose)
{
    TestHost host;
    Util::PostQuitToHost(&host);
    EXPECT_EQ(host.closeRequests, 1);
    Util::PostQuitToHost(nullptr);
}

namespace
{
// A stream buffer that takes the call stack when the stream writes to it, so
// that an exported, mangled library function lies on the stack.
class CallStackBuffer : public std::streambuf
{
public:
    std::string stack;

protected:
    int_type overflow(int_type c) override
    {
        stack = Util::GetCallStack(15);
        return c;
    }
};
} // namespace

TEST(PlatformServices, CallStackLinesByKind)
{
    CallStackBuffer buffer;
    std::ostream(&buffer).put('x');
    const std::string& all = buffer.stack;
    ASSERT_EQ(all.rfind("backtrace: ", 0), 0u) << all;
    EXPECT_NE(all.find("): ?: "), std::string::npos) << all;
    // Names are demangled where the symbol is exported.
    EXPECT_NE(all.find("std::ostream::put(char)"), std::string::npos) << all;
    EXPECT_EQ(all.find("_ZNSo"), std::string::npos) << all;

    const std::string entries = Util::GetCallStack(0x4);
    EXPECT_EQ(entries.find("backtrace: "), std::string::npos);
    EXPECT_EQ(entries.rfind("0x", 0), 0u) << entries;

    const std::string setUp = Util::GetCallStack(0x1);
    EXPECT_EQ(setUp.rfind("backtrace: ", 0), 0u);
    EXPECT_EQ(std::count(setUp.begin(), setUp.end(), '\n'), 1);
    EXPECT_EQ(Util::GetCallStack(0), "");
}
