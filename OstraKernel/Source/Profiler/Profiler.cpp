#include "Profiler/Profiler.h"

#include "KernelGlobals.h"
#include "Profiler/ProfilerImpl.h"
#include "Threading/Thread.h"
#include "Utilities/Hashing.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string>

namespace OX_KERNEL_NS
{
namespace Internal::ProfilerDetails
{
namespace
{
constexpr size_t kSavedParentsReserve = 32;
constexpr size_t kChildrenReserve = 64;
constexpr size_t kNameColumnWidth = 45;
constexpr size_t kNameColumnMax = 128;
// Room for a row's indentation: a deeper row asserts and keeps its
// indentation at the column's limit.
constexpr int kIndentBufferSize = static_cast<int>(kNameColumnMax) + 2;

std::atomic<uint64_t> g_nextSerial{1};

// Whether the time-stamp counter ticks at one rate whatever the core's power
// state ("invariant TSC", CPUID leaf 0x80000007, EDX bit 8): only then do its
// ticks measure time.
bool HasInvariantCycleCounter()
{
#if defined(__x86_64__)
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0x80000007u, &eax, &ebx, &ecx, &edx))
        return (edx & (1u << 8)) != 0;
#endif
    return false;
}

uint64_t ReadCycleCounter()
{
#if defined(__x86_64__)
    return __builtin_ia32_rdtsc();
#else
    return 0;
#endif
}

// The calling thread's stack in the profiler it used last, so a push on a known
// thread finds its stack without touching the shared map.
struct CachedStack
{
    uint64_t serial = 0;
    ThreadStack* stack = nullptr;
};
thread_local CachedStack t_cachedStack;

size_t CutLength(const char* label)
{
    return ::strnlen(label, SampleNode::kNameSize - 1);
}

// The hash of the cut label, read in place: it is only ever compared with
// other labels' hashes, never stored.
uint32_t HashLabel(const char* label, size_t length)
{
    return Util::HashFNV1a(label, length);
}

double Share(uint64_t part, uint64_t whole)
{
    return whole == 0 ? 100.0 : static_cast<double>(part) / static_cast<double>(whole) * 100.0;
}

void CollectDepthFirst(const SampleNode* node, std::vector<const SampleNode*>& out)
{
    out.push_back(node);
    for (const SampleNode* child : node->children)
        CollectDepthFirst(child, out);
}
} // namespace

void SampleNode::Init(const char* label, size_t length, uint32_t hash)
{
    std::memcpy(name, label, length);
    name[length] = '\0';
    nameHash = hash;
    lastLabel = label;
    children.clear();
    total = 0;
    hits = 0;
    start = 0;
}

void SampleNode::Report(int depth, uint64_t parentTotal, uint64_t runTotal, int64_t frequency) const
{
    if (name[0] == '\0' || hits == 0)
    {
        for (const SampleNode* child : children)
            child->Report(depth, parentTotal, runTotal, frequency);
        return;
    }

    const double ms = static_cast<double>(total) / static_cast<double>(frequency) * 1000.0;
    const double average = ms / hits;

    // The indentation stops at the column's limit so a very deep tree still prints.
    const int identChars = depth * 2;
    if (!(kIndentBufferSize > identChars))
        OX_ASSERT_HANDLER(__FILE__, __LINE__, "Report", "(int)ox_lengthof(identedName) > identChars");
    std::string column(std::min(static_cast<size_t>(identChars), kNameColumnMax), ' ');
    column += name;
    if (column.size() < kNameColumnWidth)
        column.resize(kNameColumnWidth, ' ');
    if (column.size() > kNameColumnMax)
        column.resize(kNameColumnMax);

    OX_LOG_INFO(OX_KERNEL_QUALIFIED("Internal::ProfilerDetails::SampleNode::Report"), 5,
                "%s: %6.2f%% # %10.2fms # %10.2fms # %8d hits # %6.2f%% global", column.c_str(),
                Share(total, parentTotal), ms, average, static_cast<int>(hits), Share(total, runTotal));

    for (const SampleNode* child : children)
        child->Report(depth + 1, total, runTotal, frequency);
}

SampleNode* PoolBlock::Take()
{
    --freeCount;
    return cursor++;
}

