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
// thread did. Where the cores' speeds drift, compare with
// BM_LoadProjectTaskOverSerial, which alternates the two loads. What remains
// of the task's cost is its thread's own malloc arena, caches cold on the
// other core, and up to one 1 ms frame before the main thread sees the
// posted BeginPlay step.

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

// What one load measured.
struct SLoadFigures
{
    double wallMs = 0.0;    // LoadProject until its BeginPlay step has run
    double longestMs = 0.0; // the longest single call on the main thread
    double cpuMs = 0.0;     // every thread's CPU time
    double faults = 0.0;    // minor page faults
};

// One load of a fresh project; only the load itself is timed.
SLoadFigures LoadOnce(bool onTask)
{
    SLoadFigures figures;
    auto world = std::make_unique<SLoadingProject>();
    // The play-through's rule: its loads never use the task.
    world->project->GetFastForwardController()->m_Running = !onTask;
    double cpuBefore = 0.0, faultsBefore = 0.0;
    ProcessUsage(cpuBefore, faultsBefore);

    const Clock::time_point loadStart = Clock::now();
    Clock::time_point start = loadStart;
    world->project->LoadProject();
    figures.longestMs = Milliseconds(Clock::now() - start);
    // The load ends with the frame whose dispatch ran its last step; the
    // frame's other work comes before each dispatch, so none is counted
    // after that step.
    while (world->project->IsLoading())
    {
        Sleep(1); // a frame's other work
        start = Clock::now();
        DispatchQueue::Dispatch();
        figures.longestMs = std::max(figures.longestMs, Milliseconds(Clock::now() - start));
    }
    figures.wallMs = Milliseconds(Clock::now() - loadStart);

    double cpuAfter = 0.0, faultsAfter = 0.0;
    ProcessUsage(cpuAfter, faultsAfter);
    figures.cpuMs = cpuAfter - cpuBefore;
    figures.faults = faultsAfter - faultsBefore;
    return figures;
}

void RunLoad(benchmark::State& state, bool onTask)
{
    Folder();
    double longest = 0.0;
    double cpuMs = 0.0, faults = 0.0;
    for (auto _ : state)
    {
        const SLoadFigures figures = LoadOnce(onTask);
        state.SetIterationTime(figures.wallMs / 1e3);
        longest = std::max(longest, figures.longestMs);
        cpuMs += figures.cpuMs;
        faults += figures.faults;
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
BENCHMARK(BM_LoadProjectOnTask)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_LoadProjectSerially(benchmark::State& state)
{
    RunLoad(state, false);
}
BENCHMARK(BM_LoadProjectSerially)->Unit(benchmark::kMillisecond)->UseManualTime();

// The two loads in pairs, their order alternating, so both meet the same
// machine: on a host whose cores change speed from second to second, two
// benchmarks run one after the other compare the cores more than the loads.
// "task_over_serial" is the bar's figure (the task's wall time over the
// serial one's, summed over the pairs); the iteration time is the pair's.
void BM_LoadProjectTaskOverSerial(benchmark::State& state)
{
    Folder();
    double taskMs = 0.0, serialMs = 0.0, taskCpuMs = 0.0, serialCpuMs = 0.0;
    bool taskFirst = true;
    for (auto _ : state)
    {
        const SLoadFigures first = LoadOnce(taskFirst);
        const SLoadFigures second = LoadOnce(!taskFirst);
        const SLoadFigures& task = taskFirst ? first : second;
        const SLoadFigures& serial = taskFirst ? second : first;
        state.SetIterationTime((task.wallMs + serial.wallMs) / 1e3);
        taskMs += task.wallMs;
        serialMs += serial.wallMs;
        taskCpuMs += task.cpuMs;
        serialCpuMs += serial.cpuMs;
        taskFirst = !taskFirst;
    }
    state.counters["task_ms"] = benchmark::Counter(taskMs, benchmark::Counter::kAvgIterations);
    state.counters["serial_ms"] = benchmark::Counter(serialMs, benchmark::Counter::kAvgIterations);
    state.counters["task_over_serial"] = serialMs > 0.0 ? taskMs / serialMs : 0.0;
    state.counters["cpu_task_over_serial"] = serialCpuMs > 0.0 ? taskCpuMs / serialCpuMs : 0.0;
}
BENCHMARK(BM_LoadProjectTaskOverSerial)->Unit(benchmark::kMillisecond)->UseManualTime();
} // namespace
} // namespace ox
