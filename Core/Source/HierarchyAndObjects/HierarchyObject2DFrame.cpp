// The drawables of a 2-D object and its share of the per-frame work: the
// update brings the caches up to date and steps the drawables; the pre-render
// numbers the object and its drawables in the order the walk visits them, so
// that within one render group drawing follows the tree (an object, its
// drawables, then its children).

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/IGfxRenderer.h"
#include "Interfaces/IGfxScene.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <iterator>

namespace ox
{
// ---- Drawables ---------------------------------------------------------------------

std::shared_ptr<IGfxObject> CHierarchyObject2D::AddGfx(int kind)
{
    switch (kind)
    {
    case GFX_IMAGE:
        return AddImage2D();
    case GFX_TEXT:
        return AddText2D();
    case GFX_CUSTOM:
        return AddCustom2D();
    case GFX_PARTICLE_EMITTER:
        return AddParticleEmitter2D();
    default:
        return CVisibleObject::AddGfx(kind);
    }
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::AddImage2D()
{
    return AttachGfx(&IGfxRenderer::CreateImage2D, true);
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::AddText2D()
{
    return AttachGfx(&IGfxRenderer::CreateText2D, false);
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::AddCustom2D()
{
    return AttachGfx(&IGfxRenderer::CreateCustom2D, false);
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::AddParticleEmitter2D()
{
    return AttachGfx(&IGfxRenderer::CreateParticleEmitter2D, false);
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::AddWideImage2D()
{
    return AttachGfx(&IGfxRenderer::CreateWideImage2D, false);
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::AddAnimatedCustom2D()
{
    return AttachGfx(&IGfxRenderer::CreateAnimatedCustom2D, false);
}

std::shared_ptr<IGfxObject2D>
CHierarchyObject2D::AttachGfx(std::shared_ptr<IGfxObject2D> (IGfxRenderer::*create)(), bool checkOwner)
{
    const SHierarchyServices& services = HierarchyServices();
    if (!services.m_CoreExists || !services.m_Renderer)
    {
        return nullptr;
    }
    std::shared_ptr<IGfxObject2D> gfx = (services.m_Renderer->*create)();
    if (!gfx)
    {
        return nullptr;
    }
    gfx->SetOwner(GetGfxOwner());
    if (checkOwner)
    {
        const std::shared_ptr<IGfxOwner> owner = gfx->GetOwner();
        if (!owner || owner.get() != static_cast<IGfxOwner*>(this))
        {
            OX_LOG_ERROR("ox::CHierarchyObject2D::AddImage2D", 0, "Failed to set parent!!! %s",
                         GetClassName());
        }
    }
    gfx->SetRenderGroup(m_RenderGroup);
    gfx->SetRenderMask(m_RenderChannels);
    // A drawable added to a hidden object stays hidden with it.
    const bool visible = IsVisible();
    gfx->SetVisible(visible);
    // Below a 2-D scene the drawables live in its render scene; every one of
    // them goes where the others are.
    if (!m_RenderTarget.lock())
    {
        if (std::shared_ptr<IGfxScene> scene = FindParentRenderScene())
            SetRenderScene(std::static_pointer_cast<void>(scene), false);
    }
    m_Gfx.push_back(gfx);
    if (std::shared_ptr<IGfxScene> scene = m_RenderTarget.lock())
    {
        scene->AddObject(gfx);
    }
    if (m_Hierarchy && m_Hierarchy->AreResourcesLoaded() && (visible || !IsLoadResourcesOnShow()))
    {
        gfx->Load();
    }
    return gfx;
}

void CHierarchyObject2D::RemoveGfx(const std::shared_ptr<IGfxObject>& gfx)
{
    if (m_Hierarchy && m_Hierarchy->IsFinalizing())
    {
        return;
    }
    const auto it = FindGfx(gfx.get());
    if (!gfx || it == m_Gfx.end())
    {
        return;
    }
    const std::shared_ptr<IGfxObject2D> own = *it;
    m_Gfx.erase(it);
    if (m_UpdatingGfx)
        m_RetiredGfx.push_back(own);
    // A released drawable must not go on being drawn.
    if (std::shared_ptr<IGfxScene> scene = m_RenderTarget.lock())
    {
        scene->RemoveObject(own);
    }
}

void CHierarchyObject2D::RemoveAllGfx()
{
    // A hierarchy being finalised takes its whole render scene with it.
    const bool finalizing = m_Hierarchy && m_Hierarchy->IsFinalizing();
    if (!finalizing && m_RenderTarget.lock())
    {
        SetRenderScene(nullptr, false);
    }
    if (m_UpdatingGfx)
        std::move(m_Gfx.begin(), m_Gfx.end(), std::back_inserter(m_RetiredGfx));
    m_Gfx.clear();
    m_RenderTarget.reset();
}

std::vector<std::shared_ptr<IGfxObject2D>>::iterator CHierarchyObject2D::FindGfx(const IGfxObject* gfx)
{
    // A drawable reached through one of its interfaces (text, image) has
    // another IGfxObject base address than the one stored: compare whole
    // objects.
    const void* object = gfx ? dynamic_cast<const void*>(gfx) : nullptr;
    return std::find_if(m_Gfx.begin(), m_Gfx.end(),
                        [&](const std::shared_ptr<IGfxObject2D>& own)
                        { return own && dynamic_cast<const void*>(own.get()) == object; });
}

void CHierarchyObject2D::MoveGfxToFront(const std::shared_ptr<IGfxObject>& gfx)
{
    const auto it = FindGfx(gfx.get());
    if (it != m_Gfx.end())
        std::rotate(m_Gfx.begin(), it, it + 1);
}

void CHierarchyObject2D::LoadGfx()
{
    for (const std::shared_ptr<IGfxObject2D>& gfx : m_Gfx)
    {
        if (gfx)
            gfx->Load();
    }
}

void CHierarchyObject2D::LoadResources()
{
    if (IsLoadResourcesOnShow() && !IsVisible())
    {
        return; // loaded when the object is shown
    }
    LoadGfx();
}

void CHierarchyObject2D::UnloadResources()
{
    for (const std::shared_ptr<IGfxObject2D>& gfx : m_Gfx)
    {
        if (gfx)
            gfx->Unload();
    }
}

void CHierarchyObject2D::SetRenderScene(const std::shared_ptr<void>& scene, bool recursive)
{
    const std::shared_ptr<IGfxScene> target = std::static_pointer_cast<IGfxScene>(scene);
    const std::shared_ptr<IGfxScene> old = m_RenderTarget.lock();
    if (target == old)
    {
        return;
    }
    for (const std::shared_ptr<IGfxObject2D>& gfx : m_Gfx)
    {
        if (gfx && old)
            old->RemoveObject(gfx);
    }
    for (const std::shared_ptr<IGfxObject2D>& gfx : m_Gfx)
    {
        if (gfx && target)
            target->AddObject(gfx);
    }
    m_RenderTarget = target;
    CVisibleObject::SetRenderScene(scene, recursive);
}

void CHierarchyObject2D::OnVisibilityChange()
{
    CVisibleObject::OnVisibilityChange();
    const bool visible = IsVisible();
    if (visible && IsLoadResourcesOnShow() && m_Hierarchy && m_Hierarchy->AreResourcesLoaded())
    {
        LoadGfx();
    }
    for (const std::shared_ptr<IGfxObject2D>& gfx : m_Gfx)
    {
        if (gfx)
            gfx->SetVisible(visible);
    }
}

// ---- Per-frame work ------------------------------------------------------------------

void CHierarchyObject2D::Update(float deltaTime)
{
    // A running flight would be stepped first; flights are not built yet.
    if (m_TransformationDirty)
    {
        UpdateTransformation();
    }
    if (m_ColorAbsoluteDirty)
    {
        RefreshColorAbsolute();
    }
    if (!m_Gfx.empty())
    {
        UpdateGfx(deltaTime);
    }
    CVisibleObject::Update(deltaTime);
}

void CHierarchyObject2D::UpdateGfx(float deltaTime)
{
    // By index: a drawable's step may add or remove drawables. One removed
    // meanwhile is kept alive until the walk ends, so the walk takes no
    // reference of its own (two atomic counts per drawable per frame).
    const bool outermost = !m_UpdatingGfx;
    m_UpdatingGfx = true;
    for (size_t i = 0; i < m_Gfx.size(); ++i)
    {
        if (IGfxObject2D* gfx = m_Gfx[i].get())
            gfx->Update(deltaTime);
    }
    if (!outermost)
    {
        return;
    }
    m_UpdatingGfx = false;
    if (!m_RetiredGfx.empty())
    {
        // Released outside the member: a drawable's destructor may reach back.
        std::vector<std::shared_ptr<IGfxObject2D>> retired;
        retired.swap(m_RetiredGfx);
    }
}

void CHierarchyObject2D::PreRender()
{
    // The hierarchy pre-renders only while there is a renderer; without one
    // (an object pre-rendered on its own) the numbering is left out.
    if (IGfxRenderer* renderer = HierarchyServices().m_Renderer)
    {
        const int order = static_cast<int>(renderer->NextId());
        const bool changed = order != m_DepthOrder;
        m_DepthOrder = order;
        AssignRenderPriorities(changed);
    }
    if (m_TransformationDirty)
    {
        UpdateTransformation();
    }
    if (m_ColorAbsoluteDirty)
    {
        RefreshColorAbsolute();
    }
    CVisibleObject::PreRender();
}

void CHierarchyObject2D::SetDepthOrder(int order)
{
    if (order == m_DepthOrder)
    {
        return;
    }
    m_DepthOrder = order;
    AssignRenderPriorities(true);
}

void CHierarchyObject2D::AssignRenderPriorities(bool)
{
    // Every frame, changed or not: the drawables' numbers follow the walk.
    IGfxRenderer* renderer = HierarchyServices().m_Renderer;
    if (!renderer)
    {
        return;
    }
    for (const std::shared_ptr<IGfxObject2D>& gfx : m_Gfx)
    {
        if (gfx)
            gfx->SetRenderPriority(static_cast<uint32_t>(renderer->NextId()));
    }
}
} // namespace ox