ProfilerImpl::ProfilerImpl()
    : m_ownerThreadId(GetCurrentThreadId()), m_serial(g_nextSerial.fetch_add(1)),
      m_cycleClock(HasInvariantCycleCounter()), m_startTicks(Now()),
      m_startCounter(Util::GetPerformanceCounter())
{
    std::lock_guard lock(m_mutex);
    GetPool();
}

ProfilerImpl::~ProfilerImpl() = default;

uint64_t ProfilerImpl::Now() const
{
    return m_cycleClock ? ReadCycleCounter() : static_cast<uint64_t>(Util::GetPerformanceCounter());
}

int64_t ProfilerImpl::TicksPerSecond() const
{
    const int64_t frequency = Util::GetPerformanceFrequency();
    if (!m_cycleClock)
        return frequency;
    // The counter's rate is not published: measured against the performance
    // counter over the whole run, which at report time is long enough.
    const uint64_t ticks = Now() - m_startTicks;
    const int64_t counter = Util::GetPerformanceCounter() - m_startCounter;
    if (counter <= 0 || ticks == 0 || frequency <= 0)
        return frequency > 0 ? frequency : 1;
    const double rate =
        static_cast<double>(ticks) * static_cast<double>(frequency) / static_cast<double>(counter);
    return rate >= 1.0 ? static_cast<int64_t>(rate) : 1;
}

ProfilerImpl* ProfilerImpl::Instance()
{
    Internal::KernelGlobals& globals = Internal::Globals();
    if (ProfilerImpl* profiler = globals.profilerRaw.load(std::memory_order_acquire))
        return profiler;

    std::lock_guard lock(globals.profilerCreationMutex);
    if (globals.profilerReleased)
        return nullptr;
    if (!globals.profiler)
    {
        globals.profiler = std::make_shared<ProfilerImpl>();
        globals.profilerRaw.store(globals.profiler.get(), std::memory_order_release);
    }
    return globals.profiler.get();
}

PoolBlock* ProfilerImpl::GetPool()
{
    if (m_CurrentPool && m_CurrentPool->freeCount > 0)
        return m_CurrentPool.get();
    if (m_CurrentPool)
        m_fullPools.push_back(std::move(m_CurrentPool));

    std::unique_ptr<PoolBlock> block(new (std::nothrow) PoolBlock);
    if (block)
    {
        block->nodes.reset(new (std::nothrow) SampleNode[PoolBlock::kNodesPerBlock]);
        if (!block->nodes)
            block.reset();
    }
    if (block)
    {
        block->capacity = PoolBlock::kNodesPerBlock;
        block->freeCount = PoolBlock::kNodesPerBlock;
        block->cursor = block->nodes.get();
    }
    m_CurrentPool = std::move(block);
    OX_ASSERT(NULL != m_CurrentPool);
    return m_CurrentPool.get();
}

SampleNode* ProfilerImpl::TakeNode()
{
    PoolBlock* pool = GetPool();
    return pool ? pool->Take() : nullptr;
}

ThreadStack* ProfilerImpl::GetThreadLocalStack()
{
    if (t_cachedStack.serial == m_serial)
        return t_cachedStack.stack;

    const uint32_t threadId = GetCurrentThreadId();
    std::lock_guard lock(m_mutex);
    ThreadStack* stack = nullptr;
    auto found = m_threadStacks.find(threadId);
    if (found != m_threadStacks.end())
    {
        stack = found->second.get();
    }
    else
    {
        std::unique_ptr<ThreadStack> created(new (std::nothrow) ThreadStack);
        SampleNode* root = created ? TakeNode() : nullptr;
        if (root)
        {
            created->savedParents.reserve(kSavedParentsReserve);
            root->Init("", 0, HashLabel("", 0));
            created->root = root;
            created->current = root;
            stack = created.get();
            m_threadStacks.emplace(threadId, std::move(created));
        }
    }
    OX_ASSERT(stack);
    if (stack)
        t_cachedStack = {m_serial, stack};
    return stack;
}

