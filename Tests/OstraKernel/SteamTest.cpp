#include "File/Generic/FileInterface.h"
#include "File/Steam/SteamApi.h"
#include "File/Steam/SteamFile.h"
#include "File/Steam/SteamImpl.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <link.h>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace ox;

namespace
{
const std::string kFakeFolder = OX_FAKE_STEAM_API_DIR;
const std::string kFakeLibrary = kFakeFolder + "/libsteam_api.so";

// The controls the stand-in library exports, reached through our own handle
// on the very library the kernel loads.
struct FakeSteam
{
    void (*Reset)();
    void (*SetMissingInterface)(const char* accessor, bool missing);
    void (*SetFailing)(const char* function, bool failing);
    void (*SetLanguages)(const char* available, const char* current);
    void (*SetAchievements)(const char* names);
    void (*SetUser)(const char* persona, uint64_t steamId);
    void (*PutFile)(const char* name, const void* data, int32_t size);
    void (*GetCalls)(void (*sink)(const char* call, void* context), void* context);

    std::vector<std::string> Calls() const
    {
        std::vector<std::string> calls;
        GetCalls([](const char* call, void* context)
                 { static_cast<std::vector<std::string>*>(context)->push_back(call); },
                 &calls);
        return calls;
    }
};

template <typename Function> void Bind(void* handle, const char* name, Function& slot)
{
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr)
        throw std::runtime_error(std::string("stand-in library lacks ") + name);
    slot = reinterpret_cast<Function>(symbol);
}

const FakeSteam& Fake()
{
    static const FakeSteam fake = []
    {
        void* handle = dlopen(kFakeLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            throw std::runtime_error(dlerror());
        FakeSteam loaded{};
        Bind(handle, "FakeSteam_Reset", loaded.Reset);
        Bind(handle, "FakeSteam_SetMissingInterface", loaded.SetMissingInterface);
        Bind(handle, "FakeSteam_SetFailing", loaded.SetFailing);
        Bind(handle, "FakeSteam_SetLanguages", loaded.SetLanguages);
        Bind(handle, "FakeSteam_SetAchievements", loaded.SetAchievements);
        Bind(handle, "FakeSteam_SetUser", loaded.SetUser);
        Bind(handle, "FakeSteam_PutFile", loaded.PutFile);
        Bind(handle, "FakeSteam_GetCalls", loaded.GetCalls);
        return loaded; // the handle stays open: the state must outlive every instance
    }();
    return fake;
}

// A fresh folder under the temporary folder, removed with the object.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "ox-steam-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return m_path; }
    // Places "libsteam_api.so" here, pointing at the given library.
    void LinkLibrary(const std::string& target) const
    {
        fs::create_symlink(target, m_path / "libsteam_api.so");
    }

private:
    fs::path m_path;
};

// Every test starts with no instance, a reset stand-in and the stand-in's
// folder as the library folder, and ends by checking that every call reached
// the stand-in on its own group's interface and no callback was registered twice.
class SteamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SteamImpl::Release();
        Fake().Reset();
        Util::SetSteamLibraryFolder(kFakeFolder);
    }

    void TearDown() override
    {
        SteamImpl::Release();
        Util::SetSteamLibraryFolder("");
        for (const std::string& call : Fake().Calls())
        {
            EXPECT_FALSE(call.starts_with("WRONG_INTERFACE")) << call;
            EXPECT_NE(call, "REGISTERED_TWICE");
        }
    }

    // The calls the stand-in received since the last NewCalls.
    std::vector<std::string> NewCalls()
    {
        std::vector<std::string> calls = Fake().Calls();
        std::vector<std::string> fresh(calls.begin() + static_cast<ptrdiff_t>(std::min(m_seen, calls.size())),
                                       calls.end());
        m_seen = calls.size();
        return fresh;
    }

    std::shared_ptr<SteamImpl> Start()
    {
        std::shared_ptr<SteamImpl> steam = SteamImpl::Instance();
        EXPECT_NE(steam, nullptr);
        NewCalls();
        return steam;
    }

    static std::vector<std::string> Messages(test::ScopedLogCapture& log, char letter)
    {
        std::vector<std::string> messages;
        for (const test::LogEntry& entry : log.Entries())
        {
            if (entry.letter == letter)
                messages.push_back(entry.message);
        }
        return messages;
    }

