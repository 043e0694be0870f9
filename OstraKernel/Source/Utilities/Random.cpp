#include "Utilities/Random.h"

#include <utility>

namespace OX_KERNEL_NS::Util
{
namespace
{
// A linear congruential sequence with the constants and the 15-bit answer of
// the classic C run time, so a seed gives a reproducible series.
uint32_t g_State = 1;
std::function<int()> g_Source;
} // namespace

int Random()
{
    if (g_Source)
        return g_Source() & kRandomMax;
    g_State = g_State * 214013u + 2531011u;
    return int((g_State >> 16) & uint32_t(kRandomMax));
}

void SeedRandom(uint32_t seed)
{
    g_State = seed;
}

void SetRandomSource(std::function<int()> source)
{
    g_Source = std::move(source);
}
} // namespace OX_KERNEL_NS::Util
