#include "ProjectObjects/Project.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Objects/Scenario.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "Profiler/Profiler.h"
#include "ProjectDeclare.h"
#include "ProjectObjects/DifficultySettings.h"
#include "ProjectObjects/FastForwardController.h"
#include "ProjectObjects/GameLogicManager.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "ProjectObjects/ProjectSettings.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "Threading/IAsyncTask.h"
#include "Threading/MainThreadWait.h"
#include "Threading/Thread.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "Widgets/SaveIndicator.h"

#include <algorithm>
#include <array>

namespace ox
{
using namespace project;

OX_RTTI_IMPLEMENT(CProject, "CProject", kProjectClass | kDataClass | kRootClass)

namespace
{
std::weak_ptr<CProject> s_Current;
// Only compared with a live project's address (IsCurrent), never followed.
const CProject* s_CurrentAddress = nullptr;
// The Insert key of the desktop input source: the project listens for it.
constexpr int kInsertKey = 22;

std::string ConfigText(std::string_view key)
{
    const auto& config = ProjectServices().m_ConfigText;
    return config ? config(key) : std::string();
}

std::string JsonString(const std::string& key)
{
    const SProjectServices& services = ProjectServices();
    return services.m_JsonString ? services.m_JsonString(key) : std::string();
}

// Cheat functions are offered by the project's cheat handling.
constexpr uint32_t kCheatFunction = 0x10000;
} // namespace

bool CProject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CProject;
    type->AddField(OX_RTTI_FIELD(type, C, m_StructureHierarchyRef, "", "Structure Hierarchy"));
    type->AddField(OX_RTTI_FIELD(type, C, m_StartUpHierarchyRef, "", "StartUp Hierarchy"));
    OX_PROJECT_FIELD(type, C, m_IsCE, "", "is_ce", PFF_HIDDEN);
    OX_PROJECT_FIELD(type, C, m_Survey, "", "Survey", PFF_HIDDEN);
    OX_PROJECT_FIELD(type, C, m_SurveyUrlKey, "", "Survey URL Key", PFF_HIDDEN);
    OX_PROJECT_FIELD(type, C, m_NativeResolution, "", "Native Resolution", PFF_LIST);
    type->AddField(OX_RTTI_FIELD(type, C, m_MinClipAspect, "", "Min Clip Aspect")) << FieldPrecision{5};
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxStretchAspect, "", "Max Stretch Aspect")) << FieldPrecision{5};
    type->AddField(OX_RTTI_FIELD(type, C, m_GameName, "", "Game name"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CompanyName, "", "Company name"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Version, "", "Version"));
    type->AddField(OX_RTTI_FIELD(type, C, m_OverrideSceneDeformation, "", "Override Scene Deformation"));
    OX_PROJECT_FIELD(type, C, m_AutoLoginCredentials, "", "Auto-Login Credentials", PFF_LIST);
    OX_PROJECT_FIELD(type, C, m_InGameMenuClassName, "", "In Game Menu Class Name", PFF_LIST);
    type->AddField(OX_RTTI_FIELD(type, C, m_ScreenScrollSpeed, "", "Screen scroll speed"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CheatProfileName, "", "Cheat Profile Name"));
    type->AddField(OX_RTTI_FIELD(type, C, m_CreateProfileAutomatically, "", "Create Profile Automatically"));
    OX_PROJECT_FIELD(type, C, m_DefaultProfileName, "", "Default Profile Name", PFF_TEXT);
    type->AddField(OX_RTTI_FIELD(type, C, m_DefaultSoundVolume, "", "Default sound volume"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxBlueprintInstructionsPerFrame, "",
                                 "Max Blueprint Instructions Per Frame"));
    type->AddField(OX_RTTI_FIELD(type, C, m_UseDepthBuffer, "Rendering Options", "Use Depth Buffer"));
    OX_PROJECT_FIELD(type, C, m_RequiredMinimumShaderModel, "Rendering Options",
                     "Required Minimum Shader Model", PFF_LIST);

    type->AddFunction(MakeFunctionDef("QueryRenderToBitmap", &C::QueryRenderToBitmap));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnFocusLost"));
    type->AddTriggerDef(MakeTriggerDef<void(const vec2i&)>("OnWindowChanged"));
    for (const char* trigger :
         {"OnShowInGameMenu", "OnLoadingThreadDone", "OnSavingThreadDone", "OnOpenDialog", "SwitchMap",
          "OnShowDialog", "OnHideDialog", "OnEnterBackground"})
        type->AddTriggerDef(MakeTriggerDef<void()>(trigger));
    type->AddFunction(MakeFunctionDef("NotifyOnFadeOutEnd", &C::NotifyOnFadeOutEnd));
    type->AddFunction(MakeFunctionDef("OnInGameMenuDialogHide", &C::OnInGameMenuDialogHide));
    type->AddFunction(MakeFunctionDef("SwitchToMapByCheat", &C::SwitchToMapByCheat, kCheatFunction));
    type->AddFunction(MakeFunctionDef("DoSwitchMap", &C::DoSwitchMap));
    type->AddFunction(MakeFunctionDef("OnAsyncSaveComplete", &C::OnAsyncSaveComplete));
    type->AddTriggerDef(MakeTriggerDef<void()>("UpdateWorkingThread"));
    type->AddTriggerDef(MakeTriggerDef<void(EFastForwardStopReason::TYPE)>("FastForwardStopped"));

    OX_PROJECT_FIELD(type, C, m_EnableEventReporting, "Event Reporting", "Enable Event Reporting",
                     PFF_HIDDEN);
    OX_PROJECT_FIELD(type, C, m_TrackedUsers, "Event Reporting", "Tracked Users", PFF_HIDDEN);
    OX_PROJECT_FIELD(type, C, m_ReportingPeriodLow, "Event Reporting", "Reporting Period Low", PFF_HIDDEN);
    OX_PROJECT_FIELD(type, C, m_ReportingPeriodHigh, "Event Reporting", "Reporting Period High", PFF_HIDDEN);
    OX_PROJECT_FIELD(type, C, m_ReportingAppId, "Event Reporting", "Reporting App ID", PFF_HIDDEN);
    OX_PROJECT_FIELD(type, C, m_ExternReferences, "", "Extern References", PFF_HIDDEN);
    type->AddField(OX_RTTI_FIELD(type, C, m_SaveIndicatorRef, "", "Save Indicator"));
    return true;
}

