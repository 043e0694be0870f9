// The project's frame, a map switch and the achievement queue against the
// direct calls they wrap:
// - an empty frame against a bare dispatch of the main-thread queue (the
//   frame should add at most 50 us and allocate nothing);
// - a frame over a 10k-object map against that map's update and render
//   called directly (at most 1.15x, no steady-state allocation);
// - DoSwitchMap between two 5k-object maps against the leave, unload, load
//   and enter calls made directly (at most 1.2x);
// - ProcessQueue of 10k events against handing them to the container
//   directly (at most 1.5x). Each handled event has its "### Handling" debug
//   line, which costs a single test when no log target is on: run the
//   benchmarks as a release game runs, without "OX_LOG_CONFIG". The counter
//   "logging" is 1 when a target was on and the figure is not comparable.
// Each benchmark reports allocations per iteration as "allocs".

#include "HierarchyAndObjects/AchievementEvent.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "Platform/DispatchQueue.h"
#include "ProjectObjects/AchievementContainer.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/RttiSystem.h"
#include "ResourcesAllocations.h"
#include "Utilities/LogEnabled.h"
#include "Widgets/Widget.h"

#include <benchmark/benchmark.h>

namespace ox
{
namespace
{
void Register()
{
    static const bool registered = CRTTISystem::Get()->_RegisterStaticTypes();
    (void)registered;
}

// A project in its hierarchy with a structure hierarchy and its binder.
struct SProjectWorld
{
    SProjectWorld()
    {
        Register();
        m_Hierarchy = CHierarchy::Create("project");
        m_Project = std::dynamic_pointer_cast<CProject>(
            m_Hierarchy->CreateObject("project", CProject::GetStaticTypeInfoRaw(), nullptr));
        m_Structure = CHierarchy::Create("structure");
        auto binder = std::dynamic_pointer_cast<CHierarchyBinder>(m_Structure->CreateObject(
            "currHier", CHierarchyBinder::GetStaticTypeInfoRaw(), m_Structure->GetRoot()));
        m_Project->SetStructureHierarchy(m_Structure, binder);
    }

