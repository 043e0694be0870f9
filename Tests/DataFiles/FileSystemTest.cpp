#include "FileSystem/FileSystem.h"
#include "Config/Config.h"
#include "File/Generic/IStorage.h"
#include "FileSystem/FileSystemIterator.h"
#include "FileSystem/IFileSystemLoadInfo.h"
#include "FileSystem/PackageCreator.h"
#include "FileSystem/PackageFormat.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "LogCapture.h"
#include "Platform/Platform.h"
#include "ScopedFileSizeLimit.h"
#include "JSON/JSONManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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
struct SFile
{
    std::string m_Name;
    std::string m_Content;
};

void WriteFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A package written by our creator at path + ".vlq".
void WritePackage(const fs::path& path, const std::vector<SFile>& files, bool scramble = false,
                  bool checksum = false)
{
    fs::create_directories(path.parent_path());
    auto creator = CPackageCreator::Create(path.string() + ".vlq", scramble, checksum);
    ASSERT_TRUE(creator);
    for (const SFile& file : files)
        ASSERT_TRUE(creator->AddFile(Util::CreateMemoryStream(
            file.m_Content.data(), uint32_t(file.m_Content.size()), false, true, file.m_Name.c_str())));
    ASSERT_TRUE(creator->SavePackage());
}

std::string ReadAll(const std::shared_ptr<IStreamReader>& reader)
{
    return reader ? reader->ReadToEnd() : "<no reader>";
}

// Engine paths keep '\' inside; compare in OS notation.
std::string Os(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Log lines that name engine paths, compared in OS notation.
size_t CountOs(test::ScopedLogCapture& log, const std::string& message)
{
    size_t count = 0;
    for (const test::LogEntry& entry : log.Entries())
        count += Os(entry.message) == message;
    return count;
}

SFileSystemServices WithLoadInfo(std::shared_ptr<IFileSystemLoadInfo> loadInfo)
{
    SFileSystemServices services;
    services.m_LoadInfo = std::move(loadInfo);
    return services;
}

class SReport final : public IFileSystemReport
{
public:
    void WriteHeading(std::string_view text) override { m_Lines.emplace_back(text); }
    void WriteLine(std::string_view text) override { m_Lines.emplace_back(text); }
    std::vector<std::string> m_Lines;
};

class CFakeLoadInfo final : public IFileSystemLoadInfo
{
public:
    bool Load(const std::shared_ptr<IStreamReader>& reader) override
    {
        m_Loaded = reader ? reader->ReadToEnd() : "";
        return true;
    }
    bool IsValid() const override { return m_Valid; }
    void GetPackages(SLoadInfoPackages& out) const override { out = m_Packages; }
    void GetLanguagePackages(std::vector<SLanguagePackages>& out) const override { out = m_Languages; }

    bool m_Valid = true;
    std::string m_Loaded;
    SLoadInfoPackages m_Packages;
    std::vector<SLanguagePackages> m_Languages;
};

class FileSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-vfs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_Game = m_Root / "Game";
        m_Config = std::make_shared<CConfig>("ox-vfs-test-without-config-file");
        m_Config->SetString("FileSystem.RootPaths", m_Game.string());
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    std::unique_ptr<CFileSystem> Make(SFileSystemServices services = {})
    {
        if (!services.m_Config)
            services.m_Config = m_Config;
        services.m_Clock = [this] { return m_Clock.load(); };
        services.m_PreferredLanguages = [this](std::vector<std::string>& out) { out = m_Preferred; };
        services.m_SetLastError = [this](std::string_view word) { m_LastError = word; };
        return std::make_unique<CFileSystem>(std::move(services));
    }

    // A file system over the fixture's data, initialised.
    std::unique_ptr<CFileSystem> Start(SFileSystemServices services = {})
    {
        auto system = Make(std::move(services));
        EXPECT_TRUE(system->Initialize(false, false));
        return system;
    }

    // Moves the injected clock past the refresh throttle.
    void Later() { m_Clock += 1000; }

    fs::path m_Root;
    fs::path m_Game;
    std::shared_ptr<CConfig> m_Config;
    std::atomic<uint32_t> m_Clock{1000};
    std::vector<std::string> m_Preferred{"en"};
    std::string m_LastError;
};

TEST_F(FileSystemTest, LooseFilesAreFoundByNameWithoutCaseOrFolders)
{
    WriteFile(m_Game / "ui" / "Picture.PNG", "png bytes");
    WriteFile(m_Game / "a.txt", "alpha");
    WriteFile(m_Game / "ui" / "Thumbs.db", "thumbs");
    WriteFile(m_Game / ".svn" / "entries", "svn");
    WriteFile(m_Game / "sub" / ".svn" / "hidden.txt", "svn");
    // Blanks, a trailing separator and empty parts do not make other roots.
    m_Config->SetString("FileSystem.RootPaths", " " + m_Game.string() + "/ ;; ");
    auto system = Start();
    std::vector<std::string> roots;
    system->GetRootPaths(roots);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(Os(roots[0]), m_Game.string());

    for (const char* name : {"picture.png", "PICTURE.png", "Picture.PNG"})
    {
        EXPECT_TRUE(system->FileExists(name)) << name;
        EXPECT_EQ(system->GetFileSize(name), 9u);
        EXPECT_EQ(ReadAll(system->ReadStream(name)), "png bytes");
    }
    EXPECT_EQ(Os(system->GetFilePath("picture.png")), (m_Game / "ui" / "Picture.PNG").string());
    EXPECT_EQ(system->GetFileCount(), 2u);
    std::vector<std::string> names;
    system->GetAllFileNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "Picture.PNG"}));
    for (const char* name : {"Thumbs.db", "entries", "hidden.txt", "missing.txt", ""})
    {
        EXPECT_FALSE(system->FileExists(name)) << name;
        EXPECT_EQ(system->GetFilePath(name), "");
        EXPECT_EQ(system->GetFileSize(name), 0u);
    }
    std::vector<std::string> directories;
    system->GetSearchDirectories(directories);
    ASSERT_EQ(directories.size(), 1u);
    EXPECT_EQ(Os(directories[0]), m_Game.string());
    EXPECT_EQ(Os(system->GetRootOfFile("a.txt")), m_Game.string());
}

