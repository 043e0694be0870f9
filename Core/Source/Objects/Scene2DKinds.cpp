// The scene kinds: where their zooming description comes from and how their
// frame follows the window.

#include "Objects/Scene2D.h"
#include "Objects/SceneServices.h"

#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/IGfxRenderer.h"
#include "Interfaces/IGfxScene.h"
#include "RTTI/ClassField.h"
#include "Utilities/MathOps.h"

#include <algorithm>
#include <cmath>

namespace ox
{
namespace
{
bool IsSceneSizeSet(const vec2& size)
{
    return size.x != 0.0f || size.y != 0.0f;
}
} // namespace

// ---- Fixed scene ----------------------------------------------------------------------------

CScene2D::CScene2D()
{
    m_Desc.m_TopLeft = vec2{0.0f, 0.0f};
    m_Desc.m_BottomRight = vec2{768.0f, 768.0f};
    m_Desc.m_AllowUserDragging = false;
    m_Desc.m_AllowUserZooming = false;
    m_Desc.m_MaxZoom = 1;
}

void CScene2D::FitSizeRectToScreen()
{
    const vec2 screen = GetScreenSize();
    if (IsHierarchyFlagSet())
    {
        m_Desc.SetRect(SSceneRect{0.0f, 0.0f, screen.x, screen.y});
        return;
    }
    SSceneRect rect =
        SSceneRect{0.0f, 0.0f, static_cast<float>(m_Size.x), static_cast<float>(m_Size.y)}.Normalized();
    const float width = rect.Width();
    const float height = rect.Height();
    if (screen.y != 0.0f && height != 0.0f)
    {
        const float aspect = screen.x / screen.y;
        if (aspect > width / height + 0.01f)
        {
            rect.left -= (height * aspect - width) * 0.5f;
            rect.right = rect.left + height * aspect;
        }
        else if (aspect < width / height - 0.01f)
        {
            rect.top -= (width / aspect - height) * 0.5f;
            rect.bottom = rect.top + width / aspect;
        }
    }
    for (float* value : {&rect.left, &rect.top, &rect.right, &rect.bottom})
        *value = std::floor(*value + 0.5f);
    m_Desc.SetRect(rect);
}

void CScene2D::PlaceFrame()
{
    const SSceneRect rect = m_Desc.GetRect();
    SetFramePosition(vec2{rect.left, rect.top});
    SetFrameSize(vec2{rect.Width(), rect.Height()});
}

void CScene2D::OnCreate(bool loaded)
{
    CBaseScene2D::OnCreate(loaded);
    if (loaded)
        return;
    FitSizeRectToScreen();
    PlaceFrame();
}

void CScene2D::OnLoad()
{
    FitSizeRectToScreen();
    CBaseScene2D::OnLoad();
    PlaceFrame();
}

void CScene2D::EnterLocation()
{
    CBaseScene2D::EnterLocation();
    OnWindowChanged(vec2i{});
}

void CScene2D::OnWindowChanged(const vec2i&)
{
    FitSizeRectToScreen();
    MarkViewDirty();
    PlaceFrame();
}

void CScene2D::OnPropertyChange(const CClassField& field)
{
    CBaseScene2D::OnPropertyChange(field);
    if (field.GetName() == "Size")
        FitSizeRectToScreen();
}

// ---- Non-wide scene -------------------------------------------------------------------------

bool CNonWideScene2D::IsDeformationAllowed() const
{
    const SSceneServices& services = SceneServices();
    if (services.m_OverrideSceneDeformation && services.m_OverrideSceneDeformation())
        return true;
    return CBaseScene2D::IsDeformationAllowed();
}

void CNonWideScene2D::OnLoad()
{
    CBaseScene2D::OnLoad();
    if (IsSceneSizeSet(m_SceneSize))
        m_Desc.m_BottomRight = m_Desc.m_TopLeft + m_SceneSize;
}

void CNonWideScene2D::EnterLocation()
{
    CBaseScene2D::EnterLocation();
    OnWindowChanged(vec2i{});
}

void CNonWideScene2D::OnWindowChanged(const vec2i&)
{
    MarkViewDirty();
    MoveToStartPosition();
}

// ---- Wide scene -----------------------------------------------------------------------------

CWideScene2D::CWideScene2D()
{
    const vec2 native = GetReferenceFrameSize();
    m_DesignDesc.SetRect(SSceneRect{0.0f, 0.0f, native.x, native.y});
    m_FittedDesc = m_DesignDesc;
}

void CWideScene2D::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CBaseScene2D::Initialize(hierarchy);
    m_EditorMode = IsHierarchyFlagSet();
}

void CWideScene2D::Deinitialize(uint32_t reason)
{
    m_Background.reset();
    CBaseScene2D::Deinitialize(reason);
}

