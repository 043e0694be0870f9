// Game save and load of a content: the save file's layout, the round trip,
// damaged and missing saves, failing writes, and the load and save tasks.

#include "EventReporter/EventTrackingSession.h"
#include "EventTrackingFake.h"
#include "FileSystem/FileSystem.h"
#include "FileSystem/PackageLoader.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/FileStream.h"
#include "IO/MemoryStream.h"
#include "LogCapture.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "ProjectFixture.h"
#include "ProjectObjects/GameSaveFile.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/GameSerialize.h"
#include "TempGameFolder.h"
#include "Threading/IAsyncTask.h"
#include "Threading/MainThreadWait.h"
#include "Utilities/Lz4.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

namespace ox
{
// Counts the content's "JobCompleted".
class CJobListener : public CHierarchyObject
{
    OX_RTTI_CLASS(CJobListener, CHierarchyObject)
public:
    void OnJob() { ++m_Calls; }
    int m_Calls = 0;
};
OX_RTTI_IMPLEMENT(CJobListener, "CJobListener", 0)
bool CJobListener::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(MakeFunctionDef("OnJob", &CJobListener::OnJob));
    return true;
}

namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

uint32_t U32At(const Bytes& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes.at(at + i);
    return value;
}

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A task that never starts, as when the kernel cannot make its events.
class CUnstartableTask : public IAsyncTask
{
public:
    void SetWork(AsyncTaskFunction) override {}
    void SetCompletion(AsyncTaskFunction) override {}
    void SetCancelable(bool) override {}
    void SetUserValue(int32_t) override {}
    bool RunAsync(int32_t) override { return false; }
    void Cancel() override {}
    bool IsRunning() override { return false; }
    void Wait() override {}
    bool IsCancelable() override { return false; }
    bool IsCancelled() override { return false; }
    int32_t GetUserValue() override { return 0; }
};

class GameSaveTest : public test::ProjectFixture
{
protected:
    void SetUp() override
    {
        test::ProjectFixture::SetUp();

        m_Content = Make<CProject_GameContent>("Content SE");
        m_A = Entry("A", "a.vellmap", {"lamp"});
        m_B = Entry("B", "b.vellmap", {"door"});
        m_Hud = Make<CProject_HUD>("HUD", m_Content);
        ASSERT_TRUE(m_Hud->SetPropertyText("", "Filename", "hud.vellmap"));
        WriteMap("hud.vellmap", {"HUDScene"});
        m_Files->RefreshMap();
        m_Content->CacheMaps();
    }

    void TearDown() override
    {
        GameSaveFile::SetWriteFunction({});
        ProjectServices() = SProjectServices();
    }

    void WriteMap(const std::string& fileName, const std::vector<const char*>& objects)
    {
        auto map = CHierarchy::Create(fileName.substr(0, fileName.find('.')));
        for (const char* name : objects)
            map->CreateObject(name, "CHierarchyObject", map->GetRoot());
        ASSERT_TRUE(map->Save(fileName, m_Data.string()));
    }

    std::shared_ptr<CProject_Location> Entry(const char* name, const std::string& fileName,
                                             const std::vector<const char*>& objects)
    {
        auto entry = Make<CProject_Location>(name, m_Content);
        EXPECT_TRUE(entry->SetPropertyText("", "Filename", fileName));
        WriteMap(fileName, objects);
        return entry;
    }

    // The HUD scene moved into the map, as a map switch does.
    void MoveHUDInto(const std::shared_ptr<CProject_Hierarchy>& entry)
    {
        m_Project->SetCurrentGameContent(m_Content);
        m_Project->SetCurrentMap(m_Content->FindHierarchyEntry(entry));
        m_Project->AttachHUDToCurrentMap(true);
        ASSERT_TRUE(HasObject(entry, "HUDScene"));
    }

