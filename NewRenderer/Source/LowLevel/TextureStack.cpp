// The texture stack of the common renderer state: textures loaded from named
// files wait here, oldest first, after their last owner let them go, so that a
// later request of the same name takes them back without loading. Texture
// memory beyond the budget is won back by destroying the oldest ones. Every
// operation holds the renderer lock: loader threads create and drop textures
// while the main thread draws.

#include "LowLevel/RendererCommon.h"
#include "LowLevel/Texture.h"

#include "Utilities/Log.h"

namespace ox
{
void cRendererCommon::AddToStack(cTexture* pTex)
{
    ScopedLock lock(m_Lock);
    OX_ASSERT(pTex->m_NextInList == 0);
    OX_ASSERT(pTex->m_PrevInList == 0);
    PrepareStackFor(0);

    if (m_TexturesStackTail)
    {
        m_TexturesStackTail->m_NextInList = pTex;
        pTex->m_PrevInList = m_TexturesStackTail;
    }
    else
    {
        OX_ASSERT(m_TexturesStack == 0);
        m_TexturesStack = pTex;
    }
    m_TexturesStackTail = pTex;
    m_TextureStackIndex[pTex->GetName()] = pTex;
    m_CurRenderStats.m_StackMemory += pTex->GetDataSize();
    m_CurRenderStats.m_StackCount += 1;
}

std::shared_ptr<cTexture> cRendererCommon::GetFromStack(const std::string& name)
{
    ScopedLock lock(m_Lock);
    const auto found = m_TextureStackIndex.find(name);
    if (found == m_TextureStackIndex.end())
        return {};
    cTexture* pTex = found->second;

    cTexture* older = pTex->m_PrevInList;
    cTexture* newer = pTex->m_NextInList;
    if (older)
        older->m_NextInList = newer;
    else
        m_TexturesStack = newer;
    if (newer)
        newer->m_PrevInList = older;
    if (pTex == m_TexturesStackTail)
    {
        OX_ASSERT(pTex->m_NextInList == 0);
        m_TexturesStackTail = older;
    }

    m_TextureStackIndex.erase(found);
    pTex->m_NextInList = nullptr;
    pTex->m_PrevInList = nullptr;
    m_CurRenderStats.m_StackMemory -= pTex->GetDataSize();
    m_CurRenderStats.m_StackCount -= 1;
    return MakeTexturePtr(pTex);
}

void cRendererCommon::PrepareStackFor(uint32_t bytes)
{
    ScopedLock lock(m_Lock);
    const int64_t other =
        int64_t(m_CurRenderStats.m_TexturesStats.m_TotalMemory) - m_CurRenderStats.m_StackMemory;
    const int64_t budget = m_CurRenderStats.m_TextureBudget;
    const int64_t allowed = int64_t(bytes) + other < budget ? budget - other - int64_t(bytes) : 0;

    while (int64_t(m_CurRenderStats.m_StackMemory) > allowed && m_TexturesStack)
    {
        cTexture* pFree = m_TexturesStack;
        m_TexturesStack = pFree->m_NextInList;
        if (m_TexturesStack)
            m_TexturesStack->m_PrevInList = nullptr;
        else
        {
            OX_ASSERT(pFree == m_TexturesStackTail);
            m_TexturesStackTail = nullptr;
        }
        pFree->m_NextInList = nullptr;

        const auto indexed = m_TextureStackIndex.find(pFree->GetName());
        if (indexed != m_TextureStackIndex.end() && indexed->second == pFree)
            m_TextureStackIndex.erase(indexed);
        m_CurRenderStats.m_StackMemory -= pFree->GetDataSize();
        m_CurRenderStats.m_StackCount -= 1;
        delete pFree;
    }
}

void cRendererCommon::ClearTextureStack()
{
    ScopedLock lock(m_Lock);
    m_TextureStackIndex.clear();
    while (cTexture* pTex = m_TexturesStack)
    {
        m_TexturesStack = pTex->m_NextInList;
        pTex->m_NextInList = nullptr;
        pTex->m_PrevInList = nullptr;
        pTex->Free();
        delete pTex;
    }
    m_TexturesStackTail = nullptr;
    m_CurRenderStats.m_StackMemory = 0;
    m_CurRenderStats.m_StackCount = 0;
}
} // namespace ox

namespace ox
{
void cRendererCommon::SetTextureMemoryBudget(uint32_t bytes)
{
    ScopedLock lock(m_Lock);
    const uint32_t budget = m_CurRenderStats.m_TextureBudget;
    // A smaller budget first trims the stack down to it.
    if (bytes <= budget)
        PrepareStackFor(budget - bytes);
    m_CurRenderStats.m_TextureBudget = bytes;
}
} // namespace ox
