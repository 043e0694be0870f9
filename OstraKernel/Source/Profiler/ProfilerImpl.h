#pragma once

// The profiler's process-wide state: a node pool shared by all threads and one
// stack of samples per thread. Internal to the kernel; the engine's shutdown
// calls ReportImpl once on Instance().

#include "KernelNamespace.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace OX_KERNEL_NS::Internal::ProfilerDetails
{
struct SampleNode
{
    static constexpr size_t kNameSize = 128;

    char name[kNameSize];
    uint32_t nameHash;
    // The label pointer of the last push that found this node: labels are
    // nearly always literals, so the next push of the same place finds its
    // node by pointer (confirmed by the text) without hashing the label.
    const char* lastLabel;
    std::vector<SampleNode*> children; // in order of first use
    uint64_t total;                    // accumulated ticks of the profiler's clock
    uint32_t hits;
    uint64_t start; // the clock's value at the current push

    // `label` is already cut to fit `name`.
    void Init(const char* label, size_t length, uint32_t hash);
    // Logs this node and its subtree as rows of the call-tree report.
    void Report(int depth, uint64_t parentTotal, uint64_t runTotal, int64_t frequency) const;
};

struct ThreadStack
{
    std::vector<SampleNode*> savedParents;
    SampleNode* root = nullptr;
    SampleNode* current = nullptr;
    uint32_t pushCount = 0;
    uint32_t popCount = 0;
};

// A block of nodes handed out in array order and never returned.
struct PoolBlock
{
    static constexpr uint32_t kNodesPerBlock = 256;

    std::unique_ptr<SampleNode[]> nodes;
    uint32_t capacity = 0;
    uint32_t freeCount = 0;
    SampleNode* cursor = nullptr;

    SampleNode* Take();
};

class ProfilerImpl
{
public:
    ProfilerImpl();
    ~ProfilerImpl();

    ProfilerImpl(const ProfilerImpl&) = delete;
    ProfilerImpl& operator=(const ProfilerImpl&) = delete;

    // The process-wide profiler, made on first use; null once released at exit.
    static ProfilerImpl* Instance();

    void PushQuery(const char* label);
    void PopQuery();
    // Writes the call-tree and the flat report of every thread.
    void ReportImpl();

private:
    // The profiler's clock: the processor's time-stamp counter where it runs
    // at a constant rate (a fraction of the cost of the system's monotonic
    // clock, and every push and pop reads it), else the performance counter.
    uint64_t Now() const;
    // Ticks of Now() per second, measured over the run when it counts cycles.
    int64_t TicksPerSecond() const;

    ThreadStack* GetThreadLocalStack();
    // Called with m_mutex held.
    PoolBlock* GetPool();
    SampleNode* TakeNode();
    void ReportStack(uint32_t threadId, const ThreadStack& stack, uint64_t total, int64_t frequency) const;
    void ReportFlat(uint32_t threadId, const ThreadStack& stack, uint64_t total, int64_t frequency) const;

    const uint32_t m_ownerThreadId;
    // Tells a thread's cached stack pointer apart from one of another instance.
    const uint64_t m_serial;
    // Serialises stack creation and node taking, the only shared mutations.
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<PoolBlock>> m_fullPools;
    std::unique_ptr<PoolBlock> m_CurrentPool;
    std::map<uint32_t, std::unique_ptr<ThreadStack>> m_threadStacks;
    const bool m_cycleClock;
    const uint64_t m_startTicks;
    // The performance counter at the start, against which the cycle clock's
    // rate is measured.
    const int64_t m_startCounter;
};
} // namespace OX_KERNEL_NS::Internal::ProfilerDetails
