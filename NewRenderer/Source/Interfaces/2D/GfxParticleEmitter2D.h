#pragma once

// Draws the particles of one emitter as quads of the textured 2-D vertex,
// with one indexed draw. The buffers are sized in steps of 30 particles.

#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/GfxVertex2D.h"
#include "Interfaces/2D/IGfxParticleEmitter2D.h"
#include "LowLevelManagers/IndexBufferManager.h"
#include "LowLevelManagers/VertexBufferManager.h"

#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CGfxImage;

class CGfxParticleEmitter2D final : public CGfxObject2D, public IGfxParticleEmitter2D
{
public:
    static constexpr uint32_t CAPACITY_STEP = 30;

    OX_GFX_FORWARD_OBJECT2D
    OX_GFX_ANSWER_KIND(AsObject, CGfxObject)
    OX_GFX_ANSWER_KIND(AsObject2D, CGfxObject2D)
    OX_GFX_ANSWER_KIND(AsParticleEmitter2D, CGfxParticleEmitter2D)
    OX_GFX_NOT_KIND(AsCustom2D, CGfxCustom2D)
    OX_GFX_NOT_KIND(AsShaderCustom2D, CGfxShaderCustom2D)
    OX_GFX_NOT_KIND(AsAnimatedCustom2D, CGfxAnimatedCustom2D)
    OX_GFX_NOT_KIND(AsChart2D, CGfxChart2D)
    OX_GFX_NOT_KIND(AsUI2D, CGfxUI2D)
    OX_GFX_NOT_KIND(AsMeshBase, CGfxMeshBase)
    OX_GFX_NOT_KIND(AsCustomMesh, CGfxCustomMesh)
    OX_GFX_NOT_KIND(AsImage2D, CGfxImage2D)
    OX_GFX_NOT_KIND(AsWideImage2D, CGfxWideImage2D)
    OX_GFX_NOT_KIND(AsText2D, CGfxText2D)

    const std::string& GetImageName() const override { return _GetImageName(); }
    bool SetImageName(const std::string& name) override { return _SetImageName(name); }
    bool SetParticles(const std::vector<SGfxParticle2D>& particles) override
    {
        return _SetParticles(particles);
    }

    bool PreRender(IRenderer& renderer) override;
    bool Render(IRenderer& renderer) override;

    // The next multiple of 30 strictly above the particle count.
    static uint32_t CapacityFor(size_t particles)
    {
        return static_cast<uint32_t>((particles / CAPACITY_STEP + 1) * CAPACITY_STEP);
    }
    const VertexBufferBinding& GetVertexBinding() const { return m_VertexBinding; }
    const IndexBufferBinding& GetIndexBinding() const { return m_IndexBinding; }
    const std::vector<SGfxVertex2D>& GetBuiltVertices() const { return m_Vertices; }

protected:
    virtual bool _SetImageName(const std::string& name);
    virtual const std::string& _GetImageName() const { return m_ImageName; }
    virtual bool _SetParticles(const std::vector<SGfxParticle2D>& particles);
    bool _SetColor(const color& value) override;
    bool OnLoad() override;
    bool OnUnload() override;
    void OnReleaseBuffers() override;
    void OnRestoreBuffers() override;
    bool OnForceReloadVB() override;
    bool _UpdateVB();
    bool _UpdateIB();

private:
    // Creates both bindings for a capacity; the indices must then be rebuilt.
    void CreateBindings(uint32_t capacity);

    std::string m_ImageName;
    std::vector<SGfxParticle2D> m_Particles;
    std::shared_ptr<CGfxImage> m_Image;
    VertexBufferBinding m_VertexBinding;
    IndexBufferBinding m_IndexBinding;
    // Reused by every build.
    std::vector<SGfxVertex2D> m_Vertices;
};
} // namespace ox
