// Game save and load of a content: the save writes every loaded map into one
// compressed object stream inside the profile's save package (the previous
// good package stays as backup); the load mounts the save (or its backup),
// rebuilds the maps, finds where the player left off and starts play on the
// main thread. Loads and saves may run on a kernel task while the main thread
// draws a loading screen and polls.

#include "FileSystem/IFileSystem.h"
#include "FileSystem/PackageCreator.h"
#include "FileSystem/PackageFormat.h"
#include "FileSystem/SafeFile.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyLoadParams.h"
#include "HierarchyAndObjects/HierarchySaveContext.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/Walks.h"
#include "IO/IStreamReader.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "Profiler/Profiler.h"
#include "ProjectObjects/GameSaveFile.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/GameSerialize.h"
#include "Threading/Event.h"
#include "Threading/IAsyncTask.h"
#include "Threading/MainThreadWait.h"
#include "Threading/Thread.h"
#include "Utilities/Log.h"
#include "Utilities/Lz4.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace ox
{
namespace
{
constexpr uint8_t kSaveChunkVersion = 0;

int64_t MicrosecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

int ElapsedMs(std::chrono::steady_clock::time_point start)
{
    return static_cast<int>(MicrosecondsSince(start) / 1000);
}

std::shared_ptr<CHierarchyObject> FindObjectNamed(CHierarchy& hierarchy, std::string_view name)
{
    std::shared_ptr<CHierarchyObject> root = hierarchy.GetRoot();
    std::shared_ptr<CHierarchyObject> found;
    if (root)
    {
        walks::PreOrder(*root,
                        [&](CHierarchyObject& object)
                        {
                            if (object.GetName() != name)
                                return int(walks::Continue);
                            found = std::static_pointer_cast<CHierarchyObject>(object.GetSelf());
                            return int(walks::Stop);
                        });
    }
    return found;
}

struct SSavePaths
{
    std::string m_SaveName;
    std::string m_SavePath;   // without the package extension
    std::string m_BackupPath; // without the package extension
};

bool MakeSavePaths(const CProfileManager& manager, const CProfile& profile, const std::string& contentName,
                   SSavePaths& out)
{
    out.m_SaveName = profile.GetSaveName(contentName);
    if (out.m_SaveName.empty())
        return false;
    const std::string folder = manager.GetProfilesFolder();
    out.m_SavePath = folder + out.m_SaveName;
    out.m_BackupPath = folder + profile.GetBackupSaveName(contentName);
    return true;
}

// The package of the save, built in memory: the HUD's text form (when given),
// then the compressed complete save.
std::shared_ptr<MemoryStream> BuildPackage(const std::shared_ptr<IStream>& hud,
                                           const std::shared_ptr<IStream>& completeSave)
{
    std::shared_ptr<MemoryStream> package = Util::CreateMemoryStream("save package");
    std::shared_ptr<CPackageCreator> creator = CPackageCreator::Create(package, false, true);
    if (!creator || (hud && !creator->AddFile(hud)) || !creator->AddFile(completeSave) ||
        !creator->SavePackage())
        return nullptr;
    return package;
}
} // namespace

// ---- Saving -------------------------------------------------------------------------------

bool CProject_GameContent::SaveGame(bool deferred)
{
    ++m_SaveCount;
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = manager ? manager->GetCurrentProfile() : nullptr;
    if (profile)
    {
        if (profile->IsTemporary())
            return true;
        profile->SetPlayTime(GetName(), m_PlayedTime);
    }
    if (m_GameFinished)
    {
        OX_LOG_INFO("SaveGame", 3, "Game completed, skip save game");
        return true;
    }
    if (m_SaveDisabled)
    {
        OX_LOG_INFO("SaveGame", 3, "Save are disabled for this content, skip save game");
        return true;
    }
    if (deferred)
        return true; // the save job writes the game later
    if (m_SaveFails)
        return false;

    OX_LOG_INFO("SaveGame", 1, "SAVE GAME");
    if (!manager)
    {
        OX_LOG_ERROR("SaveGame", 0, "Cannot save %s: there is no profile manager.", GetName().c_str());
        return false;
    }
    if (!profile)
        profile = manager->CreateProfile("developer", false);
    SSavePaths paths;
    if (!MakeSavePaths(*manager, *profile, GetName(), paths))
    {
        OX_LOG_ERROR("SaveGame", 0, "Cannot save %s: the profile %s has no save slot.", GetName().c_str(),
                     profile->GetName().c_str());
        return false;
    }

    ProfileScope binarySave("BINARY SAVE");
    m_Progress = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    std::shared_ptr<MemoryStream> raw = Util::CreateMemoryStream("binary save");
    auto saver = std::make_shared<CGameSaver>();
    SHierarchySaveContext context;
    context.m_Saver = saver;
    context.m_Writer = Util::CreateStreamWriter(raw, false);
    bool written =
        saver->InitSaver(context.m_Writer) && saver->BeginChunk(SAVEGAME_CHUNK_ID, kSaveChunkVersion, false);

    std::shared_ptr<MemoryStream> hud;
    if (m_HUDHierarchy && written)
    {
        const std::string hudFile =
            !m_HUDEntryFileName.empty() ? m_HUDEntryFileName : (m_HUDEntry ? m_HUDEntry->GetFileName() : "");
        hud = Util::CreateMemoryStream((paths.m_SaveName + "_" + hudFile).c_str());
        written = m_HUDHierarchy->SaveToXmlStream(Util::CreateStreamWriter(hud, false)) &&
                  hud->Seek(0, STREAM_SEEK_BEGIN);
    }

    if (written)
    {
        ProfileScope saveMaps("Save hierarchies");
        const uint32_t countAt = saver->GetSize();
        written = saver->SaveUint32(0);
        uint32_t count = 0;
        const float step = m_Hierarchies.empty() ? 0.0f : 1.0f / static_cast<float>(m_Hierarchies.size());
        for (auto& [entry, record] : m_Hierarchies)
        {
            if (written && record.m_CachedByContent && record.m_Hierarchy)
            {
                const auto mapStart = std::chrono::steady_clock::now();
                written = saver->BeginChunk(SAVEGAME_CHUNK_ID, kSaveChunkVersion, false) &&
                          saver->SaveString(record.m_FileName) && record.m_Hierarchy->SaveToStream(context) &&
                          saver->EndChunk();
                OX_LOG_INFO("SaveGame", 1, "MAP %s saved in time %d us", record.m_FileName.c_str(),
                            static_cast<int>(MicrosecondsSince(mapStart)));
                ++count;
            }
            m_Progress = m_Progress.load() + step;
        }
        written = written && saver->SaveUint32At(count, countAt);
    }
    written = written && saver->EndChunk() && saver->CloseSave();
    context = SHierarchySaveContext();
    saver.reset();

    std::shared_ptr<MemoryStream> packed;
    if (written)
    {
        ProfileScope compress("Compress binary save");
        const auto compressStart = std::chrono::steady_clock::now();
        raw->Seek(0, STREAM_SEEK_BEGIN);
        const std::string entryName = paths.m_SaveName + "_" + GameSaveFile::kCompleteSaveName;
        packed = Util::CompressStream(raw, entryName.c_str());
        OX_LOG_INFO("SaveGame", 1, "Save compress time %d ms", ElapsedMs(compressStart));
    }
    raw.reset();
    OX_LOG_ERROR("SaveGame", 0, "Save time = %d ms !", ElapsedMs(start));

    std::shared_ptr<MemoryStream> package = packed ? BuildPackage(hud, packed) : nullptr;
    const auto backupStart = std::chrono::steady_clock::now();
    const bool backups = manager->AreProfileBackupsEnabled();
    const std::string extension = Vlq::kExtension;
    // A fresh user's first save goes into a profiles folder nobody made yet.
    if (const size_t separator = paths.m_SavePath.find_last_of("\\/");
        separator != std::string::npos && separator > 0)
        CreateDirFullPath(paths.m_SavePath.substr(0, separator));
    // The new package replaces the save only once it reads back intact; the
    // save it replaces becomes the backup, so one failed write never costs
    // both copies.
    const bool saved =
        package && SafeFile::Commit(
                       paths.m_SavePath + extension, backups ? paths.m_BackupPath + extension : "",
                       [&package](IStream& out)
                       { return GameSaveFile::WritePackage(out, package->GetData(), package->GetSize()); },
                       GameSaveFile::VerifySave);
    if (saved && !backups)
        std::remove(Util::PathToNative(paths.m_BackupPath + extension).c_str());
    if (!saved)
        OX_LOG_ERROR("SaveGame", 0, "Failed to save the game of %s to %s; the previous save is kept.",
                     GetName().c_str(), paths.m_SavePath.c_str());
    OX_LOG_ERROR("SaveGame", 0, "Backup save time = %d ms !", ElapsedMs(backupStart));
    m_Progress = 0.0f;
    return saved;
}

// ---- Loading ------------------------------------------------------------------------------

std::shared_ptr<CHierarchy> CProject_GameContent::NewMapHierarchy(const std::string& name) const
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(name);
    std::shared_ptr<CProject> project = CProject::GetOwnerProjectOf(*this);
    hierarchy->SetOwner(project);
    if (project)
    {
        if (CHierarchy* own = project->GetCHierarchy())
            hierarchy->SetLoadFlags(own->GetLoadFlags());
    }
    return hierarchy;
}