CProject::CProject() = default;

CProject::~CProject() = default;

std::shared_ptr<CProject> CProject::GetCurrent()
{
    return s_Current.lock();
}

bool CProject::IsCurrent() const
{
    return s_CurrentAddress == this && !s_Current.expired();
}

void CProject::SetCurrent(const std::shared_ptr<CProject>& project)
{
    s_Current = project;
    s_CurrentAddress = project.get();
    HierarchyServices().m_CurrentProject = []() -> std::shared_ptr<CHierarchyObject> { return GetCurrent(); };
}

void CProject::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyRoot::Initialize(hierarchy);
    auto self = std::static_pointer_cast<CProject>(GetSelf());
    SetCurrent(self);
    // Game progress is saved and loaded only when the configuration asks for
    // it with a non-zero "USE_SAVE".
    int32_t useSave = 0;
    if (HierarchyServices().m_CoreExists && !Util::TryParseInt(ConfigText("USE_SAVE"), useSave))
        useSave = 0;
    m_SaveDisabled = useSave == 0;
    if (!hierarchy)
    {
        return;
    }
    hierarchy->SetOwner(self);
    if (hierarchy->IsEditMode())
    {
        return;
    }
    if (ProjectServices().m_AttachToProfileManager)
        ProjectServices().m_AttachToProfileManager(self);
    m_GameLogicManager = std::make_shared<CGameLogicManager>();
}

void CProject::Deinitialize(uint32_t reason)
{
    if (ProjectServices().m_RemoveKeyboardListener)
        ProjectServices().m_RemoveKeyboardListener(std::static_pointer_cast<CHierarchyObject>(GetSelf()),
                                                   kInsertKey);
    m_FastForward.reset();
    m_GameLogicManager.reset();
    CHierarchyObject::Deinitialize(reason);
}

std::shared_ptr<CFastForwardController> CProject::GetFastForwardController()
{
    CHierarchy* hierarchy = GetCHierarchy();
    if (!m_FastForward && hierarchy && !hierarchy->IsEditMode())
    {
        m_FastForward = std::make_shared<CFastForwardController>();
        m_FastForward->Initialize(std::static_pointer_cast<CProject>(GetSelf()));
    }
    return m_FastForward;
}

bool CProject::FastForward(int32_t request)
{
    const std::shared_ptr<CFastForwardController> controller = GetFastForwardController();
    return controller && controller->FastForward(request);
}

bool CProject::IsFastForwarding() const
{
    return m_FastForward && m_FastForward->IsFastForwarding();
}

float CProject::GetFaderDuration(int direction, int kind) const
{
    constexpr float kNoFaderDuration = 0.5f;
    const std::shared_ptr<CFaderScenario> fader = GetFader(direction, kind);
    return fader ? fader->ComputeDuration() : kNoFaderDuration;
}

