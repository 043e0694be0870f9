#pragma once

// The project: the root of the project hierarchy, the game-wide settings
// sheet, and the owner of the game's map, dialog and template hierarchies.
// There is one project at a time; everything reaches it through GetCurrent.

#include "EventReporter/IEventReportingProject.h"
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
class CProject_Achievements;
class CProject_DifficultySettings;
class CProject_GameContent;
class CProject_Hierarchy;
class CProject_StructureHierarchy;
class CProject_TapSettings;
class CProject_TextIcons;
class CProject_TypedHUD;
class CSaveIndicator;
struct SEventCallInfo;

class CProject : public CHierarchyRoot, public IHierarchyOwnerRole, public IEventReportingProject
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
    // The size of a "Native Resolution" index (values above 3 read as 3).
    static void NativeResolutionSize(uint32_t index, int& width, int& height);

    // The project that owns the object's hierarchy (its owner link, else its
    // root when that is a project); empty when none.
    static std::shared_ptr<CProject> GetOwnerProjectOf(const CHierarchyObject& object);

    // Makes the project current and the owner of its hierarchy.
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;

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
    const vec2i& GetScreenSize() const { return m_GameAreaSize; }
    static vec2i GetCurrentScreenSize();
    std::shared_ptr<CProject_TextIcons> GetTextIcons() const;
    std::shared_ptr<CProject_Hierarchy> GetCurrentMapEntry() const { return m_CurrentMapEntry; }
    // The current entry is exactly a hidden-object game.
    bool IsCurrentEntryHOGame() const;
    bool IsPaused() const { return m_StateFlag; }
    void SetGameSpeed(float speed) { m_GameSpeed = speed; }
    float GetGameSpeed() const { return m_GameSpeed; }
    // Saving and loading game progress is off unless the configuration's
    // "USE_SAVE" is a non-zero number.
    bool IsSaveDisabled() const { return m_SaveDisabled; }
    // The start-up entry lay in a game content whose game was loaded.
    bool IsGameLoaded() const { return m_GameLoaded; }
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
    // "Screen scroll speed" of the current project; 300 without one.
    static float GetCurrentScreenScrollSpeed();
    std::string GetLaunchOptionText() const { return m_LaunchOptionText; }

    // ---- In-game menu, dialogs, taps and keys (ProjectMenus.cpp) ---------------------------
    // Opens the in-game menu dialog when the game allows it; false otherwise.
    bool ShowInGameMenuDialog(bool noFade);

    // ---- Faders and the map-switch hand-off (ProjectFaders.cpp) -------------------------
    // One fader per direction (0 fades in after a map was entered, 1 fades out
    // before one is left) and kind (0 other maps, 1 cut scenes, 2 main menus,
    // 3 the fallback of any map).
    void RegisterFader(const std::shared_ptr<CHierarchyObject>& fader) override;
    void UnregisterFader(const std::shared_ptr<CHierarchyObject>& fader) override;
    // Empty outside directions 0-1 and kinds 0-3.
    std::shared_ptr<CFaderScenario> GetFader(int direction, int kind) const;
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
    void AddRegisteredObject(const std::weak_ptr<CHierarchyObject>& object)
    {
        m_RegisteredObjects.push_back(object);
    }

    // Script functions.
    void QueryRenderToBitmap();
    void NotifyOnFadeOutEnd(const SEventCallInfo& info);
    void OnInGameMenuDialogHide(const SEventCallInfo& info);
    virtual bool SwitchToMapByCheat(const std::string& cheat);
    void DoSwitchMap();
    void OnAsyncSaveComplete();

    // The in-game-menu flag: true while the in-game menu holds the game (the
    // project's frame sets it; sound then runs with a time step of 0).
    bool GetStateFlag() const { return m_StateFlag; }
    void SetStateFlag(bool on) { m_StateFlag = on; }
    void SetFastForwarding(bool on) { m_FastForwarding = on; }

    // IHierarchyOwnerRole (kind 5 of FindTemplate is the current content).
    void DeleteLater(const std::shared_ptr<CHierarchyObject>& object) override;
    using CHierarchyObject::DeleteLater;
    std::shared_ptr<CHierarchy> GetDialogHierarchy() override { return GetDialogHierarchyOfType(0); }
    // Fires "OnOpenDialog" when the stack was empty, else "OnShowDialog".
    void OnDialogOpened(bool stackWasEmpty) override;
    bool IsFastForwarding() const override { return m_FastForwarding; }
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
    // The loading body; async tells whether it runs on the loading task.
    void DoLoadProject(bool async);

    // Declared settings, in declaration order.
    reference_ptr<CProject_StructureHierarchy> m_StructureHierarchyRef;
    reference_ptr<CProject_Hierarchy> m_StartUpHierarchyRef;
    bool m_IsCE = true;
    bool m_Survey = false;
    std::string m_SurveyUrlKey;
    uint32_t m_NativeResolution = 1;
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
    std::shared_ptr<CHierarchy> m_StructureHierarchy;
    std::shared_ptr<CHierarchyBinder> m_CurrentHierarchyBinder;
    std::weak_ptr<CProject_Hierarchy> m_MainMenuEntry;
    float m_SavePeriod = 300.0f;
    float m_SavePeriodLeft = 300.0f;
    bool m_InBackground = false;
    bool m_AutoSaveDue = false;
    uint32_t m_LastSaveClock = 0;
    float m_DefaultGamma = 1.0f;
    bool m_FastForwarding = false;
    bool m_StateFlag = false;
    // Never set by this host; the screenshot tour reads it.
    std::string m_LaunchOptionText;
    // Start-up.
    bool m_SaveDisabled = false;
    bool m_GameLoaded = false;
    bool m_StartUpOverridden = false;
    // Seconds until the renderer is asked for a bitmap of the frame.
    float m_PostSwitchCountdown = 2.0f;
    float m_GameSpeed = 1.0f;
    vec2i m_GameAreaSize;
    // Entries whose hierarchies load their resources in the next resource pass.
    std::vector<std::weak_ptr<CProject_Hierarchy>> m_MapsToReload;
    // Passed unchanged to every hierarchy the project creates.
    uint32_t m_HierarchyCreationFlag = 0;

    // Faders, by direction and kind.
    std::weak_ptr<CFaderScenario> m_Faders[2][4];
    bool m_WaitingForFadeOut = false;
    bool m_ShowInGameMenuAfterFade = false;
};
} // namespace ox