    fs::path MainFile() const { return m_Saves.Folder() / "Save_Content_SE_03.vlq"; }
    fs::path BackupFile() const { return m_Saves.Folder() / "Save_Content_SE_03_bak.vlq"; }

    // A new game, the player in map B, saved; twice, so that a backup exists.
    void SaveInB()
    {
        m_Content->LoadGame(false);
        MoveHUDInto(m_B);
        ASSERT_TRUE(m_Content->SaveGame(false));
        ASSERT_TRUE(m_Content->SaveGame(false));
        m_Content->UnloadGame(2);
    }

    bool HasObject(const std::shared_ptr<CProject_Hierarchy>& entry, const char* name)
    {
        std::shared_ptr<CHierarchy> map = m_Content->FindHierarchyEntry(entry);
        return map && map->FindObject(name) != nullptr;
    }

    test::ScopedSaveFolder m_Saves;
    test::STempGameFolder m_Folder;
    const fs::path& m_Data = m_Folder.m_Root;
    CFileSystem* m_Files = m_Folder.m_Files.get();
    std::shared_ptr<CProject_GameContent> m_Content;
    std::shared_ptr<CProject_Location> m_A;
    std::shared_ptr<CProject_Location> m_B;
    std::shared_ptr<CProject_HUD> m_Hud;
};

TEST_F(GameSaveTest, ALoadedHUDGetsItsEventTrackingSession)
{
    auto hud = CHierarchy::Create("hud");
    auto scene = hud->CreateObject("HUDScene", "CHierarchyObject", hud->GetRoot());
    hud->CreateObject("Panel", "CHUD", scene);
    ASSERT_TRUE(hud->Save("hud.vellmap", m_Data.string()));
    m_Files->RefreshMap();
    test::ScopedEventTracking tracking;
    m_Content->LoadGame(false);
    const std::shared_ptr<CHierarchy> loaded = m_Content->GetHUDHierarchy();
    ASSERT_TRUE(loaded);
    const auto sessions = loaded->FindObjects(CEventTrackingSession::GetStaticTypeInfoRaw());
    ASSERT_EQ(sessions->GetCount(), 1u);
    EXPECT_EQ(sessions->GetObject(0)->GetName(), "EventTrackingSession");
    EXPECT_EQ(sessions->GetObject(0)->GetParent()->GetName(), "Panel");
}

TEST_F(GameSaveTest, TheSaveIsAPackageOfTheHUDAndTheCompressedCompleteSave)
{
    m_Content->LoadGame(false);
    ASSERT_TRUE(m_Content->GetHUDHierarchy()) << "the HUD is loaded beside the maps";
    ASSERT_TRUE(m_Content->SaveGame(false));

    auto package = CPackageLoader::Open((m_Saves.Folder() / "Save_Content_SE_03").string(), true);
    ASSERT_TRUE(package);
    const auto& entries = package->GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Path, "Save_Content_SE_03_hud.vellmap");
    EXPECT_EQ(entries[1].m_Path, "Save_Content_SE_03_CompleteSave.bin");

    Bytes packed(entries[1].m_Size);
    ASSERT_EQ(package->ReadAt(entries[1].m_Offset, packed.data(), entries[1].m_Size), packed.size());
    EXPECT_EQ(U32At(packed, 0), 0xC0AA5E55u);
    EXPECT_EQ(U32At(packed, 4), 0x40000u);
    auto source =
        Util::CreateMemoryStream(packed.data(), static_cast<uint32_t>(packed.size()), false, true, "p");
    auto unpacked = Util::DecompressStream(source, nullptr);
    ASSERT_TRUE(unpacked);
    const Bytes data(unpacked->GetData(), unpacked->GetData() + unpacked->GetSize());
    EXPECT_EQ(U32At(packed, 8), data.size());

    EXPECT_EQ(U32At(data, 0), 0x12345678u);
    EXPECT_LT(U32At(data, 4), data.size()) << "the dictionary's position";
    EXPECT_EQ(data.at(12), 0x08) << "root chunk: id 8, version 0, three-byte size";
    const uint32_t rootSize = data.at(13) | data.at(14) << 8 | data.at(15) << 16;
    EXPECT_LE(12 + rootSize, data.size());
    EXPECT_EQ(U32At(data, 16), 2u) << "both maps";
    EXPECT_EQ(data.at(20), 0x08) << "the first map chunk";

    // Without a HUD the package holds the complete save alone.
    m_Content->UnloadHUD();
    ASSERT_TRUE(m_Content->SaveGame(false));
    package = CPackageLoader::Open((m_Saves.Folder() / "Save_Content_SE_03").string(), true);
    ASSERT_TRUE(package);
    ASSERT_EQ(package->GetEntries().size(), 1u);
    EXPECT_EQ(package->GetEntries()[0].m_Path, "Save_Content_SE_03_CompleteSave.bin");
    EXPECT_TRUE(fs::exists(BackupFile())) << "the previous save is the backup";

    // Seeds of the complete-save fuzz target: packed, and unpacked (which the
    // container reader passes through), so that mutations reach the chunks.
    if (const char* seed = std::getenv("OX_WRITE_SAVE_SEED"))
    {
        WriteFile(std::string(seed) + ".lz4", packed);
        WriteFile(std::string(seed) + ".raw", data);
        WriteFile(std::string(seed) + ".vlq", ReadFile(MainFile()));
    }
}

