#pragma once

// The 2-D scenes: the root of every drawn 2-D tree. A scene owns the render
// scene its descendants' drawables go into and a camera, the frame: the
// rectangle of scene coordinates shown on the whole screen. With frame
// position P and size S, a screen point s and a scene point p correspond by
// p = P + s / screen x S and s = (p - P) / S x screen.
//
// The scene kinds differ in where their zooming description (the rectangle
// the frame may show and the zoom limits) comes from and in how the frame
// follows the window: the fixed scene (CScene2D) always shows its "Size",
// the non-wide scene (CNonWideScene2D) a designer rectangle inside 1024x768,
// and the wide scene (CWideScene2D) the project's native resolution cut to
// the screen's aspect ratio, never narrower than 4:3.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class IGfxScene2D;
class IGfxImage2D;
class IGfxRenderTexture;

// A rectangle of scene coordinates: left, top, right, bottom.
struct SSceneRect
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    // The smaller corner first on each axis.
    SSceneRect Normalized() const;
};

// What a scene's frame may show and what the player may do with it.
struct SZoomingDesc
{
    vec2 m_TopLeft{0.0f, 0.0f};
    vec2 m_BottomRight{1024.0f, 768.0f};
    bool m_AllowDeformation = true;
    bool m_AllowUserDragging = true;
    bool m_AllowUserZooming = true;
    vec2 m_StartPositionAlign{0.5f, 0.5f};
    // 1: "Max zoom factor" limits the zoom; 0: the device's factor does.
    int32_t m_MaxZoom = 0;
    float m_MaxZoomFactor = 1.0f;
    float m_MinZoomFactor = 1.0f;

    SSceneRect GetRect() const
    {
        return SSceneRect{m_TopLeft.x, m_TopLeft.y, m_BottomRight.x, m_BottomRight.y};
    }
    // Stores the rectangle with its smaller corner as the top left.
    void SetRect(const SSceneRect& rect);
};

// The values of "Scene Type"; they name the device keys of the scene.
enum ESceneType : int32_t
{
    SCENE_TYPE_LOCATION = 0,
    SCENE_TYPE_HO = 1,
    SCENE_TYPE_CUTSCENE = 2,
    SCENE_TYPE_MINIGAME = 3,
    SCENE_TYPE_DIARY = 4,
    SCENE_TYPE_ZOOM = 5,
    SCENE_TYPE_MAINMENU = 6,
    SCENE_TYPE_DIALOG = 7,
    SCENE_TYPE_UNSPECIFIED = 8,
    SCENE_TYPE_HUD = 9,
    SCENE_TYPE_ITEMS = 10,
};
// The name used in device keys; "Unspecified" for any unknown value.
const char* GetSceneTypeKeyName(int32_t type);

class CBaseScene2D : public CHierarchyObject, public IScene2DRole
{
    OX_RTTI_CLASS(CBaseScene2D, CHierarchyObject)
public:
    // The reference frame of scenes that know no project.
    static constexpr float kDesignWidth = 1024.0f;
    static constexpr float kDesignHeight = 768.0f;
    // The narrowest aspect ratio a fitted frame is given: 4:3.
    static constexpr float kMinFrameAspect = 1.3333334f;

    CBaseScene2D();
    ~CBaseScene2D() override;

    // ---- Life cycle and frame -------------------------------------------------------
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Deinitialize(uint32_t reason) override;
    void OnLoad() override;
    void Update(float deltaTime) override;
    // Pre-renders the subtree, then hands the render scene to the renderer.
    void PreRender() override;
    void OnPropertyChange(const CClassField& field) override;
    // A scene's descendants draw into its own render scene, whatever scene
    // its parents pass down.
    void SetRenderScene(const std::shared_ptr<void>& scene, bool recursive) override;
    // The view matrix, rebuilt first when the frame changed.
    const matrix4& GetTransformation() override;
    std::shared_ptr<IGfxScene> GetGfxScene() const override;