TEST_F(FileSystemTest, LaterDuplicateWinsAndIsReported)
{
    WriteFile(m_Game / "a" / "x.txt", "first");
    WriteFile(m_Game / "b" / "X.TXT", "second");
    test::ScopedLogCapture log;
    auto system = Start();

    EXPECT_EQ(ReadAll(system->ReadStream("x.txt")), "second");
    const std::string first = (m_Game / "a" / "x.txt").string();
    const std::string later = (m_Game / "b" / "X.TXT").string();
    EXPECT_EQ(Os(system->GetFilePath("x.txt")), later);
    const std::string message = "File \"X.TXT\" is duplicate found at \"" + later +
                                "\". Original file is located at \"" + first + "\".";
    ASSERT_EQ(log.Count(message), 1u); // paths in the system's form
    for (const test::LogEntry& entry : log.Entries())
    {
        if (entry.message == message)
        {
            EXPECT_EQ(entry.verbosity, 1);
        }
    }

    Later();
    SReport report;
    EXPECT_TRUE(system->RefreshMap(&report));
    ASSERT_EQ(report.m_Lines.size(), 2u);
    EXPECT_EQ(report.m_Lines[0], "<h3>Duplicated files</h3>");
    EXPECT_EQ(Os(report.m_Lines[1]), "<b>X.TXT</b>: " + later + ", " + first + "</br>");
}

TEST_F(FileSystemTest, PackagesBesideTheRootAreMapped)
{
    WritePackage(m_Game, {{"a.png", "from main"}, {"loadinfo.vellbin", "load information"}}, true, true);
    WritePackage(m_Root / "Game_hires", {{"a.png", "from hires"}, {"hi.txt", "hires only"}});
    auto loadInfo = std::make_shared<CFakeLoadInfo>();
    loadInfo->m_Valid = false; // read, but the folders decide
    test::ScopedLogCapture log;
    auto system = Start(WithLoadInfo(loadInfo));

    EXPECT_EQ(loadInfo->m_Loaded, "load information");
    EXPECT_EQ(ReadAll(system->ReadStream("A.png")), "from hires");
    EXPECT_EQ(ReadAll(system->ReadStream("hi.txt")), "hires only");
    EXPECT_EQ(system->GetFilePath("hi.txt"), "hi.txt");
    EXPECT_EQ(log.Count("Main package loaded: Game.vlq"), 1u);
    EXPECT_EQ(log.Count("  Game_hires.vlq"), 1u);
    EXPECT_EQ(
        CountOs(log, "File 'a.png' already exist in package '" + (m_Root / "Game_hires").string() + "'"), 1u);

    SStreamStat where;
    ASSERT_TRUE(system->GetFileLocation("hi.txt", where));
    EXPECT_EQ(Os(where.name), (m_Root / "Game_hires.vlq").string());
    EXPECT_EQ(where.size, 10u);
    EXPECT_EQ(ReadFile(m_Root / "Game_hires.vlq").substr(where.offset, where.size), "hires only");
}

TEST_F(FileSystemTest, ObligatoryPackagesStopStartUp)
{
    // Without load information: a broken package of an obligatory name.
    WritePackage(m_Game, {{"a.png", "main"}});
    WriteFile(m_Root / "Game_hires.vlq", "not a package");
    m_Config->SetBool("FileSystem.OnlyPacks", true);
    {
        test::ScopedLogCapture log;
        auto system = Make();
        EXPECT_FALSE(system->Initialize(false, false));
        EXPECT_EQ(m_LastError, "no_packs");
        EXPECT_EQ(log.Count("Obligatory package Game_hires was not found."), 1u);
    }
    // With load information every listed package is obligatory.
    fs::remove(m_Root / "Game_hires.vlq");
    m_LastError.clear();
    auto loadInfo = std::make_shared<CFakeLoadInfo>();
    loadInfo->m_Packages.m_Packages = {"Game", "Extra"};
    {
        test::ScopedLogCapture log;
        auto system = Make(WithLoadInfo(loadInfo));
        EXPECT_FALSE(system->Initialize(true, false));
        EXPECT_EQ(m_LastError, "no_packs");
        EXPECT_EQ(log.Count("Obligatory package Extra was not found."), 1u);
    }
    WritePackage(m_Root / "Extra", {{"extra.txt", "extra"}});
    m_LastError.clear();
    auto system = Make(WithLoadInfo(loadInfo));
    EXPECT_TRUE(system->Initialize(true, false));
    EXPECT_EQ(m_LastError, "");
    EXPECT_EQ(ReadAll(system->ReadStream("extra.txt")), "extra");
    EXPECT_TRUE(system->FileExists("a.png"));
}

