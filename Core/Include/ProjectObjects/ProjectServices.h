#pragma once

// What the project needs of the engine above it: the JSON settings, the
// system's web browser and the profile manager. The engine core fills the
// struct at start-up and clears it at shut-down; empty members answer as an
// engine without those services (no settings, nothing opened, no profile
// manager). Tests fill it themselves.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ox
{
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
};

SProjectServices& ProjectServices();
} // namespace ox
