#pragma once

// The drawables one pass of the frame draws, in drawing order, each with a
// tag the collecting caller supplies. The list owns nothing; it is reused
// from frame to frame.

#include <cstdint>
#include <vector>

namespace ox
{
class CGfxObject;
class IRenderer;

struct RenderListEntry
{
    CGfxObject* m_Object = nullptr;
    uint32_t m_Tag = 0;
};

class RenderList
{
public:
    explicit RenderList(uint32_t minKey = 0) : m_MinKey(minKey) {}

    void Reset(uint32_t minKey)
    {
        m_MinKey = minKey;
        m_Entries.clear();
    }
    void Clear() { m_Entries.clear(); }
    bool IsEmpty() const { return m_Entries.empty(); }
    uint32_t GetMinKey() const { return m_MinKey; }
    const std::vector<RenderListEntry>& GetEntries() const { return m_Entries; }

    // Appends every renderable drawable whose key lies in
    // [max(minimum key, low), high] and whose mask shares a bit with mask.
    void Collect(const std::vector<CGfxObject*>& objects, uint32_t low, uint32_t high, uint16_t mask,
                 uint32_t tag);
    // Ascending render key. Stable, so equal keys keep their collection
    // order and frames are deterministic.
    void SortByRenderKey();
    void PrepareAll(IRenderer& renderer);
    // Each drawable finds its entry's tag (its scene's shader modifier) in
    // GetDrawingTag while it draws.
    void DrawAll(IRenderer& renderer);
    static uint32_t GetDrawingTag() { return s_DrawingTag; }

private:
    std::vector<RenderListEntry> m_Entries;
    uint32_t m_MinKey;
    static uint32_t s_DrawingTag;
};
} // namespace ox
