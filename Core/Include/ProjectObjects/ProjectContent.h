#pragma once

// Groups of project entries and the game contents: a content (the main game,
// the collector's-edition content or the extras) is a group whose entries
// form one playable game, and a content provider hands out downloadable
// contents.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "ProjectObjects/MapRecord.h"
#include "RTTI/ReferencePtr.h"
#include "Threading/Mutex.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CGameLoader;
class CHierarchy;
class CProject_CutSceneWorkingThread;
class CProject_HUD;
class CProject_Hierarchy;
class IAsyncTask;
class IContentRequest;

class CProject_Group : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_Group, CHierarchyObject)
public:
    bool IsCEOnly() const { return m_CEOnly; }

private:
    bool m_CEOnly = false;
};

class CProject_Chapter : public CProject_Group
{
    OX_RTTI_CLASS(CProject_Chapter, CProject_Group)
};

class CProject_GameContent : public CProject_Group
{
    OX_RTTI_CLASS(CProject_GameContent, CProject_Group)
public:
    // Values of "Game Content Type".
    enum EContentType : int32_t
    {
        Standard = 0,
        CollectorsEdition = 1,
        Extras = 2,
        // Reported by the project when no content is being played.
        NoContent = 4,
    };

    CProject_GameContent();
    ~CProject_GameContent() override;

    int32_t GetGameContentType() const { return m_GameContentType; }
    void SetGameContentType(int32_t type) { m_GameContentType = type; }
    bool IsMainContent() const { return m_MainContent; }
    bool IsExtrasContent() const { return m_ExtrasContent; }
    bool IsSaveDisabled() const { return m_SaveDisabled; }
    bool AreAchievementsAllowed() const { return m_AllowAchievements; }
    bool IsTrackingEnabled() const { return m_EnableTracking; }
    std::shared_ptr<CProject_Hierarchy> GetStartupHierarchy() const;
    // The cut scene that "New Game" names, shown while a new game is prepared.
    std::shared_ptr<CProject_CutSceneWorkingThread> GetNewGameScreen() const;
    // The cut scene that "From Save" names, shown while a saved game loads.
    std::shared_ptr<CProject_CutSceneWorkingThread> GetFromSaveLoadingScreen() const;
    // The active profile's started mark for this content (by its name);
    // false without a profile. MarkStarted sets it (nothing without one).
    bool IsGameStarted() const;
    void MarkStarted();
    // Starts the play of the loaded cached maps that have not started yet.
    void BeginPlay() override;
    // Whether an ancestor of the object (not the object itself) is of class
    // exactly CProject_GameContent.
    static bool IsInsideGameContent(const std::shared_ptr<CHierarchyObject>& object);