    // ---- Frame ----------------------------------------------------------------------
    virtual vec2 GetReferenceFrameSize() const;
    virtual vec2 GetFramePosition() const { return m_FramePosition; }
    virtual void SetFramePosition(const vec2& position);
    virtual vec2 GetFrameSize() const { return m_FrameSize; }
    virtual void SetFrameSize(const vec2& size);
    virtual vec2 GetFullViewScale();
    virtual vec2 GetFrameScale() const;
    virtual void SetFrameScale(const vec2& scale);
    virtual SZoomingDesc GetInternalZoomingDesc() const;
    virtual bool IsDeformationAllowed() const;
    virtual void UpdateViewMatrix();
    virtual void OnAnimEnded();

    // The effective description: the visible-rect override while active,
    // else the scene kind's own.
    SZoomingDesc GetZoomingDesc() const;
    // The current screen size (the project's) as floats.
    static vec2 GetScreenSize();

    vec2 ScreenToScene(const vec2& screen) const;
    vec2 SceneToScreen(const vec2& scene) const;
    vec2 ScreenToSceneVector(const vec2& vector) const;

    void ClampFrameRect(SSceneRect& rect, const vec2& anchor) const;
    void AnimateFrameTo(const vec2& position, const vec2& size, float time, int easing);
    bool IsFrameAnimating() const { return m_AnimRunning; }
    void CalcZoomInPoint(SSceneRect& rect, const vec2& point, const vec2& scale, bool clamp) const;
    void CalcZoomInPoint(SSceneRect& rect, const vec2& point, float scale, bool clamp) const;
    void ZoomToPoint(const vec2& point, float time, const vec2& scale, bool clamp);
    void ResetVisibleRect(float time, bool animate);
    void SetVisibleRect(const SSceneRect& rect, float time, bool allowDeformation);
    // Centres the frame on the description's "Start position align" point.
    void MoveToStartPosition();

    float GetAtlasDownscaleFactor();
    float GetDeviceMaxZoomFactor() const;

    void SetRenderTexture(const std::string& name, int32_t downscale);
    void SetRenderTextureDownscale(int32_t downscale);
    void SetShaderMod(int32_t mod);
    int32_t GetShaderMod() const { return m_ShaderMod; }
    int32_t GetSceneType() const { return m_SceneType; }
    void SetSceneType(int32_t type) { m_SceneType = type; }
    const vec2& GetSceneSize() const { return m_SceneSize; }

    // The frame as left, top, right, bottom in scene coordinates.
    virtual void GetVisibleRect(float& left, float& top, float& right, float& bottom) const;
    // The rectangle the scene covers (the effective visible rect);
    // full-screen panels cover it. SetSceneRect makes it the visible-rect
    // override.
    virtual void GetSceneRect(float& x0, float& y0, float& x1, float& y1) const;
    void SetSceneRect(float x0, float y0, float x1, float y1);

    // Gives the rect the aspect (width / height) by cutting its height or its
    // width around the anchor; a difference within the tolerance is kept.
    static void FitRectToAspect(SSceneRect& rect, float aspect, const vec2& anchor, float tolerance);

protected:
    // Marks the view dirty and tells the children their transforms are stale.
    void MarkViewDirty();
    // The descendants' drawables go into the render scene.
    void AttachRenderScene();
    const std::shared_ptr<IGfxScene2D>& GetRenderScene() const { return m_GfxScene; }
    void AdvanceFrameAnimation(float deltaTime);

    int32_t m_SceneType = SCENE_TYPE_LOCATION;
    int32_t m_TextureDownscalePolicy = 0;
    std::string m_RenderTextureName;
    int32_t m_ShaderMod = 0;
    int32_t m_RenderTextureDownscale = 1;
    vec2 m_SceneSize{0.0f, 0.0f};

private:
    std::shared_ptr<IGfxScene2D> m_GfxScene;
    vec2 m_FramePosition{0.0f, 0.0f};
    vec2 m_FrameSize{kDesignWidth, kDesignHeight};
    matrix4 m_ViewMatrix;
    bool m_ViewDirty = true;
    // The screen size the view matrix was built for.
    vec2 m_ViewScreen{0.0f, 0.0f};

