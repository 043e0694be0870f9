#pragma once

// The base of every 2-D drawable: colour, alpha mode, filtering, the clip
// quadrilateral and the world matrix made from its own matrix and its
// owner's transformation.

#include "Interfaces/2D/IGfxObject2D.h"
#include "Interfaces/GfxObject.h"

#include <cstdint>

// The kind answers every 2-D drawable gives alike: itself as a drawable and
// as a 2-D drawable, and none of the kinds without a class of their own yet.
#define OX_GFX_BASE_AND_OTHER_KINDS                                                                          \
    OX_GFX_ANSWER_KIND(AsObject, CGfxObject)                                                                 \
    OX_GFX_ANSWER_KIND(AsObject2D, CGfxObject2D)                                                             \
    OX_GFX_NOT_KIND(AsParticleEmitter2D, CGfxParticleEmitter2D)                                              \
    OX_GFX_NOT_KIND(AsCustom2D, CGfxCustom2D)                                                                \
    OX_GFX_NOT_KIND(AsShaderCustom2D, CGfxShaderCustom2D)                                                    \
    OX_GFX_NOT_KIND(AsAnimatedCustom2D, CGfxAnimatedCustom2D)                                                \
    OX_GFX_NOT_KIND(AsChart2D, CGfxChart2D)                                                                  \
    OX_GFX_NOT_KIND(AsUI2D, CGfxUI2D)                                                                        \
    OX_GFX_NOT_KIND(AsMeshBase, CGfxMeshBase)                                                                \
    OX_GFX_NOT_KIND(AsCustomMesh, CGfxCustomMesh)

namespace ox
{
// A colour as the 32-bit vertex word A << 24 | R << 16 | G << 8 | B. Each
// channel is clamped to 0..1 first (NaN counts as 0) so that it can never
// spill into its neighbour, then times 255, truncated.
uint32_t PackColor(const color& value);

class CGfxObject2D : public CGfxObject, public IGfxObject2D
{
public:
    // The IGfxObject part of the second base answers through CGfxObject.
    bool IsVisible() const override { return CGfxObject::IsVisible(); }
    bool SetVisible(bool visible) override { return CGfxObject::SetVisible(visible); }
    bool Load() override { return CGfxObject::Load(); }
    bool Unload() override { return CGfxObject::Unload(); }
    bool IsLoaded() const override { return CGfxObject::IsLoaded(); }
    std::shared_ptr<IGfxOwner> GetOwner() const override { return CGfxObject::GetOwner(); }
    bool SetOwner(const std::shared_ptr<IGfxOwner>& owner) override { return CGfxObject::SetOwner(owner); }
    const matrix4* GetTransform() const override { return CGfxObject::GetTransform(); }
    bool SetTransform(const matrix4& transform) override { return CGfxObject::SetTransform(transform); }
    bool SetAbsoluteTransform(const matrix4& transform) override
    {
        return CGfxObject::SetAbsoluteTransform(transform);
    }
    uint32_t GetRenderPriority() const override { return CGfxObject::GetRenderPriority(); }
    bool SetRenderPriority(uint32_t priority) override { return CGfxObject::SetRenderPriority(priority); }
    uint32_t GetRenderGroup() const override { return CGfxObject::GetRenderGroup(); }
    bool SetRenderGroup(uint32_t group) override { return CGfxObject::SetRenderGroup(group); }
    bool SetRenderMask(uint16_t mask) override { return CGfxObject::SetRenderMask(mask); }
    uint16_t GetRenderMask() const override { return CGfxObject::GetRenderMask(); }
    bool SetAVSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer) override
    {
        return CGfxObject::SetAVSyncTimer(timer);
    }
    // One answer for both IGfxObject bases; each drawable overrides its own.
    OX_GFX_BASE_AND_OTHER_KINDS
    OX_GFX_NOT_KIND(AsImage2D, CGfxImage2D)
    OX_GFX_NOT_KIND(AsWideImage2D, CGfxWideImage2D)
    OX_GFX_NOT_KIND(AsText2D, CGfxText2D)

