#pragma once

// What the project needs of the engine above it: the JSON settings, the
// configuration, the system's web browser, the profile manager, the build's
// load information, input, sound and the renderer. The engine core fills the
// struct at start-up and clears it at shut-down; empty members answer as an
// engine without those services (no settings, nothing opened, no profile
// manager). Tests fill it themselves.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CHierarchy;
class CHierarchyObject;
class CProject;
class IAsyncTask;
class IFeaturePack;
class IProfileMonitor;
class IVellImageParser;
struct SAchievementEvent;
struct STextIconGlyph;

struct SProjectServices
{
    // A text of the JSON settings; empty when absent.
    std::function<std::string(std::string_view key)> m_JsonString;
    // Opens an address in the system's web browser.
    std::function<void(const std::string& address)> m_OpenAddress;
    // The profile manager, when one exists: the player's identity text and
    // the saving of the profiles.
    std::function<std::string()> m_ProfileIdentity;
    std::function<void()> m_SaveProfiles;
    // Tells the profile manager the game, the company and the edition, then
    // lets it load the profiles.
    std::function<void(const std::string& game, const std::string& company, const std::string& edition)>
        m_LoadProfiles;
    // The profile manager's listeners.
    std::function<void(const std::shared_ptr<IProfileMonitor>&)> m_AddProfileMonitor;
    std::function<void(const std::shared_ptr<IProfileMonitor>&)> m_RemoveProfileMonitor;

    // ---- Start-up ------------------------------------------------------------------------
    // The locale system's translation of a key; empty when it has none.
    std::function<std::string(const std::string& key)> m_LocalizedText;
    // A value of the configuration as text; empty when absent.
    std::function<std::string(std::string_view key)> m_ConfigText;
    // Hands the project to the profile manager, which makes its default
    // profile "__default".
    std::function<void(const std::shared_ptr<CProject>& project)> m_AttachToProfileManager;
    // The start-up entry that the build's load information names; empty when
    // the load information is not valid.
    std::function<std::shared_ptr<CHierarchyObject>()> m_LoadInfoStartUpEntry;
    // The engagement screen's entry that valid load information names.
    std::function<std::shared_ptr<CHierarchyObject>()> m_LoadInfoEngagementEntry;
    // A pair for the feature pack's first service ("SalesModel").
    std::function<void(const char* name, const char* value)> m_SetFeaturePackValue;
    // Makes the object the widgets input manager's listener of the key code.
    std::function<void(const std::shared_ptr<CHierarchyObject>& listener, int key)> m_AddKeyboardListener;
    // Withdraws that listener (the project's Deinitialize).
    std::function<void(const std::shared_ptr<CHierarchyObject>& listener, int key)> m_RemoveKeyboardListener;
    // Hands the feature pack's dashboard service the callback it runs when
    // the dashboard asks for the main menu (an empty one withdraws it);
    // false when the engine has no feature pack or the pack no dashboard.
    std::function<bool(std::function<void()> showMainMenu)> m_SetDashboardShowMainMenu;
    // The music manager forgets its playlists' per-content state.
    std::function<void()> m_ResetMusicPlaylists;
    // The low-level renderer's resource figure, and freeing its unreferenced
    // vertex and index buffers; both only while a renderer exists.
    std::function<int()> m_RendererResourceCount;
    std::function<void()> m_FreeUnusedRendererBuffers;
    // The blueprint system, when one exists: a fresh per-frame budget and an
    // update by the time step.
    std::function<void(float delta)> m_UpdateBlueprints;
    // The renderer shows its last frame again (paint messages in full screen).
    std::function<void()> m_RepaintWindow;
    // The reporting service hears that the game content is played or paused
    // (its type and name).
    std::function<void(int32_t type, const std::string& name)> m_ReportGameResumed;
    std::function<void(int32_t type, const std::string& name)> m_ReportGamePaused;

