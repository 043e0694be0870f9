#pragma once

// Pooled index buffers, one pool per index width; the same scheme as the
// vertex pools (slot and 16-bit magic, best-fit free ranges).

#include "LowLevelManagers/PoolSlots.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class IRenderer;
class cIndexBuffer;

struct SIndexPoolBuffer : SPoolSlot
{
    std::shared_ptr<cIndexBuffer> m_Buffer;
    bool m_Is32Bit = false;
};

class IndexBufferBinding : public SBufferBinding
{
public:
    IndexBufferBinding() = default;
    ~IndexBufferBinding() { Release(); }
    IndexBufferBinding(const IndexBufferBinding&) = delete;
    IndexBufferBinding& operator=(const IndexBufferBinding&) = delete;

    bool Create(int32_t count, bool is32Bit);
    void Release();
    bool IsValid() const;
    std::shared_ptr<cIndexBuffer> GetBuffer() const;
    int32_t GetStart() const { return m_Start; }
    int32_t GetCount() const { return m_Count; }
    bool IsDirty() const { return m_DataDirty; }
    void MarkDirty() { m_DataDirty = true; }
    void ClearDirty() { m_DataDirty = false; }
    // A range outside the binding is asserted and refused without writing.
    bool LoadToBuffer(uint32_t first, uint32_t count, const uint16_t* data);
    bool LoadToBuffer(uint32_t first, uint32_t count, const uint32_t* data);
};

class CGfxIndexBufferManager
{
public:
    CGfxIndexBufferManager();

    void SetRenderer(IRenderer* renderer) { m_Renderer = renderer; }

    bool Alloc(int32_t count, bool is32Bit, IndexBufferBinding& binding);
    bool Free(IndexBufferBinding& binding);
    bool FreeUnreferenced();
    bool IsValid(int32_t index, int32_t magic) const;
    std::shared_ptr<cIndexBuffer> GetBuffer(int32_t index, uint16_t magic) const;
    void Clear() { m_Buffers.clear(); }
    const std::vector<SIndexPoolBuffer>& GetBuffers() const { return m_Buffers; }

    static void SetInstance(const std::shared_ptr<CGfxIndexBufferManager>& instance)
    {
        s_Instance = instance;
    }
    static std::shared_ptr<CGfxIndexBufferManager> GetInstance() { return s_Instance.lock(); }

private:
    std::vector<SIndexPoolBuffer> m_Buffers;
    IRenderer* m_Renderer = nullptr;

    static std::weak_ptr<CGfxIndexBufferManager> s_Instance;
};
} // namespace ox
