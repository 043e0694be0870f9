#pragma once

// The node of everything drawn in 2-D. It keeps its local placement as
// reflected fields (position, rotation, pivot, scale, size, colour), caches
// its world transformation and its absolute position, rotation and colour
// behind dirty flags, and owns the drawables that show it, each of which gets
// the object's render group and render channel mask.
//
// Coordinates use row vectors: the object's pixel frame is the rectangle 0..
// width by 0..height, and the local transformation
//     T(-pivot) x S(scale) x Rz(rotation) x T(position + parent pivot)
// puts the pivot point on the position, measured from the parent's pivot.
// The world transformation is the local one times the parent's (the 2-D
// parent's, else the nearest 2-D scene's, else the identity).
//
// The 2-D parent is the nearest ancestor of the 2-D kind, looked up through
// the parent links (a 2-D scene in between ends the search), so it follows
// every move without bookkeeping.
//
// The render scene handed to SetRenderScene is a std::shared_ptr<IGfxScene>
// passed as void.

#include "HierarchyAndObjects/VisibleObject.h"
#include "Interfaces/2D/IGfxObject.h"
#include "Utilities/MathTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class CClassField;
class CTriggerDef;
class CObject2DFlight;
class IGfxRenderer;
class IGfxScene;

class CHierarchyObject2D : public CVisibleObject
{
    OX_RTTI_CLASS(CHierarchyObject2D, CVisibleObject)
public:
    // Bits of the bool-fields word.
    enum : uint32_t
    {
        PivotInCenterFlag = 0x2,
        ForceColorFlag = 0x4,
        LoadResourcesOnShowFlag = 0x20,
    };
    // Graphics kinds of AddGfx.
    enum : int
    {
        GFX_IMAGE = 0,
        GFX_TEXT = 1,
        GFX_CUSTOM = 2,
        GFX_PARTICLE_EMITTER = 3,
    };

    CHierarchyObject2D();
    ~CHierarchyObject2D() override;

    // ---- Placement fields --------------------------------------------------
    const vec2& GetPosition() const { return m_Position; }
    float GetRotation() const { return m_Rotation; }
    const vec2& GetPivot() const { return m_Pivot; }
    const vec2& GetScale() const { return m_Scale; }
    virtual float GetWidth() const { return m_Width; }
    virtual float GetHeight() const { return m_Height; }
    virtual const color& GetColor() const { return m_Color; }
    bool IsPivotInCenter() const { return (m_BoolFields & PivotInCenterFlag) != 0; }
    bool IsForceColor() const { return (m_BoolFields & ForceColorFlag) != 0; }

    // The setters store a changed value, mark the object and its 2-D subtree
    // dirty and report the field change; an equal value does nothing.
    virtual void SetPosition(const vec2& position);
    virtual void SetPivot(const vec2& pivot);
    virtual void SetRotation(float rotation);
    virtual void SetScale(const vec2& scale);
    // With "Pivot In Center" the pivot follows the centre and the top-left
    // corner keeps its place.
    virtual void SetHeight(float height);
    virtual void SetWidth(float width);
    virtual void SetColor(const color& value);
    virtual void SetAlpha(float alpha);
    virtual void Move(const vec2& delta);
    virtual void Rotate(float angle);
    // Store, mark dirty and report "Pivot" / "Scale"; false when equal.
    bool SetPivotField(const vec2& pivot);
    bool SetScaleField(const vec2& scale);

    // ---- Transformation and absolute values ----------------------------------
    const matrix4& GetTransformation() override;
    virtual void RecalculateTransformation();
    // The local transformation below the given 2-D parent (null: none).
    matrix4 GetLocalTransformation(const CHierarchyObject2D* parent2D) const;
    // From the fields of the object and its 2-D ancestors only, ignoring the
    // caches and any scene above them.
    matrix4 ComputeTransformationUncached() const;
    // The transformation of the 2-D scene above the top-most 2-D ancestor.
    matrix4 GetRootSceneTransformation() const;
    virtual matrix4 GetParentTransformation();
    virtual vec2 GetParentPositionAbsolute();
    virtual float GetParentRotationAbsolute();
    // The colour the 2-D parent passes down (white without one).
    virtual color GetParentColor() const;
    // What this object passes down: its colour only while "Force Color" is
    // set, times what its own 2-D parent passes down.
    color GetInheritedColor() const;
    vec2 GetParentPivot() const;
    CHierarchyObject2D* GetParent2D() const;