    // ---- Dialogs, taps and keys ----------------------------------------------------------
    // The widgets input manager: its current input is cancelled; while a
    // dialog is open only widgets take input (layer 11 of its filter); the
    // filter's switch flag is cleared when the last dialog goes.
    std::function<void()> m_CancelCurrentInput;
    std::function<void(bool dialogOpen)> m_DialogInputFilter;
    std::function<void()> m_ClearFilterSwitchFlag;
    // The objects held by the player: the one grabbed by touch and the
    // dragged inventory object (either may be empty).
    std::function<std::vector<std::shared_ptr<CHierarchyObject>>()> m_HeldObjects;
    // The game's sounds pause while a dialog is open in a game.
    std::function<void(bool pause)> m_PauseGameSounds;
    // The in-game console's key and character handling; true when the
    // console consumed the key.
    std::function<bool(int key, uint32_t modifiers)> m_ConsoleKey;
    std::function<void(uint32_t character)> m_ConsoleChar;
    // The host's window modes (0 windowed, 1 full screen) and the switch.
    std::function<std::vector<int>()> m_WindowModes;
    std::function<void(int mode)> m_SetWindowMode;
    // The host's exit code.
    std::function<void(int code)> m_SetExitCode;

    // ---- The frame, switching, background and cheats ----------------------------------------
    // Engine services that the project's frame and map switches reach. An
    // empty member is a service the engine lacks: its step is skipped.
    // The in-game console: the frame's time step, whether it is shown, the
    // typed line it holds (taken once), and the current map.
    std::function<void(float delta)> m_ConsoleUpdate;
    std::function<bool()> m_ConsoleIsActive;
    std::function<std::string()> m_ConsoleTakeCommand;
    std::function<void(const std::shared_ptr<CHierarchy>&)> m_ConsoleSetCurrentMap;
    // Input: the update with the structure hierarchy, the state reset, the
    // active-widgets filter (cleared; its mode set), a key released this
    // frame, the modifier mask, and whether the pointer is in the game area.
    std::function<void(const std::shared_ptr<CHierarchy>& structure, float delta)> m_UpdateInput;
    std::function<void()> m_ResetInput;
    std::function<void()> m_ClearActiveWidgetFilter;
    std::function<void(int mode)> m_SetActiveWidgetFilterMode;
    std::function<bool(int key)> m_KeyJustReleased;
    std::function<uint32_t()> m_ModifierMask;
    std::function<bool()> m_PointerInGameArea;
    // The cursor: its update, its object, a named request at a priority
    // (an empty name withdraws it), and detaching what it carries.
    std::function<void(float delta)> m_UpdateCursor;
    std::function<void(const std::shared_ptr<CHierarchyObject>&)> m_SetCursorObject;
    std::function<void(int priority, const std::string& name)> m_SetNamedCursor;
    std::function<void()> m_DetachCursor;
    // Sound and music: updates, console commands, stopping every sound.
    std::function<void(float delta)> m_UpdateSound;
    std::function<void(float delta)> m_UpdateMusic;
    std::function<void(const std::string&)> m_SoundCommand;
    std::function<void(const std::string&)> m_MusicCommand;
    std::function<void()> m_StopAllSounds;
    // The audio device: the project's mute source (fade seconds), and the
    // background hooks.
    std::function<void(float fade)> m_AddMuteSource;
    std::function<void(float fade)> m_RemoveMuteSource;
    std::function<void()> m_AudioEnterBackground;
    std::function<void()> m_AudioEnterForeground;
    // The renderer: a console command, the one-shot request after a switch,
    // freeing unreferenced resources (full: with the texture state), and the
    // background hooks.
    std::function<void(const std::string&)> m_RendererCommand;
    std::function<void()> m_RendererOneShot;
    std::function<void(bool full)> m_FreeRendererResources;
    std::function<void()> m_RendererEnterBackground;
    std::function<void()> m_RendererEnterForeground;
    // The host: the quit request and the window mode (1: full screen).
    std::function<void()> m_PostQuit;
    std::function<int()> m_WindowMode;
    // Reporting.
    std::function<void(const std::string& mapName)> m_ReportMoreGamesShown;
    std::function<void()> m_ReportEnteredBackground;
    std::function<void()> m_ReportEnteredForeground;
    // The engine core's feature pack; empty when there is none.
    std::function<std::shared_ptr<IFeaturePack>()> m_FeaturePack;
    // Profiles: whether cheats are allowed, the active profile's key and the
    // profiles folder.
    std::function<bool()> m_CheatsEnabled;
    std::function<std::string()> m_ActiveProfileKey;
    std::function<std::string()> m_ProfilesFolder;
    // Whether the profile manager keeps the previous good file of a user as
    // a backup (on when empty).
    std::function<bool()> m_ProfileBackupsEnabled;
    // The feature pack's reporting service hears every achievement event,
    // whether achievements are on or not.
    std::function<void(const SAchievementEvent& event)> m_ReportAchievementEvent;
    // The developer flags of the engine core.
    std::function<bool(uint32_t)> m_HasDebugFlags;
    std::function<void(uint32_t)> m_SetDebugFlags;
    std::function<void(uint32_t)> m_ClearDebugFlags;
    // The achievements console command's clear and gain.
    std::function<void(const std::string&)> m_ClearAchievementsCommand;
    std::function<void(const std::string&)> m_GainAchievementsCommand;
    // Runs a console line with the project as current object.
    std::function<bool(const std::string& text, const std::shared_ptr<CHierarchyObject>& project)>
        m_ExecuteCommand;
    // The file system's root paths and its periodic housekeeping.
    std::function<std::vector<std::string>()> m_RootPaths;
    std::function<void()> m_FileSystemHousekeeping;
    // Platform callbacks run once per frame (Steam, when present).
    std::function<void()> m_RunPlatformCallbacks;