private:
    size_t m_seen = 0;
};

using Calls = std::vector<std::string>;
} // namespace

// --- Loading and starting ---------------------------------------------------------------------

TEST_F(SteamTest, AbsentLibraryIsNotRetriedUntilRelease)
{
    test::ScopedLogCapture log;
    // Beside the test executable there is no library, as on every machine here.
    Util::SetSteamLibraryFolder("");
    EXPECT_EQ(SteamImpl::Instance(), nullptr);
    const auto failure = log.Find("Steam: Failed to open SteamAPI library.");
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->letter, 't');
    EXPECT_EQ(failure->function, "ox::SteamImpl::Initialize");

    // The library turning up later changes nothing until the instance is released.
    TempFolder folder;
    folder.LinkLibrary(kFakeLibrary);
    Util::SetSteamLibraryFolder(folder.Path().string());
    EXPECT_EQ(SteamImpl::Instance(), nullptr);
    EXPECT_EQ(log.Count("Steam: Failed to open SteamAPI library."), 1u);
    EXPECT_TRUE(Fake().Calls().empty());

    SteamImpl::Release();
    EXPECT_NE(SteamImpl::Instance(), nullptr);
}

TEST_F(SteamTest, RelativeLibraryFolderIsNeverSearched)
{
    // From the stand-in's parent folder, "FakeSteamApi/libsteam_api.so" names
    // the stand-in: a relative folder would load it through the working folder.
    const fs::path previous = fs::current_path();
    fs::current_path(fs::path(kFakeFolder).parent_path());
    Util::SetSteamLibraryFolder(fs::path(kFakeFolder).filename().string());
    test::ScopedLogCapture log;
    const bool loaded = SteamImpl::Instance() != nullptr;
    fs::current_path(previous);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(log.Count("Steam: Failed to open SteamAPI library."), 1u);
}

TEST_F(SteamTest, EveryMissingEntryPointIsNamed)
{
    // A real shared library that exports none of Steam's entry points.
    void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(libc, nullptr);
    link_map* map = nullptr;
    ASSERT_EQ(dlinfo(libc, RTLD_DI_LINKMAP, &map), 0);
    const std::string libcPath = map->l_name;
    dlclose(libc);

    TempFolder folder;
    folder.LinkLibrary(libcPath);
    Util::SetSteamLibraryFolder(folder.Path().string());
    test::ScopedLogCapture log;
    EXPECT_EQ(SteamImpl::Instance(), nullptr);

    std::set<std::string> missing;
    for (const std::string& message : Messages(log, 'e'))
    {
        const std::string prefix = "Steam: Failed to import symbol ";
        ASSERT_TRUE(message.starts_with(prefix)) << message;
        EXPECT_TRUE(missing.insert(message.substr(prefix.size())).second) << "named twice: " << message;
    }
    // Resolution goes on after a failure: all 35 are named, first to last.
    EXPECT_EQ(missing.size(), 35u);
    EXPECT_TRUE(missing.count("SteamAPI_Init"));
    EXPECT_TRUE(missing.count("SteamAPI_ISteamApps_GetAvailableGameLanguages"));
}

TEST_F(SteamTest, StartsInOrderAndShutsDownOnRelease)
{
    test::ScopedLogCapture log;
    std::shared_ptr<SteamImpl> steam = SteamImpl::Instance();
    ASSERT_NE(steam, nullptr);
    EXPECT_EQ(NewCalls(), (Calls{"SteamAPI_RegisterCallback(1101)", "SteamAPI_RegisterCallback(1102)",
                                 "SteamAPI_RegisterCallback(1103)", "SteamAPI_RegisterCallback(331)",
                                 "SteamAPI_Init", "RequestCurrentStats"}));
    EXPECT_EQ(Messages(log, 'm'),
              (Calls{"Steam: Steam API initialized.", "Steam: Requesting current stats."}));
    EXPECT_EQ(Messages(log, 't'),
              (Calls{"Steam: Available languages: english,german", "Steam: Current languages: english"}));

    EXPECT_EQ(SteamImpl::Instance(), steam);
    // The stand-in runs the registered callbacks through their virtual functions.
    steam->RunCallbacks();
    EXPECT_EQ(NewCalls(), Calls{"SteamAPI_RunCallbacks"});

    steam.reset();
    SteamImpl::Release();
    EXPECT_EQ(NewCalls(), (Calls{"SteamAPI_Shutdown", "SteamAPI_UnregisterCallback(1101)",
                                 "SteamAPI_UnregisterCallback(1102)", "SteamAPI_UnregisterCallback(1103)",
                                 "SteamAPI_UnregisterCallback(331)"}));
    EXPECT_EQ(log.Entries().size(), 4u) << "nothing logged when shutting down";
}