SZoomingDesc CWideScene2D::GetInternalZoomingDesc() const
{
    return m_EditorMode ? m_DesignDesc : m_FittedDesc;
}

void CWideScene2D::UpdateFittedZoomingDesc()
{
    SZoomingDesc fitted = m_DesignDesc;
    const vec2 screen = GetScreenSize();
    const vec2 native = GetReferenceFrameSize();
    const float screenAspect = screen.y != 0.0f ? screen.x / screen.y : kMinFrameAspect;
    const float nativeAspect = native.y != 0.0f ? native.x / native.y : kMinFrameAspect;
    float target = std::max(kMinFrameAspect, std::min(nativeAspect, screenAspect));
    if (IsSceneSizeSet(m_SceneSize))
    {
        fitted.m_BottomRight = fitted.m_TopLeft + m_SceneSize;
        const float sceneAspect = m_SceneSize.y != 0.0f ? m_SceneSize.x / m_SceneSize.y : kMinFrameAspect;
        target = std::max(kMinFrameAspect, std::min(screenAspect, sceneAspect));
    }
    // Cut to the target aspect, centred, with no tolerance.
    SSceneRect rect = fitted.GetRect();
    FitRectToAspect(rect, target, vec2{0.5f, 0.5f}, 0.0f);
    for (float* value : {&rect.left, &rect.top, &rect.right, &rect.bottom})
        *value = std::trunc(*value + 0.5f);
    fitted.SetRect(rect);
    m_FittedDesc = fitted;
}

void CWideScene2D::ResetDesignRect()
{
    const vec2 size = IsSceneSizeSet(m_SceneSize) ? m_SceneSize : GetReferenceFrameSize();
    m_DesignDesc.SetRect(SSceneRect{0.0f, 0.0f, size.x, size.y});
}

void CWideScene2D::UpdateBackground()
{
    const std::string& name = m_CurrentBackground != 0 ? m_AlternativeBackground : m_BackgroundTexture;
    const std::shared_ptr<IGfxScene> scene = GetGfxScene();
    if (name.empty())
    {
        if (m_Background && scene)
            scene->RemoveObject(m_Background);
        m_Background.reset();
        return;
    }
    if (!m_Background)
    {
        IGfxRenderer* renderer = HierarchyServices().m_Renderer;
        m_Background = renderer ? std::dynamic_pointer_cast<IGfxImage2D>(renderer->CreateImage2D()) : nullptr;
        if (!m_Background)
            return;
        // Drawn first, under the scene's objects, in scene coordinates.
        m_Background->SetOwner(GetGfxOwner());
        if (scene)
            scene->AddObject(m_Background);
    }
    const vec2 size = IsSceneSizeSet(m_SceneSize) ? m_SceneSize : GetReferenceFrameSize();
    m_Background->SetImageName(name);
    m_Background->SetSize(size.x, size.y);
    m_Background->SetVisible(true);
    m_Background->Load();
}

void CWideScene2D::LoadResources()
{
    CBaseScene2D::LoadResources();
    if (m_Background)
        m_Background->Load();
}

void CWideScene2D::UnloadResources()
{
    if (m_Background)
        m_Background->Unload();
    CBaseScene2D::UnloadResources();
}

void CWideScene2D::PlaceFrame()
{
    UpdateFittedZoomingDesc();
    MarkViewDirty();
    MoveToStartPosition();
}

void CWideScene2D::OnCreate(bool loaded)
{
    CBaseScene2D::OnCreate(loaded);
    if (loaded)
        return;
    UpdateFittedZoomingDesc();
    UpdateBackground();
    MoveToStartPosition();
}

void CWideScene2D::OnLoad()
{
    UpdateFittedZoomingDesc();
    CBaseScene2D::OnLoad();
    if (IsSceneSizeSet(m_SceneSize))
        m_DesignDesc.SetRect(SSceneRect{0.0f, 0.0f, m_SceneSize.x, m_SceneSize.y});
    UpdateBackground();
    MoveToStartPosition();
}

void CWideScene2D::EnterLocation()
{
    CBaseScene2D::EnterLocation();
    PlaceFrame();
}

void CWideScene2D::OnWindowChanged(const vec2i&)
{
    PlaceFrame();
}

void CWideScene2D::OnPropertyChange(const CClassField& field)
{
    CBaseScene2D::OnPropertyChange(field);
    const std::string& name = field.GetName();
    if (name == "Current Background")
    {
        m_CurrentBackground = std::clamp(m_CurrentBackground, 0, 1);
        UpdateBackground();
    }
    else if (name == "Background Texture" || name == "Alternative Background")
        UpdateBackground();
    else if (name == "Max zoom")
        UpdateFittedZoomingDesc();
}
} // namespace ox
