// The dispatch queue runs every frame and is usually empty: that pass must
// take no lock.

#include "Platform/DispatchQueue.h"

#include <benchmark/benchmark.h>

static void BM_DispatchEmptyQueue(benchmark::State& state)
{
    ox::DispatchQueue::Dispatch(); // creates the queue outside the timing
    for (auto _ : state)
        ox::DispatchQueue::Dispatch();
}
BENCHMARK(BM_DispatchEmptyQueue);

static void BM_PostAndDispatchOne(benchmark::State& state)
{
    int ran = 0;
    for (auto _ : state)
    {
        ox::DispatchQueue::Post([&ran] { ++ran; }, 0);
        ox::DispatchQueue::Dispatch();
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_PostAndDispatchOne);