std::shared_ptr<CProject> CProject::GetOwnerProjectOf(const CHierarchyObject& object)
{
    CHierarchy* hierarchy = object.GetCHierarchy();
    if (!hierarchy)
    {
        return nullptr;
    }
    std::shared_ptr<CHierarchyObject> owner = hierarchy->GetOwner();
    if (!owner)
    {
        if (CHierarchyObject* root = hierarchy->GetRootRaw())
            owner = std::static_pointer_cast<CHierarchyObject>(root->GetSelf());
    }
    return ostra_dynamic_cast<CProject>(std::static_pointer_cast<CRttiClass>(owner));
}

void CProject::NativeResolutionSize(uint32_t index, int& width, int& height)
{
    static constexpr std::array<std::pair<int, int>, 4> kSizes = {
        {{1024, 768}, {1280, 768}, {1366, 768}, {1920, 1080}}};
    // An index past the table reads as the default row.
    const auto& size = kSizes[index < kSizes.size() ? index : kDefaultNativeResolution];
    width = size.first;
    height = size.second;
}

void CProject::GetNativeResolution(int& width, int& height)
{
    const std::shared_ptr<CProject> project = GetCurrent();
    NativeResolutionSize(project ? project->m_NativeResolution : 0, width, height);
}

std::string CProject::GetProfileVariant() const
{
    if (m_Survey)
        return "Survey";
    return m_IsCE ? "CE" : "SE";
}

bool CProject::IsCheatProfileName(const std::string& name) const
{
    return EqualsAsciiNoCase(name, m_CheatProfileName);
}

std::string CProject::GetDefaultProfileName() const
{
    std::string translated;
    if (ProjectServices().m_LocalizedText)
        translated = ProjectServices().m_LocalizedText(m_DefaultProfileName);
    return translated.empty() ? m_DefaultProfileName : translated;
}

bool CProject::ShouldCreateDefaultProfile() const
{
    return m_CreateProfileAutomatically && !m_DefaultProfileName.empty();
}

std::shared_ptr<CProject_StructureHierarchy> CProject::GetStructureHierarchyEntry() const
{
    return m_StructureHierarchyRef.lock();
}

std::shared_ptr<CProject_Hierarchy> CProject::GetStartUpHierarchyEntry() const
{
    return m_StartUpHierarchyRef.lock();
}

std::shared_ptr<CSaveIndicator> CProject::GetSaveIndicator() const
{
    return m_SaveIndicatorRef.lock();
}

// ---- Game contents ------------------------------------------------------------------------

void CProject::GetGameContents(std::vector<std::shared_ptr<CProject_GameContent>>& out) const
{
    CHierarchy* hierarchy = GetCHierarchy();
    if (!hierarchy)
    {
        return;
    }
    if (!hierarchy->IsEditMode())
    {
        for (const auto& weak : m_GameContents)
        {
            if (auto content = weak.lock())
                out.push_back(content);
        }
        return;
    }
    if (auto found = hierarchy->FindObjects(CProject_GameContent::GetStaticTypeInfoRaw()))
    {
        for (const auto& object : found->GetObjects())
        {
            if (auto content =
                    ostra_dynamic_cast<CProject_GameContent>(std::static_pointer_cast<CRttiClass>(object)))
                out.push_back(content);
        }
    }
}

std::shared_ptr<CProject_GameContent> CProject::FindGameContent(const std::string& name) const
{
    std::vector<std::shared_ptr<CProject_GameContent>> contents;
    GetGameContents(contents);
    for (const auto& content : contents)
    {
        if (content->GetName() == name)
            return content;
    }
    return nullptr;
}

void CProject::SetCurrentGameContent(const std::shared_ptr<CProject_GameContent>& content)
{
    m_CurrentGameContent = content;
}

int32_t CProject::GetGameContentMode() const
{
    return m_CurrentGameContent ? m_CurrentGameContent->GetGameContentType()
                                : int32_t(CProject_GameContent::NoContent);
}

void CProject::FinishCurrentGameContent()
{
    if (m_CurrentGameContent)
        m_CurrentGameContent->GameFinished();
}

std::shared_ptr<CProject_GameContent>
CProject::GetOwnerGameContent(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object)
    {
        return nullptr;
    }
    for (CHierarchyObject* node = object->GetParentRaw(); node; node = node->GetParentRaw())
    {
        // The class name, not a class test: derived classes do not count.
        if (std::string_view(node->GetClassName()) == "CProject_GameContent")
            return std::static_pointer_cast<CProject_GameContent>(node->GetSelf());
    }
    return nullptr;
}

bool CProject::GetGameContentReportFlag() const
{
    return m_CurrentGameContent && m_CurrentGameContent->IsTrackingEnabled();
}

std::string CProject::GetCurrentLocationHierarchyName() const
{
    return m_CurrentMap ? m_CurrentMap->GetName() : std::string();
}