    // Asynchronous load and save, polled by the working-thread cut scenes.
    void PollAsyncLoading();
    void PollAsyncSaving();
    // How far the running load or save has come, 0 to 1 (0 outside one);
    // written by the job's thread, read by the loading screen.
    float GetProgress() const { return m_Progress.load(std::memory_order_relaxed); }
    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_relaxed); }

    // A content from an old project file takes the settings of its type once
    // (a content of a hierarchy being built is only marked migrated).
    void OnLoad() override;
    // The flags and the name that a content of the type starts with; an
    // unknown type changes nothing and warns.
    void MigrateGameContent(int32_t type);
    bool IsMigrated() const { return m_GameContentMigrated; }

    // Played time, in milliseconds: it grows while this content is the
    // current one and the project is not paused, and stops at the top.
    uint32_t GetPlayedTime() const { return m_PlayedTime; }
    void SetPlayedTime(uint32_t milliseconds) { m_PlayedTime = milliseconds; }
    void Update(float deltaTime) override;
    // Loads every map of the content, from the player's save when withSaves
    // is set (else from the game's data), finds the map the player left (the
    // one holding "HUDScene") and starts play of the maps on the main thread;
    // from another thread that step is posted there and this thread waits on
    // an event. Answers that map's entry, else "Startup Hierarchy". A second
    // call while loaded reads nothing and answers the same entry.
    std::shared_ptr<CProject_Hierarchy> LoadGame(bool withSaves);
    // Finalises every hierarchy of the content with the mode (2 by a map
    // switch, 3 by the project's close) and reports the end of the game.
    void UnloadGame(uint32_t mode);
    bool IsGameLoaded() const { return m_GameLoaded; }
    // Runs the load job on the content's load task (inline when none starts).
    void StartLoadTask(bool withSaves);
    // The load job: when the project's content provider delivers this
    // content, its package is acquired first and the game loads once it is
    // there (after the engine was told of it, on the main thread); a package
    // that cannot be had loads nothing. Returns when the load is over.
    void RunLoadJob(bool withSaves);
    // The save job: gives back the package the load job acquired, then saves.
    void RunSaveJob();
    // Whether the content holds a reference on its package.
    bool IsContentLockHeld() const;
    // Main thread: waits for a running load task (logging "Waiting for
    // loading"), else for a running save task, dispatching the main-thread
    // queue meanwhile; true when it waited.
    bool WaitForAsyncTask();
    // When 2, LoadGame only marks the content loaded.
    void SetLoadMode(uint32_t mode) { m_LoadMode = mode; }

    // The HUD: DoLoadHUD loads m_HUDFileName into a hierarchy of its own and
    // finds "HUDScene" in it; UnloadHUD finalises that hierarchy (mode 2).
    void DoLoadHUD();
    void UnloadHUD();
    std::shared_ptr<CHierarchyObject> GetHUDScene() const { return m_HUDScene.lock(); }
    std::shared_ptr<CHierarchy> GetHUDHierarchy() const { return m_HUDHierarchy; }
    // Moves "TopScene2D" down among its siblings as far as it goes, so that
    // it is drawn last.
    static void MoveTopSceneLast(CHierarchy& hierarchy);

    // Play reporting: once the game is loaded, the reporting service hears
    // "resumed" when the application is active and the game not paused, and
    // "paused" when either ends. Called when the pause changes and when the
    // application gains or loses the focus.
    void UpdatePlayReporting(bool paused);
    void SetApplicationActive(bool active, uint32_t clock);
    bool IsRunningReported() const { return m_RunningReported; }

    // Writes the game of this content to the current profile's save (the
    // previous good save stays as backup); with deferred set only the play
    // time goes to the profile. False when the save could not be written:
    // the files on disk then stay as they were.
    virtual bool SaveGame(bool deferred);
    // Calls made so far (the project's tests count them).
    uint32_t GetSaveCount() const { return m_SaveCount; }
    uint32_t GetLoadCount(bool withSaves) const { return m_LoadCounts[withSaves ? 1 : 0]; }
    uint32_t GetUnloadCount() const { return m_UnloadCount; }
    // Test seams of the project's switching tests: a save that fails before
    // writing, and the entry a load resumes at when the save names none.
    void SetSaveFails(bool fails) { m_SaveFails = fails; }
    void SetSavedEntry(const std::shared_ptr<CProject_Hierarchy>& entry) { m_SavedEntry = entry; }
    void GameStarted();
    void GameFinished();
    bool IsGameFinished() const { return m_GameFinished; }

    // The maps of the content's entries that it cached.
    const MapList& GetHierarchies() const { return m_Hierarchies; }
    MapList& GetHierarchies() { return m_Hierarchies; }
    // Records the content's map entries below it (those with a file name; no
    // diary) and its HUD entry, with the HUD's file name when the file exists.
    void CacheMaps();
    // The game content's half of the map cheat: the first cached entry (in
    // key order) whose "Cheat" is the word; without one, every hierarchy
    // object of the loaded cached maps hears the word and empty is answered.
    std::shared_ptr<CProject_Hierarchy> ExecuteCheats(const std::string& word);
    std::shared_ptr<CProject_HUD> GetHUDEntry() const { return m_HUDEntry; }
    const std::string& GetHUDEntryFileName() const { return m_HUDEntryFileName; }
    std::shared_ptr<CHierarchy> FindHierarchyEntry(const std::shared_ptr<CProject_Hierarchy>& entry) const;
    // Empty when no record holds the hierarchy.
    std::string GetHierarchyFileName(const std::shared_ptr<CHierarchy>& hierarchy) const;

