#pragma once

// The project: the root of the project hierarchy, the game-wide settings
// sheet, and the owner of the game's map, dialog and template hierarchies.
// There is one project at a time; everything reaches it through GetCurrent.

#include "EventReporter/IEventReportingProject.h"
#include "GameObjects/DialogProjectRole.h"
#include "HierarchyAndObjects/HierarchyRoot.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "ProjectObjects/FastForwardStopReason.h"
#include "ProjectObjects/MapRecord.h"
#include "RTTI/ReferencePtr.h"
#include "Utilities/MathTypes.h"
#include "Utilities/VellGuid.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ox
{
class CHierarchy;
class CHierarchyBinder;
class IAsyncTask;
class CFaderScenario;
class CDialog;
class CFastForwardController;
class CGameLogicManager;
class CHierarchySwitcher;
class CTriggerDef;
class IGfxChart2D;
class CProject_Achievements;
class CProject_Chapter;
class CProject_CutSceneWorkingThread;
class CProject_DifficultySettings;
class CProject_GameContent;
class CProject_Hierarchy;
class CProject_StructureHierarchy;
class CProject_TapSettings;
class CProject_TextIcons;
class CProject_TypedHUD;
class CSaveIndicator;
struct SEventCallInfo;

class CProject : public CHierarchyRoot,
                 public IHierarchyOwnerRole,
                 public IEventReportingProject,
                 public IDialogProjectRole
{
    OX_RTTI_CLASS(CProject, CHierarchyRoot)
public:
    CProject();
    ~CProject() override;

    // The current project, empty when none.
    static std::shared_ptr<CProject> GetCurrent();
    static void SetCurrent(const std::shared_ptr<CProject>& project);
    // The size of the current project's "Native Resolution"; 1024 x 768
    // without a project.
    static void GetNativeResolution(int& width, int& height);
    // The size of a "Native Resolution" index; an index above 3 reads as the
    // default index 1.
    static constexpr uint32_t kDefaultNativeResolution = 1;
    static void NativeResolutionSize(uint32_t index, int& width, int& height);

    // The project that owns the object's hierarchy (its owner link, else its
    // root when that is a project); empty when none.
    static std::shared_ptr<CProject> GetOwnerProjectOf(const CHierarchyObject& object);

    // Makes the project current and the owner of its hierarchy.
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    // Withdraws the project's key listener and releases the fast-forward
    // controller and the game logic manager.
    void Deinitialize(uint32_t reason) override;

    // Removes every queued object that still lives from its hierarchy.
    void ProcessDeferredRemovals();
    size_t GetDeferredRemovalCount() const { return m_DeferredRemovals.size(); }

    // Settings.
    const std::string& GetGameName() const { return m_GameName; }
    const std::string& GetCompanyName() const { return m_CompanyName; }
    const std::string& GetVersion() const { return m_Version; }
    bool IsCollectorsEdition() const { return m_IsCE; }
    // The edition the profiles are kept for: "Survey", else "CE" or "SE".
    std::string GetProfileVariant() const;
    uint32_t GetNativeResolutionIndex() const { return m_NativeResolution; }
    float GetMinClipAspect() const { return m_MinClipAspect; }
    float GetMaxStretchAspect() const { return m_MaxStretchAspect; }
    bool GetUseDepthBuffer() const { return m_UseDepthBuffer; }
    uint8_t GetRequiredMinimumShaderModel() const { return m_RequiredMinimumShaderModel; }
    const std::string& GetInGameMenuClassName() const { return m_InGameMenuClassName; }
    float GetScreenScrollSpeed() const { return m_ScreenScrollSpeed; }
    bool GetOverrideSceneDeformation() const { return m_OverrideSceneDeformation; }
    const std::vector<int>& GetAutoLoginCredentials() const { return m_AutoLoginCredentials; }
    // Whether the name equals "Cheat Profile Name", ignoring ASCII case.
    bool IsCheatProfileName(const std::string& name) const;
    bool ShouldCreateDefaultProfile() const;
    const std::string& GetDefaultProfileNameKey() const { return m_DefaultProfileName; }
    // "Default Profile Name" translated; the untranslated text when the
    // translation is empty.
    std::string GetDefaultProfileName() const;
    float GetDefaultSoundVolume() const { return m_DefaultSoundVolume; }
    float GetDefaultGamma() const { return m_DefaultGamma; }
    uint32_t GetMaxBlueprintInstructionsPerFrame() const { return m_MaxBlueprintInstructionsPerFrame; }
    bool IsEventReportingEnabled() const { return m_EnableEventReporting; }
    uint32_t GetTrackedUsers() const { return m_TrackedUsers; }
    uint64_t GetReportingPeriod() const
    {
        return (uint64_t(m_ReportingPeriodHigh) << 32) | m_ReportingPeriodLow;
    }
    const std::string& GetReportingAppId() const { return m_ReportingAppId; }
    std::shared_ptr<CProject_StructureHierarchy> GetStructureHierarchyEntry() const;
    std::shared_ptr<CProject_Hierarchy> GetStartUpHierarchyEntry() const;
    std::shared_ptr<CSaveIndicator> GetSaveIndicator() const;

    // Game contents.
    void GetGameContents(std::vector<std::shared_ptr<CProject_GameContent>>& out) const;
    std::shared_ptr<CProject_GameContent> FindGameContent(const std::string& name) const;
    std::shared_ptr<CProject_GameContent> GetMainGameContent() const { return m_MainGameContent.lock(); }
    std::shared_ptr<CProject_GameContent> GetCurrentGameContent() const { return m_CurrentGameContent; }
    void SetCurrentGameContent(const std::shared_ptr<CProject_GameContent>& content);
    // The current content's "Game Content Type"; 4 when none is played.
    int32_t GetGameContentMode() const override;
    // The player finished the game of the current content (nothing without
    // one).
    void FinishCurrentGameContent();
    // The game content above the object (the object itself not examined;
    // only the exact class counts); empty when none.
    static std::shared_ptr<CProject_GameContent>
    GetOwnerGameContent(const std::shared_ptr<CHierarchyObject>& object);
    bool IsInGameContent(const std::shared_ptr<CHierarchyObject>& object) const
    {
        return GetOwnerGameContent(object) != nullptr;
    }

    // Maps, dialogs and templates.
    const MapList& GetMaps() const { return m_Maps; }
    // The record of the entry, null when the project has none.
    SMapRecord* FindMapRecord(const CProject_Hierarchy* entry);
    std::shared_ptr<CHierarchy> FindHierarchyEntry(const std::shared_ptr<CProject_Hierarchy>& entry) const;
    // The file name of a loaded map hierarchy; "Unknown HO" when no record
    // holds it.
    std::string GetHierarchyFileName(const std::shared_ptr<CHierarchy>& hierarchy) const;
    std::shared_ptr<CHierarchy> GetCurrentMap() const { return m_CurrentMap; }
    std::shared_ptr<CHierarchy> GetDialogHierarchyOfType(int32_t contentType) const;
    const std::map<int32_t, std::shared_ptr<CHierarchy>>& GetDialogHierarchies() const
    {
        return m_DialogHierarchies;
    }
    void SetTemplateHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
    {
        m_TemplatesHierarchy = hierarchy;
    }
    // A dialog hierarchy for content type 0 (the engine's default dialogs).
    void SetDialogHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
    {
        m_DialogHierarchies[0] = hierarchy;
    }
    // The template of that name for a game content type: its suffixes from
    // the type's own down to the bare name (only the bare name for a type
    // outside 0-2).
    std::shared_ptr<CHierarchyObject> FindTemplate(std::string_view name, int contentType) override;
    std::shared_ptr<CHierarchyObject> FindTemplateForCurrentContent(std::string_view name);
    // "x.vellmap" becomes "x.vellbin": the last three characters of a name
    // holding ".vellmap" become "bin"; other names stay as they are.
    static std::string ToBinaryFileName(const std::string& fileName);
    std::shared_ptr<CProject_Achievements> GetAchievementsEntry() const { return m_AchievementsEntry; }
    // The first hierarchy of a content type stays; an empty one is ignored.
    void AddDialogHierarchy(int32_t contentType, const std::shared_ptr<CHierarchy>& hierarchy);
    // The first templates hierarchy stays.
    void AddTemplatesHierarchy(const std::shared_ptr<CHierarchy>& hierarchy);
    // A map the project created for an entry (loading creates them).
    void AddMapRecord(const std::shared_ptr<CProject_Hierarchy>& entry, SMapRecord record);

    // Creates a hierarchy for every map entry outside the game contents,
    // loads at once those needed before anything shows (start-up, structure,
    // main menus, typed HUDs, templates) and starts their play, hands the rest
    // to the loading task, and sets up the structure hierarchy with its
    // current-map binder.
    virtual void LoadProject();
    std::shared_ptr<CHierarchy> GetStructureHierarchy() const { return m_StructureHierarchy; }
    std::shared_ptr<CHierarchyBinder> GetCurrentHierarchyBinder() const { return m_CurrentHierarchyBinder; }
    std::shared_ptr<CProject_Hierarchy> GetMainMenuEntry() const { return m_MainMenuEntry.lock(); }
    float GetSavePeriod() const { return m_SavePeriod; }
    void SetHierarchyLoadFlags(uint32_t flags) { m_HierarchyCreationFlag = flags; }

    // Loading of the remaining maps: on a task, or inline while the automatic
    // play-through runs or when no task starts. Loading lasts until its
    // BeginPlay step has run on the main thread.
    void StartLoadingTask();
    bool IsLoading() const { return m_LoadingTask != nullptr; }
    // Main thread: runs the dispatch queue until loading has finished.
    void WaitForLoading();

    // ---- Start-up (ProjectStartup.cpp) ---------------------------------------------------
    // Shows the "StartUp Hierarchy": its game is loaded first when it lies in
    // a game content. Empty, and nothing shown, without a start-up entry.
    virtual std::shared_ptr<CHierarchy> LoadStartUpHierarchy();
    // The first entry (parents before children) whose "Cheat", else name,
    // else absolute name equals the name becomes the start-up hierarchy, and
    // stays it through later project loads; false when none matches.
    virtual bool SetStartUpHierarchy(const std::string& name);
    virtual void OnGameContentChanging(const std::shared_ptr<CProject_GameContent>& from,
                                       const std::shared_ptr<CProject_GameContent>& to);
    // The resource pass also loads the hierarchies whose resources the last
    // unloading dropped.
    void LoadResources() override;
    void UnloadResources() override;
    // The screen size starts as the native size.
    void OnLoad() override;
    // The screen size: the native size from loading until the first window
    // change; the static form answers 1024 x 768 without a project.
    const vec2i& GetScreenSize() const override { return m_GameAreaSize; }
    static vec2i GetCurrentScreenSize();
    std::shared_ptr<CProject_TextIcons> GetTextIcons() const;
    // The current entry is exactly a hidden-object game.
    bool IsCurrentEntryHOGame() const;
    // Saving and loading game progress (IsSaveDisabled) is off unless the
    // configuration's "USE_SAVE" is a non-zero number.
    bool IsStartUpOverridden() const { return m_StartUpOverridden; }

    // ---- Project and content queries (ProjectQueries.cpp) ----------------------------------
    // Makes the hierarchy the current map and hands it to the current-map
    // binder (SetCurrentHierarchy).
    void SetCurrentMap(const std::shared_ptr<CHierarchy>& hierarchy);
    // Whether the hierarchy is on screen: the current map, the hierarchy of a
    // typed HUD in use for the current map, or the structure hierarchy.
    bool IsHierarchyShown(const std::shared_ptr<CHierarchy>& hierarchy) const;
    // Whether going to the target ends the running game: it lies in another
    // game content and cannot be entered from a game.
    bool MustLeaveGameContent(const std::shared_ptr<CProject_Hierarchy>& target) const;
    // A switch is under way, or a switcher wants to switch now (asked without
    // taking its request).
    bool IsMapSwitchPending();
    // A switch is chosen or under way, a fade-out waits for its end, or a
    // fade-in plays: the play-through waits meanwhile.
    bool IsSwitchingOrFading() const;
    // "Screen scroll speed" of the current project; 300 without one.
    static float GetCurrentScreenScrollSpeed();
    std::string GetLaunchOptionText() const { return m_LaunchOptionText; }

    // ---- In-game menu, dialogs, taps and keys (ProjectMenus.cpp) ---------------------------
    // Kinds of the current entry, the first that holds.
    enum EEntryKind : int
    {
        EK_LOCATION = 0,
        EK_HO_GAME = 1,
        EK_CUT_SCENE = 2,
        EK_MINI_GAME = 3,
        EK_DIARY = 4,
        EK_ZOOM = 5,
        EK_MAIN_MENU = 6,
        EK_DIALOGS = 7,
        EK_OTHER = 8,
    };
    int GetCurrentEntryKind() const;
    // Opens the in-game menu dialog when the game allows it (a game content,
    // no dialog on top, the entry permits it, no fade-out or switch pending);
    // false otherwise.
    bool ShowInGameMenuDialog(bool noFade) override;
    bool IsInGameMenuShown() const { return m_InGameMenuShown; }
    // A dialog was shown (first: the only open one) or hidden (last: none is
    // left open).
    void OnDialogShown(bool first);
    void OnDialogHidden(bool last) override;
    // Clicks (kind 0) and gestures; object is what was hit, if anything.
    void HandleTap(int kind, const std::shared_ptr<CHierarchyObject>& object, const vec2& position);
    void ShowTapIndicator(const std::string& templateName, const vec2& position);
    void HighlightSwitchers(bool forced);
    void StopSwitcherHighlights(const std::shared_ptr<CHierarchyObject>& except);
    bool IsAnySwitcherBusy() const;
    int32_t GetMissTapCount() const { return m_MissTapCount; }
    // The window size changed: stored first, then "OnWindowChanged" fires
    // (OnWindowChanged).
    void SetGameAreaSize(const vec2i& size);
    void OnApplicationFocus(bool active);
    // A game pad asks to engage: the game leaves any content it does not
    // play and goes to the engagement screen.
    void StartEngagement(int padId);
    void NotifyFastForwardStopped(int reason, bool quit);
    // The project's own reaction to keys (OnHardwareKey): Enter answers the
    // top dialog, Escape and back run the back cascade.
    virtual void HandleKeyInput(int key, uint32_t modifiers, bool handledByScene);
    // The key listener: HandleKeyInput, the console, then the window-mode keys.
    void OnListenerKeyDown(int32_t key, uint32_t modifiers, bool handled) override;
    void OnListenerChar(uint32_t character, bool handled) override;
    // Clicks, touch taps and gestures anywhere reach HandleTap: a click or a
    // tap as kind 0, a recognised gesture or the start of its phase as its
    // gesture type.
    void OnListenerClick(const std::shared_ptr<CWidget>& widget, const vec2& position, int32_t key,
                         uint32_t modifiers) override;
    void OnListenerTap(const std::shared_ptr<CWidget>& widget, const vec2& position) override;
    void OnListenerGestureRecognized(const std::shared_ptr<CWidget>& widget,
                                     SGestureEventInfo* gesture) override;
    void OnListenerGestureBegan(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* gesture) override;
    std::shared_ptr<CProject_Hierarchy> GetCheatMapTarget() const;
    bool IsGoToMainMenuRequested() const { return m_GoToMainMenuRequested; }

    // ---- Faders and the map-switch hand-off (ProjectFaders.cpp) -------------------------
    // One fader per direction (0 fades in after a map was entered, 1 fades out
    // before one is left) and kind (0 other maps, 1 cut scenes, 2 main menus,
    // 3 the fallback of any map).
    void RegisterFader(const std::shared_ptr<CHierarchyObject>& fader) override;
    void UnregisterFader(const std::shared_ptr<CHierarchyObject>& fader) override;
    // Empty outside directions 0-1 and kinds 0-3.
    std::shared_ptr<CFaderScenario> GetFader(int direction, int kind) const;
    // The registered fader's duration, recomputed from its tracks; 0.5
    // seconds when no fader is registered there.
    float GetFaderDuration(int direction, int kind) const;
    // The fader kind of an entry's map: 1 cut scenes, 2 main menus, else 0.
    static int GetFaderKind(const std::shared_ptr<CProject_Hierarchy>& entry);
    // Plays the entry's fader of that direction (its kind's, else the
    // fallback). A fade-out without a fader to play hands on at once.
    void PlayFader(int direction, const std::shared_ptr<CProject_Hierarchy>& entry);
    bool IsWaitingForFadeOut() const { return m_WaitingForFadeOut; }
    // The in-game menu opens once the next fade-in has started.
    void SetShowInGameMenuAfterFade(bool show) { m_ShowInGameMenuAfterFade = show; }
    bool GetShowInGameMenuAfterFade() const { return m_ShowInGameMenuAfterFade; }
    // A working-thread cut scene is marked when left and gets a fresh
    // hierarchy from its file before it is entered again.
    void MarkMapForReload(const std::shared_ptr<CProject_Hierarchy>& entry);
    void ReloadMapIfMarked(const std::shared_ptr<CProject_Hierarchy>& entry);

    // Settings objects that register themselves (the first one is kept).
    void RegisterDifficultySettings(const std::shared_ptr<CProject_DifficultySettings>& settings);
    std::shared_ptr<CProject_DifficultySettings> GetDifficultySettings() const
    {
        return m_DifficultySettings.lock();
    }
    void RegisterTapSettings(const std::shared_ptr<CProject_TapSettings>& settings);
    std::shared_ptr<CProject_TapSettings> GetTapSettings() const { return m_TapSettings.lock(); }
    // Typed HUDs hear of every map switch.
    void RegisterTypedHUD(const std::shared_ptr<CProject_TypedHUD>& hud);
    void RemoveSwitchListener(const CHierarchyObject* listener);
    std::vector<std::shared_ptr<CProject_TypedHUD>> GetTypedHUDs() const;
    // Every object registered with a hierarchy the project owns; kept until
    // the project goes.
    void AddRegisteredObject(const std::weak_ptr<CHierarchyObject>& object) override
    {
        m_RegisteredObjects.push_back(object);
    }
    size_t GetRegisteredObjectCount() const { return m_RegisteredObjects.size(); }

    // Script functions.
    void QueryRenderToBitmap();
    void NotifyOnFadeOutEnd(const SEventCallInfo& info);
    void OnInGameMenuDialogHide(const SEventCallInfo& info);
    virtual bool SwitchToMapByCheat(const std::string& cheat);
    void DoSwitchMap();
    void OnAsyncSaveComplete();

    // The in-game-menu flag: true while the in-game menu holds the game (the
    // project's frame sets it; sound then runs with a time step of 0).
    bool GetStateFlag() const { return m_Paused; }
    void SetStateFlag(bool on) { m_Paused = on; }

    // The project is no place on screen: a point search of it finds nothing.
    CHierarchyObject* FindObjectRaw(const vec2& point, bool searchHidden, bool& found) override;

    // IHierarchyOwnerRole (kind 5 of FindTemplate is the current content).
    void DeleteLater(const std::shared_ptr<CHierarchyObject>& object) override;
    using CHierarchyObject::DeleteLater;
    // Dialogs are stacked on the project hierarchy; a project kept outside
    // any hierarchy stacks them on its first dialog hierarchy.
    std::shared_ptr<CHierarchy> GetDialogHierarchy() override;
    // IDialogProjectRole.
    std::shared_ptr<CHierarchy> GetProjectHierarchy() override { return GetHierarchy(); }
    bool GetDialogsOverlapping(const CHierarchy& hierarchy, bool& allow) const override;
    void RequestLoadingScreen(const std::shared_ptr<CHierarchyObject>& entry) override;
    // Fires "OnOpenDialog" when the stack was empty, else "OnShowDialog".
    // Runs OnDialogShown.
    void OnDialogOpened(bool stackWasEmpty) override;
    // The play-through controller exists and fast-forwards.
    bool IsFastForwarding() const override;
    void QueryGameSound(const std::string& name) override;
    bool PlayGameSound(const std::string& name) override;

    // IEventReportingProject.
    bool HasGameContent() const override { return m_CurrentGameContent != nullptr; }
    bool GetGameContentReportFlag() const override;
    // The current content's played time in milliseconds; 0 without one.
    intptr_t GetGameContentValue() const override;
    std::string GetCurrentLocationHierarchyName() const override;

    // The game progress changed: the next map switch saves the game (not for
    // an extras content, nor while the automatic play-through runs;
    // MarkProgressChanged).
    void RequestSaveGame();
    bool IsAutoSaveDue() const { return m_AutoSaveDue; }
    uint32_t GetLastSaveClock() const { return m_LastSaveClock; }
    // Saves the current content's game and the profiles, showing the save
    // indicator; an asynchronous save of a content finishes in
    // OnAsyncSaveComplete. Only a successful save clears the request and
    // marks the time of the last save.
    void DoSaveGameProgress(bool async, bool postCompletion);

    // ---- The frame (ProjectFrame.cpp) ------------------------------------------------------
    // The whole game advances here, once per frame, in a fixed order of steps.
    void UpdateProject(double delta);
    // Draws the structure hierarchy; the duration in milliseconds.
    uint64_t RenderProject();
    float GetGameSpeed() const { return m_GameSpeed; }
    void SetGameSpeed(float speed) { m_GameSpeed = speed; }
    bool IsPaused() const { return m_Paused; }
    float GetPostSwitchCountdown() const { return m_PostSwitchCountdown; }
    // The new paused state: an in-game menu dialog is open, or an open dialog
    // pauses the game ("Pausing Game").
    bool UpdateInGameMenu(float delta);
    // Whether the hierarchy that shows the current map's dialogs
    // (CHierarchy::GetDialogHost) has one open.
    bool MapDialogHostHasOpenDialogs();
    // Whether this is the project GetCurrent answers.
    bool IsCurrent() const;
    // The open dialogs of the class (or derived) on the current map's dialog
    // host, bottom first.
    std::vector<std::shared_ptr<CDialog>> OpenDialogsOf(const std::string& className) const;
    // The host's paint message: full screen shows the last frame again.
    void PaintWindow();
    // The host polls and steps by a fixed time while the play-through runs or
    // the fixed-step mode is on (in which map switches never fade).
    virtual bool NeedsContinuousFrames();
    void SetFixedStepMode(bool on) { m_FixedStepMode = on; }
    // The particle system counts each particle it processes; the frame takes
    // the count of the previous frame.
    static void CountProcessedParticle();
    int32_t GetFrameParticleCount() const { return m_FrameParticleCount; }
    // The process-wide input reset request: set by every completed switch,
    // honoured (and cleared) by the next frame unless the play-through runs.
    static void SetInputResetRequest(bool on);
    static bool IsInputResetRequested();

    // ---- Map switching (ProjectSwitching.cpp) -----------------------------------------------
    // What the next switch will do: filled by the frame, taken by DoSwitchMap.
    struct SPendingSwitch
    {
        uint32_t m_Fade = 0;
        std::weak_ptr<CHierarchySwitcher> m_Switcher;
        std::shared_ptr<CProject_Hierarchy> m_Target;
        bool m_SwitchOnSave = false;
        bool m_FromCheat = false;
    };
    void RequestSwitch(const std::shared_ptr<CProject_Hierarchy>& entry, bool fade);
    void RequestEntry(const std::weak_ptr<CProject_Hierarchy>& entry);
    // Asks for a switch to the loading screen, which starts its job; ignored
    // while a working thread runs.
    void RequestCutSceneWorkingThread(const std::weak_ptr<CProject_CutSceneWorkingThread>& entry);
    // Whether a working-thread screen's job is connected to the frame.
    bool IsWorkingThreadRunning() const;
    void RequestMainMenu();
    void HideMapDialogs();
    bool FindActiveSwitcher(SPendingSwitch& record, bool requireGameContentTarget, bool deactivate);
    void FindSwitchers();
    void DoFindBackHierarchy();
    void SetBackSwitchersTarget();
    void QuitFromSwitcher();
    void CreateCursorObject(const std::shared_ptr<CHierarchy>& map);
    void RemoveCursorObject(const std::shared_ptr<CHierarchy>& map);
    // Unloads the game being played (mode as UnloadGame's) and forgets its content.
    void UnloadCurrentGame(uint32_t mode);
    // Moves the current content's HUD into the current map.
    void AttachHUDToCurrentMap(bool loadWhenMissing);
    void SetAchievementsEntry(const std::shared_ptr<CProject_Achievements>& entry)
    {
        m_AchievementsEntry = entry;
    }
    std::shared_ptr<CHierarchyObject> GetAchievements() override;
    // The first map of the game (tests and start-up), without a switch.
    void SetCurrentMapEntry(const std::shared_ptr<CProject_Hierarchy>& entry);
    std::shared_ptr<CProject_Hierarchy> GetCurrentMapEntry() const { return m_CurrentMapEntry; }
    const SPendingSwitch& GetPendingSwitch() const { return m_PendingSwitch; }
    SPendingSwitch& PendingSwitch() { return m_PendingSwitch; }
    const std::vector<std::weak_ptr<CHierarchySwitcher>>& GetSwitchers() const { return m_Switchers; }
    bool IsSwitchInProgress() const { return m_SwitchInProgress; }
    std::shared_ptr<CProject_Hierarchy> GetBackEntry() const { return m_BackEntry; }
    std::shared_ptr<CProject_Chapter> GetCurrentChapter() const { return m_CurrentChapter; }
    bool IsGameLoaded() const { return m_GameLoaded; }
    // The last switch went to an entry marked "Is Main Menu".
    virtual bool IsInMainMenu() const { return m_SwitchTargetIsMainMenu; }
    // The game-running flag, set by a content's load and cleared by its unload.
    void SetGameLoaded(bool loaded) { m_GameLoaded = loaded; }
    // Saving off stops every save path.
    void SetSaveDisabled(bool disabled) { m_SaveDisabled = disabled; }
    bool IsSaveDisabled() const { return m_SaveDisabled; }
    void SetMainMenuEntry(const std::shared_ptr<CProject_Hierarchy>& entry) { m_MainMenuEntry = entry; }
    // The structure hierarchy and the binder in it that holds the current map.
    void SetStructureHierarchy(const std::shared_ptr<CHierarchy>& hierarchy,
                               const std::shared_ptr<CHierarchyBinder>& binder)
    {
        m_StructureHierarchy = hierarchy;
        m_CurrentHierarchyBinder = binder;
    }
    // Whether the entry is one that the game may open over itself (extras
    // pages that allow it, the strategy guide).
    static bool IsInGameExtras(const std::shared_ptr<CProject_Hierarchy>& entry);
    // The play-through controller and the game logic manager, when present.
    void SetFastForwardController(const std::shared_ptr<CFastForwardController>& controller);
    // The play-through controller, made on first use in a project hierarchy
    // that is not opened for editing; empty otherwise.
    std::shared_ptr<CFastForwardController> GetFastForwardController();
    // Hands the request to the play-through controller; false without one.
    bool FastForward(int32_t request);
    using CHierarchyRoot::FastForward;
    bool IsPlayThroughRunning() const;
    std::shared_ptr<CGameLogicManager> GetGameLogicManager() const { return m_GameLogicManager; }
    void SetGameLogicManager(const std::shared_ptr<CGameLogicManager>& manager)
    {
        m_GameLogicManager = manager;
    }

    // ---- Dialog and top-scene lookup (ProjectDialogs.cpp) ----------------------------------
    std::shared_ptr<CDialog> FindDialog(const std::string& className) override;
    std::shared_ptr<CDialog> FindInGameMenuDialog();
    // The last child of the hierarchy's root that is a 2-D scene; empty when none.
    static std::shared_ptr<CHierarchyObject> FindTopScene2D(const std::shared_ptr<CHierarchy>& hierarchy);

    // ---- Save preparation (ProjectSaving.cpp) ----------------------------------------------
    void FastForwardBeforeSaveGame(uint32_t bits);
    // Flag bit of the save calls: no completion closure is posted.
    static constexpr uint32_t kNoSaveCompletionPost = 0x40;
    // Saves the game of the current map's content (settled first; nothing
    // outside a content), then the profiles once the project made maps.
    virtual void SaveGameProgress(uint32_t flags);
    // The save on the way to the background: skipped (false) when the game
    // was saved recently, unless forced.
    virtual bool SaveGameProgressOnEnterBackground(uint32_t flags, bool force);
    bool StartPlayThrough(int32_t value);
    bool StartPlayThroughSaving(int32_t value);

    // ---- Background and foreground (ProjectBackground.cpp) ---------------------------------
    void EnterBackground(bool showMenu, bool saveProgress, bool forceSave);
    void EnterForeground(bool showMenu);
    void SetUpEventTracking(const std::shared_ptr<CHierarchy>& hud);
    void UpdateGameAreaCursor();
    void ShowBadScreenSizeInfo();
    bool IsInBackground() const { return m_InBackground; }

    // ---- Cheats and dumps (ProjectCheats.cpp) ----------------------------------------------
    void ExecuteCheats();
    void SetConsoleCommandPending(bool pending) { m_ConsoleCommandPending = pending; }
    bool HasFramePhaseChart() const { return m_FramePhaseChart != nullptr; }
    // Runs a console line on the current project; false without one.
    static bool ExecuteCommandLine(const std::string& text);
    // Writes the hierarchy (the current map when empty) as an XML file of that
    // bare name into the file system's first root, else the working folder.
    bool CreateHierarchyDump(const std::string& fileName, const std::shared_ptr<CHierarchy>& hierarchy);
    void CreateHierarchyDumps();

    // Shuts the project down: waits for loading, opens the survey (unless
    // quiet) and redirect addresses, saves the profiles and finalises every
    // hierarchy the project created, then its own.
    void Close(bool quiet);

private:
    // A hierarchy of this project for the entry (the project its owner, the
    // entry its project entry, the project's load flags passed on).
    std::shared_ptr<CHierarchy> CreateHierarchyFor(const std::shared_ptr<CProject_Hierarchy>& entry);
    // A hierarchy owned by this project for the entry, with its record.
    SMapRecord& CreateMapFor(const std::shared_ptr<CProject_Hierarchy>& entry, const std::string& fileName);
    // Start-up: the load information's start-up entry wins when the JSON
    // settings' "showPAC" is set; the build's sales model goes to the feature
    // pack.
    void ApplyLoadInfoStartUp();
    void PassSalesModel();
    // The start-up map gets the content's HUD unless it is a plain
    // hierarchy, a cut scene or a landing page, and is made ready to show.
    void ShowStartUpMap(const std::shared_ptr<CProject_Hierarchy>& entry);
    // Collects the switchers of the shown hierarchies again.
    void RefreshSwitchers();
    // The structure hierarchy, the current map and the maps of the typed HUDs
    // bound to it, in this order, each when it exists.
    std::vector<std::shared_ptr<CHierarchy>> GetShownHierarchies() const;
    // Calls the function of that name on every object of the shown
    // hierarchies whose class has one of the signature of the project's
    // trigger `trigger`; value is its one argument, the project the sender.
    void CallOnShownObjects(std::string_view function, std::string_view trigger, void* value);
    // The loading body; async tells whether it runs on the loading task.
    void DoLoadProject(bool async);
    // The definition of the project's own trigger of that name, looked up in
    // its class once: the frame asks for two of them every frame.
    const std::shared_ptr<CTriggerDef>& FrameTriggerDef(std::shared_ptr<CTriggerDef>& slot,
                                                        std::string_view name) const;

    // Declared settings, in declaration order.
    reference_ptr<CProject_StructureHierarchy> m_StructureHierarchyRef;
    reference_ptr<CProject_Hierarchy> m_StartUpHierarchyRef;
    bool m_IsCE = true;
    bool m_Survey = false;
    std::string m_SurveyUrlKey;
    uint32_t m_NativeResolution = kDefaultNativeResolution;
    float m_MinClipAspect = 1.25f;
    float m_MaxStretchAspect = 1000.0f;
    std::string m_GameName = "UNKNOWN_GAME_NAME";
    std::string m_CompanyName = "Wendelby";
    std::string m_Version = "0.1";
    bool m_OverrideSceneDeformation = false;
    std::vector<int> m_AutoLoginCredentials;
    std::string m_InGameMenuClassName = "CInGameMenuDialog";
    float m_ScreenScrollSpeed = 300.0f;
    std::string m_CheatProfileName;
    bool m_CreateProfileAutomatically = false;
    std::string m_DefaultProfileName;
    float m_DefaultSoundVolume = 0.7f;
    uint32_t m_MaxBlueprintInstructionsPerFrame = 1000;
    bool m_UseDepthBuffer = false;
    uint8_t m_RequiredMinimumShaderModel = 0;
    bool m_EnableEventReporting = false;
    uint32_t m_TrackedUsers = 0;
    uint32_t m_ReportingPeriodLow = 0;
    uint32_t m_ReportingPeriodHigh = 0;
    std::string m_ReportingAppId;
    std::vector<VELL_GUID> m_ExternReferences;
    reference_ptr<CSaveIndicator> m_SaveIndicatorRef;

    // Run-time state.
    std::shared_ptr<CProject_Hierarchy> m_CurrentMapEntry;
    std::shared_ptr<CHierarchy> m_CurrentMap;
    MapList m_Maps;
    std::vector<std::weak_ptr<CProject_GameContent>> m_GameContents;
    std::shared_ptr<CProject_GameContent> m_CurrentGameContent;
    std::weak_ptr<CProject_GameContent> m_MainGameContent;
    std::map<int32_t, std::shared_ptr<CHierarchy>> m_DialogHierarchies;
    std::shared_ptr<CHierarchy> m_TemplatesHierarchy;
    std::weak_ptr<CProject_DifficultySettings> m_DifficultySettings;
    std::weak_ptr<CProject_TapSettings> m_TapSettings;
    std::shared_ptr<CProject_Achievements> m_AchievementsEntry;
    std::vector<std::weak_ptr<CHierarchyObject>> m_RegisteredObjects;
    std::vector<std::weak_ptr<CProject_TypedHUD>> m_SwitchListeners;
    std::vector<std::weak_ptr<CHierarchyObject>> m_DeferredRemovals;
    std::shared_ptr<IAsyncTask> m_LoadingTask;
    // The host's background activity "Project Loading" while the load runs.
    std::shared_ptr<void> m_LoadingActivity;
    std::shared_ptr<CHierarchy> m_StructureHierarchy;
    std::shared_ptr<CHierarchyBinder> m_CurrentHierarchyBinder;
    std::weak_ptr<CProject_Hierarchy> m_MainMenuEntry;
    float m_SavePeriod = 300.0f;
    float m_SavePeriodLeft = 300.0f;
    bool m_InBackground = false;
    bool m_AutoSaveDue = false;
    uint32_t m_LastSaveClock = 0;
    float m_DefaultGamma = 1.0f;
    // Never set by this host; the screenshot tour reads it.
    std::string m_LaunchOptionText;
    // Start-up.
    bool m_StartUpOverridden = false;
    vec2i m_GameAreaSize;
    // Entries whose hierarchies load their resources in the next resource pass.
    std::vector<std::weak_ptr<CProject_Hierarchy>> m_MapsToReload;
    // Passed unchanged to every hierarchy the project creates.
    uint32_t m_HierarchyCreationFlag = 0;

    // Menus and taps.
    bool m_InGameMenuShown = false;
    int32_t m_MissTapCount = 0;

    // Faders, by direction and kind.
    std::weak_ptr<CFaderScenario> m_Faders[2][4];
    bool m_WaitingForFadeOut = false;
    bool m_ShowInGameMenuAfterFade = false;

    // ---- The frame's steps, in their order (ProjectFrame.cpp) -----------------------------
    void CountFrameParticles();
    void UpdateConsole(float delta);
    void FeedPerformanceChart();
    void ResetInputIfRequested();
    void UpdateInput(float delta);
    void RunInputChecksAndCheats();
    void CountDownAfterSwitch(float delta);
    void UpdateProjectHierarchy(float delta);
    void UpdatePausedState(float delta);
    void UpdateWorkingThread();
    void UpdateSound(float delta);
    void ChooseNextMap();
    void FireSwitchMap();
    void UpdateStructureHierarchy(float delta);
    void UpdateFastForward(float delta);
    void DispatchAchievements();
    void FileSystemHousekeeping();
    void RunPlatformCallbacks();

    // ---- Switching helpers (ProjectSwitching.cpp) ------------------------------------------
    // Takes the first request source that applies into m_PendingSwitch.
    bool TakeSwitchRequest();
    void LeaveCurrentMap(const std::shared_ptr<CProject_Hierarchy>& target);
    void ChangeGameContent(std::shared_ptr<CProject_Hierarchy>& target,
                           const std::shared_ptr<CHierarchySwitcher>& switcher, bool forceNew,
                           bool fromCheat);
    bool EnterNewMap(const std::shared_ptr<CProject_Hierarchy>& target,
                     const std::shared_ptr<CHierarchySwitcher>& switcher,
                     const std::shared_ptr<CProject_Chapter>& newChapter,
                     const std::shared_ptr<CHierarchy>& previousMap);
    // Back onto the map that was left when the next one cannot be entered.
    void StayOnMap(const std::shared_ptr<CProject_Hierarchy>& entry, const std::shared_ptr<CHierarchy>& map);
    void FadeIn();
    std::shared_ptr<CHierarchyObject> Self();
    // The save preparation from a current map: leave it, then follow switches.
    void PrepareSaveMap(uint32_t bits, bool extrasReturn);
    size_t CountMapEntries();
    // Close's save and unload of the game being played.
    void SaveAndUnloadOnClose();
    // Cheats: the F6 chart toggle and one typed line.
    void ToggleFramePhaseChart();
    void RunCheatLine(const std::string& line);

    // Frame state.
    float m_GameSpeed = 1.0f;
    bool m_Paused = false;
    bool m_FixedStepMode = false;
    int32_t m_FrameParticleCount = 0;
    int64_t m_UpdateStart = 0;
    int64_t m_StructureUpdateTime = 0;
    int64_t m_RenderTime = 0;
    uint64_t m_RenderPhaseTimes[3] = {};

    // The definitions of "UpdateWorkingThread" and "SwitchMap" (FrameTriggerDef).
    mutable std::shared_ptr<CTriggerDef> m_WorkingThreadTriggerDef;
    mutable std::shared_ptr<CTriggerDef> m_SwitchMapTriggerDef;

    // Switching state.
    SPendingSwitch m_PendingSwitch;
    std::vector<std::weak_ptr<CHierarchySwitcher>> m_Switchers;
    std::shared_ptr<CProject_Chapter> m_CurrentChapter;
    bool m_GameLoaded = false;
    bool m_SaveDisabled = false;
    bool m_GoToMainMenuRequested = false;
    std::weak_ptr<CProject_Hierarchy> m_RequestedEntry;
    bool m_RequestedEntryPending = false;
    reference_ptr<CProject_Hierarchy> m_CheatMapTarget;
    reference_ptr<CProject_Hierarchy> m_RequestedTarget;
    bool m_RequestedTargetFade = false;
    bool m_SwitchInProgress = false;
    bool m_SwitchTargetIsMainMenu = false;
    std::shared_ptr<CProject_Hierarchy> m_BackEntry;
    std::shared_ptr<CProject_Hierarchy> m_ExtrasReturnTarget;
    std::shared_ptr<CProject_Hierarchy> m_ExtrasReturnEntry;
    std::shared_ptr<CProject_Hierarchy> m_ExtrasBackEntry;
    bool m_ReturnToInGameMenu = false;
    float m_PostSwitchCountdown = 2.0f;
    int32_t m_MinSaveInterval = 30000;
    std::weak_ptr<CHierarchyObject> m_CursorObject;
    std::shared_ptr<CGameLogicManager> m_GameLogicManager;
    std::shared_ptr<CFastForwardController> m_FastForward;

    // Background state.
    std::vector<std::weak_ptr<CDialog>> m_PermanentDialogs;
    bool m_PointerInGameArea = false;

    // Cheats.
    bool m_ConsoleCommandPending = false;
    std::shared_ptr<IGfxChart2D> m_FramePhaseChart;
};
} // namespace ox