void ProfilerImpl::PushQuery(const char* label)
{
    const uint64_t now = Now();
    if (!label)
        label = "";

    ThreadStack* stack = GetThreadLocalStack();
    if (!stack)
        return;
    SampleNode* parent = stack->current;

    SampleNode* child = nullptr;
    // A label seen here before at the same address: the text decides, as the
    // address may have been reused for another label.
    for (SampleNode* candidate : parent->children)
    {
        if (candidate->lastLabel == label &&
            std::strncmp(candidate->name, label, SampleNode::kNameSize - 1) == 0)
        {
            child = candidate;
            break;
        }
    }
    const size_t length = child ? 0 : CutLength(label);
    const uint32_t hash = child ? 0 : HashLabel(label, length);
    if (!child)
    {
        for (SampleNode* candidate : parent->children)
        {
            if (candidate->nameHash == hash && std::strncmp(candidate->name, label, length) == 0 &&
                candidate->name[length] == '\0')
            {
                candidate->lastLabel = label;
                child = candidate;
                break;
            }
        }
    }
    if (!child)
    {
        {
            std::lock_guard lock(m_mutex);
            child = TakeNode();
        }
        if (!child)
            return;
        child->Init(label, length, hash);
        if (parent->children.empty() && parent->children.capacity() < kChildrenReserve)
            parent->children.reserve(kChildrenReserve);
        parent->children.push_back(child);
    }

    ++child->hits;
    child->start = now;
    stack->savedParents.push_back(parent);
    ++stack->pushCount;
    stack->current = child;
}

void ProfilerImpl::PopQuery()
{
    const uint64_t now = Now();
    ThreadStack* stack = GetThreadLocalStack();
    if (!stack)
        return;

    ++stack->popCount;
    // More pops than pushes: nothing is open, so the tree stays as it is; the
    // report shows the mismatch through the counts.
    if (stack->savedParents.empty())
        return;

    SampleNode* node = stack->current;
    stack->current = stack->savedParents.back();
    stack->savedParents.pop_back();
    // Cores whose counters disagree slightly can show a migrated thread a
    // stop before its start: that sample adds nothing.
    if (now > node->start)
        node->total += now - node->start;
}

void ProfilerImpl::ReportImpl()
{
    const uint64_t total = Now() - m_startTicks;
    const int64_t frequency = TicksPerSecond();

    std::lock_guard lock(m_mutex);
    // The owner's thread first, then the others in ascending thread-id order.
    const auto forEachStack = [this](const auto& report)
    {
        if (auto owner = m_threadStacks.find(m_ownerThreadId); owner != m_threadStacks.end())
            report(owner->first, *owner->second);
        for (const auto& [threadId, stack] : m_threadStacks)
            if (threadId != m_ownerThreadId)
                report(threadId, *stack);
    };

    OX_LOG_INFO(OX_KERNEL_QUALIFIED("Internal::ProfilerDetails::ProfilerImpl::ReportImpl"), 5,
                "Profiler results:");
    forEachStack([&](uint32_t threadId, const ThreadStack& stack)
                 { ReportStack(threadId, stack, total, frequency); });

    OX_LOG_INFO(OX_KERNEL_QUALIFIED("Internal::ProfilerDetails::ProfilerImpl::ReportImpl"), 5,
                "Profiler results (per function):");
    forEachStack([&](uint32_t threadId, const ThreadStack& stack)
                 { ReportFlat(threadId, stack, total, frequency); });
}

void ProfilerImpl::ReportStack(uint32_t threadId, const ThreadStack& stack, uint64_t total,
                               int64_t frequency) const
{
    OX_LOG_INFO(OX_KERNEL_QUALIFIED("Internal::ProfilerDetails::ProfilerImpl::ReportStack"), 5,
                "Thread: %d%s", static_cast<int>(threadId), threadId == m_ownerThreadId ? " (main)" : "");
    if (stack.pushCount != stack.popCount)
    {
        OX_ASSERT(false && "Profiler: PushQuery and PopQuery counters mismatch!");
        OX_LOG_INFO(OX_KERNEL_QUALIFIED("Internal::ProfilerDetails::ProfilerImpl::ReportStack"), 5,
                    "PushQuery invoke count: %d, PopQuery: %d - stack error",
                    static_cast<int>(stack.pushCount), static_cast<int>(stack.popCount));
    }
    OX_LOG_INFO(OX_KERNEL_QUALIFIED("Internal::ProfilerDetails::ProfilerImpl::ReportStack"), 5,
                "Columns: Node name # %% parent time # ms total execution time # ms average one execution "
                "time # hit count # %% app time");
    stack.root->Report(0, 0, total, frequency);
}