    // ---- Downloadable contents -----------------------------------------------------------
    // The core's load information keeps the names of the acquired contents
    // (only once it is complete).
    std::function<void(const std::vector<std::string>& names)> m_SetAcquiredContents;
    // Between the project's resource unload and reload: the renderer goes to
    // its null back end and releases its resources, the audio device hears
    // the reload coming, the file system refreshes its file map, the atlases
    // and the fonts (scale 1.0) are reloaded, the audio device hears the
    // reload ended and the renderer restores its resources and back end.
    std::function<void()> m_ReloadEngineResources;

    // ---- Game contents in the active profile (empty: no profile manager or no
    // active profile) ----------------------------------------------------------------------
    // Whether the profile records the content (by name) as started; marking
    // it started; the content's played time kept by the profile.
    std::function<bool(const std::string& content)> m_IsContentStarted;
    std::function<void(const std::string& content)> m_MarkContentStarted;
    std::function<void(const std::string& content, uint32_t milliseconds)> m_SetContentPlayedTime;
    // ---- Game save and load ----------------------------------------------------------------
    // The kernel task a content's load or save runs on (CreateAsyncTask when
    // empty; a task that cannot start makes the work run at once).
    std::function<std::shared_ptr<IAsyncTask>()> m_CreateTask;
    // Blocks until the asynchronous IO manager has nothing queued.
    std::function<void()> m_WaitForIOIdle;
    // The reporting service's game reports (content type, content name).
    std::function<void(int32_t type, const std::string& name)> m_ReportGameStarted;
    std::function<void(int32_t type, const std::string& name)> m_ReportGameLeaved;
    std::function<void(int32_t type, const std::string& name)> m_ReportGameFinished;
    // The feature pack hears that a content was loaded.
    std::function<void(const std::shared_ptr<CHierarchyObject>& content)> m_ContentLoaded;
    // Stops a playing character comment's voice with the fade in seconds.
    std::function<void(float fade)> m_StopCharacterComment;

    // ---- Text icons -----------------------------------------------------------------------
    // The locale system's current dictionary: whether there is one, and its
    // run-time keys.
    std::function<bool()> m_HasDictionary;
    std::function<void(const std::string& key, const std::string& text)> m_SetDictionaryText;
    std::function<void(const std::string& key)> m_RemoveDictionaryText;
    // The renderer, when one exists: the size of an image it knows (false
    // when it has none of that name), and the glyph list every font draws
    // icons from (replaced whole).
    std::function<bool(const std::string& name, int32_t& width, int32_t& height)> m_ImageSize;
    std::function<void(const std::vector<STextIconGlyph>& glyphs)> m_SetTextIconGlyphs;
    // A reader of animated-image descriptions; empty when there is none.
    std::function<std::shared_ptr<IVellImageParser>()> m_CreateImageParser;
};

SProjectServices& ProjectServices();
} // namespace ox
