#include "ProjectObjects/ProjectContent.h"

#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/Walks.h"
#include "Platform/DispatchQueue.h"
#include "ProjectDeclare.h"
#include "ProjectObjects/ContentRequest.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "Threading/Event.h"
#include "Threading/IAsyncTask.h"
#include "Threading/MainThreadWait.h"
#include "Threading/Thread.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>

namespace ox
{
using namespace project;

OX_RTTI_IMPLEMENT(CProject_Group, "CProject_Group", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_Chapter, "CProject_Chapter", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_GameContent, "CProject_GameContent", kProjectClass)
OX_RTTI_IMPLEMENT(CProject_ContentProvider, "CProject_ContentProvider", kProjectClass)

bool CProject_Group::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    OX_PROJECT_FIELD(type, CProject_Group, m_CEOnly, "Editor Only", "CE_Only", PFF_HIDDEN);
    return true;
}

OX_PROJECT_DECLARES_NOTHING(CProject_Chapter)

// ---- CProject_GameContent -----------------------------------------------------------------

bool CProject_GameContent::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CProject_GameContent;
    type->AddField(OX_RTTI_FIELD(type, C, m_NewGameScreen, "Loading Screens", "New Game"));
    type->AddField(OX_RTTI_FIELD(type, C, m_FromSaveScreen, "Loading Screens", "From Save"));
    type->AddField(OX_RTTI_FIELD(type, C, m_StartupHierarchy, "", "Startup Hierarchy"));
    OX_PROJECT_FIELD(type, C, m_GameContentType, "", "Game Content Type", PFF_LIST);
    type->AddField(OX_RTTI_FIELD(type, C, m_SaveDisabled, "", "Save Disabled"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MainContent, "", "Main Content"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ExtrasContent, "", "Extras Content"));
    type->AddField(OX_RTTI_FIELD(type, C, m_AllowAchievements, "", "Allow Achievements"));
    type->AddField(OX_RTTI_FIELD(type, C, m_EnableTracking, "", "Enable Tracking"));
    OX_PROJECT_FIELD(type, C, m_GameContentMigrated, "", "Game Content Migrated", PFF_HIDDEN);
    type->AddFunction(MakeFunctionDef("PollAsyncLoading", &C::PollAsyncLoading));
    type->AddFunction(MakeFunctionDef("PollAsyncSaving", &C::PollAsyncSaving));
    type->AddTriggerDef(MakeTriggerDef<void()>("JobCompleted"));
    return true;
}

CProject_GameContent::CProject_GameContent() : m_LastTick(Util::GetTimeMilliseconds()) {}

CProject_GameContent::~CProject_GameContent() = default;

std::shared_ptr<CProject_CutSceneWorkingThread> CProject_GameContent::GetNewGameScreen() const
{
    return m_NewGameScreen.lock();
}

std::shared_ptr<CProject_CutSceneWorkingThread> CProject_GameContent::GetFromSaveLoadingScreen() const
{
    return m_FromSaveScreen.lock();
}

bool CProject_GameContent::IsGameStarted() const
{
    const SProjectServices& services = ProjectServices();
    return services.m_IsContentStarted && services.m_IsContentStarted(GetName());
}

void CProject_GameContent::MarkStarted()
{
    if (ProjectServices().m_MarkContentStarted)
        ProjectServices().m_MarkContentStarted(GetName());
}

void CProject_GameContent::BeginPlay()
{
    CProject_Group::BeginPlay();
    // Maps a load started already are not started twice.
    for (auto& [entry, record] : m_Hierarchies)
    {
        if (record.m_Hierarchy && !record.m_Hierarchy->IsBeginPlayCalled())
            record.m_Hierarchy->BeginPlay();
    }
}

bool CProject_GameContent::IsInsideGameContent(const std::shared_ptr<CHierarchyObject>& object)
{
    return CProject::GetOwnerGameContent(object) != nullptr;
}

std::shared_ptr<CProject_Hierarchy> CProject_GameContent::GetStartupHierarchy() const
{
    return m_StartupHierarchy.lock();
}

void CProject_GameContent::UpdatePlayReporting(bool paused)
{
    if (!IsGameLoaded())
    {
        return;
    }
    const SProjectServices& services = ProjectServices();
    if (m_AppActive && !paused && !m_RunningReported)
    {
        if (services.m_ReportGameResumed)
            services.m_ReportGameResumed(m_GameContentType, GetName());
        m_RunningReported = true;
    }
    else if (m_RunningReported && (!m_AppActive || paused))
    {
        if (services.m_ReportGamePaused)
            services.m_ReportGamePaused(m_GameContentType, GetName());
        m_RunningReported = false;
    }
}