    const color& GetColor() const override { return _GetColor(); }
    bool SetColor(const color& value) override { return _SetColor(value); }
    EGfxAlphaMode::TYPE GetAlphaMode() const override { return _GetAlphaMode(); }
    bool SetAlphaMode(EGfxAlphaMode::TYPE mode) override { return _SetAlphaMode(mode); }
    EGfxTextureFiltering::TYPE GetTextureFiltering() const override { return _GetTextureFiltering(); }
    bool SetTextureFiltering(EGfxTextureFiltering::TYPE filtering) override
    {
        return _SetTextureFiltering(filtering);
    }
    void Update(float deltaTime) override { _Update(deltaTime); }
    bool IsClippingEnabled() const override { return _IsClippingEnabled(); }
    bool EnableClipping(bool enable) override { return _EnableClipping(enable); }
    bool SetClipPolygon(const vec2 points[4], int edgeCount) override;
    void OnTransformChanged() override;
    void Reserved2D() override { _Reserved2D(); }

    virtual bool SetElementFlag(uint8_t flag) { return _SetElementFlag(flag); }
    virtual bool GetElementFlag() const { return _GetElementFlag(); }

    // Loaded, visible, and not nearly transparent in a blending mode that
    // would draw nothing of it.
    bool IsRenderable() const override;

    // The own matrix times the owner's transformation, or the own matrix
    // alone when the transform is absolute or the owner has gone.
    matrix4 GetWorldTransform() const;

    const vec2* GetClipPoints() const { return m_ClipPoints; }
    int GetClipEdgeCount() const { return m_ClipEdgeCount; }

    // The clip quadrilateral through a matrix (the inverse of the draw
    // matrix), with the winding kept under mirroring.
    static void TransformClipQuad(const vec2 in[4], const matrix4& m, vec2 out[4]);
    // The bounding box of the quadrilateral overlaps the rectangle (left,
    // top, right, bottom) with a non-zero area.
    static bool ClipQuadOverlapsRect(const vec2 quad[4], float left, float top, float right, float bottom);

protected:
    virtual bool _SetColor(const color& value);
    virtual const color& _GetColor() const { return m_Color; }
    virtual bool _SetAlphaMode(EGfxAlphaMode::TYPE mode);
    virtual EGfxAlphaMode::TYPE _GetAlphaMode() const { return m_AlphaMode; }
    virtual bool _SetTextureFiltering(EGfxTextureFiltering::TYPE filtering);
    virtual EGfxTextureFiltering::TYPE _GetTextureFiltering() const { return m_TextureFiltering; }
    virtual void _Update(float) {}
    virtual bool _IsClippingEnabled() const { return m_ClippingEnabled; }
    virtual bool _EnableClipping(bool enable);
    virtual void _Reserved2D() {}
    virtual bool _SetElementFlag(uint8_t) { return true; }
    virtual bool _GetElementFlag() const { return false; }
    // Each concrete drawable marks its vertex binding dirty.
    virtual void _InvalidateVertices() {}

private:
    color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    EGfxAlphaMode::TYPE m_AlphaMode = EGfxAlphaMode::DEFAULT;
    EGfxTextureFiltering::TYPE m_TextureFiltering = EGfxTextureFiltering::LINEAR;
    bool m_ClippingEnabled = false;
    vec2 m_ClipPoints[4] = {};
    int m_ClipEdgeCount = 0;
};
} // namespace ox

