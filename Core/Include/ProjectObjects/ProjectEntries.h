#pragma once

// Project entries: each names one hierarchy file of the game (a location, a
// zoom, a dialog set, the HUD, a cut scene, the templates, the game
// structure, ...). The class tells what the file holds; subclasses add the
// settings of their kind.

#include "HierarchyAndObjects/AchievementEvent.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "RTTI/ReferencePtr.h"
#include "Threading/Mutex.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CHierarchy;
class CProject;
class CProject_GameContent;
class CAchievementContainer;
class CBaseProgressBar;
class CHierarchyBinder;
class CHierarchySwitcher;
class IProfileMonitor;
class IStream;
struct SEventCallInfo;

class CProject_Hierarchy : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_Hierarchy, CHierarchyObject)
public:
    CProject_Hierarchy();
    ~CProject_Hierarchy() override;

    // The project whose hierarchy holds the entry: the hierarchy's root when
    // its class is exactly CProject (a derived class does not count), so an
    // entry reaches its project without the hierarchy's owner link.
    std::shared_ptr<CProject> GetOwnerProject() const;

    // Told by the project's map switch when it enters the entry, with the
    // game content that was current when the switch began.
    virtual void OnEnter(const std::shared_ptr<CProject_GameContent>& previousContent);
    virtual bool CanEnterFromGame() const { return false; }
    virtual bool UsesOwnResGroup() const { return false; }
    virtual bool IsNoResGroup() const { return m_NoResGroup; }
    virtual bool IsMainMenu() const { return m_IsMainMenu; }
    virtual const std::string& GetFileName() const { return m_FileName; }
    virtual bool IsInGameMenuAllowed() const { return true; }
    virtual bool IsBackSwitchToMainMenu() const { return m_BackSwitchToMainMenu; }
    virtual bool IsBackExitGame() const { return m_BackExitGame; }
    // The entry's own answer to the back key; false when it has none.
    virtual bool HandleBackButton(bool queryOnly);

    void SetFileName(const std::string& fileName) { m_FileName = fileName; }
    void SetNoResGroup(bool noResGroup) { m_NoResGroup = noResGroup; }
    void SetMainMenu(bool mainMenu) { m_IsMainMenu = mainMenu; }
    const std::string& GetCheat() const { return m_Cheat; }
    bool IsForceNoBack() const { return m_ForceNoBack; }
    bool IsCEOnly() const { return m_CEOnly; }
    std::shared_ptr<CHierarchyObject> GetTarget() const { return m_Target.lock(); }

protected:
    // "Disable InGameMenu" of locations and working-thread cut scenes.
    static constexpr uint32_t kDisableInGameMenuFlag = 0x10000;

private:
    std::string m_FileName;
    // Any object of a hierarchy (the interface's objects are hierarchy objects).
    reference_ptr<CHierarchyObject> m_Target;
    std::string m_Cheat;
    bool m_ForceNoBack = false;
    bool m_IsMainMenu = false;
    bool m_NoResGroup = false;
    bool m_BackSwitchToMainMenu = false;
    bool m_BackExitGame = false;
    bool m_CEOnly = false;
};

class CProject_Location : public CProject_Hierarchy
{
    OX_RTTI_CLASS(CProject_Location, CProject_Hierarchy)
public:
    CProject_Location();
    ~CProject_Location() override;
    bool IsInGameMenuAllowed() const override { return (GetBoolFields() & kDisableInGameMenuFlag) == 0; }
    std::shared_ptr<CHierarchyObject> GetZoomRoot() const { return m_ZoomRoot.lock(); }

private:
    reference_ptr<CHierarchyObject> m_ZoomRoot;
};

class CProject_Dialogs : public CProject_Hierarchy
{
    OX_RTTI_CLASS(CProject_Dialogs, CProject_Hierarchy)
public:
    int32_t GetContentType() const { return m_ContentType; }
    void SetContentType(int32_t type) { m_ContentType = type; }
    bool AllowsDialogsOverlapping() const { return m_AllowDialogsOverlapping; }

private:
    int32_t m_ContentType = 0;
    bool m_AllowDialogsOverlapping = true;
};

class CProject_Zoom : public CProject_Hierarchy
{
    OX_RTTI_CLASS(CProject_Zoom, CProject_Hierarchy)
public:
    bool UsesOwnResGroup() const override { return m_UseOwnResGroup; }
    void SetUseOwnResGroup(bool own) { m_UseOwnResGroup = own; }

private:
    bool m_UseOwnResGroup = false;
};

