#pragma once
// The base of every decoder: counts the live decoders and owns the process-wide
// pool of scratch blocks the decoders borrow while decoding (so the worker's
// refills do not allocate in the steady state).
#include "Audio2/Decoder.h"
#include <cstddef>

namespace ox
{
class cDecoderBase : public IDecoder
{
public:
    cDecoderBase();
    ~cDecoderBase() override;
    cDecoderBase(const cDecoderBase&) = delete;
    cDecoderBase& operator=(const cDecoderBase&) = delete;

    // At least bytes bytes: a pooled block that fits, else a new one; null
    // when memory runs out.
    static void* AllocBuffer(size_t bytes);
    // Pools the block while the pool stays at or below kMaxPooledBytes, else frees it.
    static void FreeBuffer(void* buffer);
    // Frees every pooled block.
    static void CleanupBuffers();

    static constexpr size_t kMaxPooledBytes = 524288;
    // For tests: bytes held in the pool and blocks that exist.
    static size_t GetPooledBytes();
    static size_t GetBlocksAlive();
};

// A scratch block borrowed from the pool for one scope.
class CScratchBuffer
{
public:
    explicit CScratchBuffer(size_t bytes) : m_Data(static_cast<uint8_t*>(cDecoderBase::AllocBuffer(bytes))) {}
    ~CScratchBuffer() { cDecoderBase::FreeBuffer(m_Data); }
    CScratchBuffer(const CScratchBuffer&) = delete;
    CScratchBuffer& operator=(const CScratchBuffer&) = delete;
    uint8_t* Get() const { return m_Data; }

private:
    uint8_t* m_Data;
};
} // namespace ox