// ---- Maps, dialogs and templates ----------------------------------------------------------

SMapRecord* CProject::FindMapRecord(const CProject_Hierarchy* entry)
{
    for (auto& [key, record] : m_Maps)
    {
        if (key.get() == entry)
            return &record;
    }
    return nullptr;
}

std::shared_ptr<CHierarchy>
CProject::FindHierarchyEntry(const std::shared_ptr<CProject_Hierarchy>& entry) const
{
    if (!entry)
    {
        return nullptr;
    }
    for (const auto& [key, record] : m_Maps)
    {
        if (key == entry)
            return record.m_Hierarchy;
    }
    if (std::shared_ptr<CProject_GameContent> content = GetOwnerGameContent(entry))
        return content->FindHierarchyEntry(entry);
    return nullptr;
}

std::string CProject::GetHierarchyFileName(const std::shared_ptr<CHierarchy>& hierarchy) const
{
    if (hierarchy)
    {
        for (const auto& [key, record] : m_Maps)
        {
            if (record.m_Hierarchy == hierarchy)
                return record.m_FileName;
        }
        for (const auto& weak : m_GameContents)
        {
            std::shared_ptr<CProject_GameContent> content = weak.lock();
            if (!content)
                continue;
            std::string name = content->GetHierarchyFileName(hierarchy);
            if (!name.empty())
                return name;
        }
    }
    OX_LOG_INFO("GetHierarchyFileName", 1, "Instance not found!");
    return "Unknown HO";
}

std::shared_ptr<CHierarchy> CProject::GetDialogHierarchyOfType(int32_t contentType) const
{
    auto found = m_DialogHierarchies.find(contentType);
    return found == m_DialogHierarchies.end() ? nullptr : found->second;
}

std::shared_ptr<CHierarchyObject> CProject::FindTemplate(std::string_view name, int contentType)
{
    if (contentType == 5)
    {
        // The hierarchy's creation from a template asks for the current content.
        return FindTemplateForCurrentContent(name);
    }
    if (!m_TemplatesHierarchy)
    {
        OX_LOG_ERROR("FindTemplate", 1, "No templates hierarchy registered!");
        return nullptr;
    }
    // Suffix indices: 0 none, 1 "_SE", 2 "_CE", 3 "_Extras".
    static const std::array<std::string, 4> kSuffixes = {"", "_SE", "_CE", "_Extras"};
    const int start = (contentType >= 0 && contentType <= 2) ? contentType + 1 : 0;
    for (int suffix = start; suffix >= 0; --suffix)
    {
        if (auto found = m_TemplatesHierarchy->FindObject(std::string(name) + kSuffixes[size_t(suffix)]))
            return found;
    }
    return nullptr;
}

std::shared_ptr<CHierarchyObject> CProject::FindTemplateForCurrentContent(std::string_view name)
{
    return FindTemplate(name, GetGameContentMode());
}

std::string CProject::ToBinaryFileName(const std::string& fileName)
{
    if (fileName.find(".vellmap") == std::string::npos)
    {
        return fileName;
    }
    return fileName.substr(0, fileName.size() - 3) + "bin";
}

void CProject::AddDialogHierarchy(int32_t contentType, const std::shared_ptr<CHierarchy>& hierarchy)
{
    if (!hierarchy)
    {
        return;
    }
    std::shared_ptr<CHierarchy>& slot = m_DialogHierarchies[contentType];
    if (slot)
    {
        OX_LOG_ERROR("AddDialogHierarchy", 1, "Dialogs hierarchy for this game content(%d) already exists!",
                     contentType);
        return;
    }
    slot = hierarchy;
}

void CProject::AddTemplatesHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    if (m_TemplatesHierarchy)
    {
        OX_LOG_ERROR("AddTemplatesHierarchy", 1,
                     "Trying to add another instance of templates hierarchy! Skipping!");
        return;
    }
    m_TemplatesHierarchy = hierarchy;
}

void CProject::AddMapRecord(const std::shared_ptr<CProject_Hierarchy>& entry, SMapRecord record)
{
    if (SMapRecord* existing = FindMapRecord(entry.get()))
        *existing = std::move(record);
    else
        m_Maps.emplace_back(entry, std::move(record));
}

// ---- Loading ------------------------------------------------------------------------------

std::shared_ptr<CHierarchy> CProject::CreateHierarchyFor(const std::shared_ptr<CProject_Hierarchy>& entry)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(entry->GetName());
    hierarchy->SetOwner(std::static_pointer_cast<CHierarchyObject>(GetSelf()));
    hierarchy->SetProjectEntry(entry);
    hierarchy->SetLoadFlags(m_HierarchyCreationFlag);
    return hierarchy;
}

