// The project's frame: UpdateProject advances the whole game once per frame in
// a fixed order of steps, each a member of its own; RenderProject draws the
// structure hierarchy (which holds the current map) with the project
// hierarchy's dialogs over it, and measures it.

#include "FunctionInfo/Trigger.h"
#include "GameObjects/Dialog.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "Interfaces/2D/IGfxChart2D.h"
#include "Profiler/Profiler.h"
#include "ProjectObjects/FastForwardController.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/RttiSystem.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "Widgets/HierarchySwitcher.h"

#include <atomic>

namespace ox
{
namespace
{
std::atomic<bool> s_InputResetRequested{false};
// Particles processed since the last frame, counted by the particle system.
std::atomic<uint32_t> s_ParticleCounter{0};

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
            // The project hierarchy holds the dialogs scene: it is drawn in
            // the same frame, after the structure (and so over the map).
            m_StructureHierarchy->PreRenderAndRender(timing, GetCHierarchy());
            m_RenderPhaseTimes[1] = timing.m_PreRenderMs + timing.m_RenderMs;
            m_RenderPhaseTimes[2] = timing.m_RenderMs;
        }
    }
    m_RenderTime = ElapsedMilliseconds(start);
    return static_cast<uint64_t>(m_RenderTime);
}

// ---- The steps ----------------------------------------------------------------------------

void CProject::CountProcessedParticle()
{
    ++s_ParticleCounter;
}

void CProject::CountFrameParticles()
{
    m_FrameParticleCount = static_cast<int32_t>(s_ParticleCounter.exchange(0));
}

void CProject::UpdateConsole(float delta)
{
    if (ProjectServices().m_ConsoleUpdate)
        ProjectServices().m_ConsoleUpdate(delta);
}

void CProject::FeedPerformanceChart()
{
    if (!m_FramePhaseChart)
        return;
    // The previous frame's times: the update without the structure part, the
    // structure part, and the render split into its phases.
    const auto ms = [](int64_t value) { return static_cast<int32_t>(value); };
    const int64_t renderPhase2 = static_cast<int64_t>(m_RenderPhaseTimes[1]);
    const int64_t renderPhase3 = static_cast<int64_t>(m_RenderPhaseTimes[2]);
    m_FramePhaseChart->PushQuery(0, ms(m_UpdateStart - m_StructureUpdateTime));
    m_FramePhaseChart->PushQuery(1, ms(m_StructureUpdateTime));
    m_FramePhaseChart->PushQuery(2, ms(m_RenderTime - renderPhase2));
    m_FramePhaseChart->PushQuery(3, ms(renderPhase2 - renderPhase3));
    m_FramePhaseChart->PushQuery(4, ms(renderPhase3));
    m_FramePhaseChart->Advance(1);
}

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
    if (!m_CurrentMap || !ProjectServices().m_UpdateInput)
        return;
    // Dialogs show in the project's own hierarchy, over the map: while one is
    // open the pointer, keys and text go to it, as it is modal; otherwise to
    // the structure hierarchy and, through its binder, the current map.
    const CHierarchy* own = GetCHierarchy();
    if (own && own->GetOpenDialogCount() > 0)
        ProjectServices().m_UpdateInput(GetHierarchy(), delta);
    else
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
    // Once the new map has settled, the renderer draws one frame into a
    // bitmap; the countdown stays spent until the next switch.
    if (m_PostSwitchCountdown <= 0.0f)
        QueryRenderToBitmap();
}

void CProject::UpdateProjectHierarchy(float delta)
{
    ProfileScope sample("Update Project Hierarchy");
    if (CHierarchy* hierarchy = GetCHierarchy())
        hierarchy->Update(delta);
}

void CProject::UpdatePausedState(float delta)
{
    bool paused = false;
    if (!IsPlayThroughRunning())
    {
        ProfileScope sample("Update InGameMenu");
        paused = UpdateInGameMenu(delta);
    }
    if (paused == m_Paused)
        return;
    m_Paused = paused;
    if (m_CurrentHierarchyBinder)
        m_CurrentHierarchyBinder->SetPaused(paused);
    if (m_CurrentGameContent)
        m_CurrentGameContent->UpdatePlayReporting(paused);
}

bool CProject::UpdateInGameMenu(float delta)
{
    if (!m_CurrentMap)
        return false;
    // Most frames no dialog is open: nothing to look up then.
    if (!MapDialogHostHasOpenDialogs())
        return false;
    // Every open dialog is a CDialog: with none open nothing pauses the game.
    const std::vector<std::shared_ptr<CDialog>> open = OpenDialogsOf("CDialog");
    if (open.empty())
    {
        return false;
    }
    // A paused game would not advance its dialogs: they get the time step here.
    const bool advanceDialogs = delta != 0.0f && IsInGameContent(m_CurrentMapEntry);
    std::vector<std::shared_ptr<CDialog>> menus;
    if (const std::shared_ptr<CClassTypeInfo> menuType = FindClassByName(m_InGameMenuClassName, true))
    {
        for (const auto& dialog : open)
        {
            if (dialog->IsType(menuType.get()))
                menus.push_back(dialog);
        }
    }
    if (!menus.empty())
    {
        if (advanceDialogs)
        {
            for (const auto& menu : menus)
                m_CurrentMap->Update(menu, delta);
        }
        return true;
    }
    if (advanceDialogs)
    {
        if (std::shared_ptr<CHierarchyObject> top = m_CurrentMap->GetTopDialog())
            m_CurrentMap->Update(top, delta);
    }
    for (const auto& dialog : open)
    {
        if (dialog->IsPausingGame())
            return true;
    }
    return false;
}

