#pragma once

// The slot bookkeeping both buffer managers share: a binding names a range
// of the pool buffer in a slot with the slot's magic; empty slots are reused.

#include "LowLevelManagers/FreeRanges.h"
#include "Utilities/Log.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ox
{
// A drawable's handle to a range of a pool buffer.
struct SBufferBinding
{
    int32_t m_Start = -1;
    int16_t m_Buffer = -1;
    uint16_t m_Magic = FREED_POOL_MAGIC;
    int32_t m_Count = -1;
    bool m_DataDirty = true;

    void Reset()
    {
        m_Start = -1;
        m_Magic = FREED_POOL_MAGIC;
        m_Count = -1;
        m_DataDirty = true;
    }
};

struct SPoolSlot
{
    uint16_t m_Magic = FREED_POOL_MAGIC;
    uint32_t m_Count = 0;
    CFreeRanges m_FreeRanges;
};

// Takes the range from the first slot that holds a buffer, matches and has
// room; remembers the first empty slot. Answers the slot or -1.
template <class TPool, class TMatch>
int32_t TakeFromPools(std::vector<TPool>& pools, int32_t count, SBufferBinding& binding, TMatch matches,
                      int32_t& emptySlot)
{
    emptySlot = -1;
    for (size_t i = 0; i < pools.size(); ++i)
    {
        TPool& pool = pools[i];
        if (!pool.m_Buffer)
        {
            if (emptySlot < 0)
                emptySlot = static_cast<int32_t>(i);
            continue;
        }
        if (matches(pool) && pool.m_FreeRanges.Take(count, binding.m_Start))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Puts a new pool buffer into the empty slot (or appends it) and takes the
// range from it; answers the slot or -1.
template <class TPool>
int32_t PlaceNewPool(std::vector<TPool>& pools, TPool&& pool, int32_t emptySlot, int32_t count,
                     SBufferBinding& binding)
{
    pool.m_FreeRanges.Reset(static_cast<int32_t>(pool.m_Count));
    const int32_t slot = emptySlot >= 0 ? emptySlot : static_cast<int32_t>(pools.size());
    if (emptySlot >= 0)
        pools[static_cast<size_t>(slot)] = std::move(pool);
    else
        pools.push_back(std::move(pool));
    return pools[static_cast<size_t>(slot)].m_FreeRanges.Take(count, binding.m_Start) ? slot : -1;
}

inline void BindToSlot(SBufferBinding& binding, int32_t slot, int32_t count, uint16_t magic)
{
    binding.m_Buffer = static_cast<int16_t>(slot);
    binding.m_Count = count;
    binding.m_DataDirty = true;
    binding.m_Magic = magic;
}

// Gives the binding's range back; stale bindings are logged with the
// buffer kind ("vertex", "index") and answer false.
template <class TPool>
bool FreeInPools(std::vector<TPool>& pools, SBufferBinding& binding, const char* function, const char* kind)
{
    if (binding.m_Buffer < 0 || static_cast<size_t>(binding.m_Buffer) >= pools.size())
    {
        LogError(__FILE__, __LINE__, function, 0, "Trying free on non existing %s buffer %2d", kind,
                 binding.m_Buffer);
        return false;
    }
    TPool& pool = pools[static_cast<size_t>(binding.m_Buffer)];
    if (pool.m_Magic != binding.m_Magic)
    {
        LogWarning(__FILE__, __LINE__, function, 0, "Trying free on non existing %s buffer %2d (magic error)",
                   kind, binding.m_Buffer);
        return false;
    }
    pool.m_FreeRanges.Give(binding.m_Start, binding.m_Count);
    binding.m_Count = 0;
    binding.m_Buffer = -1;
    binding.m_Start = 0;
    return true;
}

// Empties, from the last slot to the first, every slot whose buffer is all
// free again (capacity(pool) elements in one range).
template <class TPool, class TCapacity>
void FreeUnreferencedPools(std::vector<TPool>& pools, TCapacity capacity, const char* function,
                           const char* kind)
{
    for (size_t i = pools.size(); i-- > 0;)
    {
        TPool& pool = pools[i];
        const auto& ranges = pool.m_FreeRanges.GetRanges();
        if (pool.m_Buffer && ranges.size() == 1 && ranges[0].m_Length == static_cast<int32_t>(capacity(pool)))
        {
            pool.m_Magic = FREED_POOL_MAGIC;
            pool.m_Buffer.reset();
            pool.m_FreeRanges.Clear();
            LogDebug(__FILE__, __LINE__, function, 0, "Free unref %s buffer: id(%2d)", kind,
                     static_cast<int>(i));
        }
    }
}

// The pool buffer of a slot while the magic still names it.
template <class TPool>
auto BufferOfSlot(const std::vector<TPool>& pools, int32_t index, uint16_t magic)
    -> decltype(pools[0].m_Buffer)
{
    if ((magic & 0x8000) || index < 0 || static_cast<size_t>(index) >= pools.size() ||
        pools[static_cast<size_t>(index)].m_Magic != magic)
        return nullptr;
    return pools[static_cast<size_t>(index)].m_Buffer;
}
} // namespace ox
