#include "LowLevelManagers/IndexBufferManager.h"

#include "LowLevel/Buffers.h"
#include "LowLevel/Renderer.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
uint16_t s_IndexMagic = 1;
} // namespace

std::weak_ptr<CGfxIndexBufferManager> CGfxIndexBufferManager::s_Instance;

CGfxIndexBufferManager::CGfxIndexBufferManager()
{
    OX_ASSERT(s_Instance.expired());
}

bool CGfxIndexBufferManager::Alloc(int32_t count, bool is32Bit, IndexBufferBinding& binding)
{
    int32_t emptySlot = -1;
    int32_t slot = TakeFromPools(
        m_Buffers, count, binding,
        [is32Bit](const SIndexPoolBuffer& pool) { return pool.m_Is32Bit == is32Bit; }, emptySlot);
    if (slot < 0)
    {
        if (!m_Renderer)
            return false;
        const int32_t size = count <= DEFAULT_POOL_SIZE ? DEFAULT_POOL_SIZE : count;
        OX_LOG_DEBUG("CGfxIndexBufferManager::Alloc", 0, "Alloc new index buffer: count(%5d) 32bit(%d)", size,
                     is32Bit ? 1 : 0);
        std::shared_ptr<cIndexBuffer> buffer = m_Renderer->CreateIndexBuffer(3, size, is32Bit);
        if (!buffer)
            return false;
        SIndexPoolBuffer pool;
        pool.m_Is32Bit = buffer->GetIndexWidth() == 4;
        pool.m_Magic = NextPoolMagic(s_IndexMagic);
        pool.m_Count = buffer->GetIndexCount();
        pool.m_Buffer = std::move(buffer);
        slot = PlaceNewPool(m_Buffers, std::move(pool), emptySlot, count, binding);
        if (slot < 0)
            return false;
    }
    BindToSlot(binding, slot, count, m_Buffers[static_cast<size_t>(slot)].m_Magic);
    return true;
}

bool CGfxIndexBufferManager::Free(IndexBufferBinding& binding)
{
    return FreeInPools(m_Buffers, binding, "CGfxIndexBufferManager::Free", "index");
}

bool CGfxIndexBufferManager::FreeUnreferenced()
{
    FreeUnreferencedPools(
        m_Buffers, [](const SIndexPoolBuffer& pool) { return pool.m_Buffer->GetIndexCount(); },
        "CGfxIndexBufferManager::FreeUnreferenced", "index");
    return true;
}

bool CGfxIndexBufferManager::IsValid(int32_t index, int32_t magic) const
{
    if (index < 0 || magic < 0 || static_cast<size_t>(index) >= m_Buffers.size())
        return false;
    const SIndexPoolBuffer& pool = m_Buffers[static_cast<size_t>(index)];
    return pool.m_Magic == magic && pool.m_Buffer != nullptr;
}

std::shared_ptr<cIndexBuffer> CGfxIndexBufferManager::GetBuffer(int32_t index, uint16_t magic) const
{
    return BufferOfSlot(m_Buffers, index, magic);
}

bool IndexBufferBinding::Create(int32_t count, bool is32Bit)
{
    Release();
    const std::shared_ptr<CGfxIndexBufferManager> manager = CGfxIndexBufferManager::GetInstance();
    return manager && manager->Alloc(count, is32Bit, *this);
}

void IndexBufferBinding::Release()
{
    if (m_Buffer != -1)
    {
        if (const std::shared_ptr<CGfxIndexBufferManager> manager = CGfxIndexBufferManager::GetInstance())
            manager->Free(*this);
        m_Buffer = -1;
    }
    Reset();
}

bool IndexBufferBinding::IsValid() const
{
    const std::shared_ptr<CGfxIndexBufferManager> manager = CGfxIndexBufferManager::GetInstance();
    return manager && manager->IsValid(m_Buffer, m_Magic);
}

std::shared_ptr<cIndexBuffer> IndexBufferBinding::GetBuffer() const
{
    const std::shared_ptr<CGfxIndexBufferManager> manager = CGfxIndexBufferManager::GetInstance();
    return manager ? manager->GetBuffer(m_Buffer, m_Magic) : nullptr;
}

bool IndexBufferBinding::LoadToBuffer(uint32_t first, uint32_t count, const uint16_t* data)
{
    if (!CheckBindingRange(m_Buffer, m_Count, first, count))
        return false;
    const std::shared_ptr<cIndexBuffer> buffer = GetBuffer();
    return buffer && buffer->Write16(static_cast<uint32_t>(m_Start) + first, count, data);
}

bool IndexBufferBinding::LoadToBuffer(uint32_t first, uint32_t count, const uint32_t* data)
{
    if (!CheckBindingRange(m_Buffer, m_Count, first, count))
        return false;
    const std::shared_ptr<cIndexBuffer> buffer = GetBuffer();
    return buffer && buffer->Write32(static_cast<uint32_t>(m_Start) + first, count, data);
}
} // namespace ox
