#pragma once

// The player profile manager as far as the engine core starts and stops it.
// Until the profiles subsystem is built it keeps the game identity and the
// global preferences in memory: nothing is read from or written to disk.

#include "Threading/Mutex.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CProfile;
class CProject;

class CProfileManager
{
public:
    // Makes the process-wide manager unless one exists.
    static void CreateInstance();
    // Empty before creation and after DestroyInstance.
    static std::shared_ptr<CProfileManager> GetInstance();
    static void DestroyInstance();

    void SetGameName(const std::string& name) { m_GameName = name; }
    void SetCompanyName(const std::string& name) { m_CompanyName = name; }
    void SetProfileVariant(const std::string& variant) { m_ProfileVariant = variant; }
    const std::string& GetGameName() const { return m_GameName; }
    const std::string& GetCompanyName() const { return m_CompanyName; }
    const std::string& GetProfileVariant() const { return m_ProfileVariant; }

    // Reads the global profile; in memory, its preferences keep their values.
    void Initialize() { m_Initialized = true; }
    bool IsInitialized() const { return m_Initialized; }
    // Loads the profile set, once the project has handed over its names
    // (logs "ProfileManager: Loading profiles..."); in memory the list stays
    // as it is and the requests are counted.
    bool LoadProfiles();
    int32_t GetLoadCount() const { return m_LoadCount; }

    // The current project, handed over while it initialises. Held weakly:
    // empty once the project has gone or before one was handed over.
    void SetProject(const std::shared_ptr<CProject>& project);
    std::shared_ptr<CProject> GetProject() const;

    // The global "HD" preference (on when not stored).
    bool IsHDEnabled() const { return m_HDEnabled; }
    void SetHDEnabled(bool enabled) { m_HDEnabled = enabled; }
    // The global "Fullscreen" preference (on when not stored).
    bool IsFullscreen() const { return m_Fullscreen; }
    void SetFullscreen(bool fullscreen) { m_Fullscreen = fullscreen; }

    // The profile in use; empty until one is created or chosen.
    std::shared_ptr<CProfile> GetCurrentProfile() const;
    void SetCurrentProfile(const std::shared_ptr<CProfile>& profile);
    // The active profile: the current one.
    std::shared_ptr<CProfile> GetActiveProfile() const { return GetCurrentProfile(); }
    // Writes the profile set; in memory only it counts the requests.
    bool SaveProfiles()
    {
        ++m_SaveCount;
        return true;
    }
    int32_t GetSaveCount() const { return m_SaveCount; }
    // Makes a profile in the first free slot and makes it current (logs
    // "Creating new profile %s").
    std::shared_ptr<CProfile> CreateProfile(const std::string& name, bool flag);

    // ---- The profile list ----------------------------------------------------------------
    int32_t GetProfileCount() const;
    // 10 unless set; the manager itself never enforces it.
    int32_t GetMaxProfilesCount() const { return m_MaxProfiles; }
    void SetMaxProfilesCount(int32_t count) { m_MaxProfiles = count; }
    // Empty for an index out of range.
    std::shared_ptr<CProfile> GetProfile(int32_t index) const;
    // The first profile of that name, letter case ignored; empty when none.
    std::shared_ptr<CProfile> FindProfileByName(const std::string& name) const;
    // False for a name that is empty once spaces, tabs and line feeds are
    // taken out, for "__default" and for the name of a listed profile.
    bool IsProfileNameValid(const std::string& name) const;
    // Logs "Creating new profile %s". A listed profile goes to the front of
    // the list (refused, empty, for an invalid name) and the set is saved; a
    // temporary one replaces the temporary profile. Either becomes active
    // when none is, a temporary one always.
    std::shared_ptr<CProfile> CreateNewProfile(const std::string& name, bool temporary);
    // The temporary profile "__default".
    void CreateDefaultProfile() { CreateNewProfile("__default", true); }
    std::shared_ptr<CProfile> GetTemporaryProfile() const;
    // Removes a listed profile (false when it is not listed); when it was the
    // active one the last uncorrupted profile becomes active. Saves the set.
    bool DeleteProfile(const std::shared_ptr<CProfile>& profile);
    // A corrupted or empty profile activates the temporary one (or none).
    void SetActiveProfile(const std::shared_ptr<CProfile>& profile);
    // The list position of the active profile; -1 for none or the temporary one.
    int32_t GetActiveProfileIndex() const;
    // Starts the pending-credential chain; in memory it counts the requests.
    void AuthenticatePlayer() { ++m_AuthenticateCount; }
    int32_t GetAuthenticateCount() const { return m_AuthenticateCount; }
    // The folder of profiles and game saves (an engine path ending with a
    // separator); the user folder unless set.
    std::string GetProfilesFolder() const;
    void SetProfilesFolder(const std::string& folder);
    // Whether game saves keep their previous good file as a backup (off when
    // the JSON setting "disable_profile_backups" is set).
    bool AreProfileBackupsEnabled() const { return m_BackupsEnabled; }
    void SetProfileBackupsEnabled(bool enabled) { m_BackupsEnabled = enabled; }
    // The installation-wide record of completed achievements, by achievement
    // name (kept in the global profile, shared by all players).
    void ClearAchievementCompletion();
    void SetAchievementCompletion(const std::string& achievement, bool completed);
    // False for a name not recorded.
    bool GetAchievementCompletion(const std::string& achievement) const;
    // Set while a game is being loaded.
    bool IsGameLoaded() const { return m_GameLoaded; }
    void SetGameLoaded(bool loaded) { m_GameLoaded = loaded; }

private:
    std::string m_GameName;
    std::string m_CompanyName;
    std::string m_ProfileVariant;
    bool m_Initialized = false;
    bool m_HDEnabled = true;
    bool m_Fullscreen = true;
    mutable Mutex m_ProfileLock;
    std::shared_ptr<CProfile> m_CurrentProfile;
    int32_t m_ProfileCount = 0;
    std::vector<std::shared_ptr<CProfile>> m_Profiles;
    std::shared_ptr<CProfile> m_TemporaryProfile;
    int32_t m_MaxProfiles = 10;
    std::atomic<int32_t> m_AuthenticateCount{0};
    std::atomic<int32_t> m_SaveCount{0};
    std::atomic<int32_t> m_LoadCount{0};
    std::weak_ptr<CProject> m_Project;
    std::string m_ProfilesFolder;
    std::map<std::string, bool> m_AchievementCompletion;
    std::atomic<bool> m_BackupsEnabled{true};
    std::atomic<bool> m_GameLoaded{false};
};
} // namespace ox
