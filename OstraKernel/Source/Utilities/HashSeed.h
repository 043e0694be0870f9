#pragma once

// The seed of every 64-bit hash of the engine (Util::Hash64).

#include "KernelNamespace.h"

#include <cstdint>

namespace OX_KERNEL_NS::Util
{
// Never change this value: the identity of every reflected member is the
// 64-bit hash of its names under this seed, and saved hierarchies, projects and
// game saves store those identities. A different seed would make every saved
// member unknown to the running engine.
inline constexpr uint64_t kHash64Seed = 0x7A3C91E5D04B6F28ull;
} // namespace OX_KERNEL_NS::Util
