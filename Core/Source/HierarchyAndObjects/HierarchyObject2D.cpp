// The placement of a 2-D object: its setters and their reactions, the dirty
// marking, the cached transformation and absolute values, moves, coordinate
// conversions, editor handles, hit and overlap tests, render groups and
// channels, timed rotation and scaling, and its log lines. Drawables and the
// per-frame work are HierarchyObject2DFrame.cpp's.

#include "HierarchyAndObjects/HierarchyObject2D.h"

#include "HierarchyAndObjects/Component.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "InlineList.h"
#include "RTTI/ClassField.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ValueText.h"
#include "Utilities/Log.h"
#include "Utilities/MathOps.h"

#include <cfloat>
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

bool StrictlyInside(const vec2& p, float width, float height)
{
    return p.x > 0.0f && p.x < width && p.y > 0.0f && p.y < height;
}

// Inside the rectangle 0..width by 0..height widened by the margin, the far
// edges excluded.
bool InsideWidened(const vec2& p, float width, float height, float margin)
{
    return p.x >= -margin && p.x < width + margin && p.y >= -margin && p.y < height + margin;
}

float Cross(const vec2& a, const vec2& b)
{
    return a.x * b.y - a.y * b.x;
}

// Segments a0-a1 and b0-b1 meet when both line parameters lie in [0, 1];
// parallel segments never do.
bool SegmentsIntersect(const vec2& a0, const vec2& a1, const vec2& b0, const vec2& b1)
{
    const vec2 r = a1 - a0;
    const vec2 s = b1 - b0;
    const float denominator = Cross(r, s);
    if (denominator == 0.0f)
    {
        return false;
    }
    const vec2 q = b0 - a0;
    const float t = Cross(q, s) / denominator;
    const float u = Cross(q, r) / denominator;
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

matrix4 InverseOf(const matrix4& m)
{
    matrix4 inverse;
    Inverse(m, inverse); // the identity for a singular matrix
    return inverse;
}

// The colour as a 32-bit word, A in the top byte, then R, G, B; each channel
// the integer part of the component times 255.
uint32_t ColorWord(const color& c)
{
    const auto channel = [](float value) -> uint32_t
    {
        const float scaled = value * 255.0f;
        if (!(scaled > 0.0f))
            return 0; // also NaN
        return scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled);
    };
    return (channel(c.a) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}
} // namespace

CHierarchyObject2D::CHierarchyObject2D()
{
    SetStateFlag(OSF_OBJECT_2D, true);
}

CHierarchyObject2D::~CHierarchyObject2D() = default;

// ---- Placement fields ---------------------------------------------------------------

void CHierarchyObject2D::StorePosition(const vec2& position)
{
    if (position == m_Position)
    {
        return;
    }
    m_Position = position;
    NotifyFieldChanged(s_PositionField.Get());
    MarkDirtyRecurse(DIRTY_POSITION | DIRTY_TRANSFORMATION);
}

void CHierarchyObject2D::StoreRotation(float rotation)
{
    if (rotation == m_Rotation)
    {
        return;
    }
    m_Rotation = rotation;
    NotifyFieldChanged(s_RotationField.Get());
    MarkDirtyRecurse(DIRTY_ROTATION | DIRTY_TRANSFORMATION);
}

void CHierarchyObject2D::SetPosition(const vec2& position)
{
    StorePosition(position);
}

bool CHierarchyObject2D::SetPivotField(const vec2& pivot)
{
    if (pivot == m_Pivot)
    {
        return false;
    }
    m_Pivot = pivot;
    NotifyFieldChanged(s_PivotField.Get());
    return true;
}

bool CHierarchyObject2D::SetScaleField(const vec2& scale)
{
    if (scale == m_Scale)
    {
        return false;
    }
    m_Scale = scale;
    NotifyFieldChanged(s_ScaleField.Get());
    return true;
}

void CHierarchyObject2D::SetPivot(const vec2& pivot)
{
    SetPivotField(pivot);
}