class CProject_StructureHierarchy : public CProject_Hierarchy
{
    OX_RTTI_CLASS(CProject_StructureHierarchy, CProject_Hierarchy)
public:
    CProject_StructureHierarchy();
    ~CProject_StructureHierarchy() override;
    std::shared_ptr<CHierarchyBinder> GetCurrentHierarchyBinder() const;

private:
    reference_ptr<CHierarchyBinder> m_CurrentHierarchyBinder;
};

class CProject_TypedHUD : public CProject_Hierarchy
{
    OX_RTTI_CLASS(CProject_TypedHUD, CProject_Hierarchy)
public:
    CProject_TypedHUD();
    ~CProject_TypedHUD() override;
    // Whether the entry's class name is one of "Location Types".
    bool ServesLocation(const std::shared_ptr<CProject_Hierarchy>& entry) const;
    bool IsActive() const { return m_Active; }
    // Binds the HUD's hierarchy when the HUD serves the map being entered
    // (and the map lies in the HUD's game content, when it has one).
    void OnMapEntered(const std::shared_ptr<CProject_Hierarchy>& entry);
    // Unbinds it when the HUD does not serve the next map, or the next map
    // lies in another game content; a HUD serving both stays bound.
    void OnMapLeaving(const std::shared_ptr<CProject_Hierarchy>& left,
                      const std::shared_ptr<CProject_Hierarchy>& next);

    // Registers with its project.
    void OnLoad() override;
    void Deinitialize(uint32_t reason) override;

private:
    reference_ptr<CHierarchyBinder> m_HierarchyBinder;
    std::vector<std::string> m_LocationTypes;
    bool m_Active = false;
};

class CProject_Extras : public CProject_Hierarchy
{
    OX_RTTI_CLASS(CProject_Extras, CProject_Hierarchy)
public:
    CProject_Extras();
    ~CProject_Extras() override;
    bool CanEnterFromGame() const override { return m_CanEnterFromGame; }
    bool IsInGameMenuAllowed() const override { return false; }
    // The back key takes the in-game switcher during a game, else the main
    // menu's; false when that switcher is gone.
    bool HandleBackButton(bool queryOnly) override;

private:
    bool m_CanEnterFromGame = false;
    reference_ptr<CHierarchySwitcher> m_BackInGameSwitcher;
    reference_ptr<CHierarchySwitcher> m_BackMainMenuSwitcher;
};

class CProject_Achievements : public CProject_Hierarchy, public IAchievementsRole
{
    OX_RTTI_CLASS(CProject_Achievements, CProject_Hierarchy)
public:
    CProject_Achievements();
    ~CProject_Achievements() override;

    // ---- The notification queue (ProjectAchievements.cpp) --------------------------------
    // The enable switch ("AchievementsEnabled") and the edition rule
    // (AreAchievementsEnabled) both hold.
    bool IsActive() const;
    void SetActive(bool active) { m_AchievementsEnabled = active; }
    // Reports the event, then queues it stamped with the current content's
    // play time (any thread).
    void Notify(const SAchievementEvent& event) override;
    // Hands the queued events, delayed ones first, to the container.
    void ProcessQueue();
    // Events in slots that stay constructed: the first m_Count are queued,
    // the others hold no references. An event lets go of its references when
    // it is offered, so emptying the queue is a count reset instead of a
    // second pass over a buffer that outgrows the cache.
    struct SEventSlots
    {
        bool Empty() const { return m_Count == 0; }
        SAchievementEvent* begin() { return m_Slots.data(); }
        SAchievementEvent* end() { return m_Slots.data() + m_Count; }
        SAchievementEvent& Push(const SAchievementEvent& event);
        SAchievementEvent& Push(SAchievementEvent&& event);
        // Moves the other queue's events behind these; the other is left empty.
        void Append(SEventSlots& other);
        // The first count events leave, their references already released.
        void DropReleasedFront(size_t count);
        void Clear();

        std::vector<SAchievementEvent> m_Slots;
        size_t m_Count = 0;
    };
    // Offers the working queue's events in order; the unhandled go to the
    // delayed queue. Stops early when a repeat is wanted and events wait;
    // the events offered leave the working queue.
    void BroadcastQueue(SEventSlots& working, SEventSlots& delayed, bool& saveWanted, bool& repeatWanted);
    void Clear();
    void CompleteAll();
    // Tells each platform achievement service of "Notification Positions"
    // where to show its notifications (ProjectNotificationPositions.cpp).
    void ApplyNotificationPositions();
    std::shared_ptr<CAchievementContainer> GetContainer() const { return m_Container; }
    void SetContainer(const std::shared_ptr<CAchievementContainer>& container) { m_Container = container; }
    const std::string& GetProfileKey() const { return m_ProfileKey; }
    size_t GetQueueSize();
    // Saves the state of the old profile and loads that of the active one
    // when the active profile changed.
    void SyncWithActiveProfile();
    // Deletes the profile's state file and its backup; the state loaded for
    // that profile is dropped.
    void ClearProfileAchievements(const std::string& profileKey);
    // The state file of a profile: its key in upper-case hex + ".ach".
    static std::string GetAchievementFileName(const std::string& profileKey);
    // That file in the profiles folder; its backup adds ".bak".
    static std::string GetAchievementPath(const std::string& profileKey);
    // How often a save of the user state was asked for.
    int GetSaveCount() const { return m_SaveCount; }

