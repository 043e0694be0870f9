// The project load of 200 map entries: the maps loaded on the loading task
// (the main thread only dispatching until the BeginPlay step ran) against
// the same load run serially on the main thread. The task's wall time should
// be at most 1.1x the serial one; "longest_frame_ms" is the longest stretch
// the main thread spent in one call (LoadProject itself or one dispatch), the
// figure the task exists to keep small. "process_cpu_ms" (every thread's CPU
// time) and "minor_faults" of one load tell work from waiting.
//
// On a machine whose cores are all busy, the wall-time ratio measures the
// scheduler: the task's thread gets a smaller share of a core than the main
// thread did, while the CPU time of the two loads stays close (measured at a
// load average of 22 on 8 cores: 57 ms against 32 ms of wall time, 35 ms
// against 30 ms of CPU time, no page faults on the task). To compare the load
// itself there, run under a real-time policy (chrt -f 10): measured 1.09x to
// 1.19x. What remains is the task thread's own work: its own malloc arena
// (heap growth in sysmalloc, 1.4% of the samples against 0.1% serially;
// MALLOC_ARENA_MAX=1 gives 1.09x), caches cold on the other core, and up to
// one 1 ms poll before the main thread sees the posted step.

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Platform/DispatchQueue.h"
#include "ProjectObjects/FastForwardController.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/RttiSystem.h"
#include "Threading/Thread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/resource.h>

namespace ox
{
namespace
{
namespace fs = std::filesystem;

constexpr int kMaps = 200;
constexpr int kObjectsPerMap = 50;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// 200 map files of 50 objects each in a folder the file system serves.
struct SMapFolder
{
    SMapFolder()
    {
        static const bool registered = CRTTISystem::Get()->_RegisterStaticTypes();
        (void)registered;
        SetMainThread();
        char pattern[] = "/tmp/ox-project-load-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        root = pattern;
        auto config = std::make_shared<CConfig>("ox-project-load-bench-without-config-file");
        config->SetString("FileSystem.RootPaths", root.string());
        SFileSystemServices services;
        services.m_Config = config;
        files = std::make_unique<CFileSystem>(services);
        if (!files->Initialize(false, false))
            std::abort();
        HierarchyServices().m_FileSystem = files.get();
        for (int i = 0; i < kMaps; ++i)
        {
            auto map = CHierarchy::Create("map" + std::to_string(i));
            for (int j = 0; j < kObjectsPerMap; ++j)
                map->CreateObject("o" + std::to_string(j), "CHierarchyObject", map->GetRoot());
            if (!map->Save(FileName(i), root.string()))
                std::abort();
        }
    }
    ~SMapFolder()
    {
        HierarchyServices().m_FileSystem = nullptr;
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    static std::string FileName(int i) { return "map" + std::to_string(i) + ".vellmap"; }

    fs::path root;
    std::unique_ptr<CFileSystem> files;
};

SMapFolder& Folder()
{
    static SMapFolder folder;
    return folder;
}

// A project in its hierarchy with one location entry per map file.
struct SLoadingProject
{
    SLoadingProject()
    {
        hierarchy = CHierarchy::Create("project");
        project = std::dynamic_pointer_cast<CProject>(
            hierarchy->CreateObject("project", CProject::GetStaticTypeInfoRaw(), nullptr));
        for (int i = 0; i < kMaps; ++i)
        {
            auto entry = hierarchy->CreateObject("room" + std::to_string(i),
                                                 CProject_Location::GetStaticTypeInfoRaw(), project);
            entry->SetPropertyText("", "Filename", SMapFolder::FileName(i));
        }
    }
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CProject> project;
};

// The process's CPU time (every thread) in milliseconds and its minor page faults.
void ProcessUsage(double& cpuMs, double& faults)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
            (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    faults = static_cast<double>(usage.ru_minflt);
}

void RunLoad(benchmark::State& state, bool onTask)
{
    Folder();
    double longest = 0.0;
    double cpuMs = 0.0, faults = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto world = std::make_unique<SLoadingProject>();
        // The play-through's rule: its loads never use the task.
        world->project->GetFastForwardController()->m_Running = !onTask;
        double cpuBefore = 0.0, faultsBefore = 0.0;
        ProcessUsage(cpuBefore, faultsBefore);
        state.ResumeTiming();

        Clock::time_point start = Clock::now();
        world->project->LoadProject();
        longest = std::max(longest, Milliseconds(Clock::now() - start));
        while (world->project->IsLoading())
        {
            start = Clock::now();
            DispatchQueue::Dispatch();
            longest = std::max(longest, Milliseconds(Clock::now() - start));
            Sleep(1); // a frame's other work
        }

        state.PauseTiming();
        double cpuAfter = 0.0, faultsAfter = 0.0;
        ProcessUsage(cpuAfter, faultsAfter);
        cpuMs += cpuAfter - cpuBefore;
        faults += faultsAfter - faultsBefore;
        world.reset();
        state.ResumeTiming();
    }
    state.counters["longest_frame_ms"] = longest;
    // Every thread's CPU time and the page faults of one load.
    state.counters["process_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["minor_faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
}

void BM_LoadProjectOnTask(benchmark::State& state)
{
    RunLoad(state, true);
}
BENCHMARK(BM_LoadProjectOnTask)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadProjectSerially(benchmark::State& state)
{
    RunLoad(state, false);
}
BENCHMARK(BM_LoadProjectSerially)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
} // namespace ox