TEST_F(FileSystemTest, OnlyPacksSkipsLooseFoldersAndNoPacksSkipsPackages)
{
    WriteFile(m_Game / "loose.txt", "loose");
    WritePackage(m_Root / "Game_hires", {{"packed.txt", "packed"}});
    m_Config->SetBool("FileSystem.OnlyPacks", true);
    {
        auto system = Start();
        EXPECT_FALSE(system->FileExists("loose.txt"));
        EXPECT_TRUE(system->FileExists("packed.txt"));
    }
    m_Config->SetBool("FileSystem.OnlyPacks", false);
    m_Config->SetBool("FileSystem.NoPacks", true);
    auto system = Start();
    EXPECT_TRUE(system->FileExists("loose.txt"));
    EXPECT_FALSE(system->FileExists("packed.txt"));
}

TEST_F(FileSystemTest, LanguagesComeFromFoldersAndPackagesBesideGame)
{
    WriteFile(m_Game / "base.txt", "base");
    WriteFile(m_Root / "Game_de" / "text.xml", "deutsch");
    WriteFile(m_Root / "Game_fr" / "text.xml", "francais");
    WriteFile(m_Root / "Game_deu" / "other.txt", "not a language");
    WritePackage(m_Root / "Game_pl", {{"text.xml", "polski"}});
    m_Preferred = {"fr", "de"};
    test::ScopedLogCapture log;
    auto system = Start();

    ASSERT_EQ(system->GetLanguageCount(), 3u);
    EXPECT_EQ(system->GetAvailableLanguage(0), "de");
    EXPECT_EQ(system->GetAvailableLanguage(1), "fr");
    EXPECT_EQ(system->GetAvailableLanguage(2), "pl");
    EXPECT_EQ(system->GetAvailableLanguage(99), "pl");
    EXPECT_EQ(log.Count("Available languages: de, fr, pl"), 1u);
    EXPECT_EQ(system->GetLanguage(), "fr");
    EXPECT_EQ(ReadAll(system->ReadStream("text.xml")), "francais");
    EXPECT_TRUE(system->IsLocalizedFile("text.xml"));
    EXPECT_FALSE(system->IsLocalizedFile("base.txt"));
    EXPECT_FALSE(system->FileExists("other.txt"));

    // The new language's folders and packages take effect at once.
    EXPECT_TRUE(system->SetLanguage("pl"));
    EXPECT_EQ(ReadAll(system->ReadStream("text.xml")), "polski");
    EXPECT_TRUE(system->IsLocalizedFile("text.xml"));
    EXPECT_TRUE(system->SetLanguage("de"));
    EXPECT_EQ(ReadAll(system->ReadStream("text.xml")), "deutsch");
    EXPECT_EQ(Os(system->GetRootOfFile("text.xml")), (m_Root / "Game_de").string());
}

TEST_F(FileSystemTest, LanguageIsPicked)
{
    struct SCase
    {
        std::vector<std::string> m_Folders;
        std::string m_Forced;
        std::vector<std::string> m_Preferred;
        std::string m_Expected;
    };
    const SCase cases[] = {
        {{"de", "en"}, "DE", {"en"}, "de"},
        {{"de", "en"}, "xx", {"fr", "de"}, "de"},
        {{"de", "en"}, "", {"it"}, "en"},
        {{"pl", "fr"}, "", {"it"}, "fr"},
        {{}, "", {"de"}, "en"},
    };
    int index = 0;
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(index);
        const fs::path game = m_Root / std::to_string(index++) / "Game";
        fs::create_directories(game);
        for (const std::string& folder : test.m_Folders)
            fs::create_directories(game.string() + "_" + folder);
        auto config = std::make_shared<CConfig>("ox-vfs-test-without-config-file");
        config->SetString("FileSystem.RootPaths", game.string());
        config->SetString("CURRENT_LANGUAGE", test.m_Forced);
        m_Preferred = test.m_Preferred;
        test::ScopedLogCapture log;
        SFileSystemServices services;
        services.m_Config = config;
        auto system = Start(std::move(services));
        EXPECT_EQ(system->GetLanguage(), test.m_Expected);
        EXPECT_EQ(log.Count("Forced language is not available. Regular detection method will be applied."),
                  test.m_Forced == "xx" ? 1u : 0u);
    }
}

TEST_F(FileSystemTest, GameDescriptionListsTheLanguages)
{
    fs::create_directories(m_Game);
    fs::create_directories(m_Root / "Game_pl");
    auto json = std::make_shared<CJSONManager>(CJSONManager::LanguageSource{}, "");
    ASSERT_TRUE(json->InsertJsonData(R"({"languages": "en, de,fr"})"));
    m_Preferred = {"pl", "de"};
    SFileSystemServices services;
    services.m_Json = json;
    auto system = Start(std::move(services));
    ASSERT_EQ(system->GetLanguageCount(), 3u);
    EXPECT_EQ(system->GetAvailableLanguage(0), "en");
    EXPECT_EQ(system->GetAvailableLanguage(1), "de");
    EXPECT_EQ(system->GetAvailableLanguage(2), "fr");
    EXPECT_EQ(system->GetLanguage(), "de");
}

