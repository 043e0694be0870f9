#pragma once

// A null back end that remembers the draw calls, and readers of what the
// drawables with caller-built geometry uploaded into the shared buffers.

#include "LowLevel/Buffers.h"
#include "LowLevel/Null/NullRenderer.h"
#include "LowLevelManagers/IndexBufferManager.h"
#include "LowLevelManagers/VertexBufferManager.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace ox::test
{
struct SDrawCall
{
    bool m_Indexed = false;
    int m_Primitive = 0, m_FirstVertex = 0, m_VertexCount = 0, m_FirstIndex = 0, m_PrimitiveCount = 0;
};

class CDrawRecorder final : public cNullRenderer
{
public:
    void RenderIndexed(int primitive, int minVertex, int vertexCount, int startIndex, int count) override
    {
        s_Calls.push_back({true, primitive, minVertex, vertexCount, startIndex, count});
    }
    void Render(int primitive, int start, int count) override
    {
        s_Calls.push_back({false, primitive, start, 0, 0, count});
    }
    static inline std::vector<SDrawCall> s_Calls;
};

// The binding's indices as they sit in the shared buffer, of either width.
inline std::vector<uint32_t> ReadIndices(const IndexBufferBinding& binding)
{
    std::vector<uint32_t> out;
    const std::shared_ptr<cIndexBuffer> buffer = binding.GetBuffer();
    if (!buffer)
        return out;
    const uint32_t first = static_cast<uint32_t>(binding.GetStart());
    const uint32_t count = static_cast<uint32_t>(binding.GetCount());
    if (buffer->GetIndexWidth() == 4)
    {
        const uint32_t* data = buffer->Lock32(first, count);
        out.assign(data, data + count);
    }
    else
    {
        const uint16_t* data = buffer->Lock16(first, count);
        out.assign(data, data + count);
    }
    return out;
}

// The binding's vertices as records of T.
template <class T> std::vector<T> ReadVertices(const VertexBufferBinding& binding)
{
    std::vector<T> out(static_cast<size_t>(binding.GetCount()));
    const std::shared_ptr<cVertexBuffer> buffer = binding.GetBuffer();
    if (!buffer || out.empty())
        return {};
    const void* data =
        buffer->Lock(static_cast<uint32_t>(binding.GetStart()), static_cast<uint32_t>(out.size()));
    std::memcpy(out.data(), data, out.size() * sizeof(T));
    return out;
}
} // namespace ox::test