TEST_F(GameSaveTest, TheMapHoldingTheHUDSceneIsResumed)
{
    m_Content->LoadGame(false);
    MoveHUDInto(m_B);
    m_Content->FindHierarchyEntry(m_A)->CreateObject("key", "CHierarchyObject",
                                                     m_Content->FindHierarchyEntry(m_A)->GetRoot());
    ASSERT_TRUE(m_Content->SaveGame(false));
    m_Content->UnloadGame(2);
    EXPECT_FALSE(m_Content->IsGameLoaded());
    EXPECT_FALSE(m_Content->FindHierarchyEntry(m_A));

    EXPECT_EQ(m_Content->LoadGame(true), m_B);
    EXPECT_TRUE(m_Content->IsGameLoaded());
    EXPECT_TRUE(HasObject(m_A, "key")) << "the map comes from the save, not its file";
    EXPECT_TRUE(HasObject(m_B, "HUDScene"));
    EXPECT_FALSE(m_Content->GetHUDHierarchy()) << "the saved map holds the HUD";
    EXPECT_FLOAT_EQ(m_Content->GetProgress(), 0.0f);

    // A second load while loaded reads nothing.
    const std::shared_ptr<CHierarchy> a = m_Content->FindHierarchyEntry(m_A);
    EXPECT_EQ(m_Content->LoadGame(true), m_B);
    EXPECT_EQ(m_Content->FindHierarchyEntry(m_A), a);
}

TEST_F(GameSaveTest, TheHUDSceneFollowsThePlayerIntoTheCurrentMap)
{
    m_Content->LoadGame(false);
    std::shared_ptr<CHierarchy> a = m_Content->FindHierarchyEntry(m_A);
    a->CreateObject("TopScene2D", "CHierarchyObject", a->GetRoot());
    a->CreateObject("later", "CHierarchyObject", a->GetRoot());
    MoveHUDInto(m_A);
    EXPECT_FALSE(m_Content->GetHUDHierarchy()) << "released once its scene left it";
    EXPECT_EQ(a->GetRoot()->GetChild(a->GetRoot()->GetChildCount() - 1)->GetName(), "TopScene2D");

    MoveHUDInto(m_B);
    EXPECT_FALSE(HasObject(m_A, "HUDScene"));

    // Without a HUD scene the HUD is loaded first.
    m_Content->UnloadGame(2);
    m_Content->LoadGame(false);
    m_Content->UnloadHUD();
    ASSERT_FALSE(m_Content->GetHUDScene());
    MoveHUDInto(m_A);
}

