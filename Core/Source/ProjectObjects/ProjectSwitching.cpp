// Map switching: requests, the switcher the player activated, and the switch
// itself (leaving the old map, changing, loading or saving the game content,
// entering the new map, the achievement events and the back bookkeeping).

#include "EntryTests.h"
#include "FunctionInfo/Trigger.h"
#include "GameObjects/Dialog.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "Profiler/Profiler.h"
#include "ProjectObjects/FastForwardController.h"
#include "ProjectObjects/GameLogicManager.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "Utilities/Log.h"
#include "Widgets/HierarchySwitcher.h"
#include "Widgets/SwitcherKinds.h"

namespace ox
{
using namespace project;

namespace
{
// The chapter above the entry; empty when none.
std::shared_ptr<CProject_Chapter> ChapterAbove(const std::shared_ptr<CHierarchyObject>& entry)
{
    for (std::shared_ptr<CHierarchyObject> parent = entry ? entry->GetParent() : nullptr; parent;
         parent = parent->GetParent())
    {
        if (auto chapter = std::dynamic_pointer_cast<CProject_Chapter>(parent))
            return chapter;
    }
    return nullptr;
}

bool InsideDialog(const CHierarchyObject& object)
{
    for (CHierarchyObject* parent = object.GetParentRaw(); parent; parent = parent->GetParentRaw())
    {
        if (dynamic_cast<CDialog*>(parent))
            return true;
    }
    return false;
}

void HideAllDialogs(const std::shared_ptr<CHierarchy>& map)
{
    std::shared_ptr<CHierarchy> host = map ? map->GetDialogHost() : nullptr;
    if (host && host->GetOpenDialogCount() > 0)
        host->DoHideDialog(nullptr, false, 0.0f, true);
}
} // namespace

std::shared_ptr<CHierarchyObject> CProject::Self()
{
    return std::static_pointer_cast<CHierarchyObject>(GetSelf());
}

bool CProject::IsInGameExtras(const std::shared_ptr<CProject_Hierarchy>& entry)
{
    return entry && entry->CanEnterFromGame();
}

void CProject::SetFastForwardController(const std::shared_ptr<CFastForwardController>& controller)
{
    m_FastForward = controller;
}

bool CProject::IsPlayThroughRunning() const
{
    return m_FastForward && m_FastForward->IsRunning();
}

// ---- Requests -----------------------------------------------------------------------------

void CProject::RequestSwitch(const std::shared_ptr<CProject_Hierarchy>& entry, bool fade)
{
    if (!entry)
        return;
    m_RequestedTarget = reference_ptr<CProject_Hierarchy>(entry);
    m_RequestedTarget.ClearCache();
    m_RequestedTargetFade = fade;
}

void CProject::RequestEntry(const std::weak_ptr<CProject_Hierarchy>& entry)
{
    if (m_CurrentGameContent)
        return;
    m_RequestedEntry = entry;
    m_RequestedEntryPending = true;
}

void CProject::RequestCutSceneWorkingThread(const std::weak_ptr<CProject_CutSceneWorkingThread>& entry)
{
    if (IsWorkingThreadRunning())
        return;
    RequestSwitch(entry.lock(), false);
}

bool CProject::IsWorkingThreadRunning() const
{
    const std::shared_ptr<CTrigger> working =
        FindTrigger(FrameTriggerDef(m_WorkingThreadTriggerDef, "UpdateWorkingThread"));
    return working && working->GetConnectionCount() > 0;
}

void CProject::RequestMainMenu()
{
    if (!m_CurrentGameContent)
        return;
    m_CurrentGameContent->WaitForAsyncTask();
    HideAllDialogs(m_CurrentMap);
    m_GoToMainMenuRequested = true;
}

void CProject::HideMapDialogs()
{
    HideAllDialogs(GetCurrentMap());
}

bool CProject::TakeSwitchRequest()
{
    SPendingSwitch& pending = m_PendingSwitch;
    pending.m_FromCheat = false;
    if (std::shared_ptr<CProject_Hierarchy> target = m_RequestedTarget.lock())
    {
        pending.m_Switcher.reset();
        pending.m_Target = target;
        pending.m_Fade = m_RequestedTargetFade ? 1 : 0;
        m_RequestedTarget.Reset();
        return true;
    }
    if (std::shared_ptr<CProject_Hierarchy> target = m_CheatMapTarget.lock())
    {
        pending.m_Switcher.reset();
        pending.m_Target = target;
        pending.m_Fade = 0;
        pending.m_FromCheat = true;
        m_CheatMapTarget.Reset();
        return true;
    }
    if (m_GoToMainMenuRequested)
    {
        pending.m_Switcher.reset();
        m_CheatMapTarget.Reset();
        std::shared_ptr<CProject_Hierarchy> mainMenu = m_MainMenuEntry.lock();
        if (!mainMenu)
        {
            m_GoToMainMenuRequested = false;
            return false;
        }
        pending.m_Target = mainMenu;
        pending.m_Fade = 0;
        return true;
    }
    if (m_RequestedEntryPending)
    {
        pending.m_Switcher.reset();
        m_CheatMapTarget.Reset();
        m_RequestedEntryPending = false;
        std::shared_ptr<CProject_Hierarchy> entry = m_RequestedEntry.lock();
        if (!entry)
            return false;
        pending.m_Target = entry;
        pending.m_Fade = 0;
        return true;
    }
    if (m_CurrentMap && pending.m_Switcher.expired())
    {
        ProfileScope sample("GetActiveSwitcher");
        return FindActiveSwitcher(pending, false, true);
    }
    return false;
}

// ---- Switchers ----------------------------------------------------------------------------

bool CProject::FindActiveSwitcher(SPendingSwitch& record, bool requireGameContentTarget, bool deactivate)
{
    // No switch while a working thread is connected (and none without a
    // switcher, the frame's usual case, which needs no trigger look-up).
    if (m_Switchers.empty() || IsWorkingThreadRunning())
        return false;
    for (const auto& weak : m_Switchers)
    {
        std::shared_ptr<CHierarchySwitcher> switcher = weak.lock();
        if (!switcher || !switcher->IsActive())
            continue;
        record.m_SwitchOnSave = switcher->IsSwitchOnSaveAllowed();
        if (deactivate)
            switcher->SetActive(false);
        record.m_Switcher = switcher;
        record.m_Target = std::dynamic_pointer_cast<CProject_Hierarchy>(switcher->GetTarget());
        if (record.m_Target)
        {
            record.m_Fade = 0;
            if (!requireGameContentTarget || IsInGameContent(record.m_Target))
                return true;
            record.m_Target.reset();
            record.m_Switcher.reset();
            continue;
        }
        if (Is<CExitGameSwitcher>(switcher))
            return true;
        record.m_Switcher.reset();
    }
    return false;
}

void CProject::FindSwitchers()
{
    std::vector<std::shared_ptr<CHierarchyObject>> found;
    const CClassTypeInfo* type = CHierarchySwitcher::GetStaticTypeInfoRaw();
    const auto collect = [&](const std::shared_ptr<CHierarchy>& hierarchy)
    {
        if (!hierarchy)
            return;
        if (auto objects = hierarchy->FindObjects(type))
        {
            found.insert(found.end(), objects->GetObjects().begin(), objects->GetObjects().end());
        }
    };
    collect(m_StructureHierarchy);
    collect(m_CurrentMap);
    for (const std::shared_ptr<CProject_TypedHUD>& hud : GetTypedHUDs())
    {
        if (hud->IsActive())
            collect(FindHierarchyEntry(hud));
    }
    for (const std::shared_ptr<CHierarchyObject>& object : found)
    {
        auto switcher = std::dynamic_pointer_cast<CHierarchySwitcher>(object);
        m_Switchers.push_back(switcher);
        // A switch requested before the map was entered is dropped.
        if (switcher && switcher->IsActive())
            switcher->SetActive(false);
    }
}

void CProject::DoFindBackHierarchy()
{
    for (const auto& weak : m_Switchers)
    {
        std::shared_ptr<CHierarchySwitcher> switcher = weak.lock();
        if (!Is<CBackSwitcher>(switcher))
            continue;
        m_BackEntry = std::dynamic_pointer_cast<CProject_Hierarchy>(switcher->GetTarget());
        if (m_BackEntry)
        {
            OX_LOG_INFO("DoFindBackHierarchy", 1, "BackHierarchy: %s", m_BackEntry->GetName().c_str());
            return;
        }
    }
}

void CProject::SetBackSwitchersTarget()
{
    if (!m_BackEntry)
        DoFindBackHierarchy();
    if (!m_BackEntry)
        return;
    std::shared_ptr<CProject_Hierarchy> back = m_BackEntry;
    if (IsInGameExtras(m_CurrentMapEntry) && m_ExtrasBackEntry)
        back = m_ExtrasBackEntry;
    if (back == m_CurrentMapEntry)
        return;
    for (const auto& weak : m_Switchers)
    {
        std::shared_ptr<CHierarchySwitcher> switcher = weak.lock();
        if (Is<CBackSwitcher>(switcher))
            switcher->SetBackTarget(back);
    }
}

void CProject::QuitFromSwitcher()
{
    m_PendingSwitch.m_Switcher.reset();
    m_PendingSwitch.m_Target.reset();
    if (ProjectServices().m_PostQuit)
        ProjectServices().m_PostQuit();
}

// ---- Current map --------------------------------------------------------------------------

void CProject::SetCurrentMapEntry(const std::shared_ptr<CProject_Hierarchy>& entry)
{
    m_CurrentMapEntry = entry;
    SetCurrentMap(FindHierarchyEntry(entry));
    m_Switchers.clear();
    FindSwitchers();
}

void CProject::CreateCursorObject(const std::shared_ptr<CHierarchy>& map)
{
    std::shared_ptr<CHierarchyObject> scene = map ? FindTopScene2D(map) : nullptr;
    std::shared_ptr<CHierarchyObject> cursor =
        scene ? map->CreateObject("CCursorObject", "CCursorObject", scene) : nullptr;
    m_CursorObject = cursor;
    if (ProjectServices().m_SetCursorObject)
        ProjectServices().m_SetCursorObject(cursor);
}

void CProject::RemoveCursorObject(const std::shared_ptr<CHierarchy>& map)
{
    if (ProjectServices().m_DetachCursor)
        ProjectServices().m_DetachCursor();
    std::shared_ptr<CHierarchyObject> cursor = m_CursorObject.lock();
    if (cursor && map && cursor->GetCHierarchy() == map.get())
        map->RemoveObject(cursor);
    m_CursorObject.reset();
}

void CProject::UnloadCurrentGame(uint32_t mode)
{
    if (!m_GameLoaded)
        return;
    if (m_CurrentGameContent)
        m_CurrentGameContent->UnloadGame(mode);
    if (ProjectServices().m_SetActiveWidgetFilterMode)
        ProjectServices().m_SetActiveWidgetFilterMode(0);
    m_CurrentGameContent.reset();
    m_GameLoaded = false;
}

void CProject::AttachHUDToCurrentMap(bool loadWhenMissing)
{
    if (!m_CurrentGameContent || !m_CurrentMap)
        return;
    if (std::shared_ptr<CHierarchyObject> scene = m_CurrentGameContent->GetHUDScene())
    {
        CHierarchy* from = scene->GetCHierarchy();
        if (!from || from == m_CurrentMap.get())
            return;
        // The HUD travels with the player into every map entered.
        if (!from->MoveObjectToHierarchy(scene, m_CurrentMap->GetRoot()))
        {
            OX_LOG_ERROR("AttachHUDToCurrentMap", 1, "Failed to move the HUD into %s",
                         m_CurrentMap->GetName().c_str());
            return;
        }
        CProject_GameContent::MoveTopSceneLast(*m_CurrentMap);
        m_CurrentGameContent->UnloadHUD();
        return;
    }
    if (loadWhenMissing)
    {
        m_CurrentGameContent->DoLoadHUD();
        AttachHUDToCurrentMap(false);
    }
}

std::shared_ptr<CHierarchyObject> CProject::GetAchievements()
{
    return m_AchievementsEntry;
}

// ---- The switch ---------------------------------------------------------------------------

void CProject::FadeIn()
{
    PlayFader(0, m_CurrentMapEntry);
}

void CProject::DoSwitchMap()
{
    std::shared_ptr<CHierarchySwitcher> pendingSwitcher = m_PendingSwitch.m_Switcher.lock();
    if (pendingSwitcher && Is<CExitGameSwitcher>(pendingSwitcher))
    {
        QuitFromSwitcher();
        return;
    }
    CHierarchy* switcherHierarchy = pendingSwitcher ? pendingSwitcher->GetCHierarchy() : nullptr;
    const bool fromElsewhere = pendingSwitcher && !InsideDialog(*pendingSwitcher) &&
                               switcherHierarchy != m_CurrentMap.get() &&
                               switcherHierarchy != m_StructureHierarchy.get();
    // A switch without target (its exit-game switcher died) is dropped the
    // same way: the screen fades back in.
    if (fromElsewhere || !m_PendingSwitch.m_Target)
    {
        m_PendingSwitch.m_Switcher.reset();
        m_PendingSwitch.m_Target.reset();
        if (fromElsewhere)
        {
            OX_LOG_WARNING("DoSwitchMap", 0,
                           "Trying to switch map using switcher from different hierarchy (Switch ignored) . "
                           "Current location: %s",
                           m_CurrentMap ? m_CurrentMap->GetName().c_str() : "");
            OX_LOG_WARNING("DoSwitchMap", 0, "Switcher data. Name: %s ; Hierarchy: %s",
                           pendingSwitcher->GetNameAbsolute().c_str(),
                           switcherHierarchy ? switcherHierarchy->GetName().c_str() : "");
        }
        m_SwitchInProgress = false;
        FadeIn();
        return;
    }

    OX_LOG_INFO("DoSwitchMap", 2, "Starting switch map");
    Profiler::PushQuery("DoSwitchMap");
    std::shared_ptr<CHierarchySwitcher> switcher = pendingSwitcher;
    std::shared_ptr<CProject_Hierarchy> target = m_PendingSwitch.m_Target;
    m_PendingSwitch.m_Switcher.reset();
    m_PendingSwitch.m_Target.reset();
    // The switch is taken: nothing is chosen until the next request.
    m_PendingSwitch.m_Fade = 0;
    m_SwitchTargetIsMainMenu = target->IsMainMenu();
    if (target == m_MainMenuEntry.lock())
        m_GoToMainMenuRequested = false;
    m_RequestedEntryPending = false;
    m_ShowInGameMenuAfterFade = false;
    const bool forceNew = Is<CForceNewGameSwitcher>(switcher);
    const bool fromCheat = m_PendingSwitch.m_FromCheat;

    const std::shared_ptr<CProject_Hierarchy> previousEntry = m_CurrentMapEntry;
    const std::shared_ptr<CHierarchy> previousMap = m_CurrentMap;
    const std::shared_ptr<CProject_GameContent> previousContent = m_CurrentGameContent;
    LeaveCurrentMap(target);
    // The chapter of the switcher's target, even when a saved game sends the
    // player elsewhere.
    std::shared_ptr<CProject_Chapter> newChapter = IsInGameContent(target) ? ChapterAbove(target) : nullptr;
    if (previousEntry && IsInGameContent(previousEntry))
        NotifyAchievementEvent(Self(), AE_LEAVE, AC_LEVEL, previousEntry, -1.0f);
    if (m_CurrentChapter && m_CurrentChapter != newChapter)
    {
        NotifyAchievementEvent(Self(), AE_LEAVE, AC_CHAPTER, m_CurrentChapter, -1.0f);
        m_CurrentChapter.reset();
    }
    ChangeGameContent(target, switcher, forceNew, fromCheat);
    if (EnterNewMap(target, switcher, newChapter, previousMap))
        target->OnEnter(previousContent);
    else
        StayOnMap(previousEntry, previousMap);

    m_PostSwitchCountdown = 2.0f;
    Profiler::PopQuery();
    m_SwitchInProgress = false;
    OX_LOG_INFO("DoSwitchMap", 2, "Switch done!");
}

void CProject::LeaveCurrentMap(const std::shared_ptr<CProject_Hierarchy>& target)
{
    // Without a current map there is nothing to leave.
    if (!m_CurrentMap)
        return;
    {
        ProfileScope sample("Call FastForward");
        m_CurrentMap->FastForward(2);
    }
    if (m_StructureHierarchy)
    {
        ProfileScope sample("Call LeaveLocation");
        m_StructureHierarchy->LeaveLocation();
    }
    {
        ProfileScope sample("Call FastForward");
        m_CurrentMap->FastForward(4);
    }
    const SProjectServices& services = ProjectServices();
    if (services.m_ClearActiveWidgetFilter)
        services.m_ClearActiveWidgetFilter();
    m_CurrentMap->UnloadResources();
    if (services.m_FreeRendererResources)
        services.m_FreeRendererResources(false);
    RemoveCursorObject(m_CurrentMap);
    for (const std::shared_ptr<CProject_TypedHUD>& hud : GetTypedHUDs())
        hud->OnMapLeaving(m_CurrentMapEntry, target);
}

void CProject::ChangeGameContent(std::shared_ptr<CProject_Hierarchy>& target,
                                 const std::shared_ptr<CHierarchySwitcher>& switcher, bool forceNew,
                                 bool fromCheat)
{
    const std::shared_ptr<CProject_GameContent> owner = GetOwnerGameContent(target);
    const bool changes = owner != m_CurrentGameContent && !IsInGameExtras(target);
    if (changes && owner)
    {
        m_BackEntry.reset();
        if (m_CurrentGameContent)
        {
            m_CurrentGameContent->UnloadGame(2);
            if (ProjectServices().m_SetActiveWidgetFilterMode)
                ProjectServices().m_SetActiveWidgetFilterMode(0);
        }
        const std::shared_ptr<CProject_GameContent> previous = m_CurrentGameContent;
        m_CurrentGameContent = owner;
        OnGameContentChanging(previous, owner);
        if (!forceNew && !m_SaveDisabled && !fromCheat)
        {
            OX_LOG_INFO("DoSwitchMap", 1, "Load saves");
            std::shared_ptr<CProject_Hierarchy> saved = owner->LoadGame(true);
            m_GameLoaded = true;
            if (saved)
                target = saved;
        }
        else
        {
            owner->LoadGame(false);
            m_GameLoaded = true;
        }
        return;
    }
    if (changes)
    {
        if (Is<CProject_CutSceneWorkingThread>(target) && !m_SaveDisabled)
        {
            FastForwardBeforeSaveGame(0);
            DoSaveGameProgress(true, true);
        }
        else
        {
            OX_LOG_INFO("DoSwitchMap", 1, "Save saves");
            bool skip = false;
            if (m_FastForward)
            {
                skip = m_FastForward->IsAutomatic() && !m_FastForward->IsSavingMode();
                m_FastForward->OnGameContentLeft();
            }
            if (!m_SaveDisabled && !skip)
            {
                FastForwardBeforeSaveGame(0);
                DoSaveGameProgress(false, true);
            }
            UnloadCurrentGame(2);
        }
        m_BackEntry.reset();
        return;
    }
    if (!IsInGameContent(target) && !IsInGameExtras(target))
    {
        m_BackEntry.reset();
        return;
    }
    const bool targetExtras = IsInGameExtras(target);
    const bool currentExtras = IsInGameExtras(m_CurrentMapEntry);
    if (m_CurrentMapEntry && !m_CurrentMapEntry->IsForceNoBack() && IsInGameContent(m_CurrentMapEntry))
        m_BackEntry = m_CurrentMapEntry;
    if (targetExtras || currentExtras)
        m_ExtrasBackEntry = m_CurrentMapEntry;
    if (targetExtras && !currentExtras)
    {
        SPendingSwitch record;
        if (FindActiveSwitcher(record, true, false))
        {
            m_ExtrasBackEntry = record.m_Target;
            m_ExtrasReturnTarget = record.m_Target;
        }
        else
        {
            m_ExtrasReturnTarget.reset();
        }
        m_ExtrasReturnEntry = m_CurrentMapEntry;
    }
    if (IsInGameContent(m_CurrentMapEntry) && targetExtras && switcher)
        m_ReturnToInGameMenu = switcher->ReturnsToInGameMenu();
    if (IsInGameContent(target) && currentExtras && !Is<CProject_StrategyGuide>(m_CurrentMapEntry))
    {
        m_ShowInGameMenuAfterFade = m_ReturnToInGameMenu;
        if (ProjectServices().m_StopAllSounds)
            ProjectServices().m_StopAllSounds();
    }
}

bool CProject::EnterNewMap(const std::shared_ptr<CProject_Hierarchy>& target,
                           const std::shared_ptr<CHierarchySwitcher>& switcher,
                           const std::shared_ptr<CProject_Chapter>& newChapter,
                           const std::shared_ptr<CHierarchy>& previousMap)
{
    SetCurrentMap(nullptr);
    m_Switchers.clear();
    m_CurrentMapEntry = target;
    ReloadMapIfMarked(target);
    SetCurrentMap(FindHierarchyEntry(target));
    if (!m_CurrentMap)
    {
        OX_LOG_ERROR("DoSwitchMap", 1, "Next map not found");
        return false;
    }
    if (!HasClassName(target, "CProject_Hierarchy") && !HasClassName(target, "CProject_CutScene") &&
        IsInGameContent(target))
    {
        ProfileScope sample("Move HUD and InGameMenu");
        AttachHUDToCurrentMap(true);
    }
    for (const std::shared_ptr<CProject_TypedHUD>& hud : GetTypedHUDs())
        hud->OnMapEntered(m_CurrentMapEntry);
    CreateCursorObject(m_CurrentMap);
    if (!m_FastForward || !m_FastForward->SkipsResourceLoading())
    {
        ProfileScope sample("Call LoadRes");
        m_CurrentMap->LoadResources();
    }
    {
        ProfileScope sample("FindSwitchers");
        FindSwitchers();
        SetBackSwitchersTarget();
    }
    if (switcher && switcher->GetCHierarchy())
        switcher->FireTrigger("AfterEnterTarget");
    if (!m_SaveDisabled && m_AutoSaveDue && !IsPlayThroughRunning() && IsInGameContent(m_CurrentMapEntry) &&
        !IsInGameExtras(m_CurrentMapEntry) && !Is<CProject_CutScene>(m_CurrentMapEntry))
    {
        OX_LOG_INFO("DoSwitchMap", 2, "Auto save");
        // A failed save leaves the request standing for the next switch.
        DoSaveGameProgress(false, true);
    }
    if (newChapter && newChapter != m_CurrentChapter)
    {
        NotifyAchievementEvent(Self(), AE_ENTER, AC_CHAPTER, newChapter, -1.0f);
        m_CurrentChapter = newChapter;
    }
    if (m_CurrentMapEntry)
        NotifyAchievementEvent(Self(), AE_ENTER, AC_LEVEL, m_CurrentMapEntry, -1.0f);
    MarkMapForReload(m_CurrentMapEntry);
    {
        ProfileScope sample("Call EnterLocation");
        if (Is<CProject_LandingPage>(m_CurrentMapEntry) && ProjectServices().m_ReportMoreGamesShown)
            ProjectServices().m_ReportMoreGamesShown(previousMap ? previousMap->GetName() : std::string());
        if (m_StructureHierarchy)
            m_StructureHierarchy->EnterLocation();
        if (m_GameLogicManager)
            m_GameLogicManager->Refresh();
        if (m_FastForward)
            m_FastForward->OnMapEntered();
    }
    SetInputResetRequest(true);
    if (!switcher || !switcher->IsNoFade())
        FadeIn();
    if (ProjectServices().m_ConsoleSetCurrentMap)
        ProjectServices().m_ConsoleSetCurrentMap(m_CurrentMap);
    return true;
}

void CProject::StayOnMap(const std::shared_ptr<CProject_Hierarchy>& entry,
                         const std::shared_ptr<CHierarchy>& map)
{
    // The old map was left and unloaded: take it back, so that the player is
    // not left on a black screen without a map.
    m_CurrentMapEntry = entry;
    SetCurrentMap(map);
    if (!map)
        return;
    CreateCursorObject(map);
    map->LoadResources();
    FindSwitchers();
    if (m_StructureHierarchy)
        m_StructureHierarchy->EnterLocation();
    FadeIn();
}
} // namespace ox
