#pragma once

// The node of everything drawn in 2-D. It keeps its local placement as
// reflected fields (position, rotation, pivot, scale, size, colour), caches
// its world transformation and its absolute position, rotation and colour
// behind dirty flags, and owns the drawables that show it, each of which gets
// the object's render group, render channel mask, visibility and draw order.
//
// Coordinates use row vectors: the object's pixel frame is the rectangle 0..
// width by 0..height, and the local transformation
//     T(-pivot) x S(scale) x Rz(rotation) x T(position + parent pivot)
// puts the pivot point on the position, measured from the parent's pivot.
// The world transformation is the local one times the parent's (the 2-D
// parent's, else the nearest 2-D scene's, else the identity). Local points
// are measured from the pivot, pixel points from the top-left corner.
//
// The 2-D parent is the nearest ancestor of the 2-D kind. It is looked up
// through the parent links, so it is always the current one; UpdateParent2D
// (run on every re-parenting) notices when it changed and marks the caches.
//
// Changes mark the caches of the object and of its whole subtree with a mask
// (MarkDirtyRecurse): 1 position, 2 rotation, 4 colour, 8 transformation.
// The caches are recomputed when they are read or by the per-frame update
// and pre-render.
//
// The render scene handed to SetRenderScene is a std::shared_ptr<IGfxScene>
// passed as void.