void CHierarchyObject2D::SetScale(const vec2& scale)
{
    if (SetScaleField(scale))
    {
        MarkDirtyRecurse(DIRTY_TRANSFORMATION);
    }
}

void CHierarchyObject2D::SetRotation(float rotation)
{
    StoreRotation(rotation);
}

void CHierarchyObject2D::SetWidth(float width)
{
    if (width == m_Width)
    {
        return;
    }
    m_Width = width;
    NotifyFieldChanged(s_WidthField.Get());
}

void CHierarchyObject2D::SetHeight(float height)
{
    if (height == m_Height)
    {
        return;
    }
    m_Height = height;
    NotifyFieldChanged(s_HeightField.Get());
}

void CHierarchyObject2D::SetColor(const color& value)
{
    if (value == m_Color)
    {
        return;
    }
    m_Color = value;
    NotifyFieldChanged(s_ColorField.Get());
    MarkDirtyRecurse(DIRTY_COLOR);
}

void CHierarchyObject2D::SetAlpha(float alpha)
{
    color value = GetColor();
    value.a = alpha;
    SetColor(value);
}

void CHierarchyObject2D::SetForceColor(bool force)
{
    if (force == IsForceColor())
    {
        return;
    }
    m_BoolFields = force ? (m_BoolFields | ForceColorFlag) : (m_BoolFields & ~ForceColorFlag);
    NotifyFieldChanged(s_ForceColorField.Get());
}

void CHierarchyObject2D::SetPivotInCenter(bool inCenter)
{
    if (inCenter == IsPivotInCenter())
    {
        return;
    }
    m_BoolFields = inCenter ? (m_BoolFields | PivotInCenterFlag) : (m_BoolFields & ~PivotInCenterFlag);
    NotifyFieldChanged(s_PivotInCenterField.Get());
}

// ---- Moves and rotations -----------------------------------------------------------

void CHierarchyObject2D::Move(const vec2& delta)
{
    SetPosition(m_Position + delta);
}

void CHierarchyObject2D::Rotate(float angle)
{
    SetRotation(m_Rotation + angle);
}

void CHierarchyObject2D::MovePivot(const vec2& delta)
{
    SetPivot(m_Pivot + delta);
}

void CHierarchyObject2D::MoveByWorldVector(const vec2& vector)
{
    matrix4 inverse;
    if (!Inverse(GetParentTransformation(), inverse))
    {
        // A parent scaled to nothing: no position reaches the point, and a
        // non-finite one must not be stored.
        return;
    }
    StorePosition(m_Position + TransformVector(vector, inverse));
}

void CHierarchyObject2D::AddRotation(float angle)
{
    StoreRotation(m_Rotation + angle);
}

void CHierarchyObject2D::MovePivotByWorldVector(const vec2& vector)
{
    if (IsPivotInCenter())
    {
        MoveByWorldVector(vector);
        return;
    }
    matrix4 inverse;
    if (!Inverse(GetTransformation(), inverse))
    {
        return;
    }
    SetPivot(m_Pivot + TransformVector(vector, inverse));
}

void CHierarchyObject2D::SetPositionAbsolute(const vec2& position)
{
    MoveByWorldVector(position - GetPositionAbsolute());
}

void CHierarchyObject2D::SetRotationAbsolute(float rotation)
{
    AddRotation(rotation - GetRotationAbsolute());
}

namespace
{
// An angle mapped into [-pi, pi).
float WrapAngle(float angle)
{
    constexpr float kTwoPi = 6.28318530717958647692f;
    constexpr float kPi = 3.14159265358979323846f;
    const float turns = (angle + kPi) / kTwoPi;
    return (turns - std::floor(turns)) * kTwoPi - kPi;
}

// The modifier child that drives the field "Transformation.<name>" of the
// object; null in an editor hierarchy or when the field cannot be bound.
IModifierRole* BindModifier(CHierarchyObject& object, const std::shared_ptr<CHierarchyObject>& modifier,
                            const char* timerName, const char* field)
{
    IModifierRole* role = modifier ? dynamic_cast<IModifierRole*>(modifier.get()) : nullptr;
    if (!role || !role->BindField(object.GetSelf(), "Transformation", field))
    {
        if (modifier)
        {
            OX_LOG_WARNING("ox::CHierarchyObject2D::BindModifier", 1, "Modifier '%s' can't drive %s of %s",
                           timerName, field, object.GetName().c_str());
            CHierarchyObject::CancelTimer(modifier);
        }
        return nullptr;
    }
    return role;
}
} // namespace