void ProfilerImpl::ReportFlat(uint32_t threadId, const ThreadStack& stack, uint64_t total,
                              int64_t frequency) const
{
    OX_LOG_INFO(OX_KERNEL_QUALIFIED("Internal::ProfilerDetails::ProfilerImpl::ReportFlat"), 5, "Thread: %d%s",
                static_cast<int>(threadId), threadId == m_ownerThreadId ? " (main)" : "");

    std::vector<const SampleNode*> nodes;
    CollectDepthFirst(stack.root, nodes);

    struct LabelSums
    {
        uint64_t total = 0;
        // Signed: a child still open at report time can make a difference negative.
        int64_t exclusive = 0;
        uint64_t hits = 0;
    };
    std::map<std::string, LabelSums> byLabel;
    for (const SampleNode* node : nodes)
    {
        LabelSums& sums = byLabel[node->name];
        sums.total += node->total;
        int64_t exclusive = static_cast<int64_t>(node->total);
        for (const SampleNode* child : node->children)
            exclusive -= static_cast<int64_t>(child->total);
        sums.exclusive += exclusive;
        sums.hits += node->hits;
    }

    std::vector<std::pair<const std::string*, const LabelSums*>> rows;
    rows.reserve(byLabel.size());
    for (const auto& [label, sums] : byLabel)
        rows.emplace_back(&label, &sums);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second->total > b.second->total; });

    OX_LOG_INFO(OX_KERNEL_QUALIFIED("Internal::ProfilerDetails::ProfilerImpl::ReportFlat"), 5,
                "Columns: Node name # ms total execution time # ms exclusive execution time # ms inclusive "
                "execution time # %% total execution time # %% exclusive execution time # %% inclusive "
                "execution time # ms average execution time # hit count");
    const double frequencyD = static_cast<double>(frequency);
    for (const auto& [label, sums] : rows)
    {
        if (sums->hits == 0)
            continue;
        const double totalMs = static_cast<double>(sums->total) * 1000.0 / frequencyD;
        const double exclusiveMs = static_cast<double>(sums->exclusive) * 1000.0 / frequencyD;
        const double inclusiveMs = totalMs - exclusiveMs;
        const double totalPercent = total == 0 ? 100.0 : static_cast<double>(sums->total) / total * 100.0;
        const double exclusivePercent =
            total == 0 ? 0.0 : static_cast<double>(sums->exclusive) / static_cast<double>(total) * 100.0;
        const double inclusivePercent = totalPercent - exclusivePercent;
        const double averageMs = totalMs / static_cast<double>(sums->hits);
        OX_LOG_INFO(
            OX_KERNEL_QUALIFIED("Internal::ProfilerDetails::ProfilerImpl::ReportFlat"), 5,
            "%-45s: %6.2f%% # %6.2f%% # %6.2f%% # %10.2fms # %10.2fms # %10.2fms # %10.2fms # %8d hits",
            label->c_str(), totalPercent, exclusivePercent, inclusivePercent, totalMs, exclusiveMs,
            inclusiveMs, averageMs, static_cast<int>(sums->hits));
    }
}
} // namespace Internal::ProfilerDetails

namespace Profiler
{
void PushQuery(const char* label)
{
    if (Internal::ProfilerDetails::ProfilerImpl* profiler =
            Internal::ProfilerDetails::ProfilerImpl::Instance())
        profiler->PushQuery(label);
}

void PopQuery()
{
    if (Internal::ProfilerDetails::ProfilerImpl* profiler =
            Internal::ProfilerDetails::ProfilerImpl::Instance())
        profiler->PopQuery();
}

void Report()
{
    if (Internal::ProfilerDetails::ProfilerImpl* profiler =
            Internal::ProfilerDetails::ProfilerImpl::Instance())
        profiler->ReportImpl();
}
} // namespace Profiler
} // namespace OX_KERNEL_NS
