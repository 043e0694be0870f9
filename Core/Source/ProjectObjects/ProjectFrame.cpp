// The project's frame: UpdateProject advances the whole game once per frame in
// a fixed order of steps, each a member of its own; RenderProject draws the
// structure hierarchy (which holds the current map) and measures it.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "Profiler/Profiler.h"
#include "ProjectObjects/FastForwardController.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "Widgets/HierarchySwitcher.h"

#include <atomic>

namespace ox
{
namespace
{
std::atomic<bool> s_InputResetRequested{false};

int64_t ElapsedMilliseconds(int64_t start)
{
    const int64_t frequency = Util::GetPerformanceFrequency();
    return frequency > 0 ? (Util::GetPerformanceCounter() - start) * 1000 / frequency : 0;
}
} // namespace

void CProject::SetInputResetRequest(bool on)
{
    s_InputResetRequested = on;
}

bool CProject::IsInputResetRequested()
{
    return s_InputResetRequested;
}

void CProject::UpdateProject(double delta)
{
    CountFrameParticles();
    UpdateConsole(static_cast<float>(delta));
    FeedPerformanceChart();

    m_UpdateStart = Util::GetPerformanceCounter();
    const int64_t updateStart = m_UpdateStart;
    Profiler::PushQuery("CProject::UpdateProject");
    // Every later step takes the time step scaled by the game speed.
    const auto step = static_cast<float>(static_cast<double>(m_GameSpeed) * delta);

    ResetInputIfRequested();
    UpdateInput(step);
    RunInputChecksAndCheats();
    CountDownAfterSwitch(step);
    UpdateBitmapQuery(step);
    UpdateProjectHierarchy(step);
    UpdatePausedState(step);
    UpdateWorkingThread();
    UpdateSound(step);
    if (!m_LoadingTask)
        ChooseNextMap();
    Profiler::PopQuery();
    FireSwitchMap();

    UpdateStructureHierarchy(step);
    UpdateFastForward(step);
    DispatchAchievements();
    ProcessDeferredRemovals();
    FileSystemHousekeeping();
    RunPlatformCallbacks();
    m_UpdateStart = ElapsedMilliseconds(updateStart);
}

uint64_t CProject::RenderProject()
{
    const int64_t start = Util::GetPerformanceCounter();
    if (!m_FastForward || !m_FastForward->IsNoRender())
    {
        ProfileScope sample("CProject::RenderProject");
        if (m_StructureHierarchy)
        {
            CHierarchy::SFrameTiming timing;
            m_StructureHierarchy->PreRenderAndRender(timing);
            m_RenderPhaseTimes[1] = timing.m_PreRenderMs + timing.m_RenderMs;
            m_RenderPhaseTimes[2] = timing.m_RenderMs;
        }
    }
    m_RenderTime = ElapsedMilliseconds(start);
    return static_cast<uint64_t>(m_RenderTime);
}

// ---- The steps ----------------------------------------------------------------------------

void CProject::CountFrameParticles() {}

void CProject::UpdateConsole(float delta)
{
    if (ProjectServices().m_ConsoleUpdate)
        ProjectServices().m_ConsoleUpdate(delta);
}

void CProject::FeedPerformanceChart() {}

void CProject::ResetInputIfRequested()
{
    // While the play-through runs the request waits for it to stop.
    if (!s_InputResetRequested || IsPlayThroughRunning())
        return;
    if (ProjectServices().m_ResetInput)
        ProjectServices().m_ResetInput();
    s_InputResetRequested = false;
}

void CProject::UpdateInput(float delta)
{
    ProfileScope sample("Update Input");
    if (m_CurrentHierarchyBinder && ProjectServices().m_UpdateInput)
        ProjectServices().m_UpdateInput(m_StructureHierarchy, delta);
}

void CProject::RunInputChecksAndCheats()
{
    UpdateGameAreaCursor();
    ExecuteCheats();
}

void CProject::CountDownAfterSwitch(float delta)
{
    if (m_PostSwitchCountdown <= 0.0f)
        return;
    m_PostSwitchCountdown -= delta;
    // The renderer takes one request once the new map has settled.
    if (m_PostSwitchCountdown <= 0.0f && ProjectServices().m_RendererOneShot)
        ProjectServices().m_RendererOneShot();
}

void CProject::UpdateBitmapQuery(float) {}

void CProject::UpdateProjectHierarchy(float delta)
{
    ProfileScope sample("Update Project Hierarchy");
    if (CHierarchy* hierarchy = GetCHierarchy())
        hierarchy->Update(delta);
}

void CProject::UpdatePausedState(float) {}

void CProject::UpdateWorkingThread()
{
    FireTrigger("UpdateWorkingThread");
}

void CProject::UpdateSound(float delta)
{
    ProfileScope sample("Update SoundManager");
    const SProjectServices& services = ProjectServices();
    if (services.m_UpdateSound)
        services.m_UpdateSound(m_Paused ? 0.0f : delta);
    if (services.m_UpdateMusic)
        services.m_UpdateMusic(delta);
}

void CProject::ChooseNextMap()
{
    if (!TakeSwitchRequest() || m_WaitingForFadeOut)
        return;
    const std::shared_ptr<CHierarchySwitcher> switcher = m_PendingSwitch.m_Switcher.lock();
    const bool fade = switcher ? !switcher->IsNoFade() : m_PendingSwitch.m_Fade != 0;
    m_SwitchInProgress = true;
    if (!fade)
        NotifyOnFadeOutEnd(SEventCallInfo{});
}

void CProject::FireSwitchMap()
{
    // Connections to "SwitchMap" are one-shot: made during one frame, called
    // here once and dropped.
    FireTrigger("SwitchMap");
    RemoveTrigger("SwitchMap");
    std::shared_ptr<CTrigger> left = FindTrigger("SwitchMap");
    if (left && left->GetConnectionCount() > 0)
        OX_LOG_WARNING("UpdateProject", 2, "Something is connected to SwitchMap");
}

void CProject::UpdateStructureHierarchy(float delta)
{
    ProfileScope sample("CProject::UpdateProject 2");
    if (!m_CurrentHierarchyBinder)
        return;
    const int64_t start = Util::GetPerformanceCounter();
    const float step = m_Paused ? 0.0f : delta;
    if (m_StructureHierarchy)
        m_StructureHierarchy->Update(step);
    if (ProjectServices().m_UpdateCursor)
        ProjectServices().m_UpdateCursor(step);
    m_StructureUpdateTime = ElapsedMilliseconds(start);
}

void CProject::UpdateFastForward(float delta)
{
    if (m_FastForward)
        m_FastForward->Update(m_CurrentHierarchyBinder, delta);
}

void CProject::DispatchAchievements()
{
    if (m_AchievementsEntry)
        m_AchievementsEntry->ProcessQueue();
}

void CProject::FileSystemHousekeeping()
{
    if (ProjectServices().m_FileSystemHousekeeping)
        ProjectServices().m_FileSystemHousekeeping();
}

void CProject::RunPlatformCallbacks()
{
    if (ProjectServices().m_RunPlatformCallbacks)
        ProjectServices().m_RunPlatformCallbacks();
}
} // namespace ox