TEST_F(FileSystemTest, LoadInformationChoosesPackagesAndLanguages)
{
    WritePackage(m_Game, {{"main.txt", "main"}});
    WritePackage(m_Root / "Part", {{"part.txt", "part"}});
    WritePackage(m_Root / "Game_it", {{"text.xml", "italiano"}});
    WritePackage(m_Root / "Game_de", {{"text.xml", "deutsch"}});
    WriteFile(m_Root / "Loose" / "packageInfo.bin", "");
    auto loadInfo = std::make_shared<CFakeLoadInfo>();
    loadInfo->m_Packages.m_Packages = {"Game"};
    loadInfo->m_Packages.m_GamePartPackages = {"Part"};
    loadInfo->m_Packages.m_LocPackages = {"Game"};
    loadInfo->m_Languages = {
        {"it", {"Game_it.vlq"}}, {"fr", {"Game_fr.vlq"}}, {"de", {"Game_de.vlq", "Loose.vlq"}}};
    m_Preferred = {"fr", "de"};
    auto system = Start(WithLoadInfo(loadInfo));

    ASSERT_EQ(system->GetLanguageCount(), 2u);
    EXPECT_EQ(system->GetAvailableLanguage(0), "it");
    EXPECT_EQ(system->GetAvailableLanguage(1), "de");
    EXPECT_EQ(system->GetLanguage(), "de");
    EXPECT_EQ(ReadAll(system->ReadStream("part.txt")), "part");
    EXPECT_EQ(ReadAll(system->ReadStream("text.xml")), "deutsch");
    EXPECT_TRUE(system->IsLocalizedFile("text.xml"));
}

TEST_F(FileSystemTest, RefreshIsThrottledAndFindsNewFiles)
{
    WriteFile(m_Game / "a.txt", "a");
    auto system = Start();
    WriteFile(m_Game / "b.txt", "b");

    EXPECT_TRUE(system->RefreshMap());
    EXPECT_TRUE(system->FileExists("b.txt")); // the first refresh is never throttled
    WriteFile(m_Game / "c.txt", "c");
    EXPECT_TRUE(system->RefreshMap());
    EXPECT_FALSE(system->FileExists("c.txt")); // within 10 ms of the last one
    m_Clock += CFileSystem::kRefreshInterval;
    EXPECT_TRUE(system->RefreshMap());
    EXPECT_TRUE(system->FileExists("c.txt"));

    EXPECT_EQ(system->PostponeRefresh(500), m_Clock.load() + 500);
    WriteFile(m_Game / "d.txt", "d");
    m_Clock += 499;
    system->RefreshMap();
    EXPECT_FALSE(system->FileExists("d.txt"));
    m_Clock += 1;
    system->RefreshMap();
    EXPECT_TRUE(system->FileExists("d.txt"));
}

TEST_F(FileSystemTest, AutoRefreshRunsOnlyOnTheMainThread)
{
    WriteFile(m_Game / "a.txt", "a");
    m_Config->SetString("FileSystem.AutoRefreshMap", "1");
    auto system = Start();
    EXPECT_TRUE(system->GetAutoRefreshMap());
    WriteFile(m_Game / "late.txt", "late");
    Later();

    bool foundOnWorker = true;
    std::thread([&] { foundOnWorker = system->FileExists("late.txt"); }).join();
    EXPECT_FALSE(foundOnWorker);
    EXPECT_TRUE(system->FileExists("late.txt"));
}

TEST_F(FileSystemTest, OpenPackageStreamsAreDetachedByARefresh)
{
    WritePackage(m_Game, {{"data.bin", "0123456789"}}, true, false);
    auto system = Start();
    auto reader = system->ReadStream("data.bin");
    ASSERT_TRUE(reader);
    char head[4] = {};
    ASSERT_EQ(reader->Read(head, 4), 4u);
    EXPECT_EQ(std::string(head, 4), "0123");

    test::ScopedLogCapture log;
    Later();
    system->RefreshMap();
    EXPECT_EQ(log.Count("FileSystem: Detaching \"data.bin\" from package."), 1u);
    EXPECT_EQ(reader->GetStream()->GetName(), "data.bin (detached)");
    EXPECT_EQ(reader->ReadToEnd(), "456789");

    // A memory copy is never tracked; it reads the same bytes.
    auto copy = system->ReadStream("data.bin", true);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->GetStream()->GetData(), nullptr);
    EXPECT_EQ(copy->ReadToEnd(), "0123456789");
}

TEST_F(FileSystemTest, RemovedPackagesStayReadableUntilTheirFilesGo)
{
    fs::create_directories(m_Game);
    auto system = Start();
    const fs::path save = m_Root / "saves" / "slot1";
    WritePackage(save, {{"state.bin", std::string(5000, 's')}, {"info.txt", "info"}}, false, true);

    ASSERT_TRUE(system->AddPackage(save.string(), true));
    auto open = system->ReadStream("state.bin");
    ASSERT_TRUE(open);
    char block[1000];
    ASSERT_EQ(open->Read(block, sizeof(block)), 1000u);

    EXPECT_TRUE(system->DeletePackage(save.string()));
    EXPECT_FALSE(fs::exists(save.string() + ".vlq"));
    EXPECT_FALSE(system->RemovePackage(save.string()));
    // The open stream and the files still mapped both read the package.
    EXPECT_EQ(open->ReadToEnd(), std::string(4000, 's'));
    EXPECT_EQ(ReadAll(system->ReadStream("info.txt")), "info");

    const fs::path moved = m_Root / "saves" / "slot2";
    WritePackage(save, {{"info.txt", "second"}}, false, true);
    ASSERT_TRUE(system->AddPackage(save.string(), true));
    EXPECT_TRUE(system->MovePackage(save.string(), moved.string()));
    EXPECT_TRUE(fs::exists(moved.string() + ".vlq"));
    EXPECT_EQ(ReadAll(system->ReadStream("info.txt")), "second");

    // The next refresh lets the removed packages go.
    Later();
    system->RefreshMap();
    EXPECT_FALSE(system->FileExists("info.txt"));
    EXPECT_EQ(open->ReadToEnd(), "");

    // A damaged save is refused.
    std::string bytes = ReadFile(moved.string() + ".vlq");
    bytes[300] ^= 1;
    WriteFile(moved.string() + ".vlq", bytes);
    bool opened = false;
    EXPECT_FALSE(system->VerifyPackage(moved.string(), opened));
    EXPECT_TRUE(opened);
    test::ScopedLogCapture log;
    EXPECT_FALSE(system->AddPackage(moved.string(), true));
    EXPECT_EQ(log.Count("Package is corrupted: " + moved.string()), 1u);
    EXPECT_FALSE(system->VerifyPackage((m_Root / "none").string(), opened));
    EXPECT_FALSE(opened);
}

