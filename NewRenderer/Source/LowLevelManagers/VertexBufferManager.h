#pragma once

// Pooled vertex buffers: drawables take ranges of a few large buffers per
// vertex type through their bindings. A pool buffer is named by its slot and
// a 16-bit magic, so a binding that outlived its buffer is told stale.

#include "LowLevelManagers/PoolSlots.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace ox
{
class IRenderer;
class cVertexBuffer;
class cVertexDef;

struct SVertexPoolBuffer : SPoolSlot
{
    std::shared_ptr<cVertexBuffer> m_Buffer;
    uint32_t m_VertexType = 0;
};

class VertexBufferBinding : public SBufferBinding
{
public:
    VertexBufferBinding() = default;
    ~VertexBufferBinding() { Release(); }
    VertexBufferBinding(const VertexBufferBinding&) = delete;
    VertexBufferBinding& operator=(const VertexBufferBinding&) = delete;

    bool Create(uint32_t vertexType, int32_t count);
    void Release();
    bool IsValid() const;
    std::shared_ptr<cVertexBuffer> GetBuffer() const;
    std::shared_ptr<cVertexDef> GetVertexDef() const;
    int32_t GetStart() const { return m_Start; }
    int32_t GetCount() const { return m_Count; }
    bool IsDirty() const { return m_DataDirty; }
    void MarkDirty() { m_DataDirty = true; }
    void ClearDirty() { m_DataDirty = false; }
    // Writes count vertices at first (relative to the binding); a range
    // outside the binding is asserted and refused without writing.
    bool LoadToBuffer(uint32_t first, uint32_t count, const void* data);
};

class CGfxVertexBufferManager
{
public:
    CGfxVertexBufferManager();

    // The low-level renderer new pool buffers come from (the one the
    // graphics renderer currently holds); none: Alloc answers false.
    void SetRenderer(IRenderer* renderer) { m_Renderer = renderer; }

    bool Alloc(uint32_t vertexType, int32_t count, VertexBufferBinding& binding);
    bool Free(VertexBufferBinding& binding);
    bool FreeUnreferenced();
    std::shared_ptr<cVertexBuffer> GetBuffer(int32_t index, uint16_t magic) const;
    void Clear() { m_Buffers.clear(); }
    const std::vector<SVertexPoolBuffer>& GetBuffers() const { return m_Buffers; }

    static void SetInstance(const std::shared_ptr<CGfxVertexBufferManager>& instance)
    {
        s_Instance = instance;
    }
    static std::shared_ptr<CGfxVertexBufferManager> GetInstance() { return s_Instance.lock(); }

private:
    std::vector<SVertexPoolBuffer> m_Buffers;
    std::map<uint32_t, int32_t> m_PoolSizes;
    IRenderer* m_Renderer = nullptr;

    static std::weak_ptr<CGfxVertexBufferManager> s_Instance;
};
} // namespace ox