TEST_F(GameSaveTest, MapsTheSaveLacksOrNoMapClaimsAreReported)
{
    m_Content->LoadGame(false);
    MoveHUDInto(m_B);
    auto& maps = m_Content->GetHierarchies();
    // Map A holds no hierarchy at save time.
    maps[0].second.m_Hierarchy->Finalize(2);
    maps[0].second.m_Hierarchy.reset();
    ASSERT_TRUE(m_Content->SaveGame(false));
    m_Content->UnloadGame(2);

    test::ScopedLogCapture log;
    m_Content->LoadGame(true);
    EXPECT_EQ(log.Count("There is no map named 'a.vellmap' in save file !"), 1u);
    EXPECT_FALSE(m_Content->FindHierarchyEntry(m_A));
    m_Content->UnloadGame(2);

    // B's entry now names another file: the saved b.vellmap is left over.
    maps[1].second.m_FileName = "c.vellmap";
    test::ScopedLogCapture log2;
    m_Content->LoadGame(true);
    EXPECT_EQ(log2.Count("There is no map named 'c.vellmap' in save file !"), 1u);
    EXPECT_EQ(log2.Count("1 maps left after second pass !"), 1u);
}

TEST_F(GameSaveTest, ACompletedGameOrATemporaryProfileIsNotSaved)
{
    m_Content->LoadGame(false);
    m_Content->GameFinished();
    test::ScopedLogCapture log;
    EXPECT_TRUE(m_Content->SaveGame(false));
    EXPECT_EQ(log.Count("Game completed, skip save game"), 1u);
    EXPECT_FALSE(fs::exists(MainFile()));

    m_Content->UnloadGame(2);
    EXPECT_TRUE(m_Saves.Manager().GetCurrentProfile()->IsContentCompleted("Content SE"));
    m_Saves.Manager().GetCurrentProfile()->SetTemporary(true);
    EXPECT_TRUE(m_Content->SaveGame(false));
    EXPECT_FALSE(fs::exists(MainFile()));
}

TEST_F(GameSaveTest, ADamagedOrMissingSaveLoadsTheBackupAndBothDamagedStartANewGame)
{
    struct SCase
    {
        const char* name;
        std::function<void(const fs::path& main, const fs::path& backup)> damage;
        bool resumed;
        bool setAside;
    };
    const auto flip = [](const fs::path& file)
    {
        Bytes bytes = ReadFile(file);
        bytes[bytes.size() / 2] ^= 0x40;
        WriteFile(file, bytes);
    };
    const auto cut = [](const fs::path& file)
    {
        Bytes bytes = ReadFile(file);
        bytes.resize(bytes.size() - 7);
        WriteFile(file, bytes);
    };
    const SCase cases[] = {
        {"main deleted", [](const fs::path& main, const fs::path&) { fs::remove(main); }, true, false},
        {"flipped byte", [&](const fs::path& main, const fs::path&) { flip(main); }, true, true},
        {"cut file", [&](const fs::path& main, const fs::path&) { cut(main); }, true, true},
        {"both damaged",
         [&](const fs::path& main, const fs::path& backup)
         {
             flip(main);
             cut(backup);
         },
         false, true},
    };
    for (const SCase& c : cases)
    {
        fs::remove_all(m_Saves.Folder());
        fs::create_directories(m_Saves.Folder());
        SaveInB();
        c.damage(MainFile(), BackupFile());
        test::ScopedLogCapture log;
        const std::shared_ptr<CProject_Hierarchy> first = m_Content->LoadGame(true);
        EXPECT_EQ(first, c.resumed ? std::shared_ptr<CProject_Hierarchy>(m_B) : nullptr) << c.name;
        EXPECT_EQ(fs::exists(fs::path(MainFile().string() + ".damaged-1")), c.setAside) << c.name;
        EXPECT_TRUE(HasObject(m_A, "lamp")) << c.name << ": every map is loaded";
        EXPECT_EQ(HasObject(m_B, "HUDScene"), c.resumed) << c.name;
        if (!c.resumed)
        {
            EXPECT_EQ(log.Count("The backup \"" + BackupFile().string() + "\" is damaged too."), 1u)
                << c.name;
        }
        m_Content->UnloadGame(2);
    }
}

