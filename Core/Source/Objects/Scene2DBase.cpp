// The 2-D scene base: render scene, frame, view matrix, frame animation,
// clamping and zooming.

#include "Objects/Scene2D.h"
#include "Objects/SceneServices.h"

#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/GfxRenderPass.h"
#include "Interfaces/GfxRenderTarget.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxScene.h"
#include "RTTI/ClassField.h"
#include "Utilities/Log.h"
#include "Utilities/MathOps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace ox
{
namespace
{
float SceneEase(float x, int kind)
{
    constexpr float pi = std::numbers::pi_v<float>;
    switch (kind)
    {
    case 1:
        return (1.0f - std::cos(pi * x)) * 0.5f;
    case 2:
    case 3:
        return 1.0f - std::pow(2.0f, -10.0f * x);
    case 4:
        return x * (2.0f - x);
    case 5:
        return std::fabs(std::sin(pi * (x + 1.0f) * (x + 1.0f)) * (1.0f - x));
    default:
        return x;
    }
}

// Brings one axis of the rect between the minimum and maximum size, keeping
// the anchor fraction of it in place.
void ClampAxis(float& low, float& high, float anchor, float minSize, float maxSize)
{
    const float size = high - low;
    float excess = 0.0f;
    if (size > maxSize)
        excess = size - maxSize;
    else if (size < minSize)
        excess = size - minSize;
    else
        return;
    low += anchor * excess;
    high -= (1.0f - anchor) * excess;
}

// Moves one axis of the rect inside [low, high] of the visible rect.
void KeepAxisInside(float& near, float& far, float low, float high)
{
    if (near < low)
    {
        const float shift = low - near;
        near += shift;
        far += shift;
    }
    else if (far > high)
    {
        const float shift = far - high;
        near -= shift;
        far -= shift;
    }
}

vec2 DivideSafely(const vec2& a, const vec2& b)
{
    return vec2{b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f};
}

// A device factor for the scene type; 1.0 (logged) without device
// information or key. `device` answers the identity it was read for.
bool ReadDeviceFactor(const char* family, int32_t sceneType, const char* noDeviceMessage, const char* caller,
                      float& value, const void*& device)
{
    const SSceneServices& services = SceneServices();
    device = services.m_CurrentDevice ? services.m_CurrentDevice() : nullptr;
    value = 1.0f;
    if (!device)
    {
        OX_LOG_ERROR(caller, 0, "%s", noDeviceMessage);
        return false;
    }
    const std::string key = std::string(family) + ".SceneType(" + GetSceneTypeKeyName(sceneType) + ")";
    const char* text = services.m_DeviceProperty ? services.m_DeviceProperty(key.c_str()) : nullptr;
    if (!text)
    {
        OX_LOG_ERROR(caller, 0, "Missing device configuration key \"%s\".", key.c_str());
        return false;
    }
    value = std::strtof(text, nullptr);
    return true;
}
} // namespace

SSceneRect SSceneRect::Normalized() const
{
    return SSceneRect{std::min(left, right), std::min(top, bottom), std::max(left, right),
                      std::max(top, bottom)};
}

void SZoomingDesc::SetRect(const SSceneRect& rect)
{
    const SSceneRect sorted = rect.Normalized();
    m_TopLeft = vec2{sorted.left, sorted.top};
    m_BottomRight = vec2{sorted.right, sorted.bottom};
}

const char* GetSceneTypeKeyName(int32_t type)
{
    static const char* const kNames[] = {"Location", "HO",     "Cutscene",    "Minigame", "Diary", "Zoom",
                                         "Mainmenu", "Dialog", "Unspecified", "HUD",      "Items"};
    return type >= 0 && type < static_cast<int32_t>(std::size(kNames)) ? kNames[type] : "Unspecified";
}

SSceneServices& SceneServices()
{
    static SSceneServices services;
    return services;
}

void CBaseScene2D::FitRectToAspect(SSceneRect& rect, float aspect, const vec2& anchor, float tolerance)
{
    const float width = rect.Width();
    const float height = rect.Height();
    if (height == 0.0f || aspect <= 0.0f)
        return;
    const float current = width / height;
    if (aspect > current + tolerance)
    {
        rect.top += (height - width / aspect) * anchor.y;
        rect.bottom = rect.top + width / aspect;
    }
    else if (aspect < current - tolerance)
    {
        rect.left += (width - height * aspect) * anchor.x;
        rect.right = rect.left + height * aspect;
    }
}

CBaseScene2D::CBaseScene2D() = default;
CBaseScene2D::~CBaseScene2D() = default;

// ---- Life cycle ---------------------------------------------------------------------------

void CBaseScene2D::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject::Initialize(hierarchy);
    if (!m_GfxScene)
    {
        if (IGfxRenderer* renderer = HierarchyServices().m_Renderer)
            m_GfxScene = renderer->CreateScene2D();
    }
    AttachRenderScene();
}

