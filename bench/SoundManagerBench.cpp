// One sound manager frame with 64 playing copies of a three-level sound tree
// (root, container, two samples) over scripted sound objects. Reports the time
// of one Update and the allocations it makes once the copies are playing
// (expected: none).

#include "Audio/SoundInstance.h"
#include "Audio/SoundManager.h"
#include "SoundTestSupport.h"

#include <benchmark/benchmark.h>

#include "ResourcesAllocations.h"

namespace
{
const char* const kTree = R"(<R Volume="0.9"><CSoundContainer Volume="0.8" Pan="0.2">
    <CSample><CSampleFile FileName="a.wav"/></CSample>
    <CSample Pitch="1.2"><CSampleFile FileName="b.wav"/></CSample>
</CSoundContainer></R>)";

void BM_SoundManagerUpdate(benchmark::State& state)
{
    ox::test::SoundFixture fixture;
    fixture.m_Device->m_Files = {{"a.wav", 1e6f}, {"b.wav", 1e6f}};
    ox::CSoundManager& manager = fixture.Manager();
    // Eight definitions of eight copies each: one definition plays at most nine.
    std::vector<std::shared_ptr<ox::CSoundInstance>> definitions;
    for (int d = 0; d < 8; ++d)
    {
        auto definition = manager.DoLoadSound(ox::test::ReaderOf(kTree), "tree" + std::to_string(d));
        definitions.push_back(definition);
        for (int c = 0; c < 8; ++c)
            manager.PlaySound(std::static_pointer_cast<ox::CSoundInstance>(definition->Clone(false)), true);
    }
    for (int warm = 0; warm < 4; ++warm)
        manager.Update(1.0f / 60.0f);
    uint64_t before = ox::bench::AllocationCount();
    for (auto _ : state)
        manager.Update(1.0f / 60.0f);
    state.counters["playing"] = double(manager.GetPlayingSounds().size());
    state.counters["allocs_per_update"] =
        double(ox::bench::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_SoundManagerUpdate);
} // namespace
