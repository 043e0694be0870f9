#pragma once

// Bytes that remember the allocator they came from, so that a block can hold
// memory from the C heap, from a special allocator (the blob pool) or memory
// it does not own. A block frees what it owns when it is reset, released or
// destroyed, and moves whole.

#include "Helpers/Allocator.h"

#include <cstdint>

namespace ox
{
namespace Utils
{
// The process-wide allocator over the C heap (the alignment is ignored).
IAllocator* GetDefaultAllocator();
} // namespace Utils

struct MemoryBlock
{
    uint8_t* m_data = nullptr;
    // The owner of m_data; null when the block does not own it.
    Utils::IAllocator* m_allocator = nullptr;
    uint32_t m_size = 0;

    MemoryBlock() = default;
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;
    MemoryBlock(MemoryBlock&& other) noexcept;
    MemoryBlock& operator=(MemoryBlock&& other) noexcept;
    ~MemoryBlock() { Release(); }

    // Releases the current bytes, then takes size bytes from the allocator
    // (the C heap when none is given). A size of 0 leaves the block empty and
    // succeeds; a failed allocation leaves it empty and fails.
    bool Reset(uint32_t size, Utils::IAllocator* allocator = nullptr);
    // Releases the current bytes, then refers to bytes it will never free.
    bool Attach(uint8_t* data, uint32_t size);
    // Gives owned bytes back to their allocator and empties the block.
    void Release();
};
} // namespace ox