void CHierarchyObject2D::RotateToAngle(float angle, float duration)
{
    std::shared_ptr<CHierarchyObject> modifier = CreateModifier("rotator", duration);
    IModifierRole* role = BindModifier(*this, modifier, "rotator", "Rotation");
    if (!role)
    {
        return;
    }
    // The shorter way round: at most half a turn.
    const float start = WrapAngle(m_Rotation);
    const float target = WrapAngle(angle);
    role->SetRange(start, start + WrapAngle(target - start));
    if (ITimerRole* timer = dynamic_cast<ITimerRole*>(modifier.get()))
        timer->StartTimer();
}

void CHierarchyObject2D::ScaleTo(const vec2& scale, float duration)
{
    std::shared_ptr<CHierarchyObject> modifier = CreateModifier("scaler", duration);
    IModifierRole* role = BindModifier(*this, modifier, "scaler", "Scale");
    if (!role)
    {
        return;
    }
    role->SetRange(m_Scale, scale);
    if (ITimerRole* timer = dynamic_cast<ITimerRole*>(modifier.get()))
        timer->StartTimer();
}

// ---- Dirty marking ------------------------------------------------------------------

namespace
{
// Every direct CComponent2D child of the object hears that its owner moved;
// the children are walked on a copy (a component may rearrange them).
void NotifyComponents(CHierarchyObject& object, uint32_t mask)
{
    TInlineList<CHierarchyObject*, 32> children;
    for (CHierarchyObject* child : object.GetChildren())
        children.Add(child);
    for (size_t i = 0; i < children.Size(); ++i)
    {
        if (CComponent2D* component = ostra_dynamic_cast<CComponent2D>(children[i]))
            component->OnOwnerDirty(mask);
    }
}
} // namespace

void CHierarchyObject2D::MarkDirtyRecurse(uint32_t mask)
{
    const uint32_t bits = mask;
    OX_ASSERT(!(bits & ~AllDirtyBits));
    mask &= AllDirtyBits;
    if (mask == 0)
    {
        return;
    }
    // Depth first through the raw child lists; objects of other kinds are
    // passed through.
    struct SMarker
    {
        uint32_t m_Mask;
        void Mark(CHierarchyObject& node) const
        {
            if (node.GetStateFlags() & OSF_OBJECT_2D)
            {
                auto& object = static_cast<CHierarchyObject2D&>(node);
                if (m_Mask & DIRTY_POSITION)
                    object.m_PositionAbsoluteDirty = true;
                if (m_Mask & DIRTY_ROTATION)
                    object.m_RotationAbsoluteDirty = true;
                if (m_Mask & DIRTY_COLOR)
                    object.m_ColorAbsoluteDirty = true;
                if (m_Mask & DIRTY_TRANSFORMATION)
                {
                    object.m_TransformationDirty = true;
                    object.m_RotationAbsoluteDirty = true;
                    object.m_PositionAbsoluteDirty = true;
                }
            }
            for (CHierarchyObject* child : node.GetChildren())
                Mark(*child);
        }
    };
    SMarker{mask}.Mark(*this);

    if ((mask & (DIRTY_POSITION | DIRTY_ROTATION | DIRTY_TRANSFORMATION)) == 0)
    {
        return; // colour alone moves nothing
    }
    // The owner of the components that follow this object: the object, or
    // for a component the object it is attached to.
    CHierarchyObject* owner = IsComponent() ? GetParentRaw() : this;
    if (owner && owner->IsComponentsGroup())
    {
        owner = owner->GetParentRaw();
    }
    if (!owner)
    {
        return;
    }
    NotifyComponents(*owner, mask);
    for (CHierarchyObject* child : owner->GetChildren())
    {
        if (child->IsComponentsGroup())
        {
            NotifyComponents(*child, mask);
            break;
        }
    }
}

