#pragma once

// The free ranges of one pool buffer, kept sorted by (length, first
// element) so that the first range that fits is the smallest one.

#include <cstdint>
#include <vector>

namespace ox
{
struct SFreeRange
{
    int32_t m_First = 0;
    int32_t m_Length = 0;
};

class CFreeRanges
{
public:
    void Reset(int32_t capacity) { m_Ranges.assign(1, {0, capacity}); }
    void Clear() { m_Ranges.clear(); }
    // Best fit; the first element of the taken range in first.
    bool Take(int32_t count, int32_t& first);
    // Merges with the neighbouring free ranges.
    void Give(int32_t first, int32_t count);
    const std::vector<SFreeRange>& GetRanges() const { return m_Ranges; }

private:
    void Sort();
    std::vector<SFreeRange> m_Ranges;
};

// The 16-bit magic counter of a manager kind: 1 first; after 0x7FFF it
// wraps to 1, since a magic with the top bit set never validates.
uint16_t NextPoolMagic(uint16_t& counter);
constexpr uint16_t FREED_POOL_MAGIC = 0xFFFF;
// Elements of a new pool buffer, unless one request needs more.
constexpr int32_t DEFAULT_POOL_SIZE = 32767;
} // namespace ox

namespace ox
{
// The assertions of a binding's LoadToBuffer; false when the range does not
// lie inside the binding (nothing may then be written).
bool CheckBindingRange(int32_t buffer, int32_t bindingCount, uint32_t first, uint32_t count);
} // namespace ox