TEST_F(SteamTest, RefusedStartNeverShutsDownWhatDidNotStart)
{
    Fake().SetFailing("SteamAPI_Init", true);
    test::ScopedLogCapture log;
    EXPECT_EQ(SteamImpl::Instance(), nullptr);
    EXPECT_EQ(Messages(log, 'e'), Calls{"Steam: Failed to initialize Steam API."});
    EXPECT_EQ(NewCalls(),
              (Calls{"SteamAPI_RegisterCallback(1101)", "SteamAPI_RegisterCallback(1102)",
                     "SteamAPI_RegisterCallback(1103)", "SteamAPI_RegisterCallback(331)", "SteamAPI_Init",
                     "SteamAPI_UnregisterCallback(1101)", "SteamAPI_UnregisterCallback(1102)",
                     "SteamAPI_UnregisterCallback(1103)", "SteamAPI_UnregisterCallback(331)"}));
    EXPECT_EQ(SteamImpl::Instance(), nullptr);
    EXPECT_TRUE(NewCalls().empty());
}

TEST_F(SteamTest, StartMessagesFollowWhatSteamAnswers)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        Calls errors;
        Calls debug;
    };
    const Case cases[] = {
        {"stats request refused", [] { Fake().SetFailing("RequestCurrentStats", true); },
         Calls{"Steam: Failed to request current stats."},
         Calls{"Steam: Available languages: english,german", "Steam: Current languages: english"}},
        {"no languages", [] { Fake().SetLanguages(nullptr, nullptr); }, Calls{},
         Calls{"Steam: Available languages: <unknown>", "Steam: Current languages: <default>"}},
        {"no apps interface", [] { Fake().SetMissingInterface("SteamApps", true); }, Calls{}, Calls{}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SteamImpl::Release();
        Fake().Reset();
        c.arrange();
        test::ScopedLogCapture log;
        EXPECT_NE(SteamImpl::Instance(), nullptr) << "these never stop the start";
        EXPECT_EQ(Messages(log, 'e'), c.errors);
        EXPECT_EQ(Messages(log, 't'), c.debug);
    }
}

TEST_F(SteamTest, ReleasedInstanceStillHeldDoesNotDisturbTheNextOne)
{
    std::shared_ptr<SteamImpl> old = Start();
    SteamImpl::Release();
    std::shared_ptr<SteamImpl> fresh = SteamImpl::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    // The old instance goes away while the new one runs: the new one keeps
    // its entry points and its callbacks.
    old.reset();
    EXPECT_EQ(fresh->GetPersonaName(), "Player One");
    EXPECT_TRUE(fresh->WriteCloudFile("a.sav", "x", 1));
    fresh->RunCallbacks();
}

TEST_F(SteamTest, ConcurrentUseAndRelease)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> users;
    for (int t = 0; t < 4; ++t)
    {
        users.emplace_back(
            [t, &stop]
            {
                const std::string name = "slot" + std::to_string(t) + ".sav";
                for (int i = 0; i < 200 && !stop; ++i)
                {
                    if (std::shared_ptr<SteamImpl> steam = SteamImpl::Instance())
                    {
                        char byte = 0;
                        steam->WriteCloudFile(name, "z", 1);
                        EXPECT_EQ(steam->ReadCloudFile(name, &byte, 1), 1);
                        EXPECT_EQ(byte, 'z');
                    }
                }
            });
    }
    for (int i = 0; i < 50; ++i)
        SteamImpl::Release();
    for (std::thread& user : users)
        user.join();
    EXPECT_NE(SteamImpl::Instance(), nullptr);
}

// --- Languages --------------------------------------------------------------------------------