void CHierarchyObject2D::MakeChilds2DDirty()
{
    MarkDirtyRecurse(DIRTY_POSITION | DIRTY_ROTATION | DIRTY_TRANSFORMATION);
}

// ---- Transformation and absolute values ------------------------------------------------

CHierarchyObject2D* CHierarchyObject2D::GetParent2D() const
{
    for (CHierarchyObject* node = GetParentRaw(); node; node = node->GetParentRaw())
    {
        if (node->GetStateFlags() & OSF_OBJECT_2D)
            return static_cast<CHierarchyObject2D*>(node);
    }
    return nullptr;
}

void CHierarchyObject2D::UpdateParent2D()
{
    const CHierarchyObject2D* parent = GetParent2D();
    if (parent != m_Parent2D)
    {
        m_Parent2D = parent;
        MarkDirtyRecurse(DIRTY_COLOR | DIRTY_TRANSFORMATION);
    }
}

vec2 CHierarchyObject2D::GetParentPivot() const
{
    const CHierarchyObject2D* parent = GetParent2D();
    return parent ? parent->GetPivot() : vec2{};
}

matrix4 CHierarchyObject2D::GetLocalTransformation() const
{
    const vec2 parentPivot = GetParentPivot();
    return CreateTranslation(-m_Pivot.x, -m_Pivot.y, 0.0f) * CreateScale(m_Scale.x, m_Scale.y, 1.0f) *
           CreateRotationZ(m_Rotation) *
           CreateTranslation(m_Position.x + parentPivot.x, m_Position.y + parentPivot.y, 0.0f);
}

const matrix4& CHierarchyObject2D::GetTransformation()
{
    if (m_TransformationDirty)
    {
        UpdateTransformation();
    }
    return m_Transformation;
}

void CHierarchyObject2D::UpdateTransformation()
{
    m_Transformation = GetLocalTransformation() * GetParentTransformation();
    m_TransformationDirty = false;
    OnTransformationUpdated();
}

void CHierarchyObject2D::OnTransformationUpdated()
{
    for (const std::shared_ptr<IGfxObject2D>& gfx : m_Gfx)
    {
        if (gfx)
            gfx->OnTransformChanged();
    }
}

matrix4 CHierarchyObject2D::GetParentTransformation()
{
    if (CHierarchyObject2D* parent = GetParent2D())
    {
        return parent->GetTransformation();
    }
    if (CHierarchyObject* scene = GetParentSceneRaw())
    {
        return scene->GetTransformation();
    }
    return matrix4();
}

matrix4 CHierarchyObject2D::ComputeTransformationUncached() const
{
    // Walked up rather than recursed: deep trees cost no stack.
    matrix4 transformation = GetLocalTransformation();
    for (const CHierarchyObject2D* node = GetParent2D(); node; node = node->GetParent2D())
    {
        transformation = transformation * node->GetLocalTransformation();
    }
    return transformation;
}

matrix4 CHierarchyObject2D::GetRootSceneTransformation() const
{
    const CHierarchyObject2D* top = this;
    while (const CHierarchyObject2D* parent = top->GetParent2D())
    {
        top = parent;
    }
    CHierarchyObject* scene = top->GetParentSceneRaw();
    return scene ? scene->GetTransformation() : matrix4();
}

vec2 CHierarchyObject2D::GetParentPositionAbsolute()
{
    if (CHierarchyObject2D* parent = GetParent2D())
    {
        return parent->GetPositionAbsolute();
    }
    if (CHierarchyObject* scene = GetParentSceneRaw())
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

color CHierarchyObject2D::GetParentColorAbsolute()
{
    CHierarchyObject2D* parent = GetParent2D();
    return parent ? parent->GetColorAbsolute() : kWhite;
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
        RefreshColorAbsolute();
    }
    return m_ColorAbsolute;
}