    virtual const vec2& GetPositionAbsolute();
    virtual float GetRotationAbsolute();
    virtual const color& GetColorAbsolute();
    virtual void SetPositionAbsolute(const vec2& position);
    virtual void SetRotationAbsolute(float rotation);
    color GetObjectColor() const override { return GetColor(); }
    // Passes the absolute colour to every drawable.
    virtual void TransformColor();

    // ---- Conversions -------------------------------------------------------
    // Local points are measured from the pivot, pixel points from the
    // top-left corner; pixel says the point is in pixel coordinates.
    virtual vec2 PointWorldToLocal(const vec2& point, bool pixel);
    virtual vec2 VectorWorldToLocal(const vec2& vector);
    virtual vec2 PointLocalToWorld(const vec2& point, bool pixel);
    virtual vec2 VectorLocalToWorld(const vec2& vector);

    // ---- Geometry --------------------------------------------------------------
    // Strictly inside the pixel rectangle (a point on an edge is outside).
    virtual bool IsWorldPointInRect(const vec2& point);
    // world: the point is a world point, else a local point.
    bool IsPointInside(const vec2& point, bool world) const;
    // (pivot), (pivot + width, 0), (pivot + 0, height), (pivot + size).
    virtual std::array<vec2, 4> GetLocalCorners() const;
    // The pixel corners (0,0), (width,0), (0,height), (width,height) in the world.
    virtual std::array<vec2, 4> GetWorldCorners();

    // ---- Render group and channels --------------------------------------------
    EVellRenderGroup::TYPE GetRenderGroup() const
    {
        return static_cast<EVellRenderGroup::TYPE>(m_RenderGroup);
    }
    virtual void SetRenderGroup(EVellRenderGroup::TYPE group);
    virtual void SetRenderGroupRecursive(EVellRenderGroup::TYPE group);
    uint16_t GetRenderChannels() const { return m_RenderChannels; }
    virtual void SetRenderChannels(uint16_t mask);
    virtual void EnableRenderChannels(uint16_t mask);
    virtual void DisableRenderChannels(uint16_t mask);
    virtual void SetRenderChannelsRecursive(uint16_t mask);
    virtual void EnableRenderChannelsRecursive(uint16_t mask);
    virtual void DisableRenderChannelsRecursive(uint16_t mask);
    unsigned int GetDepthOrder() const { return m_DepthOrder; }

    // The object itself when it is a 2-D object (visible object), then every
    // such object below it, depth first in child order.
    static void CollectObjects2D(CHierarchyObject& root, std::vector<CHierarchyObject2D*>& out);
    static void CollectVisibleObjects(CHierarchyObject& root, std::vector<CVisibleObject*>& out);

    // ---- Drawables -----------------------------------------------------------
    // 0 image, 1 text, 2 custom, 3 particle emitter; other kinds go to the
    // base class, which has none.
    std::shared_ptr<IGfxObject> AddGfx(int kind) override;
    std::shared_ptr<IGfxObject> AddImage2D();
    std::shared_ptr<IGfxObject> AddText2D();
    std::shared_ptr<IGfxObject> AddCustom2D();
    std::shared_ptr<IGfxObject> AddParticleEmitter2D();
    std::shared_ptr<IGfxObject> AddWideImage2D();
    std::shared_ptr<IGfxObject> AddAnimatedCustom2D();
    void RemoveGfx(const std::shared_ptr<IGfxObject>& gfx) override;
    // Takes the drawables out of the render scene (unless the hierarchy is
    // being finalised, when the whole scene goes) and releases them.
    void RemoveAllGfx() override;
    void LoadGfx();
    const std::vector<std::shared_ptr<IGfxObject>>& GetGfxObjects() const { return m_Gfx; }
    void SetRenderScene(const std::shared_ptr<void>& scene, bool recursive) override;
    std::shared_ptr<IGfxScene> GetRenderTarget() const { return m_RenderTarget.lock(); }

