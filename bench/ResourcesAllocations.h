#pragma once

// The resources and file-system benchmarks replace the global allocation functions so that
// the look-ups can show how many allocations they make.

#include <cstdint>

namespace ox::bench
{
// Every operator new of the process so far.
uint64_t AllocationCount();
} // namespace ox::bench