    // ---- The user state (ProjectAchievements.cpp) ---------------------------------------
    // Writes the achievements hierarchy as the user's ".ach" (the previous
    // good file kept as ".ach.bak" while profile backups are on). Nothing is
    // written without a user, for "__default", while saving is off, or
    // without container or hierarchy.
    void SaveUserState();
    // Reads the user's ".ach", else its ".bak" (a damaged file is set aside),
    // else starts the user afresh.
    void LoadUserState();
    // The achievements hierarchy as a new user finds it.
    void ResetUserState();
    // The profile monitor's targets.
    void OnContentStarted(const std::string& profileKey, const std::string& content);
    void OnProfileDeleted(const std::string& profileKey);
    void OnDifficultyChanged();

    // Enabled when the enable byte is set and the project is the collector's
    // edition or "Enable in Standard Content" is set.
    bool AreAchievementsEnabled() const;
    int32_t GetPrimaryType() const { return m_PrimaryType; }
    // The type the stored achievement state belongs to.
    int32_t GetPreviousPrimaryType() const { return m_PreviousPrimaryType; }
    // A new "Primary Type" moves the current user's state: stored under the
    // old type, loaded again under the new one (only while enabled).
    void OnPropertyChange(const CClassField& field) override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) { m_Hierarchy = hierarchy; }
    const std::shared_ptr<CHierarchy>& GetAchievementsHierarchy() const { return m_Hierarchy; }
    // Created or loaded while active, the entry follows profile changes
    // through a monitor that Deinitialize takes off the profile manager. A
    // load takes "AchievementsEnabled" from the configuration ("1": on).
    void OnCreate(bool loaded) override;
    void OnLoad() override;
    void Deinitialize(uint32_t reason) override;
    std::shared_ptr<IProfileMonitor> GetProfileMonitor() const { return m_ProfileMonitor; }

    // The reader of one state file: loads the achievements hierarchy from
    // it; false when it does not parse or load.
    bool LoadStateFrom(IStream& in);

private:
    void StartProfileMonitor();

private:
    std::shared_ptr<CHierarchy> m_Hierarchy;
    int32_t m_PrimaryType = 0;
    int32_t m_PreviousPrimaryType = 0;
    bool m_KeepCompletedGlobal = false;
    bool m_EnableInStandardContent = true;
    bool m_EnableCollectiblesInSE = false;
    bool m_Enabled = true;
    std::shared_ptr<CAchievementContainer> m_Container;
    // Oldest first. The queue and the working queue hand their buffers to
    // each other, so a steady flow of events allocates nothing.
    SEventSlots m_Queue;
    SEventSlots m_Working;
    // Set when a delayed event may wait in m_Queue (they go first).
    bool m_QueueHasDelayed = false;
    Mutex m_QueueLock;
    std::string m_ProfileKey;
    std::shared_ptr<IProfileMonitor> m_ProfileMonitor;
    bool m_AchievementsEnabled = true;
    int m_SaveCount = 0;
    size_t m_HandledInPass = 0;
};

// An entry whose file is never shown as a map of its own: its top objects are
// grafted under a target object of another, already loaded hierarchy, either
// at once (Load) or in the background through the IO manager (RequestLoad,
// then Update).
class CProject_CustomMap : public CProject_Hierarchy
{
    OX_RTTI_CLASS(CProject_CustomMap, CProject_Hierarchy)
public:
    enum ELoadState : int32_t
    {
        LS_IDLE = 0,
        LS_REQUESTED = 1,
        LS_LOADING = 2,
    };

    bool Load(const std::shared_ptr<CHierarchyObject>& parent, const std::shared_ptr<CHierarchy>& hierarchy);
    using CProject_Hierarchy::Load;
    bool RequestLoad(const std::shared_ptr<CHierarchyObject>& target,
                     const std::shared_ptr<CHierarchy>& hierarchy);
    void Update(float deltaTime) override;
    int32_t GetLoadState() const { return m_LoadState; }

private:
    void CreateLoadedHierarchy();
    void DropLoadedHierarchy();
    void FinishLoad();