SMapRecord& CProject::CreateMapFor(const std::shared_ptr<CProject_Hierarchy>& entry,
                                   const std::string& fileName)
{
    SMapRecord record;
    record.m_Hierarchy = CreateHierarchyFor(entry);
    record.m_FileName = fileName;
    AddMapRecord(entry, std::move(record));
    return *FindMapRecord(entry.get());
}

void CProject::LoadProject()
{
    ProfileScope sample("LoadProject");
    if (m_NativeResolution > 3)
    {
        // The size table has four rows; every reader of the index takes the
        // default row instead (NativeResolutionSize).
        OX_LOG_WARNING("LoadProject", 1, "Native Resolution %u is out of range; %u is used",
                       static_cast<unsigned>(m_NativeResolution),
                       static_cast<unsigned>(kDefaultNativeResolution));
    }
    if (ProjectServices().m_LoadProfiles)
        ProjectServices().m_LoadProfiles(m_GameName, m_CompanyName, GetProfileVariant());

    std::vector<std::shared_ptr<CProject_Hierarchy>> entries;
    if (CHierarchy* hierarchy = GetCHierarchy())
    {
        if (auto found = hierarchy->FindObjects(CProject_Hierarchy::GetStaticTypeInfoRaw()))
        {
            for (const auto& object : found->GetObjects())
            {
                if (auto entry =
                        ostra_dynamic_cast<CProject_Hierarchy>(std::static_pointer_cast<CRttiClass>(object)))
                    entries.push_back(entry);
            }
        }
    }

    if (!m_StartUpOverridden)
        ApplyLoadInfoStartUp();

    const std::shared_ptr<CProject_Hierarchy> startUp = GetStartUpHierarchyEntry();
    std::shared_ptr<CProject_StructureHierarchy> structure = GetStructureHierarchyEntry();
    for (const auto& entry : entries)
    {
        const std::string& fileName = entry->GetFileName();
        // The maps of a game content belong to that content.
        if (fileName.empty() || IsInGameContent(entry))
            continue;
        SMapRecord& record = CreateMapFor(entry, fileName);
        record.m_NeedsLoading = true;
        const auto loadNow = [&record]
        {
            OX_LOG_INFO("LoadProject", 2, "Project: loading sync: %s", record.m_FileName.c_str());
            record.m_Hierarchy->Load(record.m_FileName, true);
            record.m_NeedsLoading = false;
        };
        // An entry matching several rules loads once per rule.
        if (entry == startUp || entry == structure)
            loadNow();
        // A name holding "MainMenu" or a set "Is Main Menu" is one rule: one
        // load; only the property makes the entry the main menu.
        if (entry->GetName().find("MainMenu") != std::string::npos || entry->IsMainMenu())
        {
            loadNow();
            if (entry->IsMainMenu())
                m_MainMenuEntry = entry;
        }
        if (std::string_view(entry->GetClassName()) == "CProject_TypedHUD")
            loadNow();
        if (ostra_dynamic_cast<CProject_Templates>(entry.get()))
        {
            loadNow();
            AddTemplatesHierarchy(record.m_Hierarchy);
        }
    }
    for (auto& [entry, record] : m_Maps)
    {
        if (!record.m_NeedsLoading && record.m_Hierarchy)
            record.m_Hierarchy->BeginPlay();
    }

    // The structure hierarchy is set up before the task starts: a record
    // made for it afterwards would change the map list while the task walks
    // it.
    if (structure)
    {
        m_StructureHierarchy = FindHierarchyEntry(structure);
        m_CurrentHierarchyBinder = structure->GetCurrentHierarchyBinder();
    }
    else
    {
        CHierarchy* hierarchy = GetCHierarchy();
        if (hierarchy)
            structure = ostra_dynamic_cast<CProject_StructureHierarchy>(std::static_pointer_cast<CRttiClass>(
                hierarchy->CreateObject("Project_Structure_Dynamic",
                                        CProject_StructureHierarchy::GetStaticTypeInfoRaw(),
                                        hierarchy->GetRoot())));
    }
    if (!m_StructureHierarchy && structure)
    {
        m_StructureHierarchy = CreateMapFor(structure, std::string()).m_Hierarchy;
        m_StructureHierarchy->BeginPlay();
    }
    if (!m_CurrentHierarchyBinder && m_StructureHierarchy)
    {
        if (std::shared_ptr<CHierarchyObject> root = m_StructureHierarchy->GetRoot())
            m_CurrentHierarchyBinder = ostra_dynamic_cast<CHierarchyBinder>(
                std::static_pointer_cast<CRttiClass>(root->FindChild("currHier")));
    }
    StartLoadingTask();
    m_SavePeriod = 600.0f;
    const std::string forcedText = ConfigText("FORCE_SAVE");
    float forced = 0.0f;
    if (!forcedText.empty() && Util::TryParseFloat(forcedText, forced))
        m_SavePeriod = forced;
    m_SavePeriodLeft = m_SavePeriod;
    if (ProjectServices().m_AddKeyboardListener)
        ProjectServices().m_AddKeyboardListener(std::static_pointer_cast<CHierarchyObject>(GetSelf()),
                                                kInsertKey);
    PassSalesModel();

    if (m_StructureHierarchy)
        m_StructureHierarchy->LoadResources();
}