void CHierarchyObject2D::RefreshColorAbsolute()
{
    const color parent = GetParentColorAbsolute();
    m_ParentAlphaAbsolute = parent.a;
    m_ColorAbsolute = parent * GetColor();
    m_ColorAbsoluteDirty = false;
    TransformColor();
}

void CHierarchyObject2D::TransformColor()
{
    if (m_Gfx.empty())
    {
        return;
    }
    const color value = GetColorAbsolute();
    for (const std::shared_ptr<IGfxObject2D>& gfx : m_Gfx)
    {
        if (gfx)
            gfx->SetColor(value);
    }
}

// ---- Property changes ------------------------------------------------------------------

void CHierarchyObject2D::ApplyPivotRule()
{
    const vec2 before = m_Position;
    if (IsPivotInCenter())
    {
        // A pivot set by hand becomes a move of the object by the same local
        // offset; the pivot goes back to the centre without another report.
        const vec2 centre{m_Width * 0.5f, m_Height * 0.5f};
        MoveByWorldVector(VectorLocalToWorld(m_Pivot - centre));
        m_Pivot = centre;
    }
    else
    {
        // The object moves by the pivot's offset so that its picture stays.
        MoveByWorldVector(VectorLocalToWorld(m_Pivot - m_LastPivot));
    }
    if (m_Position == before)
    {
        // Nothing moved (a zero scale, or an offset lost in a far position),
        // yet the pivot is part of the transformation and of the children's.
        MarkDirtyRecurse(DIRTY_TRANSFORMATION);
    }
    m_LastPivot = m_Pivot;
}

void CHierarchyObject2D::RecentrePivot()
{
    if (!IsPivotInCenter())
    {
        return;
    }
    // Cleared for the duration, so that the pivot rule keeps the picture
    // (and with it the top-left corner) in place.
    m_BoolFields &= ~PivotInCenterFlag;
    SetPivotField(vec2{m_Width * 0.5f, m_Height * 0.5f});
    m_BoolFields |= PivotInCenterFlag;
}

void CHierarchyObject2D::OnPropertyChange(const CClassField& field)
{
    // By serial number: no reference count touched on this per-frame path.
    const auto is = [&field](const MemberHandle& declared) { return declared.Refers(field); };
    if (is(s_RotationField))
    {
        MarkDirtyRecurse(DIRTY_ROTATION | DIRTY_TRANSFORMATION);
    }
    else if (is(s_PositionField))
    {
        MarkDirtyRecurse(DIRTY_POSITION | DIRTY_TRANSFORMATION);
    }
    else if (is(s_ScaleField))
    {
        MarkDirtyRecurse(DIRTY_TRANSFORMATION);
    }
    else if (is(s_ColorField) || is(s_ForceColorField))
    {
        MarkDirtyRecurse(DIRTY_COLOR);
    }
    else if (is(s_PivotField))
    {
        ApplyPivotRule();
    }
    else if (is(s_WidthField) || is(s_HeightField) || is(s_PivotInCenterField))
    {
        RecentrePivot();
    }
    else
    {
        CVisibleObject::OnPropertyChange(field);
    }
}

// ---- Conversions -------------------------------------------------------------------

vec2 CHierarchyObject2D::PointWorldToLocal(const vec2& point, bool pixel)
{
    const vec2 q = TransformPoint(point, InverseOf(GetTransformation()));
    return pixel ? q : q - m_Pivot;
}

vec2 CHierarchyObject2D::VectorWorldToLocal(const vec2& vector)
{
    return TransformVector(vector, InverseOf(GetTransformation()));
}

vec2 CHierarchyObject2D::PointLocalToWorld(const vec2& point, bool pixel)
{
    return TransformPoint(pixel ? point : point + m_Pivot, GetTransformation());
}

vec2 CHierarchyObject2D::VectorLocalToWorld(const vec2& vector)
{
    return TransformVector(vector, GetTransformation());
}

vec2 CHierarchyObject2D::VectorLocalToWorldUnrotated(const vec2& vector)
{
    return TransformVector(vector, GetTransformation() * CreateRotationZ(-m_Rotation));
}

