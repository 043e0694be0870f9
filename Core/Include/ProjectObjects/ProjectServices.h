#pragma once

// What the project needs of the engine above it: the JSON settings, the
// configuration, the system's web browser, the profile manager, the build's
// load information, input, sound and the renderer. The engine core fills the
// struct at start-up and clears it at shut-down; empty members answer as an
// engine without those services (no settings, nothing opened, no profile
// manager). Tests fill it themselves.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ox
{
class CHierarchy;
class CHierarchyObject;
class CProject;
class IProfileMonitor;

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
    // A value of the configuration as text; empty when absent.
    std::function<std::string(std::string_view key)> m_ConfigText;
    // Hands the project to the profile manager, which makes its default
    // profile "__default".
    std::function<void(const std::shared_ptr<CProject>& project)> m_AttachToProfileManager;
    // The start-up entry that the build's load information names; empty when
    // the load information is not valid.
    std::function<std::shared_ptr<CHierarchyObject>()> m_LoadInfoStartUpEntry;
    // A pair for the feature pack's first service ("SalesModel").
    std::function<void(const char* name, const char* value)> m_SetFeaturePackValue;
    // Makes the object the widgets input manager's listener of the key code.
    std::function<void(const std::shared_ptr<CHierarchyObject>& listener, int key)> m_AddKeyboardListener;
    // The music manager forgets its playlists' per-content state.
    std::function<void()> m_ResetMusicPlaylists;
    // The low-level renderer's resource figure, and freeing its unreferenced
    // vertex and index buffers; both only while a renderer exists.
    std::function<int()> m_RendererResourceCount;
    std::function<void()> m_FreeUnusedRendererBuffers;
    // The in-game console learns of the current map.
    std::function<void(const std::shared_ptr<CHierarchy>& hierarchy)> m_SetConsoleHierarchy;
};

SProjectServices& ProjectServices();
} // namespace ox