void CBaseScene2D::Deinitialize(uint32_t reason)
{
    CHierarchyObject::Deinitialize(reason);
    m_RenderTexture.reset();
    m_GfxScene.reset();
}

void CBaseScene2D::OnLoad()
{
    CHierarchyObject::OnLoad();
    MoveToStartPosition();
    if (m_GfxScene)
        m_GfxScene->SetShaderMod(static_cast<uint32_t>(m_ShaderMod));
}

void CBaseScene2D::SetRenderScene(const std::shared_ptr<void>&, bool)
{
    AttachRenderScene();
}

void CBaseScene2D::AttachRenderScene()
{
    const std::shared_ptr<IGfxScene> scene = GetGfxScene();
    if (scene)
        scene->SetShaderMod(static_cast<uint32_t>(m_ShaderMod));
    CHierarchyObject::SetRenderScene(std::static_pointer_cast<void>(scene), true);
}

std::shared_ptr<IGfxScene> CBaseScene2D::GetGfxScene() const
{
    return m_GfxScene;
}

void CBaseScene2D::Update(float deltaTime)
{
    CHierarchyObject::Update(deltaTime);
    AdvanceFrameAnimation(deltaTime);
    if (m_ViewDirty)
        UpdateViewMatrix();
}

void CBaseScene2D::PreRender()
{
    // A screen size change since the last frame moves every drawable.
    const vec2 screen = GetScreenSize();
    if (!(screen == m_ViewScreen))
        MarkViewDirty();
    CHierarchyObject::PreRender();
    auto* renderer = dynamic_cast<CGfxRenderer*>(HierarchyServices().m_Renderer);
    if (!renderer || !m_GfxScene)
        return;
    SGfxRenderPass pass;
    pass.Scenes = {m_GfxScene};
    // The render texture is made once its settings are known or changed; a
    // texture the scene holds is kept.
    if (!m_RenderTextureName.empty() && !m_RenderTexture && m_RenderTextureChanged)
    {
        m_RenderTextureChanged = false;
        m_RenderTexture = renderer->CreateRenderTexture(
            m_RenderTextureName,
            static_cast<uint32_t>(std::max(1.0f, screen.x / float(m_RenderTextureDownscale))),
            static_cast<uint32_t>(std::max(1.0f, screen.y / float(m_RenderTextureDownscale))), 0);
    }
    if (m_RenderTexture)
    {
        pass.Target = m_RenderTexture;
        m_RenderTexture->QueueForRender();
    }
    renderer->AddRenderPass(pass);
}

void CBaseScene2D::OnPropertyChange(const CClassField& field)
{
    CHierarchyObject::OnPropertyChange(field);
    if (field.GetName() == "Scene Shader Modifier")
        SetShaderMod(m_ShaderMod);
}

void CBaseScene2D::SetShaderMod(int32_t mod)
{
    m_ShaderMod = mod;
    if (m_GfxScene)
        m_GfxScene->SetShaderMod(static_cast<uint32_t>(mod));
}

void CBaseScene2D::SetRenderTexture(const std::string& name, int32_t downscale)
{
    m_RenderTextureName = name;
    SetRenderTextureDownscale(downscale);
}

void CBaseScene2D::SetRenderTextureDownscale(int32_t downscale)
{
    m_RenderTextureDownscale = std::clamp(downscale, 1, 16);
    m_RenderTextureChanged = true;
}

// ---- Frame and view ---------------------------------------------------------------------

vec2 CBaseScene2D::GetScreenSize()
{
    const SSceneServices& services = SceneServices();
    const vec2i size = services.m_ScreenSize
                           ? services.m_ScreenSize()
                           : vec2i{static_cast<int32_t>(kDesignWidth), static_cast<int32_t>(kDesignHeight)};
    return vec2{static_cast<float>(size.x), static_cast<float>(size.y)};
}