void CProject::StartLoadingTask()
{
    // While the automatic play-through runs, loading is always synchronous.
    if (!IsFastForwarding())
        m_LoadingTask = CreateAsyncTask();
    if (m_LoadingTask)
    {
        auto self = std::static_pointer_cast<CProject>(GetSelf());
        m_LoadingTask->SetWork([self](const std::shared_ptr<IAsyncTask>&) { self->DoLoadProject(true); });
        if (m_LoadingTask->RunAsync(0))
            return;
        m_LoadingTask.reset();
    }
    DoLoadProject(false);
}

void CProject::DoLoadProject(bool async)
{
    if (IHost* host = GetHost())
        m_LoadingActivity = host->BeginBackgroundActivity("Project Loading");
    Profiler::PushQuery("DoLoadProject");
    if (async)
    {
        OX_LOG_INFO("DoLoadProject", 2, "Project: Async loading executed");
    }
    else
    {
        OX_LOG_WARNING("DoLoadProject", 3, "Project: Failed to create async loading task!");
        OX_LOG_INFO("DoLoadProject", 2, "Project: Sync loading executed");
    }

    // What the main thread reads (dialog hierarchies, contents, the main
    // content, the achievements entry) is gathered here and published by the
    // BeginPlay step on the main thread: the main thread never sees it half
    // written.
    std::vector<std::pair<int32_t, std::shared_ptr<CHierarchy>>> dialogs;
    std::shared_ptr<CProject_Achievements> achievements;
    std::vector<std::shared_ptr<CHierarchy>> deferred;
    deferred.reserve(1024);
    for (auto& [entry, record] : m_Maps)
    {
        if (!record.m_NeedsLoading)
            continue;
        if (record.m_Hierarchy)
            record.m_Hierarchy->Load(record.m_FileName, true);
        record.m_NeedsLoading = false;
        if (!record.m_Hierarchy)
            continue;
        if (auto* dialogsEntry = ostra_dynamic_cast<CProject_Dialogs>(entry.get()))
        {
            record.m_Hierarchy->BeginPlay();
            dialogs.emplace_back(dialogsEntry->GetContentType(), record.m_Hierarchy);
        }
        else if (ostra_dynamic_cast<CProject_Achievements>(entry.get()))
        {
            record.m_Hierarchy->BeginPlay();
            achievements = std::static_pointer_cast<CProject_Achievements>(entry);
            achievements->SetHierarchy(record.m_Hierarchy);
        }
        else
        {
            deferred.push_back(record.m_Hierarchy);
        }
    }
    OX_LOG_INFO("DoLoadProject", 3, "Cached maps %d", static_cast<int>(m_Maps.size()));

    std::vector<std::shared_ptr<CProject_GameContent>> contents;
    if (CHierarchy* hierarchy = GetCHierarchy())
    {
        if (auto found = hierarchy->FindObjects(CProject_GameContent::GetStaticTypeInfoRaw()))
        {
            for (const auto& object : found->GetObjects())
            {
                if (auto content = ostra_dynamic_cast<CProject_GameContent>(
                        std::static_pointer_cast<CRttiClass>(object)))
                    contents.push_back(content);
            }
        }
    }
    if (contents.empty())
        OX_LOG_ERROR("DoLoadProject", 2, "Game content not found!");
    std::shared_ptr<CProject_GameContent> mainContent;
    for (const auto& content : contents)
    {
        OX_LOG_INFO("DoLoadProject", 3, "Cache maps for contetnt: %s", content->GetName().c_str());
        content->CacheMaps();
        if (!content->IsMainContent())
            continue;
        if (mainContent)
        {
            OX_LOG_ERROR("DoLoadProject", 0,
                         "Two game contents specified as main game content! Old one %s replaced "
                         "with new %s",
                         mainContent->GetName().c_str(), content->GetName().c_str());
        }
        mainContent = content;
    }
    if (contents.empty())
    {
        OX_LOG_ERROR("DoLoadProject", 100,
                     "Project doesn't contains any game content! This is probably huge bug!");
    }
    else if (!mainContent)
    {
        OX_LOG_WARNING("DoLoadProject", 0,
                       "No one game content specified as main! Main content is first one %s.",
                       contents.front()->GetName().c_str());
        mainContent = contents.front();
    }

    Profiler::PopQuery();

    auto self = std::static_pointer_cast<CProject>(GetSelf());
    auto beginPlay = [self, dialogs = std::move(dialogs), achievements, deferred = std::move(deferred),
                      contents = std::move(contents), mainContent]()
    {
        for (const auto& [type, hierarchy] : dialogs)
            self->AddDialogHierarchy(type, hierarchy);
        if (achievements)
            self->m_AchievementsEntry = achievements;
        for (const auto& content : contents)
            self->m_GameContents.push_back(content);
        self->m_MainGameContent = mainContent;
        Profiler::PushQuery("DoLoadProject::BeginPlay");
        for (const auto& hierarchy : deferred)
            hierarchy->BeginPlay();
        Profiler::PopQuery();
        self->m_LoadingTask.reset();
        if (IHost* host = GetHost())
            host->EndBackgroundActivity(std::move(self->m_LoadingActivity));
        self->m_LoadingActivity.reset();
    };
    if (async)
    {
        DispatchQueue::Post(std::move(beginPlay), 0);
        OX_LOG_INFO("DoLoadProject", 2, "Project: Async loading done");
        return;
    }
    beginPlay();
    OX_LOG_INFO("DoLoadProject", 2, "Project: Sync loading done");
    // The play-through waits for a synchronous load to start its first game.
    if (IsFastForwarding())
        m_FastForward->StartFirstGameContent();
}

