#include "LowLevel/ShadowBuffer.h"

#include "Utilities/Log.h"

#include <cstring>

namespace ox
{
void sShadowBuffer::Resize(uint32_t size)
{
    m_Data.resize(size, 0);
    m_Dirty = true;
    m_WholeDirty = true;
    m_BlockSize = uint32_t((uint64_t(size) + 1023) / 1024);
}

uint8_t* sShadowBuffer::Lock(uint32_t offset, uint32_t size)
{
    if (uint64_t(offset) + size > m_Data.size())
        return nullptr;
    if (offset == 0 && size == m_Data.size())
    {
        m_Dirty = true;
        m_WholeDirty = true;
        return m_Data.data();
    }
    if (size == 0)
        return m_Data.data() + offset;

    m_Dirty = true;
    const uint32_t first = offset / m_BlockSize;
    const uint32_t last = uint32_t((uint64_t(offset) + size - 1) / m_BlockSize);
    uint32_t CurCell = first / BITS_PER_CELL;
    OX_ASSERT(CurCell < MAP_CELLS);
    if (last >= MAX_RANGES)
        return nullptr;

    // The rest of a partly covered first word, then whole words, then the
    // leading bits of the last word.
    uint32_t block = first;
    while (block <= last && block % BITS_PER_CELL != 0)
    {
        m_Map[block / 32] |= 1u << (31 - block % 32);
        ++block;
    }
    CurCell = block / BITS_PER_CELL;
    const uint32_t WholeCells = block <= last ? (last + 1 - block) / BITS_PER_CELL : 0;
    OX_ASSERT(CurCell + WholeCells <= MAP_CELLS);
    for (uint32_t i = 0; i < WholeCells; ++i)
        m_Map[CurCell + i] = 0xFFFFFFFFu;
    block += WholeCells * BITS_PER_CELL;
    if (block <= last)
    {
        CurCell = block / BITS_PER_CELL;
        OX_ASSERT(CurCell < MAP_CELLS);
        for (; block <= last; ++block)
            m_Map[block / 32] |= 1u << (31 - block % 32);
    }
    return m_Data.data() + offset;
}

void sShadowBuffer::CollectDirtyRanges(sDirtyRange* ranges, uint32_t& count) const
{
    count = 0;
    if (!m_Dirty)
        return;
    if (m_WholeDirty)
    {
        ranges[0] = {0, GetSize()};
        count = 1;
        return;
    }

    uint32_t block = 0;
    while (block < MAX_RANGES)
    {
        if (!IsBlockDirty(block))
        {
            ++block;
            continue;
        }
        const uint32_t start = block;
        // The run inside its own word.
        do
            ++block;
        while (block % BITS_PER_CELL != 0 && IsBlockDirty(block));
        // A run that reaches its word's end goes on only through completely
        // set words, and then into the leading bits of the next one.
        if (block % BITS_PER_CELL == 0 && block < MAX_RANGES && m_Map[block / 32] == 0xFFFFFFFFu)
        {
            while (block < MAX_RANGES && m_Map[block / 32] == 0xFFFFFFFFu)
                block += BITS_PER_CELL;
            while (block < MAX_RANGES && IsBlockDirty(block))
                ++block;
        }
        uint32_t RangesCollected = count;
        OX_ASSERT(RangesCollected < BITS_PER_CELL * MAP_CELLS);
        if (RangesCollected >= MAX_RANGES)
            break;
        ranges[count++] = {start * m_BlockSize, (block - start) * m_BlockSize};
    }

    // Blocks round the copy up: the last range ends at the copy's end.
    if (count > 0)
    {
        sDirtyRange& lastRange = ranges[count - 1];
        if (uint64_t(lastRange.m_Offset) + lastRange.m_Size > GetSize())
            lastRange.m_Size = lastRange.m_Offset < GetSize() ? GetSize() - lastRange.m_Offset : 0;
    }
}

void sShadowBuffer::ClearDirty()
{
    m_Dirty = false;
    m_WholeDirty = false;
    std::memset(m_Map, 0, sizeof(m_Map));
}
} // namespace ox
