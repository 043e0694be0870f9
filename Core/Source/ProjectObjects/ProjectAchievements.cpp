// The achievements entry's notification queue and user state: events queue
// under a lock, stamped with the play time, and reach the container once per
// frame, oldest first, with the events the container could not handle yet
// offered again ahead of newer ones. The state of the achievements belongs to
// one user at a time and is kept per user in the profiles folder.

#include "FileSystem/SafeFile.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "IO/IStream.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Platform/Platform.h"
#include "ProjectObjects/AchievementContainer.h"
#include "ProjectObjects/ProfileMonitor.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "Utilities/Log.h"
#include "Utilities/LogEnabled.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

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
        const int time = static_cast<int>(event.m_Value * 100.0f);
        std::snprintf(
            m_Text, sizeof(m_Text), "Game event %3d:%02d:%02d: event %d category %d attribute %d%s%s",
            time / 6000, (time / 100) % 60, time % 100, event.m_Event, event.m_Category, event.m_Attribute,
            event.m_Source ? " source " : "", event.m_Source ? event.m_Source->GetName().c_str() : "");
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

    void OnContentStarted(const std::string& profileKey, const std::string& content) override
    {
        if (const auto entry = m_Entry.lock())
            entry->OnContentStarted(profileKey, content);
    }
    void OnProfilesSaved() override
    {
        if (const auto entry = m_Entry.lock(); entry && entry->IsActive())
            entry->SaveUserState();
    }
    void OnProfileDeleted(const std::string& profileKey) override
    {
        if (const auto entry = m_Entry.lock())
            entry->OnProfileDeleted(profileKey);
    }
    void OnDifficultyChanged(const std::string&, int32_t) override
    {
        if (const auto entry = m_Entry.lock())
            entry->OnDifficultyChanged();
    }

private:
    std::weak_ptr<CProject_Achievements> m_Entry;
};

void UnregisterMonitor(const std::shared_ptr<IProfileMonitor>& monitor)
{
    if (monitor && ProjectServices().m_RemoveProfileMonitor)
        ProjectServices().m_RemoveProfileMonitor(monitor);
}

std::string ActiveProfileKey()
{
    const auto& activeKey = ProjectServices().m_ActiveProfileKey;
    return activeKey ? activeKey() : std::string();
}

// The profile manager's own profile, made when no player profile exists.
constexpr const char* kDefaultProfileKey = "__default";

// Larger state files are taken for damaged rather than read whole.
constexpr uint32_t kMaxStateFileSize = 64u << 20;

// The content's play time in seconds; 0 without a content.
float PlayedSeconds(const std::shared_ptr<CProject_GameContent>& content)
{
    return content ? static_cast<float>(static_cast<double>(content->GetPlayedTime()) * 0.001) : 0.0f;
}

// Lets go of an event's objects; an event that holds none is not written to.
void ReleaseEventObjects(SAchievementEvent& event)
{
    if (event.m_Source)
        event.m_Source.reset();
    if (event.m_Related)
        event.m_Related.reset();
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
    if (!loaded && IsActive())
    {
        StartProfileMonitor();
        ApplyNotificationPositions();
    }
}

void CProject_Achievements::OnLoad()
{
    CProject_Hierarchy::OnLoad();
    const auto& config = ProjectServices().m_ConfigText;
    const std::string enabled = config ? config("AchievementsEnabled") : std::string();
    if (!enabled.empty())
        m_AchievementsEnabled = enabled == "1";
    if (IsActive())
    {
        StartProfileMonitor();
        ApplyNotificationPositions();
    }
}

