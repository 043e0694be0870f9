// The achievements entry's notification queue: events queue under a lock and
// reach the container once per frame, oldest first, with the events the
// container could not handle yet offered again ahead of newer ones.

#include "HierarchyAndObjects/Hierarchy.h"
#include "Platform/Platform.h"
#include "ProjectObjects/AchievementContainer.h"
#include "ProjectObjects/ProfileMonitor.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "Utilities/Log.h"
#include "Utilities/LogEnabled.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace ox
{
namespace
{
// The event's one-line text for the log, made without allocating and only
// while logging is on (it would be made for every event the container sees).
struct SEventText
{
    explicit SEventText(const SAchievementEvent& event)
    {
        std::snprintf(m_Text, sizeof(m_Text), "event %d category %d attribute %d%s%s", event.m_Event,
                      event.m_Category, event.m_Attribute, event.m_Source ? " source " : "",
                      event.m_Source ? event.m_Source->GetName().c_str() : "");
    }
    const char* c_str() const { return m_Text; }
    char m_Text[160];
};

// The achievements entry's listener of profile events. It holds the entry
// weakly: the profile manager may keep it longer than the entry lives.
class CAchievementsProfileMonitor : public IProfileMonitor
{
public:
    explicit CAchievementsProfileMonitor(std::weak_ptr<CProject_Achievements> entry)
        : m_Entry(std::move(entry))
    {
    }

private:
    std::weak_ptr<CProject_Achievements> m_Entry;
};

void UnregisterMonitor(const std::shared_ptr<IProfileMonitor>& monitor)
{
    if (monitor && ProjectServices().m_RemoveProfileMonitor)
        ProjectServices().m_RemoveProfileMonitor(monitor);
}
} // namespace

uint32_t CAchievementContainer::NotifyAchievements(const SAchievementEvent&)
{
    return 0;
}

CProject_Achievements::CProject_Achievements() = default;

CProject_Achievements::~CProject_Achievements() = default;

void CProject_Achievements::OnCreate(bool loaded)
{
    CProject_Hierarchy::OnCreate(loaded);
    if (!loaded)
        StartProfileMonitor();
}

void CProject_Achievements::OnLoad()
{
    CProject_Hierarchy::OnLoad();
    const auto& config = ProjectServices().m_ConfigText;
    const std::string enabled = config ? config("AchievementsEnabled") : std::string();
    if (!enabled.empty())
        m_AchievementsEnabled = enabled == "1";
    StartProfileMonitor();
}

void CProject_Achievements::StartProfileMonitor()
{
    if (!IsActive())
        return;
    // A monitor of an earlier load leaves the profile manager first.
    UnregisterMonitor(m_ProfileMonitor);
    m_ProfileMonitor = std::make_shared<CAchievementsProfileMonitor>(
        std::static_pointer_cast<CProject_Achievements>(GetSelf()));
    if (ProjectServices().m_AddProfileMonitor)
        ProjectServices().m_AddProfileMonitor(m_ProfileMonitor);
}

void CProject_Achievements::Deinitialize(uint32_t reason)
{
    CProject_Hierarchy::Deinitialize(reason);
    UnregisterMonitor(m_ProfileMonitor);
    m_ProfileMonitor.reset();
}

void CProject_Achievements::Notify(const SAchievementEvent& event)
{
    ScopedLock lock(m_QueueLock);
    m_Queue.push_back(event);
}

size_t CProject_Achievements::GetQueueSize()
{
    ScopedLock lock(m_QueueLock);
    return m_Queue.size();
}

void CProject_Achievements::SyncWithActiveProfile()
{
    const auto& activeKey = ProjectServices().m_ActiveProfileKey;
    const std::string key = activeKey ? activeKey() : std::string();
    if (key == m_ProfileKey)
        return;
    if (!m_ProfileKey.empty())
        SaveAchievements();
    m_ProfileKey = key;
}

void CProject_Achievements::ProcessQueue()
{
    if (!IsActive())
        return;
    SyncWithActiveProfile();
    ScopedLock lock(m_QueueLock);
    // Without a profile's achievements loaded, events are dropped.
    if (m_ProfileKey.empty() || m_Queue.empty())
    {
        m_Queue.clear();
        return;
    }
    // The member's buffer is borrowed, so a container that runs the queue
    // again from inside a call works on a buffer of its own.
    std::vector<SAchievementEvent> working;
    working.swap(m_Working);
    bool saveWanted = false;
    bool repeatWanted = false;
    do
    {
        repeatWanted = false;
        if (working.empty())
            working.swap(m_Queue);
        else
            working.insert(working.end(), std::make_move_iterator(m_Queue.begin()),
                           std::make_move_iterator(m_Queue.end()));
        m_Queue.clear();
        // Delayed events first, each group in its order (nothing to move when
        // none is delayed).
        const auto delayed = [](const SAchievementEvent& event) { return event.m_Delayed; };
        if (std::any_of(working.begin(), working.end(), delayed))
            std::stable_partition(working.begin(), working.end(), delayed);
        m_HandledInPass = 0;
        BroadcastQueue(working, m_Queue, saveWanted, repeatWanted);
        // An unhandled event that keeps asking for a repeat would repeat the
        // passes forever: a pass that handled nothing ends them for this frame.
    } while (repeatWanted && m_HandledInPass > 0);
    // Events not offered yet wait behind the delayed ones.
    m_Queue.insert(m_Queue.end(), std::make_move_iterator(working.begin()),
                   std::make_move_iterator(working.end()));
    working.clear();
    m_Working.swap(working);
    if (saveWanted)
        SaveAchievements();
}

void CProject_Achievements::BroadcastQueue(std::vector<SAchievementEvent>& working,
                                           std::vector<SAchievementEvent>& delayed, bool& saveWanted,
                                           bool& repeatWanted)
{
    // The event texts are only made when the lines go somewhere.
    const bool logging = IsLogEnabled();
    size_t offered = 0;
    while (offered < working.size())
    {
        SAchievementEvent& event = working[offered++];
        if (!m_Container)
        {
            OX_LOG_ERROR("BroadcastQueue", 1,
                         "Achievements: Context is set, but container is invalid. Event was missed.");
            continue;
        }
        const uint32_t bits = m_Container->NotifyAchievements(event);
        if (bits & CAchievementContainer::kSaveWanted)
            saveWanted = true;
        if ((bits & (CAchievementContainer::kHandled | CAchievementContainer::kHandledToo)) == 0)
        {
            if (!event.m_Delayed && logging)
                OX_LOG_DEBUG("BroadcastQueue", 1, "Delaying %s", SEventText(event).c_str());
            event.m_Delayed = true;
            delayed.push_back(std::move(event));
        }
        else
        {
            ++m_HandledInPass;
            if (logging)
            {
                const SEventText text(event);
                if (event.m_Delayed)
                    OX_LOG_DEBUG("BroadcastQueue", 1, "Handling delayed %s", text.c_str());
                else
                    OX_LOG_DEBUG("BroadcastQueue", 1, "### Handling %s", text.c_str());
            }
        }
        if (bits & CAchievementContainer::kRepeatDelayed)
            repeatWanted = true;
        if (repeatWanted && !delayed.empty())
            break;
    }
    working.erase(working.begin(), working.begin() + static_cast<std::ptrdiff_t>(offered));
}

void CProject_Achievements::SaveAchievements()
{
    ++m_SaveCount;
}

void CProject_Achievements::Clear()
{
    if (!IsActive())
        return;
    OX_LOG_INFO("Clear", 0, "Clearing all achievements...");
    const auto& activeKey = ProjectServices().m_ActiveProfileKey;
    const std::string key = activeKey ? activeKey() : std::string();
    if (!key.empty())
        ClearProfileAchievements(key);
}

void CProject_Achievements::CompleteAll()
{
    if (!IsActive())
        return;
    SyncWithActiveProfile();
    if (m_Container)
        m_Container->CompleteAllAchievements();
}

std::string CProject_Achievements::GetAchievementFileName(const std::string& profileKey)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name;
    name.reserve(profileKey.size() * 2 + 4);
    for (char c : profileKey)
    {
        const auto byte = static_cast<unsigned char>(c);
        name.push_back(kHex[byte >> 4]);
        name.push_back(kHex[byte & 0x0F]);
    }
    return name + ".ach";
}

void CProject_Achievements::ClearProfileAchievements(const std::string& profileKey)
{
    // The file is named by the key in hex: a key from profile data can never
    // name a path outside the profiles folder.
    const auto& folderOf = ProjectServices().m_ProfilesFolder;
    const std::string folder = folderOf ? folderOf() : std::string();
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    path += GetAchievementFileName(profileKey);
    Util::DeleteFile(path);
    Util::DeleteFile(path + ".bak");
    if (profileKey == m_ProfileKey)
    {
        m_ProfileKey.clear();
        if (m_Hierarchy)
            m_Hierarchy->Clear(0);
    }
}
} // namespace ox
