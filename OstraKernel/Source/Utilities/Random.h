#pragma once

// The engine's one random generator. It answers 0..32767 (RAND_MAX of the
// run time the game data was made for), so indices taken "modulo the range"
// stay in range; the C library's rand() goes to 2^31 - 1 and is never used.
// The sequence is the classic linear congruential one of that run time, so a
// seed gives the same numbers on every platform. Tests inject their own
// source. Any thread may call; the state is shared by the whole process.

#include "KernelNamespace.h"

#include <cstdint>
#include <functional>

namespace OX_KERNEL_NS::Util
{
inline constexpr int kRandomMax = 32767;

void SeedRandom(uint32_t seed);
// The next number, 0..kRandomMax (an injected source's answer is kept in
// that range too).
int Random();
// Replaces the generator until reset with an empty function.
void SetRandomSource(std::function<int()> source);
} // namespace OX_KERNEL_NS::Util
