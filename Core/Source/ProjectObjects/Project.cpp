#include "ProjectObjects/Project.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/TriggerDefImpl.h"

#include <algorithm>

namespace ox
{
OX_RTTI_IMPLEMENT(CProject, "CProject", 0)

namespace
{
std::weak_ptr<CProject> s_Current;
} // namespace

bool CProject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddTriggerDef(MakeTriggerDef<void()>("OnOpenDialog"));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnShowDialog"));
    type->AddField(OX_RTTI_FIELD(type, CProject, m_IsCE, "", "is_ce"));
    type->AddField(OX_RTTI_FIELD(type, CProject, m_Survey, "", "Survey"));
    type->AddField(OX_RTTI_FIELD(type, CProject, m_GameName, "", "Game name"));
    type->AddField(OX_RTTI_FIELD(type, CProject, m_CompanyName, "", "Company name"));
    type->AddField(OX_RTTI_FIELD(type, CProject, m_UseDepthBuffer, "Rendering Options", "Use Depth Buffer"));
    type->AddField(OX_RTTI_FIELD(type, CProject, m_RequiredMinimumShaderModel, "Rendering Options",
                                 "Required Minimum Shader Model"));
    return true;
}

std::string CProject::GetProfileVariant() const
{
    if (m_Survey)
        return "Survey";
    return m_IsCE ? "CE" : "SE";
}

CProject::CProject() = default;

CProject::~CProject() = default;

std::shared_ptr<CProject> CProject::GetCurrent()
{
    return s_Current.lock();
}

void CProject::SetCurrent(const std::shared_ptr<CProject>& project)
{
    s_Current = project;
    HierarchyServices().m_CurrentProject = []() -> std::shared_ptr<CHierarchyObject> { return GetCurrent(); };
}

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
    std::vector<std::weak_ptr<CHierarchyObject>> queued;
    queued.swap(m_DeferredRemovals);
    for (const auto& entry : queued)
    {
        std::shared_ptr<CHierarchyObject> object = entry.lock();
        if (!object)
            continue;
        if (CHierarchy* hierarchy = object->GetCHierarchy())
            hierarchy->RemoveObject(object);
    }
}

std::shared_ptr<CHierarchyObject> CProject::FindTemplate(std::string_view name, int contentKind)
{
    if (!m_Templates)
    {
        return nullptr;
    }
    std::shared_ptr<CHierarchyObject> root = m_Templates->GetRoot();
    if (!root)
    {
        return nullptr;
    }
    const int kind = contentKind == 5 ? m_ContentKind : contentKind;
    for (int suffix = (kind >= 0 && kind <= 2) ? kind : -1; suffix >= 0; --suffix)
    {
        if (auto found = root->FindChild(std::string(name) + GetExtrasSuffix(suffix)))
            return found;
    }
    return root->FindChild(name);
}

void CProject::OnDialogOpened(bool stackWasEmpty)
{
    FireTrigger(stackWasEmpty ? "OnOpenDialog" : "OnShowDialog");
}

void CProject::QueryGameSound(const std::string&) {}

bool CProject::PlayGameSound(const std::string&)
{
    return false;
}
} // namespace ox
