#include "ProjectObjects/ProjectEntries.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "ProjectDeclare.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "Widgets/BaseProgressBar.h"
#include "Widgets/HierarchySwitcher.h"

#include <algorithm>

namespace ox
{
using namespace project;

OX_RTTI_IMPLEMENT(CProject_Hierarchy, "CProject_Hierarchy", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_Location, "CProject_Location", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_Dialogs, "CProject_Dialogs", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_Zoom, "CProject_Zoom", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_StructureHierarchy, "CProject_StructureHierarchy", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_TypedHUD, "CProject_TypedHUD", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_Extras, "CProject_Extras", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_Achievements, "CProject_Achievements", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_CustomMap, "CProject_CustomMap", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_CutScene, "CProject_CutScene", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_CutSceneWorkingThread, "CProject_CutSceneWorkingThread", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_StrategyGuide, "CProject_StrategyGuide", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_Dashboard, "CProject_Dashboard", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_Diary, "CProject_Diary", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_HOGame, "CProject_HOGame", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_HUD, "CProject_HUD", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_InGameMenu, "CProject_InGameMenu", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_Items, "CProject_Items", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_LandingPage, "CProject_LandingPage", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_MiniGame, "CProject_MiniGame", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_Templates, "CProject_Templates", kProjectClass)

namespace
{
void AddDisableInGameMenu(const std::shared_ptr<CClassTypeInfo>& type, size_t flagsOffset, uint32_t mask)
{
    AddFlagBit(type, flagsOffset, "Customize", "Disable InGameMenu", mask);
}
} // namespace

// ---- CProject_Hierarchy -------------------------------------------------------------------

bool CProject_Hierarchy::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CProject_Hierarchy;
    type->AddField(OX_RTTI_FIELD(type, C, m_FileName, "", "Filename"))
        << FieldFlags{PFF_FILE} << FieldFileFilter{"VELL map (*.vellmap)"}
        << FieldDescription{"Hierarchy filename."};
    type->AddField(OX_RTTI_FIELD(type, C, m_Target, "", "Target"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Cheat, "", "Cheat"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ForceNoBack, "", "Force No Back"));
    type->AddField(OX_RTTI_FIELD(type, C, m_IsMainMenu, "", "Is Main Menu"));
    type->AddField(OX_RTTI_FIELD(type, C, m_NoResGroup, "", "No Res Group"));
    type->AddField(
        OX_RTTI_FIELD(type, C, m_BackSwitchToMainMenu, "Hardware Buttons", "Back: Switch To Main Menu"));
    type->AddField(OX_RTTI_FIELD(type, C, m_BackExitGame, "Hardware Buttons", "Back: Exit Game"));
    OX_PROJECT_FIELD(type, C, m_CEOnly, "Editor Only", "CE_Only", PFF_HIDDEN);
    return true;
}

CProject_Hierarchy::CProject_Hierarchy() = default;

CProject_Hierarchy::~CProject_Hierarchy() = default;

std::shared_ptr<CProject> CProject_Hierarchy::GetOwnerProject() const
{
    CHierarchy* hierarchy = GetCHierarchy();
    CHierarchyObject* root = hierarchy ? hierarchy->GetRootRaw() : nullptr;
    if (!root || root->GetTypeInfoRaw() != CProject::GetStaticTypeInfoRaw())
    {
        return nullptr;
    }
    return std::static_pointer_cast<CProject>(root->GetSelf());
}

void CProject_Hierarchy::OnEnter(const std::shared_ptr<CProject_GameContent>&) {}

bool CProject_Hierarchy::HandleBackButton(bool)
{
    return false;
}

// ---- Entry classes ------------------------------------------------------------------------

bool CProject_Location::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CProject_Location, m_ZoomRoot, "", "Zoom Root"));
    AddDisableInGameMenu(type, offsetof(CProject_Location, m_BoolFields), kDisableInGameMenuFlag);
    return true;
}

CProject_Location::CProject_Location() = default;

CProject_Location::~CProject_Location() = default;

bool CProject_Dialogs::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    OX_PROJECT_FIELD(type, CProject_Dialogs, m_ContentType, "", "Content Type", PFF_LIST);
    type->AddField(
        OX_RTTI_FIELD(type, CProject_Dialogs, m_AllowDialogsOverlapping, "", "Allow Dialogs Overlapping"));
    return true;
}

bool CProject_Zoom::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CProject_Zoom, m_UseOwnResGroup, "", "Use Own Res Group"));
    return true;
}

bool CProject_StructureHierarchy::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CProject_StructureHierarchy, m_CurrentHierarchyBinder, "",
                                 "Current Hierarchy Binder"));
    return true;
}

CProject_StructureHierarchy::CProject_StructureHierarchy() = default;

CProject_StructureHierarchy::~CProject_StructureHierarchy() = default;

std::shared_ptr<CHierarchyBinder> CProject_StructureHierarchy::GetCurrentHierarchyBinder() const
{
    return m_CurrentHierarchyBinder.lock();
}

