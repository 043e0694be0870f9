#pragma once

// The engine's one pseudo-random generator. It answers 0..32767 as the data
// and the game's tuning expect (indices and weights are taken modulo small
// totals); the platform's rand() reaches 2^31-1 and is never called.
// Tests seed it or install a source of their own.

#include "KernelNamespace.h"

#include <cstdint>
#include <functional>

namespace OX_KERNEL_NS::Util
{
inline constexpr int kRandomMax = 32767;

// The next number, 0..kRandomMax. Main thread only.
int Random();
// Restarts the built-in sequence from the seed.
void SeedRandom(uint32_t seed);
// Replaces the generator (the answer is taken modulo kRandomMax + 1); an
// empty function brings the built-in one back.
void SetRandomSource(std::function<int()> source);
} // namespace OX_KERNEL_NS::Util
