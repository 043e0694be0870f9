// The input queue takes events from the platform (and from a network peer) on
// any thread and merges consecutive moves as they arrive. Its bar: 10,000
// queued moves cost at most twice what a std::deque under a std::mutex does
// with the same merging.

#include "Input/LowLevelInput.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <mutex>
#include <vector>

namespace
{
constexpr int kMoves = 10000;

void BM_InputQueueMergedMoves(benchmark::State& state)
{
    ox::CLowLevelInput queue;
    std::vector<ox::SLowInputEvent> taken;
    ox::SLowInputEvent event;
    event.type = ox::ELowInputEventType::MouseMove;
    for (auto _ : state)
    {
        for (int i = 0; i < kMoves; ++i)
        {
            event.mousePosition = {static_cast<float>(i & 1023), static_cast<float>(i >> 10)};
            queue.Push(event);
        }
        queue.TakeEvents(taken);
        benchmark::DoNotOptimize(taken.data());
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_InputQueueMergedMoves);

// The reference: the same records and the same merge rule on a std::deque.
void BM_DequeUnderMutexMergedMoves(benchmark::State& state)
{
    std::deque<ox::SLowInputEvent> queue;
    std::mutex mutex;
    for (auto _ : state)
    {
        for (int i = 0; i < kMoves; ++i)
        {
            ox::SLowInputEvent event;
            event.type = ox::ELowInputEventType::MouseMove;
            event.mousePosition = {static_cast<float>(i & 1023), static_cast<float>(i >> 10)};
            std::lock_guard lock(mutex);
            queue.push_back(event);
            if (queue.size() >= 2 && queue[queue.size() - 2].type == ox::ELowInputEventType::MouseMove)
            {
                queue[queue.size() - 2].mousePosition = queue.back().mousePosition;
                queue[queue.size() - 2].modifiers = queue.back().modifiers;
                queue.pop_back();
            }
        }
        std::deque<ox::SLowInputEvent> taken;
        {
            std::lock_guard lock(mutex);
            taken.swap(queue);
        }
        benchmark::DoNotOptimize(taken.size());
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_DequeUnderMutexMergedMoves);
} // namespace