TEST_F(SteamTest, PreferredLanguages)
{
    struct Case
    {
        const char* available;
        const char* current;
        Calls expected;
        Calls warnings;
    };
    const Case cases[] = {
        {"english,german,klingon", "german", {"de", "en"}, {"Steam: Failed to map \"klingon\" language."}},
        // Only the current language moves: french keeps its place.
        {"german,french,english",
         "klingon",
         {"en", "fr", "de"},
         {"Steam: Failed to map \"klingon\" language set as current language, defaulting to english."}},
        {"german,french", "english", {"de", "fr"}, {}},
        {"portuguese,tchinese,brazilian,schinese", "tchinese", {"zt", "pp", "pt", "zh"}, {}},
        {" english ,, koreana\n", "english", {"en", "ko"}, {}},
        {nullptr, "german", {}, {}},
        {"german",
         nullptr,
         {"de"},
         {"Steam: Failed to map \"\" language set as current language, defaulting to english."}},
    };
    std::shared_ptr<SteamImpl> steam = Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.available ? c.available : "(null)");
        Fake().SetLanguages(c.available, c.current);
        test::ScopedLogCapture log;
        std::vector<std::string> languages{"stale"};
        steam->GetUserPreferedLanguagesImpl(languages);
        EXPECT_EQ(languages, c.expected);
        EXPECT_EQ(Messages(log, 'w'), c.warnings);
    }

    Fake().SetMissingInterface("SteamApps", true);
    std::vector<std::string> languages{"stale"};
    steam->GetUserPreferedLanguagesImpl(languages);
    EXPECT_TRUE(languages.empty());
}

// --- Achievements, overlay and user -----------------------------------------------------------

TEST_F(SteamTest, CollectAchievement)
{
    struct Case
    {
        const char* failing;
        Calls calls;
        Calls errors;
    };
    const Case cases[] = {
        {nullptr, {"SetAchievement(ACH_A)", "StoreStats"}, {}},
        {"SetAchievement",
         {"SetAchievement(ACH_A)", "StoreStats"},
         {"Steam: Failed to set achievement \"ACH_A\"."}},
        {"StoreStats", {"SetAchievement(ACH_A)", "StoreStats"}, {"Steam: Failed to request stats store."}},
        {"SteamUserStats", {}, {}},
    };
    std::shared_ptr<SteamImpl> steam = Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.failing ? c.failing : "none");
        if (c.failing != nullptr)
        {
            Fake().SetFailing(c.failing, true);
            Fake().SetMissingInterface(c.failing, true);
        }
        test::ScopedLogCapture log;
        steam->CollectAchievementImpl("ACH_A");
        EXPECT_EQ(NewCalls(), c.calls);
        EXPECT_EQ(Messages(log, 'e'), c.errors);
        if (!c.errors.empty())
        {
            EXPECT_EQ(log.Entries()[0].function, "ox::SteamImpl::CollectAchievementImpl");
        }
        if (c.failing != nullptr)
        {
            Fake().SetFailing(c.failing, false);
            Fake().SetMissingInterface(c.failing, false);
        }
    }
}

TEST_F(SteamTest, ResetAllAchievements)
{
    struct Case
    {
        const char* achievements;
        const char* failing;
        Calls calls;
        Calls errors;
    };
    const Case cases[] = {
        {"ACH_A,ACH_B", nullptr, {"ClearAchievement(ACH_A)", "ClearAchievement(ACH_B)", "StoreStats"}, {}},
        {"", nullptr, {}, {}},
        {"ACH_A,ACH_B",
         "ClearAchievement",
         {"ClearAchievement(ACH_A)", "ClearAchievement(ACH_B)", "StoreStats"},
         {"Steam: Failed to clear achievement \"ACH_A\".", "Steam: Failed to clear achievement \"ACH_B\"."}},
        {"ACH_A",
         "StoreStats",
         {"ClearAchievement(ACH_A)", "StoreStats"},
         {"Steam: Failed to request stats store."}},
    };
    std::shared_ptr<SteamImpl> steam = Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.achievements) + " / " + (c.failing ? c.failing : "none"));
        Fake().SetAchievements(c.achievements);
        if (c.failing != nullptr)
            Fake().SetFailing(c.failing, true);
        test::ScopedLogCapture log;
        steam->ResetAllAchievementsImpl();
        EXPECT_EQ(NewCalls(), c.calls);
        EXPECT_EQ(Messages(log, 'e'), c.errors);
        if (c.failing != nullptr)
            Fake().SetFailing(c.failing, false);
    }
}

