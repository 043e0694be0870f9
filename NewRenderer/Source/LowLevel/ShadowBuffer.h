#pragma once

// The system-memory copy of a vertex or index buffer. Writes go through Lock,
// which marks the touched blocks in a map of 1024 bits; an upload turns the map
// into byte ranges and sends only those.

#include <cstdint>
#include <vector>

namespace ox
{
struct sDirtyRange
{
    uint32_t m_Offset = 0;
    uint32_t m_Size = 0;
};

struct sShadowBuffer
{
    static constexpr uint32_t MAP_CELLS = 32;
    static constexpr uint32_t BITS_PER_CELL = 32;
    static constexpr uint32_t MAX_RANGES = MAP_CELLS * BITS_PER_CELL;

    bool m_Dirty = false;
    bool m_WholeDirty = false;
    uint32_t m_BlockSize = 0;
    // Block k is bit 31 - k % 32 of word k / 32.
    uint32_t m_Map[MAP_CELLS] = {};
    std::vector<uint8_t> m_Data;

    // New bytes are zero; the whole copy becomes dirty.
    void Resize(uint32_t size);
    uint8_t* GetData() { return m_Data.data(); }
    uint32_t GetSize() const { return uint32_t(m_Data.size()); }
    // Marks the range written; null when it reaches past the copy. A lock of
    // no bytes marks nothing.
    uint8_t* Lock(uint32_t offset, uint32_t size);
    // Fills up to MAX_RANGES ranges, in ascending order.
    void CollectDirtyRanges(sDirtyRange* ranges, uint32_t& count) const;
    void ClearDirty();

private:
    bool IsBlockDirty(uint32_t block) const { return (m_Map[block / 32] >> (31 - block % 32)) & 1; }
};
} // namespace ox