bool CProject::MapDialogHostHasOpenDialogs()
{
    // The map's dialogs show in the current project's dialog hierarchy (its
    // own, when it has one), else in the map itself. For the current project
    // (every frame of a game) that is answered here without the hierarchy's
    // look-up of the project's role, which cost more than the rest of the
    // paused-state step.
    const CHierarchy* own = IsCurrent() ? GetCHierarchy() : nullptr;
    if (!own)
    {
        const std::shared_ptr<CHierarchy> host = m_CurrentMap->GetDialogHost();
        return host && host->GetOpenDialogCount() > 0;
    }
    // (Were the map the project's own hierarchy, it would be its own host.)
    return own->GetOpenDialogCount() > 0;
}

std::vector<std::shared_ptr<CDialog>> CProject::OpenDialogsOf(const std::string& className) const
{
    std::vector<std::shared_ptr<CDialog>> dialogs;
    const std::shared_ptr<CClassTypeInfo> type = FindClassByName(className, true);
    if (!m_CurrentMap || !type)
        return dialogs;
    // The map asks the hierarchy that hosts its dialogs.
    std::vector<std::shared_ptr<CHierarchyObject>> open;
    m_CurrentMap->GetOpenDialogsFrom(className, false, open);
    for (const auto& object : open)
    {
        auto dialog = std::dynamic_pointer_cast<CDialog>(object);
        if (dialog && dialog->IsType(type.get()))
            dialogs.push_back(dialog);
    }
    return dialogs;
}

const std::shared_ptr<CTriggerDef>& CProject::FrameTriggerDef(std::shared_ptr<CTriggerDef>& slot,
                                                              std::string_view name) const
{
    if (!slot)
    {
        if (const CClassTypeInfo* type = GetTypeInfoRaw())
            slot = type->FindTriggerDef(name);
    }
    return slot;
}

void CProject::UpdateWorkingThread()
{
    FireTrigger(FrameTriggerDef(m_WorkingThreadTriggerDef, "UpdateWorkingThread"));
}

void CProject::UpdateSound(float delta)
{
    // A project opened for editing plays no sound.
    const CHierarchy* own = GetCHierarchy();
    if (own && own->IsEditMode())
        return;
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
    if (!m_FixedStepMode && fade)
        PlayFader(1, m_CurrentMapEntry);
    else
        NotifyOnFadeOutEnd(SEventCallInfo{});
}

void CProject::FireSwitchMap()
{
    // Connections to "SwitchMap" are one-shot: made during one frame, called
    // here once and dropped. Without a connection made there is nothing to do.
    const std::shared_ptr<CTriggerDef>& definition = FrameTriggerDef(m_SwitchMapTriggerDef, "SwitchMap");
    if (!FindTrigger(definition))
    {
        return;
    }
    FireTrigger(definition);
    RemoveTrigger(definition);
    std::shared_ptr<CTrigger> left = FindTrigger(definition);
    if (left && left->GetConnectionCount() > 0)
        OX_LOG_WARNING("UpdateProject", 2, "Something is connected to SwitchMap");
}

void CProject::UpdateStructureHierarchy(float delta)
{
    ProfileScope sample("CProject::UpdateProject 2");
    const float step = m_Paused ? 0.0f : delta;
    if (ProjectServices().m_UpdateBlueprints)
        ProjectServices().m_UpdateBlueprints(step);
    // Nothing is shown before the first map is: the structure waits for it.
    if (!m_CurrentMap)
        return;
    const int64_t start = Util::GetPerformanceCounter();
    if (m_StructureHierarchy)
        m_StructureHierarchy->Update(step);
    if (ProjectServices().m_UpdateCursor)
        ProjectServices().m_UpdateCursor(step);
    m_StructureUpdateTime = ElapsedMilliseconds(start);
}

void CProject::PaintWindow()
{
    OX_LOG_INFO("PaintWindow", 1, "PaintWindow");
    const SProjectServices& services = ProjectServices();
    // Full screen shows the last frame again until the next one is drawn.
    if (services.m_WindowMode && services.m_WindowMode() == 1 && services.m_RepaintWindow)
        services.m_RepaintWindow();
}

bool CProject::NeedsContinuousFrames()
{
    return IsPlayThroughRunning() || m_FixedStepMode;
}

void CProject::QueryRenderToBitmap()
{
    if (ProjectServices().m_RendererOneShot)
        ProjectServices().m_RendererOneShot();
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
