#include "Utilities/Utilities.h"

#include <benchmark/benchmark.h>

static void BM_FormatShort(benchmark::State& state)
{
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ox::Util::Format("%s %d", "frame", 42));
    }
}
BENCHMARK(BM_FormatShort);
