#include "FileSystem/FileDescMap.h"
#include "ResourcesAllocations.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Every allocation of the process is counted, so the look-ups can show that
// they make none.
namespace
{
constexpr uint32_t kFileCount = 50000;

std::string NameOf(uint32_t index)
{
    return "Textures_" + std::to_string(index * 2654435761u) + "_Background.PNG";
}

const ox::CFileDescMap& Map()
{
    static ox::CFileDescMap* map = []
    {
        auto* built = new ox::CFileDescMap;
        for (uint32_t i = 0; i < kFileCount; ++i)
            built->Add("Game/Levels/Level" + std::to_string(i % 40) + "/" + NameOf(i), i, nullptr, 0);
        return built;
    }();
    return *map;
}

// Names as a caller would pass them: another letter case than mapped; the
// misses differ only in their last characters.
std::vector<std::string> Names(bool hits)
{
    std::vector<std::string> names;
    names.reserve(kFileCount);
    for (uint32_t i = 0; i < kFileCount; ++i)
    {
        std::string name = NameOf(i);
        name[0] = 't';
        if (!hits)
            name += ".bak";
        names.push_back(std::move(name));
    }
    return names;
}

void LookUp(benchmark::State& state, bool hits)
{
    const ox::CFileDescMap& map = Map();
    const std::vector<std::string> names = Names(hits);
    ox::SFileDesc desc;
    uint64_t found = 0;
    const uint64_t allocationsBefore = ox::bench::AllocationCount();
    for (auto _ : state)
    {
        for (const std::string& name : names)
            found += map.Find(name, desc);
        benchmark::DoNotOptimize(found);
    }
    const uint64_t lookUps = uint64_t(state.iterations()) * kFileCount;
    state.SetItemsProcessed(int64_t(lookUps));
    state.counters["found"] = double(found) / double(lookUps);
    state.counters["allocs/lookup"] =
        double(ox::bench::AllocationCount() - allocationsBefore) / double(lookUps);
}
} // namespace

// Look-up of 50,000 mapped names, each copied out as a description.
static void BM_FileMapLookUpHits(benchmark::State& state)
{
    LookUp(state, true);
}
BENCHMARK(BM_FileMapLookUpHits)->Unit(benchmark::kMillisecond);

// Look-up of 50,000 names the map does not hold.
static void BM_FileMapLookUpMisses(benchmark::State& state)
{
    LookUp(state, false);
}
BENCHMARK(BM_FileMapLookUpMisses)->Unit(benchmark::kMillisecond);
