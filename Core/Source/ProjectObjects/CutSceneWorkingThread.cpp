#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/ValueText.h"
#include "Utilities/Log.h"
#include "Widgets/BaseProgressBar.h"

namespace ox
{
namespace
{
constexpr const char* kJobCompleted = "JobCompleted";
constexpr const char* kNotifyJobCompleted = "NotifyJobCompleted";
} // namespace

std::shared_ptr<CProject_GameContent> CProject_CutSceneWorkingThread::GetContent() const
{
    return m_Content.lock();
}

void CProject_CutSceneWorkingThread::OnEnter(const std::shared_ptr<CProject_GameContent>& previousContent)
{
    const std::shared_ptr<CProject> project = GetOwnerProject();
    if (!project)
        return;
    std::shared_ptr<CProject_GameContent> content;
    const char* poll = nullptr;
    switch (m_JobType)
    {
    case LoadJob:
        content = m_JobContent ? m_JobContent : m_Content.lock();
        poll = "PollAsyncLoading";
        break;
    case SaveJob:
        // The game being left is the one to save, whatever the file named.
        m_Content = reference_ptr<CProject_GameContent>(project->GetCurrentGameContent());
        content = m_Content.lock();
        poll = "PollAsyncSaving";
        break;
    default:
        content = previousContent;
        break;
    }
    if (!content)
    {
        OX_LOG_WARNING("CProject_CutSceneWorkingThread::OnEnter", 1, "Game content not found %s",
                       GuidToString(m_Content.GetGuid()).c_str());
        // No job will ever end: the cut scene completes at once.
        NotifyJobCompleted(SEventCallInfo());
        return;
    }
    if (!poll)
        return;
    project->ConnectUniqueTriggerTo("UpdateWorkingThread", content, poll);
    content->ConnectUniqueTriggerTo(kJobCompleted, GetSelf(), kNotifyJobCompleted);
}

void CProject_CutSceneWorkingThread::NotifyJobCompleted(const SEventCallInfo& info)
{
    if (const std::shared_ptr<CRttiClass> sender = info.GetSender())
        sender->DisconnectTriggerFrom(kJobCompleted, GetSelf(), kNotifyJobCompleted);
    FireActions("OnJobCompleted");
    const std::shared_ptr<CProject> project = GetOwnerProject();
    if (m_JobContent && project && m_ForceGoToMapAfterLoad)
        project->RequestEntry(m_JobContent->GetStartupHierarchy());
    m_JobContent.reset();
}

void CProject_CutSceneWorkingThread::OnLoad()
{
    CProject_CutScene::OnLoad();
    if (IsHierarchyFlagSet())
        m_Content.Reset();
}

void CProject_CutSceneWorkingThread::Update(float deltaTime)
{
    // The bar follows the content whose job runs: the job content outranks
    // "Content" for a load job, as it does when the job starts.
    std::shared_ptr<CProject_GameContent> content =
        m_JobType == LoadJob && m_JobContent ? m_JobContent : nullptr;
    if (!content && GetOwnerProject())
        content = m_Content.lock();
    if (!content)
        content = m_JobContent;
    const float progress = content ? content->GetProgress() : 0.0f;
    if (progress > 0.0f)
    {
        if (const std::shared_ptr<CBaseProgressBar> bar = m_ProgressBar.lock())
            bar->SetProgress(progress);
    }
    CProject_CutScene::Update(deltaTime);
}
} // namespace ox