TEST_F(FileSystemTest, WriteStreamRefusals)
{
    WriteFile(m_Game / "ui" / "a.png", "old");
    const fs::path outside = m_Root / "out";
    WriteFile(outside / "exists.txt", "keep");
    auto system = Start();
    const std::string game = m_Game.string();
    const std::string out = outside.string();
    const std::string name = "WriteStream failed (file: a.png). ";

    struct SCase
    {
        std::string m_Name;
        std::string m_Folder;
        uint32_t m_Flags;
        std::string m_Message; // empty: refused without a message
    };
    const SCase cases[] = {
        {"a.png", game, WRITE_STREAM_ALLOW_DUPLICATE_IN_ROOTS,
         name + "Can't set AllowDuplicateInRoots without OutsideRootdirs flag."},
        {"a.png", "", WRITE_STREAM_FORCE_NEW_PATH, name + "ForceNewPath flag set, but path is empty."},
        {"a.png", out, 0,
         name + "OutsideRootdirs flag not set, but path \"" + out + "\" isn't in root path."},
        {"new.png", "", 0,
         "Path is empty. Writable stream for \"new.png\" cannot be created. Don't know where to save file."},
        {"a.png", "", WRITE_STREAM_FAIL_IF_EXISTS, ""},
        {"a.png", "", WRITE_STREAM_OUTSIDE_ROOTDIRS, name + "OutsideRootdirs flag set, but path is empty."},
        {"a.png", game + "/sub", WRITE_STREAM_OUTSIDE_ROOTDIRS,
         name + "OutsideRootdirs flag set, but path \"" + game + "/sub\" is in root path."},
        {"a.png", out, WRITE_STREAM_OUTSIDE_ROOTDIRS,
         name +
             "OutsideRootdirs flag set, but file exists in root path: " + (m_Game / "ui" / "a.png").string()},
        {"exists.txt", out, WRITE_STREAM_OUTSIDE_ROOTDIRS | WRITE_STREAM_FAIL_IF_EXISTS, ""},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Name + " in \"" + test.m_Folder + "\" flags " + std::to_string(test.m_Flags));
        test::ScopedLogCapture log;
        EXPECT_FALSE(system->WriteStream(test.m_Name, test.m_Folder, test.m_Flags));
        const auto entries = log.Entries();
        if (test.m_Message.empty())
        {
            EXPECT_TRUE(entries.empty());
        }
        else
        {
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].letter, 'e');
            EXPECT_EQ(entries[0].message, test.m_Message); // folders in the system's form
        }
    }
    EXPECT_EQ(ReadFile(m_Game / "ui" / "a.png"), "old");
    EXPECT_EQ(ReadFile(outside / "exists.txt"), "keep");
    EXPECT_EQ(Os(system->GetFilePath("a.png")), (m_Game / "ui" / "a.png").string());
}

TEST_F(FileSystemTest, WriteStreamPlacesAndMapsFiles)
{
    WriteFile(m_Game / "ui" / "a.png", "old");
    auto system = Start();
    const auto write = [&](std::string_view name, const std::string& folder, uint32_t flags, const char* text)
    {
        auto writer = system->WriteStream(name, folder, flags);
        if (!writer)
            return false;
        writer->WriteText(text);
        return true;
    };

    // A mapped name is rewritten where it lies, whatever folder is given.
    ASSERT_TRUE(write("a.png", "", 0, "rewritten"));
    EXPECT_EQ(ReadFile(m_Game / "ui" / "a.png"), "rewritten");
    ASSERT_TRUE(write("A.PNG", (m_Game / "other").string(), WRITE_STREAM_APPEND, "+more"));
    EXPECT_EQ(ReadFile(m_Game / "ui" / "a.png"), "rewritten+more");
    EXPECT_FALSE(fs::exists(m_Game / "other"));

    // ForceNewPath moves it: the old copy goes, the new one is mapped.
    ASSERT_TRUE(write("a.png", (m_Game / "new").string(), WRITE_STREAM_FORCE_NEW_PATH, "moved"));
    EXPECT_FALSE(fs::exists(m_Game / "ui" / "a.png"));
    EXPECT_EQ(ReadFile(m_Game / "new" / "a.png"), "moved");
    EXPECT_EQ(Os(system->GetFilePath("a.png")), (m_Game / "new" / "a.png").string());

    // A new name is mapped at once; a folder with or without '/' is the same.
    ASSERT_TRUE(write("b.txt", (m_Game / "out").string() + "/", 0, "b"));
    EXPECT_EQ(Os(system->GetFilePath("b.txt")), (m_Game / "out" / "b.txt").string());
    ASSERT_TRUE(write("c.txt", (m_Game / "out").string(), 0, "c"));
    EXPECT_EQ(Os(system->GetFilePath("c.txt")), (m_Game / "out" / "c.txt").string());
    EXPECT_EQ(ReadAll(system->ReadStream("c.txt")), "c");

    // Present on disk but not mapped: FailIfExists still keeps it.
    WriteFile(m_Game / "out" / "unmapped.txt", "keep");
    EXPECT_FALSE(write("unmapped.txt", (m_Game / "out").string(), WRITE_STREAM_FAIL_IF_EXISTS, "lost"));
    EXPECT_EQ(ReadFile(m_Game / "out" / "unmapped.txt"), "keep");

    // Outside the roots a duplicate is allowed on request; the map stays.
    const fs::path dumps = m_Root / "dumps" / "deep";
    ASSERT_TRUE(write("a.png", dumps.string(),
                      WRITE_STREAM_OUTSIDE_ROOTDIRS | WRITE_STREAM_ALLOW_DUPLICATE_IN_ROOTS, "dump"));
    EXPECT_EQ(ReadFile(dumps / "a.png"), "dump");
    EXPECT_EQ(Os(system->GetFilePath("a.png")), (m_Game / "new" / "a.png").string());
    ASSERT_TRUE(write("report.txt", dumps.string(), WRITE_STREAM_OUTSIDE_ROOTDIRS, "report"));
    EXPECT_FALSE(system->FileExists("report.txt"));

    // A name held by a package leaves the package's reach when written.
    WritePackage(m_Root / "extra", {{"p.txt", "packed"}});
    ASSERT_TRUE(system->AddPackage((m_Root / "extra").string(), false));
    ASSERT_TRUE(write("p.txt", m_Game.string(), 0, "loose now"));
    EXPECT_EQ(ReadAll(system->ReadStream("p.txt")), "loose now");
}