vec2 CHierarchyObject2D::PointWorldToParent(const vec2& point, bool pixel)
{
    const vec2 q = TransformPoint(point, InverseOf(GetParentTransformation()));
    return pixel ? q : q - GetParentPivot();
}

vec2 CHierarchyObject2D::VectorWorldToParent(const vec2& vector)
{
    return TransformVector(vector, InverseOf(GetParentTransformation()));
}

vec2 CHierarchyObject2D::PointParentToWorld(const vec2& point, bool pixel)
{
    return TransformPoint(pixel ? point : point + GetParentPivot(), GetParentTransformation());
}

vec2 CHierarchyObject2D::VectorParentToWorld(const vec2& vector)
{
    return TransformVector(vector, GetParentTransformation());
}

// ---- Editor handles ----------------------------------------------------------------

bool CHierarchyObject2D::HandleChange(float dx, float dy, int handle, vec2& change)
{
    if (handle < HANDLE_TOP_LEFT || handle > HANDLE_TOP)
    {
        return false;
    }
    matrix4 inverse;
    if (!Inverse(GetTransformation(), inverse))
    {
        return false; // scaled to nothing: no drag reaches the pixel frame
    }
    const vec2 local = TransformVector(vec2{dx, dy}, inverse);
    const bool left = handle <= HANDLE_BOTTOM_LEFT;
    const bool right = handle >= HANDLE_BOTTOM_RIGHT && handle <= HANDLE_TOP_RIGHT;
    const bool top = handle == HANDLE_TOP_LEFT || handle == HANDLE_TOP_RIGHT || handle == HANDLE_TOP;
    const bool bottom = handle >= HANDLE_BOTTOM_LEFT && handle <= HANDLE_BOTTOM_RIGHT;
    change.x = left ? -local.x : (right ? local.x : 0.0f);
    change.y = top ? -local.y : (bottom ? local.y : 0.0f);
    return true;
}

void CHierarchyObject2D::ScaleByHandle(float dx, float dy, int handle)
{
    vec2 change;
    if (!HandleChange(dx, dy, handle, change))
    {
        return;
    }
    // A side of no length cannot be scaled by dragging (it would store a
    // non-finite scale).
    const float width = GetWidth();
    if (width != 0.0f)
    {
        float x = (width + change.x) * m_Scale.x / width;
        if (x < FLT_EPSILON)
            x = 0.0f;
        SetScale(vec2{x, m_Scale.y});
    }
    const float height = GetHeight();
    if (height != 0.0f)
    {
        float y = (height + change.y) * m_Scale.y / height;
        if (y < FLT_EPSILON)
            y = 0.0f;
        SetScale(vec2{m_Scale.x, y});
    }
}

void CHierarchyObject2D::ResizeByHandle(float dx, float dy, int handle)
{
    vec2 change;
    if (!HandleChange(dx, dy, handle, change))
    {
        return;
    }
    float width = GetWidth() + change.x;
    if (width < FLT_EPSILON)
        width = 0.0f;
    SetWidth(width);
    float height = GetHeight() + change.y;
    if (height < FLT_EPSILON)
        height = 0.0f;
    SetHeight(height);
    // Growing to the left or upwards moves the object so that the opposite
    // edges stay where they were.
    const bool left = handle <= HANDLE_BOTTOM_LEFT;
    const bool top = handle == HANDLE_TOP_LEFT || handle == HANDLE_TOP_RIGHT || handle == HANDLE_TOP;
    const vec2 offset{left ? -change.x : 0.0f, top ? -change.y : 0.0f};
    if (std::fabs(offset.x) > FLT_EPSILON || std::fabs(offset.y) > FLT_EPSILON)
    {
        MoveByWorldVector(VectorLocalToWorld(offset));
    }
}

// ---- Hit and overlap tests ---------------------------------------------------------------

int CHierarchyObject2D::HitTest(float x, float y)
{
    return ContainsWorldPoint(vec2{x, y}) ? HIT_INSIDE : HIT_OUTSIDE;
}