TEST_F(SteamTest, OverlayPagesAndCorners)
{
    std::shared_ptr<SteamImpl> steam = Start();
    EXPECT_TRUE(steam->ShowAchievements());
    EXPECT_EQ(NewCalls(), Calls{"ActivateGameOverlay(Achievements)"});

    for (const auto& [corner, passed] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {-1, 3}})
    {
        steam->SetNotificationPosition(corner);
        EXPECT_EQ(NewCalls(), Calls{"SetOverlayNotificationPosition(" + std::to_string(passed) + ")"})
            << corner;
    }

    struct Case
    {
        const char* address;
        const char* failing; // a failing call or a missing interface
        const char* opened;  // null: refused
    };
    const Case cases[] = {
        {"example.com/page", nullptr, "http://example.com/page"},
        {"https://example.com/a?b=c", nullptr, "https://example.com/a?b=c"},
        {"HTTP://example.com", nullptr, "HTTP://example.com"},
        {"example.com", "IsOverlayEnabled", nullptr},
        {"example.com", "SteamUtils", nullptr},
        {"example.com", "SteamFriends", nullptr},
        // Other schemes are left to the platform's opener.
        {"file:///etc/passwd", nullptr, nullptr},
        {"javascript://%0Aalert(1)", nullptr, nullptr},
        {"MailTo:someone@example.com", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.address) + " / " + (c.failing ? c.failing : "none"));
        if (c.failing != nullptr)
        {
            Fake().SetFailing(c.failing, true);
            Fake().SetMissingInterface(c.failing, true);
        }
        EXPECT_EQ(steam->OpenWebPage(c.address), c.opened != nullptr);
        EXPECT_EQ(NewCalls(),
                  c.opened ? Calls{std::string("ActivateGameOverlayToWebPage(") + c.opened + ")"} : Calls{});
        if (c.failing != nullptr)
        {
            Fake().SetFailing(c.failing, false);
            Fake().SetMissingInterface(c.failing, false);
        }
    }
    EXPECT_FALSE(steam->OpenWebPage(std::string("example.com\0.evil", 17)));

    Fake().SetMissingInterface("SteamFriends", true);
    EXPECT_FALSE(steam->ShowAchievements());
    EXPECT_TRUE(NewCalls().empty());
}

TEST_F(SteamTest, PersonaNameAndSteamId)
{
    std::shared_ptr<SteamImpl> steam = Start();
    EXPECT_EQ(steam->GetPersonaName(), "Player One");
    Fake().SetUser("Zoë", 18446744073709551615ull);
    EXPECT_EQ(steam->GetPersonaName(), "Zoë");
    EXPECT_EQ(steam->GetSteamId(), "18446744073709551615");

    Fake().SetUser(nullptr, 1);
    EXPECT_EQ(steam->GetPersonaName(), "");
    Fake().SetMissingInterface("SteamFriends", true);
    Fake().SetMissingInterface("SteamUser", true);
    EXPECT_EQ(steam->GetPersonaName(), "");
    EXPECT_EQ(steam->GetSteamId(), "");
}

// --- Cloud ------------------------------------------------------------------------------------

TEST_F(SteamTest, CloudEnabledNeedsAccountAndApp)
{
    struct Case
    {
        const char* failing;
        bool enabled;
        Calls calls;
    };
    const Case cases[] = {
        {nullptr, true, {"IsCloudEnabledForAccount", "IsCloudEnabledForApp"}},
        {"IsCloudEnabledForAccount", false, {"IsCloudEnabledForAccount"}},
        {"IsCloudEnabledForApp", false, {"IsCloudEnabledForAccount", "IsCloudEnabledForApp"}},
        {"SteamRemoteStorage", false, {}},
    };
    std::shared_ptr<SteamImpl> steam = Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.failing ? c.failing : "none");
        if (c.failing != nullptr)
        {
            Fake().SetFailing(c.failing, true);
            Fake().SetMissingInterface(c.failing, true);
        }
        EXPECT_EQ(steam->IsCloudEnabled(), c.enabled);
        EXPECT_EQ(NewCalls(), c.calls);
        if (c.failing != nullptr)
        {
            Fake().SetFailing(c.failing, false);
            Fake().SetMissingInterface(c.failing, false);
        }
    }
}

