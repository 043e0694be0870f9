#pragma once

// Deflating a buffer in memory, for payloads the promotion library sends.

#include "KernelNamespace.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace OX_KERNEL_NS::Util
{
// Replaces out with the deflated bytes: zlib header and trailer, or bare
// deflate data when raw is set. A size of 0 gives an empty out and true.
bool CompressDeflate(const void* data, size_t size, bool raw, std::vector<uint8_t>& out);
} // namespace OX_KERNEL_NS::Util