    bool m_AnimRunning = false;
    float m_AnimDuration = 0.0f;
    float m_AnimElapsed = 0.0f;
    int m_AnimEasing = 0;
    vec2 m_AnimStartPosition;
    vec2 m_AnimStartSize;
    vec2 m_AnimTargetPosition;
    vec2 m_AnimTargetSize;

    SZoomingDesc m_OverrideDesc;
    bool m_OverrideActive = false;

    float m_AtlasFactor = -1.0f;
    const void* m_AtlasFactorDevice = nullptr;
    mutable float m_MaxZoomFactorCache = 1.0f;
    mutable const void* m_MaxZoomFactorDevice = nullptr;
    mutable bool m_MaxZoomFactorKnown = false;
    bool m_RenderTextureChanged = true;
    std::shared_ptr<IGfxRenderTexture> m_RenderTexture;
};

// The fixed scene: always shows its "Size", widened to the screen's aspect.
class CScene2D : public CBaseScene2D
{
    OX_RTTI_CLASS(CScene2D, CBaseScene2D)
public:
    CScene2D();
    void OnCreate(bool loaded) override;
    void OnLoad() override;
    void EnterLocation() override;
    void OnPropertyChange(const CClassField& field) override;
    SZoomingDesc GetInternalZoomingDesc() const override { return m_Desc; }

    void OnWindowChanged(const vec2i& size);
    // The description's rect: "Size" widened or heightened, centred, to the
    // screen's aspect; the screen itself in the editor.
    void FitSizeRectToScreen();
    const vec2i& GetSize() const { return m_Size; }
    void SetSize(const vec2i& size) { m_Size = size; }

private:
    void PlaceFrame();

    vec2i m_Size{768, 768};
    SZoomingDesc m_Desc;
};

// The non-wide scene: a designer rectangle inside a 1024x768 reference frame.
class CNonWideScene2D : public CBaseScene2D
{
    OX_RTTI_CLASS(CNonWideScene2D, CBaseScene2D)
public:
    void OnLoad() override;
    void EnterLocation() override;
    vec2 GetReferenceFrameSize() const override { return vec2{kDesignWidth, kDesignHeight}; }
    SZoomingDesc GetInternalZoomingDesc() const override { return m_Desc; }
    bool IsDeformationAllowed() const override;

    void OnWindowChanged(const vec2i& size);
    SZoomingDesc& GetDesc() { return m_Desc; }

private:
    SZoomingDesc m_Desc;
};

// The wide scene: the native resolution (or "Scene Size") cut down to the
// screen's aspect ratio, never narrower than 4:3, with a background picture.
class CWideScene2D : public CBaseScene2D
{
    OX_RTTI_CLASS(CWideScene2D, CBaseScene2D)
public:
    CWideScene2D();
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Deinitialize(uint32_t reason) override;
    void OnCreate(bool loaded) override;
    void OnLoad() override;
    void EnterLocation() override;
    void LoadResources() override;
    void UnloadResources() override;
    void OnPropertyChange(const CClassField& field) override;
    SZoomingDesc GetInternalZoomingDesc() const override;
    virtual void ResetDesignRect();

    void OnWindowChanged(const vec2i& size);
    void UpdateFittedZoomingDesc();
    void UpdateBackground();
    const SZoomingDesc& GetDesignDesc() const { return m_DesignDesc; }
    const SZoomingDesc& GetFittedDesc() const { return m_FittedDesc; }
    int32_t GetCurrentBackground() const { return m_CurrentBackground; }

private:
    void PlaceFrame();

    std::string m_BackgroundTexture;
    std::string m_AlternativeBackground;
    int32_t m_CurrentBackground = 0;
    SZoomingDesc m_DesignDesc;
    SZoomingDesc m_FittedDesc;
    bool m_EditorMode = true;
    std::shared_ptr<IGfxImage2D> m_Background;
};
} // namespace ox
