#include "Profile/ProfileManager.h"

#include "Platform/Platform.h"
#include "Profile/Profile.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
std::shared_ptr<CProfileManager>& Instance()
{
    static std::shared_ptr<CProfileManager> instance;
    return instance;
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
} // namespace ox