TEST_F(FileSystemTest, SearchDirectoriesAndRootsAtRunTime)
{
    WriteFile(m_Game / "a.txt", "a");
    WriteFile(m_Root / "Dlc" / "packageInfo.bin", "");
    WriteFile(m_Root / "Dlc" / "dlc.txt", "dlc");
    WritePackage(m_Root / "Pack", {{"pack.txt", "pack"}});
    WriteFile(m_Root / "Extra" / "extra.txt", "extra");
    auto system = Start();

    test::ScopedLogCapture log;
    EXPECT_TRUE(system->AddRootDirInGame("Dlc", false, false, false));
    EXPECT_EQ(ReadAll(system->ReadStream("dlc.txt")), "dlc");
    EXPECT_EQ(log.Count("Loose package added to file system: Dlc"), 1u);
    EXPECT_TRUE(system->AddRootDirInGame((m_Root / "Pack").string(), false, true, false));
    EXPECT_EQ(ReadAll(system->ReadStream("pack.txt")), "pack");
    EXPECT_TRUE(system->AddRootDirInGame("Dlc", false, false, false)); // already there
    EXPECT_EQ(log.Count("Loose package added to file system: Dlc"), 1u);
    EXPECT_FALSE(system->AddRootDirInGame("Missing", false, false, false));
    EXPECT_EQ(m_LastError, "no_packs");
    EXPECT_EQ(log.Count("Added package Missing was not found."), 1u);
    EXPECT_TRUE(system->AddRootDirInGame("Missing2", false, false, true));

    system->AddSearchDirectory((m_Root / "Extra").string(), true);
    EXPECT_TRUE(system->FileExists("extra.txt"));
    Later();
    system->RemoveSearchDirectory((m_Root / "Extra").string(), true);
    EXPECT_FALSE(system->FileExists("extra.txt"));

    // Paths in the search directories, ignoring case, at a separator.
    EXPECT_TRUE(system->IsInRootPaths((m_Game / "x").string()));
    EXPECT_TRUE(system->IsInRootPaths(m_Game.string()));
    EXPECT_FALSE(system->IsInRootPaths(m_Game.string() + "x"));
    EXPECT_FALSE(system->IsInRootPaths(""));
    system->AddRootDirInGame("C:/Data/Ga", false, true, true);
    EXPECT_FALSE(system->IsInRootPaths("c:/data/game/x"));
    system->AddRootDirInGame("C:/Data/Game", false, true, true);
    EXPECT_TRUE(system->IsInRootPaths("c:/data/game/x"));
    EXPECT_TRUE(system->IsInRootPaths("c:\\data\\GAME"));
}

TEST_F(FileSystemTest, FailedRootDirAddLeavesNoTraceAndARetryMapsTheContent)
{
    WriteFile(m_Game / "a.txt", "a");
    auto system = Start();
    const std::string language = system->GetLanguage();
    struct SCase
    {
        const char* m_Name;
        bool m_Localized;
        std::string m_Folder; // where the content arrives
    };
    for (const SCase& c : {SCase{"Later", false, "Later"}, SCase{"LaterLoc", true, "LaterLoc_" + language}})
    {
        EXPECT_FALSE(system->AddRootDirInGame(c.m_Name, c.m_Localized, false, false)) << c.m_Name;
        EXPECT_FALSE(system->IsInRootPaths((m_Root / c.m_Folder).string())) << c.m_Name;

        // The download arrives; the retry maps it.
        WriteFile(m_Root / c.m_Folder / "packageInfo.bin", "");
        WriteFile(m_Root / c.m_Folder / (std::string(c.m_Name) + ".txt"), c.m_Folder);
        EXPECT_TRUE(system->AddRootDirInGame(c.m_Name, c.m_Localized, false, false)) << c.m_Name;
        EXPECT_EQ(ReadAll(system->ReadStream(std::string(c.m_Name) + ".txt")), c.m_Folder);
        EXPECT_TRUE(system->IsInRootPaths((m_Root / c.m_Folder).string())) << c.m_Name;
    }
}

