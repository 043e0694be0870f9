// The project coming to life: the choice of the start-up hierarchy, showing
// it, the resource pass, the notice of a game-content change and the screen
// size the project starts with.

#include "HierarchyAndObjects/AchievementEvent.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/Walks.h"
#include "ProjectObjects/FastForwardController.h"
#include "ProjectObjects/GameLogicManager.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "ProjectObjects/TextIcons.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace ox
{
namespace
{
template <class T> std::shared_ptr<T> As(CHierarchyObject& object)
{
    return ostra_dynamic_cast<T>(std::static_pointer_cast<CRttiClass>(object.GetSelf()));
}

std::string JsonText(std::string_view key)
{
    const auto& json = ProjectServices().m_JsonString;
    return json ? json(key) : std::string();
}
} // namespace

std::shared_ptr<CHierarchy> CProject::LoadStartUpHierarchy()
{
    m_PostSwitchCountdown = 2.0f;
    const std::shared_ptr<CProject_Hierarchy> entry = GetStartUpHierarchyEntry();
    if (!entry)
    {
        return nullptr;
    }
    if (std::shared_ptr<CProject_GameContent> content = GetOwnerGameContent(entry))
    {
        // The content's maps are known only once the loading task is done.
        WaitForLoading();
        m_CurrentGameContent = content;
        content->LoadGame(false);
        m_GameLoaded = true;
    }
    else
    {
        // The main menu's resources are loaded once and given back, so that
        // the first showing finds them prepared.
        for (const auto& [menuEntry, record] : m_Maps)
        {
            if (!menuEntry || !record.m_Hierarchy)
                continue;
            if (menuEntry->GetName().find("MainMenu") != std::string::npos || menuEntry->IsMainMenu())
            {
                record.m_Hierarchy->LoadResources();
                record.m_Hierarchy->UnloadResources();
                break;
            }
        }
    }
    m_CurrentMapEntry = entry;
    if (!entry->GetFileName().empty())
    {
        if (const SMapRecord* record = FindMapRecord(entry.get()))
            SetCurrentMap(record->m_Hierarchy);
        else if (m_CurrentGameContent)
            SetCurrentMap(m_CurrentGameContent->FindHierarchyEntry(entry));
    }
    ShowStartUpMap(entry);
    // The map shown first is drawn at once: it needs its resources (the main
    // menu gave its prepared ones back above).
    if (m_CurrentMap && !m_CurrentMap->AreResourcesLoaded())
        m_CurrentMap->LoadResources();

    const SProjectServices& services = ProjectServices();
    if (services.m_RendererResourceCount)
        OX_LOG_INFO("LoadStartUpHierarchy", 1, "before load res %d", services.m_RendererResourceCount());
    if (m_StructureHierarchy)
        m_StructureHierarchy->LoadResources();
    // The project hierarchy stays loaded and shows the dialogs: a dialog moved
    // into its dialogs scene loads its drawables only when it has resources.
    if (CHierarchy* own = GetCHierarchy(); own && !own->AreResourcesLoaded())
        own->LoadResources();
    if (services.m_RendererResourceCount)
    {
        if (services.m_FreeUnusedRendererBuffers)
            services.m_FreeUnusedRendererBuffers();
        OX_LOG_INFO("LoadStartUpHierarchy", 1, "after load res %d", services.m_RendererResourceCount());
    }
    RefreshSwitchers();
    if (HierarchyServices().m_ResetInputState)
        HierarchyServices().m_ResetInputState();
    if (GetOwnerGameContent(entry))
        NotifyAchievementEvent(std::static_pointer_cast<CHierarchyObject>(GetSelf()), AE_ENTER, AC_LEVEL,
                               entry, -1.0f);
    if (m_StructureHierarchy)
        m_StructureHierarchy->EnterLocation();
    if (m_GameLogicManager)
        m_GameLogicManager->Refresh();
    if (services.m_ConsoleSetCurrentMap)
        services.m_ConsoleSetCurrentMap(m_CurrentMap);
    for (const std::shared_ptr<CProject_TypedHUD>& hud : GetTypedHUDs())
        hud->OnMapEntered(entry);
    return m_CurrentMap;
}

bool CProject::SetStartUpHierarchy(const std::string& name)
{
    std::shared_ptr<CProject_Hierarchy> found;
    walks::PreOrder(*this,
                    [&](CHierarchyObject& object)
                    {
                        std::shared_ptr<CProject_Hierarchy> entry = As<CProject_Hierarchy>(object);
                        // Entry by entry: "Cheat", else its name, else its absolute name.
                        if (entry && (entry->GetCheat() == name || entry->GetName() == name ||
                                      entry->GetNameAbsolute() == name))
                        {
                            found = entry;
                            return walks::Stop;
                        }
                        return walks::Continue;
                    });
    if (!found)
    {
        return false;
    }
    m_StartUpHierarchyRef = reference_ptr<CProject_Hierarchy>(found);
    m_StartUpOverridden = true;
    OX_LOG_INFO("SetStartUpHierarchy", 1, "Startup hierarchy changed to %s",
                found->GetNameAbsolute().c_str());
    return true;
}

void CProject::ApplyLoadInfoStartUp()
{
    const auto& loadInfoEntry = ProjectServices().m_LoadInfoStartUpEntry;
    std::shared_ptr<CHierarchyObject> object = loadInfoEntry ? loadInfoEntry() : nullptr;
    auto entry = ostra_dynamic_cast<CProject_Hierarchy>(std::static_pointer_cast<CRttiClass>(object));
    const std::string showPac = JsonText("showPAC");
    if (!entry || (showPac != "true" && showPac != "1"))
    {
        return;
    }
    m_StartUpHierarchyRef = reference_ptr<CProject_Hierarchy>(entry);
    m_StartUpOverridden = true;
    OX_LOG_INFO("LoadProject", 1, "Overwrite starting hierarchy");
}

void CProject::PassSalesModel()
{
    static constexpr const char* kKey = "json:SALES_MODEL";
    std::string model = JsonText(kKey);
    if (model.empty())
    {
        OX_LOG_ERROR("LoadProject", 1, "The JSON settings hold no \"%s\"; \"Full\" is used", kKey);
        model = "Full";
    }
    if (ProjectServices().m_SetFeaturePackValue)
        ProjectServices().m_SetFeaturePackValue("SalesModel", model.c_str());
}

void CProject::OnGameContentChanging(const std::shared_ptr<CProject_GameContent>& from,
                                     const std::shared_ptr<CProject_GameContent>& to)
{
    OX_LOG_INFO("OnGameContentChanging", 1, "Game content changing from %s to %s",
                from ? from->GetName().c_str() : "<NULL>", to ? to->GetName().c_str() : "<NULL>");
    if (ProjectServices().m_ResetMusicPlaylists)
        ProjectServices().m_ResetMusicPlaylists();
    if (m_FastForward)
        m_FastForward->SetGameContent(to);
}

void CProject::LoadResources()
{
    CHierarchyRoot::LoadResources();
    std::vector<std::weak_ptr<CProject_Hierarchy>> pending;
    pending.swap(m_MapsToReload);
    for (const auto& weak : pending)
    {
        if (std::shared_ptr<CHierarchy> hierarchy = FindHierarchyEntry(weak.lock()))
            hierarchy->LoadResources();
    }
}

void CProject::UnloadResources()
{
    CHierarchyRoot::UnloadResources();
    m_MapsToReload.clear();
    for (auto& [entry, record] : m_Maps)
    {
        if (!record.m_Hierarchy || !record.m_Hierarchy->AreResourcesLoaded())
            continue;
        m_MapsToReload.push_back(entry);
        record.m_Hierarchy->UnloadResources();
    }
}

void CProject::OnLoad()
{
    CHierarchyRoot::OnLoad();
    int width = 0;
    int height = 0;
    NativeResolutionSize(m_NativeResolution, width, height);
    m_GameAreaSize = vec2i{width, height};
}

vec2i CProject::GetCurrentScreenSize()
{
    const std::shared_ptr<CProject> project = GetCurrent();
    return project ? project->m_GameAreaSize : vec2i{1024, 768};
}

std::shared_ptr<CProject_TextIcons> CProject::GetTextIcons() const
{
    for (const CHierarchyObject* child : GetChildren())
    {
        if (auto icons = ostra_dynamic_cast<CProject_TextIcons>(
                std::static_pointer_cast<CRttiClass>(child->GetSelf())))
            return icons;
    }
    return nullptr;
}

bool CProject::IsCurrentEntryHOGame() const
{
    return m_CurrentMapEntry &&
           m_CurrentMapEntry->GetTypeInfoRaw() == CProject_HOGame::GetStaticTypeInfoRaw();
}
void CProject::ShowStartUpMap(const std::shared_ptr<CProject_Hierarchy>& entry)
{
    // The start-up kinds that show without a HUD: a plain hierarchy (the main
    // menu), a cut scene, a cut scene over a working thread, a landing page.
    static constexpr std::string_view kWithoutHUD[] = {
        "CProject_Hierarchy", "CProject_CutScene", "CProject_CutSceneWorkingThread", "CProject_LandingPage"};
    const std::string_view className = entry->GetClassName();
    const bool withoutHUD =
        std::find(std::begin(kWithoutHUD), std::end(kWithoutHUD), className) != std::end(kWithoutHUD);
    // The HUD belongs to the current game content; a map outside one has none.
    if (!withoutHUD && m_CurrentGameContent)
        AttachHUDToCurrentMap(true);
    if (m_CurrentMap)
        CreateCursorObject(m_CurrentMap);
}

void CProject::RefreshSwitchers()
{
    m_Switchers.clear();
    FindSwitchers();
}
} // namespace ox
