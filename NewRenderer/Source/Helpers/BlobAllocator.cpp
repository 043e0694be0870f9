#include "Helpers/BlobAllocator.h"

#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <cstdlib>

namespace ox
{
namespace
{
// How far ptr must move to reach a multiple of the alignment.
uint32_t BlobPadding(const uint8_t* ptr, int32_t alignment)
{
    const auto remainder = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ptr) % uint32_t(alignment));
    return remainder == 0 ? 0 : uint32_t(alignment) - remainder;
}
} // namespace

BlobAllocator::~BlobAllocator()
{
    for (Blob& blob : m_Blobs)
        std::free(blob.m_Ptr);
}

void* BlobAllocator::Allocate(uint32_t size, int32_t alignment)
{
    if (size == 0 || alignment < 1)
        return nullptr;

    Blob* best = nullptr;
    for (Blob& blob : m_Blobs)
    {
        if (blob.m_InUse)
            continue;
        const uint64_t needed = uint64_t(size) + BlobPadding(blob.m_Ptr, alignment);
        if (blob.m_Capacity >= needed && (!best || blob.m_Capacity < best->m_Capacity))
            best = &blob;
    }
    if (!best)
    {
        const uint64_t capacity = (uint64_t(size) + uint64_t(alignment) + 511) / 512 * 512;
        if (capacity > UINT32_MAX)
            return nullptr;
        Blob blob;
        OX_ASSERT(blob.m_Ptr == nullptr);
        blob.m_Ptr = static_cast<uint8_t*>(std::malloc(size_t(capacity)));
        if (!blob.m_Ptr)
            return nullptr;
        blob.m_Capacity = uint32_t(capacity);
        m_Blobs.push_back(blob);
        best = &m_Blobs.back();
    }
    best->m_InUse = true;
    best->m_Data = best->m_Ptr + BlobPadding(best->m_Ptr, alignment);
    return best->m_Data;
}

void BlobAllocator::Free(void* pointer)
{
    if (!pointer)
        return;
    for (Blob& blob : m_Blobs)
    {
        if (blob.m_InUse && blob.m_Data == pointer)
        {
            blob.m_InUse = false;
            blob.m_ReleasedAt = Util::GetTimeMilliseconds();
            return;
        }
    }
}

void BlobAllocator::Collect()
{
    const uint32_t now = Util::GetTimeMilliseconds();
    if (now - m_LastCollect <= 10000)
        return;
    m_LastCollect = now;
    std::erase_if(m_Blobs,
                  [now](const Blob& blob)
                  {
                      if (blob.m_InUse || now - blob.m_ReleasedAt < 2000)
                          return false;
                      std::free(blob.m_Ptr);
                      return true;
                  });
}

uint32_t BlobAllocator::GetCapacityOf(const void* pointer) const
{
    for (const Blob& blob : m_Blobs)
        if (blob.m_InUse && blob.m_Data == pointer)
            return blob.m_Capacity;
    return 0;
}

namespace CommonHelpers
{
void* IBlobAlloc::Allocate(uint32_t size, int32_t alignment)
{
    if (!m_Allocator)
        return nullptr;
    if (!m_Lock)
        return m_Allocator->Allocate(size, alignment);
    ScopedLock lock(*m_Lock);
    return m_Allocator->Allocate(size, alignment);
}

void IBlobAlloc::Free(void* pointer)
{
    if (!m_Allocator)
        return;
    if (!m_Lock)
        return m_Allocator->Free(pointer);
    ScopedLock lock(*m_Lock);
    m_Allocator->Free(pointer);
}
} // namespace CommonHelpers
} // namespace ox