bool CHierarchyObject2D::ContainsWorldPoint(const vec2& point)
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
        return const_cast<CHierarchyObject2D*>(this)->ContainsWorldPoint(point);
    }
    return StrictlyInside(point - m_Pivot, GetWidth(), GetHeight());
}

bool CHierarchyObject2D::IntersectsObject(const std::shared_ptr<CHierarchyObject2D>& other, bool containment,
                                          float margin)
{
    if (!other)
    {
        return false;
    }
    const matrix4 inverse = InverseOf(GetTransformation());
    const std::array<vec2, 4> theirs = other->GetWorldCorners();
    const float width = GetWidth();
    const float height = GetHeight();
    if (containment)
    {
        for (const vec2& corner : theirs)
        {
            if (!InsideWidened(TransformPoint(corner, inverse), width, height, margin))
                return false;
        }
        return true;
    }
    // The outlines, corners in the cycle 0, 1, 3, 2.
    const std::array<vec2, 4> mine = GetWorldCorners();
    static constexpr int kCycle[5] = {0, 1, 3, 2, 0};
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            if (SegmentsIntersect(mine[kCycle[i]], mine[kCycle[i + 1]], theirs[kCycle[j]],
                                  theirs[kCycle[j + 1]]))
                return true;
        }
    }
    // No crossing: one may still lie wholly inside the other.
    if (InsideWidened(TransformPoint(theirs[0], inverse), width, height, margin))
    {
        return true;
    }
    const matrix4 theirInverse = InverseOf(other->GetTransformation());
    return InsideWidened(TransformPoint(mine[0], theirInverse), other->GetWidth(), other->GetHeight(),
                         margin);
}

std::array<vec2, 4> CHierarchyObject2D::GetLocalCorners() const
{
    const float width = GetWidth();
    const float height = GetHeight();
    return {vec2{0.0f, 0.0f}, vec2{width, 0.0f}, vec2{0.0f, height}, vec2{width, height}};
}

std::array<vec2, 4> CHierarchyObject2D::GetWorldCorners()
{
    const std::array<vec2, 4> local = GetLocalCorners();
    const matrix4& m = GetTransformation();
    return {TransformPoint(local[0], m), TransformPoint(local[1], m), TransformPoint(local[2], m),
            TransformPoint(local[3], m)};
}

// ---- Render group and channels --------------------------------------------------------

void CHierarchyObject2D::SetRenderGroup(EVellRenderGroup::TYPE group)
{
    const auto value = static_cast<uint32_t>(group);
    OX_ASSERT((value & ~IGfxObject::GROUP_MAX_MASK) == 0);
    m_RenderGroup = static_cast<uint8_t>(value & IGfxObject::GROUP_MAX_MASK);
    for (const std::shared_ptr<IGfxObject2D>& gfx : m_Gfx)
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

void CHierarchyObject2D::InheritRenderGroup()
{
    const std::shared_ptr<CHierarchyObject> ancestor = FindAncestorOfType(GetTypeInfoRaw());
    if (ancestor && (ancestor->GetStateFlags() & OSF_OBJECT_2D))
    {
        SetRenderGroupRecursive(static_cast<const CHierarchyObject2D&>(*ancestor).GetRenderGroup());
    }
}

void CHierarchyObject2D::SetRenderChannels(uint16_t mask)
{
    if (mask == m_RenderChannels)
    {
        return;
    }
    m_RenderChannels = mask;
    for (const std::shared_ptr<IGfxObject2D>& gfx : m_Gfx)
    {
        if (gfx)
            gfx->SetRenderMask(m_RenderChannels);
    }
}

void CHierarchyObject2D::AddRenderChannels(uint16_t mask)
{
    if ((m_RenderChannels & mask) == mask)
    {
        return;
    }
    SetRenderChannels(static_cast<uint16_t>(m_RenderChannels | mask));
}

void CHierarchyObject2D::RemoveRenderChannels(uint16_t mask)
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

void CHierarchyObject2D::AddRenderChannelsRecursive(uint16_t mask)
{
    Object2DList list;
    Collect2D(*this, list);
    for (size_t i = list.Size(); i-- > 0;)
    {
        list[i]->AddRenderChannels(mask);
    }
}

void CHierarchyObject2D::RemoveRenderChannelsRecursive(uint16_t mask)
{
    Object2DList list;
    Collect2D(*this, list);
    for (size_t i = list.Size(); i-- > 0;)
    {
        list[i]->RemoveRenderChannels(mask);
    }
}

void CHierarchyObject2D::CollectObjects2D(CHierarchyObject& root, std::vector<CHierarchyObject2D*>& out)
{
    SVectorSink<CHierarchyObject2D> sink{out};
    Collect2D(root, sink);
}

// ---- Flights -----------------------------------------------------------------------

bool CHierarchyObject2D::IsFlightRunning() const
{
    // The flight class does not exist yet, so no flight can be held.
    return false;
}

bool CHierarchyObject2D::CanFastForward(float&)
{
    return IsFlightRunning();
}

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
    for (const std::shared_ptr<IGfxObject2D>& gfx : m_Gfx)
    {
        if (gfx)
            gfx->SetOwner(GetGfxOwner());
    }
}

