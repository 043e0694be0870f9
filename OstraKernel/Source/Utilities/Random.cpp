#include "Utilities/Random.h"

#include <mutex>

namespace OX_KERNEL_NS::Util
{
namespace
{
struct SRandomState
{
    std::mutex mutex;
    uint32_t state = 1; // the run time's state before any seed
    std::function<int()> source;
};

SRandomState& State()
{
    static SRandomState state;
    return state;
}
} // namespace

void SeedRandom(uint32_t seed)
{
    SRandomState& random = State();
    std::lock_guard lock(random.mutex);
    random.state = seed;
}

int Random()
{
    SRandomState& random = State();
    std::unique_lock lock(random.mutex);
    if (random.source)
    {
        // Called outside the lock: a source may itself ask for numbers.
        const std::function<int()> source = random.source;
        lock.unlock();
        return source() & kRandomMax;
    }
    random.state = random.state * 214013u + 2531011u;
    return static_cast<int>((random.state >> 16) & kRandomMax);
}

void SetRandomSource(std::function<int()> source)
{
    SRandomState& random = State();
    std::lock_guard lock(random.mutex);
    random.source = std::move(source);
}
} // namespace OX_KERNEL_NS::Util