TEST_F(FileSystemTest, FailedWritesLeaveTheOldFilesByteIdentical)
{
    const std::string old(6000, 'o');
    WriteFile(m_Game / "ui" / "a.png", old);
    WriteFile(m_Root / "copy.txt", old);
    WriteFile(m_Game / "big.txt", std::string(9000, 'b'));
    WritePackage(m_Root / "Pack", {{"p.txt", "packed"}});
    const std::string package = ReadFile(m_Root / "Pack.vlq");
    auto system = Start();

    {
        test::ScopedFileSizeLimit limit(5000); // the disk fills up after 5000 bytes
        // A mapped file rewritten where it lies.
        std::shared_ptr<IStreamWriter> writer = system->WriteStream("a.png", "", 0);
        ASSERT_NE(writer, nullptr);
        writer->WriteRaw(std::string(8000, 'n'));
        writer.reset();
        // A copy onto an existing file.
        EXPECT_FALSE(system->CopyFile("big.txt", (m_Root / "copy.txt").string()));
        // A package rewritten in place.
        auto creator = CPackageCreator::Create((m_Root / "Pack").string() + ".vlq", false, false);
        ASSERT_TRUE(creator);
        creator->AddFile(Util::CreateMemoryStream(7000, false, "big.bin"));
        EXPECT_FALSE(creator->SavePackage());
    }
    EXPECT_EQ(ReadFile(m_Game / "ui" / "a.png"), old);
    EXPECT_EQ(ReadAll(system->ReadStream("a.png")), old);
    EXPECT_EQ(ReadFile(m_Root / "copy.txt"), old);
    EXPECT_EQ(ReadFile(m_Root / "Pack.vlq"), package);

    // A package that is never saved is no package either.
    {
        auto creator = CPackageCreator::Create((m_Root / "Pack").string() + ".vlq", false, false);
        ASSERT_TRUE(creator);
        ASSERT_TRUE(creator->AddFile(Util::CreateMemoryStream(10, false, "n.bin")));
    }
    EXPECT_EQ(ReadFile(m_Root / "Pack.vlq"), package);
    for (const fs::path& folder : {m_Root, m_Game / "ui"})
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

TEST_F(FileSystemTest, FindingAndProjectFile)
{
    WriteFile(m_Game / "maps" / "First.vellproject", "p");
    WriteFile(m_Game / "img" / "a.PNG", "1");
    WriteFile(m_Game / "img" / "b.dds", "22");
    WriteFile(m_Game / "img" / "c.txt", "333");
    auto system = Start();
    EXPECT_EQ(system->GetProjectFileName(), "First.vellproject");

    std::vector<SFoundFile> found;
    system->FindFilesByExtension({"png", "dds"}, found, true);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(Os(found[0].m_Path), (m_Game / "img" / "a.PNG").string());
    EXPECT_EQ(found[1].m_Size, 2u);
    system->FindFiles(".*\\.txt", found, false);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[2].m_Size, 3u);

    test::ScopedLogCapture log;
    system->FindFiles("([unclosed", found, true);
    EXPECT_TRUE(found.empty());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].letter, 'e');

    WriteFile(m_Game / "game.vellbinproj", "");
    Later();
    system->RefreshMap();
    EXPECT_EQ(system->GetProjectFileName(), "game.vellbinproj");
}

TEST_F(FileSystemTest, ReadingOutsideTheMap)
{
    const fs::path loose = m_Root / "elsewhere.txt";
    WriteFile(loose, "outside");
    {
        fs::create_directories(m_Game);
        test::ScopedLogCapture log;
        auto empty = Start();
        EXPECT_FALSE(empty->ReadStream(loose.string(), false));
        EXPECT_EQ(log.Count("File system does not contain any file."), 1u);
    }
    WriteFile(m_Game / "a.txt", "a");
    auto system = Start();
    test::ScopedLogCapture log;
    EXPECT_EQ(ReadAll(system->ReadStream(loose.string())), "outside"); // quietly
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(ReadAll(system->ReadStream(loose.string(), true)), "outside");
    EXPECT_EQ(
        log.Count("File \"" + loose.string() + "\" does not exists. Searching outside of file system..."),
        1u);
    EXPECT_FALSE(system->ReadStream("nothing.txt", false));
    EXPECT_EQ(log.Count("File \"nothing.txt\" does not exists."), 1u);
    system->SetSearchOutside(false);
    EXPECT_FALSE(system->ReadStream("nothing.txt", false));
    EXPECT_EQ(log.Count("File \"nothing.txt\" does not exists."), 1u);
}

