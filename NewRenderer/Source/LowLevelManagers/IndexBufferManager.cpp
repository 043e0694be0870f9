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
    int32_t slot = -1;
    for (size_t i = 0; i < m_Buffers.size() && slot < 0; ++i)
    {
        SIndexPoolBuffer& pool = m_Buffers[i];
        if (!pool.m_Buffer)
        {
            if (emptySlot < 0)
                emptySlot = static_cast<int32_t>(i);
            continue;
        }
        if (pool.m_Is32Bit == is32Bit && pool.m_FreeRanges.Take(count, binding.m_Start))
            slot = static_cast<int32_t>(i);
    }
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
        pool.m_FreeRanges.Reset(static_cast<int32_t>(pool.m_Count));
        pool.m_Buffer = std::move(buffer);
        if (emptySlot >= 0)
        {
            slot = emptySlot;
            m_Buffers[static_cast<size_t>(slot)] = std::move(pool);
        }
        else
        {
            slot = static_cast<int32_t>(m_Buffers.size());
            m_Buffers.push_back(std::move(pool));
        }
        if (!m_Buffers[static_cast<size_t>(slot)].m_FreeRanges.Take(count, binding.m_Start))
            return false;
    }
    binding.m_Buffer = static_cast<int16_t>(slot);
    binding.m_Count = count;
    binding.m_DataDirty = true;
    binding.m_Magic = m_Buffers[static_cast<size_t>(slot)].m_Magic;
    return true;
}

bool CGfxIndexBufferManager::Free(IndexBufferBinding& binding)
{
    if (binding.m_Buffer < 0 || static_cast<size_t>(binding.m_Buffer) >= m_Buffers.size())
    {
        OX_LOG_ERROR("CGfxIndexBufferManager::Free", 0, "Trying free on non existing index buffer %2d",
                     binding.m_Buffer);
        return false;
    }
    SIndexPoolBuffer& pool = m_Buffers[static_cast<size_t>(binding.m_Buffer)];
    if (pool.m_Magic != binding.m_Magic)
    {
        OX_LOG_WARNING("CGfxIndexBufferManager::Free", 0,
                       "Trying free on non existing index buffer %2d (magic error)", binding.m_Buffer);
        return false;
    }
    pool.m_FreeRanges.Give(binding.m_Start, binding.m_Count);
    binding.m_Count = 0;
    binding.m_Buffer = -1;
    binding.m_Start = 0;
    return true;
}

bool CGfxIndexBufferManager::FreeUnreferenced()
{
    for (size_t i = m_Buffers.size(); i-- > 0;)
    {
        SIndexPoolBuffer& pool = m_Buffers[i];
        const auto& ranges = pool.m_FreeRanges.GetRanges();
        if (pool.m_Buffer && ranges.size() == 1 &&
            ranges[0].m_Length == static_cast<int32_t>(pool.m_Buffer->GetIndexCount()))
        {
            pool.m_Magic = FREED_POOL_MAGIC;
            pool.m_Buffer.reset();
            pool.m_FreeRanges.Clear();
            OX_LOG_DEBUG("CGfxIndexBufferManager::FreeUnreferenced", 0, "Free unref index buffer: id(%2d)",
                         static_cast<int>(i));
        }
    }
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
    if ((magic & 0x8000) || index < 0 || static_cast<size_t>(index) >= m_Buffers.size() ||
        m_Buffers[static_cast<size_t>(index)].m_Magic != magic)
        return nullptr;
    return m_Buffers[static_cast<size_t>(index)].m_Buffer;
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
    m_Start = -1;
    m_Magic = FREED_POOL_MAGIC;
    m_Count = -1;
    m_DataDirty = true;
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