vec2 CBaseScene2D::GetReferenceFrameSize() const
{
    const SSceneServices& services = SceneServices();
    if (!services.m_NativeResolution)
        return vec2{kDesignWidth, kDesignHeight};
    const vec2i size = services.m_NativeResolution();
    return vec2{static_cast<float>(size.x), static_cast<float>(size.y)};
}

void CBaseScene2D::MarkViewDirty()
{
    if (m_ViewDirty)
        return;
    m_ViewDirty = true;
    MakeChilds2DDirty();
}

void CBaseScene2D::SetFramePosition(const vec2& position)
{
    if (position == m_FramePosition)
        return;
    m_FramePosition = position;
    MarkViewDirty();
}

void CBaseScene2D::SetFrameSize(const vec2& size)
{
    OX_ASSERT(size.x > 0.001f && size.y > 0.001f);
    if (size == m_FrameSize)
        return;
    m_FrameSize = size;
    MarkViewDirty();
}

vec2 CBaseScene2D::GetFrameScale() const
{
    return DivideSafely(GetScreenSize(), m_FrameSize);
}

void CBaseScene2D::SetFrameScale(const vec2& scale)
{
    SetFrameSize(DivideSafely(GetScreenSize(), scale));
}

vec2 CBaseScene2D::GetFullViewScale()
{
    SSceneRect rect = GetInternalZoomingDesc().GetRect();
    ClampFrameRect(rect, vec2{0.5f, 0.5f});
    return DivideSafely(GetScreenSize(), vec2{rect.Width(), rect.Height()});
}

void CBaseScene2D::UpdateViewMatrix()
{
    const vec2 screen = GetScreenSize();
    const vec2 scale = DivideSafely(screen, m_FrameSize);
    m_ViewMatrix =
        CreateTranslation(-m_FramePosition.x, -m_FramePosition.y, 0.0f) * CreateScale(scale.x, scale.y, 1.0f);
    m_ViewScreen = screen;
    m_ViewDirty = false;
}

const matrix4& CBaseScene2D::GetTransformation()
{
    if (m_ViewDirty)
        UpdateViewMatrix();
    return m_ViewMatrix;
}

vec2 CBaseScene2D::ScreenToScene(const vec2& screen) const
{
    const vec2 relative = DivideSafely(screen, GetScreenSize());
    return vec2{m_FramePosition.x + relative.x * m_FrameSize.x,
                m_FramePosition.y + relative.y * m_FrameSize.y};
}

vec2 CBaseScene2D::SceneToScreen(const vec2& scene) const
{
    const vec2 relative = DivideSafely(scene - m_FramePosition, m_FrameSize);
    const vec2 screen = GetScreenSize();
    return vec2{relative.x * screen.x, relative.y * screen.y};
}

vec2 CBaseScene2D::ScreenToSceneVector(const vec2& vector) const
{
    const vec2 relative = DivideSafely(vector, GetScreenSize());
    return vec2{relative.x * m_FrameSize.x, relative.y * m_FrameSize.y};
}

void CBaseScene2D::GetVisibleRect(float& left, float& top, float& right, float& bottom) const
{
    left = m_FramePosition.x;
    top = m_FramePosition.y;
    right = m_FramePosition.x + m_FrameSize.x;
    bottom = m_FramePosition.y + m_FrameSize.y;
}

void CBaseScene2D::GetSceneRect(float& x0, float& y0, float& x1, float& y1) const
{
    const SSceneRect rect = GetZoomingDesc().GetRect();
    x0 = rect.left;
    y0 = rect.top;
    x1 = rect.right;
    y1 = rect.bottom;
}

void CBaseScene2D::SetSceneRect(float x0, float y0, float x1, float y1)
{
    m_OverrideDesc = GetInternalZoomingDesc();
    m_OverrideDesc.SetRect(SSceneRect{x0, y0, x1, y1});
    m_OverrideActive = true;
}

// ---- Zooming description ----------------------------------------------------------------

SZoomingDesc CBaseScene2D::GetInternalZoomingDesc() const
{
    // Only the scene kinds know their description; a bare base scene (made
    // by tools and tests) shows the reference frame.
    if (GetTypeInfoRaw() != GetStaticTypeInfoRaw())
        OX_ASSERT_HANDLER(__FILE__, __LINE__, __func__, "0 == \"Pure virtual method...\"");
    static const SZoomingDesc kDefault;
    return kDefault;
}