TEST_F(FileSystemTest, CopyingAndMovingFiles)
{
    WriteFile(m_Game / "a.txt", "alpha");
    WritePackage(m_Game / "Pack", {});
    const fs::path desktop = m_Root / "Desktop";
    const fs::path documents = m_Root / "Documents";
    fs::create_directories(desktop);
    fs::create_directories(documents);
    SFileSystemServices services;
    services.m_DesktopFolder = desktop.string();
    services.m_DocumentsFolder = documents.string();
    auto system = Start(std::move(services));

    EXPECT_TRUE(system->CopyFile("a.txt", (m_Root / "copy.txt").string()));
    EXPECT_EQ(ReadFile(m_Root / "copy.txt"), "alpha");
    EXPECT_TRUE(system->CopyFileToDesktop("a.txt", ""));
    EXPECT_EQ(ReadFile(desktop / "a.txt"), "alpha");
    EXPECT_TRUE(system->CopyFileToDocuments("a.txt", "b.txt"));
    EXPECT_EQ(ReadFile(documents / "b.txt"), "alpha");
    EXPECT_TRUE(system->CopyPackage((m_Game / "Pack").string(), (m_Root / "Pack2").string()));
    EXPECT_EQ(ReadFile(m_Root / "Pack2.vlq"), ReadFile(m_Game / "Pack.vlq"));

    test::ScopedLogCapture log;
    EXPECT_FALSE(system->CopyFile("missing.txt", (m_Root / "x.txt").string()));
    EXPECT_EQ(log.Count("Copied failed! Can't open source file: missing.txt"), 1u);
    EXPECT_FALSE(system->CopyFile("a.txt", (m_Root / "no" / "such" / "x.txt").string()));
    // Copying a file onto itself must not empty it.
    EXPECT_FALSE(system->CopyFile("a.txt", (m_Game / "a.txt").string()));
    EXPECT_EQ(ReadFile(m_Game / "a.txt"), "alpha");
    WritePackage(m_Root / "Saved", {{"s.txt", "saved"}});
    const std::string saved = ReadFile(m_Root / "Saved.vlq");
    ASSERT_TRUE(system->AddPackage((m_Root / "Saved").string(), true));
    EXPECT_FALSE(system->CopyFile("s.txt", (m_Root / "Saved.vlq").string()));
    EXPECT_EQ(ReadFile(m_Root / "Saved.vlq"), saved);

    EXPECT_TRUE(system->MoveFile((m_Root / "copy.txt").string(), (m_Root / "moved.txt").string()));
    EXPECT_EQ(ReadFile(m_Root / "moved.txt"), "alpha");
    EXPECT_FALSE(system->MoveFile((m_Root / "copy.txt").string(), (m_Root / "again.txt").string()));

    system->CreateDirectoryInRoots((m_Root / "notroot" / "x").string());
    EXPECT_FALSE(fs::exists(m_Root / "notroot"));
    system->CreateDirectoryInRoots((m_Game / "made" / "deep").string());
    EXPECT_TRUE(fs::is_directory(m_Game / "made" / "deep"));
    WriteFile(m_Game / "made" / "deep" / "f.txt", "f");
    system->ClearDirectory((m_Game / "made").string());
    EXPECT_TRUE(fs::is_directory(m_Game / "made"));
    EXPECT_FALSE(fs::exists(m_Game / "made" / "deep"));
    system->DeleteDirectory((m_Game / "made").string());
    EXPECT_FALSE(fs::exists(m_Game / "made"));
    system->DeleteFile((m_Root / "Desktop").string() + "/", "a.txt");
    EXPECT_FALSE(fs::exists(desktop / "a.txt"));
}

TEST_F(FileSystemTest, LoaderThreadsReadWhileTheMainThreadRefreshes)
{
    WriteFile(m_Game / "loose.txt", std::string(3000, 'l'));
    WritePackage(m_Root / "Game_hires", {{"packed.txt", std::string(70000, 'p')}}, true, false);
    auto system = Start();

    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> loaders;
    for (int i = 0; i < 3; ++i)
    {
        loaders.emplace_back(
            [&]
            {
                while (!stop.load())
                {
                    if (ReadAll(system->ReadStream("loose.txt")) != std::string(3000, 'l') ||
                        ReadAll(system->ReadStream("PACKED.txt")) != std::string(70000, 'p') ||
                        system->GetFileSize("packed.txt") != 70000u)
                        ++failures;
                    std::vector<std::string> directories;
                    system->GetSearchDirectories(directories);
                    system->IsInRootPaths(m_Game.string());
                }
            });
    }
    for (int i = 0; i < 30; ++i)
    {
        Later();
        EXPECT_TRUE(system->RefreshMap());
        system->Update();
    }
    stop = true;
    for (std::thread& loader : loaders)
        loader.join();
    EXPECT_EQ(failures.load(), 0);
}
} // namespace

namespace
{
// An HTTP storage that lists one folder in the order its items were made.
class CListedStorage final : public VirtualFileSystem::IStorage
{
public:
    class CItems final : public VirtualFileSystem::IIterator
    {
    public:
        explicit CItems(std::vector<VirtualFileSystem::StatInfo> items) : m_Items(std::move(items)) {}
        bool Next() override { return ++m_Index < m_Items.size(); }
        const VirtualFileSystem::StatInfo& Current() const override { return m_Items[m_Index]; }
        void Reset() override { m_Index = size_t(-1); }

    private:
        std::vector<VirtualFileSystem::StatInfo> m_Items;
        size_t m_Index = size_t(-1);
    };

    bool CreateDirectory(const std::string&) override { return false; }
    bool Remove(const std::string&) override { return false; }
    std::unique_ptr<VirtualFileSystem::IIterator> CreateIterator(const std::string& path,
                                                                 bool recursive) override
    {
        if (path != "data" || recursive)
            return nullptr;
        return std::make_unique<CItems>(std::vector<VirtualFileSystem::StatInfo>{
            {"/data/zeta.txt", VirtualFileSystem::ITEM_TYPE_FILE, 7},
            {"/data/Game_de/", VirtualFileSystem::ITEM_TYPE_FOLDER, 0},
            {"/data/..", VirtualFileSystem::ITEM_TYPE_FOLDER, 0},
            {"/data/alpha.png", VirtualFileSystem::ITEM_TYPE_FILE, 3},
        });
    }
};

TEST(FileSystemIteratorTest, StorageFoldersAreListedSorted)
{
    CListedStorage storage;
    Util::SetHttpStorage(&storage);
    CFileSystemIterator entries("http:data");
    std::vector<std::string> seen;
    while (const SFileSystemEntry* entry = entries.Next())
        seen.push_back(entry->m_Name + (entry->m_IsFolder ? "/" : ":" + std::to_string(entry->m_Size)));
    Util::SetHttpStorage(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"Game_de/", "alpha.png:3", "zeta.txt:7"}));
    CFileSystemIterator none("http:elsewhere");
    EXPECT_EQ(none.Next(), nullptr);
}
} // namespace
