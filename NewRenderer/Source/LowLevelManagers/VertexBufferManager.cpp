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
    int32_t slot = TakeFromPools(
        m_Buffers, count, binding,
        [vertexType](const SVertexPoolBuffer& pool) { return pool.m_VertexType == vertexType; }, emptySlot);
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
        pool.m_Buffer = std::move(buffer);
        slot = PlaceNewPool(m_Buffers, std::move(pool), emptySlot, count, binding);
        if (slot < 0)
            return false;
    }
    BindToSlot(binding, slot, count, m_Buffers[static_cast<size_t>(slot)].m_Magic);
    return true;
}

bool CGfxVertexBufferManager::Free(VertexBufferBinding& binding)
{
    return FreeInPools(m_Buffers, binding, "CGfxVertexBufferManager::Free", "vertex");
}

bool CGfxVertexBufferManager::FreeUnreferenced()
{
    FreeUnreferencedPools(
        m_Buffers, [](const SVertexPoolBuffer& pool) { return pool.m_Buffer->GetVertexCount(); },
        "CGfxVertexBufferManager::FreeUnreferenced", "vertex");
    return true;
}

std::shared_ptr<cVertexBuffer> CGfxVertexBufferManager::GetBuffer(int32_t index, uint16_t magic) const
{
    return BufferOfSlot(m_Buffers, index, magic);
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
    Reset();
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