#include "HierarchyAndObjects/VisibleObject.h"
#include "Interfaces/2D/IGfxObject2D.h"
#include "RTTI/MemberHandle.h"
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
    // The bits of a dirty mask.
    enum : uint32_t
    {
        DIRTY_POSITION = 0x1,
        DIRTY_ROTATION = 0x2,
        DIRTY_COLOR = 0x4,
        // Scale, pivot or 2-D parent: the transformation changed otherwise.
        DIRTY_TRANSFORMATION = 0x8,
        AllDirtyBits = 0xF,
    };
    // Answers of HitTest.
    enum : int
    {
        HIT_INSIDE = 10,
        HIT_OUTSIDE = 13,
    };
    // The editor's resize handles, clockwise from the top-left corner.
    enum : int
    {
        HANDLE_TOP_LEFT = 0,
        HANDLE_LEFT = 1,
        HANDLE_BOTTOM_LEFT = 2,
        HANDLE_BOTTOM = 3,
        HANDLE_BOTTOM_RIGHT = 4,
        HANDLE_RIGHT = 5,
        HANDLE_TOP_RIGHT = 6,
        HANDLE_TOP = 7,
    };

    CHierarchyObject2D();
    ~CHierarchyObject2D() override;

    // ---- Placement fields --------------------------------------------------
    const vec2& GetPosition() const { return m_Position; }
    float GetRotation() const { return m_Rotation; }
    const vec2& GetPivot() const { return m_Pivot; }
    const vec2& GetScale() const { return m_Scale; }
    virtual float GetHeight() const { return m_Height; }
    virtual float GetWidth() const { return m_Width; }
    virtual const color& GetColor() const { return m_Color; }
    bool IsPivotInCenter() const { return (m_BoolFields & PivotInCenterFlag) != 0; }
    bool IsForceColor() const { return (m_BoolFields & ForceColorFlag) != 0; }
    bool IsLoadResourcesOnShow() const { return (m_BoolFields & LoadResourcesOnShowFlag) != 0; }

    // The setters compare first (an equal value does nothing at all), store,
    // report the field change (OnPropertyChange runs before they return) and
    // mark the object and its subtree dirty. The pivot setter marks nothing:
    // the pivot rule of OnPropertyChange moves the object so that its picture
    // stays in place.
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
    // For animations that change the alpha every frame: compares, stores and
    // marks the colour dirty like SetAlpha, without reporting the field
    // (whose only reaction is that marking). A leaf whose absolute colour is
    // up to date instead refreshes it at once, alpha only (TransformColor
    // runs as after any refresh).
    void AnimateAlpha(float alpha);
    virtual void SetForceColor(bool force);
    virtual void SetPivotInCenter(bool inCenter);
    // Compare, store and report "Pivot" / "Scale" only; false when equal.
    bool SetPivotField(const vec2& pivot);
    bool SetScaleField(const vec2& scale);

    // ---- Moves and rotations ---------------------------------------------------
    virtual void Move(const vec2& delta);
    virtual void Rotate(float angle);
    virtual void MovePivot(const vec2& delta);
    // Moves by a world vector, expressed in the parent's frame first.
    virtual void MoveByWorldVector(const vec2& vector);
    virtual void AddRotation(float angle);
    // With "Pivot In Center" the whole object moves; otherwise the pivot
    // moves and the picture stays.
    virtual void MovePivotByWorldVector(const vec2& vector);
    virtual void SetPositionAbsolute(const vec2& position);
    virtual void SetRotationAbsolute(float rotation);
    // Turns to the angle (radians) the short way, over the duration in
    // seconds, through a modifier child; nothing in an editor hierarchy.
    void RotateToAngle(float angle, float duration);
    // Scales to the scale over the duration, through a modifier child.
    void ScaleTo(const vec2& scale, float duration);

    // ---- Transformation and absolute values ----------------------------------
    // Sets the flags of the mask on the object and its subtree and tells the
    // 2-D components of the owner that it moved (not for colour alone).
    void MarkDirtyRecurse(uint32_t mask);
    void MakeChilds2DDirty() override;
    const matrix4& GetTransformation() override;
    virtual void UpdateTransformation();
    matrix4 GetLocalTransformation() const;
    virtual matrix4 GetParentTransformation();
    // The local transformations of the object and of every 2-D ancestor
    // multiplied out, ignoring the caches and any scene above them.
    matrix4 ComputeTransformationUncached() const;
    // The transformation of the 2-D scene above the top-most 2-D ancestor,
    // or the identity. Times ComputeTransformationUncached it gives the
    // world transformation.
    matrix4 GetRootSceneTransformation() const;
    virtual vec2 GetParentPositionAbsolute();
    virtual float GetParentRotationAbsolute();
    virtual color GetParentColorAbsolute();
    // The 2-D parent's pivot, (0, 0) without one.
    vec2 GetParentPivot() const;
    CHierarchyObject2D* GetParent2D() const;
    virtual void UpdateParent2D();
    bool IsTransformationDirty() const { return m_TransformationDirty; }

    virtual const vec2& GetPositionAbsolute();
    virtual float GetRotationAbsolute();
    virtual const color& GetColorAbsolute();
    color GetObjectColor() const override { return GetColor(); }
    // Passes the absolute colour to every drawable.
    virtual void TransformColor();

    // ---- Conversions -------------------------------------------------------
    // pixel says the point is in pixel coordinates. A transformation scaled
    // to nothing maps no world point back: its inverse is taken as the
    // identity, so that no non-finite number reaches the caller.
    virtual vec2 PointWorldToLocal(const vec2& point, bool pixel);
    virtual vec2 VectorWorldToLocal(const vec2& vector);
    virtual vec2 PointLocalToWorld(const vec2& point, bool pixel);
    virtual vec2 VectorLocalToWorld(const vec2& vector);
    // The world vector turned back by the object's own rotation.
    virtual vec2 VectorLocalToWorldUnrotated(const vec2& vector);
    // Between the world and the frame the position is measured in (the
    // parent's local frame); callers elsewhere know the point forms as
    // PointParentToLocal and PointLocalToParent.
    virtual vec2 PointWorldToParent(const vec2& point, bool pixel);
    virtual vec2 VectorWorldToParent(const vec2& vector);
    virtual vec2 PointParentToWorld(const vec2& point, bool pixel);
    virtual vec2 VectorParentToWorld(const vec2& vector);

    // ---- Editor handles ----------------------------------------------------------
    // (dx, dy) is the world drag of the handle; the opposite edges stay.
    virtual void ScaleByHandle(float dx, float dy, int handle);
    virtual void ResizeByHandle(float dx, float dy, int handle);

    // ---- Hit and overlap tests (strict at the edges) -------------------------------
    virtual int HitTest(float x, float y);
    // The world point lies strictly inside the pixel rectangle.
    virtual bool ContainsWorldPoint(const vec2& point);
    bool IsWorldPointInRect(const vec2& point) { return ContainsWorldPoint(point); }
    // world: the point is a world point, else a local point.
    bool IsPointInside(const vec2& point, bool world) const;
    // containment: the other lies wholly inside this object, widened by the
    // margin; otherwise the outlines cross or one holds the other's corner.
    virtual bool IntersectsObject(const std::shared_ptr<CHierarchyObject2D>& other, bool containment,
                                  float margin);
    // (0,0), (width,0), (0,height), (width,height), then in the world.
    virtual std::array<vec2, 4> GetLocalCorners() const;
    virtual std::array<vec2, 4> GetWorldCorners();

    // ---- Render group, channels and draw order ------------------------------------
    EVellRenderGroup::TYPE GetRenderGroup() const
    {
        return static_cast<EVellRenderGroup::TYPE>(m_RenderGroup);
    }
    virtual void SetRenderGroup(EVellRenderGroup::TYPE group);
    virtual void SetRenderGroupRecursive(EVellRenderGroup::TYPE group);
    // The render group of the nearest ancestor of the object's own class,
    // given to the object's 2-D subtree.
    void InheritRenderGroup();
    uint16_t GetRenderChannels() const { return m_RenderChannels; }
    virtual void SetRenderChannels(uint16_t mask);
    virtual void AddRenderChannels(uint16_t mask);
    virtual void RemoveRenderChannels(uint16_t mask);
    virtual void SetRenderChannelsRecursive(uint16_t mask);
    virtual void AddRenderChannelsRecursive(uint16_t mask);
    virtual void RemoveRenderChannelsRecursive(uint16_t mask);
    // The object's draw-order number in the current frame.
    unsigned int GetDepthOrder() const { return static_cast<unsigned int>(m_DepthOrder); }
    virtual void SetDepthOrder(int order);
    // Gives every drawable the renderer's next render priority.
    virtual void AssignRenderPriorities(bool changed);

    // The object itself when it is a 2-D object, then every such object
    // below it, depth first in child order.
    static void CollectObjects2D(CHierarchyObject& root, std::vector<CHierarchyObject2D*>& out);

    // ---- Drawables -----------------------------------------------------------
    // 0 image, 1 text, 2 custom, 3 particle emitter; other kinds go to the
    // base class, which has none.
    std::shared_ptr<IGfxObject> AddGfx(int kind) override;
    std::shared_ptr<IGfxObject2D> AddImage2D();
    std::shared_ptr<IGfxObject2D> AddText2D();
    std::shared_ptr<IGfxObject2D> AddCustom2D();
    std::shared_ptr<IGfxObject2D> AddParticleEmitter2D();
    std::shared_ptr<IGfxObject2D> AddWideImage2D();
    std::shared_ptr<IGfxObject2D> AddAnimatedCustom2D();
    // Both do nothing while the hierarchy is being finalised (its render
    // scene goes as a whole).
    void RemoveGfx(const std::shared_ptr<IGfxObject>& gfx) override;
    void RemoveAllGfx() override;
    void LoadGfx();
    const std::vector<std::shared_ptr<IGfxObject2D>>& GetGfxObjects() const { return m_Gfx; }
    // Puts an attached drawable first, beneath the others.
    void MoveGfxToFront(const std::shared_ptr<IGfxObject>& gfx);
    // Moves the drawables into the scene; nothing at all (not even for the
    // children) when the scene is the one held already.
    void SetRenderScene(const std::shared_ptr<void>& scene, bool recursive) override;
    std::shared_ptr<IGfxScene> GetRenderTarget() const { return m_RenderTarget.lock(); }
    // With "Load Resources On Show" a hidden object loads nothing.
    void LoadResources() override;
    void UnloadResources() override;

    // ---- Per-frame work ------------------------------------------------------------
    void Update(float deltaTime) override;
    void PreRender() override;
    // Tells every drawable that the world transformation changed.
    virtual void OnTransformationUpdated();

    // ---- Flights -----------------------------------------------------------------
    // Flights are not built yet: none can be running.
    bool IsFlightRunning() const;
    bool CanFastForward(float& time) override;
    // Finishes and drops the current flight.
    void StopFlight();
    const std::shared_ptr<CObject2DFlight>& GetFlight() const { return m_Flight; }

    // ---- Life cycle and hierarchy hooks -----------------------------------------
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Deinitialize(uint32_t reason) override;
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void OnParentMoved(CHierarchyObject& moved, int depth) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    void OnVisibilityChange() override;
    void FastForward() override;
    void log(const char* text) override;

