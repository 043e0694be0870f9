#pragma once

// A null back end that remembers the draw calls, and readers of what the
// drawables with caller-built geometry uploaded into the shared buffers.

#include "LowLevel/Buffers.h"
#include "LowLevel/Null/NullRenderer.h"
#include "LowLevel/ShaderVariables.h"
#include "LowLevelManagers/IndexBufferManager.h"
#include "LowLevelManagers/VertexBufferManager.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ox::test
{
struct SDrawCall
{
    bool m_Indexed = false;
    int m_Primitive = 0, m_FirstVertex = 0, m_VertexCount = 0, m_FirstIndex = 0, m_PrimitiveCount = 0;
    // Stage state at the draw.
    bool m_StageEnabled[8] = {};
    int m_WrapU[8] = {};
    int m_CullMode = 0, m_DrawMode = 0;
    bool m_AlphaTest = false;
    std::string m_ShaderName;
    recti m_Scissor;
    std::shared_ptr<cTexture> m_Texture0;
};

// A shader variable set that keeps the integers and the 3x3 matrices it was
// given and the names of the others.
class CRecordingVars final : public IShaderVarsSet
{
public:
    std::shared_ptr<IShaderVar> SetMatrix4Array(const std::string& name, const matrix4*, uint32_t) override
    {
        m_Matrices4.push_back(name);
        return nullptr;
    }
    std::shared_ptr<IShaderVar> SetMatrix3Array(const std::string& name, const float* values,
                                                uint32_t) override
    {
        m_Matrices3[name].assign(values, values + 9);
        return nullptr;
    }
    std::shared_ptr<IShaderVar> SetFloatArray(const std::string& name, const float*, uint32_t) override
    {
        m_Floats.push_back(name);
        return nullptr;
    }
    std::shared_ptr<IShaderVar> SetIntArray(const std::string& name, const int* values, uint32_t) override
    {
        m_Ints[name] = values[0];
        return nullptr;
    }
    void SetMatrixFlipY(const std::string& name) override { m_Flipped.push_back(name); }
    void ApplyToShader(IRenderer*, const std::shared_ptr<cShader>&) override {}

    std::map<std::string, int> m_Ints;
    std::map<std::string, std::vector<float>> m_Matrices3;
    std::vector<std::string> m_Matrices4, m_Floats, m_Flipped;
};

class CDrawRecorder final : public cNullRenderer
{
public:
    void RenderIndexed(int primitive, int minVertex, int vertexCount, int startIndex, int count) override
    {
        SDrawCall call;
        call.m_Indexed = true;
        call.m_Primitive = primitive;
        call.m_FirstVertex = minVertex;
        call.m_VertexCount = vertexCount;
        call.m_FirstIndex = startIndex;
        call.m_PrimitiveCount = count;
        Record(call);
    }
    void Render(int primitive, int start, int count) override
    {
        SDrawCall call;
        call.m_Primitive = primitive;
        call.m_FirstVertex = start;
        call.m_PrimitiveCount = count;
        Record(call);
    }
    std::shared_ptr<IShaderVarsSet> CreateShaderVarsSet() override
    {
        return std::make_shared<CRecordingVars>();
    }
    void SetTexture(uint8_t stage, std::shared_ptr<cTexture> texture) override
    {
        if (stage == 0)
            m_Stage0Texture = texture;
        cNullRenderer::SetTexture(stage, std::move(texture));
    }
    static inline std::vector<SDrawCall> s_Calls;

private:
    std::shared_ptr<cTexture> m_Stage0Texture;
    void Record(SDrawCall call)
    {
        for (uint8_t s = 0; s < 8; ++s)
        {
            call.m_StageEnabled[s] = IsStageEnabled(s);
            call.m_WrapU[s] = GetTextureWrapU(s);
        }
        call.m_CullMode = GetCullMode();
        call.m_DrawMode = GetDrawMode();
        call.m_AlphaTest = IsAlphaTestEnabled();
        call.m_ShaderName = GetCustomShaderName();
        call.m_Scissor = GetScissorRect();
        call.m_Texture0 = m_Stage0Texture;
        s_Calls.push_back(call);
    }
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