TEST_F(SteamTest, CloudFilesRoundTrip)
{
    std::shared_ptr<SteamImpl> steam = Start();
    const std::string name = "profiles\\slot1.sav";
    EXPECT_FALSE(steam->CloudFileExists(name));
    EXPECT_EQ(steam->GetCloudFileSize(name), 0);

    ASSERT_TRUE(steam->WriteCloudFile(name, "saved", 5));
    EXPECT_TRUE(steam->CloudFileExists(name));
    EXPECT_EQ(steam->GetCloudFileSize(name), 5);
    char buffer[8] = {};
    EXPECT_EQ(steam->ReadCloudFile(name, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "sav");
    EXPECT_EQ(steam->ReadCloudFile(name, buffer, sizeof(buffer)), 5);
    EXPECT_EQ(std::string(buffer, 5), "saved");

    // Sizes the storage cannot take never reach it.
    NewCalls();
    EXPECT_EQ(steam->ReadCloudFile(name, buffer, -1), 0);
    EXPECT_FALSE(steam->WriteCloudFile(name, buffer, -1));
    EXPECT_FALSE(steam->WriteCloudFile(name, nullptr, 4));
    EXPECT_TRUE(NewCalls().empty());

    steam->DeleteCloudFile("cloud:" + name);
    EXPECT_EQ(NewCalls(), Calls{"FileDelete(" + name + ")"});
    EXPECT_FALSE(steam->CloudFileExists(name));
}

TEST_F(SteamTest, CloudNamesNeverLeaveTheirRoot)
{
    std::shared_ptr<SteamImpl> steam = Start();
    char buffer[4] = {};
    for (const std::string& name :
         {std::string(""), std::string("/etc/passwd"), std::string("..\\x"), std::string("a/../../b"),
          std::string("C:x"), std::string("cloud:x"), std::string("a\0b", 3)})
    {
        SCOPED_TRACE(name);
        test::ScopedLogCapture log;
        EXPECT_FALSE(steam->CloudFileExists(name));
        EXPECT_EQ(steam->GetCloudFileSize(name), 0);
        EXPECT_EQ(steam->ReadCloudFile(name, buffer, sizeof(buffer)), 0);
        EXPECT_FALSE(steam->WriteCloudFile(name, "x", 1));
        steam->DeleteCloudFile("cloud:" + name);
        EXPECT_TRUE(NewCalls().empty());
        EXPECT_EQ(Messages(log, 'w').size(), 5u);
    }

    // Deletion acts only on paths that begin with "cloud:" exactly.
    for (const char* path : {"data:save.dat", "Cloud:save.dat", "save.dat", " cloud:save.dat"})
    {
        steam->DeleteCloudFile(path);
        EXPECT_TRUE(NewCalls().empty()) << path;
    }
}

// --- Cloud files behind the file interface ----------------------------------------------------

TEST_F(SteamTest, SteamFileReadsTheWholeFile)
{
    Fake().PutFile("slot.sav", "hello", 5);
    SteamFile file;
    ASSERT_TRUE(file.Initialize("slot.sav", FILE_OPEN_READ));
    EXPECT_EQ(file.GetSize(), 5u);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "hel");
    EXPECT_EQ(file.ReadByte(), 'l');
    EXPECT_EQ(file.Tell(), 4u);
    EXPECT_EQ(file.Read(buffer, 8), 1u);
    EXPECT_TRUE(file.IsEof());
    EXPECT_EQ(file.ReadByte(), -1);

    EXPECT_TRUE(file.Seek(-2, STREAM_SEEK_END));
    EXPECT_EQ(file.Tell(), 3u);
    EXPECT_FALSE(file.Seek(6, STREAM_SEEK_BEGIN));
    EXPECT_FALSE(file.Seek(-4, STREAM_SEEK_CURRENT));
    EXPECT_EQ(file.Tell(), 3u);
    EXPECT_EQ(file.Write("x", 1), 0u);
    EXPECT_EQ(file.WriteByte('x'), -1);
    EXPECT_FALSE(file.SetSize(1));

    // An empty cloud file opens without a read.
    Fake().PutFile("empty.sav", "", 0);
    SteamFile empty;
    ASSERT_TRUE(empty.Initialize("empty.sav", FILE_OPEN_READ));
    EXPECT_EQ(empty.GetSize(), 0u);
    EXPECT_TRUE(empty.IsEof());
}