bool CProject_TypedHUD::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CProject_TypedHUD, m_HierarchyBinder, "Binding", "Hierarchy Binder"));
    OX_PROJECT_FIELD(type, CProject_TypedHUD, m_LocationTypes, "Binding", "Location Types", PFF_LIST);
    return true;
}

CProject_TypedHUD::CProject_TypedHUD() = default;

CProject_TypedHUD::~CProject_TypedHUD() = default;

bool CProject_TypedHUD::ServesLocation(const std::shared_ptr<CProject_Hierarchy>& entry) const
{
    if (!entry)
    {
        return false;
    }
    const std::string_view className = entry->GetClassName();
    return std::any_of(m_LocationTypes.begin(), m_LocationTypes.end(),
                       [&](const std::string& type) { return type == className; });
}

void CProject_TypedHUD::OnMapEntered(const std::shared_ptr<CProject_Hierarchy>& entry)
{
    const std::shared_ptr<CProject> project = GetOwnerProject();
    if (!project)
    {
        return;
    }
    auto self = std::static_pointer_cast<CProject_Hierarchy>(GetSelf());
    const std::shared_ptr<CProject_GameContent> content = CProject::GetOwnerGameContent(self);
    if (content && CProject::GetOwnerGameContent(entry) != content)
    {
        return;
    }
    const std::shared_ptr<CHierarchy> hierarchy = project->FindHierarchyEntry(self);
    const std::shared_ptr<CHierarchyBinder> binder = m_HierarchyBinder.lock();
    if (!hierarchy || !binder || !ServesLocation(entry))
    {
        return;
    }
    binder->BindHierarchy(hierarchy);
    hierarchy->LoadResources();
    m_Active = true;
}

void CProject_TypedHUD::OnMapLeaving(const std::shared_ptr<CProject_Hierarchy>&,
                                     const std::shared_ptr<CProject_Hierarchy>& next)
{
    const std::shared_ptr<CProject> project = GetOwnerProject();
    if (!project)
    {
        return;
    }
    auto self = std::static_pointer_cast<CProject_Hierarchy>(GetSelf());
    const std::shared_ptr<CHierarchy> hierarchy = project->FindHierarchyEntry(self);
    const std::shared_ptr<CHierarchyBinder> binder = m_HierarchyBinder.lock();
    if (!hierarchy || !binder)
    {
        return;
    }
    const std::shared_ptr<CProject_GameContent> content = CProject::GetOwnerGameContent(self);
    const bool bound = binder->GetBoundHierarchy() == std::static_pointer_cast<IHierarchy>(hierarchy);
    const bool otherContent = content && CProject::GetOwnerGameContent(next) != content;
    if ((bound && !ServesLocation(next)) || otherContent)
    {
        binder->ReleaseBoundHierarchy(hierarchy);
        m_Active = false;
    }
}

void CProject_TypedHUD::OnLoad()
{
    CProject_Hierarchy::OnLoad();
    if (IsHierarchyFlagSet())
    {
        return;
    }
    if (std::shared_ptr<CProject> project = GetOwnerProject())
        project->RegisterTypedHUD(std::static_pointer_cast<CProject_TypedHUD>(GetSelf()));
}

void CProject_TypedHUD::Deinitialize(uint32_t reason)
{
    if (std::shared_ptr<CProject> project = GetOwnerProject())
        project->RemoveSwitchListener(this);
    CProject_Hierarchy::Deinitialize(reason);
}

bool CProject_Extras::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CProject_Extras;
    type->AddField(OX_RTTI_FIELD(type, C, m_CanEnterFromGame, "", "Can enter from game"));
    type->AddField(
        OX_RTTI_FIELD(type, C, m_BackInGameSwitcher, "Hardware Buttons", "Back: In Game Switcher"));
    type->AddField(
        OX_RTTI_FIELD(type, C, m_BackMainMenuSwitcher, "Hardware Buttons", "Back: Main Menu Switcher"));
    return true;
}

CProject_Extras::CProject_Extras() = default;

bool CProject_Extras::HandleBackButton(bool queryOnly)
{
    const std::shared_ptr<CProject> project = GetOwnerProject();
    if (!project)
    {
        return false;
    }
    const std::shared_ptr<CHierarchySwitcher> switcher =
        project->GetCurrentGameContent() ? m_BackInGameSwitcher.lock() : m_BackMainMenuSwitcher.lock();
    if (!switcher)
    {
        return false;
    }
    if (!queryOnly)
        switcher->SwitchToTarget();
    return true;
}

CProject_Extras::~CProject_Extras() = default;

