#pragma once

// Large, aligned scratch buffers for short-lived work (texture loading, pixel
// conversion), kept after release for reuse so that repeated work of the same
// sizes does not allocate. Buffers are reused best-fit and sized in multiples
// of 512 bytes; idle ones are dropped by Collect. Not locked: its owner uses
// it from one thread at a time.

#include "Helpers/Allocator.h"
#include "Threading/Mutex.h"

#include <cstdint>
#include <vector>

namespace ox
{
class BlobAllocator
{
public:
    BlobAllocator() = default;
    BlobAllocator(const BlobAllocator&) = delete;
    BlobAllocator& operator=(const BlobAllocator&) = delete;
    ~BlobAllocator();

    // Null for a size of 0, an alignment below 1 or when memory runs out.
    void* Allocate(uint32_t size, int32_t alignment);
    // A pointer that no buffer in use handed out is ignored.
    void Free(void* pointer);
    // At most every 10 s: releases the buffers idle for 2 s or more.
    void Collect();

    size_t GetBlobCount() const { return m_Blobs.size(); }
    // The capacity of the buffer that answered the pointer, 0 when none did.
    uint32_t GetCapacityOf(const void* pointer) const;

private:
    struct Blob
    {
        bool m_InUse = false;
        uint8_t* m_Data = nullptr; // what was handed out (aligned)
        uint8_t* m_Ptr = nullptr;  // the buffer as allocated
        uint32_t m_Capacity = 0;
        uint32_t m_ReleasedAt = 0;
    };

    std::vector<Blob> m_Blobs;
    uint32_t m_LastCollect = 0;
};

namespace CommonHelpers
{
// The blob allocator seen as an IAllocator (texture data records use it).
// With a lock, every call holds it, so that threads may share the pool.
class IBlobAlloc final : public Utils::IAllocator
{
public:
    explicit IBlobAlloc(BlobAllocator* allocator = nullptr, Mutex* lock = nullptr)
        : m_Allocator(allocator), m_Lock(lock)
    {
    }

    void* Allocate(uint32_t size, int32_t alignment) override;
    void* Allocate(uint32_t size) override { return Allocate(size, 32); }
    void Free(void* pointer) override;

private:
    BlobAllocator* m_Allocator;
    Mutex* m_Lock;
};
} // namespace CommonHelpers
} // namespace ox