private:
    // The bound form of GetPositionAbsolute (its script signature returns a
    // mutable reference).
    vec2& GetPositionAbsoluteBound();
    std::shared_ptr<IGfxObject2D> AttachGfx(std::shared_ptr<IGfxObject2D> (IGfxRenderer::*create)(),
                                            bool checkOwner);
    // The attached drawable that is the same object as gfx.
    std::vector<std::shared_ptr<IGfxObject2D>>::iterator FindGfx(const IGfxObject* gfx);
    // The common tail of the position and rotation changes: compare, store,
    // report, mark.
    void StorePosition(const vec2& position);
    void StoreRotation(float rotation);
    // The "Pivot" change and the "Pivot In Center" rule of OnPropertyChange.
    void ApplyPivotRule();
    void RecentrePivot();
    // Recomputes the absolute colour and hands it to the drawables.
    void RefreshColorAbsolute();
    // Steps the drawables (the tail of Update).
    void UpdateGfx(float deltaTime);
    // The render scene of the nearest 2-D scene above the object; empty when
    // there is none (underScene false) or it has none.
    std::shared_ptr<IGfxScene> FindParentRenderScene(bool* underScene = nullptr) const;
    // The handle's signed local changes of width and height.
    bool HandleChange(float dx, float dy, int handle, vec2& change);

    vec2 m_Position;
    float m_Rotation = 0.0f;
    vec2 m_Pivot;
    vec2 m_Scale{1.0f, 1.0f};
    float m_Width = 100.0f;
    float m_Height = 100.0f;
    color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    vec2 m_LastPivot;
    // The 2-D parent when UpdateParent2D last looked; compared, never
    // followed.
    const CHierarchyObject2D* m_Parent2D = nullptr;
    matrix4 m_Transformation;
    vec2 m_PositionAbsolute;
    float m_RotationAbsolute = 0.0f;
    color m_ColorAbsolute{1.0f, 1.0f, 1.0f, 1.0f};
    // The parent's absolute alpha that m_ColorAbsolute was last made with.
    float m_ParentAlphaAbsolute = 1.0f;
    bool m_TransformationDirty = true;
    bool m_RotationAbsoluteDirty = true;
    bool m_PositionAbsoluteDirty = true;
    bool m_ColorAbsoluteDirty = true;
    std::vector<std::shared_ptr<IGfxObject2D>> m_Gfx;
    // Drawables removed while UpdateGfx walks m_Gfx, released when it ends.
    std::vector<std::shared_ptr<IGfxObject2D>> m_RetiredGfx;
    bool m_UpdatingGfx = false;
    int m_DepthOrder = 0;
    uint16_t m_RenderChannels = 0x00FF;
    uint8_t m_RenderGroup = EVellRenderGroup::DEFAULT;
    std::weak_ptr<IGfxScene> m_RenderTarget;
    // Flights are not built yet: the member is kept so that they can be
    // attached without changing the class layout.
    std::shared_ptr<CObject2DFlight> m_Flight;

    // The declared fields and triggers the setters report through.
    static MemberHandle s_PositionField;
    static MemberHandle s_PivotField;
    static MemberHandle s_ScaleField;
    static MemberHandle s_RotationField;
    static MemberHandle s_WidthField;
    static MemberHandle s_HeightField;
    static MemberHandle s_ColorField;
    static MemberHandle s_ForceColorField;
    static MemberHandle s_PivotInCenterField;
    static MemberHandle s_LoadResourcesOnShowField;
    static std::weak_ptr<CTriggerDef> s_OnFlightUpdateDef;
    static std::weak_ptr<CTriggerDef> s_OnFlightFinishedDef;
};
// Inline: faders call it for every object every frame.
inline void CHierarchyObject2D::AnimateAlpha(float alpha)
{
    if (alpha == m_Color.a)
        return;
    m_Color.a = alpha;
    if (!GetChildren().empty())
    {
        MarkDirtyRecurse(DIRTY_COLOR);
        return;
    }
    if (m_ColorAbsoluteDirty)
        return; // refreshed whole where it is next needed
    // A clean leaf (a fading widget, every frame) refreshes at once and only
    // the alpha: the parent's absolute alpha is still the one of the last
    // refresh, since a change above would have marked this object.
    m_ColorAbsolute.a = m_ParentAlphaAbsolute * alpha;
    TransformColor();
}
} // namespace ox