void CHierarchyObject2D::Deinitialize(uint32_t reason)
{
    RemoveAllGfx();
    CVisibleObject::Deinitialize(reason);
}

std::shared_ptr<IGfxScene> CHierarchyObject2D::FindParentRenderScene(bool* underScene) const
{
    CHierarchyObject* scene = GetParentSceneRaw();
    if (underScene)
    {
        *underScene = scene != nullptr;
    }
    const IScene2DRole* role = scene ? dynamic_cast<const IScene2DRole*>(scene) : nullptr;
    return role ? role->GetGfxScene() : nullptr;
}

void CHierarchyObject2D::SetParent(const std::shared_ptr<CHierarchyObject>& parent)
{
    CVisibleObject::SetParent(parent);
    // Below a 2-D scene the drawables go into its render scene (out of any
    // scene while it has none); elsewhere they stay where they are.
    bool underScene = false;
    const std::shared_ptr<IGfxScene> scene = FindParentRenderScene(&underScene);
    if (underScene)
    {
        SetRenderScene(std::static_pointer_cast<void>(scene), true);
    }
    UpdateParent2D();
}

void CHierarchyObject2D::OnParentMoved(CHierarchyObject& moved, int depth)
{
    CVisibleObject::OnParentMoved(moved, depth);
    UpdateParent2D();
}

void CHierarchyObject2D::OnLoad()
{
    CVisibleObject::OnLoad();
    OnVisibilityChange();
    m_LastPivot = m_Pivot;
}

// ---- Log -------------------------------------------------------------------------------

void CHierarchyObject2D::log(const char* text)
{
    CVisibleObject::log(text);
    static const char* const kFunction = "ox::CHierarchyObject2D::log";
    OX_LOG_INFO(kFunction, 0, "   Position: %s", Vec2ToString(m_Position).c_str());
    OX_LOG_INFO(kFunction, 0, "   Position abs: %s", Vec2ToString(GetPositionAbsolute()).c_str());
    OX_LOG_INFO(kFunction, 0, "   Pivot: %s", Vec2ToString(m_Pivot).c_str());
    OX_LOG_INFO(kFunction, 0, "   Scale: %s", Vec2ToString(m_Scale).c_str());
    OX_LOG_INFO(kFunction, 0, "   Rotation: %f", static_cast<double>(m_Rotation));
    OX_LOG_INFO(kFunction, 0, "   Rotation abs: %f", static_cast<double>(GetRotationAbsolute()));
    OX_LOG_INFO(kFunction, 0, "   Size: %fx%f", static_cast<double>(GetWidth()),
                static_cast<double>(GetHeight()));
    OX_LOG_INFO(kFunction, 0, "   Color: 0x%08X", ColorWord(GetColor()));
    OX_LOG_INFO(kFunction, 0, "   Color abs: 0x%08X", ColorWord(GetColorAbsolute()));
}
} // namespace ox
