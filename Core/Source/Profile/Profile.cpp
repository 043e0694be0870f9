#include "Profile/Profile.h"

#include <cstdio>

namespace ox
{
std::string CProfile::GetSaveName(const std::string& contentName) const
{
    if (m_Slot < 0)
        return {};
    std::string name = "Save_" + contentName;
    for (char& c : name)
    {
        if (c == ' ')
            c = '_';
    }
    char slot[16];
    std::snprintf(slot, sizeof(slot), "_%02d", static_cast<int>(m_Slot));
    return name + slot;
}

std::string CProfile::GetBackupSaveName(const std::string& contentName) const
{
    const std::string name = GetSaveName(contentName);
    return name.empty() ? name : name + "_bak";
}

uint32_t CProfile::GetPlayTime(const std::string& contentName) const
{
    return StateOf(contentName).m_PlayTime;
}

void CProfile::SetPlayTime(const std::string& contentName, uint32_t milliseconds)
{
    ScopedLock lock(m_Lock);
    m_Contents[contentName].m_PlayTime = milliseconds;
}

CProfile::SContentState CProfile::StateOf(const std::string& contentName) const
{
    ScopedLock lock(m_Lock);
    auto found = m_Contents.find(contentName);
    return found == m_Contents.end() ? SContentState() : found->second;
}

bool CProfile::IsContentStarted(const std::string& contentName) const
{
    return StateOf(contentName).m_Started;
}

void CProfile::SetContentStarted(const std::string& contentName, bool started)
{
    ScopedLock lock(m_Lock);
    m_Contents[contentName].m_Started = started;
}

bool CProfile::IsContentCompleted(const std::string& contentName) const
{
    return StateOf(contentName).m_Completed;
}

void CProfile::SetContentCompleted(const std::string& contentName)
{
    ScopedLock lock(m_Lock);
    m_Contents[contentName].m_Completed = true;
}
} // namespace ox
