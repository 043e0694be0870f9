#include "ProjectObjects/ProjectContent.h"

#include "HierarchyAndObjects/Walks.h"
#include "ProjectDeclare.h"
#include "ProjectObjects/ProjectEntries.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"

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

CProject_GameContent::CProject_GameContent() = default;

CProject_GameContent::~CProject_GameContent() = default;

std::shared_ptr<CProject_Hierarchy> CProject_GameContent::GetStartupHierarchy() const
{
    return m_StartupHierarchy.lock();
}

void CProject_GameContent::PollAsyncLoading() {}

void CProject_GameContent::PollAsyncSaving() {}

void CProject_GameContent::CacheMaps()
{
    walks::PreOrder(*this,
                    [this](CHierarchyObject& object)
                    {
                        auto* entry = ostra_dynamic_cast<CProject_Hierarchy>(&object);
                        if (!entry || entry->GetFileName().empty())
                            return int(walks::Continue);
                        for (const auto& [key, record] : m_Hierarchies)
                        {
                            if (key.get() == entry)
                                return int(walks::Continue);
                        }
                        SMapRecord record;
                        record.m_CachedByContent = true;
                        record.m_FileName = entry->GetFileName();
                        record.m_NeedsLoading = true;
                        m_Hierarchies.emplace_back(
                            std::static_pointer_cast<CProject_Hierarchy>(entry->GetSelf()),
                            std::move(record));
                        return int(walks::Continue);
                    });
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
} // namespace ox
