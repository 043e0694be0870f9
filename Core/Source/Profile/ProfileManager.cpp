#include "Profile/ProfileManager.h"

#include "Platform/Platform.h"
#include "Profile/Profile.h"
#include "Utilities/Log.h"

#include <algorithm>

namespace ox
{
namespace
{
std::shared_ptr<CProfileManager>& Instance()
{
    static std::shared_ptr<CProfileManager> instance;
    return instance;
}

bool SameProfileName(const std::string& a, const std::string& b)
{
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}
} // namespace

void CProfileManager::CreateInstance()
{
    if (!Instance())
        Instance() = std::make_shared<CProfileManager>();
}

std::shared_ptr<CProfileManager> CProfileManager::GetInstance()
{
    return Instance();
}

void CProfileManager::DestroyInstance()
{
    Instance().reset();
}

std::shared_ptr<CProfile> CProfileManager::GetCurrentProfile() const
{
    ScopedLock lock(m_ProfileLock);
    return m_CurrentProfile;
}

void CProfileManager::SetCurrentProfile(const std::shared_ptr<CProfile>& profile)
{
    ScopedLock lock(m_ProfileLock);
    m_CurrentProfile = profile;
}

std::shared_ptr<CProfile> CProfileManager::CreateProfile(const std::string& name, bool)
{
    OX_LOG_INFO("CreateProfile", 1, "Creating new profile %s", name.c_str());
    ScopedLock lock(m_ProfileLock);
    m_CurrentProfile = std::make_shared<CProfile>(name, m_ProfileCount++);
    return m_CurrentProfile;
}

bool CProfileManager::LoadProfiles()
{
    OX_LOG_INFO("ox::CProfileManager::LoadProfiles", 1, "ProfileManager: Loading profiles...");
    ++m_LoadCount;
    return true;
}

void CProfileManager::SetProject(const std::shared_ptr<CProject>& project)
{
    ScopedLock lock(m_ProfileLock);
    m_Project = project;
}

std::shared_ptr<CProject> CProfileManager::GetProject() const
{
    ScopedLock lock(m_ProfileLock);
    return m_Project.lock();
}

std::string CProfileManager::GetProfilesFolder() const
{
    ScopedLock lock(m_ProfileLock);
    return m_ProfilesFolder.empty() ? Util::GetUserDataFolder() : m_ProfilesFolder;
}

void CProfileManager::SetProfilesFolder(const std::string& folder)
{
    ScopedLock lock(m_ProfileLock);
    m_ProfilesFolder = folder;
}

void CProfileManager::ClearAchievementCompletion()
{
    ScopedLock lock(m_ProfileLock);
    m_AchievementCompletion.clear();
}

void CProfileManager::SetAchievementCompletion(const std::string& achievement, bool completed)
{
    ScopedLock lock(m_ProfileLock);
    m_AchievementCompletion[achievement] = completed;
}

bool CProfileManager::GetAchievementCompletion(const std::string& achievement) const
{
    ScopedLock lock(m_ProfileLock);
    const auto found = m_AchievementCompletion.find(achievement);
    return found != m_AchievementCompletion.end() && found->second;
}

int32_t CProfileManager::GetProfileCount() const
{
    ScopedLock lock(m_ProfileLock);
    return static_cast<int32_t>(m_Profiles.size());
}

std::shared_ptr<CProfile> CProfileManager::GetProfile(int32_t index) const
{
    ScopedLock lock(m_ProfileLock);
    if (index < 0 || static_cast<size_t>(index) >= m_Profiles.size())
        return nullptr;
    return m_Profiles[static_cast<size_t>(index)];
}

std::shared_ptr<CProfile> CProfileManager::FindProfileByName(const std::string& name) const
{
    ScopedLock lock(m_ProfileLock);
    for (const std::shared_ptr<CProfile>& profile : m_Profiles)
    {
        if (SameProfileName(profile->GetName(), name))
            return profile;
    }
    return nullptr;
}

bool CProfileManager::IsProfileNameValid(const std::string& name) const
{
    std::string stripped = name;
    std::erase_if(stripped, [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
    return !stripped.empty() && name != "__default" && !FindProfileByName(name);
}

std::shared_ptr<CProfile> CProfileManager::CreateNewProfile(const std::string& name, bool temporary)
{
    OX_LOG_INFO("CreateNewProfile", 1, "Creating new profile %s", name.c_str());
    if (!temporary && !IsProfileNameValid(name))
        return nullptr;
    std::shared_ptr<CProfile> profile;
    {
        ScopedLock lock(m_ProfileLock);
        profile = std::make_shared<CProfile>(name, m_ProfileCount++);
        if (temporary)
        {
            profile->SetTemporary(true);
            m_TemporaryProfile = profile;
        }
        else
        {
            m_Profiles.insert(m_Profiles.begin(), profile);
        }
    }
    if (!temporary)
        SaveProfiles();
    if (temporary || !GetActiveProfile())
        SetActiveProfile(profile);
    return profile;
}

std::shared_ptr<CProfile> CProfileManager::GetTemporaryProfile() const
{
    ScopedLock lock(m_ProfileLock);
    return m_TemporaryProfile;
}

bool CProfileManager::DeleteProfile(const std::shared_ptr<CProfile>& profile)
{
    OX_LOG_INFO("DeleteProfile", 1, "Delete profile %s with save files",
                profile ? profile->GetName().c_str() : "");
    {
        ScopedLock lock(m_ProfileLock);
        auto found = std::find(m_Profiles.begin(), m_Profiles.end(), profile);
        if (!profile || found == m_Profiles.end())
            return false;
        m_Profiles.erase(found);
        if (m_CurrentProfile == profile)
        {
            m_CurrentProfile.reset();
            for (const std::shared_ptr<CProfile>& other : m_Profiles)
            {
                if (!other->IsCorrupted())
                    m_CurrentProfile = other;
            }
        }
    }
    SaveProfiles();
    return true;
}

void CProfileManager::SetActiveProfile(const std::shared_ptr<CProfile>& profile)
{
    ScopedLock lock(m_ProfileLock);
    m_CurrentProfile = profile && !profile->IsCorrupted() ? profile : m_TemporaryProfile;
}

int32_t CProfileManager::GetActiveProfileIndex() const
{
    ScopedLock lock(m_ProfileLock);
    auto found = std::find(m_Profiles.begin(), m_Profiles.end(), m_CurrentProfile);
    if (!m_CurrentProfile || found == m_Profiles.end())
        return -1;
    return static_cast<int32_t>(found - m_Profiles.begin());
}
} // namespace ox