TEST_F(SteamTest, SteamFileReachesTheCloudWhenClosed)
{
    std::shared_ptr<SteamImpl> steam = Start();
    {
        SteamFile file;
        ASSERT_TRUE(file.Initialize("slot.sav", FILE_OPEN_WRITE));
        EXPECT_EQ(file.Write("abc", 3), 3u);
        EXPECT_TRUE(file.Seek(1, STREAM_SEEK_BEGIN));
        EXPECT_EQ(file.Write("XYZW", 4), 4u);
        EXPECT_EQ(file.WriteByte('!'), '!');
        EXPECT_EQ(file.GetSize(), 6u);
        EXPECT_EQ(file.Read(nullptr, 0), 0u);
        EXPECT_TRUE(NewCalls().empty()) << "nothing reaches the cloud before closing";
        file.Close();
        EXPECT_EQ(NewCalls(), Calls{"FileWrite(slot.sav,6)"});
        file.Close();
    } // the destructor closes again
    EXPECT_TRUE(NewCalls().empty()) << "a closed file is written once";
    char buffer[8] = {};
    EXPECT_EQ(steam->ReadCloudFile("slot.sav", buffer, sizeof(buffer)), 6);
    EXPECT_EQ(std::string(buffer, 6), "aXYZW!");
    NewCalls();

    // Destroyed without Close, a written file is still saved.
    {
        SteamFile file;
        ASSERT_TRUE(file.Initialize("other.sav", FILE_OPEN_WRITE));
        file.Write("1", 1);
    }
    EXPECT_EQ(NewCalls(), Calls{"FileWrite(other.sav,1)"});

    // Nothing written, or the write discarded: nothing sent.
    {
        SteamFile file;
        ASSERT_TRUE(file.Initialize("untouched.sav", FILE_OPEN_WRITE));
    }
    {
        SteamFile file;
        ASSERT_TRUE(file.Initialize("slot.sav", FILE_OPEN_WRITE));
        file.Write("dropped", 7);
        file.Discard();
    }
    EXPECT_TRUE(NewCalls().empty());

    Fake().SetFailing("FileWrite", true);
    test::ScopedLogCapture log;
    {
        SteamFile file;
        ASSERT_TRUE(file.Initialize("slot.sav", FILE_OPEN_WRITE));
        file.Write("q", 1);
        EXPECT_FALSE(file.Close());
    }
    const auto failure = log.Find("SteamFile: Failed to write \"slot.sav\" to remote file system.");
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->letter, 'e');
    EXPECT_EQ(failure->function, "ox::SteamFile::Close");
}

TEST_F(SteamTest, SteamFileOpeningFailures)
{
    Fake().PutFile("slot.sav", "hello", 5);
    Fake().PutFile("one.sav", "h", 1);
    {
        SteamFile file;
        test::ScopedLogCapture log;
        EXPECT_FALSE(file.Initialize("slot.sav", FILE_OPEN_READ_WRITE));
        EXPECT_EQ(Messages(log, 'e'), Calls{"SteamFile: Unsupported open mode."});
    }
    // A read that comes back short (even by one byte) fails the opening
    // rather than passing off part of the file as the whole.
    Fake().SetFailing("FileRead", true);
    for (const char* name : {"slot.sav", "one.sav"})
    {
        SteamFile file;
        EXPECT_FALSE(file.Initialize(name, FILE_OPEN_READ)) << name;
        EXPECT_EQ(file.GetSize(), 0u);
    }
    Fake().SetFailing("FileRead", false);
    {
        SteamFile file;
        EXPECT_FALSE(file.Initialize("missing.sav", FILE_OPEN_READ));
        test::ScopedLogCapture log;
        EXPECT_FALSE(file.Initialize("../slot.sav", FILE_OPEN_WRITE));
        EXPECT_EQ(Messages(log, 'e'), Calls{"SteamFile: Refused cloud file name \"../slot.sav\"."});
    }

    // Without Steam every opening fails, and silently.
    SteamImpl::Release();
    TempFolder empty;
    Util::SetSteamLibraryFolder(empty.Path().string());
    test::ScopedLogCapture log;
    SteamFile file;
    EXPECT_FALSE(file.Initialize("slot.sav", FILE_OPEN_READ));
    EXPECT_FALSE(file.Initialize("slot.sav", FILE_OPEN_WRITE));
    EXPECT_FALSE(file.Initialize("slot.sav", FILE_OPEN_APPEND));
    EXPECT_TRUE(Messages(log, 'e').empty());
}
