#include "HierarchyAndObjects/HierarchyObject2D.h"

#include "HierarchyAndObjects/Component.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "InlineList.h"
#include "Interfaces/2D/IGfxRenderer.h"
#include "Interfaces/2D/IGfxScene.h"
#include "RTTI/ClassField.h"
#include "RTTI/RttiSystem.h"
#include "Utilities/Log.h"
#include "Utilities/MathOps.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ox
{
namespace
{
constexpr color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A subtree collected for one recursive operation: a kilobyte of entries
// lives in the list itself, so ordinary subtrees allocate nothing.
using Object2DList = TInlineList<CHierarchyObject2D*, 1024 / sizeof(CHierarchyObject2D*)>;

// The 2-D scene class, when the engine has one.
std::shared_ptr<CClassTypeInfo> SceneClass()
{
    CRTTISystem* registry = CRTTISystem::Get();
    return registry ? registry->FindTypeByName(std::string_view("CBaseScene2D"), false) : nullptr;
}

// The nearest ancestor that is a 2-D scene; null when none.
CHierarchyObject* FindScene(const CHierarchyObject& object)
{
    const std::shared_ptr<CClassTypeInfo> scene = object.GetParentRaw() ? SceneClass() : nullptr;
    if (!scene)
    {
        return nullptr;
    }
    for (CHierarchyObject* node = object.GetParentRaw(); node; node = node->GetParentRaw())
    {
        if (node->IsType(scene.get()))
            return node;
    }
    return nullptr;
}

template <class List> void Collect2D(CHierarchyObject& node, List& out)
{
    if (node.GetStateFlags() & OSF_OBJECT_2D)
        out.Add(static_cast<CHierarchyObject2D*>(&node));
    for (CHierarchyObject* child : node.GetChildren())
        Collect2D(*child, out);
}

// Adapts a vector to the Add of the inline list.
template <class T> struct SVectorSink
{
    std::vector<T*>& m_Out;
    void Add(T* value) { m_Out.push_back(value); }
};

void CollectVisible(CHierarchyObject& node, std::vector<CVisibleObject*>& out)
{
    if (node.GetStateFlags() & OSF_VISIBLE_OBJECT)
        out.push_back(static_cast<CVisibleObject*>(&node));
    for (CHierarchyObject* child : node.GetChildren())
        CollectVisible(*child, out);
}

// d scaled and turned like the object: the offset in the parent's frame that
// a local offset d becomes.
vec2 ScaleAndRotate(const vec2& d, const vec2& scale, float rotation)
{
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    const float x = d.x * scale.x;
    const float y = d.y * scale.y;
    return vec2{x * c - y * s, x * s + y * c};
}

bool StrictlyInside(const vec2& p, float width, float height)
{
    return p.x > 0.0f && p.x < width && p.y > 0.0f && p.y < height;
}
} // namespace

CHierarchyObject2D::CHierarchyObject2D()
{
    SetStateFlag(OSF_OBJECT_2D, true);
}

CHierarchyObject2D::~CHierarchyObject2D() = default;

// ---- Placement fields ---------------------------------------------------------------

void CHierarchyObject2D::SetPosition(const vec2& position)
{
    if (position == m_Position)
    {
        return;
    }
    m_Position = position;
    MakeChilds2DDirty();
    NotifyFieldChanged(s_PositionField.lock());
}

bool CHierarchyObject2D::SetPivotField(const vec2& pivot)
{
    if (pivot == m_Pivot)
    {
        return false;
    }
    m_Pivot = pivot;
    MakeChilds2DDirty();
    NotifyFieldChanged(s_PivotField.lock());
    return true;
}

bool CHierarchyObject2D::SetScaleField(const vec2& scale)
{
    if (scale == m_Scale)
    {
        return false;
    }
    m_Scale = scale;
    MakeChilds2DDirty();
    NotifyFieldChanged(s_ScaleField.lock());
    return true;
}

void CHierarchyObject2D::SetPivot(const vec2& pivot)
{
    SetPivotField(pivot);
}

void CHierarchyObject2D::SetScale(const vec2& scale)
{
    SetScaleField(scale);
}

void CHierarchyObject2D::SetRotation(float rotation)
{
    if (rotation == m_Rotation)
    {
        return;
    }
    m_Rotation = rotation;
    MakeChilds2DDirty();
    NotifyFieldChanged(s_RotationField.lock());
}

void CHierarchyObject2D::RecentrePivot()
{
    const vec2 centre{m_Width * 0.5f, m_Height * 0.5f};
    const vec2 offset = ScaleAndRotate(centre - m_Pivot, m_Scale, m_Rotation);
    if (SetPivotField(centre))
    {
        // The pivot lands on the position: move the position with it so that
        // the picture stays where it was.
        SetPosition(m_Position + offset);
    }
}

void CHierarchyObject2D::SetWidth(float width)
{
    if (width == m_Width)
    {
        return;
    }
    m_Width = width;
    if (IsPivotInCenter())
    {
        RecentrePivot();
    }
    NotifyFieldChanged(s_WidthField.lock());
}

void CHierarchyObject2D::SetHeight(float height)
{
    if (height == m_Height)
    {
        return;
    }
    m_Height = height;
    if (IsPivotInCenter())
    {
        RecentrePivot();
    }
    NotifyFieldChanged(s_HeightField.lock());
}

void CHierarchyObject2D::SetColor(const color& value)
{
    if (value == m_Color)
    {
        return;
    }
    m_Color = value;
    MakeChilds2DDirty();
    NotifyFieldChanged(s_ColorField.lock());
}

void CHierarchyObject2D::SetAlpha(float alpha)
{
    color value = GetColor();
    value.a = alpha;
    SetColor(value);
}

void CHierarchyObject2D::Move(const vec2& delta)
{
    SetPosition(m_Position + delta);
}

void CHierarchyObject2D::Rotate(float angle)
{
    SetRotation(m_Rotation + angle);
}

// ---- Transformation and absolute values ------------------------------------------------

CHierarchyObject2D* CHierarchyObject2D::GetParent2D() const
{
    std::shared_ptr<CClassTypeInfo> scene;
    bool sceneLooked = false;
    for (CHierarchyObject* node = GetParentRaw(); node; node = node->GetParentRaw())
    {
        if (node->GetStateFlags() & OSF_OBJECT_2D)
            return static_cast<CHierarchyObject2D*>(node);
        if (!sceneLooked)
        {
            scene = SceneClass();
            sceneLooked = true;
        }
        // Below a 2-D scene the scene places the object.
        if (scene && node->IsType(scene.get()))
            return nullptr;
    }
    return nullptr;
}

vec2 CHierarchyObject2D::GetParentPivot() const
{
    const CHierarchyObject2D* parent = GetParent2D();
    return parent ? parent->GetPivot() : vec2{};
}

matrix4 CHierarchyObject2D::GetLocalTransformation(const CHierarchyObject2D* parent2D) const
{
    const vec2 parentPivot = parent2D ? parent2D->GetPivot() : vec2{};
    return CreateTranslation(-m_Pivot.x, -m_Pivot.y, 0.0f) * CreateScale(m_Scale.x, m_Scale.y, 1.0f) *
           CreateRotationZ(m_Rotation) *
           CreateTranslation(m_Position.x + parentPivot.x, m_Position.y + parentPivot.y, 0.0f);
}

const matrix4& CHierarchyObject2D::GetTransformation()
{
    if (m_TransformationDirty)
    {
        RecalculateTransformation();
    }
    return m_Transformation;
}

void CHierarchyObject2D::RecalculateTransformation()
{
    m_Transformation = GetLocalTransformation(GetParent2D()) * GetParentTransformation();
    m_TransformationDirty = false;
    for (const std::shared_ptr<IGfxObject>& gfx : m_Gfx)
    {
        if (gfx)
            gfx->OnTransformationChanged();
    }
}

matrix4 CHierarchyObject2D::GetParentTransformation()
{
    if (CHierarchyObject2D* parent = GetParent2D())
    {
        return parent->GetTransformation();
    }
    if (CHierarchyObject* scene = FindScene(*this))
    {
        return scene->GetTransformation();
    }
    return matrix4();
}

matrix4 CHierarchyObject2D::ComputeTransformationUncached() const
{
    const CHierarchyObject2D* parent = GetParent2D();
    const matrix4 local = GetLocalTransformation(parent);
    return parent ? local * parent->ComputeTransformationUncached() : local;
}

matrix4 CHierarchyObject2D::GetRootSceneTransformation() const
{
    const CHierarchyObject2D* top = this;
    while (const CHierarchyObject2D* parent = top->GetParent2D())
    {
        top = parent;
    }
    CHierarchyObject* scene = FindScene(*top);
    return scene ? scene->GetTransformation() : matrix4();
}

vec2 CHierarchyObject2D::GetParentPositionAbsolute()
{
    if (CHierarchyObject2D* parent = GetParent2D())
    {
        return parent->GetPositionAbsolute();
    }
    if (CHierarchyObject* scene = FindScene(*this))
    {
        const matrix4& m = scene->GetTransformation();
        return vec2{m.m[12], m.m[13]};
    }
    return vec2{};
}

float CHierarchyObject2D::GetParentRotationAbsolute()
{
    CHierarchyObject2D* parent = GetParent2D();
    return parent ? parent->GetRotationAbsolute() : 0.0f;
}

color CHierarchyObject2D::GetParentColor() const
{
    const CHierarchyObject2D* parent = GetParent2D();
    return parent ? parent->GetInheritedColor() : kWhite;
}

color CHierarchyObject2D::GetInheritedColor() const
{
    const color above = GetParentColor();
    return IsForceColor() ? GetColor() * above : above;
}

const vec2& CHierarchyObject2D::GetPositionAbsolute()
{
    if (m_PositionAbsoluteDirty)
    {
        const matrix4 parent = GetParentTransformation();
        m_PositionAbsolute = GetParentPositionAbsolute() + TransformVector(m_Position, parent);
        m_PositionAbsoluteDirty = false;
    }
    return m_PositionAbsolute;
}

vec2& CHierarchyObject2D::GetPositionAbsoluteBound()
{
    GetPositionAbsolute();
    return m_PositionAbsolute;
}

float CHierarchyObject2D::GetRotationAbsolute()
{
    if (m_RotationAbsoluteDirty)
    {
        m_RotationAbsolute = GetParentRotationAbsolute() + m_Rotation;
        m_RotationAbsoluteDirty = false;
    }
    return m_RotationAbsolute;
}

const color& CHierarchyObject2D::GetColorAbsolute()
{
    if (m_ColorAbsoluteDirty)
    {
        m_ColorAbsolute = GetColor() * GetParentColor();
        m_ColorAbsoluteDirty = false;
        TransformColor();
    }
    return m_ColorAbsolute;
}

void CHierarchyObject2D::TransformColor()
{
    const color value = GetColorAbsolute();
    for (const std::shared_ptr<IGfxObject>& gfx : m_Gfx)
    {
        if (gfx)
            gfx->SetColor(value);
    }
}

void CHierarchyObject2D::SetPositionAbsolute(const vec2& position)
{
    // The world offset expressed in the parent's frame.
    matrix4 inverse;
    if (!Inverse(GetParentTransformation(), inverse))
    {
        return; // a parent scaled to nothing: no position reaches the point
    }
    Move(TransformVector(position - GetPositionAbsolute(), inverse));
}

void CHierarchyObject2D::SetRotationAbsolute(float rotation)
{
    SetRotation(m_Rotation + (rotation - GetRotationAbsolute()));
}

// ---- Conversions -------------------------------------------------------------------

// A transformation scaled to nothing maps no world point back: the inverse is
// then the identity, so that no non-finite number reaches the caller.
vec2 CHierarchyObject2D::PointWorldToLocal(const vec2& point, bool pixel)
{
    matrix4 inverse;
    Inverse(GetTransformation(), inverse);
    const vec2 q = TransformPoint(point, inverse);
    return pixel ? q : q - m_Pivot;
}

vec2 CHierarchyObject2D::VectorWorldToLocal(const vec2& vector)
{
    matrix4 inverse;
    Inverse(GetTransformation(), inverse);
    return TransformVector(vector, inverse);
}

vec2 CHierarchyObject2D::PointLocalToWorld(const vec2& point, bool pixel)
{
    return TransformPoint(pixel ? point : point + m_Pivot, GetTransformation());
}

vec2 CHierarchyObject2D::VectorLocalToWorld(const vec2& vector)
{
    return TransformVector(vector, GetTransformation());
}

// ---- Geometry ----------------------------------------------------------------------

bool CHierarchyObject2D::IsWorldPointInRect(const vec2& point)
{
    matrix4 inverse;
    if (!Inverse(GetTransformation(), inverse))
    {
        return false; // scaled to nothing: covers no point
    }
    return StrictlyInside(TransformPoint(point, inverse), GetWidth(), GetHeight());
}

bool CHierarchyObject2D::IsPointInside(const vec2& point, bool world) const
{
    if (world)
    {
        // The caches are refreshed on the way; the object stays as it is.
        return const_cast<CHierarchyObject2D*>(this)->IsWorldPointInRect(point);
    }
    return StrictlyInside(point - m_Pivot, GetWidth(), GetHeight());
}

std::array<vec2, 4> CHierarchyObject2D::GetLocalCorners() const
{
    const float width = GetWidth();
    const float height = GetHeight();
    return {vec2{m_Pivot.x, m_Pivot.y}, vec2{m_Pivot.x + width, m_Pivot.y},
            vec2{m_Pivot.x, m_Pivot.y + height}, vec2{m_Pivot.x + width, m_Pivot.y + height}};
}

std::array<vec2, 4> CHierarchyObject2D::GetWorldCorners()
{
    const float width = GetWidth();
    const float height = GetHeight();
    const matrix4& m = GetTransformation();
    return {TransformPoint(vec2{0.0f, 0.0f}, m), TransformPoint(vec2{width, 0.0f}, m),
            TransformPoint(vec2{0.0f, height}, m), TransformPoint(vec2{width, height}, m)};
}

// ---- Render group and channels --------------------------------------------------------

void CHierarchyObject2D::SetRenderGroup(EVellRenderGroup::TYPE group)
{
    const auto value = static_cast<uint32_t>(group);
    OX_ASSERT((value & ~IGfxObject::GROUP_MAX_MASK) == 0);
    m_RenderGroup = static_cast<uint8_t>(value & IGfxObject::GROUP_MAX_MASK);
    for (const std::shared_ptr<IGfxObject>& gfx : m_Gfx)
    {
        if (gfx)
            gfx->SetRenderGroup(m_RenderGroup);
    }
}

void CHierarchyObject2D::SetRenderGroupRecursive(EVellRenderGroup::TYPE group)
{
    Object2DList list;
    Collect2D(*this, list);
    for (size_t i = 0; i < list.Size(); ++i)
    {
        list[i]->SetRenderGroup(group);
    }
}

void CHierarchyObject2D::SetRenderChannels(uint16_t mask)
{
    if (mask == m_RenderChannels)
    {
        return;
    }
    m_RenderChannels = mask;
    for (const std::shared_ptr<IGfxObject>& gfx : m_Gfx)
    {
        if (gfx)
            gfx->SetRenderChannels(m_RenderChannels);
    }
}

void CHierarchyObject2D::EnableRenderChannels(uint16_t mask)
{
    if ((m_RenderChannels & mask) == mask)
    {
        return;
    }
    SetRenderChannels(static_cast<uint16_t>(m_RenderChannels | mask));
}

void CHierarchyObject2D::DisableRenderChannels(uint16_t mask)
{
    if ((m_RenderChannels & mask) == 0)
    {
        return;
    }
    SetRenderChannels(static_cast<uint16_t>(m_RenderChannels & ~mask));
}

void CHierarchyObject2D::SetRenderChannelsRecursive(uint16_t mask)
{
    Object2DList list;
    Collect2D(*this, list);
    for (size_t i = list.Size(); i-- > 0;)
    {
        list[i]->SetRenderChannels(mask);
    }
}

void CHierarchyObject2D::EnableRenderChannelsRecursive(uint16_t mask)
{
    Object2DList list;
    Collect2D(*this, list);
    for (size_t i = list.Size(); i-- > 0;)
    {
        list[i]->EnableRenderChannels(mask);
    }
}

void CHierarchyObject2D::DisableRenderChannelsRecursive(uint16_t mask)
{
    Object2DList list;
    Collect2D(*this, list);
    for (size_t i = list.Size(); i-- > 0;)
    {
        list[i]->DisableRenderChannels(mask);
    }
}

void CHierarchyObject2D::CollectObjects2D(CHierarchyObject& root, std::vector<CHierarchyObject2D*>& out)
{
    SVectorSink<CHierarchyObject2D> sink{out};
    Collect2D(root, sink);
}

void CHierarchyObject2D::CollectVisibleObjects(CHierarchyObject& root, std::vector<CVisibleObject*>& out)
{
    CollectVisible(root, out);
}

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

std::shared_ptr<IGfxObject> CHierarchyObject2D::AddImage2D()
{
    return AttachGfx(&IGfxRenderer::CreateImage2D, true);
}

std::shared_ptr<IGfxObject> CHierarchyObject2D::AddText2D()
{
    return AttachGfx(&IGfxRenderer::CreateText2D, false);
}

std::shared_ptr<IGfxObject> CHierarchyObject2D::AddCustom2D()
{
    return AttachGfx(&IGfxRenderer::CreateCustom2D, false);
}

std::shared_ptr<IGfxObject> CHierarchyObject2D::AddParticleEmitter2D()
{
    return AttachGfx(&IGfxRenderer::CreateParticleEmitter2D, false);
}

std::shared_ptr<IGfxObject> CHierarchyObject2D::AddWideImage2D()
{
    return AttachGfx(&IGfxRenderer::CreateWideImage2D, false);
}

std::shared_ptr<IGfxObject> CHierarchyObject2D::AddAnimatedCustom2D()
{
    return AttachGfx(&IGfxRenderer::CreateAnimatedCustom2D, false);
}

std::shared_ptr<IGfxObject>
CHierarchyObject2D::AttachGfx(std::shared_ptr<IGfxObject> (IGfxRenderer::*create)(), bool checkOwner)
{
    const SHierarchyServices& services = HierarchyServices();
    if (!services.m_CoreExists || !services.m_Renderer)
    {
        return nullptr;
    }
    std::shared_ptr<IGfxObject> gfx = (services.m_Renderer->*create)();
    if (!gfx)
    {
        return nullptr;
    }
    gfx->SetOwner(GetWeakSelf());
    if (checkOwner)
    {
        const std::shared_ptr<void> owner = gfx->GetOwner();
        if (!owner || owner.get() != static_cast<const void*>(static_cast<CRttiClass*>(this)))
        {
            OX_LOG_ERROR("ox::CHierarchyObject2D::AddImage2D", 0, "Failed to set parent!!! %s",
                         GetClassName());
        }
    }
    gfx->SetRenderGroup(m_RenderGroup);
    gfx->SetRenderChannels(m_RenderChannels);
    m_Gfx.push_back(gfx);
    if (std::shared_ptr<IGfxScene> scene = FindRenderTarget())
    {
        scene->AddObject(gfx);
    }
    if (m_Hierarchy && m_Hierarchy->AreResourcesLoaded())
    {
        gfx->Load();
    }
    return gfx;
}

std::shared_ptr<IGfxScene> CHierarchyObject2D::FindRenderTarget()
{
    if (std::shared_ptr<IGfxScene> scene = m_RenderTarget.lock())
    {
        return scene;
    }
    for (CHierarchyObject2D* node = GetParent2D(); node; node = node->GetParent2D())
    {
        if (std::shared_ptr<IGfxScene> scene = node->m_RenderTarget.lock())
        {
            m_RenderTarget = scene;
            return scene;
        }
    }
    return nullptr;
}

void CHierarchyObject2D::RemoveGfx(const std::shared_ptr<IGfxObject>& gfx)
{
    auto it = std::find(m_Gfx.begin(), m_Gfx.end(), gfx);
    if (!gfx || it == m_Gfx.end())
    {
        return;
    }
    m_Gfx.erase(it);
    if (std::shared_ptr<IGfxScene> scene = m_RenderTarget.lock())
    {
        scene->RemoveObject(gfx);
    }
}

void CHierarchyObject2D::RemoveAllGfx()
{
    // A hierarchy being finalised takes its whole render scene with it.
    const bool finalizing = m_Hierarchy && m_Hierarchy->IsFinalizing();
    std::shared_ptr<IGfxScene> scene = m_RenderTarget.lock();
    if (!finalizing && scene)
    {
        for (const std::shared_ptr<IGfxObject>& gfx : m_Gfx)
        {
            if (gfx)
                scene->RemoveObject(gfx);
        }
    }
    m_Gfx.clear();
    m_RenderTarget.reset();
}

void CHierarchyObject2D::LoadGfx()
{
    for (const std::shared_ptr<IGfxObject>& gfx : m_Gfx)
    {
        if (gfx)
            gfx->Load();
    }
}

void CHierarchyObject2D::SetRenderScene(const std::shared_ptr<void>& scene, bool recursive)
{
    std::shared_ptr<IGfxScene> target = std::static_pointer_cast<IGfxScene>(scene);
    std::shared_ptr<IGfxScene> old = m_RenderTarget.lock();
    if (target != old)
    {
        for (const std::shared_ptr<IGfxObject>& gfx : m_Gfx)
        {
            if (!gfx)
                continue;
            if (old)
                old->RemoveObject(gfx);
            if (target)
                target->AddObject(gfx);
        }
        m_RenderTarget = target;
    }
    CVisibleObject::SetRenderScene(scene, recursive);
}

// ---- Flights -----------------------------------------------------------------------

void CHierarchyObject2D::StopFlight()
{
    // Flights cannot run yet (the flight class does not exist), so there is
    // nothing to finish: the reference is dropped.
    m_Flight.reset();
}

void CHierarchyObject2D::FastForward()
{
    // Only a running flight is finished here, and none can run yet; an
    // ended flight is kept.
}

// ---- Life cycle and hierarchy hooks -------------------------------------------------

void CHierarchyObject2D::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CVisibleObject::Initialize(hierarchy);
    // Drawables added before the object joined its hierarchy get their owner
    // again.
    for (const std::shared_ptr<IGfxObject>& gfx : m_Gfx)
    {
        if (gfx)
            gfx->SetOwner(GetWeakSelf());
    }
}

void CHierarchyObject2D::Deinitialize(uint32_t reason)
{
    RemoveAllGfx();
    CVisibleObject::Deinitialize(reason);
}

void CHierarchyObject2D::SetParent(const std::shared_ptr<CHierarchyObject>& parent)
{
    CVisibleObject::SetParent(parent);
    // Another parent: other 2-D ancestors, other caches.
    MakeChilds2DDirty();
}

void CHierarchyObject2D::OnLoad()
{
    CVisibleObject::OnLoad();
    m_PivotAtLoad = m_Pivot;
}

void CHierarchyObject2D::MakeChilds2DDirty()
{
    m_TransformationDirty = true;
    m_RotationAbsoluteDirty = true;
    m_PositionAbsoluteDirty = true;
    m_ColorAbsoluteDirty = true;
    if (!m_Children.empty())
    {
        for (CHierarchyObject* component : GetComponents())
        {
            if (CComponent2D* component2D = ostra_dynamic_cast<CComponent2D>(component))
                component2D->OnOwnerDirty(DIRTY_ALL);
        }
    }
    CVisibleObject::MakeChilds2DDirty();
}
} // namespace ox