void CProject::WaitForLoading()
{
    // The task posts its BeginPlay step to this thread: keep dispatching until
    // the step has run, or the wait would never end.
    WaitDispatching(
        [this](uint32_t slice)
        {
            if (!m_LoadingTask)
                return true;
            Sleep(m_LoadingTask->IsRunning() ? slice : 0);
            return false;
        });
}

// ---- Saving -------------------------------------------------------------------------------

void CProject::DoSaveGameProgress(bool async, bool postCompletion)
{
    // Saving off stops every save path.
    if (m_SaveDisabled)
        return;
    std::shared_ptr<CSaveIndicator> indicator = GetSaveIndicator();
    if (indicator)
        indicator->Start();
    bool saved = true;
    if (m_CurrentGameContent)
        saved = m_CurrentGameContent->SaveGame(async);
    if (saved)
    {
        // A failed save must not count as done: the request stays and the
        // background save is not held off.
        m_AutoSaveDue = false;
        m_LastSaveClock = m_CurrentGameContent ? m_CurrentGameContent->GetPlayedTime() : 0;
    }
    else
    {
        OX_LOG_ERROR("DoSaveGameProgress", 1, "Saving the game of %s failed!",
                     m_CurrentGameContent->GetName().c_str());
    }
    if (ProjectServices().m_SaveProfiles)
        ProjectServices().m_SaveProfiles();
    if (async && m_CurrentGameContent && saved)
    {
        m_CurrentGameContent->ConnectUniqueTriggerTo("JobCompleted", GetSelf(), "OnAsyncSaveComplete");
        return;
    }
    if (postCompletion)
        DispatchQueue::Post([] {}, 0);
    if (indicator)
        indicator->Finish();
}

// ---- Closing ------------------------------------------------------------------------------

SProjectServices& ProjectServices()
{
    static SProjectServices services;
    return services;
}

namespace
{
void ReplaceAll(std::string& text, std::string_view what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// One component of an address: every byte but the unreserved ones is
// percent-encoded, so that "&", "=", "#", "/" or "?" in the identity cannot
// change the address's meaning.
std::string EncodeAddressComponent(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    for (char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved)
        {
            result.push_back(c);
            continue;
        }
        result.push_back('%');
        result.push_back(kHex[byte >> 4]);
        result.push_back(kHex[byte & 0x0F]);
    }
    return result;
}

void OpenAddress(const std::string& address)
{
    if (!address.empty() && ProjectServices().m_OpenAddress)
        ProjectServices().m_OpenAddress(address);
}
} // namespace