// A drawable with a second interface that extends IGfxObject2D repeats
// the IGfxObject and IGfxObject2D operations so both bases reach the
// drawable base.
#define OX_GFX_FORWARD_OBJECT2D                                                                              \
    bool IsVisible() const override                                                                          \
    {                                                                                                        \
        return CGfxObject2D::IsVisible();                                                                    \
    }                                                                                                        \
    bool SetVisible(bool visible) override                                                                   \
    {                                                                                                        \
        return CGfxObject2D::SetVisible(visible);                                                            \
    }                                                                                                        \
    bool Load() override                                                                                     \
    {                                                                                                        \
        return CGfxObject2D::Load();                                                                         \
    }                                                                                                        \
    bool Unload() override                                                                                   \
    {                                                                                                        \
        return CGfxObject2D::Unload();                                                                       \
    }                                                                                                        \
    bool IsLoaded() const override                                                                           \
    {                                                                                                        \
        return CGfxObject2D::IsLoaded();                                                                     \
    }                                                                                                        \
    std::shared_ptr<IGfxOwner> GetOwner() const override                                                     \
    {                                                                                                        \
        return CGfxObject2D::GetOwner();                                                                     \
    }                                                                                                        \
    bool SetOwner(const std::shared_ptr<IGfxOwner>& owner) override                                          \
    {                                                                                                        \
        return CGfxObject2D::SetOwner(owner);                                                                \
    }                                                                                                        \
    const matrix4* GetTransform() const override                                                             \
    {                                                                                                        \
        return CGfxObject2D::GetTransform();                                                                 \
    }                                                                                                        \
    bool SetTransform(const matrix4& transform) override                                                     \
    {                                                                                                        \
        return CGfxObject2D::SetTransform(transform);                                                        \
    }                                                                                                        \
    bool SetAbsoluteTransform(const matrix4& transform) override                                             \
    {                                                                                                        \
        return CGfxObject2D::SetAbsoluteTransform(transform);                                                \
    }                                                                                                        \
    uint32_t GetRenderPriority() const override                                                              \
    {                                                                                                        \
        return CGfxObject2D::GetRenderPriority();                                                            \
    }                                                                                                        \
    bool SetRenderPriority(uint32_t priority) override                                                       \
    {                                                                                                        \
        return CGfxObject2D::SetRenderPriority(priority);                                                    \
    }                                                                                                        \
    uint32_t GetRenderGroup() const override                                                                 \
    {                                                                                                        \
        return CGfxObject2D::GetRenderGroup();                                                               \
    }                                                                                                        \
    bool SetRenderGroup(uint32_t group) override                                                             \
    {                                                                                                        \
        return CGfxObject2D::SetRenderGroup(group);                                                          \
    }                                                                                                        \
    bool SetRenderMask(uint16_t mask) override                                                               \
    {                                                                                                        \
        return CGfxObject2D::SetRenderMask(mask);                                                            \
    }                                                                                                        \
    uint16_t GetRenderMask() const override                                                                  \
    {                                                                                                        \
        return CGfxObject2D::GetRenderMask();                                                                \
    }                                                                                                        \
    bool SetAVSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer) override                                 \
    {                                                                                                        \
        return CGfxObject2D::SetAVSyncTimer(timer);                                                          \
    }                                                                                                        \
    const color& GetColor() const override                                                                   \
    {                                                                                                        \
        return CGfxObject2D::GetColor();                                                                     \
    }                                                                                                        \
    bool SetColor(const color& value) override                                                               \
    {                                                                                                        \
        return CGfxObject2D::SetColor(value);                                                                \
    }                                                                                                        \
    EGfxAlphaMode::TYPE GetAlphaMode() const override                                                        \
    {                                                                                                        \
        return CGfxObject2D::GetAlphaMode();                                                                 \
    }                                                                                                        \
    bool SetAlphaMode(EGfxAlphaMode::TYPE mode) override                                                     \
    {                                                                                                        \
        return CGfxObject2D::SetAlphaMode(mode);                                                             \
    }                                                                                                        \
    EGfxTextureFiltering::TYPE GetTextureFiltering() const override                                          \
    {                                                                                                        \
        return CGfxObject2D::GetTextureFiltering();                                                          \
    }                                                                                                        \
    bool SetTextureFiltering(EGfxTextureFiltering::TYPE filtering) override                                  \
    {                                                                                                        \
        return CGfxObject2D::SetTextureFiltering(filtering);                                                 \
    }                                                                                                        \
    void Update(float deltaTime) override                                                                    \
    {                                                                                                        \
        CGfxObject2D::Update(deltaTime);                                                                     \
    }                                                                                                        \
    bool IsClippingEnabled() const override                                                                  \
    {                                                                                                        \
        return CGfxObject2D::IsClippingEnabled();                                                            \
    }                                                                                                        \
    bool EnableClipping(bool enable) override                                                                \
    {                                                                                                        \
        return CGfxObject2D::EnableClipping(enable);                                                         \
    }                                                                                                        \
    bool SetClipPolygon(const vec2 points[4], int edgeCount) override                                        \
    {                                                                                                        \
        return CGfxObject2D::SetClipPolygon(points, edgeCount);                                              \
    }                                                                                                        \
    void OnTransformChanged() override                                                                       \
    {                                                                                                        \
        CGfxObject2D::OnTransformChanged();                                                                  \
    }                                                                                                        \
    void Reserved2D() override                                                                               \
    {                                                                                                        \
        CGfxObject2D::Reserved2D();                                                                          \
    }
