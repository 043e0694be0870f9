// Save preparation: before every save the game is brought, without input,
// fades or loads, to the map where the saved game will resume, following the
// switches that a cut-scene, a hidden-object game or a minigame would make.

#include "EntryTests.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "Profiler/Profiler.h"
#include "ProjectObjects/FastForwardController.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "Utilities/Log.h"

namespace ox
{
using namespace project;

namespace
{
// A closing save of a map outside the played content must not race the IO
// manager's loads of that content's files.
void WaitForIOIdleBeforeCloseSave()
{
    const SProjectServices& services = ProjectServices();
    if (services.m_WaitForIOIdle)
        services.m_WaitForIOIdle();
}

// Whether the save must not start in the current map but in the one the
// switch leads to.
bool MustFollow(const std::shared_ptr<CProject_Hierarchy>& current, const CProject::SPendingSwitch& record)
{
    if (HasClassName(current, "CProject_CutScene") || HasClassName(current, "CProject_HOGame") ||
        HasClassName(current, "CProject_MiniGame"))
        return true;
    if (HasClassName(current, "CProject_Location") && HasClassName(record.m_Target, "CProject_CutScene"))
        return true;
    return record.m_SwitchOnSave;
}
} // namespace

void CProject::FastForwardBeforeSaveGame(uint32_t bits)
{
    const bool finished = m_CurrentGameContent && m_CurrentGameContent->IsGameFinished();
    if (m_CurrentMap && m_StructureHierarchy && !finished)
    {
        const bool extrasReturn = IsInGameExtras(m_CurrentMapEntry) && m_ExtrasReturnTarget;
        if (IsInGameExtras(m_CurrentMapEntry) && m_ExtrasReturnEntry)
        {
            m_StructureHierarchy->LeaveLocation();
            RemoveCursorObject(m_CurrentMap);
            m_CurrentMapEntry = m_ExtrasReturnEntry;
            SetCurrentMap(FindHierarchyEntry(m_CurrentMapEntry));
            CreateCursorObject(m_CurrentMap);
            m_Switchers.clear();
            FindSwitchers();
            FadeIn();
            m_StructureHierarchy->EnterLocation();
            if (m_CurrentMap)
                m_CurrentMap->FastForward(bits | 3);
        }
        if (m_CurrentMap)
            PrepareSaveMap(bits, extrasReturn);
    }
    for (const std::shared_ptr<CProject_TypedHUD>& hud : GetTypedHUDs())
        hud->OnMapLeaving(m_CurrentMapEntry, m_CurrentMapEntry);
}

void CProject::PrepareSaveMap(uint32_t bits, bool extrasReturn)
{
    ProfileScope prepare("Prepare save");
    m_CurrentMap->FastForward(bits | 3);
    {
        ProfileScope leave("LeaveLocation");
        m_StructureHierarchy->LeaveLocation();
        m_CurrentMap->FastForward(bits | 5);
    }
    m_CurrentMap->UnloadResources();

    SPendingSwitch record;
    bool found = true;
    if (extrasReturn)
    {
        record.m_Target = m_ExtrasReturnTarget;
    }
    else
    {
        record.m_Target = m_PendingSwitch.m_Target;
        record.m_Switcher = m_PendingSwitch.m_Switcher;
        if (record.m_Switcher.expired() || !record.m_Target || !IsInGameContent(record.m_Target))
            found = FindActiveSwitcher(record, true, true);
    }
    // Maps can reactivate their switchers when entered: never follow more
    // switches than there are maps, or a cycle would hang every save.
    const size_t limit = CountMapEntries();
    size_t followed = 0;
    bool queueHandled = false;
    while (found && record.m_Target && MustFollow(m_CurrentMapEntry, record))
    {
        if (followed == limit)
        {
            OX_LOG_ERROR("FastForwardBeforeSaveGame", 1,
                         "Save: stopped after following %zu switches; the game is saved in %s", followed,
                         m_CurrentMapEntry ? m_CurrentMapEntry->GetName().c_str() : "");
            break;
        }
        const std::string fileName = record.m_Target->GetFileName();
        std::shared_ptr<CHierarchy> next =
            fileName.empty() ? m_CurrentMap : FindHierarchyEntry(record.m_Target);
        if (!next)
        {
            // Following would leave the game without a current map.
            OX_LOG_ERROR("FastForwardBeforeSaveGame", 1, "Save: %s has no map; the game is saved in %s",
                         record.m_Target->GetName().c_str(),
                         m_CurrentMapEntry ? m_CurrentMapEntry->GetName().c_str() : "");
            break;
        }
        ++followed;
        RemoveCursorObject(m_CurrentMap);
        m_CurrentMapEntry = record.m_Target;
        SetCurrentMap(next);
        CreateCursorObject(m_CurrentMap);
        m_Switchers.clear();
        if (!HasClassName(m_CurrentMapEntry, "CProject_CutScene"))
        {
            OX_LOG_INFO("FastForwardBeforeSaveGame", 1, "Save: next time game will start from %s",
                        fileName.c_str());
            AttachHUDToCurrentMap(true);
        }
        FindSwitchers();
        FadeIn();
        m_StructureHierarchy->EnterLocation();
        m_CurrentMap->FastForward(bits | 3);
        m_StructureHierarchy->LeaveLocation();
        m_CurrentMap->FastForward(bits | 5);
        if (m_AchievementsEntry)
            m_AchievementsEntry->ProcessQueue();
        record = SPendingSwitch{};
        found = FindActiveSwitcher(record, true, true);
        queueHandled = !found;
    }
    if (!queueHandled && m_AchievementsEntry)
        m_AchievementsEntry->ProcessQueue();
}

size_t CProject::CountMapEntries()
{
    CHierarchy* hierarchy = GetCHierarchy();
    auto entries = hierarchy ? hierarchy->FindObjects(CProject_Hierarchy::GetStaticTypeInfoRaw()) : nullptr;
    return entries ? entries->GetCount() : 0;
}

void CProject::SaveAndUnloadOnClose()
{
    const std::shared_ptr<CProject_Hierarchy> entry = m_CurrentMapEntry;
    if (entry && IsInGameContent(entry))
        NotifyAchievementEvent(Self(), AE_LEAVE, AC_LEVEL, entry, -1.0f);
    const bool loaded = m_GameLoaded || (m_CurrentGameContent && m_CurrentGameContent->IsGameLoaded());
    const bool saveOff = m_SaveDisabled || (m_CurrentGameContent && m_CurrentGameContent->IsSaveDisabled());
    const auto unload = [this]
    {
        if (m_CurrentGameContent)
            m_CurrentGameContent->UnloadGame(3);
    };
    if (entry && IsInGameContent(entry) && !saveOff)
    {
        if (!m_InBackground)
        {
            FastForwardBeforeSaveGame(0);
            DoSaveGameProgress(false, true);
        }
        unload();
        return;
    }
    if (entry && IsInGameExtras(entry) && loaded)
    {
        OX_LOG_WARNING("Close", 1, "Close Project from Shared map");
        RemoveTrigger("UpdateWorkingThread");
        WaitForIOIdleBeforeCloseSave();
        if (!saveOff)
        {
            FastForwardBeforeSaveGame(0);
            DoSaveGameProgress(false, true);
        }
        unload();
        return;
    }
    if (loaded && (!entry || !IsInGameContent(entry)))
    {
        RemoveTrigger("UpdateWorkingThread");
        WaitForIOIdleBeforeCloseSave();
        if (!saveOff && !m_InBackground)
            DoSaveGameProgress(false, true);
        unload();
        return;
    }
    if (saveOff && loaded)
        unload();
}

void CProject::SaveGameProgress(uint32_t flags)
{
    if (IsInGameContent(m_CurrentMapEntry))
    {
        FastForwardBeforeSaveGame(0);
        DoSaveGameProgress(false, (flags & kNoSaveCompletionPost) == 0);
    }
    if (ProjectServices().m_SaveProfiles && !m_Maps.empty())
        ProjectServices().m_SaveProfiles();
}

bool CProject::SaveGameProgressOnEnterBackground(uint32_t flags, bool force)
{
    bool saved = false;
    if (m_CurrentGameContent && IsInGameContent(m_CurrentMapEntry) && !m_SaveDisabled)
    {
        const uint32_t clock = m_CurrentGameContent->GetPlayedTime();
        const bool due = clock == 0 || static_cast<int64_t>(clock) - m_LastSaveClock > m_MinSaveInterval;
        if (due || force)
        {
            OX_LOG_INFO("SaveGameProgressOnEnterBackground", 1, "Save game progress.");
            FastForwardBeforeSaveGame(0);
            DoSaveGameProgress(false, (flags & kNoSaveCompletionPost) == 0);
            saved = true;
        }
        else
        {
            // The caller prepares the game for the next start itself.
            OX_LOG_WARNING(
                "SaveGameProgressOnEnterBackground", 0,
                "Skipping save game progress while entering background because there exists recent save");
        }
    }
    if (ProjectServices().m_SaveProfiles && !m_Maps.empty())
        ProjectServices().m_SaveProfiles();
    return saved;
}

bool CProject::StartPlayThrough(int32_t value)
{
    return m_FastForward && m_FastForward->Start(value);
}

bool CProject::StartPlayThroughSaving(int32_t value)
{
    return m_FastForward && m_FastForward->StartSaving(value);
}
} // namespace ox