private:
    reference_ptr<CProject_CutSceneWorkingThread> m_NewGameScreen;
    reference_ptr<CProject_CutSceneWorkingThread> m_FromSaveScreen;
    reference_ptr<CProject_Hierarchy> m_StartupHierarchy;
    int32_t m_GameContentType = Standard;
    bool m_SaveDisabled = false;
    bool m_MainContent = true;
    bool m_ExtrasContent = false;
    bool m_AllowAchievements = true;
    bool m_EnableTracking = true;
    bool m_GameContentMigrated = false;
    MapList m_Hierarchies;
    uint32_t m_PlayedTime = 0;
    bool m_AppInactive = false;
    bool m_AppActive = true;
    bool m_RunningReported = false;
    uint32_t m_ActivationClock = 0;
    uint32_t m_LastTick = 0;
    bool m_GameFinished = false;
    uint32_t m_SaveCount = 0;
    bool m_SaveFails = false;
    std::weak_ptr<CProject_Hierarchy> m_SavedEntry;
    uint32_t m_LoadCounts[2] = {};
    uint32_t m_UnloadCount = 0;
    std::shared_ptr<IAsyncTask> m_LoadTask;
    std::shared_ptr<IAsyncTask> m_SaveTask;
    std::shared_ptr<CProject_HUD> m_HUDEntry;
    std::string m_HUDEntryFileName;

    // ---- Game save and load ----
    // Loads the maps from the complete save the loader holds; false when it
    // holds none (the caller then loads map by map).
    bool LoadMapsFromSave(CGameLoader& loader, std::vector<std::shared_ptr<CHierarchy>>& loaded);
    void LoadMapsOneByOne(const std::string& prefix, std::vector<std::shared_ptr<CHierarchy>>& loaded);
    // Gives the entry its map and, while the HUD is pending, looks for the
    // player's "HUDScene" in it.
    void TakeLoadedMap(const std::shared_ptr<CProject_Hierarchy>& entry, SMapRecord& record,
                       const std::shared_ptr<CHierarchy>& hierarchy);
    std::shared_ptr<CHierarchy> NewMapHierarchy(const std::string& name) const;
    void LoadHUDAfterMaps(const std::string& prefix);
    // DoLoadHUD without starting play: a load starts it with the maps.
    void LoadHUDHierarchy();
    // L12 and L13: the main thread's part of the end of a load.
    void FinishLoadOnMainThread(const std::vector<std::shared_ptr<CHierarchy>>& loaded);
    // Runs the step on the main thread and waits for it (directly there).
    static void RunOnMainThread(const std::function<void()>& step);
    void PollTask(std::shared_ptr<IAsyncTask>& task, bool loading);

    std::string m_HUDFileName;
    std::shared_ptr<CHierarchy> m_HUDHierarchy;
    std::weak_ptr<CHierarchyObject> m_HUDScene;
    bool m_HUDPending = true;
    std::shared_ptr<CProject_Hierarchy> m_FirstLocation;
    bool m_GameLoaded = false;
    bool m_GameStartedBefore = false;
    uint32_t m_LoadMode = 0;
    std::shared_ptr<CHierarchyObject> m_KeptReference;
    std::shared_ptr<CHierarchy> m_AuxHierarchyA;
    std::shared_ptr<CHierarchy> m_AuxHierarchyB;
    std::atomic<float> m_Progress{0.0f};
    // The load job acquired the content's package; the save job releases it.
    bool m_ContentLockHeld = false;
    mutable Mutex m_ContentLockMutex;
    // A poll started its task: the task's end is reported once.
    bool m_LoadPolled = false;
    bool m_SavePolled = false;
};

class CProject_ContentProvider : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_ContentProvider, CHierarchyObject)
public:
    CProject_ContentProvider();
    ~CProject_ContentProvider() override;

    enum ResourceState : int32_t
    {
        Released = 0,
        Acquiring = 1,
        Acquired = 2,
    };
    using Callback = std::function<void(ResourceState)>;

    // The object itself when it is a provider, else the first provider below
    // it, depth first; empty when none.
    static std::shared_ptr<CProject_ContentProvider>
    FindInSubtree(const std::shared_ptr<CHierarchyObject>& object);

    // Whether the content is one of "Downloadable Contents".
    bool ProvidesContent(const std::shared_ptr<CProject_GameContent>& content) const;
    ResourceState GetContentState(const std::shared_ptr<CProject_GameContent>& content) const;
    // Takes a reference on the content's package and starts its request when
    // it is released; the callback hears of the acquisition's states
    // (Acquiring at once when this call starts the request; at once Acquired
    // when it is acquired already). False when the content cannot be
    // acquired (not provided, or no request can be made).
    bool AcquireContentAsync(const std::shared_ptr<CProject_GameContent>& content, Callback callback);
    // Drops one reference; the last one releases (or cancels) the request.
    // A release without a holder is refused with a log line.
    void ReleaseContent(const std::shared_ptr<CProject_GameContent>& content);
    void GetAcquiredContentNames(std::vector<std::string>& names) const;
    // The mean progress of the requests being acquired; 0 when none is.
    float GetAcquiringProgress() const;
    // The content's request progress while acquiring, 1 once acquired, else 0.
    float GetContentProgress(const std::shared_ptr<CProject_GameContent>& content) const;
    // Main thread: makes the acquired packages visible to the engine (the
    // load information learns their names; resources are reloaded around
    // the file map's refresh).
    void ApplyAcquiredContent();

private:
    struct ResourceLock
    {
        ResourceState m_State = Released;
        std::weak_ptr<CProject_GameContent> m_Content;
        std::shared_ptr<IContentRequest> m_Request;
        int32_t References = 0;
        std::vector<Callback> m_Callbacks;
        // Counts the starts of the request: the end of an access that was
        // released or cancelled meanwhile is not the current one's.
        uint32_t m_Generation = 0;
    };

    ResourceLock* FindLock(const std::shared_ptr<CProject_GameContent>& content);
    const ResourceLock* FindLock(const std::shared_ptr<CProject_GameContent>& content) const;
    void OnRequestDone(const std::weak_ptr<CProject_GameContent>& content, uint32_t generation, int status);

    std::vector<reference_ptr<CProject_GameContent>> m_DownloadableContents;
    mutable Mutex m_Lock;
    // A deque: records keep their place while others are appended.
    std::deque<ResourceLock> m_ResourceLocks;
};
} // namespace ox