SZoomingDesc CBaseScene2D::GetZoomingDesc() const
{
    return m_OverrideActive ? m_OverrideDesc : GetInternalZoomingDesc();
}

bool CBaseScene2D::IsDeformationAllowed() const
{
    return GetZoomingDesc().m_AllowDeformation;
}

void CBaseScene2D::ClampFrameRect(SSceneRect& rect, const vec2& anchor) const
{
    const SZoomingDesc desc = GetZoomingDesc();
    const SSceneRect visible = desc.GetRect();
    float zoom = desc.m_MaxZoom == 1 ? desc.m_MaxZoomFactor : GetDeviceMaxZoomFactor();
    if (zoom <= 0.0f)
        zoom = 1.0f;
    const float maxWidth = visible.Width();
    const float maxHeight = visible.Height();

    if (!IsDeformationAllowed())
    {
        const vec2 design =
            (m_SceneSize.x != 0.0f || m_SceneSize.y != 0.0f) ? m_SceneSize : GetReferenceFrameSize();
        const vec2 screen = GetScreenSize();
        const float designAspect = design.y != 0.0f ? design.x / design.y : kMinFrameAspect;
        const float screenAspect = screen.y != 0.0f ? screen.x / screen.y : kMinFrameAspect;
        FitRectToAspect(rect, std::max(kMinFrameAspect, std::min(designAspect, screenAspect)), anchor, 0.01f);
    }

    const float aspect = rect.Height() != 0.0f ? rect.Width() / rect.Height() : 0.0f;
    ClampAxis(rect.left, rect.right, anchor.x, maxWidth / zoom, maxWidth);
    ClampAxis(rect.top, rect.bottom, anchor.y, maxHeight / zoom, maxHeight);
    if (aspect > 0.0f)
        FitRectToAspect(rect, aspect, anchor, 0.01f);

    KeepAxisInside(rect.left, rect.right, visible.left, visible.right);
    KeepAxisInside(rect.top, rect.bottom, visible.top, visible.bottom);
}

// ---- Frame animation and zoom ------------------------------------------------------------

void CBaseScene2D::AnimateFrameTo(const vec2& position, const vec2& size, float time, int easing)
{
    if (time <= 0.0f)
    {
        const bool wasRunning = m_AnimRunning;
        m_AnimRunning = false;
        if (wasRunning)
            OnAnimEnded();
        SetFramePosition(position);
        SetFrameSize(size);
        return;
    }
    m_AnimRunning = true;
    m_AnimDuration = time;
    m_AnimElapsed = 0.0f;
    m_AnimEasing = easing;
    m_AnimStartPosition = m_FramePosition;
    m_AnimStartSize = m_FrameSize;
    m_AnimTargetPosition = position;
    m_AnimTargetSize = size;
}

void CBaseScene2D::AdvanceFrameAnimation(float deltaTime)
{
    if (!m_AnimRunning)
        return;
    m_AnimElapsed += deltaTime;
    float progress = m_AnimDuration > 0.0f ? m_AnimElapsed / m_AnimDuration : 1.0f;
    if (progress >= 1.0f)
    {
        progress = 1.0f;
        m_AnimRunning = false;
    }
    const float eased = SceneEase(progress, m_AnimEasing);
    m_FramePosition = m_AnimStartPosition + (m_AnimTargetPosition - m_AnimStartPosition) * eased;
    m_FrameSize = m_AnimStartSize + (m_AnimTargetSize - m_AnimStartSize) * eased;
    MarkViewDirty();
    if (!m_AnimRunning)
        OnAnimEnded();
}

void CBaseScene2D::OnAnimEnded()
{
    FireTrigger("AnimEnded");
}

void CBaseScene2D::CalcZoomInPoint(SSceneRect& rect, const vec2& point, const vec2& scale, bool clamp) const
{
    OX_ASSERT(scale.x > 0.0f);
    OX_ASSERT(scale.y > 0.0f);
    const SSceneRect visible = GetZoomingDesc().GetRect();
    const float width = visible.Width() / scale.x;
    const float height = visible.Height() / scale.y;
    const vec2 relative = DivideSafely(point - m_FramePosition, m_FrameSize);
    const vec2 topLeft{point.x - relative.x * width, point.y - relative.y * height};
    rect = SSceneRect{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height}.Normalized();
    if (clamp)
        ClampFrameRect(rect, relative);
}

void CBaseScene2D::CalcZoomInPoint(SSceneRect& rect, const vec2& point, float scale, bool clamp) const
{
    CalcZoomInPoint(rect, point, vec2{scale, scale}, clamp);
}