TEST_F(GameSaveTest, AWriteFailingAtAnyByteLeavesSaveAndBackupAsTheyWere)
{
    SaveInB();
    const Bytes main = ReadFile(MainFile());
    const Bytes backup = ReadFile(BackupFile());
    m_Content->LoadGame(true);
    m_Content->FindHierarchyEntry(m_A)->CreateObject("new", "CHierarchyObject",
                                                     m_Content->FindHierarchyEntry(m_A)->GetRoot());
    const size_t size = main.size() + 64;
    for (size_t failAt = 0; failAt < size; failAt += std::max<size_t>(1, size / 97))
    {
        GameSaveFile::SetWriteFunction(
            [failAt](IStream& out, const void* bytes, uint32_t count)
            {
                const uint32_t part = static_cast<uint32_t>(std::min<size_t>(failAt, count));
                out.Write(bytes, part);
                return part == count;
            });
        const bool saved = m_Content->SaveGame(false);
        if (saved)
            break; // the whole package went before the failure point
        EXPECT_EQ(ReadFile(MainFile()), main) << failAt;
        EXPECT_EQ(ReadFile(BackupFile()), backup) << failAt;
        EXPECT_FALSE(fs::exists(fs::path(MainFile().string() + ".tmp"))) << failAt;
    }
    GameSaveFile::SetWriteFunction({});
    const Bytes before = ReadFile(MainFile());
    ASSERT_TRUE(m_Content->SaveGame(false));
    EXPECT_EQ(ReadFile(BackupFile()), before) << "the backup is the previous good save";
}

TEST_F(GameSaveTest, WithoutBackupsASaveDeletesTheStaleBackup)
{
    SaveInB();
    ASSERT_TRUE(fs::exists(BackupFile()));
    m_Saves.Manager().SetProfileBackupsEnabled(false);
    m_Content->LoadGame(true);
    ASSERT_TRUE(m_Content->SaveGame(false));
    EXPECT_TRUE(fs::exists(MainFile()));
    EXPECT_FALSE(fs::exists(BackupFile()));
}

TEST_F(GameSaveTest, TheFirstSaveMakesTheProfilesFolder)
{
    const fs::path folder = m_Saves.Folder() / "fresh" / "user";
    m_Saves.Manager().SetProfilesFolder(folder.string() + "/");
    m_Content->LoadGame(false);
    ASSERT_TRUE(m_Content->SaveGame(false));
    EXPECT_TRUE(fs::exists(folder / "Save_Content_SE_03.vlq"));
}

TEST_F(GameSaveTest, LoadModeTwoOnlyMarksTheContentLoaded)
{
    m_Content->SetLoadMode(2);
    EXPECT_FALSE(m_Content->LoadGame(true));
    EXPECT_TRUE(m_Content->IsGameLoaded());
    EXPECT_FALSE(m_Content->FindHierarchyEntry(m_A));
}