    std::shared_ptr<CHierarchy> m_LoadedHierarchy;
    std::weak_ptr<CHierarchy> m_TargetHierarchy;
    std::weak_ptr<CHierarchyObject> m_TargetObject;
    int32_t m_LoadState = LS_IDLE;
};

class CProject_CutScene : public CProject_Hierarchy
{
    OX_RTTI_CLASS(CProject_CutScene, CProject_Hierarchy)
};

// A cut scene shown while a game content's load (job 0) or save (job 1)
// runs in the background: entering it hands the content's polling to the
// project's per-frame "UpdateWorkingThread", a progress bar shows how far
// the job has come, and the job's end fires "OnJobCompleted".
class CProject_CutSceneWorkingThread : public CProject_CutScene
{
    OX_RTTI_CLASS(CProject_CutSceneWorkingThread, CProject_CutScene)
public:
    enum EJobType : int32_t
    {
        LoadJob = 0,
        SaveJob = 1,
    };

    CProject_CutSceneWorkingThread();
    ~CProject_CutSceneWorkingThread() override;
    bool IsInGameMenuAllowed() const override { return (GetBoolFields() & kDisableInGameMenuFlag) == 0; }
    int32_t GetJobType() const { return m_JobType; }
    std::shared_ptr<CProject_GameContent> GetContent() const;
    // The content a play-game action chose before switching here; it
    // outranks "Content" for a load job and is forgotten when the job ends.
    void SetJobContent(const std::shared_ptr<CProject_GameContent>& content) { m_JobContent = content; }
    const std::shared_ptr<CProject_GameContent>& GetJobContent() const { return m_JobContent; }

    // Connects the chosen content's job; without a content the job counts as
    // completed at once.
    void OnEnter(const std::shared_ptr<CProject_GameContent>& previousContent) override;
    // Disconnects the sender, fires "OnJobCompleted" and, when asked to, sends
    // the project to the job content's "Startup Hierarchy".
    void NotifyJobCompleted(const SEventCallInfo& info);
    // An entry of a hierarchy being built forgets its "Content".
    void OnLoad() override;
    // Shows the job's progress on the bar (a progress of 0 leaves it alone).
    void Update(float deltaTime) override;

private:
    int32_t m_JobType = LoadJob;
    reference_ptr<CProject_GameContent> m_Content;
    reference_ptr<CBaseProgressBar> m_ProgressBar;
    bool m_ForceGoToMapAfterLoad = false;
    std::shared_ptr<CProject_GameContent> m_JobContent;
};

class CProject_StrategyGuide : public CProject_CutScene
{
    OX_RTTI_CLASS(CProject_StrategyGuide, CProject_CutScene)
public:
    bool CanEnterFromGame() const override { return true; }
};

// Connects the feature pack's dashboard to the project: when the dashboard
// asks for the main menu, the owner project returns to it.
class CProject_Dashboard : public CProject_Hierarchy
{
    OX_RTTI_CLASS(CProject_Dashboard, CProject_Hierarchy)
public:
    CProject_Dashboard();
    ~CProject_Dashboard() override;
    // A fresh entry (argument false) and every load bind the callback and
    // hand a copy to the dashboard service.
    void OnCreate(bool loaded) override;
    void OnLoad() override;
    // Withdraws the callback from the service; the entry keeps its own.
    void Deinitialize(uint32_t reason) override;
    const std::function<void()>& GetShowMainMenuCallback() const { return m_ShowMainMenuCallback; }

private:
    void BindShowMainMenu();

    std::function<void()> m_ShowMainMenuCallback;
};

#define OX_PROJECT_PLAIN_ENTRY(Name)                                                                         \
    class Name : public CProject_Hierarchy                                                                   \
    {                                                                                                        \
        OX_RTTI_CLASS(Name, CProject_Hierarchy)                                                              \
    };
OX_PROJECT_PLAIN_ENTRY(CProject_Diary)
OX_PROJECT_PLAIN_ENTRY(CProject_HOGame)
OX_PROJECT_PLAIN_ENTRY(CProject_HUD)
OX_PROJECT_PLAIN_ENTRY(CProject_InGameMenu)
OX_PROJECT_PLAIN_ENTRY(CProject_Items)
OX_PROJECT_PLAIN_ENTRY(CProject_LandingPage)
OX_PROJECT_PLAIN_ENTRY(CProject_MiniGame)
OX_PROJECT_PLAIN_ENTRY(CProject_Templates)
#undef OX_PROJECT_PLAIN_ENTRY
} // namespace ox