void CProject_GameContent::SetApplicationActive(bool active, uint32_t clock)
{
    m_AppInactive = !active;
    if (active)
        m_ActivationClock = clock;
    m_AppActive = active;
}

void CProject_GameContent::Update(float deltaTime)
{
    CProject_Group::Update(deltaTime);
    const uint32_t tick = Util::GetTimeMilliseconds();
    const std::shared_ptr<CProject> project = CProject::GetOwnerProjectOf(*this);
    // Paused (the in-game menu holds the game) or another content current:
    // the time is not counted, and counting resumes without a jump.
    const bool counting =
        project && project->GetGameContentMode() == m_GameContentType && !project->GetStateFlag();
    if (counting)
    {
        const uint32_t added = tick - m_LastTick; // the clock wraps: by difference
        const uint32_t total = m_PlayedTime + added;
        m_PlayedTime = total < added ? 0xFFFFFFFFu : total;
    }
    m_LastTick = tick;
}

void CProject_GameContent::OnLoad()
{
    CProject_Group::OnLoad();
    // In a hierarchy opened for editing the content is only marked: its
    // settings stay as the editor shows them.
    if (!IsHierarchyFlagSet() && !m_GameContentMigrated)
        MigrateGameContent(m_GameContentType);
    m_GameContentMigrated = true;
}

void CProject_GameContent::MigrateGameContent(int32_t type)
{
    struct SDefaults
    {
        bool m_Main;
        bool m_Extras;
        bool m_Achievements;
        bool m_Tracking;
        const char* m_Name;
    };
    static constexpr SDefaults kDefaults[] = {
        {true, false, true, true, "Content_SE"},
        {false, false, true, false, "Content_CE"},
        {false, true, false, false, "Content_Extras"},
    };
    if (type < Standard || type > Extras)
    {
        OX_LOG_WARNING("MigrateGameContent", 1,
                       "Unknown type of game content id [%d]. Porting settings aborted", type);
        return;
    }
    const SDefaults& defaults = kDefaults[type];
    m_MainContent = defaults.m_Main;
    m_ExtrasContent = defaults.m_Extras;
    m_AllowAchievements = defaults.m_Achievements;
    m_EnableTracking = defaults.m_Tracking;
    SetName(defaults.m_Name);
}

void CProject_GameContent::GameStarted()
{
    OX_LOG_INFO("GameStarted", 2, "GameContent: GameStarted");
    m_PlayedTime = 0;
    if (ProjectServices().m_SetContentPlayedTime)
        ProjectServices().m_SetContentPlayedTime(GetName(), 0);
}

void CProject_GameContent::GameFinished()
{
    m_GameFinished = true;
    if (ProjectServices().m_SaveProfiles)
        ProjectServices().m_SaveProfiles();
    OX_LOG_INFO("GameFinished", 2, "GameContent: GameFinished");
}

bool CProject_GameContent::IsContentLockHeld() const
{
    ScopedLock lock(m_ContentLockMutex);
    return m_ContentLockHeld;
}

void CProject_GameContent::CacheMaps()
{
    IFileSystem* fileSystem = HierarchyServices().m_FileSystem;
    const auto exists = [fileSystem](const std::string& name)
    {
        return fileSystem &&
               (fileSystem->FileExists(CProject::ToBinaryFileName(name)) || fileSystem->FileExists(name));
    };
    walks::PreOrder(*this,
                    [&](CHierarchyObject& object)
                    {
                        auto* entry = ostra_dynamic_cast<CProject_Hierarchy>(&object);
                        if (!entry || ostra_dynamic_cast<CProject_Diary>(entry) ||
                            entry->GetFileName().empty())
                            return int(walks::Continue);
                        auto shared = std::static_pointer_cast<CProject_Hierarchy>(entry->GetSelf());
                        const std::string& fileName = entry->GetFileName();
                        if (ostra_dynamic_cast<CProject_HUD>(entry))
                        {
                            // The HUD is loaded apart from the maps; a later HUD entry wins.
                            if (exists(fileName))
                                m_HUDEntryFileName = fileName;
                            m_HUDEntry = std::static_pointer_cast<CProject_HUD>(shared);
                            return int(walks::Continue);
                        }
                        SMapRecord* record = nullptr;
                        for (auto& [key, existing] : m_Hierarchies)
                        {
                            if (key == shared)
                                record = &existing;
                        }
                        if (!record)
                            record = &m_Hierarchies.emplace_back(shared, SMapRecord()).second;
                        record->m_CachedByContent = true;
                        record->m_FileName = fileName;
                        return int(walks::Continue);
                    });
    OX_LOG_INFO("CacheMaps", 3, "Cached maps: %d", static_cast<int>(m_Hierarchies.size()));
}

