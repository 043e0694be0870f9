#pragma once

#include "KernelNamespace.h"

#include <cstdint>

namespace OX_KERNEL_NS::Internal
{
// The target of Seek for a stream whose position and size are its own numbers
// (memory, window, resource): false for an unknown origin or a target before
// the start or beyond the size.
bool ResolveSeekTarget(int32_t offset, int origin, uint32_t position, uint32_t size, uint32_t& target);
} // namespace OX_KERNEL_NS::Internal
