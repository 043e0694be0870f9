// The idle frame of a project over a structure hierarchy of 1,000 objects
// against what it cannot avoid: that hierarchy's update and the input update
// (an empty service here, as in both runs). The project's own steps (paused
// state, triggers, switch choice, deferred removals) should cost at most
// 5% on top: compare the two results of one run.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/RttiSystem.h"

#include <benchmark/benchmark.h>

namespace ox
{
namespace
{
constexpr int kObjects = 1000;
constexpr double kDelta = 1.0 / 60.0;

struct SIdleProject
{
    SIdleProject()
    {
        static const bool registered = CRTTISystem::Get()->_RegisterStaticTypes();
        (void)registered;
        projectHierarchy = CHierarchy::Create("project");
        project = std::dynamic_pointer_cast<CProject>(
            projectHierarchy->CreateObject("project", CProject::GetStaticTypeInfoRaw(), nullptr));
        structure = CHierarchy::Create("structure");
        auto binder = std::dynamic_pointer_cast<CHierarchyBinder>(structure->CreateObject(
            "currHier", CHierarchyBinder::GetStaticTypeInfoRaw(), structure->GetRoot()));
        for (int i = 0; i < kObjects; ++i)
            structure->CreateObject("o", "CHierarchyObject", structure->GetRoot());
        project->SetStructureHierarchy(structure, binder);
        // Both play, as in the game: an update of a hierarchy that has not
        // begun play asserts on every object, which would be measured too.
        projectHierarchy->BeginPlay();
        structure->BeginPlay();
        map = CHierarchy::Create("map");
        map->SetOwner(project);
        project->SetCurrentMap(map);
        ProjectServices().m_UpdateInput = [](const std::shared_ptr<CHierarchy>&, float) {};
    }

    std::shared_ptr<CHierarchy> projectHierarchy;
    std::shared_ptr<CProject> project;
    std::shared_ptr<CHierarchy> structure;
    std::shared_ptr<CHierarchy> map;
};

SIdleProject& Idle()
{
    static SIdleProject idle;
    return idle;
}

void BM_UpdateProjectIdle(benchmark::State& state)
{
    SIdleProject& idle = Idle();
    for (auto _ : state)
        idle.project->UpdateProject(kDelta);
}
BENCHMARK(BM_UpdateProjectIdle);

void BM_StructureUpdateAndInput(benchmark::State& state)
{
    SIdleProject& idle = Idle();
    const auto& input = ProjectServices().m_UpdateInput;
    for (auto _ : state)
    {
        input(idle.structure, static_cast<float>(kDelta));
        idle.structure->Update(static_cast<float>(kDelta));
    }
}
BENCHMARK(BM_StructureUpdateAndInput);
} // namespace
} // namespace ox