std::shared_ptr<CHierarchy>
CProject_GameContent::FindHierarchyEntry(const std::shared_ptr<CProject_Hierarchy>& entry) const
{
    return entry ? FindMapHierarchy(m_Hierarchies, entry.get()) : nullptr;
}

std::string CProject_GameContent::GetHierarchyFileName(const std::shared_ptr<CHierarchy>& hierarchy) const
{
    return FindMapFileName(m_Hierarchies, hierarchy);
}

// ---- CProject_ContentProvider -------------------------------------------------------------

bool CProject_ContentProvider::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        OX_RTTI_FIELD(type, CProject_ContentProvider, m_DownloadableContents, "", "Downloadable Contents"));
    return true;
}

CProject_ContentProvider::CProject_ContentProvider() = default;

CProject_ContentProvider::~CProject_ContentProvider() = default;

std::shared_ptr<CProject_ContentProvider>
CProject_ContentProvider::FindInSubtree(const std::shared_ptr<CHierarchyObject>& object)
{
    std::shared_ptr<CProject_ContentProvider> found;
    if (object)
    {
        walks::PreOrder(*object,
                        [&found](CHierarchyObject& node)
                        {
                            if (auto* provider = ostra_dynamic_cast<CProject_ContentProvider>(&node))
                            {
                                found =
                                    std::static_pointer_cast<CProject_ContentProvider>(provider->GetSelf());
                                return int(walks::Stop);
                            }
                            return int(walks::Continue);
                        });
    }
    return found;
}

bool CProject_ContentProvider::ProvidesContent(const std::shared_ptr<CProject_GameContent>& content) const
{
    if (!content)
    {
        return false;
    }
    for (const auto& reference : m_DownloadableContents)
    {
        if (reference.lock() == content)
            return true;
    }
    return false;
}

CProject_ContentProvider::ResourceLock*
CProject_ContentProvider::FindLock(const std::shared_ptr<CProject_GameContent>& content)
{
    for (ResourceLock& record : m_ResourceLocks)
    {
        if (record.m_Content.lock() == content)
            return &record;
    }
    return nullptr;
}

const CProject_ContentProvider::ResourceLock*
CProject_ContentProvider::FindLock(const std::shared_ptr<CProject_GameContent>& content) const
{
    return const_cast<CProject_ContentProvider*>(this)->FindLock(content);
}

CProject_ContentProvider::ResourceState
CProject_ContentProvider::GetContentState(const std::shared_ptr<CProject_GameContent>& content) const
{
    if (!ProvidesContent(content))
    {
        return Released;
    }
    ScopedLock lock(m_Lock);
    const ResourceLock* record = FindLock(content);
    return record ? record->m_State : Released;
}