void CProject_Achievements::StartProfileMonitor()
{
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

bool CProject_Achievements::IsActive() const
{
    return m_AchievementsEnabled && AreAchievementsEnabled();
}

void CProject_Achievements::Notify(const SAchievementEvent& event)
{
    const SProjectServices& services = ProjectServices();
    if (services.m_ReportAchievementEvent)
        services.m_ReportAchievementEvent(event);
    if (!IsActive())
        return;
    const std::shared_ptr<CProject> project = GetOwnerProject();
    const std::shared_ptr<CProject_GameContent> content =
        project ? project->GetCurrentGameContent() : nullptr;
    if (content && !content->AreAchievementsAllowed())
        return;
    ScopedLock lock(m_QueueLock);
    SAchievementEvent* queued = nullptr;
    if (event.m_HasValue)
    {
        queued = &m_Queue.Push(event);
        m_QueueHasDelayed = m_QueueHasDelayed || event.m_Delayed;
    }
    else
    {
        if (!content)
            OX_LOG_WARNING("Notify", 0,
                           "Failed to get game content. Event time will be set to zero. This is acceptable "
                           "only for Enter Game event.");
        queued = &m_Queue.Push(event);
        queued->m_Value = PlayedSeconds(content);
        queued->m_HasValue = true;
        queued->m_Delayed = false;
    }
    if (!event.m_Delayed && IsLogEnabled())
        OX_LOG_DEBUG("Notify", 0, "%s", SEventText(*queued).c_str());
}

size_t CProject_Achievements::GetQueueSize()
{
    ScopedLock lock(m_QueueLock);
    return m_Queue.m_Count;
}

SAchievementEvent& CProject_Achievements::SEventSlots::Push(const SAchievementEvent& event)
{
    if (m_Count == m_Slots.size())
    {
        SAchievementEvent& added = m_Slots.emplace_back(event);
        ++m_Count;
        return added;
    }
    return m_Slots[m_Count++] = event;
}

SAchievementEvent& CProject_Achievements::SEventSlots::Push(SAchievementEvent&& event)
{
    if (m_Count == m_Slots.size())
    {
        SAchievementEvent& added = m_Slots.emplace_back(std::move(event));
        ++m_Count;
        return added;
    }
    return m_Slots[m_Count++] = std::move(event);
}

void CProject_Achievements::SEventSlots::Append(SEventSlots& other)
{
    // Moved-from events hold no references, so the other's slots stay clean.
    for (SAchievementEvent& event : other)
        Push(std::move(event));
    other.m_Count = 0;
}

void CProject_Achievements::SEventSlots::DropReleasedFront(size_t count)
{
    // The events that stay move to the front; the slots they leave end up
    // moved-from, the dropped ones were released by the caller.
    std::move(begin() + count, end(), begin());
    m_Count -= count;
}

void CProject_Achievements::SEventSlots::Clear()
{
    for (SAchievementEvent& event : *this)
        ReleaseEventObjects(event);
    m_Count = 0;
}

void CProject_Achievements::SyncWithActiveProfile()
{
    const std::string key = ActiveProfileKey();
    if (key == m_ProfileKey)
        return;
    if (!m_ProfileKey.empty())
        SaveUserState();
    m_ProfileKey = key;
    LoadUserState();
}

void CProject_Achievements::ProcessQueue()
{
    if (!IsActive())
        return;
    SyncWithActiveProfile();
    ScopedLock lock(m_QueueLock);
    // Without a profile's achievements loaded, events are dropped.
    if (m_ProfileKey.empty() || m_Queue.Empty())
    {
        m_Queue.Clear();
        return;
    }
    // The member's buffer is borrowed, so a container that runs the queue
    // again from inside a call works on a buffer of its own.
    SEventSlots working;
    std::swap(working, m_Working);
    bool saveWanted = false;
    bool repeatWanted = false;
    do
    {
        repeatWanted = false;
        // Events not offered yet after a repeat may be delayed ones; else only
        // the queue can hold any (most frames it holds none: no scan).
        const bool mayHoldDelayed = m_QueueHasDelayed || !working.Empty();
        m_QueueHasDelayed = false;
        if (working.Empty())
            std::swap(working, m_Queue);
        else
            working.Append(m_Queue);
        // Delayed events first, each group in its order (nothing to move when
        // none is delayed).
        const auto delayed = [](const SAchievementEvent& event) { return event.m_Delayed; };
        if (mayHoldDelayed && std::any_of(working.begin(), working.end(), delayed))
            std::stable_partition(working.begin(), working.end(), delayed);
        m_HandledInPass = 0;
        BroadcastQueue(working, m_Queue, saveWanted, repeatWanted);
        // An unhandled event that keeps asking for a repeat would repeat the
        // passes forever: a pass that handled nothing ends them for this frame.
    } while (repeatWanted && m_HandledInPass > 0);
    // Events not offered yet wait behind the delayed ones.
    m_QueueHasDelayed = m_QueueHasDelayed || !working.Empty();
    m_Queue.Append(working);
    std::swap(m_Working, working);
    if (saveWanted)
        SaveUserState();
}

void CProject_Achievements::BroadcastQueue(SEventSlots& working, SEventSlots& delayed, bool& saveWanted,
                                           bool& repeatWanted)
{
    // The event texts are only made when the lines go somewhere.
    const bool logging = IsLogEnabled();
    // Held for the pass, and the results kept locally: the container may
    // queue events or change the entry from inside its calls.
    const std::shared_ptr<CAchievementContainer> container = m_Container;
    // The working queue is the caller's own: nothing the container does
    // reaches it, so its buffer stays put for the pass.
    SAchievementEvent* const events = working.begin();
    const size_t count = working.m_Count;
    size_t offered = 0;
    size_t handled = 0;
    uint32_t allBits = 0;
    bool repeat = repeatWanted;
    while (offered < count)
    {
        SAchievementEvent& event = events[offered++];
        if (!container)
        {
            OX_LOG_ERROR("BroadcastQueue", 1,
                         "Achievements: Context is set, but container is invalid. Event was missed.");
            ReleaseEventObjects(event);
            continue;
        }
        const uint32_t bits = container->NotifyAchievements(event);
        allBits |= bits;
        if ((bits & (CAchievementContainer::kHandled | CAchievementContainer::kHandledToo)) == 0)
        {
            if (!event.m_Delayed && logging)
                OX_LOG_DEBUG("BroadcastQueue", 1, "Delaying %s", SEventText(event).c_str());
            event.m_Delayed = true;
            delayed.Push(std::move(event));
            m_QueueHasDelayed = true;
        }
        else
        {
            ++handled;
            if (logging)
            {
                const SEventText text(event);
                if (event.m_Delayed)
                    OX_LOG_DEBUG("BroadcastQueue", 1, "Handling delayed %s", text.c_str());
                else
                    OX_LOG_DEBUG("BroadcastQueue", 1, "### Handling %s", text.c_str());
            }
            // Released while the event is still in the cache (an event
            // without objects is not written to: most carry none).
            ReleaseEventObjects(event);
        }
        repeat = repeat || (bits & CAchievementContainer::kRepeatDelayed) != 0;
        if (repeat && !delayed.Empty())
            break;
    }
    m_HandledInPass += handled;
    saveWanted = saveWanted || (allBits & CAchievementContainer::kSaveWanted) != 0;
    repeatWanted = repeat;
    working.DropReleasedFront(offered);
}

void CProject_Achievements::Clear()
{
    if (!IsActive())
        return;
    OX_LOG_INFO("Clear", 0, "Clearing all achievements...");
    const std::string key = ActiveProfileKey();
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

std::string CProject_Achievements::GetAchievementPath(const std::string& profileKey)
{
    // The file is named by the key in hex: a key from profile data can never
    // name a path outside the profiles folder.
    const auto& folderOf = ProjectServices().m_ProfilesFolder;
    std::string path = folderOf ? folderOf() : std::string();
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    return path + GetAchievementFileName(profileKey);
}

void CProject_Achievements::ClearProfileAchievements(const std::string& profileKey)
{
    const std::string path = GetAchievementPath(profileKey);
    Util::DeleteFile(path);
    Util::DeleteFile(path + ".bak");
    if (profileKey == m_ProfileKey)
    {
        m_ProfileKey.clear();
        if (m_Hierarchy)
            m_Hierarchy->Clear(0);
    }
}

// ---- The user state -----------------------------------------------------------------------

void CProject_Achievements::SaveUserState()
{
    ++m_SaveCount;
    const std::shared_ptr<CProject> project = GetOwnerProject();
    if ((project && project->IsSaveDisabled()) || m_ProfileKey.empty() || !m_Container || !m_Hierarchy ||
        m_ProfileKey == kDefaultProfileKey)
        return;
    const std::string path = GetAchievementPath(m_ProfileKey);
    std::shared_ptr<MemoryStream> state = Util::CreateMemoryStream(path.c_str());
    if (!state || !m_Hierarchy->SaveToXmlStream(Util::CreateStreamWriter(state, false)))
    {
        OX_LOG_ERROR("SaveUserState", 0, "Failed to write the achievements of %s.", path.c_str());
        return;
    }
    // The new state replaces the file only once it reads back whole; the file
    // it replaces is the backup, so a failed write never costs both.
    const auto& backupsOn = ProjectServices().m_ProfileBackupsEnabled;
    const bool backups = !backupsOn || backupsOn();
    const uint32_t size = state->GetSize();
    const bool saved = SafeFile::Commit(path, backups ? path + ".bak" : std::string(),
                                        [&state, size](IStream& out)
                                        { return size == 0 || out.Write(state->GetData(), size) == size; });
    if (!saved)
        OX_LOG_ERROR("SaveUserState", 0, "Failed to save the achievements to %s; the previous file is kept.",
                     path.c_str());
    else if (!backups)
        Util::DeleteFile(path + ".bak");
}

bool CProject_Achievements::LoadStateFrom(IStream& in)
{
    const uint32_t size = in.GetSize();
    if (size == 0 || size > kMaxStateFileSize || !in.Seek(0, STREAM_SEEK_BEGIN))
        return false;
    std::shared_ptr<MemoryStream> bytes = Util::CreateMemoryStream(size, true, in.GetName().c_str());
    if (!bytes || !bytes->SetSize(size) || in.Read(bytes->GetData(), size) != size)
        return false;
    const std::shared_ptr<IXMLNode> document = LoadXMLNode(Util::CreateStreamReader(bytes, false));
    // A document that parses but does not load is as damaged as one that
    // does not parse: the next save would write the empty state over both.
    return document && m_Hierarchy->LoadFromNode(*document, true);
}

void CProject_Achievements::LoadUserState()
{
    if (m_ProfileKey.empty() || !m_Hierarchy)
        return;
    const std::string path = GetAchievementPath(m_ProfileKey);
    bool loaded = false;
    SafeFile::OpenIntact(path, path + ".bak",
                         [this, &loaded](IStream& in) { return loaded = LoadStateFrom(in); });
    if (!loaded)
    {
        ResetUserState();
        return;
    }
    if (m_KeepCompletedGlobal && m_Container)
        m_Container->OnUserStateLoaded();
}

void CProject_Achievements::ResetUserState()
{
    if (!m_Hierarchy)
        return;
    m_Hierarchy->Clear(0);
    if (!GetFileName().empty())
        m_Hierarchy->Load(GetFileName(), true);
    if (m_KeepCompletedGlobal && m_Container)
        m_Container->OnUserStateLoaded();
}

void CProject_Achievements::OnContentStarted(const std::string& profileKey, const std::string& content)
{
    if (IsActive() && m_Container && profileKey == ActiveProfileKey())
        m_Container->OnUserStartedContent(content);
}

void CProject_Achievements::OnProfileDeleted(const std::string& profileKey)
{
    if (IsActive())
        ClearProfileAchievements(profileKey);
}

void CProject_Achievements::OnDifficultyChanged()
{
    if (!IsActive())
        return;
    const std::shared_ptr<CProject> project = GetOwnerProject();
    SAchievementEvent event;
    event.m_Source = std::static_pointer_cast<CHierarchyObject>(GetSelf());
    event.m_Event = AE_CHANGE;
    event.m_Category = AC_DIFFICULTY;
    event.m_Attribute = AEA_NONE;
    event.m_Value = PlayedSeconds(project ? project->GetCurrentGameContent() : nullptr);
    event.m_HasValue = true;
    Notify(event);
}
} // namespace ox
