// The project going to the background and coming back: muting, remembering
// the permanent dialogs, the save preparation and save, and on return the
// map entered again with those dialogs restored. Also the event-tracking
// object of the HUD, the cursor outside the game area and the screen-size
// notice.

#include "EventReporter/EventReportingServices.h"
#include "EventReporter/EventTrackingSession.h"
#include "EventReporter/IEventTrackingService.h"
#include "GameObjects/Dialog.h"
#include "GameObjects/HUD.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectServices.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
void Call(const std::function<void()>& service)
{
    if (service)
        service();
}

// Priority of the project's cursor request while the pointer is outside.
constexpr int kOutsideCursorPriority = 18;
} // namespace

void CProject::EnterBackground(bool showMenu, bool saveProgress, bool forceSave)
{
    const SProjectServices& services = ProjectServices();
    m_InBackground = true;
    FireTrigger("OnEnterBackground");
    if (services.m_AddMuteSource)
        services.m_AddMuteSource(0.0f);

    m_PermanentDialogs.clear();
    if (m_CurrentMap)
    {
        std::vector<std::shared_ptr<CHierarchyObject>> shown;
        m_CurrentMap->GetOpenDialogsFrom("CDialog", false, shown);
        // From the top down, drop dialogs until the topmost one left is
        // permanent; a non-permanent one below it stays.
        size_t kept = shown.size();
        while (kept > 0)
        {
            auto dialog = std::dynamic_pointer_cast<CDialog>(shown[kept - 1]);
            if (!dialog || dialog->IsPermanentDialog())
                break;
            --kept;
        }
        for (size_t i = 0; i < kept; ++i)
            m_PermanentDialogs.push_back(std::dynamic_pointer_cast<CDialog>(shown[i]));
        OX_LOG_INFO("EnterBackground", 1, "Found %d active dialogs, %d permanent",
                    static_cast<int>(shown.size()), static_cast<int>(m_PermanentDialogs.size()));
    }

    if (showMenu && m_PermanentDialogs.empty())
    {
        ShowInGameMenuDialog(true);
        UpdateProject(0.0);
        RenderProject();
        ShowInGameMenuDialog(false);
        UpdateProject(0.0);
    }

    if (m_CurrentGameContent)
    {
        if (!saveProgress || !SaveGameProgressOnEnterBackground(0, forceSave))
            FastForwardBeforeSaveGame(16);
    }

    OX_LOG_INFO("EnterBackground", 0, "Commit event tracking Service");
    if (const std::shared_ptr<IEventTrackingService> tracking = GetEventTrackingService())
        tracking->Commit();
    Call(services.m_ReportEnteredBackground);
    if (services.m_FreeRendererResources)
        services.m_FreeRendererResources(true);
    Call(services.m_AudioEnterBackground);
    Call(services.m_RendererEnterBackground);
}

void CProject::EnterForeground(bool showMenu)
{
    const SProjectServices& services = ProjectServices();
    Call(services.m_RendererEnterForeground);
    Call(services.m_AudioEnterForeground);

    std::shared_ptr<CHierarchy> map = GetCurrentMap();
    if (map && m_StructureHierarchy)
    {
        map->LoadResources();
        m_StructureHierarchy->EnterLocation();
        std::shared_ptr<CHierarchy> host = map->GetDialogHost();
        if (host && host->GetTopDialog())
        {
            OX_LOG_INFO(
                "EnterForeground", 1,
                "EnterLocation event invoked Dialog! Skipping IngameMenu and other Persistent Dialogs!");
            showMenu = false;
            m_PermanentDialogs.clear();
        }
    }

    if (!m_PermanentDialogs.empty())
    {
        OX_LOG_INFO("EnterForeground", 1, "Restoring %d permanent dialogs",
                    static_cast<int>(m_PermanentDialogs.size()));
        for (size_t i = 0; i < m_PermanentDialogs.size(); ++i)
        {
            std::shared_ptr<CDialog> dialog = m_PermanentDialogs[i].lock();
            if (!dialog || !dialog->GetCHierarchy())
            {
                OX_LOG_ERROR("EnterForeground", 1, "Failed to restore %d! Aborting", static_cast<int>(i));
                break;
            }
            dialog->ShowDialog(map, 0.0f);
        }
    }
    if (const std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        hud->OnEnterForeground();
    if (showMenu && m_PermanentDialogs.empty())
        ShowInGameMenuDialog(true);
    m_PermanentDialogs.clear();
    if (services.m_RemoveMuteSource)
        services.m_RemoveMuteSource(0.5f);
    SetBackSwitchersTarget();
    Call(services.m_ReportEnteredForeground);
    m_InBackground = false;
}

void CProject::SetUpEventTracking(const std::shared_ptr<CHierarchy>& hud)
{
    if (!hud || !GetEventTrackingService())
        return;
    const std::shared_ptr<CHierarchyObjectCollection> sessions =
        hud->FindObjects(CEventTrackingSession::GetStaticTypeInfoRaw());
    if (sessions->GetCount() > 0)
        return;
    // The session goes under the one HUD; with none or several there is no
    // telling where it belongs.
    const std::shared_ptr<CHierarchyObjectCollection> huds = hud->FindObjects(CHUD::GetStaticTypeInfoRaw());
    if (huds->GetCount() == 1)
        hud->CreateObject("EventTrackingSession", "CEventTrackingSession", huds->GetObject(0));
}

void CProject::UpdateGameAreaCursor()
{
    const SProjectServices& services = ProjectServices();
    if (!services.m_PointerInGameArea)
        return;
    const bool inside = services.m_PointerInGameArea();
    if (inside == m_PointerInGameArea)
        return;
    m_PointerInGameArea = inside;
    if (!services.m_SetNamedCursor)
        return;
    if (inside)
        services.m_SetNamedCursor(kOutsideCursorPriority, std::string());
    else if (services.m_WindowMode && services.m_WindowMode() == 1)
        services.m_SetNamedCursor(kOutsideCursorPriority, "Default");
}

void CProject::ShowBadScreenSizeInfo()
{
    if (std::shared_ptr<CDialog> dialog = FindDialog("CInfoBadScreenSizeDialog"))
        dialog->ShowDialog(m_CurrentMap, 0.125f);
}
} // namespace ox
