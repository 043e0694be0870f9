#pragma once

// Caller-built 2-D geometry: positions, colours, two coordinate sets and an
// index list, textured with up to two named images and drawn with one
// indexed draw. The arrays become one vertex and one index range of the
// shared buffers in the pre-render step after a mode ends.

#include "Interfaces/2D/GfxEditableGeometry.h"
#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/IGfxCustom2D.h"
#include "LowLevelManagers/IndexBufferManager.h"
#include "LowLevelManagers/VertexBufferManager.h"

#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CGfxImage;

class CGfxCustom2D : public CGfxObject2D, public IGfxCustom2D
{
public:
    // Vertex type 37: position, colour and two coordinate sets, 32 bytes.
    static constexpr uint32_t VERTEX_TYPE = 37;

    CGfxCustom2D();
    ~CGfxCustom2D() override;

    OX_GFX_FORWARD_OBJECT2D
    OX_GFX_ANSWER_KIND(AsObject, CGfxObject)
    OX_GFX_ANSWER_KIND(AsObject2D, CGfxObject2D)
    OX_GFX_NOT_KIND(AsParticleEmitter2D, CGfxParticleEmitter2D)
    OX_GFX_ANSWER_KIND(AsCustom2D, CGfxCustom2D)
    OX_GFX_NOT_KIND(AsShaderCustom2D, CGfxShaderCustom2D)
    OX_GFX_NOT_KIND(AsAnimatedCustom2D, CGfxAnimatedCustom2D)
    OX_GFX_NOT_KIND(AsChart2D, CGfxChart2D)
    OX_GFX_NOT_KIND(AsUI2D, CGfxUI2D)
    OX_GFX_NOT_KIND(AsMeshBase, CGfxMeshBase)
    OX_GFX_NOT_KIND(AsCustomMesh, CGfxCustomMesh)
    OX_GFX_NOT_KIND(AsImage2D, CGfxImage2D)
    OX_GFX_NOT_KIND(AsWideImage2D, CGfxWideImage2D)
    OX_GFX_NOT_KIND(AsText2D, CGfxText2D)

    bool Reserve(int32_t primitiveType, uint32_t vertexCount, uint32_t primitiveCount) override;
    bool Begin(int32_t primitiveType) override;
    bool End() override;
    bool BeginUpdate() override;
    bool EndUpdate() override;
    void Clear() override;
    void AddVertex(float x, float y, float z) override { m_Geometry.AddVertex({x, y, z}); }
    void AddVertex(const vec3& position) override { m_Geometry.AddVertex(position); }
    void AddVertex(float x, float y) override { m_Geometry.AddVertex({x, y, 0.0f}); }
    void AddVertex(const vec2& position) override { m_Geometry.AddVertex({position.x, position.y, 0.0f}); }
    void AddColor(const color& value) override { m_Geometry.AddColor(value); }
    void AddTexCoord(float u, float v) override { m_Geometry.AddPair(0, u, v); }
    void AddTexCoord2(float u, float v) override { m_Geometry.AddPair(1, u, v); }
    void AddIndex(uint32_t index) override { m_Geometry.AddIndex(index); }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) override { m_Geometry.AddTriangle(a, b, c); }
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) override;
    uint32_t GetPrimitiveCount() const override { return m_Geometry.m_PrimitiveCount; }
    void SetPrimitiveCount(uint32_t count) override { m_Geometry.m_PrimitiveCount = count; }
    bool SetImageName(const std::string& name) override;
    bool SetSecondImageName(const std::string& name) override;
    bool IsImageEnabled() const override { return m_ImageEnabled; }
    bool EnableImage(bool enable) override { return Store(m_ImageEnabled, enable); }
    bool IsSecondImageEnabled() const override { return m_SecondImageEnabled; }
    bool EnableSecondImage(bool enable) override { return Store(m_SecondImageEnabled, enable); }
    int32_t GetSecondImageAlphaOp() const override { return m_SecondAlphaOp; }
    bool SetSecondImageAlphaOp(int32_t op) override { return Store(m_SecondAlphaOp, op); }
    int32_t GetSecondImageColorOp() const override { return m_SecondColorOp; }
    bool SetSecondImageColorOp(int32_t op) override { return Store(m_SecondColorOp, op); }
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
    bool IsRenderable() const override;

    int32_t GetPrimitiveType() const { return m_Geometry.m_PrimitiveType; }
    bool IsDirty() const { return m_Dirty; }
    const std::vector<uint32_t>& GetIndices() const { return m_Geometry.m_Indices; }
    const std::vector<vec3>& GetPositions() const { return m_Geometry.m_Positions; }
    const std::vector<color>& GetColors() const { return m_Geometry.m_Colors; }
    const VertexBufferBinding& GetVertexBinding() const { return m_VertexBinding; }
    const IndexBufferBinding& GetIndexBinding() const { return m_IndexBinding; }
    const std::shared_ptr<CGfxImage>& GetImage() const { return m_Image; }
    const std::shared_ptr<CGfxImage>& GetSecondImage() const { return m_SecondImage; }

protected:
    bool _SetColor(const color& value) override;
    bool OnLoad() override;
    bool OnUnload() override;
    void OnReleaseBuffers() override;
    void OnRestoreBuffers() override;
    bool OnForceReloadVB() override;
    virtual void _UpdateVB();
    // Binds what the first-image flag asks for from stage 0 and answers the
    // next free stage.
    virtual uint8_t BindFirstImage(IRenderer& renderer);

private:
    template <class T> static bool Store(T& field, T value)
    {
        field = value;
        return true;
    }
    void BindSecondImage(IRenderer& renderer, uint8_t stage);
    std::shared_ptr<CGfxImage> AcquireImage(const std::string& name) const;

    VertexBufferBinding m_VertexBinding;
    IndexBufferBinding m_IndexBinding;
    TGfxEditableGeometry<uint32_t> m_Geometry{2};
    bool m_Dirty = false;
    bool m_ImageEnabled = true;
    bool m_SecondImageEnabled = false;
    bool m_Wireframe = false;
    bool m_ZBuffer = false;
    bool m_ZWrite = false;
    // A refused build is logged once per geometry.
    bool m_BadIndicesLogged = false;
    int32_t m_SecondAlphaOp = 0;
    int32_t m_SecondColorOp = 0;
    int32_t m_CullMode = 2;
    std::shared_ptr<CGfxImage> m_Image;
    std::shared_ptr<CGfxImage> m_SecondImage;
    std::string m_ImageName;
    std::string m_SecondImageName;
};
} // namespace ox
