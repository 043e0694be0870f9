#pragma once

// A mesh of user-supplied vertices and indices. The data lives in the mesh's
// own blocks; the pre-render step uploads what is dirty into ranges of the
// shared buffers, with the indices made absolute for the vertex range.

#include "Interfaces/2D/GfxMeshBase.h"
#include "Interfaces/2D/IGfxCustomMesh.h"
#include "LowLevelManagers/IndexBufferManager.h"
#include "LowLevelManagers/VertexBufferManager.h"

#include <cstdint>
#include <memory>

namespace ox
{
// A heap block of bytes owned by the mesh. Resizing to the current size
// keeps it and its contents; otherwise the old block goes first and a failed
// allocation leaves it empty.
class CGfxDataBlock
{
public:
    bool Resize(uint32_t size);
    void Free();
    uint8_t* GetData() const { return m_Data.get(); }
    uint32_t GetSize() const { return m_Size; }
    // Offset element size x first and length element size x count lie in the
    // block (counted in 64 bits, so huge values cannot wrap into range).
    bool HoldsRange(uint32_t elementSize, uint32_t first, uint32_t count) const;

private:
    std::unique_ptr<uint8_t[]> m_Data;
    uint32_t m_Size = 0;
};

class CGfxCustomMesh final : public CGfxMeshBase, public IGfxCustomMesh
{
public:
    OX_GFX_FORWARD_OBJECT2D
    OX_GFX_FORWARD_MESHBASE
    OX_GFX_ANSWER_KIND(AsObject, CGfxObject)
    OX_GFX_ANSWER_KIND(AsObject2D, CGfxObject2D)
    OX_GFX_NOT_KIND(AsParticleEmitter2D, CGfxParticleEmitter2D)
    OX_GFX_NOT_KIND(AsCustom2D, CGfxCustom2D)
    OX_GFX_NOT_KIND(AsShaderCustom2D, CGfxShaderCustom2D)
    OX_GFX_NOT_KIND(AsAnimatedCustom2D, CGfxAnimatedCustom2D)
    OX_GFX_NOT_KIND(AsChart2D, CGfxChart2D)
    OX_GFX_NOT_KIND(AsUI2D, CGfxUI2D)
    OX_GFX_ANSWER_KIND(AsMeshBase, CGfxMeshBase)
    OX_GFX_ANSWER_KIND(AsCustomMesh, CGfxCustomMesh)
    OX_GFX_NOT_KIND(AsImage2D, CGfxImage2D)
    OX_GFX_NOT_KIND(AsWideImage2D, CGfxWideImage2D)
    OX_GFX_NOT_KIND(AsText2D, CGfxText2D)

    bool SetPrimitiveType(int type) override;
    bool SetTexture(uint8_t slot, const std::string& imageName) override;
    uint32_t GetVertexCount() const override { return m_VertexCount; }
    uint32_t GetVertexSize() const override { return m_VertexSize; }
    uint32_t GetIndexCount() const override { return m_IndexCount; }
    const vec3* GetBounds() const override { return m_Bounds; }

    bool CreateVertices(int vertexType, uint32_t count) override;
    bool CreateIndices(bool is32Bit, uint32_t count) override;
    void CalculateBounds() override;
    bool SetVertices(const void* source, uint32_t vertexSize, uint32_t first, uint32_t count) override;
    bool SetIndices(const uint16_t* source, uint32_t count, uint32_t first) override;
    bool SetIndices(const uint32_t* source, uint32_t count, uint32_t first) override;
    void* LockVertices(uint32_t vertexSize, uint32_t first, uint32_t count) override;
    void UnlockVertices() override {}
    bool LockIndices(uint32_t*& indices, uint32_t first, uint32_t count) override;
    bool LockIndices(uint16_t*& indices, uint32_t first, uint32_t count) override;
    void UnlockIndices() override {}

    bool PreRender(IRenderer& renderer) override;
    bool Render(IRenderer& renderer) override;

    uint32_t GetPrimitiveCount() const { return m_PrimitiveCount; }
    bool AreVerticesDirty() const { return m_VerticesDirty; }
    bool AreIndicesDirty() const { return m_IndicesDirty; }
    const VertexBufferBinding& GetVertexBinding() const { return m_VertexBinding; }
    const IndexBufferBinding& GetIndexBinding() const { return m_IndexBinding; }

protected:
    bool OnLoad() override;
    void OnReleaseBuffers() override;
    void OnRestoreBuffers() override;
    bool OnForceReloadVB() override;
    virtual bool _UpdateBuffers();

private:
    void UpdatePrimitiveCount();
    bool UploadIndices();
    void ResetBounds();

    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_Is32Bit = false;
    bool m_BadIndicesLogged = false;
    int m_VertexType = 0;
    uint32_t m_VertexSize = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
    uint32_t m_PrimitiveCount = 0;
    vec3 m_Bounds[2] = {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}};
    VertexBufferBinding m_VertexBinding;
    IndexBufferBinding m_IndexBinding;
    CGfxDataBlock m_Vertices;
    CGfxDataBlock m_Indices;
};
} // namespace ox
