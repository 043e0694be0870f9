// The project load of 200 map entries: the maps loaded on the loading task
// (the main thread only dispatching until the BeginPlay step ran) against
// the same load run serially on the main thread. The task's wall time should
// be at most 1.1x the serial one; "longest_frame_ms" is the longest stretch
// the main thread spent in one call (LoadProject itself or one dispatch), the
// figure the task exists to keep small.
//
// glibc gives the task's thread a malloc arena of its own, whose fresh pages
// the maps fault in on every load: run with MALLOC_ARENA_MAX=1 to compare the
// load itself (measured 1.05x that way; about 1.9x with the default arenas on
// a busy machine).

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

void RunLoad(benchmark::State& state, bool onTask)
{
    Folder();
    double longest = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto world = std::make_unique<SLoadingProject>();
        // The play-through's rule: its loads never use the task.
        world->project->GetFastForwardController()->m_Running = !onTask;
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
        world.reset();
        state.ResumeTiming();
    }
    state.counters["longest_frame_ms"] = longest;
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