void CBaseScene2D::ZoomToPoint(const vec2& point, float time, const vec2& scale, bool clamp)
{
    OX_ASSERT(scale.x > 0.0f);
    OX_ASSERT(scale.y > 0.0f);
    const SSceneRect visible = GetZoomingDesc().GetRect();
    const float halfWidth = scale.x != 0.0f ? visible.Width() * 0.5f / scale.x : 0.0f;
    const float halfHeight = scale.y != 0.0f ? visible.Height() * 0.5f / scale.y : 0.0f;
    SSceneRect rect =
        SSceneRect{point.x - halfWidth, point.y - halfHeight, point.x + halfWidth, point.y + halfHeight}
            .Normalized();
    if (clamp)
        ClampFrameRect(rect, vec2{0.5f, 0.5f});
    AnimateFrameTo(vec2{rect.left, rect.top}, vec2{rect.Width(), rect.Height()}, time, 1);
}

void CBaseScene2D::ResetVisibleRect(float time, bool animate)
{
    m_OverrideActive = false;
    if (!animate)
        return;
    SSceneRect rect = GetZoomingDesc().GetRect();
    ClampFrameRect(rect, vec2{0.5f, 0.5f});
    AnimateFrameTo(vec2{rect.left, rect.top}, vec2{rect.Width(), rect.Height()}, time, 1);
}

void CBaseScene2D::SetVisibleRect(const SSceneRect& rect, float time, bool allowDeformation)
{
    m_OverrideDesc = GetInternalZoomingDesc();
    m_OverrideDesc.SetRect(rect);
    m_OverrideDesc.m_AllowDeformation = allowDeformation;
    m_OverrideActive = true;
    SSceneRect frame = m_OverrideDesc.GetRect();
    ClampFrameRect(frame, vec2{0.5f, 0.5f});
    AnimateFrameTo(vec2{frame.left, frame.top}, vec2{frame.Width(), frame.Height()}, time, 1);
}

void CBaseScene2D::MoveToStartPosition()
{
    const SZoomingDesc desc = GetZoomingDesc();
    const SSceneRect rect = desc.GetRect();
    const vec2 point{rect.left + rect.Width() * desc.m_StartPositionAlign.x,
                     rect.top + rect.Height() * desc.m_StartPositionAlign.y};
    ZoomToPoint(point, 0.0f, vec2{1.0f, 1.0f}, true);
}

// ---- Device factors ---------------------------------------------------------------------

float CBaseScene2D::GetAtlasDownscaleFactor()
{
    if (m_TextureDownscalePolicy == 1)
        return 1.0f;
    if (m_TextureDownscalePolicy == 2)
        return 0.5f;
    const SSceneServices& services = SceneServices();
    const void* current = services.m_CurrentDevice ? services.m_CurrentDevice() : nullptr;
    if (m_AtlasFactor >= 0.0f && current && current == m_AtlasFactorDevice)
        return m_AtlasFactor;
    float value = 1.0f;
    const void* device = nullptr;
    if (ReadDeviceFactor("AtlasDownscaleFactor", m_SceneType,
                         "Cannot determine atlas downscale factor. Device type information is not set!",
                         "ox::CBaseScene2D::GetAtlasDownscaleFactor", value, device))
    {
        m_AtlasFactor = value;
        m_AtlasFactorDevice = device;
    }
    else
    {
        // Looked up (and reported) again next time.
        m_AtlasFactor = -1.0f;
    }
    return value;
}

float CBaseScene2D::GetDeviceMaxZoomFactor() const
{
    const SSceneServices& services = SceneServices();
    const void* current = services.m_CurrentDevice ? services.m_CurrentDevice() : nullptr;
    if (m_MaxZoomFactorKnown && current == m_MaxZoomFactorDevice)
        return m_MaxZoomFactorCache;
    float value = 1.0f;
    const void* device = nullptr;
    ReadDeviceFactor("MaxZoomFactor", m_SceneType,
                     "Cannot determine max zoom factor. Device type information is not set!",
                     "ox::CBaseScene2D::GetDeviceMaxZoomFactor", value, device);
    // The fallback is kept too: each device reports a missing key once.
    m_MaxZoomFactorCache = value;
    m_MaxZoomFactorDevice = device;
    m_MaxZoomFactorKnown = true;
    return value;
}
} // namespace ox
