#pragma once

// Caller-built geometry textured by an image or an animated element's
// current frame: a frame change rebuilds the vertices so that their
// coordinates map into the new frame's image.

#include "Interfaces/2D/GfxEditableGeometry.h"
#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/IGfxAnimatedCustom2D.h"
#include "LowLevelManagers/IndexBufferManager.h"
#include "LowLevelManagers/VertexBufferManager.h"

#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CGfxImage;
class CGfxAnimatedElement;

class CGfxAnimatedCustom2D final : public CGfxObject2D, public IGfxAnimatedCustom2D
{
public:
    CGfxAnimatedCustom2D();
    ~CGfxAnimatedCustom2D() override;

    OX_GFX_FORWARD_OBJECT2D
    OX_GFX_ANSWER_KIND(AsObject, CGfxObject)
    OX_GFX_ANSWER_KIND(AsObject2D, CGfxObject2D)
    OX_GFX_NOT_KIND(AsParticleEmitter2D, CGfxParticleEmitter2D)
    OX_GFX_NOT_KIND(AsCustom2D, CGfxCustom2D)
    OX_GFX_NOT_KIND(AsShaderCustom2D, CGfxShaderCustom2D)
    OX_GFX_ANSWER_KIND(AsAnimatedCustom2D, CGfxAnimatedCustom2D)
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
    void AddVertex(float x, float y) override { m_Geometry.AddVertex({x, y, 0.0f}); }
    void AddVertex(const vec3& position) override { m_Geometry.AddVertex(position); }
    void AddVertex(const vec2& position) override { m_Geometry.AddVertex({position.x, position.y, 0.0f}); }
    void AddColor(const color& value) override { m_Geometry.AddColor(value); }
    void AddTexCoord(float u, float v) override { m_Geometry.AddPair(0, u, v); }
    void AddIndex(uint16_t index) override { m_Geometry.AddIndex(index); }
    void AddTriangle(uint16_t a, uint16_t b, uint16_t c) override { m_Geometry.AddTriangle(a, b, c); }
    void AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) override;
    uint32_t GetPrimitiveCount() const override { return m_Geometry.m_PrimitiveCount; }
    void SetPrimitiveCount(uint32_t count) override { m_Geometry.m_PrimitiveCount = count; }
    bool SetAnimationName(const std::string& name) override;
    bool Play(bool looped) override;
    bool Stop() override;
    bool Pause() override;
    bool Unpause() override;
    bool IsPlaying() const override;
    bool IsPaused() const override;
    bool IsLooped() const override;
    bool SetLooped(bool looped) override;
    int32_t GetFrameCount() const override;
    int32_t GetCurrentFrame() const override;
    bool SetFrame(int32_t frame) override;
    bool HasLooped() const override;
    bool HasEnded() const override;
    float GetFrameTime(int32_t frame) const override;
    int32_t GetFrameAtTime(float seconds) const override;
    // Stretches the element's animation to the duration.
    void SetAnimationDuration(float seconds);

    bool PreRender(IRenderer& renderer) override;
    bool Render(IRenderer& renderer) override;

    bool IsDirty() const { return m_Dirty; }
    const std::vector<uint16_t>& GetIndices() const { return m_Geometry.m_Indices; }
    const std::shared_ptr<CGfxAnimatedElement>& GetElement() const { return m_Element; }
    const VertexBufferBinding& GetVertexBinding() const { return m_VertexBinding; }
    const IndexBufferBinding& GetIndexBinding() const { return m_IndexBinding; }
    // How many times the vertices were built.
    uint32_t GetBuildCount() const { return m_Builds; }

protected:
    bool _SetColor(const color& value) override;
    void _Update(float deltaTime) override;
    bool OnLoad() override;
    bool OnUnload() override;
    void OnReleaseBuffers() override;
    void OnRestoreBuffers() override;
    bool OnForceReloadVB() override;
    virtual bool _UpdateVB();

private:
    // The element's current frame image, else the named image.
    std::shared_ptr<CGfxImage> TextureSource() const;

    VertexBufferBinding m_VertexBinding;
    IndexBufferBinding m_IndexBinding;
    TGfxEditableGeometry<uint16_t> m_Geometry{1};
    bool m_Dirty = false;
    bool m_BadIndicesLogged = false;
    uint32_t m_Builds = 0;
    std::shared_ptr<CGfxImage> m_Image;
    std::string m_AnimationName;
    std::shared_ptr<CGfxAnimatedElement> m_Element;
};
} // namespace ox
