#include "LowLevelManagers/VertexBufferManager.h"

#include "LowLevel/Buffers.h"
#include "LowLevel/Renderer.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
uint16_t s_VertexMagic = 1;
constexpr int32_t SMALL_POOL_SIZE = 4095;
} // namespace

std::weak_ptr<CGfxVertexBufferManager> CGfxVertexBufferManager::s_Instance;

CGfxVertexBufferManager::CGfxVertexBufferManager()
{
    OX_ASSERT(s_Instance.expired());
    m_PoolSizes[21] = DEFAULT_POOL_SIZE;
    m_PoolSizes[37] = SMALL_POOL_SIZE;
}

bool CGfxVertexBufferManager::Alloc(uint32_t vertexType, int32_t count, VertexBufferBinding& binding)
{
    int32_t emptySlot = -1;
    int32_t slot = -1;
    for (size_t i = 0; i < m_Buffers.size() && slot < 0; ++i)
    {
        SVertexPoolBuffer& pool = m_Buffers[i];
        if (!pool.m_Buffer)
        {
            if (emptySlot < 0)
                emptySlot = static_cast<int32_t>(i);
            continue;
        }
        if (pool.m_VertexType == vertexType && pool.m_FreeRanges.Take(count, binding.m_Start))
            slot = static_cast<int32_t>(i);
    }
    if (slot < 0)
    {
        if (!m_Renderer)
            return false;
        const auto found = m_PoolSizes.find(vertexType);
        int32_t size = found != m_PoolSizes.end() ? found->second : DEFAULT_POOL_SIZE;
        if (m_Renderer->HasSmallVertexBufferLimit() && size > SMALL_POOL_SIZE)
            size = SMALL_POOL_SIZE;
        if (count > size)
            size = count;
        OX_LOG_DEBUG("CGfxVertexBufferManager::Alloc", 0, "Alloc new vertex buffer: count(%5d) type(%3d)",
                     size, static_cast<int>(vertexType));
        std::shared_ptr<cVertexBuffer> buffer =
            m_Renderer->CreateVertexBuffer(static_cast<int>(vertexType), 3, size);
        if (!buffer)
            return false;
        SVertexPoolBuffer pool;
        const std::shared_ptr<cVertexDef> definition = buffer->GetVertexDef();
        pool.m_VertexType = definition ? definition->GetVertexType() : vertexType;
        pool.m_Magic = NextPoolMagic(s_VertexMagic);
        pool.m_Count = buffer->GetVertexCount();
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

bool CGfxVertexBufferManager::Free(VertexBufferBinding& binding)
{
    if (binding.m_Buffer < 0 || static_cast<size_t>(binding.m_Buffer) >= m_Buffers.size())
    {
        OX_LOG_ERROR("CGfxVertexBufferManager::Free", 0, "Trying free on non existing vertex buffer %2d",
                     binding.m_Buffer);
        return false;
    }
    SVertexPoolBuffer& pool = m_Buffers[static_cast<size_t>(binding.m_Buffer)];
    if (pool.m_Magic != binding.m_Magic)
    {
        OX_LOG_WARNING("CGfxVertexBufferManager::Free", 0,
                       "Trying free on non existing vertex buffer %2d (magic error)", binding.m_Buffer);
        return false;
    }
    pool.m_FreeRanges.Give(binding.m_Start, binding.m_Count);
    binding.m_Count = 0;
    binding.m_Buffer = -1;
    binding.m_Start = 0;
    return true;
}

bool CGfxVertexBufferManager::FreeUnreferenced()
{
    for (size_t i = m_Buffers.size(); i-- > 0;)
    {
        SVertexPoolBuffer& pool = m_Buffers[i];
        const auto& ranges = pool.m_FreeRanges.GetRanges();
        if (pool.m_Buffer && ranges.size() == 1 &&
            ranges[0].m_Length == static_cast<int32_t>(pool.m_Buffer->GetVertexCount()))
        {
            pool.m_Magic = FREED_POOL_MAGIC;
            pool.m_Buffer.reset();
            pool.m_FreeRanges.Clear();
            OX_LOG_DEBUG("CGfxVertexBufferManager::FreeUnreferenced", 0, "Free unref vertex buffer: id(%2d)",
                         static_cast<int>(i));
        }
    }
    return true;
}

std::shared_ptr<cVertexBuffer> CGfxVertexBufferManager::GetBuffer(int32_t index, uint16_t magic) const
{
    if ((magic & 0x8000) || index < 0 || static_cast<size_t>(index) >= m_Buffers.size() ||
        m_Buffers[static_cast<size_t>(index)].m_Magic != magic)
        return nullptr;
    return m_Buffers[static_cast<size_t>(index)].m_Buffer;
}

bool VertexBufferBinding::Create(uint32_t vertexType, int32_t count)
{
    Release();
    if (count == 0)
        OX_ASSERT_HANDLER(__FILE__, __LINE__, "Create", "VertexCount != 0");
    const std::shared_ptr<CGfxVertexBufferManager> manager = CGfxVertexBufferManager::GetInstance();
    return manager && manager->Alloc(vertexType, count, *this);
}

void VertexBufferBinding::Release()
{
    if (m_Buffer != -1)
    {
        if (const std::shared_ptr<CGfxVertexBufferManager> manager = CGfxVertexBufferManager::GetInstance())
            manager->Free(*this);
        m_Buffer = -1;
    }
    m_Start = -1;
    m_Magic = FREED_POOL_MAGIC;
    m_Count = -1;
    m_DataDirty = true;
}

bool VertexBufferBinding::IsValid() const
{
    return GetBuffer() != nullptr;
}

std::shared_ptr<cVertexBuffer> VertexBufferBinding::GetBuffer() const
{
    const std::shared_ptr<CGfxVertexBufferManager> manager = CGfxVertexBufferManager::GetInstance();
    return manager ? manager->GetBuffer(m_Buffer, m_Magic) : nullptr;
}

std::shared_ptr<cVertexDef> VertexBufferBinding::GetVertexDef() const
{
    const std::shared_ptr<cVertexBuffer> buffer = GetBuffer();
    return buffer ? buffer->GetVertexDef() : nullptr;
}

bool VertexBufferBinding::LoadToBuffer(uint32_t first, uint32_t count, const void* data)
{
    if (!CheckBindingRange(m_Buffer, m_Count, first, count))
        return false;
    const std::shared_ptr<cVertexBuffer> buffer = GetBuffer();
    return buffer && buffer->Write(static_cast<uint32_t>(m_Start) + first, count, data);
}
} // namespace ox