    // ---- Flights -----------------------------------------------------------------
    // Finishes and drops the current flight.
    void StopFlight();
    const std::shared_ptr<CObject2DFlight>& GetFlight() const { return m_Flight; }

    // ---- Life cycle and hierarchy hooks -----------------------------------------
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Deinitialize(uint32_t reason) override;
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void OnLoad() override;
    void FastForward() override;
    // Marks every cache dirty, tells the 2-D components, then passes on.
    void MakeChilds2DDirty() override;

    // The dirty bits handed to the components (CComponent2D::OnOwnerDirty).
    enum : uint32_t
    {
        DIRTY_TRANSFORMATION = 0x1,
        DIRTY_ROTATION_ABSOLUTE = 0x2,
        DIRTY_POSITION_ABSOLUTE = 0x4,
        DIRTY_COLOR_ABSOLUTE = 0x8,
        DIRTY_ALL = 0xF,
    };
    bool IsTransformationDirty() const { return m_TransformationDirty; }

private:
    // The bound form of GetPositionAbsolute (its script signature returns a
    // mutable reference).
    vec2& GetPositionAbsoluteBound();
    std::shared_ptr<IGfxObject> AttachGfx(std::shared_ptr<IGfxObject> (IGfxRenderer::*create)(),
                                          bool checkOwner);
    // The render scene of the nearest 2-D object up the tree that has one.
    std::shared_ptr<IGfxScene> FindRenderTarget();
    // Keeps the top-left corner in place while the pivot moves to the centre.
    void RecentrePivot();

    vec2 m_Position;
    float m_Rotation = 0.0f;
    vec2 m_Pivot;
    vec2 m_Scale{1.0f, 1.0f};
    float m_Width = 100.0f;
    float m_Height = 100.0f;
    color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    vec2 m_PositionAbsolute;
    float m_RotationAbsolute = 0.0f;
    color m_ColorAbsolute{1.0f, 1.0f, 1.0f, 1.0f};
    vec2 m_PivotAtLoad;
    matrix4 m_Transformation;
    bool m_TransformationDirty = true;
    bool m_RotationAbsoluteDirty = true;
    bool m_PositionAbsoluteDirty = true;
    bool m_ColorAbsoluteDirty = true;
    std::vector<std::shared_ptr<IGfxObject>> m_Gfx;
    uint32_t m_DepthOrder = 0;
    uint16_t m_RenderChannels = 0x00FF;
    uint8_t m_RenderGroup = EVellRenderGroup::DEFAULT;
    std::weak_ptr<IGfxScene> m_RenderTarget;
    // Flights are not built yet: the member is kept so that they can be
    // attached without changing the class layout.
    std::shared_ptr<CObject2DFlight> m_Flight;

    // The declared fields and triggers the setters report through.
    static std::weak_ptr<CClassField> s_PositionField;
    static std::weak_ptr<CClassField> s_PivotField;
    static std::weak_ptr<CClassField> s_ScaleField;
    static std::weak_ptr<CClassField> s_RotationField;
    static std::weak_ptr<CClassField> s_WidthField;
    static std::weak_ptr<CClassField> s_HeightField;
    static std::weak_ptr<CClassField> s_ColorField;
    static std::weak_ptr<CClassField> s_ForceColorField;
    static std::weak_ptr<CClassField> s_PivotInCenterField;
    static std::weak_ptr<CClassField> s_LoadResourcesOnShowField;
    static std::weak_ptr<CTriggerDef> s_OnFlightUpdateDef;
    static std::weak_ptr<CTriggerDef> s_OnFlightFinishedDef;
};
} // namespace ox