float CProject_ContentProvider::GetAcquiringProgress() const
{
    ScopedLock lock(m_Lock);
    float sum = 0.0f;
    int count = 0;
    for (const ResourceLock& record : m_ResourceLocks)
    {
        if (record.m_State != Acquiring)
            continue;
        sum += record.m_Request->GetProgress();
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

float CProject_ContentProvider::GetContentProgress(const std::shared_ptr<CProject_GameContent>& content) const
{
    if (!content)
        return 0.0f;
    ScopedLock lock(m_Lock);
    const ResourceLock* record = FindLock(content);
    if (!record)
        return 0.0f;
    switch (record->m_State)
    {
    case Acquiring:
        return record->m_Request->GetProgress();
    case Acquired:
        return 1.0f;
    default:
        return 0.0f;
    }
}

void CProject_ContentProvider::ApplyAcquiredContent()
{
    std::vector<std::string> names;
    GetAcquiredContentNames(names);
    const SProjectServices& services = ProjectServices();
    if (services.m_SetAcquiredContents)
        services.m_SetAcquiredContents(names);
    // The packages change what the file map holds: everything loaded from
    // files is dropped before the refresh and loaded again after it.
    const std::shared_ptr<CProject> project = CProject::GetOwnerProjectOf(*this);
    if (project)
        project->UnloadResources();
    if (services.m_ReloadEngineResources)
        services.m_ReloadEngineResources();
    if (project)
        project->LoadResources();
}

bool CProject_ContentProvider::AcquireContentAsync(const std::shared_ptr<CProject_GameContent>& content,
                                                   Callback callback)
{
    if (!content || !callback || !ProvidesContent(content))
    {
        return false;
    }
    std::vector<Callback> toCall;
    ResourceState tell = Acquiring;
    {
        ScopedLock lock(m_Lock);
        ResourceLock* record = FindLock(content);
        if (!record)
        {
            std::shared_ptr<IContentRequest> request = CreateContentRequest({content->GetName()});
            if (!request)
                return false;
            record = &m_ResourceLocks.emplace_back();
            record->m_Content = content;
            record->m_Request = std::move(request);
        }
        ++record->References;
        switch (record->m_State)
        {
        case Released:
        {
            record->m_Callbacks.push_back(std::move(callback));
            record->m_State = Acquiring;
            OX_LOG_DEBUG("AcquireContentAsync", 0, "DLC: Acquiring \"%s\"...", content->GetName().c_str());
            toCall = record->m_Callbacks;
            std::weak_ptr<CProject_GameContent> weakContent = content;
            auto self = std::static_pointer_cast<CProject_ContentProvider>(GetSelf());
            std::weak_ptr<CProject_ContentProvider> weakSelf = self;
            const uint32_t generation = ++record->m_Generation;
            record->m_Request->BeginAccess(
                [weakSelf, weakContent, generation](int status)
                {
                    if (auto provider = weakSelf.lock())
                        provider->OnRequestDone(weakContent, generation, status);
                });
            break;
        }
        case Acquiring:
            record->m_Callbacks.push_back(std::move(callback));
            break;
        case Acquired:
            // Already there: the new holder hears so at once, after the lock.
            record->m_Callbacks.clear();
            toCall.push_back(std::move(callback));
            tell = Acquired;
            break;
        }
    }
    for (const Callback& call : toCall)
        call(tell);
    return true;
}

void CProject_ContentProvider::OnRequestDone(const std::weak_ptr<CProject_GameContent>& weakContent,
                                             uint32_t generation, int status)
{
    std::vector<Callback> toCall;
    ResourceState state = Released;
    {
        ScopedLock lock(m_Lock);
        std::shared_ptr<CProject_GameContent> content = weakContent.lock();
        ResourceLock* record = content ? FindLock(content) : nullptr;
        // A request released or cancelled before it ended already told its
        // holders; a late end must not mark the package acquired.
        if (!record || record->m_State != Acquiring || record->m_Generation != generation)
            return;
        toCall.swap(record->m_Callbacks);
        if (status == 0)
        {
            OX_LOG_DEBUG("OnRequestDone", 0, "DLC: Acquired \"%s\"", content->GetName().c_str());
            record->m_State = state = Acquired;
        }
        else
        {
            OX_LOG_DEBUG("OnRequestDone", 0, "DLC: Released \"%s\"", content->GetName().c_str());
            record->m_State = Released;
        }
    }
    for (const Callback& call : toCall)
        call(state);
}

void CProject_ContentProvider::ReleaseContent(const std::shared_ptr<CProject_GameContent>& content)
{
    if (!ProvidesContent(content))
    {
        return;
    }
    std::vector<Callback> toCall;
    {
        ScopedLock lock(m_Lock);
        ResourceLock* record = FindLock(content);
        if (!record || record->References <= 0)
        {
            // More releases than acquisitions: the count stays at 0, so the
            // next acquisition is counted and released as it should be.
            OX_LOG_WARNING("ReleaseContent", 1, "DLC: \"%s\" released without a holder, release refused",
                           content->GetName().c_str());
            return;
        }
        if (--record->References == 0)
        {
            if (record->m_State == Acquired)
                record->m_Request->EndAccess();
            else if (record->m_State == Acquiring)
                record->m_Request->Cancel();
            // Told Released once here, never again by a late end.
            toCall.swap(record->m_Callbacks);
            OX_LOG_DEBUG("ReleaseContent", 0, "DLC: Released \"%s\"", content->GetName().c_str());
            record->m_State = Released;
            OX_LOG_INFO("ReleaseContent", 3, "--- Resource lock released, current lock count %d",
                        record->References);
        }
    }
    for (const Callback& call : toCall)
        call(Released);
}

void CProject_ContentProvider::GetAcquiredContentNames(std::vector<std::string>& names) const
{
    ScopedLock lock(m_Lock);
    names.clear();
    for (const ResourceLock& record : m_ResourceLocks)
    {
        if (record.m_State != Acquired)
            continue;
        if (std::shared_ptr<CProject_GameContent> content = record.m_Content.lock())
            names.push_back(content->GetName());
    }
}
} // namespace ox