bool CProject_Achievements::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CProject_Achievements;
    OX_PROJECT_FIELD(type, C, m_PrimaryType, "", "Primary Type", PFF_LIST);
    type->AddField(OX_RTTI_FIELD(type, C, m_KeepCompletedGlobal, "", "Keep Completed Global"));
    type->AddField(OX_RTTI_FIELD(type, C, m_EnableInStandardContent, "", "Enable in Standard Content"));
    type->AddField(OX_RTTI_FIELD(type, C, m_EnableCollectiblesInSE, "", "Enable Collectibles in SE Build"));
    AddObjectList(type, "", "Notification Positions")
        << FieldDescription{"Where native achievement notification should be presented."};
    return true;
}

void CProject_Achievements::OnPropertyChange(const CClassField& field)
{
    if (AreAchievementsEnabled() && field.GetName() == "Primary Type")
    {
        // The state in memory belongs to the previous type: stored there, it
        // is read again for the same user under the new one.
        const int32_t newType = m_PrimaryType;
        m_PrimaryType = m_PreviousPrimaryType;
        SaveUserState();
        m_ProfileKey.clear();
        m_PrimaryType = newType;
        m_PreviousPrimaryType = newType;
        SyncWithActiveProfile();
    }
    else if (IsActive() && field.GetName() == "Notification Positions")
        ApplyNotificationPositions();
    CProject_Hierarchy::OnPropertyChange(field);
}

bool CProject_Achievements::AreAchievementsEnabled() const
{
    if (!m_Enabled)
    {
        return false;
    }
    const std::shared_ptr<CProject> project = GetOwnerProject();
    return (project && project->IsCollectorsEdition()) || m_EnableInStandardContent;
}

bool CProject_CustomMap::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddTriggerDef(MakeTriggerDef<void()>("OnLoad"));
    return true;
}

bool CProject_CutSceneWorkingThread::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CProject_CutSceneWorkingThread;
    OX_PROJECT_FIELD(type, C, m_JobType, "", "Job Type", PFF_LIST);
    OX_PROJECT_FIELD(type, C, m_Content, "", "Content", PFF_HIDDEN);
    type->AddField(OX_RTTI_FIELD(type, C, m_ProgressBar, "", "Progress bar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ForceGoToMapAfterLoad, "", "Force Go To Map After Load"));
    AddDisableInGameMenu(type, offsetof(C, m_BoolFields), kDisableInGameMenuFlag);
    // Actions fired when the job completes.
    AddObjectList(type, "", "OnJobCompleted");
    type->AddFunction(MakeFunctionDef("NotifyJobCompleted", &C::NotifyJobCompleted));
    return true;
}

CProject_CutSceneWorkingThread::CProject_CutSceneWorkingThread() = default;

CProject_CutSceneWorkingThread::~CProject_CutSceneWorkingThread() = default;

// ---- CProject_Dashboard ------------------------------------------------------------------

CProject_Dashboard::CProject_Dashboard() = default;

CProject_Dashboard::~CProject_Dashboard() = default;

void CProject_Dashboard::OnCreate(bool loaded)
{
    CProject_Hierarchy::OnCreate(loaded);
    if (!loaded)
        BindShowMainMenu();
}

void CProject_Dashboard::OnLoad()
{
    CProject_Hierarchy::OnLoad();
    BindShowMainMenu();
}

void CProject_Dashboard::BindShowMainMenu()
{
    // Bound weakly: the service may outlive the entry.
    std::weak_ptr<CProject_Dashboard> weak = std::static_pointer_cast<CProject_Dashboard>(GetSelf());
    m_ShowMainMenuCallback = [weak]
    {
        const std::shared_ptr<CProject_Dashboard> self = weak.lock();
        if (!self)
            return;
        if (const std::shared_ptr<CProject> project = self->GetOwnerProject())
            project->RequestMainMenu();
    };
    if (ProjectServices().m_SetDashboardShowMainMenu)
        ProjectServices().m_SetDashboardShowMainMenu(m_ShowMainMenuCallback);
}

void CProject_Dashboard::Deinitialize(uint32_t reason)
{
    CProject_Hierarchy::Deinitialize(reason);
    if (ProjectServices().m_SetDashboardShowMainMenu)
        ProjectServices().m_SetDashboardShowMainMenu({});
}

OX_PROJECT_DECLARES_NOTHING(CProject_CutScene)
OX_PROJECT_DECLARES_NOTHING(CProject_StrategyGuide)
OX_PROJECT_DECLARES_NOTHING(CProject_Dashboard)
OX_PROJECT_DECLARES_NOTHING(CProject_Diary)
OX_PROJECT_DECLARES_NOTHING(CProject_HOGame)
OX_PROJECT_DECLARES_NOTHING(CProject_HUD)
OX_PROJECT_DECLARES_NOTHING(CProject_InGameMenu)
OX_PROJECT_DECLARES_NOTHING(CProject_Items)
OX_PROJECT_DECLARES_NOTHING(CProject_LandingPage)
OX_PROJECT_DECLARES_NOTHING(CProject_MiniGame)
OX_PROJECT_DECLARES_NOTHING(CProject_Templates)
} // namespace ox
