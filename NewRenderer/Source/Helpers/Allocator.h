#pragma once

// The allocator interface of the renderer's data blocks: texture data records
// remember the allocator their bytes came from and give them back through it.

#include <cstdint>

namespace ox::Utils
{
class IAllocator
{
public:
    virtual ~IAllocator() = default;
    // Null when the memory cannot be had.
    virtual void* Allocate(uint32_t size, int32_t alignment) = 0;
    virtual void* Allocate(uint32_t size) = 0;
    // Null does nothing.
    virtual void Free(void* pointer) = 0;
};
} // namespace ox::Utils
