#include "Resources/RenderList.h"

#include "Interfaces/GfxObject.h"

#include <algorithm>

namespace ox
{
void RenderList::Collect(const std::vector<CGfxObject*>& objects, uint32_t low, uint32_t high, uint16_t mask,
                         uint32_t tag)
{
    m_Entries.reserve(m_Entries.size() + objects.size());
    const uint32_t floor = std::max(m_MinKey, low);
    for (CGfxObject* object : objects)
    {
        if (!object->IsRenderable())
            continue;
        const uint32_t key = object->GetHash();
        if (key < floor || key > high || (object->GetRenderMask() & mask) == 0)
            continue;
        m_Entries.push_back({object, tag});
    }
}

void RenderList::SortByRenderKey()
{
    std::stable_sort(m_Entries.begin(), m_Entries.end(),
                     [](const RenderListEntry& a, const RenderListEntry& b)
                     { return CGfxObject::CompareHash(a.m_Object, b.m_Object); });
}

void RenderList::PrepareAll(IRenderer& renderer)
{
    for (const RenderListEntry& entry : m_Entries)
        entry.m_Object->PreRender(renderer);
}

uint32_t RenderList::s_DrawingTag = 0;

void RenderList::DrawAll(IRenderer& renderer)
{
    for (const RenderListEntry& entry : m_Entries)
    {
        s_DrawingTag = entry.m_Tag;
        entry.m_Object->Render(renderer);
    }
    s_DrawingTag = 0;
}
} // namespace ox