    // A project map of count widgets under its root.
    std::shared_ptr<CProject_Location> Map(const char* name, int count)
    {
        auto entry = std::dynamic_pointer_cast<CProject_Location>(
            m_Hierarchy->CreateObject(name, CProject_Location::GetStaticTypeInfoRaw(), m_Project));
        SMapRecord record;
        record.m_Hierarchy = CHierarchy::Create(name);
        auto root = record.m_Hierarchy->GetRoot();
        for (int i = 0; i < count; ++i)
            record.m_Hierarchy->CreateObject("w" + std::to_string(i), CWidget::GetStaticTypeInfoRaw(), root);
        m_Project->AddMapRecord(entry, record);
        return entry;
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CHierarchy> m_Structure;
};

void ReportAllocations(benchmark::State& state, uint64_t before)
{
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
}

void BM_BareDispatch(benchmark::State& state)
{
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        DispatchQueue::Dispatch();
    ReportAllocations(state, before);
}
BENCHMARK(BM_BareDispatch);

void BM_EmptyProjectFrame(benchmark::State& state)
{
    SProjectWorld world;
    world.m_Project->UpdateProject(0.016);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state)
    {
        DispatchQueue::Dispatch();
        world.m_Project->UpdateProject(0.016);
        world.m_Project->RenderProject();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_EmptyProjectFrame);

void BM_MapUpdateAndRenderDirect(benchmark::State& state)
{
    SProjectWorld world;
    auto map = world.m_Project->FindHierarchyEntry(world.Map("big", 10000));
    map->Update(0.016f);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state)
    {
        map->Update(0.016f);
        map->PreRenderAndRender();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_MapUpdateAndRenderDirect)->Unit(benchmark::kMicrosecond);

void BM_ProjectFrameOverMap(benchmark::State& state)
{
    SProjectWorld world;
    world.m_Project->SetCurrentMapEntry(world.Map("big", 10000));
    world.m_Project->UpdateProject(0.016);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state)
    {
        world.m_Project->UpdateProject(0.016);
        world.m_Project->RenderProject();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ProjectFrameOverMap)->Unit(benchmark::kMicrosecond);

void BM_SwitchDirectCalls(benchmark::State& state)
{
    SProjectWorld world;
    auto first = world.m_Project->FindHierarchyEntry(world.Map("one", 5000));
    auto second = world.m_Project->FindHierarchyEntry(world.Map("two", 5000));
    auto binder = world.m_Project->GetCurrentHierarchyBinder();
    binder->BindHierarchy(first);
    world.m_Structure->EnterLocation();
    bool atFirst = true;
    for (auto _ : state)
    {
        const auto& from = atFirst ? first : second;
        const auto& to = atFirst ? second : first;
        from->FastForward(2);
        world.m_Structure->LeaveLocation();
        from->FastForward(4);
        from->UnloadResources();
        binder->BindHierarchy(to);
        to->LoadResources();
        world.m_Structure->EnterLocation();
        atFirst = !atFirst;
    }
}
BENCHMARK(BM_SwitchDirectCalls)->Unit(benchmark::kMicrosecond);

void BM_DoSwitchMap(benchmark::State& state)
{
    SProjectWorld world;
    auto first = world.Map("one", 5000);
    auto second = world.Map("two", 5000);
    world.m_Project->SetCurrentMapEntry(first);
    world.m_Structure->EnterLocation();
    bool atFirst = true;
    for (auto _ : state)
    {
        world.m_Project->PendingSwitch().m_Target = atFirst ? second : first;
        world.m_Project->DoSwitchMap();
        atFirst = !atFirst;
    }
}
BENCHMARK(BM_DoSwitchMap)->Unit(benchmark::kMicrosecond);

// Answers every event as handled.
class CCountingContainer : public CAchievementContainer
{
public:
    uint32_t NotifyAchievements(const SAchievementEvent& event) override
    {
        m_Sum += static_cast<int>(event.m_Value);
        return kHandled;
    }
    int64_t m_Sum = 0;
};

std::vector<SAchievementEvent> MakeEvents(size_t count)
{
    std::vector<SAchievementEvent> events(count);
    for (size_t i = 0; i < count; ++i)
    {
        events[i].m_Event = AE_FINISH;
        events[i].m_Category = AC_LEVEL;
        events[i].m_Value = static_cast<float>(i % 7);
    }
    return events;
}

void BM_ContainerDirect(benchmark::State& state)
{
    // Through the container's interface, as game code holds it (a call on
    // the concrete object would be inlined and vectorised away).
    auto counting = std::make_shared<CCountingContainer>();
    std::shared_ptr<CAchievementContainer> container = counting;
    benchmark::DoNotOptimize(container);
    const std::vector<SAchievementEvent> events = MakeEvents(10000);
    for (auto _ : state)
    {
        for (const SAchievementEvent& event : events)
            container->NotifyAchievements(event);
    }
    benchmark::DoNotOptimize(counting->m_Sum);
}
BENCHMARK(BM_ContainerDirect)->Unit(benchmark::kMicrosecond);

void BM_ProcessQueue(benchmark::State& state)
{
    SProjectWorld world;
    auto entry = std::dynamic_pointer_cast<CProject_Achievements>(world.m_Hierarchy->CreateObject(
        "Achievements", CProject_Achievements::GetStaticTypeInfoRaw(), world.m_Project));
    auto container = std::make_shared<CCountingContainer>();
    entry->SetContainer(container);
    ProjectServices().m_ActiveProfileKey = [] { return std::string("player"); };
    const std::vector<SAchievementEvent> events = MakeEvents(10000);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (const SAchievementEvent& event : events)
            entry->Notify(event);
        state.ResumeTiming();
        entry->ProcessQueue();
    }
    benchmark::DoNotOptimize(container->m_Sum);
    state.counters["logging"] = IsLogEnabled() ? 1.0 : 0.0;
    ProjectServices() = SProjectServices();
}
BENCHMARK(BM_ProcessQueue)->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace ox