void CProject_GameContent::TakeLoadedMap(const std::shared_ptr<CProject_Hierarchy>& entry, SMapRecord& record,
                                         const std::shared_ptr<CHierarchy>& hierarchy)
{
    record.m_Hierarchy = hierarchy;
    hierarchy->SetProjectEntry(entry);
    if (!m_HUDPending)
        return;
    if (std::shared_ptr<CHierarchyObject> scene = FindObjectNamed(*hierarchy, "HUDScene"))
    {
        // The HUD travels with the player: its map is the one to resume.
        m_HUDPending = false;
        m_FirstLocation = entry;
        m_HUDScene = scene;
    }
}

bool CProject_GameContent::LoadMapsFromSave(CGameLoader& loader,
                                            std::vector<std::shared_ptr<CHierarchy>>& loaded)
{
    ProfileScope sample("Load hierarchies");
    uint32_t count = 0;
    if (!loader.LoadUint32(count))
    {
        OX_LOG_ERROR("LoadGame", 0, "The complete save of %s holds no map count.", GetName().c_str());
        return true;
    }
    std::vector<std::pair<std::string, std::shared_ptr<CHierarchy>>> read;
    const float step = count == 0 ? 0.0f : 1.0f / static_cast<float>(count);
    for (uint32_t index = 0; index < count; ++index)
    {
        uint8_t version = 0;
        // A chunk that does not open leaves the position unknown: whatever
        // follows would be read from the wrong place.
        if (!loader.OpenChunk(SAVEGAME_CHUNK_ID, version))
        {
            OX_LOG_ERROR("LoadGame", 0, "Map %u of %u in the save of %s does not open; the rest is skipped.",
                         index + 1, count, GetName().c_str());
            break;
        }
        if (version != kSaveChunkVersion)
        {
            loader.EndChunk();
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        std::string fileName;
        if (!loader.LoadString(fileName))
        {
            OX_LOG_ERROR("LoadGame", 0, "Map %u of %u in the save of %s has no name; the rest is skipped.",
                         index + 1, count, GetName().c_str());
            break;
        }
        std::shared_ptr<CHierarchy> hierarchy = NewMapHierarchy(fileName);
        SHierarchyLoadParams params;
        params.m_Loader = &loader;
        const bool mapLoaded = hierarchy->Load(fileName, true, params);
        if (!loader.EndChunk() || loader.HasFailed())
        {
            OX_LOG_ERROR("LoadGame", 0, "Map '%s' in the save of %s is damaged; the rest is skipped.",
                         fileName.c_str(), GetName().c_str());
            break;
        }
        if (mapLoaded)
        {
            read.emplace_back(fileName, hierarchy);
            OX_LOG_INFO("LoadGame", 1, "Binary map '%s' loaded in time %d us", fileName.c_str(),
                        static_cast<int>(MicrosecondsSince(start)));
        }
        m_Progress = m_Progress.load() + step;
    }

    for (auto& [entry, record] : m_Hierarchies)
    {
        if (record.m_Hierarchy || !entry || ostra_dynamic_cast<CProject_CustomMap>(entry.get()))
            continue;
        const std::string wanted = Util::ToLowerUtf8(record.m_FileName);
        auto found =
            std::find_if(read.begin(), read.end(),
                         [&wanted](const auto& item) { return Util::ToLowerUtf8(item.first) == wanted; });
        if (found == read.end())
        {
            OX_LOG_ERROR("LoadGame", 0, "There is no map named '%s' in save file !",
                         record.m_FileName.c_str());
            continue;
        }
        TakeLoadedMap(entry, record, found->second);
        loaded.push_back(found->second);
        read.erase(found);
    }
    if (!read.empty())
        OX_LOG_ERROR("LoadGame", 0, "%d maps left after second pass !", static_cast<int>(read.size()));
    loader.EndChunk();
    return true;
}

void CProject_GameContent::LoadMapsOneByOne(const std::string& prefix,
                                            std::vector<std::shared_ptr<CHierarchy>>& loaded)
{
    ProfileScope sample("Load hierarchies");
    const float step = m_Hierarchies.empty() ? 0.0f : 1.0f / static_cast<float>(m_Hierarchies.size());
    for (auto& [entry, record] : m_Hierarchies)
    {
        if (!record.m_Hierarchy && entry && !record.m_FileName.empty() &&
            !ostra_dynamic_cast<CProject_CustomMap>(entry.get()))
        {
            const auto start = std::chrono::steady_clock::now();
            std::shared_ptr<CHierarchy> hierarchy = NewMapHierarchy(record.m_FileName);
            hierarchy->SetProjectEntry(entry);
            SHierarchyLoadParams params;
            hierarchy->Load(prefix + record.m_FileName, true, params);
            loaded.push_back(hierarchy);
            OX_LOG_INFO("LoadGame", 1, "Binary map '%s' loaded in time %d us", record.m_FileName.c_str(),
                        static_cast<int>(MicrosecondsSince(start)));
            TakeLoadedMap(entry, record, hierarchy);
        }
        m_Progress = m_Progress.load() + step;
    }
}

void CProject_GameContent::LoadHUDAfterMaps(const std::string& prefix)
{
    if (!m_HUDPending)
        return;
    std::string fileName = m_HUDEntryFileName;
    if (fileName.empty() && m_HUDEntry)
        fileName = m_HUDEntry->GetFileName();
    if (fileName.empty())
        return;
    const auto start = std::chrono::steady_clock::now();
    IFileSystem* files = HierarchyServices().m_FileSystem;
    m_HUDFileName = prefix + fileName;
    if (!files ||
        (!files->FileExists(m_HUDFileName) && !files->FileExists(CProject::ToBinaryFileName(m_HUDFileName))))
        m_HUDFileName = fileName;
    if (m_HUDEntryFileName.empty())
        m_HUDEntryFileName = fileName;
    LoadHUDHierarchy();
    OX_LOG_INFO("LoadGame", 1, "HUD loaded in time = %d us", static_cast<int>(MicrosecondsSince(start)));
}

void CProject_GameContent::MoveTopSceneLast(CHierarchy& hierarchy)
{
    if (std::shared_ptr<CHierarchyObject> top = FindObjectNamed(hierarchy, "TopScene2D"))
    {
        while (top->MoveDown())
        {
        }
    }
}

void CProject_GameContent::DoLoadHUD()
{
    if (m_HUDFileName.empty())
        m_HUDFileName = m_HUDEntryFileName;
    if (m_HUDFileName.empty())
        return;
    LoadHUDHierarchy();
    if (std::shared_ptr<CProject> project = CProject::GetOwnerProjectOf(*this))
        project->SetUpEventTracking(m_HUDHierarchy);
    m_HUDHierarchy->BeginPlay();
}

void CProject_GameContent::LoadHUDHierarchy()
{
    ProfileScope sample("DoLoadHUD");
    UnloadHUD();
    std::shared_ptr<CHierarchy> hud = NewMapHierarchy(m_HUDFileName);
    hud->SetProjectEntry(m_HUDEntry);
    hud->Load(m_HUDFileName, true);
    MoveTopSceneLast(*hud);
    m_HUDScene = FindObjectNamed(*hud, "HUDScene");
    m_HUDHierarchy = hud;
    // A HUD read from a save holds its parts already.
    if (m_HUDFileName != m_HUDEntryFileName || !m_HUDEntry)
        return;
    IFileSystem* files = HierarchyServices().m_FileSystem;
    walks::PreOrder(
        *m_HUDEntry,
        [&](CHierarchyObject& object)
        {
            auto* part = ostra_dynamic_cast<CProject_Hierarchy>(&object);
            if (!part || part == m_HUDEntry.get() || part->GetFileName().empty())
                return int(walks::Continue);
            const std::string& file = part->GetFileName();
            if (!files || (!files->FileExists(file) && !files->FileExists(CProject::ToBinaryFileName(file))))
                return int(walks::Continue);
            std::shared_ptr<CHierarchyObject> target = part->GetTarget();
            if (!target)
                target = m_HUDScene.lock();
            if (target)
                hud->Load(file, target);
            return int(walks::Continue);
        });
}

void CProject_GameContent::UnloadHUD()
{
    if (!m_HUDHierarchy)
        return;
    m_HUDHierarchy->Finalize(2);
    m_HUDHierarchy.reset();
}

void CProject_GameContent::RunOnMainThread(const std::function<void()>& step)
{
    if (IsMainThread())
    {
        step();
        return;
    }
    // This thread waits on an event, never spinning; the main thread's own
    // waits (Close, engagement) dispatch the queue, so the step runs.
    auto done = std::make_shared<Event>();
    done->Create(true, false);
    if (DispatchQueue::Post(
            [step, done]
            {
                step();
                done->Set();
            },
            0) == 0)
    {
        OX_LOG_ERROR("LoadGame", 0, "The main thread's queue refused a step; it runs on this thread.");
        step();
        return;
    }
    done->Wait();
}

void CProject_GameContent::FinishLoadOnMainThread(const std::vector<std::shared_ptr<CHierarchy>>& loaded)
{
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = manager ? manager->GetCurrentProfile() : nullptr;
    std::shared_ptr<CProject> project = CProject::GetOwnerProjectOf(*this);
    const SProjectServices& services = ProjectServices();
    auto self = std::static_pointer_cast<CHierarchyObject>(GetSelf());

    m_GameLoaded = true;
    m_LastTick = Util::GetTimeMilliseconds();
    const bool started = profile && profile->IsContentStarted(GetName());
    if (!started)
    {
        if (profile)
            profile->SetContentStarted(GetName(), true);
        GameStarted();
    }
    if (project)
    {
        project->SetGameLoaded(true);
        project->SetUpEventTracking(m_HUDHierarchy);
    }
    if (services.m_ReportGameStarted)
        services.m_ReportGameStarted(m_GameContentType, GetName());
    m_RunningReported = true;
    const float seconds = static_cast<float>(m_PlayedTime) * 0.001f;
    NotifyAchievementEvent(self, AE_ENTER, AC_GAME, self, seconds);
    if (!started)
        NotifyAchievementEvent(self, AE_START, AC_GAME, self, seconds);
    if (services.m_ContentLoaded)
        services.m_ContentLoaded(self);

    const auto start = std::chrono::steady_clock::now();
    for (const std::shared_ptr<CHierarchy>& hierarchy : loaded)
        hierarchy->BeginPlay();
    if (m_HUDHierarchy && !m_HUDHierarchy->IsBeginPlayCalled())
        m_HUDHierarchy->BeginPlay();
    OX_LOG_INFO("LoadGame", 1, "Post load time = %d ms", ElapsedMs(start));
}

namespace
{
// The host's busy section "Game Loading" spans a load that reads the game's
// files (the desktop host hands out an empty token).
class GameLoadingBusySection
{
public:
    GameLoadingBusySection() : m_Host(GetHost())
    {
        if (m_Host)
            m_Token = m_Host->BeginBackgroundActivity("Game Loading");
    }
    ~GameLoadingBusySection()
    {
        if (m_Host && m_Token)
            m_Host->EndBackgroundActivity(m_Token);
    }
    GameLoadingBusySection(const GameLoadingBusySection&) = delete;
    GameLoadingBusySection& operator=(const GameLoadingBusySection&) = delete;

private:
    IHost* m_Host;
    std::shared_ptr<void> m_Token;
};
} // namespace

std::shared_ptr<CProject_Hierarchy> CProject_GameContent::LoadGame(bool withSaves)
{
    ++m_LoadCounts[withSaves ? 1 : 0];
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = manager ? manager->GetCurrentProfile() : nullptr;
    m_PlayedTime = profile ? profile->GetPlayTime(GetName()) : 0;
    if (manager)
        manager->SetGameLoaded(true);
    if (m_GameLoaded)
        return m_FirstLocation;

    ProfileScope doLoad("DoLoadGame");
    const SProjectServices& services = ProjectServices();
    if (services.m_ClearActiveWidgetFilter)
        services.m_ClearActiveWidgetFilter();
    if (services.m_WaitForIOIdle)
        services.m_WaitForIOIdle();
    m_Progress = 0.0f;
    if (m_LoadMode == 2)
    {
        // The main thread reads the flag: it is written there.
        RunOnMainThread([this] { m_GameLoaded = true; });
        return m_FirstLocation;
    }
    const GameLoadingBusySection busy;
    const auto start = std::chrono::steady_clock::now();

    // The save, or its backup when the save is missing or damaged (a damaged
    // save is moved aside). Either is read under the save's own name.
    IFileSystem* files = HierarchyServices().m_FileSystem;
    std::string prefix;
    std::string mounted;
    SSavePaths paths;
    if (withSaves && files && profile && MakeSavePaths(*manager, *profile, GetName(), paths))
    {
        const std::string extension = Vlq::kExtension;
        if (std::shared_ptr<IStream> intact = SafeFile::OpenIntact(
                paths.m_SavePath + extension, paths.m_BackupPath + extension, GameSaveFile::VerifySave))
        {
            const std::string& name = intact->GetName();
            const std::string path = name.substr(0, name.size() - extension.size());
            intact.reset();
            if (files->AddPackage(path, false))
            {
                mounted = path;
                prefix = paths.m_SaveName + "_";
            }
        }
    }

    std::vector<std::shared_ptr<CHierarchy>> loaded;
    {
        ProfileScope binary("LOAD BINARY SAVE");
        std::shared_ptr<CGameLoader> loader;
        const std::string completeName = prefix + GameSaveFile::kCompleteSaveName;
        std::shared_ptr<IStreamReader> reader =
            files && files->FileExists(completeName) ? files->ReadStream(completeName) : nullptr;
        std::shared_ptr<MemoryStream> data =
            reader ? Util::DecompressStream(reader->GetStream(), nullptr) : nullptr;
        reader.reset();
        if (data)
        {
            loader = std::make_shared<CGameLoader>();
            uint8_t version = 0;
            if (!loader->InitLoader(Util::CreateStreamReader(data, false)))
            {
                loader.reset();
            }
            else if (!loader->OpenChunk(SAVEGAME_CHUNK_ID, version) || version != kSaveChunkVersion)
            {
                loader->EndChunk();
                loader.reset();
            }
        }
        if (loader)
            LoadMapsFromSave(*loader, loaded);
        else
            LoadMapsOneByOne(prefix, loaded);
    }
    LoadHUDAfterMaps(prefix);
    OX_LOG_ERROR("LoadGame", 0, "Load time = %d ms !", ElapsedMs(start));
    if (!mounted.empty())
        files->RemovePackage(mounted);

    RunOnMainThread([this, &loaded] { FinishLoadOnMainThread(loaded); });

    std::shared_ptr<CProject_Hierarchy> first = m_FirstLocation;
    if (!first && withSaves)
        first = m_SavedEntry.lock();
    if (!first)
        first = GetStartupHierarchy();
    m_Progress = 0.0f;
    return first;
}

// ---- Unloading ----------------------------------------------------------------------------

void CProject_GameContent::UnloadGame(uint32_t mode)
{
    ++m_UnloadCount;
    OX_LOG_INFO("UnloadGame", 3, "Unloading game content");
    ProfileScope unload("Unload game");
    {
        ProfileScope finalize("Finalize game maps");
        for (auto& [entry, record] : m_Hierarchies)
        {
            if (!record.m_Hierarchy)
                continue;
            record.m_Hierarchy->UnloadResources();
            record.m_Hierarchy->Finalize(mode);
            record.m_Hierarchy.reset();
        }
    }
    m_KeptReference.reset();
    if (m_AuxHierarchyA)
    {
        m_AuxHierarchyA->Finalize(mode);
        m_AuxHierarchyA.reset();
    }
    else
    {
        UnloadHUD();
    }
    if (m_AuxHierarchyB)
        m_AuxHierarchyB->Finalize(mode);
    m_AuxHierarchyB.reset();
    m_LoadMode = 0;
    m_FirstLocation.reset();
    m_HUDPending = true;
    UnloadHUD();
    m_HUDScene.reset();

    const bool completed = m_GameFinished;
    m_GameLoaded = false;
    m_GameFinished = false;
    OX_LOG_INFO("UnloadGame", 3, "Game content unloaded");
    const SProjectServices& services = ProjectServices();
    if (services.m_StopCharacterComment)
        services.m_StopCharacterComment(0.5f);
    auto self = std::static_pointer_cast<CHierarchyObject>(GetSelf());
    if (completed)
    {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        if (std::shared_ptr<CProfile> profile = manager ? manager->GetCurrentProfile() : nullptr)
            profile->SetContentCompleted(GetName());
        NotifyAchievementEvent(self, AE_FINISH, AC_GAME, -1.0f);
        if (services.m_ReportGameFinished)
            services.m_ReportGameFinished(m_GameContentType, GetName());
    }
    if (services.m_ReportGameLeaved)
        services.m_ReportGameLeaved(m_GameContentType, GetName());
    m_RunningReported = false;
    NotifyAchievementEvent(self, AE_LEAVE, AC_GAME, -1.0f);
    if (std::shared_ptr<CProject> project = CProject::GetOwnerProjectOf(*this))
    {
        project->SetGameLoaded(false);
        if (auto achievements = std::dynamic_pointer_cast<CProject_Achievements>(project->GetAchievements()))
            achievements->ProcessQueue();
    }
    m_Progress = 0.0f;
}

// ---- Tasks and polls ----------------------------------------------------------------------

void CProject_GameContent::RunLoadJob(bool withSaves)
{
    std::shared_ptr<CProject> project = CProject::GetOwnerProjectOf(*this);
    auto self = std::static_pointer_cast<CProject_GameContent>(GetSelf());
    std::shared_ptr<CProject_ContentProvider> provider =
        project ? CProject_ContentProvider::FindInSubtree(project) : nullptr;
    if (provider && provider->ProvidesContent(self))
    {
        // A package acquired by this job is handed to the engine (on the
        // main thread) before its maps load.
        const auto apply = [provider] { RunOnMainThread([provider] { provider->ApplyAcquiredContent(); }); };
        bool acquiring = false;
        auto done = std::make_shared<Event>();
        done->Create(true, false);
        {
            ScopedLock lock(m_ContentLockMutex);
            if (!m_ContentLockHeld)
            {
                const bool wasAcquired =
                    provider->GetContentState(self) == CProject_ContentProvider::Acquired;
                m_ContentLockHeld = true;
                // Acquiring is only a progress report; a released package
                // loads nothing, and the job ends either way.
                acquiring = provider->AcquireContentAsync(
                    self,
                    [self, withSaves, wasAcquired, apply, done](CProject_ContentProvider::ResourceState state)
                    {
                        if (state == CProject_ContentProvider::Acquiring)
                            return;
                        if (state == CProject_ContentProvider::Acquired)
                        {
                            if (!wasAcquired)
                                apply();
                            self->LoadGame(withSaves);
                        }
                        else
                        {
                            OX_LOG_ERROR(
                                "RunLoadJob", 0,
                                "GameContent: the package of \"%s\" is not available, game not loaded",
                                self->GetName().c_str());
                        }
                        done->Set();
                    });
                if (!acquiring)
                    m_ContentLockHeld = false;
            }
        }
        if (acquiring)
        {
            // The main thread keeps its queue running: the job posts steps to it.
            if (IsMainThread())
                WaitDispatching([&done](uint32_t slice)
                                { return done->Wait(slice) == Event::WAIT_SIGNALLED; });
            else
                done->Wait();
            return;
        }
        apply();
    }
    LoadGame(withSaves);
}

void CProject_GameContent::RunSaveJob()
{
    std::shared_ptr<CProject> project = CProject::GetOwnerProjectOf(*this);
    auto self = std::static_pointer_cast<CProject_GameContent>(GetSelf());
    {
        ScopedLock lock(m_ContentLockMutex);
        if (m_ContentLockHeld)
        {
            m_ContentLockHeld = false;
            std::shared_ptr<CProject_ContentProvider> provider =
                project ? CProject_ContentProvider::FindInSubtree(project) : nullptr;
            if (provider && provider->ProvidesContent(self))
                provider->ReleaseContent(self);
        }
    }
    SaveGame(false);
}

namespace
{
std::shared_ptr<IAsyncTask> NewSaveLoadTask()
{
    const SProjectServices& services = ProjectServices();
    return services.m_CreateTask ? services.m_CreateTask() : CreateAsyncTask();
}
} // namespace

void CProject_GameContent::StartLoadTask(bool withSaves)
{
    m_Progress = 0.0f;
    m_LoadTask = NewSaveLoadTask();
    if (m_LoadTask)
    {
        auto self = std::static_pointer_cast<CProject_GameContent>(GetSelf());
        m_LoadTask->SetWork([self, withSaves](const std::shared_ptr<IAsyncTask>&)
                            { self->RunLoadJob(withSaves); });
        if (m_LoadTask->RunAsync(0))
            return;
    }
    else
    {
        OX_LOG_ERROR("StartLoadTask", 0, "ASSERTION FAILED: %s", "m_LoadTask");
    }
    m_LoadTask.reset();
    RunLoadJob(withSaves);
}

void CProject_GameContent::PollTask(std::shared_ptr<IAsyncTask>& task, bool loading)
{
    bool& polled = loading ? m_LoadPolled : m_SavePolled;
    if (!polled)
    {
        polled = true;
        if (loading)
        {
            std::shared_ptr<CProject> project = CProject::GetOwnerProjectOf(*this);
            StartLoadTask(!(project && project->IsSaveDisabled()));
            return;
        }
        task = NewSaveLoadTask();
        if (task)
        {
            auto self = std::static_pointer_cast<CProject_GameContent>(GetSelf());
            task->SetWork([self](const std::shared_ptr<IAsyncTask>&) { self->RunSaveJob(); });
            if (task->RunAsync(0))
                return;
        }
        else
        {
            OX_LOG_ERROR("PollAsyncSaving", 0, "ASSERTION FAILED: %s", "m_SaveTask");
        }
        task.reset();
        RunSaveJob();
        return;
    }
    if (task && task->IsRunning())
        return;
    polled = false;
    auto self = GetSelf();
    FireTrigger("JobCompleted");
    std::shared_ptr<CProject> project = CProject::GetOwnerProjectOf(*this);
    if (project)
        project->DisconnectTriggerFrom("UpdateWorkingThread", self,
                                       loading ? "PollAsyncLoading" : "PollAsyncSaving");
    if (!loading && project)
        project->UnloadCurrentGame(2);
    task.reset();
}

void CProject_GameContent::PollAsyncLoading()
{
    PollTask(m_LoadTask, true);
}

void CProject_GameContent::PollAsyncSaving()
{
    PollTask(m_SaveTask, false);
}

bool CProject_GameContent::WaitForAsyncTask()
{
    std::shared_ptr<IAsyncTask> task;
    if (m_LoadTask && m_LoadTask->IsRunning())
    {
        OX_LOG_INFO("WaitForAsyncTask", 1, "Waiting for loading");
        task = m_LoadTask;
    }
    else if (m_SaveTask && m_SaveTask->IsRunning())
    {
        task = m_SaveTask;
    }
    if (!task)
        return false;
    // The task posts its start of play to this thread.
    WaitDispatching(
        [&task](uint32_t slice)
        {
            if (!task->IsRunning())
                return true;
            Sleep(slice);
            return false;
        });
    // Steps the task posted as it ended.
    DispatchQueue::Dispatch();
    return true;
}
} // namespace ox