void CProject::Close(bool quiet)
{
    if (HierarchyServices().m_ResetInputState)
        HierarchyServices().m_ResetInputState();
    WaitForLoading();
    for (const auto& weak : m_GameContents)
    {
        if (auto content = weak.lock())
            content->WaitForAsyncTask();
    }

    const SProjectServices& services = ProjectServices();
    if (m_Survey && !quiet)
    {
        std::string address = JsonString(m_SurveyUrlKey);
        // The identity goes into an address: encoded, so that its characters
        // cannot change the address's meaning.
        if (!address.empty() && services.m_ProfileIdentity)
            ReplaceAll(address, "[_ID_]", EncodeAddressComponent(services.m_ProfileIdentity()));
        OpenAddress(address);
    }
    OpenAddress(JsonString("url_redirect"));

    SaveAndUnloadOnClose();
    m_CurrentMapEntry.reset();
    if (!services.m_SaveProfiles)
        OX_LOG_ERROR("Close", 1, "Failed to save profiles - lack of profile manager!");
    else if (!m_InBackground && !m_Maps.empty())
        services.m_SaveProfiles();

    m_Switchers.clear();
    if (m_CurrentMap)
        m_CurrentMap->UnloadResources();
    // The current map is often one of the project's maps (the main menu): it
    // is finalised once, with them.
    bool currentFinalized = false;
    for (auto& [entry, record] : m_Maps)
    {
        if (!record.m_Hierarchy)
            continue;
        OX_LOG_INFO("Close", 1, "Finalization of map %s", entry ? entry->GetNameAbsolute().c_str() : "");
        record.m_Hierarchy->Finalize(3);
        currentFinalized = currentFinalized || record.m_Hierarchy == m_CurrentMap;
    }
    m_Maps.clear();
    if (m_CurrentMap)
    {
        if (!currentFinalized)
            m_CurrentMap->Finalize(3);
        // Through SetCurrentMap, so that the binder lets the map go too.
        SetCurrentMap(nullptr);
    }
    if (CHierarchy* hierarchy = GetCHierarchy())
        hierarchy->Finalize(3);
}

// ---- Registered settings ------------------------------------------------------------------

void CProject::RegisterDifficultySettings(const std::shared_ptr<CProject_DifficultySettings>& settings)
{
    if (!m_DifficultySettings.expired())
    {
        OX_LOG_ERROR("RegisterDifficultySettings", 1, "DifficultySettings already registered! Skipping!");
        return;
    }
    m_DifficultySettings = settings;
}

void CProject::RegisterTapSettings(const std::shared_ptr<CProject_TapSettings>& settings)
{
    if (!m_TapSettings.expired())
    {
        OX_LOG_ERROR("RegisterTapSettings", 1, "TapSettings already registered! Skipping!");
        return;
    }
    m_TapSettings = settings;
}

void CProject::RegisterTypedHUD(const std::shared_ptr<CProject_TypedHUD>& hud)
{
    if (!hud)
        return;
    // A HUD that loads again stays registered once: it must hear each switch
    // once.
    const bool known =
        std::any_of(m_SwitchListeners.begin(), m_SwitchListeners.end(),
                    [&hud](const std::weak_ptr<CProject_TypedHUD>& weak) { return weak.lock() == hud; });
    if (!known)
        m_SwitchListeners.push_back(hud);
}

void CProject::RemoveSwitchListener(const CHierarchyObject* listener)
{
    std::erase_if(m_SwitchListeners,
                  [listener](const std::weak_ptr<CProject_TypedHUD>& weak)
                  {
                      std::shared_ptr<CProject_TypedHUD> hud = weak.lock();
                      return !hud || hud.get() == listener;
                  });
}

std::vector<std::shared_ptr<CProject_TypedHUD>> CProject::GetTypedHUDs() const
{
    std::vector<std::shared_ptr<CProject_TypedHUD>> huds;
    for (const auto& weak : m_SwitchListeners)
    {
        if (auto hud = weak.lock())
            huds.push_back(hud);
    }
    return huds;
}

// ---- Script functions (their behaviour comes with map switching) --------------------------

void CProject::OnAsyncSaveComplete()
{
    if (std::shared_ptr<CSaveIndicator> indicator = GetSaveIndicator())
        indicator->Finish();
}

// ---- Object model roles -------------------------------------------------------------------

void CProject::DeleteLater(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object)
    {
        return;
    }
    for (const auto& entry : m_DeferredRemovals)
    {
        if (entry.lock() == object)
            return;
    }
    m_DeferredRemovals.push_back(object);
}

void CProject::ProcessDeferredRemovals()
{
    // Objects queued by a removal are removed in the same loop.
    for (size_t i = 0; i < m_DeferredRemovals.size(); ++i)
    {
        std::shared_ptr<CHierarchyObject> object = m_DeferredRemovals[i].lock();
        if (!object)
            continue;
        if (CHierarchy* hierarchy = object->GetCHierarchy())
            hierarchy->RemoveObject(object);
    }
    m_DeferredRemovals.clear();
}

CHierarchyObject* CProject::FindObjectRaw(const vec2&, bool, bool& found)
{
    found = false;
    return nullptr;
}

void CProject::QueryGameSound(const std::string&) {}

bool CProject::PlayGameSound(const std::string&)
{
    return false;
}
} // namespace ox
