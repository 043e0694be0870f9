// Update of 200 flickering faders against Update of 200 plain panels, in the
// same run: the flicker (three sines and an alpha change per frame, with the
// absolute colour it makes stale) has a bar of 2x the panel's own frame work.
// (Panels ignore the "Randomize" text.)

#include "HierarchyAndObjects/Hierarchy.h"
#include "RTTI/RttiSystem.h"
#include "Utilities/Random.h"
#include "Widgets/Faders.h"
#include "Widgets/Panel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace ox
{
namespace
{
constexpr int kFaderBenchObjects = 200;
constexpr float kFaderBenchFrame = 1.0f / 60.0f;

template <class T> void UpdateObjects(benchmark::State& state)
{
    static const bool registered = CRTTISystem::Get()->_RegisterStaticTypes();
    (void)registered;
    Util::SeedRandom(1);
    const std::shared_ptr<CHierarchy> scene = CHierarchy::Create("bench");
    // Playing, as in the game: objects made from now on begin play at once.
    scene->BeginPlay();
    std::vector<std::shared_ptr<T>> objects;
    for (int i = 0; i < kFaderBenchObjects; ++i)
    {
        objects.push_back(
            std::static_pointer_cast<T>(scene->CreateObject("o", T::GetStaticTypeInfoRaw(), nullptr)));
        objects.back()->SetWidth(100.0f);
        objects.back()->SetHeight(100.0f);
        // The full flicker of a fader: all three waves.
        objects.back()->SetPropertyText("", "Randomize", "0.5");
    }
    for (auto _ : state)
    {
        for (const std::shared_ptr<T>& object : objects)
            object->Update(kFaderBenchFrame);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFaderBenchObjects);
}

void BM_PlainPanelsUpdate(benchmark::State& state)
{
    UpdateObjects<CPanel>(state);
}
BENCHMARK(BM_PlainPanelsUpdate);

void BM_FadersUpdate(benchmark::State& state)
{
    UpdateObjects<CFader>(state);
}
BENCHMARK(BM_FadersUpdate);
} // namespace
} // namespace ox
