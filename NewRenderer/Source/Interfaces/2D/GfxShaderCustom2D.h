#pragma once

// The custom 2-D drawable of custom shaders: the vertex store holds the
// 32-byte vertices of type 37 as they are added, so the build is one copy
// of the store and one rebased copy of the indices.

#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/IGfxShaderCustom2D.h"
#include "LowLevelManagers/IndexBufferManager.h"
#include "LowLevelManagers/VertexBufferManager.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CGfxImage;
class IShaderVarsSet;

class CGfxShaderCustom2D final : public CGfxObject2D, public IGfxShaderCustom2D
{
public:
    static constexpr uint32_t VERTEX_TYPE = 37;
    static constexpr uint8_t SLOT_COUNT = 4;

    CGfxShaderCustom2D();

    OX_GFX_FORWARD_OBJECT2D
    OX_GFX_ANSWER_KIND(AsObject, CGfxObject)
    OX_GFX_ANSWER_KIND(AsObject2D, CGfxObject2D)
    OX_GFX_NOT_KIND(AsParticleEmitter2D, CGfxParticleEmitter2D)
    OX_GFX_NOT_KIND(AsCustom2D, CGfxCustom2D)
    OX_GFX_ANSWER_KIND(AsShaderCustom2D, CGfxShaderCustom2D)
    OX_GFX_NOT_KIND(AsAnimatedCustom2D, CGfxAnimatedCustom2D)
    OX_GFX_NOT_KIND(AsChart2D, CGfxChart2D)
    OX_GFX_NOT_KIND(AsUI2D, CGfxUI2D)
    OX_GFX_NOT_KIND(AsMeshBase, CGfxMeshBase)
    OX_GFX_NOT_KIND(AsCustomMesh, CGfxCustomMesh)
    OX_GFX_NOT_KIND(AsImage2D, CGfxImage2D)
    OX_GFX_NOT_KIND(AsWideImage2D, CGfxWideImage2D)
    OX_GFX_NOT_KIND(AsText2D, CGfxText2D)

    void SetShaderName(const std::string& name) override { m_ShaderName = name; }
    const std::string& GetShaderName() const override { return m_ShaderName; }
    bool Reserve(int32_t primitiveType, uint32_t unused, uint32_t vertexCount) override;
    void Begin(int32_t primitiveType) override;
    void End() override;
    void Clear() override;
    void AddVertex(float x, float y, float z) override;
    void AddVertex(const vec3& position) override { AddVertex(position.x, position.y, position.z); }
    void AddVertex(float x, float y) override { AddVertex(x, y, 0.0f); }
    void AddVertex(const vec2& position) override { AddVertex(position.x, position.y, 0.0f); }
    void AddColor(const color& value) override;
    void AddTexCoord(float u, float v) override;
    void AddTexCoord2(float u, float v) override;
    void AddIndex(uint32_t index) override;
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) override;
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) override;
    uint32_t GetPrimitiveCount() const override { return m_PrimitiveCount; }
    void SetPrimitiveCount(uint32_t count) override { m_PrimitiveCount = count; }
    bool SetTextureName(uint8_t slot, const std::string& name) override;
    const std::string& GetTextureName(uint8_t slot) const override;
    void SetTextureRepeat(uint8_t slot, bool repeat) override;
    bool IsTextureRepeat(uint8_t slot) const override { return slot < SLOT_COUNT && m_Repeat[slot]; }
    void SetMatrix4Array(const std::string& name, const matrix4* values, uint32_t count) override;
    void SetMatrix3Array(const std::string& name, const float* values, uint32_t count) override;
    void SetFloatArray(const std::string& name, const float* values, uint32_t count) override;
    void SetIntArray(const std::string& name, const int* values, uint32_t count) override;
    void SetMatrix4(const std::string& name, const matrix4* value) override
    {
        SetMatrix4Array(name, value, 1);
    }
    void SetMatrix3(const std::string& name, const float* value) override { SetMatrix3Array(name, value, 1); }
    void SetFloat(const std::string& name, const float* value) override { SetFloatArray(name, value, 1); }
    void SetInt(const std::string& name, const int* value) override { SetIntArray(name, value, 1); }
    void SetMatrixFlipY(const std::string& name) override;
    bool SetWireframe(bool wireframe) override { return Store(m_Wireframe, wireframe); }
    bool IsWireframe() const override { return m_Wireframe; }
    bool SetCullMode(int32_t mode) override { return Store(m_CullMode, mode); }
    int32_t GetCullMode() const override { return m_CullMode; }
    bool EnableZBuffer(bool enable) override { return Store(m_ZBuffer, enable); }
    bool IsZBufferEnabled() const override { return m_ZBuffer; }
    bool EnableZWrite(bool enable) override { return Store(m_ZWrite, enable); }
    bool IsZWriteEnabled() const override { return m_ZWrite; }

    bool PreRender(IRenderer& renderer) override;
    bool Render(IRenderer& renderer) override;

    uint32_t GetVertexCount() const { return m_VertexCount; }
    bool IsDirty() const { return m_Dirty; }
    const std::vector<uint8_t>& GetVertexStore() const { return m_Store; }
    const std::shared_ptr<IShaderVarsSet>& GetVariables() const { return m_Variables; }
    const VertexBufferBinding& GetVertexBinding() const { return m_VertexBinding; }
    const IndexBufferBinding& GetIndexBinding() const { return m_IndexBinding; }

protected:
    bool OnLoad() override;
    bool OnUnload() override;
    void OnReleaseBuffers() override;
    void OnRestoreBuffers() override;
    bool OnForceReloadVB() override;
    virtual bool _UpdateVB();

private:
    template <class T> static bool Store(T& field, T value)
    {
        field = value;
        return true;
    }
    // Writes size bytes at offset of vertex cursor, growing the store by a
    // vertex when the cursor is at its end.
    void WriteAttribute(uint32_t& cursor, uint32_t offset, const void* data, size_t size);
    void RenewImages();
    void RenewVariables();
    uint32_t IndicesPerPrimitive() const { return m_PrimitiveType == 1 ? 3u : 2u; }

    VertexBufferBinding m_VertexBinding;
    IndexBufferBinding m_IndexBinding;
    int32_t m_PrimitiveType = 1;
    int32_t m_CullMode = 2;
    std::vector<uint8_t> m_Store;
    std::vector<uint32_t> m_Indices;
    std::array<std::shared_ptr<CGfxImage>, SLOT_COUNT> m_Images;
    std::array<std::string, SLOT_COUNT> m_ImageNames;
    std::array<uint8_t, SLOT_COUNT> m_Repeat = {};
    std::string m_ShaderName;
    std::shared_ptr<IShaderVarsSet> m_Variables;
    uint32_t m_VertexCursor = 0;
    uint32_t m_ColorCursor = 0;
    uint32_t m_TexCoordCursor = 0;
    uint32_t m_TexCoord2Cursor = 0;
    uint32_t m_PrimitiveCount = 0;
    uint32_t m_VertexCount = 0;
    int32_t m_Stride = 32;
    bool m_Defining = false;
    bool m_Dirty = false;
    bool m_Wireframe = false;
    bool m_ZBuffer = false;
    bool m_ZWrite = false;
    bool m_BadIndicesLogged = false;
};
} // namespace ox
