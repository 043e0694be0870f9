#include "Audio2/DecoderBase.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"
#include <cstdint>
#include <cstdlib>

namespace ox
{
namespace
{
// A block's header before its data; 16 bytes keep the data aligned.
struct alignas(16) SScratchHeader
{
    size_t m_Size;
    SScratchHeader* m_Next;
};

struct SScratchPool
{
    Mutex m_Lock;
    int m_LiveDecoders = 0;
    SScratchHeader* m_Free = nullptr;
    size_t m_PooledBytes = 0;
    size_t m_BlocksAlive = 0;
};

SScratchPool& Pool()
{
    static SScratchPool* pool = new SScratchPool; // outlives every static decoder
    return *pool;
}
} // namespace

cDecoderBase::cDecoderBase()
{
    ScopedLock lock(Pool().m_Lock);
    ++Pool().m_LiveDecoders;
}

cDecoderBase::~cDecoderBase()
{
    SScratchPool& pool = Pool();
    ScopedLock lock(pool.m_Lock);
    if (--pool.m_LiveDecoders == 0)
        CleanupBuffers();
}

void* cDecoderBase::AllocBuffer(size_t bytes)
{
    SScratchPool& pool = Pool();
    ScopedLock lock(pool.m_Lock);
    for (SScratchHeader** link = &pool.m_Free; *link; link = &(*link)->m_Next)
    {
        SScratchHeader* block = *link;
        if (block->m_Size >= bytes)
        {
            *link = block->m_Next;
            block->m_Next = nullptr;
            pool.m_PooledBytes -= block->m_Size;
            return block + 1;
        }
    }
    auto* block = static_cast<SScratchHeader*>(std::malloc(sizeof(SScratchHeader) + bytes));
    if (!block)
        return nullptr;
    block->m_Size = bytes;
    block->m_Next = nullptr;
    ++pool.m_BlocksAlive;
    return block + 1;
}

void cDecoderBase::FreeBuffer(void* buffer)
{
    if (!buffer)
        return;
    SScratchPool& pool = Pool();
    ScopedLock lock(pool.m_Lock);
    SScratchHeader* block = static_cast<SScratchHeader*>(buffer) - 1;
    if (pool.m_PooledBytes + block->m_Size <= kMaxPooledBytes)
    {
        block->m_Next = pool.m_Free;
        pool.m_Free = block;
        pool.m_PooledBytes += block->m_Size;
        return;
    }
    std::free(block);
    --pool.m_BlocksAlive;
}

void cDecoderBase::CleanupBuffers()
{
    SScratchPool& pool = Pool();
    ScopedLock lock(pool.m_Lock);
    while (pool.m_Free)
    {
        SScratchHeader* block = pool.m_Free;
        pool.m_Free = block->m_Next;
        std::free(block);
        --pool.m_BlocksAlive;
    }
    pool.m_PooledBytes = 0;
    if (pool.m_BlocksAlive != 0)
        OX_ASSERT_HANDLER("Audio/Source/Audio2/DecoderBase", __LINE__, "CleanupBuffers", "s_BuffersAlive==0");
}

size_t cDecoderBase::GetPooledBytes()
{
    ScopedLock lock(Pool().m_Lock);
    return Pool().m_PooledBytes;
}

size_t cDecoderBase::GetBlocksAlive()
{
    ScopedLock lock(Pool().m_Lock);
    return Pool().m_BlocksAlive;
}
} // namespace ox