TEST_F(GameSaveTest, ALoadThatReadsFilesRunsInTheHostsGameLoadingSection)
{
    struct SBusyHost : BaseHost<IHost>
    {
        std::shared_ptr<void> BeginBackgroundActivity(const std::string& name) override
        {
            m_Names.push_back(name);
            return std::make_shared<int>(1);
        }
        void EndBackgroundActivity(std::shared_ptr<void> token) override { m_Ended += token ? 1 : 0; }
        std::vector<std::string> m_Names;
        int m_Ended = 0;
    } host;
    IHost* previousHost = GetHost();
    SetHost(&host);
    m_Content->LoadGame(false);
    const std::vector<std::string> names = host.m_Names;
    const int ended = host.m_Ended;
    m_Content->UnloadGame(2);
    m_Content->SetLoadMode(2);
    m_Content->LoadGame(false); // marks the content loaded, reads nothing
    SetHost(previousHost);
    EXPECT_EQ(names, std::vector<std::string>{"Game Loading"});
    EXPECT_EQ(ended, 1) << "the section ends with the load";
    EXPECT_EQ(host.m_Names.size(), 1u) << "load mode 2 opens no section";
}

// ---- Tasks --------------------------------------------------------------------------------

class GameSaveTaskTest : public GameSaveTest
{
protected:
    void SetUp() override
    {
        GameSaveTest::SetUp();
        m_Listener = Make<CJobListener>("listener");
        ASSERT_TRUE(m_Content->ConnectTriggerTo("JobCompleted", m_Listener, "OnJob"));
        ASSERT_TRUE(m_Project->ConnectTriggerTo("UpdateWorkingThread", m_Content, "PollAsyncLoading"));
    }

    std::shared_ptr<CJobListener> m_Listener;
};

TEST_F(GameSaveTaskTest, ThePollStartsTheLoadAndReportsItsEndOnce)
{
    test::RunUnderWatchdog(
        [&]
        {
            m_Content->PollAsyncLoading();
            EXPECT_EQ(m_Listener->m_Calls, 0);
            // The load posts its start of play to this thread.
            WaitDispatching(
                [&](uint32_t)
                {
                    m_Content->PollAsyncLoading();
                    return m_Listener->m_Calls > 0;
                });
        });
    EXPECT_EQ(m_Listener->m_Calls, 1);
    EXPECT_TRUE(m_Content->IsGameLoaded());
    EXPECT_TRUE(m_Project->IsGameLoaded());
    EXPECT_FALSE(m_Project->FindTrigger("UpdateWorkingThread")) << "the poll disconnects itself";
    EXPECT_FALSE(m_Content->WaitForAsyncTask()) << "the task is gone";
}

TEST_F(GameSaveTaskTest, ATaskThatCannotStartLoadsAtOnce)
{
    ProjectServices().m_CreateTask = [] { return std::make_shared<CUnstartableTask>(); };
    m_Content->PollAsyncLoading();
    EXPECT_TRUE(m_Content->IsGameLoaded()) << "loaded in the first poll";
    EXPECT_EQ(m_Listener->m_Calls, 0);
    m_Content->PollAsyncLoading();
    EXPECT_EQ(m_Listener->m_Calls, 1);
}

TEST_F(GameSaveTaskTest, AMainThreadWaitDuringALoadEnds)
{
    // What Close does while the loading screen polls: wait for the task,
    // whose last step needs this thread.
    test::RunUnderWatchdog(
        [&]
        {
            m_Content->PollAsyncLoading();
            m_Content->WaitForAsyncTask();
        });
    EXPECT_TRUE(m_Content->IsGameLoaded());
}

TEST_F(GameSaveTaskTest, TheSavePollSavesThenUnloadsTheGame)
{
    m_Project->SetCurrentGameContent(m_Content);
    m_Content->LoadGame(false);
    m_Project->SetGameLoaded(true);
    test::RunUnderWatchdog(
        [&]
        {
            m_Content->PollAsyncSaving();
            WaitDispatching(
                [&](uint32_t)
                {
                    m_Content->PollAsyncSaving();
                    return m_Listener->m_Calls > 0;
                });
        });
    EXPECT_TRUE(fs::exists(MainFile()));
    EXPECT_FALSE(m_Content->IsGameLoaded());
    EXPECT_FALSE(m_Project->GetCurrentGameContent());
}
} // namespace
} // namespace ox
